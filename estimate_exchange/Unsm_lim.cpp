/*
 * Serializes an sm_lim row and loads it by nsm, smDop and kodZatr. LoadByKey opens the row through
 * OpenSmLimRow, sets the key fields from its arguments and the texts from the row, and then takes
 * one of two paths. A row that has an nnn column is handed to a new ext_sm_lim child to load;
 * otherwise the amounts are read into the line itself.
 */
#include "Unsm_lim.h"

#include "Recordcolumns.h"
#include "Unexporthelpers.h"
#include "Unext_sm_lim.h"

sm_lim::~sm_lim()
{
    FreeItems(*this);
}

const TPropertyTable& sm_lim::Properties() const
{
    static const TPropertyTable table = TPropertyTableOf<sm_lim>()
                                            .Add(TPropertyKind::Integer, "sm_dop", &sm_lim::sm_dop)
                                            .Add(TPropertyKind::Float, "kod_zatr", &sm_lim::kod_zatr)
                                            .Add(TPropertyKind::String, "naim_zatr", &sm_lim::naim_zatr)
                                            .Add(TPropertyKind::String, "ss_doc", &sm_lim::ss_doc)
                                            .Add(TPropertyKind::Integer, "variant", &sm_lim::variant)
                                            .Add(TPropertyKind::Float, "zarp_os", &sm_lim::zarp_os)
                                            .Add(TPropertyKind::Float, "eks", &sm_lim::eks)
                                            .Add(TPropertyKind::Float, "zarp_mash", &sm_lim::zarp_mash)
                                            .Add(TPropertyKind::Float, "mat", &sm_lim::mat)
                                            .Add(TPropertyKind::Float, "trud", &sm_lim::trud)
                                            .Add(TPropertyKind::Float, "vsego", &sm_lim::vsego)
                                            .Add(TPropertyKind::Float, "nakl", &sm_lim::nakl)
                                            .Add(TPropertyKind::Float, "trud_mash", &sm_lim::trud_mash);
    return table;
}

// Only ext_sm_lim can be created; any other name returns nullptr.
TSerializeList* sm_lim::AddNewElement(const QString& name)
{
    if (name == QLatin1String("ext_sm_lim"))
        return AdoptChild<ext_sm_lim>(*this);
    return nullptr;
}

// Matches by class name and returns the first ext_sm_lim item, or nullptr when there is none; with
// several, the later ones are never found.
ext_sm_lim* sm_lim::FindExt() const
{
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->ClassName() == QLatin1String("ext_sm_lim"))
            return static_cast<ext_sm_lim*>(Items(i));
    return nullptr;
}

void sm_lim::LoadByKey(TSQLConnection* connection, const QString& nsm, const QString& smDop, const QString& kodZatr)
{
    auto query = OpenSmLimRow(connection, nsm, smDop, kodZatr);
    TSQLQuery& q = *query;
    // Both key fields come from the arguments and not from the row; kod_zatr is kept as a float,
    // so "12" becomes 12.0.
    sm_dop = StrToInt(smDop);
    kod_zatr = StrToFloat(kodZatr);
    naim_zatr = ColumnText(q, QStringLiteral("naim_zatr"));
    ss_doc = ColumnText(q, QStringLiteral("ss_docum"));
    variant = q.FieldByName(QStringLiteral("variant")).AsInteger();
    // The extended layout is told by the presence of the column, not its value.
    if (q.FindField(QStringLiteral("nnn"))) {
        // The new extension is found again through FindExt, which returns the first ext_sm_lim. On
        // this path the line's own amounts are not read.
        AddNewElement(QStringLiteral("ext_sm_lim"));
        FindExt()->LoadFromRow(connection, nsm, smDop, kodZatr);
        return;
    }
    zarp_os = ColumnFloat(q, QStringLiteral("zarp_os"));
    eks = ColumnFloat(q, QStringLiteral("eks"));
    zarp_mash = ColumnFloat(q, QStringLiteral("zarp_mash"));
    mat = ColumnFloat(q, QStringLiteral("mat"));
    trud = ColumnFloat(q, QStringLiteral("trud"));
    vsego = ColumnFloat(q, QStringLiteral("vsego"));
    nakl = ColumnFloat(q, QStringLiteral("nakl"));
    trud_mash = ColumnFloat(q, QStringLiteral("trud_mash"));
}
