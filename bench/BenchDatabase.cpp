#include "BenchDatabase.h"

#include "RawSession.h"

#include <algorithm>

namespace {

constexpr int EstimateNsm = 9001;
constexpr int FirstLineNnn = 1000001;

class Filler {
public:
    explicit Filler(const QString& database)
        : FSession(database)
        , FTransaction(FSession.Begin(RawSession::TransactionKind::ReadCommitted))
    {
    }
    ~Filler() { FSession.Rollback(FTransaction); }

    void Run(const QString& text, const QList<QVariant>& values = {}) { FSession.Run(text, FTransaction, values); }
    void Commit() { FSession.Commit(FTransaction); }

private:
    RawSession FSession;
    Firebird::ITransaction* FTransaction;
};

void AddCatalogues(Filler& db, const RateBase& base)
{
    for (int i = 0; i < base.Materials(); ++i)
        db.Run("insert into NOM_MAT (KOD_MAT, NAIM_MAT, KOD_OKP, KOD_ED, SM_ZENA, VES) values (?, ?, '411000', 'м3', 100, 1.5)",
               {RateBase::MaterialCode(i), QStringLiteral("Материал %1").arg(i)});
    for (int i = 0; i < base.Machines(); ++i)
        db.Run("insert into NOM_MASH (KOD_MASH, NAIM_MASH, KOD_MASH_PRED, ST_SHASA, SR_RAZRAD, TRUD, ZARP_MASH) "
               "values (?, ?, '0301', 50, 3, 1, 10)",
               {RateBase::MachineCode(i), QStringLiteral("Машина %1").arg(i)});
}

void AddWorks(Filler& db, const RateBase& base)
{
    for (int work = 0; work < base.Works(); ++work) {
        const QString code = RateBase::WorkCode(work);
        if (work % 100 == 0)
            db.Run("insert into KOD_SBOR (KOD_SB, NAIM_SB, VID_RAB) values (?, ?, 'С')",
                   {RateBase::Collection(work), QStringLiteral("Сборник %1").arg(RateBase::Collection(work))});
        db.Run("insert into KOD_PVR (KOD_RAZD, KOD_PVR, NAIM_PVR, NAIM_ED, NOM_BAZ, PRIZ_UKR, KOD_SB, KOL_STB, PRIZ_STM, "
               "PRIZ_FOR_KOR) values (?, ?, ?, '100 м3', 1, 'ПВР', ?, ?, '', 1)",
               {RateBase::Section(work), code, "Работа " + code, RateBase::Collection(work), base.RatesOf(work)});
        db.Run("insert into SOST_PVR (KOD_PVR, SOSTAV_PVR) values (?, ?)", {code, "Состав работы " + code});
        db.Run("insert into N_PROC (KOD_PVR, NAKL_PZATR, NAKL_ZARPL, KOD_MEST, PRIB_PZATR, PRIB_ZARPL, HOLOST, NAGRUZKA) "
               "values (?, 12.5, 90, 1, 6, 45, 0, 0)",
               {code});
    }
}

void AddRates(Filler& db, const RateBase& base)
{
    for (int rate = 0; rate < base.Rates(); ++rate) {
        const QString work = RateBase::WorkCode(RateBase::WorkOf(rate));
        const int number = RateBase::NumberOf(rate);
        db.Run("insert into KOD_TABL (KOD_PVR, N_TABL, KOD_TABL, NAIM_TABL, KOD_ER, KOD_TABL_1) values (?, ?, ?, ?, '', ?)",
               {work, number, RateBase::RateCode(rate), "Расценка " + RateBase::RateCode(rate), work});
        db.Run("insert into TRUDOZ (KOD_PVR, N_TABL, TRUD_RAB, TRUD_MASH, R1, R2, R3, R4, R5, R5S, R6, R6S, R7S, R8S, R9S, "
               "R10S, R11S) values (?, ?, 8.5, 1.2, 0, 0, 8.5, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0)",
               {work, number});
        db.Run("insert into ZARP (KOD_PVR, N_TABL, ZARPL, SR_RAZRAD) values (?, ?, 6.25, 3.2)", {work, number});
        for (int k = 0; k < 2; ++k)
            db.Run("insert into CNIR (KOD_PVR, N_TABL, KOD_CNIR, RASHOD) values (?, ?, ?, 1.5)",
                   {work, number, base.RateMaterial(rate, k)});
        db.Run("insert into MASH (KOD_PVR, N_TABL, KOD_MASH, RASHOD) values (?, ?, ?, 0.75)",
               {work, number, base.RateMachine(rate)});
    }
}

// A header copied from demo estimate 104 (its price level has a catalogue
// with indexes), whatever columns the table has.
void AddEstimateHeader(Filler& db)
{
    db.Run(QStringLiteral(
               "execute block as "
               "declare cols varchar(8000) = ''; declare vals varchar(8000) = ''; declare f varchar(63); "
               "begin "
               "  for select trim(rdb$field_name) from rdb$relation_fields where rdb$relation_name = 'SM_ITOG' "
               "      order by rdb$field_position into :f do "
               "  begin "
               "    cols = cols || iif(cols = '', '', ', ') || f; "
               "    vals = vals || iif(vals = '', '', ', ') || decode(f, 'NSM', '%1', 'REG_N', '''%1''', f); "
               "  end "
               "  execute statement 'insert into SM_ITOG (' || cols || ') select ' || vals || ' from SM_ITOG where NSM = 4'; "
               "end")
               .arg(EstimateNsm));
}

void AddEstimateLines(Filler& db, const RateBase& base, int lines)
{
    const QString lineInsert =
        "insert into SM_AKT (NNN, NSM, NPP, KOD_CH, KOD_RAZD, NNN_RAZD, NPOZ, KOD_PVR, NAIM_PVR, ED_IZM_PVR, N_POPR, OBIEM, "
        "PRIZ_STM, PR_NEUCHT) values (?, ?, ?, 1, ?, ?, ?, ?, ?, '100 м3', ?, 1.5, NULL, 0)";
    const QVariant null;
    // A part, a section, then priced lines over the rates in turn.
    db.Run(lineInsert, {FirstLineNnn, EstimateNsm, null, null, null, null, null, "Часть 1", null});
    db.Run(lineInsert, {FirstLineNnn + 1, EstimateNsm, FirstLineNnn, 1, null, null, null, "Раздел 1", null});
    for (int i = 2; i < lines; ++i) {
        const int nnn = FirstLineNnn + i;
        const int rate = (i - 2) % base.Rates();
        db.Run(lineInsert, {nnn, EstimateNsm, nnn - 1, 1, FirstLineNnn + 1, i - 1, RateBase::WorkCode(RateBase::WorkOf(rate)),
                            "Позиция " + RateBase::RateCode(rate), RateBase::NumberOf(rate)});
        db.Run("insert into SM_CALCUL (NNN, KOD_NACH, PROC_NACH, RUB_NACH, PRIZ_UROVEN, OTP_CENA) values (?, 1, 12.5, NULL, 0, NULL)",
               {nnn});
        db.Run("insert into SM_CALCUL (NNN, KOD_NACH, PROC_NACH, RUB_NACH, PRIZ_UROVEN, OTP_CENA) values (?, 2, NULL, 100, 1, 50)",
               {nnn});
        for (int k = 0; k < 3; ++k) {
            const QString machine = RateBase::MachineCode((rate + k) % base.Machines());
            db.Run("insert into SM_MASH (NNN, KOD_MASHIN_F, KOD_MASHIN_N, NAIM_MASH, RASXOD, K_RASXOD, INDEX_MASH, CENA_BAZ, "
                   "CENA_TEK, ZARP_BAZ, ZARP_TEK, PR_KOR, RASXOD_F) values (?, ?, ?, ?, 0.75, 1, 7.9, 50, 395, 10, 25.1, NULL, 0.75)",
                   {nnn, machine, machine, "Машина " + machine});
            const QString material = base.RateMaterial(rate, k);
            db.Run("insert into SM_MAT (NNN, KOD_SNIR_F, KOD_SNIR_N, KOD_OKP, NAIM_SNIR, RASXOD, K_RASXOD, CENA_TEK, CENA_BAZ, "
                   "PR_KOR, RASXOD_F, K_PEREH) values (?, ?, ?, '411000', ?, 1.5, 1, 812, 100, NULL, 1.5, 1)",
                   {nnn, material, material, "Материал " + material});
        }
    }
}

// Document headers spread over sites, objects, orders, compilers and periods,
// as a database in use for years has them: about four documents an order,
// ten an object, every third one an act.
void AddDocuments(Filler& db, int documents)
{
    constexpr int FirstCode = 1001;
    const int sites = std::max(1, documents / 50);
    const int objects = std::max(1, documents / 10);
    const int persons = std::max(1, documents / 100);
    for (int i = 0; i < sites; ++i)
        db.Run("insert into KOD_STR (KOD_STR, NAIM_STR) values (?, ?)", {FirstCode + i, QStringLiteral("Стройка %1").arg(i)});
    for (int i = 0; i < objects; ++i)
        db.Run("insert into KOD_OBCT (KOD_OB, NAIM_OB) values (?, ?)", {FirstCode + i, QStringLiteral("Объект %1").arg(i)});
    for (int i = 0; i < persons; ++i)
        db.Run("insert into KOD_FIO (KOD_FIO, FIO) values (?, ?)", {FirstCode + i, QStringLiteral("Сметчик %1").arg(i)});
    const int kindsOfWork[] = {10, 20, 30, 40, 50};
    for (int i = 0; i < documents; ++i) {
        const int object = i / 10;
        db.Run("insert into SM_ITOG (NSM, AKT_SM, READ_ONLY, VID_SM, REG_N, ZAKAZ, ZAK_POZ, YROVEN_GOD, YROVEN_MES, "
               "OTCH_GOD, OTCH_MES, KOD_STR, KOD_OB, KOD_SOST) values (?, ?, 0, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)",
               {FirstDocumentNsm + i, i % 3 == 2 ? 2 : 1, kindsOfWork[i % 5], QString::number(FirstDocumentNsm + i),
                QStringLiteral("З-%1").arg(i / 4, 5, 10, QLatin1Char('0')), QString::number(i % 4 + 1),
                2000 + i % 25, i % 12 + 1, 2000 + i % 25, (i + 5) % 12 + 1, FirstCode + object / 5,
                FirstCode + object, FirstCode + i % persons});
    }
}

} // namespace

void FillDatabase(const QString& database, const BenchSizes& sizes)
{
    const RateBase base(sizes.Rates);
    Filler db(database);
    AddCatalogues(db, base);
    AddWorks(db, base);
    AddRates(db, base);
    AddEstimateHeader(db);
    AddEstimateLines(db, base, sizes.Lines);
    AddDocuments(db, sizes.Documents);
    db.Commit();
}
