#include "Sm_itog.h"

#include "Recordcolumns.h"
#include "Unexporthelpers.h"
#include "Unprogress.h"
#include "Unreg_kat.h"
#include "Unsm_akt.h"
#include "Unsm_lim.h"
#include "Unsm_texch.h"

#include <QSet>

namespace {

const QString HeaderSQL = QStringLiteral("select * from sm_itog where nsm = :nsm");
const QString TexchSQL = QStringLiteral("select * from sm_texch where nsm = :nsm");
const QString FirstLineSQL = QStringLiteral("select nnn,(select count(*) from SM_AKT where nsm = :nsm) as cnt "
                                            "from SM_AKT where nsm = :nsm and npp is NULL");
const QString NextLineSQL = QStringLiteral("select nnn from SM_AKT where nsm = :nsm and npp = :npp");
const QString LimitsSQL = QStringLiteral("select * from SM_LIM where nsm = :nsm ");
const QString OrderedLimitsSQL = LimitsSQL + QStringLiteral(" order by SM_LIM.nnn");

QString Col(const char* name)
{
    return QString::fromLatin1(name);
}

// A nested reference is loaded only when its key column holds a value.
template <class Load>
void LoadWhenSet(TSQLQuery& header, const char* keyColumn, Load load)
{
    TField& key = header.FieldByName(Col(keyColumn));
    if (!key.IsNull())
        load(key.AsString());
}

} // namespace

// ---- extension records ----

const TPropertyTable& ext_sm_itog::Properties() const
{
    using R = ext_sm_itog;
    static const TPropertyTable table = TPropertyTableOf<R>()
                                            .Add(TPropertyKind::Float, "sp_koeff_tip_str", &R::sp_koeff_tip_str)
                                            .Add(TPropertyKind::Float, "nr_new", &R::nr_new)
                                            .Add(TPropertyKind::Float, "sp_new", &R::sp_new)
                                            .Add(TPropertyKind::Float, "p_eks", &R::p_eks)
                                            .Add(TPropertyKind::Float, "p_mash", &R::p_mash)
                                            .Add(TPropertyKind::Float, "p_mat", &R::p_mat)
                                            .Add(TPropertyKind::Float, "p_t", &R::p_t)
                                            .Add(TPropertyKind::Float, "p_tm", &R::p_tm)
                                            .Add(TPropertyKind::Float, "p_mzak", &R::p_mzak)
                                            .Add(TPropertyKind::Float, "p_zp", &R::p_zp)
                                            .Add(TPropertyKind::Float, "p_mvoz", &R::p_mvoz)
                                            .Add(TPropertyKind::Float, "p_vsego", &R::p_vsego)
                                            .Add(TPropertyKind::Float, "p_nakl", &R::p_nakl)
                                            .Add(TPropertyKind::Integer, "priz_rub", &R::priz_rub)
                                            .Add(TPropertyKind::String, "ia_data", &R::ia_data)
                                            .Add(TPropertyKind::Float, "ia_zp", &R::ia_zp)
                                            .Add(TPropertyKind::Float, "ia_mash", &R::ia_mash)
                                            .Add(TPropertyKind::Float, "ia_eks", &R::ia_eks)
                                            .Add(TPropertyKind::Float, "ia_mat", &R::ia_mat)
                                            .Add(TPropertyKind::Integer, "alg", &R::alg);
    return table;
}

void ext_sm_itog::LoadFromRow(TSQLQuery& header)
{
    sp_koeff_tip_str = ColumnFloat(header, Col("sp_koeff_tip_str"));
    nr_new = ColumnFloat(header, Col("nr_new"));
    sp_new = ColumnFloat(header, Col("sp_new"));
    p_eks = ColumnFloat(header, Col("p_eks"));
    p_mash = ColumnFloat(header, Col("p_mash"));
    p_mat = ColumnFloat(header, Col("p_mat"));
    p_t = ColumnFloat(header, Col("p_trud"));
    p_tm = ColumnFloat(header, Col("p_trudm"));
    p_mzak = ColumnFloat(header, Col("p_mzak"));
    p_zp = ColumnFloat(header, Col("p_osn_zarpl"));
    p_mvoz = ColumnFloat(header, Col("p_mvoz"));
    p_vsego = ColumnFloat(header, Col("p_vsego"));
    p_nakl = ColumnFloat(header, Col("p_nakl"));
    priz_rub = ColumnInt(header, Col("priz_rub"), -1);
    ia_data = ColumnText(header, Col("data_iall"));
    ia_zp = ColumnFloat(header, Col("iall_ozarpl"));
    ia_mash = ColumnFloat(header, Col("iall_mash"));
    ia_eks = ColumnFloat(header, Col("iall_eks"));
    ia_mat = ColumnFloat(header, Col("iall_mat"));
    alg = ColumnInt(header, Col("algoritm"), -1);
}

