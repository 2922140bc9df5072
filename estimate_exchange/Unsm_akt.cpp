/*
 * Defines the serialized properties of an estimate line and its four extension items, and fills a
 * line from one SM_AKT row and the rows that belong to it. Each Properties table is built on its
 * first call in a function-local static and maps a property name to a member or to a getter and
 * setter pair. LoadByNnn first adopts one item of each extension kind, then reads the row and sets
 * the line kind from which codes are NULL. For a priced line it then loads accruals, machines and
 * materials according to priz_stm, and last the rate code. Children made through AddNewElement are
 * items of the line, and the destructor hands them to FreeItems.
 */
#include "Unsm_akt.h"

#include "Recordcolumns.h"
#include "Unexporthelpers.h"
#include "Unsm_mash.h"
#include "Unsm_mat.h"
#include "Unsmcalcul.h"

#include <cmath>

// The table is built once, on the first call, and every ext_sm_akt returns that same instance; the
// member pointers bind each name to the field of whichever object is serialized.
const TPropertyTable& ext_sm_akt::Properties() const
{
    static const TPropertyTable table = TPropertyTableOf<ext_sm_akt>()
                                            .Add(TPropertyKind::String, "kod_gesn", &ext_sm_akt::kod_gesn)
                                            .Add(TPropertyKind::String, "vid_rab", &ext_sm_akt::vid_rab)
                                            .Add(TPropertyKind::Integer, "npoz", &ext_sm_akt::npoz)
                                            .Add(TPropertyKind::Integer, "nnn_razd", &ext_sm_akt::nnn_razd)
                                            .Add(TPropertyKind::Float, "sr_razrad", &ext_sm_akt::sr_razrad)
                                            .Add(TPropertyKind::Float, "sr_razrad_m", &ext_sm_akt::sr_razrad_m)
                                            .Add(TPropertyKind::Float, "ves", &ext_sm_akt::ves);
    return table;
}

const TPropertyTable& ext_sm_akt2::Properties() const
{
    static const TPropertyTable table = TPropertyTableOf<ext_sm_akt2>()
                                            .Add(TPropertyKind::Float, "zarpl", &ext_sm_akt2::zarpl)
                                            .Add(TPropertyKind::Float, "trud_rab", &ext_sm_akt2::trud_rab);
    return table;
}

const TPropertyTable& ext_sm_akt3::Properties() const
{
    static const TPropertyTable table = TPropertyTableOf<ext_sm_akt3>()
                                            .Add(TPropertyKind::Integer, "nnn", &ext_sm_akt3::nnn)
                                            .Add(TPropertyKind::Integer, "parent_nnn", &ext_sm_akt3::parent_nnn)
                                            .Add(TPropertyKind::Integer, "priz_obiem", &ext_sm_akt3::priz_obiem)
                                            .Add(TPropertyKind::Integer, "var_rasch_mash", &ext_sm_akt3::var_rasch_mash);
    return table;
}

const TPropertyTable& ext_sm_akt4::Properties() const
{
    static const TPropertyTable table = TPropertyTableOf<ext_sm_akt4>().Add(TPropertyKind::Float, "obiem_out", &ext_sm_akt4::obiem_out);
    return table;
}

// Items adopted through AddNewElement are released here, which includes the extensions that Ext to
// Ext4 point at.
sm_akt::~sm_akt()
{
    FreeItems(*this);
}

