// Writing an update tree into the database: sections, collections, works with
// their composition and norms, rates with labour and wages, and resources with
// their catalogue entries. No operation catches a failure: the update run
// rolls the whole update back.
#include "Unpvrs.h"

#include "Forms.h"
#include "SqlExpr.h"
#include "SysUtils.h"
#include "Ulogclient.h"
#include "Unit1.h"

#include <cmath>
#include <memory>

namespace {

// Each statement gets its own query, freed when the returned pointer goes out of scope.
std::unique_ptr<TSQLQuery> NewQuery(TSQLConnection* connection, const QString& sql)
{
    auto query = std::make_unique<TSQLQuery>(connection);
    query->SetSQL(sql);
    return query;
}

void BindText(TSQLQuery& query, const QString& name, const QString& value) { query.ParamByName(name).SetAsString(value); }
// Integers are bound as their decimal text, not as numeric parameters.
void BindInteger(TSQLQuery& query, const QString& name, int value) { query.ParamByName(name).SetAsString(QString::number(value)); }
void BindCurrency(TSQLQuery& query, const QString& name, double value) { query.ParamByName(name).SetAsCurrency(value); }

// 0 stands for a value the base does not hold.
void BindNullableCurrency(TSQLQuery& query, const QString& name, double value)
{
    if (value == 0)
        query.ParamByName(name).Clear();
    else
        query.ParamByName(name).SetAsCurrency(value);
}

// Tiny values travel as text in general notation (3E-5), which the exact
// decimal type could not hold.
void BindSmallNumber(TSQLQuery& query, const QString& name, double value)
{
    // The boundary value takes the exact branch: 0.0001 is bound with SetAsFMTBCD, while 0.00005
    // goes as text.
    if (std::fabs(value) >= 0.0001)
        query.ParamByName(name).SetAsFMTBCD(value);
    else
        query.ParamByName(name).SetAsString(FloatToStr(value));
}

// Opens the select and reports whether it yielded at least one row; the query is left open.
bool HasRows(TSQLQuery& query)
{
    query.Open();
    return !query.Eof();
}

} // namespace

// ---- kod_pvr, razdel_list, razdel ----

void kod_pvr::SaveIntoDB(TSQLConnection* connection)
{
    // Sections are written first, so their rows exist before works that carry a kod_razd are
    // written.
    razdels->SaveIntoDB(connection);
    for (int index = 0; index < Count(); ++index)
        GetItem(index)->SaveIntoDB(connection);
}

void razdel_list::SaveIntoDB(TSQLConnection* connection)
{
    for (int index = 0; index < Count(); ++index)
        GetItem(index)->SaveIntoDB(connection);
}

void razdel::SaveIntoDB(TSQLConnection* connection)
{
    // Keyed by kod: an existing section is updated in place, otherwise a new row is inserted.
    if (ExistDB(connection))
        RenewBase(connection);
    else
        InsertDB(connection);
}

bool razdel::ExistDB(TSQLConnection* connection)
{
    auto query = NewQuery(connection, QStringLiteral("select * from KOD_RAZD where kod_razd = :kod"));
    BindInteger(*query, QStringLiteral("kod"), kod);
    return HasRows(*query);
}

void razdel::InsertDB(TSQLConnection* connection)
{
    Write(connection, QStringLiteral("insert into KOD_RAZD (kod_razd, naim_razd, edin_izm, koef_nakl, vid_rab) "
                                     "values (:kod, :name, :edin_izm, :koef_nakl, :vid_rab)"));
}

void razdel::RenewBase(TSQLConnection* connection)
{
    Write(connection, QStringLiteral("update KOD_RAZD set naim_razd = :name, edin_izm = :edin_izm,koef_nakl = "
                                     ":koef_nakl,vid_rab = :vid_rab where kod_razd = :kod"));
}