const TPropertyTable& ext_sm_itog2::Properties() const
{
    static const TPropertyTable table = TPropertyTableOf<ext_sm_itog2>()
                                            .Add(TPropertyKind::String, "ia_obosnov", &ext_sm_itog2::ia_obosnov)
                                            .Add(TPropertyKind::Float, "ia_oborud", &ext_sm_itog2::ia_oborud)
                                            .Add(TPropertyKind::Integer, "ia_kod_from", &ext_sm_itog2::ia_kod_from);
    return table;
}

void ext_sm_itog2::LoadFromRow(TSQLQuery& header)
{
    ia_kod_from = ColumnInt(header, Col("iall_kod_from"), ia_kod_from);
    ia_oborud = ColumnFloat(header, Col("iall_oborud"));
    ia_obosnov = ColumnText(header, Col("iall_obosnov"));
}

const TPropertyTable& ext_sm_itog3::Properties() const
{
    static const TPropertyTable table = TPropertyTableOf<ext_sm_itog3>()
                                            .Add(TPropertyKind::Integer, "var_rasch_mash", &ext_sm_itog3::var_rasch_mash)
                                            .Add(TPropertyKind::Integer, "priz_lim_itog", &ext_sm_itog3::priz_lim_itog);
    return table;
}

void ext_sm_itog3::LoadFromRow(TSQLQuery& header)
{
    try {
        var_rasch_mash = header.FieldByName(Col("var_rasch_mash")).AsInteger();
        const QString limits = ColumnText(header, Col("priz_lim_itog"));
        if (!limits.isEmpty())
            priz_lim_itog = StrToInt(limits);
    } catch (const Exception&) {
        // An older database, or no value: the rest keeps its constructor value.
    }
}

const TPropertyTable& ext_sm_itog4::Properties() const
{
    static const TPropertyTable table =
        TPropertyTableOf<ext_sm_itog4>().Add(TPropertyKind::Integer, "enable_k_nr_sp", &ext_sm_itog4::enable_k_nr_sp);
    return table;
}

void ext_sm_itog4::LoadFromRow(TSQLQuery& header)
{
    try {
        const QString enabled = ColumnText(header, Col("enable_k_nr_sp"));
        if (!enabled.isEmpty())
            enable_k_nr_sp = StrToInt(enabled);
    } catch (const Exception&) {
        // An older database keeps the constructor value.
    }
}

const TPropertyTable& ext_itogs::Properties() const
{
    static const TPropertyTable table = TPropertyTableOf<ext_itogs>()
                                            .Add(TPropertyKind::Float, "s_vsego", &ext_itogs::s_vsego)
                                            .Add(TPropertyKind::Float, "m_vsego", &ext_itogs::m_vsego)
                                            .Add(TPropertyKind::Float, "o_vsego", &ext_itogs::o_vsego)
                                            .Add(TPropertyKind::Float, "p_vsego", &ext_itogs::p_vsego);
    return table;
}

void ext_itogs::LoadFromRow(TSQLQuery& header)
{
    s_vsego = ColumnFloat(header, Col("s_vsego"));
    m_vsego = ColumnFloat(header, Col("m_vsego"));
    o_vsego = ColumnFloat(header, Col("o_vsego"));
    p_vsego = ColumnFloat(header, Col("p_vsego"));
}

// ---- the document ----

