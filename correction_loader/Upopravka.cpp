#include "Upopravka.h"

#include <QSet>
#include <memory>

namespace {

const QString Blanks33 = QString(33, u' ');

// Runs work and appends the operation's suffix to the text of its failure.
template <typename Work>
auto WithSuffix(const QString& suffix, Work work)
{
    try {
        return work();
    } catch (const Exception& e) {
        throw Exception(e.Message() + suffix);
    }
}

std::unique_ptr<TSQLQuery> NewQuery(TSQLConnection* connection, const QString& sql)
{
    auto query = std::make_unique<TSQLQuery>(connection);
    query->SetSQL(sql);
    return query;
}

int SelectIdPopr(TSQLConnection* connection, const QString& sql, const QString& code)
{
    auto query = NewQuery(connection, sql);
    query->ParamByName(QStringLiteral("kod_popr")).SetAsString(code);
    query->Open();
    if (query->Eof())
        return -1;
    return StrToInt(query->FieldByName(QStringLiteral("id_popr")).AsString());
}

} // namespace

void TPopravka::SavePopravka(TSQLConnection* connection)
{
    id_popr = FindIdPopr(connection);
    if (id_popr == -1)
        InsertPopravka(connection);
    else
        UpdatePopravka(connection);
}

int TPopravka::FindIdPopr(TSQLConnection* connection)
{
    return SelectIdPopr(connection, QStringLiteral("select id_popr from n_popr where kod_popr=:kod_popr"), kod_popr);
}

int TPopravka::GetIdPopr(TSQLConnection* connection)
{
    return WithSuffix(QStringLiteral(" (TPopravka::GetIdPopr)"), [&] {
        return SelectIdPopr(connection, QStringLiteral("select id_popr from N_POPR where kod_popr=:kod_popr"), kod_popr);
    });
}

void TPopravka::BindCorrection(TSQLQuery& query) const
{
    query.ParamByName(QStringLiteral("k1")).SetAsString(FormatCoef(Coef1));
    query.ParamByName(QStringLiteral("k2")).SetAsString(FormatCoef(Coef2));
    query.ParamByName(QStringLiteral("k3")).SetAsString(FormatCoef(Coef2));
    query.ParamByName(QStringLiteral("k4")).SetAsString(FormatCoef(Coef3));
    query.ParamByName(QStringLiteral("k5")).SetAsString(FormatCoef(Coef1));
    query.ParamByName(QStringLiteral("naim_popr")).SetAsString(naim_popr);
    query.ParamByName(QStringLiteral("kod_univ")).SetAsString(kod_popr);
}

void TPopravka::InsertPopravka(TSQLConnection* connection)
{
    WithSuffix(QStringLiteral(" (TPopravka::InsertPopravka: kod_popr )"), [&] {
        auto query = NewQuery(connection, QStringLiteral("insert into n_popr(k1, k2, k3, k4, k5, naim_popr, kod_univ, kod_popr)")
                                              + Blanks33
                                              + QStringLiteral("values (:k1, :k2, :k3, :k4, :k5, :naim_popr, :kod_univ, :kod_popr)"));
        BindCorrection(*query);
        query->ParamByName(QStringLiteral("kod_popr")).SetAsString(kod_popr);
        query->ExecSQL();
    });
}

void TPopravka::UpdatePopravka(TSQLConnection* connection)
{
    WithSuffix(QStringLiteral(" (TPopravka::UpdatePopravka)"), [&] {
        auto query = NewQuery(connection, QStringLiteral("update N_POPR set k1=:k1, k2=:k2, k3=:k3, k4=:k4,") + Blanks33
                                              + QStringLiteral("k5=:k5, naim_popr=:naim_popr, kod_univ=:kod_univ")
                                              + Blanks33 + QStringLiteral("where id_popr=:id_popr"));
        BindCorrection(*query);
        query->ParamByName(QStringLiteral("id_popr")).SetAsString(IntToStr(id_popr));
        query->ExecSQL();
    });
}

QStringList TPopravka::CoveredRateIds(TSQLConnection* connection) const
{
    QStringList statements;
    QList<QStringList> bindings;
    if (IsGroupMarker()) {
        statements << CreateZaprosForGroup();
        bindings << QStringList();
    } else {
        // An empty list still gives one statement: the database refuses it.
        const QStringList patterns = CreateZaprosForInterval();
        for (qsizetype from = 0; from == 0 || from < patterns.size(); from += MaxPatternsPerStatement) {
            bindings << patterns.mid(from, MaxPatternsPerStatement);
            statements << IntervalStatement(int(bindings.last().size()));
        }
    }
    QStringList ids;
    QSet<QString> seen;
    for (qsizetype i = 0; i < statements.size(); ++i) {
        auto selection = NewQuery(connection, statements[i]);
        for (qsizetype p = 0; p < bindings[i].size(); ++p)
            selection->ParamByName(QStringLiteral("p%1").arg(p)).SetAsString(bindings[i][p]);
        for (selection->Open(); !selection->Eof(); selection->Next()) {
            const QString id = selection->FieldByName(QStringLiteral("id_gesn")).AsString();
            if (!seen.contains(id)) {
                seen.insert(id);
                ids << id;
            }
        }
    }
    return ids;
}

void TPopravka::SaveInterval(TSQLConnection* connection)
{
    Message.clear();
    auto insert = NewQuery(connection, QStringLiteral("insert into GESN_POPR (id_gesn, id_popr) values (:id_gesn, :id_popr)"));
    if (id_popr == -1)
        id_popr = GetIdPopr(connection);

    const QStringList ids = CoveredRateIds(connection);
    if (ids.isEmpty()) {
        Message = QStringLiteral("Не найдены ГЭСН ");
        return;
    }
    for (const QString& idGesn : ids) {
        insert->ParamByName(QStringLiteral("id_gesn")).SetAsString(idGesn);
        insert->ParamByName(QStringLiteral("id_popr")).SetAsString(IntToStr(id_popr));
        if (!ExistIntervalBD(connection, idGesn))
            insert->ExecSQL();
    }
}

bool TPopravka::ExistIntervalBD(TSQLConnection* connection, const QString& idGesn)
{
    return WithSuffix(QStringLiteral(" (TPopravka::ExistIntervalBD)"), [&] {
        auto query = NewQuery(connection, QStringLiteral("select * from GESN_POPR where id_gesn=:id_gesn and id_popr=:id_popr"));
        query->ParamByName(QStringLiteral("id_gesn")).SetAsString(idGesn);
        query->ParamByName(QStringLiteral("id_popr")).SetAsString(IntToStr(id_popr));
        query->Open();
        return !query->Eof();
    });
}

QString TPopravka::FormatCoef(double value)
{
    // Independent of the module's DecimalSeparator on purpose.
    return QString::number(value, 'f', 3);
}