// Shared by the insert and the update, so both statements use all five names bound here.
void razdel::Write(TSQLConnection* connection, const QString& sql)
{
    auto query = NewQuery(connection, sql);
    BindInteger(*query, QStringLiteral("kod"), kod);
    BindText(*query, QStringLiteral("name"), Trim(name));
    BindText(*query, QStringLiteral("edin_izm"), Trim(ei));
    query->ParamByName(QStringLiteral("koef_nakl")).SetAsFMTBCD(k_nakl);
    BindText(*query, QStringLiteral("vid_rab"), Trim(vid_rab));
    query->ExecSQL();
}

// ---- sbornik_pvr ----

void sbornik_pvr::SaveIntoDB(TSQLConnection* connection)
{
    // The collection row is written before its works, which insert this kod as their kod_sb.
    if (ExistDB(connection))
        RenewBase(connection);
    else
        InsertDB(connection);
    for (int index = 0; index < Count(); ++index)
        GetItem(index)->SaveIntoDB(connection);
}

bool sbornik_pvr::ExistDB(TSQLConnection* connection)
{
    auto query = NewQuery(connection, QStringLiteral("select * from KOD_SBOR where kod_sb = :kod_sb"));
    BindInteger(*query, QStringLiteral("kod_sb"), kod);
    return HasRows(*query);
}

void sbornik_pvr::InsertDB(TSQLConnection* connection)
{
    Write(connection, QStringLiteral("insert into KOD_SBOR (kod_sb,naim_sb,vid_rab) values(:kod_sb,:naim_sb,:vid_rab)"));
}

void sbornik_pvr::RenewBase(TSQLConnection* connection)
{
    Write(connection,
          QStringLiteral("update KOD_SBOR set naim_sb = :naim_sb, vid_rab = :vid_rab where kod_sb = :kod_sb"));
}

void sbornik_pvr::Write(TSQLConnection* connection, const QString& sql)
{
    auto query = NewQuery(connection, sql);
    BindInteger(*query, QStringLiteral("kod_sb"), kod);
    BindText(*query, QStringLiteral("naim_sb"), naim);
    BindText(*query, QStringLiteral("vid_rab"), Trim(vid_rab));
    query->ExecSQL();
}

// ---- pvr ----

void pvr::SaveIntoDB(TSQLConnection* connection)
{
    // The order is the work row, then its norms, then its rates, whose rows are keyed by this
    // work's code.
    if (ExistDB(connection))
        RenewBase(connection);
    else
        InsertDB(connection);
    // Norms are replaced whether the work row was inserted or renewed.
    n_procs->SaveNProcs(connection, kod);
    for (int index = 0; index < Count(); ++index)
        GetItem(index)->SaveIntoDB(connection);
}

bool pvr::ExistDB(TSQLConnection* connection)
{
    auto query = NewQuery(connection, QStringLiteral("select * from KOD_PVR where kod_pvr = :kod_pvr"));
    BindText(*query, QStringLiteral("kod_pvr"), Trim(kod));
    return HasRows(*query);
}

void pvr::RenewBase(TSQLConnection* connection)
{
    // A work without a parent collection is left untouched, since its row needs the collection's
    // kod.
    if (!Collection())
        return;
    // Renewal is a delete followed by an insert. DeleteDB also removes the composition row, and
    // InsertDB writes it back only when sostav_pvr is not blank, so a blank composition in the
    // file clears the stored one.
    DeleteDB(connection);
    InsertDB(connection);
}

void pvr::DeleteDB(TSQLConnection* connection)
{
    auto query = NewQuery(connection, QStringLiteral("delete from KOD_PVR where kod_pvr = :kod_pvr"));
    BindText(*query, QStringLiteral("kod_pvr"), Trim(kod));
    query->ExecSQL();
    DeleteSostPvr(connection);
}