sm_itog::sm_itog()
    : vidsm(new vid_sm)
    , tip_ob(new tip_obct)
    , zakazchik(new qrvt_kod(QStringLiteral("kod_zak")))
    , str(new qrvt_kod(QStringLiteral("kod_str")))
    , obct(new qrvt_kod(QStringLiteral("kod_obct")))
    , podr(new qrvt_kod(QStringLiteral("kod_podr")))
    , uch(new qrvt_kod(QStringLiteral("kod_uch")))
    , pl(new qrvt_kod(QStringLiteral("kod_plos")))
    , podrad(new qrvt_kod(QStringLiteral("kod_pdra")))
    , sposob(new qrvt_kod(QStringLiteral("kod_spos")))
    , yroven(new reg_kat)
    , ext(new ext_sm_itog)
    , sost(new fio)
    , prov(new fio)
    , sogl(new fio)
    , utv(new fio)
    , p_rab(new fio)
    , gip(new fio)
    , FProgress(std::make_unique<TProgressForm>(nullptr))
{
    FProgress->SetCaption(QStringLiteral("Импорт/экспорт сметы/акта ") + ver);
}

sm_itog::~sm_itog()
{
    FreeItems(*this);
    for (TSerializeList* nested : std::initializer_list<TSerializeList*>{
             vidsm, tip_ob, zakazchik, str, obct, podr, uch, pl, podrad, sposob, yroven, ext, sost, prov, sogl, utv,
             p_rab, gip})
        delete nested;
}

const TPropertyTable& sm_itog::Properties() const
{
    using R = sm_itog;
    using K = TPropertyKind;
    static const TPropertyTable table = TPropertyTableOf<R>()
                                            .Add(K::String, "ver", &R::ver)
                                            .Add(K::Integer, "akt_sm", &R::akt_sm)
                                            .Add(K::Object, "vidsm", &R::vidsm)
                                            .Add(K::String, "reg_n", &R::reg_n)
                                            .Add(K::String, "vid_docum", &R::vid_docum)
                                            .Add(K::Integer, "lim_prz", &R::lim_prz)
                                            .Add(K::Float, "data_podr", &R::data_podr)
                                            .Add(K::Float, "data_rasch", &R::data_rasch)
                                            .Add(K::Object, "tip_ob", &R::tip_ob)
                                            .Add(K::Object, "zakazchik", &R::zakazchik)
                                            .Add(K::Object, "str", &R::str)
                                            .Add(K::Object, "obct", &R::obct)
                                            .Add(K::Object, "podr", &R::podr)
                                            .Add(K::Object, "uch", &R::uch)
                                            .Add(K::Object, "pl", &R::pl)
                                            .Add(K::Object, "podrad", &R::podrad)
                                            .Add(K::Object, "sposob", &R::sposob)
                                            .Add(K::String, "zakaz", &R::zakaz)
                                            .Add(K::String, "zak_poz", &R::zak_poz)
                                            .Add(K::String, "inv_n", &R::inv_n)
                                            .Add(K::Object, "yroven", &R::yroven)
                                            .Add(K::String, "otch_god", &R::otch_god)
                                            .Add(K::String, "otch_mes", &R::otch_mes)
                                            .Add(K::Float, "terr_ind", &R::terr_ind)
                                            .Add(K::String, "osn", &R::osn)
                                            .Add(K::Float, "moshn", &R::moshn)
                                            .Add(K::Float, "ind_zarp", &R::ind_zarp)
                                            .Add(K::Float, "ind_eks", &R::ind_eks)
                                            .Add(K::Float, "ind_prmat", &R::ind_prmat)
                                            .Add(K::Float, "ind_ob", &R::ind_ob)
                                            .Add(K::Float, "k_zarp", &R::k_zarp)
                                            .Add(K::Float, "k_eks", &R::k_eks)
                                            .Add(K::Float, "k_mash", &R::k_mash)
                                            .Add(K::Float, "k_mat", &R::k_mat)
                                            .Add(K::Float, "k_trud", &R::k_trud)
                                            .Add(K::Float, "k_ob", &R::k_ob)
                                            .Add(K::Integer, "var_prib", &R::var_prib)
                                            .Add(K::Float, "prib", &R::prib)
                                            .Add(K::Integer, "var_nakl", &R::var_nakl)
                                            .Add(K::Integer, "tip_str", &R::tip_str)
                                            .Add(K::Float, "nakl", &R::nakl)
                                            .Add(K::Float, "ob_str", &R::ob_str)
                                            .Add(K::Float, "k_tip_str", &R::k_tip_str)
                                            .Add(K::Object, "ext", &R::ext)
                                            .Add(K::Object, "sost", &R::sost)
                                            .Add(K::Object, "prov", &R::prov)
                                            .Add(K::Object, "sogl", &R::sogl)
                                            .Add(K::Object, "utv", &R::utv)
                                            .Add(K::Object, "p_rab", &R::p_rab)
                                            .Add(K::Object, "gip", &R::gip)
                                            .Add(K::String, "titul_sod", &R::titul_sod)
                                            .Add(K::Integer, "stadia", &R::stadia)
                                            .Add(K::Integer, "res_vnakl", &R::res_vnakl)
                                            .Add(K::Float, "res_nakl", &R::res_nakl)
                                            .Add(K::Float, "max_mat", &R::max_mat)
                                            .Add(K::Float, "max_mash", &R::max_mash)
                                            .Add(K::Float, "min_mat", &R::min_mat)
                                            .Add(K::Float, "min_mash", &R::min_mash)
                                            .Add(K::Integer, "res_vprib", &R::res_vprib)
                                            .Add(K::Float, "res_prib", &R::res_prib)
                                            .Add(K::Integer, "kod_org", &R::kod_org)
                                            .Add(K::Float, "k_trudm", &R::k_trudm)
                                            .Add(K::Integer, "tip_str_prib", &R::tip_str_prib)
                                            .Add(K::Float, "prib_fakt", &R::prib_fakt);
    return table;
}

