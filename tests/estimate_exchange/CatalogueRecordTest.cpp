// The regional catalogue reg_kat: its row, its base catalogue, its indexes by
// either schema and the four lookups.
#include "RecordFixture.h"

#include "Unreg_kat.h"

#include <functional>

namespace {

class CatalogueTest : public RecordTest {
protected:
    void Load(const char* god, const char* mes, const char* model, bool withIndexes)
    {
        // Only year, month and model vary; the two middle key values stay at 1.
        catalogue.LoadByKey(connection.get(), QString::fromLatin1(god), QString::fromLatin1(mes), QStringLiteral("1"),
                            QStringLiteral("1"), QString::fromLatin1(model), withIndexes);
    }
    // type:kod:tek_ind:baz_cena:t_k of each index record, in list order.
    static QStringList IndexSummary(const reg_kat& record)
    {
        QStringList rows;
        for (int i = 0; i < record.Count(); ++i)
            if (const auto* index = dynamic_cast<const indexes*>(record.Items(i)))
                rows << QStringLiteral("%1:%2:%3:%4:%5")
                            .arg(index->type == itMash ? "mash" : "mat", index->kod)
                            .arg(index->tek_ind)
                            .arg(index->baz_cena)
                            .arg(index->t_k);
        return rows;
    }

