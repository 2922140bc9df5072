#include "SqlExpr.h"
#include "SqlParams.h"

#include <QDate>
#include <QDateTime>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTime>
#include <algorithm>
#include <cmath>

namespace {

[[noreturn]] void raiseDatabaseError(const QSqlError& error)
{
    throw EDatabaseError(error.text());
}

QString qtDriverFor(const QString& driverName)
{
    if (driverName.compare(QLatin1String("Interbase"), Qt::CaseInsensitive) == 0)
        return QStringLiteral("QIBASE");
    throw EDatabaseError(QStringLiteral("Unknown driver: %1").arg(driverName));
}

const QDate kDayZero(1899, 12, 30);

double daysSinceDayZero(const QDate& date, const QTime& time)
{
    const double fraction = time.isValid() ? time.msecsSinceStartOfDay() / 86400000.0 : 0.0;
    return double(kDayZero.daysTo(date)) + fraction;
}

} // namespace

// ---------------------------------------------------------------- connection

TSQLConnection::TSQLConnection()
    // The address keeps the name unique across the static copies of this
    // layer in the host and the modules, which share Qt's connection registry.
    : FQtName(QStringLiteral("TSQLConnection_%1").arg(quintptr(this), 0, 16))
{
}

TSQLConnection::~TSQLConnection()
{
    Close();
    if (QSqlDatabase::contains(FQtName))
        QSqlDatabase::removeDatabase(FQtName);
}

void TSQLConnection::Open()
{
    if (Connected())
        return;
    const QString driver = qtDriverFor(DriverName);
    if (QSqlDatabase::contains(FQtName))
        QSqlDatabase::removeDatabase(FQtName);
    QSqlDatabase db = QSqlDatabase::addDatabase(driver, FQtName);
    db.setDatabaseName(FParams.Values(QStringLiteral("Database")));
    db.setUserName(FParams.Values(QStringLiteral("User_Name")));
    db.setPassword(FParams.Values(QStringLiteral("Password")));
    // The database holds WIN1251 text; the session speaks UTF-8 and Firebird converts.
    db.setConnectOptions(QStringLiteral("ISC_DPB_LC_CTYPE=UTF8"));
    if (!db.open())
        raiseDatabaseError(db.lastError());
    FInTransaction = false;
}

void TSQLConnection::Close()
{
    if (!QSqlDatabase::contains(FQtName))
        return;
    QSqlDatabase db = QSqlDatabase::database(FQtName, false);
    if (FInTransaction && db.isOpen())
        db.rollback();
    FInTransaction = false;
    db.close();
}

bool TSQLConnection::Connected() const
{
    return QSqlDatabase::contains(FQtName) && QSqlDatabase::database(FQtName, false).isOpen();
}

QSqlDatabase TSQLConnection::QtDatabase()
{
    Open();
    return QSqlDatabase::database(FQtName, false);
}

void TSQLConnection::RunStatement(const std::function<void(QSqlDatabase&)>& work)
{
    QSqlDatabase db = QtDatabase();
    if (FInTransaction) {
        work(db);
        return;
    }
    if (!db.transaction())
        raiseDatabaseError(db.lastError());
    try {
        work(db);
    } catch (...) {
        db.rollback();
        throw;
    }
    if (!db.commit()) {
        const QSqlError error = db.lastError();
        db.rollback();
        raiseDatabaseError(error);
    }
}

void TSQLConnection::ExecuteDirect(const QString& sql)
{
    AppendTrace(sql);
    Notify({TStatementEvent::Execute, sql, {}});
    RunStatement([&sql](QSqlDatabase& db) {
        QSqlQuery query(db);
        if (!query.exec(sql))
            raiseDatabaseError(query.lastError());
    });
}

void TSQLConnection::StartTransaction(const TTransactionDesc& desc)
{
    Notify({TStatementEvent::StartTransaction, QString(), {}, desc.IsolationLevel});
    QSqlDatabase db = QtDatabase();
    if (!db.transaction())
        raiseDatabaseError(db.lastError());
    FInTransaction = true;
}