void pvr::InsertDB(TSQLConnection* connection)
{
    sbornik_pvr* collection = Collection();
    if (!collection)
        return;
    // priz_for_kor is written as 1 for every inserted work.
    auto query = NewQuery(connection,
                          QStringLiteral("insert into KOD_PVR (kod_razd,kod_pvr,naim_pvr,naim_ed,nom_baz,priz_ukr,kod_sb,"
                                         "kol_stb,priz_stm, priz_for_kor) values(:kod_razd,:kod_pvr,:naim_pvr,:naim_ed,"
                                         ":nom_baz,:priz_ukr,:kod_sb,:kol_stb,:priz_stm, 1)"));
    BindInteger(*query, QStringLiteral("kod_razd"), kod_razd);
    BindText(*query, QStringLiteral("kod_pvr"), Trim(kod));
    BindText(*query, QStringLiteral("naim_pvr"), naim);
    BindText(*query, QStringLiteral("naim_ed"), naim_ed);
    BindInteger(*query, QStringLiteral("nom_baz"), nom_baz);
    BindText(*query, QStringLiteral("priz_ukr"), priz_ukr);
    BindInteger(*query, QStringLiteral("kod_sb"), collection->kod);
    // kol_stb is the number of rates read for this work, for example 3 for a work with three
    // pvr_popr items.
    BindInteger(*query, QStringLiteral("kol_stb"), GetCount());
    BindText(*query, QStringLiteral("priz_stm"), priz_stm);
    query->ExecSQL();

    // Each inserted work is reported both to the log client and to the update journal.
    const QString line = QStringLiteral("Добавление работы ") + Trim(kod);
    WriteLog(llInfo, line);
    AppendUpdateJournal(line);

    // A blank composition writes no SOST_PVR row. Otherwise the old row for the code is deleted
    // first, so the work ends with a single composition row.
    if (Trim(sostav_pvr).isEmpty())
        return;
    DeleteSostPvr(connection);
    query->SetSQL(QString());
    query->SetSQL(QStringLiteral("insert into SOST_PVR (kod_pvr,sostav_pvr) values (:kod_pvr,:sostav_pvr)"));
    BindText(*query, QStringLiteral("kod_pvr"), Trim(kod));
    BindText(*query, QStringLiteral("sostav_pvr"), sostav_pvr);
    query->ExecSQL();
}

void pvr::DeleteSostPvr(TSQLConnection* connection)
{
    auto query = NewQuery(connection, QStringLiteral("delete from SOST_PVR where kod_pvr = :kod_pvr"));
    BindText(*query, QStringLiteral("kod_pvr"), Trim(kod));
    query->ExecSQL();
}

void pvr::WriteLog(int level, const QString& text)
{
    // A log client is built for each call from the application handle, and the level is narrowed
    // to qint8.
    TQuorvantLogClient(Application->Handle()).Send(qint8(level), text);
}

// ---- n_proc_list ----

void n_proc_list::SaveNProcs(TSQLConnection* connection, const QString& workCode)
{
    // Deleting before inserting means saving the same work twice leaves one set of norm rows, and
    // an empty list leaves none.
    DeleteNProcs(connection, workCode);
    InsertNProcs(connection, workCode);
}

void n_proc_list::DeleteNProcs(TSQLConnection* connection, const QString& workCode)
{
    auto query = NewQuery(connection, QStringLiteral("delete from N_PROC where kod_pvr = :kod_pvr"));
    BindText(*query, QStringLiteral("kod_pvr"), workCode);
    query->ExecSQL();
}