const TPropertyTable& sm_akt::Properties() const
{
    using R = sm_akt;
    // The enumeration names are listed in the same order as the enumerators of TTypeLineSmAkt. The
    // six text properties go through the getters and setters, so a value read back during
    // deserialization is cut exactly like one loaded from the database.
    static const TPropertyTable table =
        TPropertyTableOf<R>()
            .Add(TPropertyKind::Enumeration, "type", &R::type, {"tlChast", "tlRazdel", "tlPvr", "tlUnknow"})
            .Add(TPropertyKind::Integer, "kod_ch", &R::kod_ch)
            .Add(TPropertyKind::Integer, "kod_razd", &R::kod_razd)
            .Add(TPropertyKind::String, "kod_pvr", &R::GetKodPvr, &R::SetKodPvr)
            .Add(TPropertyKind::String, "naim_pvr", &R::GetNaimPvr, &R::SetNaimPvr)
            .Add(TPropertyKind::String, "naim_popr", &R::GetNaimPopr, &R::SetNaimPopr)
            .Add(TPropertyKind::String, "ei", &R::GetEi, &R::SetEi)
            .Add(TPropertyKind::String, "obosn", &R::GetObosn, &R::SetObosn)
            .Add(TPropertyKind::String, "priz_stm", &R::GetPrizStm, &R::SetPrizStm)
            .Add(TPropertyKind::Integer, "n_popr", &R::n_popr)
            .Add(TPropertyKind::Float, "obiem", &R::obiem)
            .Add(TPropertyKind::Float, "k_obiem", &R::k_obiem)
            .Add(TPropertyKind::Float, "k_zarp", &R::k_zarp)
            .Add(TPropertyKind::Float, "k_eks", &R::k_eks)
            .Add(TPropertyKind::Float, "k_mash", &R::k_mash)
            .Add(TPropertyKind::Float, "k_mat", &R::k_mat)
            .Add(TPropertyKind::Float, "k_trud", &R::k_trud)
            .Add(TPropertyKind::Float, "k_oborud", &R::k_oborud)
            .Add(TPropertyKind::Float, "zarp_os", &R::zarp_os)
            .Add(TPropertyKind::Float, "eks", &R::eks)
            .Add(TPropertyKind::Float, "zarp_mash", &R::zarp_mash)
            .Add(TPropertyKind::Float, "mat_obor", &R::mat_obor)
            .Add(TPropertyKind::Float, "trud", &R::trud)
            .Add(TPropertyKind::Float, "trud_mash", &R::trud_mash)
            .Add(TPropertyKind::Float, "baz_itog", &R::baz_itog)
            .Add(TPropertyKind::Float, "ind_os_zarp", &R::ind_os_zarp)
            .Add(TPropertyKind::Integer, "var_nakl", &R::var_nakl)
            .Add(TPropertyKind::Float, "pr_nakl", &R::pr_nakl)
            .Add(TPropertyKind::Float, "pr_ob_str", &R::pr_ob_str)
            .Add(TPropertyKind::Float, "k1_tch", &R::k1_tch)
            .Add(TPropertyKind::Float, "k2_tch", &R::k2_tch)
            .Add(TPropertyKind::Float, "k3_tch", &R::k3_tch)
            .Add(TPropertyKind::Float, "k4_tch", &R::k4_tch)
            .Add(TPropertyKind::Float, "k5_tch", &R::k5_tch)
            .Add(TPropertyKind::Float, "k_trudm", &R::k_trudm)
            .Add(TPropertyKind::Integer, "tip_str", &R::tip_str)
            .Add(TPropertyKind::Integer, "var_prib", &R::var_prib)
            .Add(TPropertyKind::Float, "prib", &R::prib)
            .Add(TPropertyKind::Integer, "tip_str_prib", &R::tip_str_prib);
    return table;
}

// Creates a child of the named class, adopts it into this line and returns it. An unknown name
// yields nullptr, so callers that static_cast the result must pass only the names listed here.
// Each call adds a new item, so calling it twice with the same name gives two children.
TSerializeList* sm_akt::AddNewElement(const QString& name)
{
    if (name == QLatin1String("sm_mash"))
        return AdoptChild<sm_mash>(*this);
    if (name == QLatin1String("sm_mat"))
        return AdoptChild<sm_mat>(*this);
    if (name == QLatin1String("sm_calc"))
        return AdoptChild<sm_calc>(*this);
    if (name == QLatin1String("ext_sm_akt"))
        return AdoptChild<ext_sm_akt>(*this);
    if (name == QLatin1String("ext_sm_akt2"))
        return AdoptChild<ext_sm_akt2>(*this);
    if (name == QLatin1String("ext_sm_akt3"))
        return AdoptChild<ext_sm_akt3>(*this);
    if (name == QLatin1String("ext_sm_akt4"))
        return AdoptChild<ext_sm_akt4>(*this);
    return nullptr;
}

