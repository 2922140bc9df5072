/*
 * Reads one SM_LIM row into an ext_sm_lim and lists its fields for serialization. The row is keyed
 * by estimate number, additional-work flag and cost code. OpenSmLimRow opens the matching row or
 * raises. LoadFromRow sets the decimal separator, calls OpenSmLimRow and copies each column into a
 * field, trimming text and reading figures as floats. Several fields have shorter names than their
 * columns, so f_montag lands in f_mont, oborud in obor and prochie in proch. Properties gives the
 * serializer the field names, kinds and order.
 */
#include "Unext_sm_lim.h"

#include "Recordcolumns.h"
#include "Unexporthelpers.h"

std::unique_ptr<TSQLQuery> OpenSmLimRow(TSQLConnection* connection, const QString& nsm, const QString& sm_dop,
                                        const QString& kod_zatr)
{
    // The cost code goes to the database in the general number format.
    const QString code = FloatToStr(StrToFloat(kod_zatr));
    // The cost code sent here was parsed and formatted back above, so the lookup matches the
    // number as printed rather than the caller's text; the error message still shows kod_zatr as
    // given.
    auto query = OpenQuery(connection,
                           QStringLiteral("select * from SM_LIM where nsm = :nsm and sm_dop = :sm_dop and kod_zatr = :kod_zatr"),
                           {{"nsm", nsm}, {"sm_dop", sm_dop}, {"kod_zatr", code}});
    // Eof straight after Open means no row has the key; when several rows match, callers read only
    // the first.
    if (query->Eof())
        throw Exception(QStringLiteral("Не найдена запись таблицы SM_LIM: номер сметы - ") + nsm
                        + QStringLiteral(" ,признак допработ - ") + sm_dop + QStringLiteral(", ") + nsm
                        + QStringLiteral(" код затраты - ") + kod_zatr + QStringLiteral("."));
    return query;
}

const TPropertyTable& ext_sm_lim::Properties() const
{
    using R = ext_sm_lim;
    // Built once on first call and shared by every instance. The names are the serialized field
    // names, not the SM_LIM column names, and nnn is the only integer.
    static const TPropertyTable table = TPropertyTableOf<R>()
                                            .Add(TPropertyKind::String, "s_kod", &R::s_kod)
                                            .Add(TPropertyKind::String, "f_str", &R::f_str)
                                            .Add(TPropertyKind::String, "f_mont", &R::f_mont)
                                            .Add(TPropertyKind::String, "f_proch", &R::f_proch)
                                            .Add(TPropertyKind::String, "f_obor", &R::f_obor)
                                            .Add(TPropertyKind::String, "f_str_ot", &R::f_str_ot)
                                            .Add(TPropertyKind::String, "f_mont_ot", &R::f_mont_ot)
                                            .Add(TPropertyKind::String, "f_proch_ot", &R::f_proch_ot)
                                            .Add(TPropertyKind::String, "f_obor_ot", &R::f_obor_ot)
                                            .Add(TPropertyKind::Float, "stroit", &R::stroit)
                                            .Add(TPropertyKind::Float, "obor", &R::obor)
                                            .Add(TPropertyKind::Float, "montag", &R::montag)
                                            .Add(TPropertyKind::Float, "proch", &R::proch)
                                            .Add(TPropertyKind::Float, "s_zarpl", &R::s_zarpl)
                                            .Add(TPropertyKind::Float, "m_zarpl", &R::m_zarpl)
                                            .Add(TPropertyKind::Float, "z_str", &R::z_str)
                                            .Add(TPropertyKind::Float, "z_proch", &R::z_proch)
                                            .Add(TPropertyKind::Float, "z_mont", &R::z_mont)
                                            .Add(TPropertyKind::Float, "z_obor", &R::z_obor)
                                            .Add(TPropertyKind::Float, "z_str_ot", &R::z_str_ot)
                                            .Add(TPropertyKind::Float, "z_mont_ot", &R::z_mont_ot)
                                            .Add(TPropertyKind::Float, "z_proch_ot", &R::z_proch_ot)
                                            .Add(TPropertyKind::Float, "z_obor_ot", &R::z_obor_ot)
                                            .Add(TPropertyKind::Integer, "nnn", &R::nnn);
    return table;
}

void ext_sm_lim::LoadFromRow(TSQLConnection* connection, const QString& nsm, const QString& sm_dop, const QString& kod_zatr)
{
    // Set before OpenSmLimRow so that the cost-code conversion there and the float reads below
    // already use "."; the setting stays in force after this returns.
    DecimalSeparator = QLatin1Char('.');
    auto query = OpenSmLimRow(connection, nsm, sm_dop, kod_zatr);
    TSQLQuery& q = *query;
    // Text columns are trimmed before they are stored; figures are stored as read, without
    // rounding.
    const auto text = [&q](const char* column) { return Trim(ColumnText(q, QString::fromLatin1(column))); };
    const auto number = [&q](const char* column) { return ColumnFloat(q, QString::fromLatin1(column)); };
    s_kod = text("s_kod");
    f_str = text("f_str");
    // From here on, column and field names differ (f_montag into f_mont, f_oborud into f_obor), so
    // renaming either side needs the other checked.
    f_mont = text("f_montag");
    f_proch = text("f_proch");
    f_obor = text("f_oborud");
    f_str_ot = text("f_str_ot");
    f_mont_ot = text("f_montag_ot");
    f_proch_ot = text("f_proch_ot");
    f_obor_ot = text("f_oborud_ot");
    stroit = number("stroit");
    obor = number("oborud");
    montag = number("montag");
    proch = number("prochie");
    s_zarpl = number("s_zarpl");
    m_zarpl = number("m_zarpl");
    z_str = number("z_str");
    z_proch = number("z_proch");
    z_mont = number("z_montag");
    z_obor = number("z_oborud");
    z_str_ot = number("z_str_ot");
    z_mont_ot = number("z_montag_ot");
    z_proch_ot = number("z_proch_ot");
    z_obor_ot = number("z_oborud_ot");
    // nnn belongs to the extended layout and is read as an integer straight from the field; the
    // query is freed when this returns.
    nnn = q.FieldByName(QStringLiteral("nnn")).AsInteger();
}
