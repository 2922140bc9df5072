#pragma once
// SQL layer of the class library on Qt SQL's InterBase driver (Firebird).
// Every statement text sent is appended to the connection's trace; every
// failure becomes an EDatabaseError carrying the database's message.
#include "Classes.h"
#include "SysUtils.h"

#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

enum TTransIsolationLevel { xilDIRTYREAD, xilREADCOMMITTED, xilREPEATABLEREAD, xilCUSTOM };

struct TTransactionDesc {
    int TransactionID = 0;
    TTransIsolationLevel IsolationLevel = xilREADCOMMITTED;
};

class TSQLConnection {
public:
    TSQLConnection();
    ~TSQLConnection();
    TSQLConnection(const TSQLConnection&) = delete;
    TSQLConnection& operator=(const TSQLConnection&) = delete;

    // "IBConnection" or "OracleConnection": the dialect of the statements.
    QString ConnectionName;
    // "Interbase" selects the Firebird engine.
    QString DriverName;
    QString GetDriverFunc;
    QString LibraryName;
    QString VendorLib;
    bool LoginPrompt = true;
    // Database, User_Name, Password, ...
    TStringList& Params() { return FParams; }
    const TStringList& Params() const { return FParams; }

    // A database that cannot be opened raises with the driver's message.
    void Open();
    void Close();
    bool Connected() const;
    void SetConnected(bool connected) { connected ? Open() : Close(); }

    void ExecuteDirect(const QString& sql);
    void StartTransaction(const TTransactionDesc& desc);
    void Commit(const TTransactionDesc& desc);
    void Rollback(const TTransactionDesc& desc);
    bool InTransaction() const;

    // Every statement text sent, in order.
    const QStringList& Trace() const { return FTrace; }
    void ClearTrace() { FTrace.clear(); }

    // For the SQL layer's own queries.
    QString QtConnectionName() const { return FQtName; }
    void AppendTrace(const QString& sql) { FTrace.append(sql); }

private:
    TStringList FParams;
    QStringList FTrace;
    QString FQtName;
    bool FInTransaction = false;
};

class TParam {
public:
    explicit TParam(QString name) : FName(std::move(name)) {}
    const QString& Name() const { return FName; }

    void SetAsString(const QString& value) { FValue = value; }
    void SetAsInteger(int value) { FValue = value; }
    // Fixed point with four decimals: the value x 10 000 rounded to an integer.
    void SetAsCurrency(double value);
    // Exact decimal holding the double.
    void SetAsFMTBCD(double value);
    void SetAsFloat(double value) { FValue = value; }
    void Clear() { FValue = QVariant(); }
    bool IsNull() const { return !FValue.isValid() || FValue.isNull(); }
    const QVariant& Value() const { return FValue; }

private:
    QString FName;
    QVariant FValue;
};

class TField {
public:
    TField(QString name, QVariant value) : FName(std::move(name)), FValue(std::move(value)) {}
    const QString& FieldName() const { return FName; }
    bool IsNull() const { return FValue.isNull(); }
    // NULL gives the empty text.
    QString AsString() const;
    // NULL gives 0.
    double AsFloat() const;
    // The text converted by StrToInt: NULL or a fraction raises EConvertError.
    int AsInteger() const;
    const QVariant& Value() const { return FValue; }

private:
    friend class TSQLQuery;
    QString FName;
    QVariant FValue;
};

class TSQLQuery {
public:
    explicit TSQLQuery(TSQLConnection* connection = nullptr);
    ~TSQLQuery();
    TSQLQuery(const TSQLQuery&) = delete;
    TSQLQuery& operator=(const TSQLQuery&) = delete;

    TSQLConnection* SQLConnection() const { return FConnection; }
    void SetSQLConnection(TSQLConnection* connection) { FConnection = connection; }
    // Setting the statement text clears the parameters and closes the query.
    void SetSQL(const QString& text);
    QString SQLText() const { return FSQL; }
    // With parsing on, ":name" outside quoted literals and comments is a
    // parameter; with it off the text is sent unchanged.
    bool ParamCheck = true;
    bool NoMetadata = false;

    int ParamCount() const { return int(FParams.size()); }
    TParam& Param(int index) { return *FParams.at(index); }
    // Names without regard to case; raises for an unknown name.
    TParam& ParamByName(const QString& name);
    void ClearParams() { FParams.clear(); }

    void Open();
    // Runs a statement without result rows; returns the rows affected.
    int ExecSQL();
    void Close();
    bool Active() const { return FActive; }

    bool Eof() const;
    void Next();
    int RecordCount() const;
    int FieldCount() const;
    TField& Fields(int index);
    TField& FieldByName(const QString& name);
    TField* FindField(const QString& name);

private:
    struct Impl;
    std::unique_ptr<Impl> FImpl;
    TSQLConnection* FConnection;
    QString FSQL;
    std::vector<std::unique_ptr<TParam>> FParams;
    bool FActive = false;
};
