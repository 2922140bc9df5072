/*
 * Loads a regional price catalogue, joins it to the names of its region, zone, model and month,
 * and answers price lookups from its indexes. The catalogue is a K_INDEX row; on request its
 * machine and material price indexes are loaded with it. LoadByKey fills the header fields and
 * loads the base catalogue as a child reg_kat when the model is not "0". It then probes K_INDEX
 * for id_reg_kat to choose between the id-based and the join-based index queries. The base
 * catalogue and the indexes sit in the list's items, and the lookups search only this catalogue's
 * own indexes, raising when a code is missing.
 */
#include "Unreg_kat.h"

#include "Recordcolumns.h"
#include "Unexporthelpers.h"

namespace {

// An inner join: a key whose region, zone, model or month has no row in NOM_GOR, KOD_ZONA, K_MODEL
// or MESJS finds nothing, and so raises the same not-found error as an absent catalogue.
const QString kCatalogueSql = QStringLiteral(
    "select K_INDEX.*, A_ZONA.naim_zona as zona_naim, A_GOR.gor_nai as reg_naim,"
    " K_MODEL.naim_model as model_naim, MESJS.nai as mes_naim"
    " from NOM_GOR A_GOR, KOD_ZONA A_ZONA, K_INDEX, K_MODEL, MESJS"
    " where K_INDEX.god = :god and K_INDEX.mes = :mes and K_INDEX.gorod = :gorod"
    " and K_INDEX.zona = :zona and K_INDEX.model = :model"
    " and A_ZONA.kod_zona = K_INDEX.zona and A_ZONA.gor_kod = K_INDEX.gorod"
    " and A_GOR.gor_kod = K_INDEX.gorod and K_MODEL.kod_model = K_INDEX.model and MESJS.mes = K_INDEX.mes");

// Both query sets must return the columns LoadIndexes reads. For machines these are kod_mashp,
// tek_zena, tek_ind, baz_cena, zarplata and terr_koeff; for materials they are kod_matp, tek_zena,
// tek_ind and sm_zena. These two take their rows by the catalogue id found from the five key
// values.
const QString kMachinesByIdSql = QStringLiteral(
    "select * from ind_mash where id_reg_kat=(select id_reg_kat from k_index where god = :god and mes = :mes"
    " and gorod = :gorod and zona  = :zona and model = :model)");
const QString kMaterialsByIdSql = QStringLiteral(
    "select * from ind_mat where id_reg_kat=(select id_reg_kat from k_index where god = :god and mes = :mes"
    " and gorod = :gorod and zona  = :zona and model = :model)");

// Older schema: the current index row of the catalogue's own level joined to
// the base price row at the base level of the same region, zone and model.
const QString kMachinesByJoinSql = QStringLiteral(
    "select IND_MASH.kod_mashp, IND_MASH.tek_zena, IND_MASH.tek_ind, MASH_REG.baz_cena, MASH_REG.zarplata,"
    " MASH_REG.terr_koeff"
    " from IND_MASH, K_INDEX, MASH_REG"
    " where K_INDEX.god = :god and K_INDEX.mes = :mes and K_INDEX.gorod = :gorod and K_INDEX.zona = :zona"
    " and K_INDEX.model = :model"
    " and IND_MASH.god = K_INDEX.god and IND_MASH.mes = K_INDEX.mes and IND_MASH.gorod = K_INDEX.gorod"
    " and IND_MASH.zona = K_INDEX.zona and IND_MASH.model = K_INDEX.model"
    " and MASH_REG.god = K_INDEX.baz_god and MASH_REG.mes = K_INDEX.baz_mes and MASH_REG.gorod = K_INDEX.gorod"
    " and MASH_REG.zona = K_INDEX.zona and MASH_REG.model = K_INDEX.model"
    " and MASH_REG.kod_mashp = IND_MASH.kod_mashp");
// Materials bring only sm_zena from MAT_REG; LoadIndexes copies it into baz_cena as well.
const QString kMaterialsByJoinSql = QStringLiteral(
    "select IND_MAT.kod_matp, IND_MAT.tek_zena, IND_MAT.tek_ind, MAT_REG.sm_zena"
    " from IND_MAT, K_INDEX, MAT_REG"
    " where K_INDEX.god = :god and K_INDEX.mes = :mes and K_INDEX.gorod = :gorod and K_INDEX.zona = :zona"
    " and K_INDEX.model = :model"
    " and IND_MAT.god = K_INDEX.god and IND_MAT.mes = K_INDEX.mes and IND_MAT.gorod = K_INDEX.gorod"
    " and IND_MAT.zona = K_INDEX.zona and IND_MAT.model = K_INDEX.model"
    " and MAT_REG.god = K_INDEX.baz_god and MAT_REG.mes = K_INDEX.baz_mes and MAT_REG.gorod = K_INDEX.gorod"
    " and MAT_REG.zona = K_INDEX.zona and MAT_REG.model = K_INDEX.model"
    " and MAT_REG.kod_matp = IND_MAT.kod_matp");

int ColumnInteger(TSQLQuery& query, const QString& column)
{
    return query.FieldByName(column).AsInteger();
}

} // namespace