void sm_akt::LoadByNnn(TSQLConnection* connection, const QString& nnn)
{
    // The extensions are made before the query, so Ext to Ext4 point at live items even when the
    // row is missing and the method throws. Calling LoadByNnn again on the same line adds a
    // further set of items and repoints these fields at the new set.
    Ext = static_cast<ext_sm_akt*>(AddNewElement(QStringLiteral("ext_sm_akt")));
    Ext2 = static_cast<ext_sm_akt2*>(AddNewElement(QStringLiteral("ext_sm_akt2")));
    Ext3 = static_cast<ext_sm_akt3*>(AddNewElement(QStringLiteral("ext_sm_akt3")));
    Ext4 = static_cast<ext_sm_akt4*>(AddNewElement(QStringLiteral("ext_sm_akt4")));

    // nnn is passed as a bound parameter and not pasted into the text; Eof on the fresh query
    // means that no row has this number.
    auto query = OpenQuery(connection, QStringLiteral("select * from SM_AKT where nnn = :nnn"), {{"nnn", nnn}});
    TSQLQuery& q = *query;
    if (q.Eof())
        throw Exception(QStringLiteral("Запись таблицы SM_AKT c номером ") + nnn + QStringLiteral(" не найдена."));

    // A rate code makes a priced position whatever else is set. Otherwise a section code makes a
    // section, and a row with neither code is a part. For example, kod_pvr NULL and kod_razd 5
    // gives tlRazdel.
    if (!q.FieldByName(QStringLiteral("kod_pvr")).IsNull())
        type = tlPvr;
    else
        type = q.FieldByName(QStringLiteral("kod_razd")).IsNull() ? tlChast : tlRazdel;

    // The third argument is the value ColumnInt falls back to, so a part's NULL section code reads
    // as -1 and not 0.
    kod_ch = ColumnInt(q, QStringLiteral("kod_ch"), -1);
    kod_razd = ColumnInt(q, QStringLiteral("kod_razd"), -1);
    SetKodPvr(ColumnText(q, QStringLiteral("kod_pvr")));
    SetNaimPvr(ColumnText(q, QStringLiteral("naim_pvr")));
    SetEi(ColumnText(q, QStringLiteral("ed_izm_pvr")));
    n_popr = ColumnInt(q, QStringLiteral("n_popr"), 0);
    SetNaimPopr(ColumnText(q, QStringLiteral("naim_popr")));
    obiem = ColumnFloat(q, QStringLiteral("obiem"));
    k_obiem = ColumnFloat(q, QStringLiteral("k_obiem"));
    SetObosn(ColumnText(q, QStringLiteral("obosnov")));
    k_zarp = ColumnFloat(q, QStringLiteral("k_zarp"));
    k_eks = ColumnFloat(q, QStringLiteral("k_eks"));
    k_mash = ColumnFloat(q, QStringLiteral("k_mash"));
    k_mat = ColumnFloat(q, QStringLiteral("k_mat"));
    k_trud = ColumnFloat(q, QStringLiteral("k_trud"));
    k_oborud = ColumnFloat(q, QStringLiteral("k_oborud"));
    zarp_os = ColumnFloat(q, QStringLiteral("zarp_os"));
    eks = ColumnFloat(q, QStringLiteral("eks"));
    zarp_mash = ColumnFloat(q, QStringLiteral("zarp_mash"));
    mat_obor = ColumnFloat(q, QStringLiteral("mat_obor"));
    trud = ColumnFloat(q, QStringLiteral("trud"));
    trud_mash = ColumnFloat(q, QStringLiteral("trud_mash"));
    baz_itog = ColumnFloat(q, QStringLiteral("baz_itog"));
    ind_os_zarp = ColumnFloat(q, QStringLiteral("ind_os_zarp"));
    // var_nakl, tip_str and later nnn_razd and npoz pass their current values as the fallback, so
    // a column with nothing keeps what the object already held, such as the class default of 1 for
    // var_nakl.
    var_nakl = ColumnInt(q, QStringLiteral("var_nakl"), var_nakl);
    tip_str = ColumnInt(q, QStringLiteral("tip_str"), tip_str);
    pr_nakl = ColumnFloat(q, QStringLiteral("pr_nakl"));
    pr_ob_str = ColumnFloat(q, QStringLiteral("pr_ob_str"));
    SetPrizStm(ColumnText(q, QStringLiteral("priz_stm")));
    var_prib = ColumnInt(q, QStringLiteral("var_prib"), 0);
    prib = ColumnFloat(q, QStringLiteral("prib"));
    k1_tch = ColumnFloat(q, QStringLiteral("k1_tch"));
    k2_tch = ColumnFloat(q, QStringLiteral("k2_tch"));
    k3_tch = ColumnFloat(q, QStringLiteral("k3_tch"));
    k4_tch = ColumnFloat(q, QStringLiteral("k4_tch"));
    k5_tch = ColumnFloat(q, QStringLiteral("k5_tch"));
    k_trudm = ColumnFloat(q, QStringLiteral("k_trudm"));
    // The column is read as a float and truncated toward zero, so 2.7 gives 2 and -2.7 gives -2.
    tip_str_prib = int(std::trunc(ColumnFloat(q, QStringLiteral("tip_str_prib"))));
    Ext->nnn_razd = ColumnInt(q, QStringLiteral("nnn_razd"), Ext->nnn_razd);
    Ext->vid_rab = ColumnText(q, QStringLiteral("vid_rab"));
    Ext->sr_razrad = ColumnFloat(q, QStringLiteral("sr_razrad"));
    Ext->sr_razrad_m = ColumnFloat(q, QStringLiteral("sr_razrad_m"));
    Ext->ves = ColumnFloat(q, QStringLiteral("ves"));
    Ext2->zarpl = ColumnFloat(q, QStringLiteral("zarpl"));
    Ext2->trud_rab = ColumnFloat(q, QStringLiteral("trud_rab"));
    Ext->npoz = ColumnInt(q, QStringLiteral("npoz"), Ext->npoz);
    // nnn is read straight from the field with AsInteger and no fallback, unlike the other
    // integers.
    Ext3->nnn = q.FieldByName(QStringLiteral("nnn")).AsInteger();

    // Columns of newer databases: the first failure (a missing column, a NULL
    // var_rasch_mash) leaves the rest at their constructor values.
    try {
        // A NULL, common in older rows, stops here without raising on every line.
        if (TField& varRasch = q.FieldByName(QStringLiteral("var_rasch_mash")); !varRasch.IsNull()) {
            Ext3->var_rasch_mash = varRasch.AsInteger();
            // parent_nnn and priz_obiem are tested by their text, so an empty value keeps the -1
            // defaults. obiem_out keeps -999 when it is NULL. None of the three is read when
            // var_rasch_mash is NULL.
            if (TField& parent = q.FieldByName(QStringLiteral("parent_nnn")); !parent.AsString().isEmpty())
                Ext3->parent_nnn = parent.AsInteger();
            if (TField& prizObiem = q.FieldByName(QStringLiteral("priz_obiem")); !prizObiem.AsString().isEmpty())
                Ext3->priz_obiem = prizObiem.AsInteger();
            if (TField& obiemOut = q.FieldByName(QStringLiteral("obiem_out")); !obiemOut.IsNull())
                Ext4->obiem_out = obiemOut.AsFloat();
        }
    } catch (const Exception&) {
    }

    // priz_stm chooses the resources of a priced line. O or OR loads only accruals. MM, SM or an
    // empty mark loads accruals, machines and materials. Any other mark loads machines and
    // materials without accruals. A part or a section loads nothing further and clears the rate
    // code.
    if (type == tlPvr) {
        const QString code = GetPrizStm();
        const bool onlyAccruals = code == QLatin1String("O") || code == QLatin1String("OR");
        const bool accruals = onlyAccruals || code == QLatin1String("MM") || code == QLatin1String("SM") || code.isEmpty();
        if (accruals)
            LoadCalc(connection, nnn);
        if (!onlyAccruals) {
            LoadMachines(connection, nnn);
            LoadMaterials(connection, nnn);
        }
        // This runs after the resources so that a failed rate-code lookup, which is swallowed,
        // cannot stop them from loading.
        LoadGesnCode(connection);
    } else {
        Ext->kod_gesn.clear();
    }
}

