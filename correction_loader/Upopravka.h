#pragma once
// One workbook row: a correction, its coefficients and the interval of rate
// codes it applies to; writes itself into n_popr and GESN_POPR.
#include "SqlExpr.h"

#include <QString>
#include <QStringList>

class TPopravka {
public:
    // Id in N_POPR; -1 until it is known.
    int id_popr = -1;
    QString kod_popr;
    QString naim_popr;
    double Coef1 = 1.0;
    double Coef2 = 1.0;
    double Coef3 = 1.0;
    QString Collection;
    QString Section;
    QString TableFrom;
    QString TableTo;
    QString ColumnFrom;
    QString ColumnTo;
    // Result of the last interval write; empty when rate codes were found.
    QString Message;

    // Inserts or updates the correction row of kod_popr.
    void SavePopravka(TSQLConnection* connection);
    int FindIdPopr(TSQLConnection* connection);
    void InsertPopravka(TSQLConnection* connection);
    void UpdatePopravka(TSQLConnection* connection);
    int GetIdPopr(TSQLConnection* connection);
    // Links every rate code of the interval that is not linked yet.
    void SaveInterval(TSQLConnection* connection);
    bool ExistIntervalBD(TSQLConnection* connection, const QString& idGesn);

    // The selection of the covered rate codes (no database access).
    bool IsGroupMarker() const;
    QString CreateZaprosForGroup() const;
    // The patterns of the interval; raises with the conversion's message
    // when a range end is no integer.
    QStringList CreateZaprosForInterval() const;
    // The selection of id_gesn over the patterns, each bound as :p0, :p1, ...
    static QString IntervalStatement(int patternCount);
    // The engine overflows its stack preparing a statement of many thousands
    // of OR-ed patterns, so a long pattern list is selected in parts.
    static constexpr int MaxPatternsPerStatement = 1000;

    static QString AddLeadingZeros(const QString& text, int length);
    static bool IsNumber(const QString& text);
    // A coefficient as the database receives it: three decimals, "." always.
    static QString FormatCoef(double value);

private:
    QString Pattern(const QString& table, const QString& column) const;
    QStringList TableRange() const;
    QStringList OneColumnPatterns(const QString& table, const QString& column) const;
    QStringList CreateZaprosForTables() const;
    QStringList CreateZaprosForTableColumns() const;
    QStringList CreateZaprosForColumns(const QString& table) const;
    // id_gesn of every rate code the row covers, each once.
    QStringList CoveredRateIds(TSQLConnection* connection) const;
    void BindCorrection(TSQLQuery& query) const;
};
