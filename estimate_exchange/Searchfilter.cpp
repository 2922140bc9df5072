#include "Searchfilter.h"

#include "SqlExpr.h"

bool IsOracleConnection(const TSQLConnection& connection)
{
    return connection.ConnectionName == QLatin1String("OracleConnection");
}

void TSearchFilter::Add(const QString& column, const QVariant& value)
{
    FConditions.push_back({column, value});
}

QString TSearchFilter::Conditions(const QString& alias) const
{
    const QString prefix = alias.isEmpty() ? QString() : alias + QLatin1Char('.');
    QString text;
    for (const TCondition& condition : FConditions)
        text += QStringLiteral(" and %1%2 = :%2").arg(prefix, condition.Column);
    return text;
}

void TSearchFilter::Bind(TSQLQuery& query) const
{
    for (const TCondition& condition : FConditions) {
        TParam& param = query.ParamByName(condition.Column);
        if (condition.Value.typeId() == QMetaType::Int)
            param.SetAsInteger(condition.Value.toInt());
        else
            param.SetAsString(condition.Value.toString());
    }
}

namespace {

TFilterListStatement OwnColumn(const QString& column, bool textOnly)
{
    return {QStringLiteral("select distinct %1 from SM_ITOG where AKT_SM = :AKT_SM and READ_ONLY<>3").arg(column),
            QString(), column, textOnly ? QString() : column};
}

TFilterListStatement MonthColumn(const QString& column)
{
    return {QStringLiteral("select distinct A.%1, B.NAI from SM_ITOG A, MESJS B "
                           "where A.AKT_SM = :AKT_SM and A.%1 = B.MES and A.READ_ONLY<>3")
                .arg(column),
            QStringLiteral("A"), QStringLiteral("NAI"), column};
}

TFilterListStatement ReferenceTable(const QString& table, const QString& key, const QString& name,
                                    const QString& itogKey)
{
    return {QStringLiteral("select distinct A.%3, A.%2 from %1 A, SM_ITOG B "
                           "where B.AKT_SM = :AKT_SM and A.%2 = B.%4 and B.READ_ONLY<>3")
                .arg(table, key, name, itogKey),
            QStringLiteral("B"), name, key};
}

} // namespace

TFilterListStatement FilterListStatement(TFilterBox box, bool oracle)
{
    switch (box) {
    case fbVidSm:
        return {QStringLiteral("select distinct A.VID_SM, %1||' '||B.SM_NAI as NAIM from SM_ITOG A, KOD_SM B "
                               "where A.AKT_SM = :AKT_SM and A.VID_SM = B.SM_KOD and A.READ_ONLY<>3")
                    .arg(oracle ? QStringLiteral("A.VID_SM") : QStringLiteral("cast(A.VID_SM as varchar(2))")),
                QStringLiteral("A"), QStringLiteral("NAIM"), QStringLiteral("VID_SM")};
    case fbZakaz:
        return OwnColumn(QStringLiteral("ZAKAZ"), true);
    case fbPosition:
        return OwnColumn(QStringLiteral("ZAK_POZ"), true);
    case fbUrovYear:
        return OwnColumn(QStringLiteral("YROVEN_GOD"), false);
    case fbUrovMonth:
        return MonthColumn(QStringLiteral("YROVEN_MES"));
    case fbOtchetYear:
        return OwnColumn(QStringLiteral("OTCH_GOD"), false);
    case fbOtchetMonth:
        return MonthColumn(QStringLiteral("OTCH_MES"));
    case fbStroika:
        return ReferenceTable(QStringLiteral("KOD_STR"), QStringLiteral("KOD_STR"), QStringLiteral("NAIM_STR"),
                              QStringLiteral("KOD_STR"));
    case fbObject:
        return ReferenceTable(QStringLiteral("KOD_OBCT"), QStringLiteral("KOD_OB"), QStringLiteral("NAIM_OB"),
                              QStringLiteral("KOD_OB"));
    case fbOwner:
        return ReferenceTable(QStringLiteral("KOD_FIO"), QStringLiteral("KOD_FIO"), QStringLiteral("FIO"),
                              QStringLiteral("KOD_SOST"));
    }
    return {};
}

QString DocumentListStatement(bool oracle)
{
    return QStringLiteral("select %1||REG_N AS VREG, ZAKAZ, ZAK_POZ, NSM from SM_ITOG "
                          "where AKT_SM = :AKT_SM and READ_ONLY<>3")
        .arg(oracle ? QStringLiteral("VID_SM") : QStringLiteral("cast(VID_SM as varchar(2))"));
}

const QString DocumentDetailsStatement = QStringLiteral(
    "select A.NSM, A.ZAKAZ, A.ZAK_POZ, A.YROVEN_GOD, H.SM_NAI, D.NAIM_STR, E.NAIM_OB, M.NAI "
    "from SM_ITOG A, KOD_SM H, MESJS M, KOD_STR D, KOD_OBCT E "
    "where A.REG_N = :REG_N and A.VID_SM = H.SM_KOD and A.YROVEN_MES = M.MES and D.KOD_STR = A.KOD_STR "
    "and E.KOD_OB = A.KOD_OB and A.AKT_SM = :AKT_SM and A.VID_SM = :VID_SM");

const QString DocumentPeriodStatement = QStringLiteral(
    "select A.OTCH_GOD, M.NAI from SM_ITOG A, MESJS M "
    "where A.REG_N = :REG_N and A.OTCH_MES = M.MES and A.AKT_SM = :AKT_SM and A.VID_SM = :VID_SM");

const QString DocumentOwnerStatement = QStringLiteral(
    "select H.FIO from SM_ITOG A, KOD_FIO H "
    "where A.REG_N = :REG_N and H.KOD_FIO = A.KOD_SOST and A.AKT_SM = :AKT_SM and A.VID_SM = :VID_SM");

const QString UnaccountedResourcesStatement = QStringLiteral("select * from sm_akt where pr_neucht = 1 and nsm = :nsm");
