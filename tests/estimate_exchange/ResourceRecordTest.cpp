// Machines and materials of a line: as stored, and computed from the norms
// with the document's indexes and its regional catalogue.
#include "RecordFixture.h"

#include "Sm_itog.h"
#include "Unexporthelpers.h"
#include "Unreg_kat.h"
#include "Unsm_akt.h"
#include "Unsm_mash.h"
#include "Unsm_mat.h"

#include <optional>
#include <vector>

namespace {

// One index row of a catalogue: the code it is found by, tek_ind, and the value kept in t_k or
// baz_cena depending on the index type.
struct IndexRow {
    const char* code;
    double tekInd;
    double value; // t_k of a machine, baz_cena of a material
};

// Halves go up: 0.125 gives 0.13 and -0.006 gives -0.01, while -0.004 rounds to zero and is
// written "0", not "-0"; 302.999999 becomes "303" without trailing zeros.
TEST(RoundTo2, RoundsHalvesUpToTwoDecimals)
{
    const struct {
        double value;
        const char* written;
    } cases[] = {
        {12.3449, "12.34"}, {12.346, "12.35"}, {1.994, "1.99"}, {1.996, "2"},
        {-0.004, "0"},      {-0.006, "-0.01"}, {302.999999, "303"}, {0.125, "0.13"},
    };
    // Forces '.' for the texts compared here, whatever separator was set before.
    DecimalSeparatorScope dot(QLatin1Char('.'));
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStr(RoundTo2(c.value)), QLatin1String(c.written)) << c.value;
}

// The factories answer to the element names of their extensions, not to the
// class names; each Set operation makes a new extension item and keeps it.
TEST(ResourceRecords, ExtensionsAreMadeUnderTheirElementNames)
{
    sm_mash machine;
    // The class names get nullptr: only ext_mash and ext_mash_trud make extensions.
    EXPECT_EQ(machine.AddNewElement(QStringLiteral("ext_sm_mash")), nullptr);
    EXPECT_EQ(machine.AddNewElement(QStringLiteral("ext_sm_mash_trud")), nullptr);
    EXPECT_EQ(machine.AddNewElement(QStringLiteral("ext_mash"))->ClassName(), QStringLiteral("ext_sm_mash"));
    EXPECT_EQ(machine.AddNewElement(QStringLiteral("ext_mash_trud"))->ClassName(), QStringLiteral("ext_sm_mash_trud"));
    // SetTrud appends a third item instead of reusing the one made above: Count goes from 2 to 3,
    // and ExtTrud is the new item, parented to the machine.
    machine.SetTrud(QStringLiteral("0201"), 1.5);
    EXPECT_EQ(machine.Count(), 3);
    EXPECT_EQ(machine.ExtTrud, machine.Items(2));
    EXPECT_EQ(machine.ExtTrud->GetParentList(), &machine);

    sm_mat material;
    EXPECT_EQ(material.AddNewElement(QStringLiteral("ext_sm_mat")), nullptr);
    EXPECT_EQ(material.AddNewElement(QStringLiteral("ext_sm_mat_ves")), nullptr);
    EXPECT_EQ(material.AddNewElement(QStringLiteral("ext_mat"))->ClassName(), QStringLiteral("ext_sm_mat"));
    EXPECT_EQ(material.AddNewElement(QStringLiteral("ext_mat_ves"))->ClassName(), QStringLiteral("ext_sm_mat_ves"));
    // The first argument lands in k_pereh and the second in rasxod_f, on a new third item, as with
    // SetTrud.
    material.SetRasxodF(1.02, 101.5);
    EXPECT_EQ(material.Count(), 3);
    EXPECT_EQ(material.Ext, material.Items(2));
    EXPECT_EQ(material.Ext->k_pereh, 1.02);
    EXPECT_EQ(material.Ext->rasxod_f, 101.5);
}