void TSQLConnection::Commit(const TTransactionDesc&)
{
    Notify({TStatementEvent::Commit, QString(), {}});
    QSqlDatabase db = QtDatabase();
    const bool ok = db.commit();
    FInTransaction = false;
    if (!ok)
        raiseDatabaseError(db.lastError());
}

void TSQLConnection::Rollback(const TTransactionDesc&)
{
    Notify({TStatementEvent::Rollback, QString(), {}});
    QSqlDatabase db = QtDatabase();
    const bool ok = db.rollback();
    FInTransaction = false;
    if (!ok)
        raiseDatabaseError(db.lastError());
}

// --------------------------------------------------------------- parameters

void TParam::SetAsCurrency(double value)
{
    // Four decimals, as the class library's currency type keeps them.
    Assign(double(std::llround(value * 10000.0)) / 10000.0);
}

// ------------------------------------------------------------------- fields

QString TField::AsString() const
{
    if (FValue.isNull())
        return QString();
    switch (FValue.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return FloatToStr(FValue.toDouble());
    case QMetaType::QDate:
        return FormatDateTime(QStringLiteral("dd.mm.yyyy"), QDateTime(FValue.toDate(), QTime(0, 0)));
    case QMetaType::QDateTime: {
        const QDateTime moment = FValue.toDateTime();
        const bool hasTime = moment.time() != QTime(0, 0);
        return FormatDateTime(hasTime ? QStringLiteral("dd.mm.yyyy hh:nn:ss") : QStringLiteral("dd.mm.yyyy"), moment);
    }
    case QMetaType::QTime:
        return FormatDateTime(QStringLiteral("hh:nn:ss"), QDateTime(kDayZero, FValue.toTime()));
    case QMetaType::QByteArray:
        return QString::fromUtf8(FValue.toByteArray());
    case QMetaType::Bool:
        return FValue.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default:
        return FValue.toString();
    }
}

double TField::AsFloat() const
{
    if (FValue.isNull())
        return 0.0;
    switch (FValue.typeId()) {
    case QMetaType::QString:
    case QMetaType::QByteArray:
        return StrToFloat(AsString());
    case QMetaType::QDate:
        return daysSinceDayZero(FValue.toDate(), QTime());
    case QMetaType::QDateTime: {
        const QDateTime moment = FValue.toDateTime();
        return daysSinceDayZero(moment.date(), moment.time());
    }
    case QMetaType::QTime:
        return daysSinceDayZero(kDayZero, FValue.toTime());
    default:
        return FValue.toDouble();
    }
}

int TField::AsInteger() const
{
    return StrToInt(AsString());
}

// ------------------------------------------------------------------- queries

TSQLQuery::TSQLQuery(TSQLConnection* connection) : FConnection(connection) {}

TSQLQuery::~TSQLQuery() = default;

void TSQLQuery::SetSQLConnection(TSQLConnection* connection)
{
    Close();
    FConnection = connection;
}

void TSQLQuery::SetSQL(const QString& text)
{
    Close();
    FSQL = text;
    FParams.clear();
    if (!ParamCheck)
        return;
    for (const QString& name : ParseStatementParams(text).Occurrences) {
        const bool known = std::any_of(FParams.begin(), FParams.end(), [&](const auto& p) {
            return p->Name().compare(name, Qt::CaseInsensitive) == 0;
        });
        if (!known)
            FParams.push_back(std::make_unique<TParam>(name));
    }
}

TParam& TSQLQuery::Param(int index)
{
    if (index < 0 || index >= ParamCount())
        throw EDatabaseError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return *FParams[size_t(index)];
}

TParam& TSQLQuery::ParamByName(const QString& name)
{
    for (auto& param : FParams)
        if (param->Name().compare(name, Qt::CaseInsensitive) == 0)
            return *param;
    throw EDatabaseError(QStringLiteral("Parameter '%1' not found").arg(name));
}

TSQLConnection& TSQLQuery::Connection() const
{
    if (!FConnection)
        throw EDatabaseError(QStringLiteral("SQLConnection property required for this operation"));
    return *FConnection;
}

