/*
 * Loads an estimate kind by code from kod_sm with a bound parameter and describes its three texts
 * for the serializer.
 */
#include "Unvid_sm.h"

#include "SqlExpr.h"

const TPropertyTable& vid_sm::Properties() const
{
    static const TPropertyTable table = TPropertyTableOf<vid_sm>()
                                            .Add(TPropertyKind::String, "kod", &vid_sm::kod)
                                            .Add(TPropertyKind::String, "name", &vid_sm::name)
                                            .Add(TPropertyKind::String, "glava", &vid_sm::glava);
    return table;
}

void vid_sm::LoadByCode(TSQLConnection* connection, const QString& code)
{
    TSQLQuery query(connection);
    query.SetSQL(QStringLiteral("select * from kod_sm where sm_kod = :kod_sm"));
    query.ParamByName(QStringLiteral("kod_sm")).SetAsString(code);
    query.Open();
    // Only the first matching row is used; with no row all three fields are cleared rather than
    // left as they were, so a reused record never mixes two codes.
    const bool found = !query.Eof();
    kod = found ? query.FieldByName(QStringLiteral("sm_kod")).AsString() : QString();
    name = found ? query.FieldByName(QStringLiteral("sm_nai")).AsString() : QString();
    glava = found ? query.FieldByName(QStringLiteral("n_glav")).AsString() : QString();
}