void n_proc_list::InsertNProcs(TSQLConnection* connection, const QString& workCode)
{
    // One query is built once and run once per norm with its parameters rebound, so an empty list
    // runs nothing.
    auto query = NewQuery(connection,
                          QStringLiteral("insert into N_PROC (KOD_PVR, NAKL_PZATR, NAKL_ZARPL,KOD_MEST, PRIB_PZATR, "
                                         "PRIB_ZARPL, HOLOST, NAGRUZKA) VALUES (:KOD_PVR, :NAKL_PZATR, :NAKL_ZARPL,"
                                         ":KOD_MEST, :PRIB_PZATR, :PRIB_ZARPL, :HOLOST, :NAGRUZKA)"));
    for (int index = 0; index < Count(); ++index) {
        const n_proc* norm = GetItem(index);
        BindText(*query, QStringLiteral("KOD_PVR"), workCode);
        BindCurrency(*query, QStringLiteral("NAKL_PZATR"), norm->n_p);
        BindCurrency(*query, QStringLiteral("NAKL_ZARPL"), norm->n_z);
        BindCurrency(*query, QStringLiteral("KOD_MEST"), norm->kod_mest);
        BindCurrency(*query, QStringLiteral("PRIB_PZATR"), norm->p_p);
        BindCurrency(*query, QStringLiteral("PRIB_ZARPL"), norm->p_z);
        BindCurrency(*query, QStringLiteral("HOLOST"), norm->holost);
        BindCurrency(*query, QStringLiteral("NAGRUZKA"), norm->nagr);
        query->ExecSQL();
    }
}

// ---- pvr_popr ----

namespace {

// Binds the work code and the rate number of a rate's rows.
void BindRateKey(TSQLQuery& query, const pvr_popr& rate)
{
    // Callers check Work() first. The key is the trimmed work code plus the rate number: work "
    // 1-1 " with number 2 keys its rows as "1-1" and 2.
    BindText(query, QStringLiteral("kod_pvr"), Trim(rate.Work()->kod));
    BindInteger(query, QStringLiteral("n_tabl"), rate.number);
}

const QString RateSelect = QStringLiteral("select * from KOD_TABL where kod_pvr = :kod_pvr and n_tabl = :n_tabl");

} // namespace

void pvr_popr::SaveIntoDB(TSQLConnection* connection)
{
    // The rate row comes before its resources, whose norm rows reuse the same key.
    if (ExistDB(connection))
        RenewBase(connection);
    else
        InsertDB(connection);
    for (int index = 0; index < Count(); ++index)
        GetItem(index)->SaveIntoDB(connection);
}

bool pvr_popr::ExistDB(TSQLConnection* connection)
{
    // Without a parent work the rate counts as absent, so SaveIntoDB calls InsertDB, which returns
    // at once; nothing is written for such a rate.
    if (!Work())
        return false;
    auto query = NewQuery(connection, RateSelect);
    BindRateKey(*query, *this);
    return HasRows(*query);
}

void pvr_popr::DeleteDB(TSQLConnection* connection)
{
    if (!Work())
        return;
    auto query = NewQuery(connection, QStringLiteral("delete from KOD_TABL where kod_pvr = :kod_pvr and n_tabl = :n_tabl"));
    BindRateKey(*query, *this);
    query->ExecSQL();
}

void pvr_popr::RenewBase(TSQLConnection* connection)
{
    // Renewal deletes the KOD_TABL row and inserts it again, which reruns the base-code, labour
    // and wage steps of InsertDB.
    DeleteDB(connection);
    InsertDB(connection);
}

void pvr_popr::InsertDB(TSQLConnection* connection)
{
    if (!Work())
        return;
    {
        auto query = NewQuery(connection,
                              QStringLiteral("insert into KOD_TABL (kod_pvr, n_tabl, kod_tabl, naim_tabl, kod_er, kod_tabl_1) "
                                             "values(:kod_pvr, :n_tabl, :kod_tabl, :naim_tabl, :kod_er, :kod_tabl_1)"));
        BindRateKey(*query, *this);
        BindText(*query, QStringLiteral("kod_tabl"), Trim(kod));
        BindText(*query, QStringLiteral("naim_tabl"), naim);
        BindText(*query, QStringLiteral("kod_er"), kod_er);
        // kod_tabl_1 first gets the base code of the trimmed rate code (for example "7-10-2" gives
        // "7-10"); UpdateKodTabl1 may then replace it with the kt1 text.
        BindText(*query, QStringLiteral("kod_tabl_1"), BaseRateCode(Trim(kod)));
        query->ExecSQL();
    }
    // These run after the row insert because UpdateKodTabl1 reads that row back, and the labour
    // and wage rows share its key.
    UpdateKodTabl1(connection);
    InsertTrudoz(connection);
    InsertZarp(connection);
    AppendUpdateJournal(QStringLiteral("Добавление поправок ") + Trim(kod));
}