TSerializeList* sm_itog::AddNewElement(const QString& name)
{
    if (name == QLatin1String("ext_sm_itog2"))
        return AdoptChild<ext_sm_itog2>(*this);
    if (name == QLatin1String("ext_sm_itog3"))
        return AdoptChild<ext_sm_itog3>(*this);
    if (name == QLatin1String("ext_sm_itog4"))
        return AdoptChild<ext_sm_itog4>(*this);
    if (name == QLatin1String("ext_itogs"))
        return AdoptChild<ext_itogs>(*this);
    if (name == QLatin1String("sm_texch"))
        return AdoptChild<sm_texch>(*this);
    if (name == QLatin1String("sm_akt"))
        return AdoptChild<sm_akt>(*this);
    if (name == QLatin1String("sm_lim"))
        return AdoptChild<sm_lim>(*this);
    return nullptr;
}

void sm_itog::StepProgress(const QString& text)
{
    FProgress->Progress->StepIt();
    FProgress->Label->setText(text);
}

void sm_itog::LoadFromDB(TSQLConnection* connection)
{
    if (nsm == 0)
        return;
    FExt2 = static_cast<ext_sm_itog2*>(AddNewElement(QStringLiteral("ext_sm_itog2")));
    FExt3 = static_cast<ext_sm_itog3*>(AddNewElement(QStringLiteral("ext_sm_itog3")));
    FExt4 = static_cast<ext_sm_itog4*>(AddNewElement(QStringLiteral("ext_sm_itog4")));
    FItogs = static_cast<ext_itogs*>(AddNewElement(QStringLiteral("ext_itogs")));

    // The window goes on every path; whatever was loaded stays in the record.
    struct ReleaseProgress {
        std::unique_ptr<TProgressForm>& Window;
        ~ReleaseProgress()
        {
            Window->hide();
            Window.reset();
        }
    } release{FProgress};

    TSQLQuery header(connection);
    FProgress->Progress->setMaximum(5);
    FProgress->Show();
    FProgress->Label->setText(QStringLiteral("Подключение к базе данных..."));
    FProgress->Progress->StepIt();

    header.SetSQL(HeaderSQL);
    header.ParamByName(QStringLiteral("nsm")).SetAsString(IntToStr(nsm));
    header.Open();
    StepProgress(QStringLiteral("Загрузка общих данных ..."));
    ReadHeader(connection, header);
    FExt3->LoadFromRow(header);
    FExt4->LoadFromRow(header);
    FItogs->LoadFromRow(header);

    StepProgress(QStringLiteral("Загрузка регионального каталога ..."));
    LoadCatalogue(connection, header, true);
    terr_ind = ColumnFloat(header, Col("terr_ind"));
    osn = ColumnText(header, Col("osnovanie"));
    moshn = ColumnFloat(header, Col("moshn"));

    StepProgress(QStringLiteral("Загрузка поправок по техническим частям ..."));
    LoadTexch(connection);
    StepProgress(QStringLiteral("Загрузка позиций сметы ..."));
    LoadPositions(connection);

    // The lines priced themselves from the indexes; the file carries none.
    FreeItems(*yroven);
    LoadCatalogue(connection, header, false);

    StepProgress(QStringLiteral("Загрузка лимитированных сметы ..."));
    LoadLimits(connection);
}