// A priced line of the rate "T-01" in a document with terr_ind 1.2,
// ind_zarp 2, ind_eks 5 and ind_prmat 3, whose catalogue is built in memory.
class NormsTest : public RecordTest {
protected:
    // These catalogue key values come back in the material failure text as "(2024, 1, 1, 1, 1)";
    // terr_ind, ind_zarp and ind_eks feed the machine prices, ind_prmat the material fallbacks.
    NormsTest()
    {
        document.terr_ind = 1.2;
        document.ind_zarp = 2;
        document.ind_eks = 5;
        document.ind_prmat = 3;
        reg_kat& catalogue = *document.yroven;
        catalogue.god = QStringLiteral("2024");
        catalogue.mes = QStringLiteral("1");
        catalogue.reg_kod = QStringLiteral("1");
        catalogue.zona_kod = QStringLiteral("1");
        catalogue.model = QStringLiteral("1");
        // The line is bound to rate T-01, the code the MASH and CNIR norm rows below refer to.
        line = static_cast<sm_akt*>(document.AddNewElement(QStringLiteral("sm_akt")));
        line->SetKodPvr(QStringLiteral("T-01"));
    }

    // Each row becomes an indexes item of the given type; its value goes to t_k for itMash and to
    // baz_cena for any other type.
    static void AddIndexes(reg_kat& catalogue, TIndexType type, const std::vector<IndexRow>& rows)
    {
        for (const IndexRow& row : rows) {
            auto* index = static_cast<indexes*>(catalogue.AddNewElement(QStringLiteral("indexes")));
            index->type = type;
            index->kod = QString::fromLatin1(row.code);
            index->tek_ind = row.tekInd;
            (type == itMash ? index->t_k : index->baz_cena) = row.value;
        }
    }
    reg_kat& AddBaseCatalogue()
    {
        auto* base = static_cast<reg_kat*>(document.yroven->AddNewElement(QStringLiteral("reg_kat")));
        base->model = QStringLiteral("0");
        return *base;
    }

    // One norm machine: base price 100, base wage 20, labour 2.
    void MachineNorm(const QString& code, const QString& representative)
    {
        // The old row with this code is removed first, so the inserted row holds the prices given
        // here.
        Exec(QStringLiteral("DELETE FROM NOM_MASH WHERE KOD_MASH = '%1'").arg(code));
        Exec(QStringLiteral("INSERT INTO NOM_MASH (KOD_MASH, NAIM_MASH, KOD_MASH_PRED, ST_SHASA, ZARP_MASH, TRUD) "
                            "VALUES ('%1', 'Машина', '%2', 100, 20, 2)")
                 .arg(code, representative));
        // The MASH row ties rate T-01 to the machine with consumption 1.5, which comes back as
        // rashod.
        Exec(QStringLiteral("INSERT INTO MASH (KOD_PVR, N_TABL, KOD_MASH, RASHOD) VALUES ('T-01', 0, '%1', 1.5)").arg(code));
    }
    // One norm material: estimate price 50, its representative's price as given.
    void MaterialNorm(const QString& representative, double representativePrice)
    {
        // The chain runs CNIR (rate to M1, consumption 7), NOM_MAT (M1 to group OKP1), KOD_OKP
        // (OKP1 to the representative) and NOM_MATP (its price).
        Exec(QStringLiteral("DELETE FROM NOM_MATP WHERE KOD_MATP = '%1'").arg(representative));
        Exec(QStringLiteral("INSERT INTO NOM_MATP (KOD_MATP, NAIM_MATP, SM_ZENA) VALUES ('%1', 'Представитель', %2)")
                 .arg(representative)
                 .arg(representativePrice));
        // OKP1 and M1 rows are inserted without a delete first, so this can run once per database;
        // the case loops below use a fresh copy each time.
        Exec(QStringLiteral("INSERT INTO KOD_OKP (KOD_OKP, NAIM_OKP, KOD_MP) VALUES ('OKP1', 'Группа', '%1')").arg(representative));
        Exec(QStringLiteral("INSERT INTO NOM_MAT (KOD_MAT, NAIM_MAT, KOD_OKP, KOD_ED, SM_ZENA, VES) "
                            "VALUES ('M1', 'Материал', 'OKP1', 'м', 50, 1)"));
        Exec(QStringLiteral("INSERT INTO CNIR (KOD_PVR, N_TABL, KOD_CNIR, RASHOD) VALUES ('T-01', 0, 'M1', 7)"));
    }