void pvr_popr::UpdateKodTabl1(TSQLConnection* connection)
{
    if (!Work())
        return;
    auto query = NewQuery(connection, RateSelect);
    BindRateKey(*query, *this);
    query->Open();
    // The select is opened only to see whether the result has a kod_tabl_1 column; if it does not,
    // no update is made.
    if (!query->FindField(QStringLiteral("kod_tabl_1")))
        return;
    query->SetSQL(QStringLiteral("update kod_tabl set kod_tabl_1 = :kod_tabl_1 where kod_pvr = :kod_pvr and n_tabl = :n_tabl"));
    BindRateKey(*query, *this);
    // A blank kt1 text is filled from the untrimmed rate code and kept on kt1, so a second call
    // writes the same value.
    if (Trim(kt1->Text()).isEmpty())
        kt1->SetText(BaseRateCode(kod));
    BindText(*query, QStringLiteral("kod_tabl_1"), kt1->Text());
    query->ExecSQL();
}

void pvr_popr::InsertTrudoz(TSQLConnection* connection)
{
    // A rate with neither worker nor machine labour gets no TRUDOZ row. When only one of them is
    // zero, that column is stored as null.
    if (!Work() || (trud_rab == 0 && trud_mash == 0))
        return;
    auto query = NewQuery(connection,
                          QStringLiteral("insert into TRUDOZ (kod_pvr, n_tabl, trud_rab, trud_mash, r1, r2, r3, r4, r5, "
                                         "r5s, r6, r6s, r7s, r8s, r9s, r10s, r11s) values(:kod_pvr, :n_tabl, :trud_rab, "
                                         ":trud_mash, :r1, :r2, :r3, :r4, :r5, :r5s, :r6, :r6s, :r7s, :r8s, :r9s, :r10s, "
                                         ":r11s)"));
    BindRateKey(*query, *this);
    BindNullableCurrency(*query, QStringLiteral("trud_rab"), trud_rab);
    BindNullableCurrency(*query, QStringLiteral("trud_mash"), trud_mash);
    const std::pair<const char*, double> grades[] = {
        {"r1", tr->r1},   {"r2", tr->r2},   {"r3", tr->r3},   {"r4", tr->r4},   {"r5", tr->r5},
        {"r5s", tr->r5s}, {"r6", tr->r6},   {"r6s", tr->r6s}, {"r7s", tr->r7s}, {"r8s", tr->r8s},
        {"r9s", tr->r9s}, {"r10s", tr->r10s}, {"r11s", tr->r11s}};
    // Grade values are bound as plain currency, so a zero grade is stored as 0 rather than null.
    for (const auto& [name, value] : grades)
        BindCurrency(*query, QLatin1String(name), value);
    query->ExecSQL();
}

void pvr_popr::InsertZarp(TSQLConnection* connection)
{
    // Same rule as for labour: no ZARP row when both wage and grade are zero, and null for
    // whichever one is zero.
    if (!Work() || (zarplata == 0 && razrad == 0))
        return;
    auto query = NewQuery(connection, QStringLiteral("insert into ZARP (kod_pvr,n_tabl,zarpl,sr_razrad) "
                                                     "values(:kod_pvr,:n_tabl,:zarpl,:sr_razrad)"));
    BindRateKey(*query, *this);
    BindNullableCurrency(*query, QStringLiteral("zarpl"), zarplata);
    BindNullableCurrency(*query, QStringLiteral("sr_razrad"), razrad);
    query->ExecSQL();
}

// ---- popr_res ----