void sm_itog::ReadHeader(TSQLConnection* connection, TSQLQuery& header)
{
    akt_sm = header.FieldByName(Col("akt_sm")).AsInteger();
    LoadWhenSet(header, "vid_sm", [&](const QString& code) { vidsm->LoadByCode(connection, code); });
    reg_n = ColumnText(header, Col("reg_n"));
    vid_docum = ColumnText(header, Col("vid_docum"));
    lim_prz = ColumnInt(header, Col("lim_prz"), 0);
    data_podr = ColumnFloat(header, Col("data_podr"));
    data_rasch = ColumnFloat(header, Col("data_rasch"));
    LoadWhenSet(header, "tip_ob", [&](const QString& code) { tip_ob->LoadByCode(connection, code); });

    const struct {
        const char* KeyColumn;
        qrvt_kod* Record;
    } codifiers[] = {{"kod_zakazchik", zakazchik}, {"kod_str", str},     {"kod_ob", obct},
                     {"kod_podr", podr},           {"kod_uch", uch},     {"kod_plosh", pl},
                     {"kod_podrad", podrad},       {"kod_sposob", sposob}};
    for (const auto& codifier : codifiers)
        LoadWhenSet(header, codifier.KeyColumn, [&](const QString& code) {
            codifier.Record->LoadByCode(connection, codifier.Record->type, code);
        });

    zakaz = ColumnText(header, Col("zakaz"));
    zak_poz = ColumnText(header, Col("zak_poz"));
    inv_n = ColumnText(header, Col("inv_n"));
    otch_god = ColumnText(header, Col("otch_god"));
    otch_mes = ColumnText(header, Col("otch_mes"));
    ind_zarp = ColumnFloat(header, Col("ind_zarp"));
    ind_eks = ColumnFloat(header, Col("ind_eks"));
    ind_prmat = ColumnFloat(header, Col("ind_prmat"));
    ind_ob = ColumnFloat(header, Col("ind_oborud"));
    k_zarp = ColumnFloat(header, Col("k_zarp"));
    k_eks = ColumnFloat(header, Col("k_eks"));
    k_mash = ColumnFloat(header, Col("k_mash"));
    k_mat = ColumnFloat(header, Col("k_mat"));
    k_trud = ColumnFloat(header, Col("k_trud"));
    k_ob = ColumnFloat(header, Col("k_oborud"));
    var_prib = ColumnInt(header, Col("var_prib"), -1);
    prib = ColumnFloat(header, Col("prib"));
    var_nakl = ColumnInt(header, Col("var_nakl"), -1);
    tip_str = ColumnInt(header, Col("tip_str"), -1);
    nakl = ColumnFloat(header, Col("nakl"));
    ob_str = ColumnFloat(header, Col("ob_str"));
    k_tip_str = ColumnFloat(header, Col("koeff_tip_str"));
    tip_str_prib = ColumnInt(header, Col("tip_str_prib"), -1);
    prib_fakt = ColumnFloat(header, Col("prib_fakt"));

    const struct {
        const char* KeyColumn;
        fio* Record;
    } signatories[] = {{"kod_sost", sost}, {"kod_prov", prov}, {"kod_sogl", sogl},
                       {"kod_utv", utv},   {"kod_prab", p_rab}, {"kod_gip", gip}};
    for (const auto& signatory : signatories)
        LoadWhenSet(header, signatory.KeyColumn,
                    [&](const QString& code) { signatory.Record->LoadByCode(connection, code); });

    titul_sod = ColumnText(header, Col("titul_sod"));
    stadia = ColumnInt(header, Col("stadia"), -1);
    res_vnakl = ColumnInt(header, Col("res_vnakl"), -1);
    res_nakl = ColumnFloat(header, Col("res_nakl"));
    max_mat = ColumnFloat(header, Col("max_mat"));
    max_mash = ColumnFloat(header, Col("max_mash"));
    min_mat = ColumnFloat(header, Col("min_mat"));
    min_mash = ColumnFloat(header, Col("min_mash"));
    // NULL keeps the constructor value (the other integer columns have a NULL rule too).
    res_vprib = ColumnInt(header, Col("res_vprib"), res_vprib);
    res_prib = ColumnFloat(header, Col("res_prib"));
    kod_org = ColumnInt(header, Col("kod_org"), -1);
    k_trudm = ColumnFloat(header, Col("k_trudm"));

    ext->LoadFromRow(header);
    FExt2->LoadFromRow(header);
}