    sm_itog document;
    sm_akt* line = nullptr;
};

TEST_F(NormsTest, ComputedMachineIsPricedAndCarriesOnlyItsLabour)
{
    MachineNorm(QStringLiteral("T1"), QStringLiteral("P1"));
    AddIndexes(*document.yroven, itMash, {{"P1", 3, 1.05}});
    line->MachinesFromNorms(connection.get());

    ASSERT_EQ(ItemNames(*line), QStringList({"sm_mash"}));
    // The index is found by the representative P1, not by T1: ind_mash 3 is its tek_ind, zarp_tek
    // 48 = 20×2×1.2 and 303 agrees with (100×1.05−20)×3+48; only the labour extension is written.
    EXPECT_EQ(Xml(*line->Items(0)),
              QStringLiteral("<sm_mash kod_mash_f=\"T1\" kod_mash_n=\"T1\" naim=\"Машина\" rashod=\"1.5\" k_rashod=\"1\" "
                             "ind_mash=\"3\" cena_baz=\"100\" cena_tek=\"303\" zarp_baz=\"20\" zarp_tek=\"48\" kor=\"0\">\n"
                             "<ext_sm_mash_trud kod_mash_pred=\"P1\" trud=\"2\"/>\n"
                             "</sm_mash>"));
}

TEST_F(NormsTest, MachineIndexAndTerritorialCoefficientFallBackAsTheRulesSay)
{
    // Expected values agree with these traces: representative 888888 gives 100×3×1.05 = 315, with
    // no wage part; code 888888 takes ind_eks 5, (105−20)×5+48 = 473; code 999999 takes ind_zarp
    // 2, 85×2+48 = 218.
    const struct {
        const char* name;
        const char* code;
        const char* representative;
        std::vector<IndexRow> catalogue;
        std::optional<std::vector<IndexRow>> base;
        double indMash;
        double cenaTek;
        const char* failure;
    } cases[] = {
        {"representative 888888 prices without wages", "T1", "888888", {{"888888", 3, 1.05}}, {}, 3, 315, ""},
        {"code 888888 takes ind_eks", "888888", "P1", {{"P1", 3, 1.05}}, {}, 5, 473, ""},
        {"code 999999 takes ind_zarp", "999999", "P1", {{"P1", 3, 1.05}}, {}, 2, 218, ""},
        {"no index: ind_eks, and t from the base", "T1", "P2", {{"P1", 3, 1.05}}, std::vector<IndexRow>{{"P2", 9, 1.1}}, 5, 498, ""},
        {"missing from both", "T1", "P2", {}, std::vector<IndexRow>{{"P1", 1, 1}}, 0, 0,
         "Региональный каталог: для машины-представителя с кодом P2 не найден территориальный коэффициент."},
        {"no base catalogue", "T1", "P2", {}, {}, 0, 0,
         "Региональный каталог: для машины-представителя с кодом P2 не найден территориальный коэффициент."},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh copy per case, since MachineNorm's MASH insert is never deleted; the fixture's
        // connection is rebound to that copy.
        TestDatabase copy;
        connection = copy.Connect();
        sm_itog caseDocument;
        caseDocument.terr_ind = document.terr_ind;
        caseDocument.ind_zarp = document.ind_zarp;
        caseDocument.ind_eks = document.ind_eks;
        AddIndexes(*caseDocument.yroven, itMash, c.catalogue);
        if (c.base) {
            auto* base = static_cast<reg_kat*>(caseDocument.yroven->AddNewElement(QStringLiteral("reg_kat")));
            AddIndexes(*base, itMash, *c.base);
        }
        auto* caseLine = static_cast<sm_akt*>(caseDocument.AddNewElement(QStringLiteral("sm_akt")));
        caseLine->SetKodPvr(QStringLiteral("T-01"));
        MachineNorm(QString::fromLatin1(c.code), QString::fromLatin1(c.representative));

        // An empty text means MachinesFromNorms returned without throwing.
        const QString failure = FailureOf([&] { caseLine->MachinesFromNorms(connection.get()); });
        EXPECT_EQ(failure, QString::fromUtf8(c.failure));
        if (failure.isEmpty()) {
            const auto& machine = *static_cast<sm_mash*>(caseLine->Items(0));
            EXPECT_DOUBLE_EQ(machine.ind_mash, c.indMash);
            EXPECT_DOUBLE_EQ(machine.cena_tek, c.cenaTek);
            EXPECT_DOUBLE_EQ(machine.zarp_tek, 48);
        }
        // The connection is closed before the copy it points at goes out of scope at the end of
        // the iteration.
        connection.reset();
    }
}