bool popr_res::ExistsInCatalogue(TSQLConnection* connection)
{
    // GetType throws on an invalid stored type, which ends the save. UnknownType counts as not
    // catalogued, and AddToCatalogue then adds nothing for it.
    const QString type = GetType();
    QString sql;
    if (type == MaterialType)
        sql = QStringLiteral("select * from  NOM_MAT  where kod_mat  = :resource");
    else if (type == MachineType)
        sql = QStringLiteral("select * from  NOM_MASH where kod_mash = :resource");
    else if (type == UnknownType)
        return false;
    auto query = NewQuery(connection, sql);
    BindText(*query, QStringLiteral("resource"), Trim(kod));
    return HasRows(*query);
}

bool popr_res::OkpCodeExists(TSQLConnection* connection)
{
    auto query = NewQuery(connection, QStringLiteral("select * from KOD_OKP where kod_okp=:kod_okp"));
    BindText(*query, QStringLiteral("kod_okp"), matokp_mashpred);
    return HasRows(*query);
}

bool popr_res::MachineGroupExists(TSQLConnection* connection)
{
    auto query = NewQuery(connection, QStringLiteral("select * from n_mashp where kod_mashp=:kod_mashp"));
    BindText(*query, QStringLiteral("kod_mashp"), matokp_mashpred);
    return HasRows(*query);
}

void popr_res::AddToCatalogue(TSQLConnection* connection)
{
    const QString type = GetType();
    if (type == MaterialType) {
        // An OKP code missing from KOD_OKP is replaced by "?" on the record itself before the
        // insert.
        if (!OkpCodeExists(connection))
            matokp_mashpred = QStringLiteral("?");
        // sm_zena is written as -1 in every new material entry.
        auto query = NewQuery(connection, QStringLiteral("insert into NOM_MAT ( kod_mat, naim_mat, kod_okp,  kod_ed, "
                                                         "sm_zena, ves) values  ( :resource,   :naim , :matokp_mashpred, "
                                                         ":kod_ed, -1, :ves)"));
        BindText(*query, QStringLiteral("resource"), Trim(kod));
        BindText(*query, QStringLiteral("naim"), Trim(naim));
        BindText(*query, QStringLiteral("matokp_mashpred"), matokp_mashpred);
        BindText(*query, QStringLiteral("kod_ed"), kod_ed);
        BindSmallNumber(*query, QStringLiteral("ves"), ves);
        query->ExecSQL();
        AppendUpdateJournal(QStringLiteral(" Добавили материал ") + Trim(kod) + QLatin1Char(' ') + Trim(naim));
    } else if (type == MachineType) {
        // A machine group missing from n_mashp is replaced by the fixed code shown, again on the
        // record itself.
        if (!MachineGroupExists(connection))
            matokp_mashpred = QStringLiteral("888888");
        auto query = NewQuery(connection, QStringLiteral("insert into NOM_MASH (kod_mash, naim_mash, kod_mash_pred, "
                                                         "st_shasa, sr_razrad, trud, zarp_mash) values  ( :resource, "
                                                         ":naim , :matokp_mashpred, :st_shasa,  :sr_razrad, :trud, "
                                                         ":zarp_mash)"));
        BindText(*query, QStringLiteral("resource"), Trim(kod));
        BindText(*query, QStringLiteral("naim"), Trim(naim));
        BindText(*query, QStringLiteral("matokp_mashpred"), matokp_mashpred);
        // st_shasa and zarp_mash are written as -1, while sr_razrad and trud take the resource's
        // values through BindSmallNumber.
        BindCurrency(*query, QStringLiteral("st_shasa"), -1);
        BindSmallNumber(*query, QStringLiteral("sr_razrad"), sr_razrad);
        BindSmallNumber(*query, QStringLiteral("trud"), trud_mash);
        BindCurrency(*query, QStringLiteral("zarp_mash"), -1);
        query->ExecSQL();
        AppendUpdateJournal(QStringLiteral(" Добавили машину ") + Trim(kod) + QLatin1Char(' ') + Trim(naim));
    }
}

