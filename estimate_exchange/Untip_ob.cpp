/*
 * Loads an object type by its code with a parameterised query and describes its four texts for the
 * serializer.
 */
#include "Untip_ob.h"

#include "SqlExpr.h"

const TPropertyTable& tip_obct::Properties() const
{
    static const TPropertyTable table = TPropertyTableOf<tip_obct>()
                                            .Add(TPropertyKind::String, "kod", &tip_obct::kod)
                                            .Add(TPropertyKind::String, "name", &tip_obct::name)
                                            .Add(TPropertyKind::String, "name_m", &tip_obct::name_m)
                                            .Add(TPropertyKind::String, "ed_m", &tip_obct::ed_m);
    return table;
}

void tip_obct::LoadByCode(TSQLConnection* connection, const QString& code)
{
    TSQLQuery query(connection);
    query.SetSQL(QStringLiteral("select * from tip_ob where kod_tipa = :kod_tipa"));
    query.ParamByName(QStringLiteral("kod_tipa")).SetAsString(code);
    query.Open();
    // Only the first row is read, and when the query returns none each text is set to an empty
    // string instead of keeping its earlier value. The lambda maps a member to its column; for
    // example, name comes from naim_tipa.
    const bool found = !query.Eof();
    const auto text = [&](const char* column) {
        return found ? query.FieldByName(QString::fromLatin1(column)).AsString() : QString();
    };
    kod = text("kod_tipa");
    name = text("naim_tipa");
    name_m = text("naim_mosch");
    ed_m = text("ediz_mosch");
}