TEST_F(NormsTest, ComputedMaterialHasNoExtensions)
{
    MaterialNorm(QStringLiteral("R1"), 10);
    // R1 has tek_ind 4 and baz_cena 12; the expected cena_t 240 agrees with 50×12/10×4, and cena_b
    // is M1's own price 50.
    AddIndexes(*document.yroven, itMat, {{"R1", 4, 12}});
    line->MaterialsFromNorms(connection.get());

    ASSERT_EQ(ItemNames(*line), QStringList({"sm_mat"}));
    EXPECT_EQ(Xml(*line->Items(0)),
              QStringLiteral("<sm_mat kod_mat_f=\"M1\" kod_mat_n=\"M1\" kod_okp=\"OKP1\" ei=\"м\" naim=\"Материал\" rashod=\"7\" "
                             "k_rashod=\"1\" cena_t=\"240\" cena_b=\"50\" kor=\"0\"/>"));
}

TEST_F(NormsTest, MaterialPriceFallsBackAsTheRulesSay)
{
    // The message carries the catalogue key in the order god, mes, reg_kod, zona_kod, model, as
    // set for each case below.
    const QString noBasePrice = QStringLiteral("Региональный каталог: (2024, 1, 1, 1, 1)для материала по ОКП с кодом %1 не найдена базовая цена.");
    const struct {
        const char* name;
        const char* representative;
        double representativePrice;
        std::vector<IndexRow> catalogue;
        std::optional<std::vector<IndexRow>> base;
        double cenaT;
        // A default-constructed QString means the load must succeed.
        QString failure;
    } cases[] = {
        {"missing from the catalogue: base price and ind_prmat", "R1", 10, {}, std::vector<IndexRow>{{"R1", 9, 12}}, 180, {}},
        {"299 takes ind_prmat, never the index", "299", 10, {{"299", 4, 12}}, {}, 180, {}},
        {"299 missing ends the load", "299", 10, {}, std::vector<IndexRow>{{"299", 1, 12}}, 0, noBasePrice.arg("299")},
        {"no base catalogue: the first failure", "R1", 10, {}, {}, 0, noBasePrice.arg("R1")},
        {"zero representative price", "R1", 0, {{"R1", 4, 12}}, std::vector<IndexRow>{{"R1", 4, 12}}, 0,
         QStringLiteral("Floating point division by zero")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDatabase copy;
        connection = copy.Connect();
        sm_itog caseDocument;
        caseDocument.ind_prmat = 3;
        reg_kat& catalogue = *caseDocument.yroven;
        catalogue.god = QStringLiteral("2024");
        // One chained assignment sets mes, reg_kod, zona_kod and model all to "1".
        catalogue.mes = catalogue.reg_kod = catalogue.zona_kod = catalogue.model = QStringLiteral("1");
        AddIndexes(catalogue, itMat, c.catalogue);
        if (c.base)
            AddIndexes(*static_cast<reg_kat*>(catalogue.AddNewElement(QStringLiteral("reg_kat"))), itMat, *c.base);
        auto* caseLine = static_cast<sm_akt*>(caseDocument.AddNewElement(QStringLiteral("sm_akt")));
        caseLine->SetKodPvr(QStringLiteral("T-01"));
        MaterialNorm(QString::fromLatin1(c.representative), c.representativePrice);

        const QString failure = FailureOf([&] { caseLine->MaterialsFromNorms(connection.get()); });
        EXPECT_EQ(failure, c.failure);
        if (failure.isEmpty())
            EXPECT_DOUBLE_EQ(static_cast<sm_mat*>(caseLine->Items(0))->cena_t, c.cenaT);
        connection.reset();
    }
}

// Line 14 of the demo stores a crane (and a machine unknown to NOM_MASH) and
// concrete; stored values are written as stored.
class StoredResourcesTest : public RecordTest {
protected:
    // Each call loads the demo catalogue of 2024/1 into the document and appends a new line, so
    // repeated calls give separate lines of one document.
    sm_akt& Load(const QString& nnn)
    {
        document.yroven->LoadByKey(connection.get(), QStringLiteral("2024"), QStringLiteral("1"), QStringLiteral("1"),
                                   QStringLiteral("1"), QStringLiteral("1"), true);
        auto* line = static_cast<sm_akt*>(document.AddNewElement(QStringLiteral("sm_akt")));
        line->LoadByNnn(connection.get(), nnn);
        return *line;
    }
    // The serialised texts of the line's items of one class, in list order.
    static QStringList Written(const sm_akt& line, const QString& className)
    {
        QStringList texts;
        for (int i = 0; i < line.Count(); ++i)
            if (line.Items(i)->ClassName() == className)
                texts << Xml(*line.Items(i));
        return texts;
    }

    sm_itog document;
};

TEST_F(StoredResourcesTest, StoredMachinesAndMaterialsAreWrittenAsStoredWithTheirExtensions)
{
    sm_akt& line = Load(QStringLiteral("14"));

    // Stored values are written unchanged, cena_tek 10.456 without rounding, and ext_sm_mash comes
    // before ext_sm_mash_trud with a blank line between them.
    EXPECT_EQ(Written(line, QStringLiteral("sm_mash")),
              QStringList({QStringLiteral(
                  "<sm_mash kod_mash_f=\"020129\" kod_mash_n=\"020129\" naim=\"Краны башенные 8 т\" rashod=\"0.5\" k_rashod=\"1\" "
                  "ind_mash=\"7.9\" cena_baz=\"86.4\" cena_tek=\"10.456\" zarp_baz=\"11.6\" zarp_tek=\"25.1\" kor=\"0\">\n"
                  "<ext_sm_mash rasxod_f=\"0.52\"/>\n\n"
                  "<ext_sm_mash_trud kod_mash_pred=\"0201\" trud=\"1.2\"/>\n"
                  "</sm_mash>")}));
    EXPECT_EQ(Written(line, QStringLiteral("sm_mat")),
              QStringList({QStringLiteral(
                  "<sm_mat kod_mat_f=\"401-0066\" kod_mat_n=\"401-0066\" kod_okp=\"411000\" ei=\"м3\" naim=\"Бетон тяжелый, класс В15\" "
                  "rashod=\"102\" k_rashod=\"1\" cena_t=\"4466\" cena_b=\"550\" kor=\"0\">\n"
                  "<ext_sm_mat rasxod_f=\"101.5\" k_pereh=\"1.02\"/>\n\n"
                  "<ext_sm_mat_ves ves=\"2.4\"/>\n"
                  "</sm_mat>")}));
}

TEST_F(StoredResourcesTest, CorrectionMarkIsZeroWhenBlank)
{
    const struct {
        const char* stored; // nullptr: NULL
        int kor;
    } cases[] = {{nullptr, 0}, {"  ", 0}, {"2", 2}, {" 3", 3}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "NULL");
        Exec(c.stored ? QStringLiteral("UPDATE SM_MASH SET PR_KOR = '%1' WHERE NNN = 14").arg(QLatin1String(c.stored))
                      : QStringLiteral("UPDATE SM_MASH SET PR_KOR = NULL WHERE NNN = 14"));
        sm_akt& line = Load(QStringLiteral("14"));
        // Items(5) is the line's sm_mash: items 4 to 6 are sm_calc, sm_mash and sm_mat, as the
        // next test shows.
        EXPECT_EQ(static_cast<sm_mash*>(line.Items(5))->kor, c.kor);
    }
}