reg_kat::~reg_kat()
{
    // Items are handed to FreeItems here; nothing else in this file releases the base catalogue or
    // the indexes once they are added.
    FreeItems(*this);
}

const TPropertyTable& reg_kat::Properties() const
{
    // baz_reg_name and baz_zona_name are listed, but LoadByKey leaves them empty; the table is
    // built once and shared.
    static const TPropertyTable table = TPropertyTableOf<reg_kat>()
                                            .Add(TPropertyKind::String, "god", &reg_kat::god)
                                            .Add(TPropertyKind::String, "mes", &reg_kat::mes)
                                            .Add(TPropertyKind::String, "reg_kod", &reg_kat::reg_kod)
                                            .Add(TPropertyKind::String, "reg_name", &reg_kat::reg_name)
                                            .Add(TPropertyKind::String, "zona_kod", &reg_kat::zona_kod)
                                            .Add(TPropertyKind::String, "zona_name", &reg_kat::zona_name)
                                            .Add(TPropertyKind::String, "model", &reg_kat::model)
                                            .Add(TPropertyKind::String, "baz_god", &reg_kat::baz_god)
                                            .Add(TPropertyKind::String, "baz_mes", &reg_kat::baz_mes)
                                            .Add(TPropertyKind::String, "baz_reg_kod", &reg_kat::baz_reg_kod)
                                            .Add(TPropertyKind::String, "baz_reg_name", &reg_kat::baz_reg_name)
                                            .Add(TPropertyKind::String, "baz_zona_kod", &reg_kat::baz_zona_kod)
                                            .Add(TPropertyKind::String, "baz_zona_name", &reg_kat::baz_zona_name)
                                            .Add(TPropertyKind::String, "naim_gor", &reg_kat::naim_gor)
                                            .Add(TPropertyKind::Float, "k_zp", &reg_kat::k_zp)
                                            .Add(TPropertyKind::Float, "i_zp", &reg_kat::i_zp)
                                            .Add(TPropertyKind::Integer, "v_nakl", &reg_kat::v_nakl)
                                            .Add(TPropertyKind::Float, "pr_obr", &reg_kat::pr_obr)
                                            .Add(TPropertyKind::Integer, "vid_st", &reg_kat::vid_st)
                                            .Add(TPropertyKind::Float, "pr_nakl", &reg_kat::pr_nakl)
                                            .Add(TPropertyKind::Integer, "v_prib", &reg_kat::v_prib)
                                            .Add(TPropertyKind::Float, "pr_prib", &reg_kat::pr_prib)
                                            .Add(TPropertyKind::Integer, "baz_v_nakl", &reg_kat::baz_v_nakl)
                                            .Add(TPropertyKind::Float, "baz_pr_obr", &reg_kat::baz_pr_obr)
                                            .Add(TPropertyKind::Integer, "baz_vid_st", &reg_kat::baz_vid_st)
                                            .Add(TPropertyKind::Float, "baz_pr_nakl", &reg_kat::baz_pr_nakl)
                                            .Add(TPropertyKind::Integer, "baz_v_prib", &reg_kat::baz_v_prib)
                                            .Add(TPropertyKind::Float, "baz_pr_prib", &reg_kat::baz_pr_prib);
    return table;
}

TSerializeList* reg_kat::AddNewElement(const QString& name)
{
    // A nested catalogue is added without a parent list, an index with this list as its parent.
    // Any other name gives null, and so does a failed creation, since AdoptChild does not raise.
    if (name == QLatin1String("reg_kat"))
        return AdoptChild<reg_kat>(*this, false);
    if (name == QLatin1String("indexes"))
        return AdoptChild<indexes>(*this);
    return nullptr;
}