void popr_res::SaveIntoDB(TSQLConnection* connection)
{
    // The catalogue entry is made before the norm row, so the norm refers to a resource the
    // catalogue holds.
    if (!ExistsInCatalogue(connection))
        AddToCatalogue(connection);
    if (ExistDB(connection))
        RenewBase(connection);
    else
        InsertDB(connection);
}

bool popr_res::RunNorm(TSQLConnection* connection, const QString& materialSql, const QString& machineSql,
                       bool bindRashod, bool* found)
{
    const QString type = GetType();
    // Returns false without running anything for UnknownType, or when the rate or its work is
    // missing; GetType may throw before either check.
    if (type == UnknownType || !Rate() || !Rate()->Work())
        return false;
    // A type kept with blanks around it matches neither text: the statement
    // stays empty and fails, which ends the update.
    auto query = NewQuery(connection, type == MaterialType ? materialSql : type == MachineType ? machineSql : QString());
    // Every statement gets kod_pvr, n_tabl and resource bound, so each SQL passed in uses all
    // three names; rashod is bound only when requested.
    BindText(*query, QStringLiteral("kod_pvr"), Trim(Rate()->Work()->kod));
    BindInteger(*query, QStringLiteral("n_tabl"), Rate()->number);
    BindText(*query, QStringLiteral("resource"), Trim(kod));
    if (bindRashod)
        BindSmallNumber(*query, QStringLiteral("rashod"), FRashod);
    // When found is given, the statement is opened as a select and its row check is reported;
    // otherwise the statement is executed.
    if (found)
        *found = HasRows(*query);
    else
        query->ExecSQL();
    return true;
}

bool popr_res::ExistDB(TSQLConnection* connection)
{
    // found stays false when RunNorm runs nothing, so such a resource goes to InsertDB, which then
    // does nothing either.
    bool found = false;
    RunNorm(connection,
            QStringLiteral("select * from CNIR where kod_pvr = :kod_pvr and n_tabl = :n_tabl and kod_cnir = :resource"),
            QStringLiteral("select * from MASH where kod_pvr = :kod_pvr and n_tabl = :n_tabl and kod_mash = :resource"),
            false, &found);
    return found;
}

void popr_res::InsertDB(TSQLConnection* connection)
{
    // A zero consumption inserts no row. After SetRashod's rounding this covers any value under
    // 0.000005, such as 0.000004.
    if (FRashod == 0)
        return;
    RunNorm(connection,
            QStringLiteral("insert into CNIR (kod_pvr,n_tabl,kod_cnir,rashod) values ( :kod_pvr,:n_tabl,:resource,:rashod)"),
            QStringLiteral("insert into MASH (kod_pvr,n_tabl,kod_mash,rashod) values ( :kod_pvr, :n_tabl, :resource, :rashod)"),
            true);
}

void popr_res::RenewBase(TSQLConnection* connection)
{
    // A consumption that has become zero removes the existing norm row instead of updating it.
    if (FRashod == 0) {
        DeleteDB(connection);
        return;
    }
    RunNorm(connection,
            QStringLiteral("update CNIR set rashod = :rashod where kod_pvr = :kod_pvr and n_tabl = :n_tabl and kod_cnir "
                           "= :resource"),
            QStringLiteral("update MASH set rashod = :rashod where kod_pvr = :kod_pvr and n_tabl = :n_tabl and kod_mash "
                           "= :resource"),
            true);
}

void popr_res::DeleteDB(TSQLConnection* connection)
{
    // Deletes only this resource's row for its rate; the resource type selects CNIR or MASH.
    RunNorm(connection,
            QStringLiteral("delete from CNIR where kod_pvr = :kod_pvr and n_tabl = :n_tabl and kod_cnir = :resource"),
            QStringLiteral("delete from MASH where kod_pvr = :kod_pvr and n_tabl = :n_tabl and kod_mash = :resource"),
            false);
}