TEST_F(StoredResourcesTest, OlderDatabasesGiveStoredResourcesNoExtensions)
{
    // Without these columns the stored machine and material get no extension at all, not even the
    // labour or weight one.
    Exec(QStringLiteral("ALTER TABLE SM_MASH DROP RASXOD_F"));
    Exec(QStringLiteral("ALTER TABLE SM_MAT DROP K_PEREH"));
    sm_akt& line = Load(QStringLiteral("14"));

    // The first four items are skipped; only the calculation and the two resources are compared.
    EXPECT_EQ(ItemNames(line).mid(4), QStringList({"sm_calc", "sm_mash", "sm_mat"}));
    EXPECT_EQ(line.Items(5)->Count(), 0);
    EXPECT_EQ(line.Items(6)->Count(), 0);
}

// Without a stored machine known to NOM_MASH the machines come from the norms
// of 06-01-001-01, priced in the demo catalogue of 2024/1: the crane with its
// own index, the lorry (no index of 4000 there) with ind_eks and the base
// catalogue's coefficient.
TEST_F(StoredResourcesTest, MachinesUnknownToTheReferenceAreComputedFromTheNorms)
{
    // Only the stored machine unknown to NOM_MASH is left, so the line's machines come from the
    // norms instead.
    Exec(QStringLiteral("DELETE FROM SM_MASH WHERE NNN = 14 AND KOD_MASHIN_F = '020129'"));
    // zarp_tek is zarp_baz times ind_zarp here, 11.6×10 = 116 and 9.5×10 = 95, and the lorry's
    // ind_mash is ind_eks 6.5.
    document.ind_eks = 6.5;
    document.ind_zarp = 10;
    sm_akt& line = Load(QStringLiteral("14"));

    const QStringList machines = Written(line, QStringLiteral("sm_mash"));
    // The crane's computed ind_mash 8.12 differs from the stored 7.9, and computed machines carry
    // only the labour extension.
    EXPECT_EQ(machines,
              QStringList({QStringLiteral(
                               "<sm_mash kod_mash_f=\"020129\" kod_mash_n=\"020129\" naim=\"Краны башенные 8 т\" rashod=\"0.5\" "
                               "k_rashod=\"1\" ind_mash=\"8.12\" cena_baz=\"86.4\" cena_tek=\"737.41\" zarp_baz=\"11.6\" "
                               "zarp_tek=\"116\" kor=\"0\">\n"
                               "<ext_sm_mash_trud kod_mash_pred=\"0201\" trud=\"1.2\"/>\n"
                               "</sm_mash>"),
                           QStringLiteral(
                               "<sm_mash kod_mash_f=\"400001\" kod_mash_n=\"400001\" naim=\"Автомобили бортовые грузоподъемностью до 5 т\" "
                               "rashod=\"1.2\" k_rashod=\"1\" ind_mash=\"6.5\" cena_baz=\"65\" cena_tek=\"455.75\" zarp_baz=\"9.5\" "
                               "zarp_tek=\"95\" kor=\"0\">\n"
                               "<ext_sm_mash_trud kod_mash_pred=\"4000\" trud=\"1\"/>\n"
                               "</sm_mash>")}));
}

} // namespace