void reg_kat::LoadByKey(TSQLConnection* connection, const QString& keyGod, const QString& keyMes,
                        const QString& keyGorod, const QString& keyZona, const QString& keyModel, bool withIndexes)
{
    {
        // Scoped so that the catalogue query is closed before the base load and the index queries
        // open theirs; a missing row raises before any field changes.
        auto query = OpenQuery(connection, kCatalogueSql,
                               {{"god", keyGod}, {"mes", keyMes}, {"gorod", keyGorod}, {"zona", keyZona}, {"model", keyModel}});
        if (query->Eof())
            throw Exception(QStringLiteral("Не найдена запись РКЦ: год -") + keyGod + QStringLiteral(" ,месяц - ") + keyMes
                            + QStringLiteral(" ,зона - ") + keyZona + QStringLiteral(" ,регион - ") + keyGorod
                            + QStringLiteral(" ,модель - ") + keyModel + QStringLiteral(" ."));
        TSQLQuery& q = *query;
        god = ColumnText(q, QStringLiteral("god"));
        mes = ColumnText(q, QStringLiteral("mes"));
        reg_kod = ColumnText(q, QStringLiteral("gorod"));
        reg_name = ColumnText(q, QStringLiteral("reg_naim"));
        zona_kod = ColumnText(q, QStringLiteral("zona"));
        zona_name = ColumnText(q, QStringLiteral("zona_naim"));
        model = ColumnText(q, QStringLiteral("model"));
        baz_god = ColumnText(q, QStringLiteral("baz_god"));
        baz_mes = ColumnText(q, QStringLiteral("baz_mes"));
        baz_reg_kod = ColumnText(q, QStringLiteral("baz_gorod"));
        // The base region and zone names are not in the query, so they are cleared rather than
        // kept from an earlier load.
        baz_reg_name.clear();
        baz_zona_kod = ColumnText(q, QStringLiteral("baz_zona"));
        baz_zona_name.clear();
        naim_gor = ColumnText(q, QStringLiteral("naim_gor"));
        k_zp = ColumnFloat(q, QStringLiteral("k_zp"));
        i_zp = ColumnFloat(q, QStringLiteral("i_zp"));
        v_nakl = ColumnInteger(q, QStringLiteral("v_nakl"));
        pr_obr = ColumnFloat(q, QStringLiteral("pr_obr"));
        vid_st = ColumnInteger(q, QStringLiteral("vid_st"));
        pr_nakl = ColumnFloat(q, QStringLiteral("pr_nakl"));
        v_prib = ColumnInteger(q, QStringLiteral("v_prib"));
        pr_prib = ColumnFloat(q, QStringLiteral("pr_prib"));
        baz_v_nakl = ColumnInteger(q, QStringLiteral("baz_v_nakl"));
        baz_pr_obr = ColumnFloat(q, QStringLiteral("baz_pr_obr"));
        baz_vid_st = ColumnInteger(q, QStringLiteral("baz_vid_st"));
        baz_pr_nakl = ColumnFloat(q, QStringLiteral("baz_pr_nakl"));
        baz_v_prib = ColumnInteger(q, QStringLiteral("baz_v_prib"));
        baz_pr_prib = ColumnFloat(q, QStringLiteral("baz_pr_prib"));
    }
    // The base catalogue is found in the catalogue's own region and zone, not
    // in baz_gorod and baz_zona.
    if (model != QLatin1String("0")) {
        // The base is selected with model "0", so while its model column reads back as "0" the
        // recursion stops after one level: a catalogue of model 3 adds one child of model 0, which
        // adds none. The base is added ahead of this catalogue's indexes, and withIndexes carries
        // over to it.
        auto* base = static_cast<reg_kat*>(AddNewElement(QStringLiteral("reg_kat")));
        base->LoadByKey(connection, baz_god, baz_mes, reg_kod, zona_kod, QStringLiteral("0"), withIndexes);
    }
    // Indexes are read after the header because LoadIndexes keys its queries on the god, mes,
    // reg_kod, zona_kod and model just read from the row, not on the arguments.
    if (withIndexes) {
        if (HasCatalogueId(connection))
            LoadIndexesById(connection);
        else
            LoadIndexesByJoin(connection);
    }
}

bool reg_kat::HasCatalogueId(TSQLConnection* connection)
{
    // Any Exception on opening counts as the older schema, and the probe query is freed at once
    // since only success matters; other exception types pass through.
    try {
        OpenQuery(connection, QStringLiteral("select id_reg_kat from K_INDEX"));
        return true;
    } catch (const Exception&) {
        return false;
    }
}

void reg_kat::LoadIndexesById(TSQLConnection* connection)
{
    LoadIndexes(connection, kMachinesByIdSql, kMaterialsByIdSql);
}

void reg_kat::LoadIndexesByJoin(TSQLConnection* connection)
{
    LoadIndexes(connection, kMachinesByJoinSql, kMaterialsByJoinSql);
}