void sm_itog::LoadCatalogue(TSQLConnection* connection, TSQLQuery& header, bool withIndexes)
{
    yroven->LoadByKey(connection, ColumnText(header, Col("yroven_god")), ColumnText(header, Col("yroven_mes")),
                      ColumnText(header, Col("kod_goroda")), ColumnText(header, Col("n_zona")),
                      ColumnText(header, Col("kod_model")), withIndexes);
}

void sm_itog::LoadTexch(TSQLConnection* connection)
{
    TSQLQuery query(connection);
    query.SetSQL(TexchSQL);
    query.ParamByName(QStringLiteral("nsm")).SetAsString(IntToStr(nsm));
    query.Open();
    for (; !query.Eof(); query.Next())
        static_cast<sm_texch*>(AddNewElement(QStringLiteral("sm_texch")))->LoadFromRow(query);
}

void sm_itog::LoadPositions(TSQLConnection* connection)
{
    TSQLQuery query(connection);
    query.SetSQL(FirstLineSQL);
    query.ParamByName(QStringLiteral("nsm")).SetAsString(IntToStr(nsm));
    query.Open();
    // A document without a first line has no chain to follow.
    if (query.Eof())
        return;
    const int count = query.FieldByName(QStringLiteral("cnt")).AsInteger();
    FProgress->Progress->setMaximum(FProgress->Progress->maximum() + count);

    QSet<QString> loaded;
    for (int index = 0; !query.Eof(); ++index) {
        const QString key = query.FieldByName(QStringLiteral("nnn")).AsString();
        if (loaded.contains(key))
            break;
        loaded.insert(key);
        StepProgress(QStringLiteral("Загрузка позиции сметы ") + IntToStr(index) + QStringLiteral(" из ")
                     + IntToStr(count) + QStringLiteral(" ..."));
        static_cast<sm_akt*>(AddNewElement(QStringLiteral("sm_akt")))->LoadByNnn(connection, key);

        query.SetSQL(NextLineSQL);
        query.ParamByName(QStringLiteral("nsm")).SetAsString(IntToStr(nsm));
        query.ParamByName(QStringLiteral("npp")).SetAsString(key);
        query.Open();
    }
}

void sm_itog::LoadLimits(TSQLConnection* connection)
{
    TSQLQuery query(connection);
    query.SetSQL(LimitsSQL);
    query.ParamByName(QStringLiteral("nsm")).SetAsString(IntToStr(nsm));
    query.Open();
    // Newer databases number the limited costs.
    if (query.FindField(QStringLiteral("nnn")) != nullptr) {
        query.SetSQL(OrderedLimitsSQL);
        query.ParamByName(QStringLiteral("nsm")).SetAsString(IntToStr(nsm));
        query.Open();
    }
    for (; !query.Eof(); query.Next())
        static_cast<sm_lim*>(AddNewElement(QStringLiteral("sm_lim")))
            ->LoadByKey(connection, ColumnText(query, Col("nsm")), ColumnText(query, Col("sm_dop")),
                        ColumnText(query, Col("kod_zatr")));
}