    // Filled by Load in most tests; the lookup test builds it by hand instead.
    reg_kat catalogue;
};

TEST_F(CatalogueTest, CatalogueIsWrittenWithItsBaseCatalogueFoundInItsOwnRegion)
{
    // baz_gorod and baz_zona are carried but never used to find the base.
    Exec(QStringLiteral("UPDATE K_INDEX SET BAZ_GOROD = 7, BAZ_ZONA = 8 WHERE MODEL = 1"));
    Load("2024", "1", "1", false);

    // The outer record reports baz_reg_kod 7 and baz_zona_kod 8. The nested base still has reg_kod
    // 1 and zona_kod 1, its own region, with god 2001 and mes 1 taken from baz_god and baz_mes.
    EXPECT_EQ(Xml(catalogue),
              QStringLiteral(
                  "<reg_kat god=\"2024\" mes=\"1\" reg_kod=\"1\" reg_name=\"Областной центр\" zona_kod=\"1\" zona_name=\"Зона 1\" "
                  "model=\"1\" baz_god=\"2001\" baz_mes=\"1\" baz_reg_kod=\"7\" baz_reg_name=\"\" baz_zona_kod=\"8\" "
                  "baz_zona_name=\"\" naim_gor=\"Областной центр\" k_zp=\"1.15\" i_zp=\"8.12\" v_nakl=\"1\" pr_obr=\"0.5\" "
                  "vid_st=\"1\" pr_nakl=\"112\" v_prib=\"1\" pr_prib=\"65\" baz_v_nakl=\"1\" baz_pr_obr=\"0.5\" baz_vid_st=\"1\" "
                  "baz_pr_nakl=\"105\" baz_v_prib=\"1\" baz_pr_prib=\"60\">\n"
                  "<reg_kat god=\"2001\" mes=\"1\" reg_kod=\"1\" reg_name=\"Областной центр\" zona_kod=\"1\" zona_name=\"Зона 1\" "
                  "model=\"0\" baz_god=\"2001\" baz_mes=\"1\" baz_reg_kod=\"1\" baz_reg_name=\"\" baz_zona_kod=\"1\" "
                  "baz_zona_name=\"\" naim_gor=\"Областной центр\" k_zp=\"1.15\" i_zp=\"1\" v_nakl=\"1\" pr_obr=\"0.5\" "
                  "vid_st=\"1\" pr_nakl=\"112\" v_prib=\"1\" pr_prib=\"65\" baz_v_nakl=\"1\" baz_pr_obr=\"0.5\" baz_vid_st=\"1\" "
                  "baz_pr_nakl=\"105\" baz_v_prib=\"1\" baz_pr_prib=\"60\"/>\n"
                  "</reg_kat>"));
}

TEST_F(CatalogueTest, ModelZeroHasNoBaseCatalogue)
{
    // Model 0 is loaded with indexes asked for, yet no nested reg_kat child appears.
    Load("2001", "1", "0", true);

    EXPECT_EQ(catalogue.BaseCatalogue(), nullptr);
    EXPECT_EQ(ItemNames(catalogue).count(QStringLiteral("reg_kat")), 0);
}

TEST_F(CatalogueTest, IndexesFollowTheBaseCatalogueMachinesFirst)
{
    Load("2024", "1", "1", true);

    // Asserting stops the test here if item 0 is not the base, so the later BaseCatalogue()
    // dereference never runs on a missing base.
    ASSERT_EQ(ItemNames(catalogue).value(0), QStringLiteral("reg_kat"));
    // Machines come before materials. The current level lacks 4000 and 5710, which exist only at
    // the base level.
    EXPECT_EQ(IndexSummary(catalogue), QStringList({"mash:0101:8.12:0:1.05", "mash:0201:8.12:0:1.02", "mash:888888:8.12:0:1",
                                                    "mat:4110:8.12:520:0", "mat:299:8.12:1:0"}));
    EXPECT_EQ(IndexSummary(*catalogue.BaseCatalogue()),
              QStringList({"mash:0101:1:0:1", "mash:0201:1:0:1", "mash:4000:1:0:1", "mash:888888:1:0:1", "mat:4110:1:500:0",
                           "mat:5710:1:20:0", "mat:299:1:1:0"}));
    // A material's sm_cena carries the same price as its baz_cena.
    EXPECT_EQ(static_cast<indexes*>(catalogue.Items(4))->sm_cena, 520.0);
}

// Without K_INDEX.ID_REG_KAT the indexes come from the joins with the base
// price rows: the same records, except that an index without a base price
// row at the base level is left out.
TEST_F(CatalogueTest, OlderSchemaJoinsTheBasePriceRows)
{
    Load("2024", "1", "1", true);
    const QStringList byId = IndexSummary(catalogue);
    const QStringList baseById = IndexSummary(*catalogue.BaseCatalogue());

    // Dropping the column is enough to switch LoadByKey to the join path, as HasCatalogueId shows.
    Exec(QStringLiteral("ALTER TABLE K_INDEX DROP ID_REG_KAT"));
    reg_kat older;
    EXPECT_FALSE(older.HasCatalogueId(connection.get()));
    older.LoadByKey(connection.get(), QStringLiteral("2024"), QStringLiteral("1"), QStringLiteral("1"), QStringLiteral("1"),
                    QStringLiteral("1"), true);
    EXPECT_EQ(IndexSummary(older), byId);
    EXPECT_EQ(IndexSummary(*older.BaseCatalogue()), baseById);

    Exec(QStringLiteral("DELETE FROM MAT_REG WHERE MODEL = 1 AND KOD_MATP = '299'"));
    reg_kat withoutBasePrice;
    withoutBasePrice.LoadByKey(connection.get(), QStringLiteral("2024"), QStringLiteral("1"), QStringLiteral("1"),
                               QStringLiteral("1"), QStringLiteral("1"), true);
    // Without its MAT_REG row, material 299 is left out. mid(0, 4) keeps the three machines and
    // 4110.
    EXPECT_EQ(IndexSummary(withoutBasePrice), byId.mid(0, 4));
}

TEST_F(CatalogueTest, MissingRowsAreReportedWithTheKey)
{
    const QString current = QStringLiteral("Не найдена запись РКЦ: год -2024 ,месяц - 1 ,зона - 1 ,регион - 1 ,модель - 1 .");
    const QString base = QStringLiteral("Не найдена запись РКЦ: год -2001 ,месяц - 1 ,зона - 1 ,регион - 1 ,модель - 0 .");
    const struct {
        const char* change;
        QString failure;
    } cases[] = {
        {"DELETE FROM KOD_ZONA", current},
        {"DELETE FROM NOM_GOR", current},
        {"DELETE FROM K_MODEL WHERE KOD_MODEL = 1", current},
        {"DELETE FROM MESJS WHERE MES = 1", current},
        {"DELETE FROM K_INDEX WHERE GOD = 2024", current},
        {"DELETE FROM K_MODEL WHERE KOD_MODEL = 0", base},
    };
    // Each case works on a fresh database copy, so the deletions never add up.
    for (const auto& c : cases) {
        SCOPED_TRACE(c.change);
        TestDatabase copy;
        connection = copy.Connect();
        // The first five changes break the current row, so the message names the current key.
        // Deleting model 0 lets the current row load, and the failure names the base key instead.
        Exec(QString::fromLatin1(c.change));
        reg_kat record;
        EXPECT_EQ(FailureOf([&] {
                      record.LoadByKey(connection.get(), QStringLiteral("2024"), QStringLiteral("1"), QStringLiteral("1"),
                                       QStringLiteral("1"), QStringLiteral("1"), false);
                  }),
                  c.failure);
        // The connection is dropped before the copy it points into is destroyed at the end of the
        // iteration.
        connection.reset();
    }
}

TEST_F(CatalogueTest, AMissingBaseCatalogueStaysInTheListEmpty)
{
    // With the base rows gone, the load fails on the base key. The outer fields are already set by
    // then, and the base catalogue stays in the list unfilled.
    Exec(QStringLiteral("DELETE FROM K_INDEX WHERE MODEL = 0"));

    EXPECT_EQ(FailureOf([&] { Load("2024", "1", "1", true); }),
              QStringLiteral("Не найдена запись РКЦ: год -2001 ,месяц - 1 ,зона - 1 ,регион - 1 ,модель - 0 ."));
    ASSERT_NE(catalogue.BaseCatalogue(), nullptr);
    EXPECT_EQ(catalogue.BaseCatalogue()->god, QString());
    EXPECT_EQ(catalogue.god, QStringLiteral("2024"));
}

TEST_F(CatalogueTest, NullIntegersFailTheLoadAndNullNumbersGiveZero)
{
    // Each integer column set to NULL on its own makes the load fail with the same conversion
    // message.
    for (const char* column : {"V_NAKL", "VID_ST", "V_PRIB", "BAZ_V_NAKL", "BAZ_VID_ST", "BAZ_V_PRIB"}) {
        SCOPED_TRACE(column);
        TestDatabase copy;
        connection = copy.Connect();
        Exec(QStringLiteral("UPDATE K_INDEX SET %1 = NULL").arg(QLatin1String(column)));
        reg_kat record;
        EXPECT_EQ(FailureOf([&] {
                      record.LoadByKey(connection.get(), QStringLiteral("2001"), QStringLiteral("1"), QStringLiteral("1"),
                                       QStringLiteral("1"), QStringLiteral("0"), false);
                  }),
                  QStringLiteral("'' is not a valid integer value"));
        connection.reset();
    }
    // The loop left the connection reset, so the test reconnects to the fixture's own database.
    connection = db.Connect();
    // NULL floating columns read as 0, and a NULL text column reads as an empty string.
    Exec(QStringLiteral("UPDATE K_INDEX SET K_ZP = NULL, BAZ_PR_PRIB = NULL, NAIM_GOR = NULL"));
    Load("2001", "1", "0", false);
    EXPECT_EQ(catalogue.k_zp, 0.0);
    EXPECT_EQ(catalogue.baz_pr_prib, 0.0);
    EXPECT_EQ(catalogue.naim_gor, QString());
}

TEST_F(CatalogueTest, LookupsTakeTheFirstIndexOfTheirKindAndCode)
{
    catalogue.god = QStringLiteral("2024");
    catalogue.mes = QStringLiteral("3");
    catalogue.reg_kod = QStringLiteral("1");
    catalogue.zona_kod = QStringLiteral("2");
    catalogue.model = QStringLiteral("1");
    // Each added index is checked to be parented to the catalogue before its fields are set.
    const auto add = [&](TIndexType type, const char* code, double tekInd, double bazCena, double tk) {
        auto* index = static_cast<indexes*>(catalogue.AddNewElement(QStringLiteral("indexes")));
        EXPECT_EQ(index->GetParentList(), &catalogue);
        index->type = type;
        index->kod = QString::fromLatin1(code);
        index->tek_ind = tekInd;
        index->baz_cena = bazCena;
        index->t_k = tk;
    };
    // Each code is added twice with different values; the lookups must return the first one's
    // values.
    add(itMash, "M1", 2, 0, 1.1);
    add(itMash, "M1", 3, 0, 1.2);
    add(itMat, "T1", 4, 12, 0);
    add(itMat, "T1", 5, 13, 0);

    EXPECT_EQ(catalogue.MashIndex(QStringLiteral("M1")), 2.0);
    EXPECT_EQ(catalogue.MashTerrCoeff(QStringLiteral("M1")), 1.1);
    EXPECT_EQ(catalogue.MatIndex(QStringLiteral("T1")), 4.0);
    EXPECT_EQ(catalogue.MatBasePrice(QStringLiteral("T1")), 12.0);

    // The misses show that kind matters (a machine code given to MatIndex fails) and that codes
    // are matched exactly, with case and trailing spaces kept. Only the base-price message also
    // carries the record's key.
    const struct {
        std::function<double()> lookup;
        const char* failure;
    } misses[] = {
        {[&] { return catalogue.MatIndex(QStringLiteral("M1")); }, "Региональный каталог: для материала по ОКП с кодом M1 не найден индекс."},
        {[&] { return catalogue.MashIndex(QStringLiteral("m1")); },
         "Региональный каталог: для машины-представителя с кодом m1 не найден индекс."},
        {[&] { return catalogue.MashTerrCoeff(QStringLiteral("M1 ")); },
         "Региональный каталог: для машины-представителя с кодом M1  не найден территориальный коэффициент."},
        {[&] { return catalogue.MatBasePrice(QStringLiteral("M1")); },
         "Региональный каталог: (2024, 3, 1, 2, 1)для материала по ОКП с кодом M1 не найдена базовая цена."},
    };
    for (const auto& miss : misses)
        EXPECT_EQ(FailureOf(miss.lookup), QString::fromUtf8(miss.failure));
}

TEST_F(CatalogueTest, ACatalogueWithoutIndexesAnswersNoLookup)
{
    Load("2024", "1", "1", false);

    // Both the current record and its base were loaded without indexes, so every lookup on either
    // one fails.
    for (const reg_kat* record : std::initializer_list<const reg_kat*>{&catalogue, catalogue.BaseCatalogue()}) {
        EXPECT_FALSE(FailureOf([&] { record->MashIndex(QStringLiteral("0101")); }).isEmpty());
        EXPECT_FALSE(FailureOf([&] { record->MatBasePrice(QStringLiteral("4110")); }).isEmpty());
    }
}

TEST_F(CatalogueTest, AddNewElementKnowsOnlyItsTwoNames)
{
    EXPECT_EQ(catalogue.AddNewElement(QStringLiteral("reg_kat"))->ClassName(), QStringLiteral("reg_kat"));
    EXPECT_EQ(catalogue.AddNewElement(QStringLiteral("indexes"))->ClassName(), QStringLiteral("indexes"));
    // Names are matched case-sensitively, and an unknown name returns null without adding an item,
    // which leaves the count at 2.
    EXPECT_EQ(catalogue.AddNewElement(QStringLiteral("Indexes")), nullptr);
    EXPECT_EQ(catalogue.AddNewElement(QStringLiteral("yroven")), nullptr);
    EXPECT_EQ(catalogue.Count(), 2);
}

} // namespace