void reg_kat::LoadIndexes(TSQLConnection* connection, const QString& machinesSql, const QString& materialsSql)
{
    // The same five values key both queries; the fields stay unchanged while the indexes load.
    const TTextParams key = {{"god", god}, {"mes", mes}, {"gorod", reg_kod}, {"zona", zona_kod}, {"model", model}};
    auto machines = OpenQuery(connection, machinesSql, key);
    // Each row becomes a new index item; an empty result adds nothing and raises nothing, so a
    // catalogue may hold no indexes.
    for (; !machines->Eof(); machines->Next()) {
        indexes* index = AppendIndex(itMash);
        index->kod = ColumnText(*machines, QStringLiteral("kod_mashp"));
        index->tek_cena = ColumnFloat(*machines, QStringLiteral("tek_zena"));
        index->tek_ind = ColumnFloat(*machines, QStringLiteral("tek_ind"));
        index->baz_cena = ColumnFloat(*machines, QStringLiteral("baz_cena"));
        index->zp = ColumnFloat(*machines, QStringLiteral("zarplata"));
        index->t_k = ColumnFloat(*machines, QStringLiteral("terr_koeff"));
    }
    // The machine query is closed before the material query opens, keeping one cursor open at a
    // time.
    machines.reset();
    auto materials = OpenQuery(connection, materialsSql, key);
    for (; !materials->Eof(); materials->Next()) {
        indexes* index = AppendIndex(itMat);
        index->kod = ColumnText(*materials, QStringLiteral("kod_matp"));
        index->tek_cena = ColumnFloat(*materials, QStringLiteral("tek_zena"));
        index->tek_ind = ColumnFloat(*materials, QStringLiteral("tek_ind"));
        index->sm_cena = ColumnFloat(*materials, QStringLiteral("sm_zena"));
        // Copying sm_cena into baz_cena lets MatBasePrice answer the same way whichever query set
        // filled the index.
        index->baz_cena = index->sm_cena;
    }
}

// Index records are appended directly and get no parent list.
indexes* reg_kat::AppendIndex(TIndexType type)
{
    // The unique pointer frees the index if Add raises; once it is added, the list holds it and
    // the pointer is released.
    auto index = std::make_unique<indexes>();
    index->type = type;
    Add(index.get());
    return index.release();
}

reg_kat* reg_kat::BaseCatalogue() const
{
    // Returns the first reg_kat item, or null when there is none, for example when the model was
    // "0" and no base was loaded.
    for (int i = 0; i < Count(); ++i)
        if (Items(i)->ClassName() == QLatin1String("reg_kat"))
            return static_cast<reg_kat*>(Items(i));
    return nullptr;
}

const indexes* reg_kat::FindIndex(TIndexType type, const QString& code) const
{
    // A linear scan that skips non-index items; the first index with the type and the exact code
    // wins, so a duplicate code later in the list is never returned.
    for (int i = 0; i < Count(); ++i) {
        if (Items(i)->ClassName() != QLatin1String("indexes"))
            continue;
        const auto* index = static_cast<const indexes*>(Items(i));
        if (index->type == type && index->kod == code)
            return index;
    }
    return nullptr;
}

double reg_kat::MashIndex(const QString& code) const
{
    // Searches only this catalogue's own indexes, not the base catalogue's; a missing machine code
    // raises instead of giving zero.
    if (const indexes* index = FindIndex(itMash, code))
        return index->tek_ind;
    throw Exception(QStringLiteral("Региональный каталог: для машины-представителя с кодом ") + code
                    + QStringLiteral(" не найден индекс."));
}

double reg_kat::MashTerrCoeff(const QString& code) const
{
    // Same lookup as MashIndex, returning the coefficient read from terr_koeff.
    if (const indexes* index = FindIndex(itMash, code))
        return index->t_k;
    throw Exception(QStringLiteral("Региональный каталог: для машины-представителя с кодом ") + code
                    + QStringLiteral(" не найден территориальный коэффициент."));
}

double reg_kat::MatIndex(const QString& code) const
{
    // Materials are matched under itMat, so a machine code with the same text is not found here.
    if (const indexes* index = FindIndex(itMat, code))
        return index->tek_ind;
    throw Exception(QStringLiteral("Региональный каталог: для материала по ОКП с кодом ") + code
                    + QStringLiteral(" не найден индекс."));
}

double reg_kat::MatBasePrice(const QString& code) const
{
    // For both query sets this is the sm_zena copied at load time; the error names the catalogue's
    // full key.
    if (const indexes* index = FindIndex(itMat, code))
        return index->baz_cena;
    throw Exception(QStringLiteral("Региональный каталог: (") + god + QStringLiteral(", ") + mes + QStringLiteral(", ")
                    + reg_kod + QStringLiteral(", ") + zona_kod + QStringLiteral(", ") + model
                    + QStringLiteral(")для материала по ОКП с кодом ") + code + QStringLiteral(" не найдена базовая цена."));
}
