#pragma once
// The search filter of the export window and the statements it narrows. The
// kind of document is bound as :AKT_SM, each condition's value as a parameter
// named after its column; no value ever enters a statement text.
#include <QString>
#include <QVariant>
#include <vector>

class TSQLConnection;
class TSQLQuery;

// "OracleConnection" speaks the Oracle dialect; every other connection the InterBase one.
bool IsOracleConnection(const TSQLConnection& connection);

// Ordered equality conditions between columns of SM_ITOG and chosen values.
class TSearchFilter {
public:
    void Clear() { FConditions.clear(); }
    // The value is an integer code or a text.
    void Add(const QString& column, const QVariant& value);

    // " and <alias>.<column> = :<column>" per condition, in order; alias may be empty.
    QString Conditions(const QString& alias) const;
    void Bind(TSQLQuery& query) const;

private:
    struct TCondition {
        QString Column;
        QVariant Value;
    };
    std::vector<TCondition> FConditions;
};

// The filter boxes in the order in which they are filled.
enum TFilterBox { fbVidSm, fbZakaz, fbPosition, fbUrovYear, fbUrovMonth, fbOtchetYear, fbOtchetMonth,
                  fbStroika, fbObject, fbOwner };
constexpr int FilterBoxCount = fbOwner + 1;

struct TFilterListStatement {
    // Without the filter's conditions; the kind is :AKT_SM.
    QString Sql;
    // Alias of SM_ITOG in Sql, empty when the table has none.
    QString Alias;
    QString DisplayColumn;
    // Empty for a box that takes text only.
    QString CodeColumn;
};

TFilterListStatement FilterListStatement(TFilterBox box, bool oracle);

// Documents of the kind :AKT_SM as VREG, ZAKAZ, ZAK_POZ, NSM; the filter's
// conditions follow without alias.
QString DocumentListStatement(bool oracle);

// Details of the document :REG_N of the kind :AKT_SM and the kind of work :VID_SM.
extern const QString DocumentDetailsStatement;
extern const QString DocumentPeriodStatement;
extern const QString DocumentOwnerStatement;

// Lines of the document :nsm that have unaccounted resources.
extern const QString UnaccountedResourcesStatement;