// Appends one sm_calc for each sm_calcul row of the line, in query order, and none when there are
// no rows. kod_nach and priz_uroven are always assigned. proc_nach, rub_nach and otp_cena are set
// only when not NULL and otherwise keep the item's own defaults.
void sm_akt::LoadCalc(TSQLConnection* connection, const QString& nnn)
{
    auto query = OpenQuery(connection, QStringLiteral("select * from sm_calcul where nnn=:nnn"), {{"nnn", nnn}});
    TSQLQuery& q = *query;
    for (; !q.Eof(); q.Next()) {
        auto* accrual = static_cast<sm_calc*>(AddNewElement(QStringLiteral("sm_calc")));
        accrual->kod_nach = q.FieldByName(QStringLiteral("kod_nach")).AsInteger();
        if (TField& field = q.FieldByName(QStringLiteral("proc_nach")); !field.IsNull())
            accrual->proc_nach = field.AsFloat();
        if (TField& field = q.FieldByName(QStringLiteral("rub_nach")); !field.IsNull())
            accrual->rub_nach = field.AsFloat();
        accrual->priz_uroven = q.FieldByName(QStringLiteral("priz_uroven")).AsInteger();
        if (TField& field = q.FieldByName(QStringLiteral("otp_cena")); !field.IsNull())
            accrual->otp_cena = field.AsFloat();
    }
}

// Looks up the rate code by kod_pvr and the n_popr number as text. With no matching row, kod_gesn
// stays as it was, which is empty on a freshly added extension.
void sm_akt::LoadGesnCode(TSQLConnection* connection)
{
    try {
        auto query = OpenQuery(connection, QStringLiteral("select kod_tabl from KOD_TABL where kod_pvr = :kod_pvr and n_tabl = :n_tabl"),
                               {{"kod_pvr", GetKodPvr()}, {"n_tabl", QString::number(n_popr)}});
        // Only the first matching row is taken.
        if (!query->Eof())
            Ext->kod_gesn = ColumnText(*query, QStringLiteral("kod_tabl"));
    } catch (const Exception&) {
        // A rate code is a courtesy: the line is exported without it.
        Ext->kod_gesn.clear();
    }
}