void TSQLQuery::Run(QSqlQuery& query)
{
    TSQLConnection& connection = Connection();
    if (!ParamCheck) {
        // Sent as it stands: Qt must not read ":new.ID" of a trigger body as a placeholder.
        connection.AppendTrace(FSQL);
        connection.Notify({TStatementEvent::Execute, FSQL, {}});
        if (!query.exec(FSQL))
            raiseDatabaseError(query.lastError());
        return;
    }
    const TParsedStatement parsed = ParseStatementParams(FSQL);
    QList<QVariant> values;
    for (const QString& name : parsed.Occurrences) {
        const TParam& param = ParamByName(name);
        if (!param.Bound())
            throw EDatabaseError(QStringLiteral("No value for parameter '%1'").arg(param.Name()));
        values.append(param.Value());
    }
    connection.AppendTrace(FSQL);
    connection.Notify({TStatementEvent::Execute, parsed.Text, values});
    if (!query.prepare(parsed.Text))
        raiseDatabaseError(query.lastError());
    for (const QVariant& value : values)
        query.addBindValue(value);
    if (!query.exec())
        raiseDatabaseError(query.lastError());
}

void TSQLQuery::Open()
{
    if (FActive)
        return;
    QSqlRecord record;
    std::vector<QList<QVariant>> rows;
    Connection().RunStatement([&](QSqlDatabase& db) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        Run(query);
        record = query.record();
        while (query.next()) {
            QList<QVariant> row;
            row.reserve(record.count());
            for (int i = 0; i < record.count(); ++i)
                row.append(query.isNull(i) ? QVariant() : query.value(i));
            rows.push_back(std::move(row));
        }
        // Some errors of a select only show while its rows are fetched.
        if (query.lastError().type() != QSqlError::NoError)
            raiseDatabaseError(query.lastError());
    });

    FFields.clear();
    for (int i = 0; i < record.count(); ++i)
        FFields.push_back(std::make_unique<TField>(record.fieldName(i), QVariant()));
    FRows = std::move(rows);
    FActive = true;
    ShowRow(0);
}

namespace {

bool ChangesRows(const QString& sql)
{
    const QString text = Trim(sql);
    qsizetype end = 0;
    while (end < text.size() && text[end].isLetter())
        ++end;
    const QString first = text.left(end);
    for (const char* keyword : {"insert", "update", "delete", "merge"})
        if (first.compare(QLatin1String(keyword), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

} // namespace

int TSQLQuery::ExecSQL()
{
    int affected = 0;
    Connection().RunStatement([&](QSqlDatabase& db) {
        QSqlQuery query(db);
        query.setForwardOnly(true);
        Run(query);
        // The driver counts rows of data statements only and warns about the rest.
        if (ChangesRows(FSQL))
            affected = query.numRowsAffected();
    });
    return affected;
}

void TSQLQuery::Close()
{
    FActive = false;
    FFields.clear();
    FRows.clear();
    FRow = 0;
    FEof = true;
}

void TSQLQuery::ShowRow(int row)
{
    FEof = row >= RecordCount();
    // Past the last row the fields keep the values of the last one.
    if (FEof)
        return;
    FRow = row;
    for (size_t i = 0; i < FFields.size(); ++i)
        FFields[i]->FValue = FRows[size_t(row)].at(qsizetype(i));
}

bool TSQLQuery::Eof() const
{
    return FEof;
}

void TSQLQuery::Next()
{
    if (!FEof)
        ShowRow(FRow + 1);
}

TField& TSQLQuery::Fields(int index)
{
    if (index < 0 || index >= FieldCount())
        throw EDatabaseError(QStringLiteral("List index out of bounds (%1)").arg(index));
    return *FFields[size_t(index)];
}

TField* TSQLQuery::FindField(const QString& name)
{
    for (auto& field : FFields)
        if (field->FieldName().compare(name, Qt::CaseInsensitive) == 0)
            return field.get();
    return nullptr;
}

TField& TSQLQuery::FieldByName(const QString& name)
{
    if (TField* field = FindField(name))
        return *field;
    throw EDatabaseError(QStringLiteral("Field '%1' not found").arg(name));
}
