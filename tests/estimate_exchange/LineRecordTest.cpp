// The estimate line sm_akt: its columns and their NULL rules, the line type,
// the guarded columns of newer databases, accruals and the rate code.
#include "RecordFixture.h"

#include "Sm_itog.h"
#include "Unreg_kat.h"
#include "Unsm_akt.h"
#include "Unsmcalcul.h"

namespace {

class LineTest : public RecordTest {
protected:
    // A line of a document, as the document creates it.
    sm_akt& Load(const QString& nnn)
    {
        auto* line = static_cast<sm_akt*>(document.AddNewElement(QStringLiteral("sm_akt")));
        line->LoadByNnn(connection.get(), nnn);
        return *line;
    }
    // The newer columns as the export window adds them.
    void AddNewerColumns(bool withObiemOut)
    {
        Exec(QStringLiteral("ALTER TABLE SM_AKT ADD PARENT_NNN NUMERIC(18,0)"));
        Exec(QStringLiteral("ALTER TABLE SM_AKT ADD VAR_RASCH_MASH NUMERIC(10,0) DEFAULT 1"));
        Exec(QStringLiteral("ALTER TABLE SM_AKT ADD PRIZ_OBIEM NUMERIC(10,0)"));
        if (withObiemOut)
            Exec(QStringLiteral("ALTER TABLE SM_AKT ADD OBIEM_OUT NUMERIC(18,5)"));
    }
    // The document's catalogue with indexes, which computed resources need.
    void LoadCatalogue()
    {
        document.yroven->LoadByKey(connection.get(), QStringLiteral("2024"), QStringLiteral("1"), QStringLiteral("1"),
                                   QStringLiteral("1"), QStringLiteral("1"), true);
    }

    sm_itog document;
};

TEST_F(LineTest, PartLineIsWrittenWithItsNullRulesAndOnlyTheFourExtensions)
{
    connection->ClearTrace();
    sm_akt& line = Load(QStringLiteral("11"));

    // An older database: the optional columns keep their constructor values.
    EXPECT_EQ(Xml(line),
              QStringLiteral(
                  "<sm_akt type=\"tlChast\" kod_ch=\"1\" kod_razd=\"-1\" kod_pvr=\"\" naim_pvr=\"Часть 1. Строительные работы\" "
                  "naim_popr=\"\" ei=\"\" obosn=\"\" priz_stm=\"\" n_popr=\"0\" obiem=\"0\" k_obiem=\"0\" k_zarp=\"0\" k_eks=\"0\" "
                  "k_mash=\"0\" k_mat=\"0\" k_trud=\"0\" k_oborud=\"0\" zarp_os=\"0\" eks=\"0\" zarp_mash=\"0\" mat_obor=\"0\" "
                  "trud=\"0\" trud_mash=\"0\" baz_itog=\"0\" ind_os_zarp=\"0\" var_nakl=\"1\" pr_nakl=\"0\" pr_ob_str=\"0\" "
                  "k1_tch=\"0\" k2_tch=\"0\" k3_tch=\"0\" k4_tch=\"0\" k5_tch=\"0\" k_trudm=\"0\" tip_str=\"0\" var_prib=\"0\" "
                  "prib=\"0\" tip_str_prib=\"0\">\n"
                  "<ext_sm_akt kod_gesn=\"\" vid_rab=\"\" npoz=\"0\" nnn_razd=\"0\" sr_razrad=\"0\" sr_razrad_m=\"0\" ves=\"0\"/>\n\n"
                  "<ext_sm_akt2 zarpl=\"0\" trud_rab=\"0\"/>\n\n"
                  "<ext_sm_akt3 nnn=\"11\" parent_nnn=\"-1\" priz_obiem=\"-1\" var_rasch_mash=\"1\"/>\n\n"
                  "<ext_sm_akt4 obiem_out=\"-999\"/>\n"
                  "</sm_akt>"));
    EXPECT_TRUE(StatementsWith(QStringLiteral("sm_calcul")).isEmpty());
    EXPECT_TRUE(StatementsWith(QStringLiteral("SM_MASH")).isEmpty());
    EXPECT_TRUE(StatementsWith(QStringLiteral("SM_MAT")).isEmpty());
    EXPECT_TRUE(StatementsWith(QStringLiteral("KOD_TABL")).isEmpty());
}

TEST_F(LineTest, LineTypeFollowsKodPvrAndKodRazd)
{
    const struct {
        const char* nnn;
        TTypeLineSmAkt type;
        int kodRazd;
        const char* kodGesn;
    } cases[] = {
        {"11", tlChast, -1, ""},
        {"12", tlRazdel, 1, ""},
        {"13", tlPvr, 1, "ГЭСН01-01-003-01"},
    };
    LoadCatalogue();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.nnn);
        sm_akt& line = Load(QString::fromLatin1(c.nnn));
        EXPECT_EQ(line.type, c.type);
        EXPECT_EQ(line.kod_razd, c.kodRazd);
        EXPECT_EQ(line.Ext->kod_gesn, QString::fromUtf8(c.kodGesn));
    }
}

// Line 14 has stored accruals, machines and materials, so each query shows
// whether it ran by the items it leaves.
TEST_F(LineTest, PrizStmDecidesBetweenAccrualsAndResources)
{
    const struct {
        const char* stored; // nullptr: NULL
        QStringList items;
    } cases[] = {
        {"O", {"sm_calc"}},
        {"OR", {"sm_calc"}},
        {"ORX", {"sm_calc"}}, // cut to "OR" before the comparison
        {"MM", {"sm_calc", "sm_mash", "sm_mat"}},
        {"SM", {"sm_calc", "sm_mash", "sm_mat"}},
        {"", {"sm_calc", "sm_mash", "sm_mat"}},
        {nullptr, {"sm_calc", "sm_mash", "sm_mat"}},
        {"X", {"sm_mash", "sm_mat"}},
        {"o", {"sm_mash", "sm_mat"}},
    };
    const QStringList extensions = {"ext_sm_akt", "ext_sm_akt2", "ext_sm_akt3", "ext_sm_akt4"};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored ? c.stored : "NULL");
        Exec(c.stored ? QStringLiteral("UPDATE SM_AKT SET PRIZ_STM = '%1' WHERE NNN = 14").arg(QLatin1String(c.stored))
                      : QStringLiteral("UPDATE SM_AKT SET PRIZ_STM = NULL WHERE NNN = 14"));
        sm_akt& line = Load(QStringLiteral("14"));
        EXPECT_EQ(ItemNames(line), extensions + c.items);
    }
}

TEST_F(LineTest, TextsAreCutToTheirLengthsExceptTheRateCode)
{
    const QString longCode = QString(60, QLatin1Char('7'));
    Exec(QStringLiteral("UPDATE SM_AKT SET KOD_PVR = '%1', NAIM_PVR = '%2', ED_IZM_PVR = '%3', NAIM_POPR = '%4', "
                        "OBOSNOV = '%5', PRIZ_STM = 'O' WHERE NNN = 13")
             .arg(longCode, QString(450, QChar(u'н')), QString(30, QChar(u'е')), QString(250, QChar(u'п')),
                  QString(250, QChar(u'о'))));
    LoadCatalogue();
    sm_akt& line = Load(QStringLiteral("13"));

    EXPECT_EQ(line.GetKodPvr(), longCode);
    EXPECT_EQ(line.GetNaimPvr(), QString(400, QChar(u'н')));
    EXPECT_EQ(line.GetEi(), QString(28, QChar(u'е')));
    EXPECT_EQ(line.GetNaimPopr(), QString(200, QChar(u'п')));
    EXPECT_EQ(line.GetObosn(), QString(200, QChar(u'о')));
    EXPECT_EQ(line.Ext->kod_gesn, QString()); // the lookup fails on the width of the code
}

TEST_F(LineTest, NullColumnsFollowTheirOwnRules)
{
    Exec(QStringLiteral("UPDATE SM_AKT SET N_POPR = NULL, VAR_NAKL = NULL, TIP_STR = NULL, VAR_PRIB = NULL, "
                        "K_OBIEM = NULL, NPOZ = NULL, NNN_RAZD = NULL, TIP_STR_PRIB = 2.9 WHERE NNN = 13"));
    LoadCatalogue();
    connection->ClearTrace();
    sm_akt& line = Load(QStringLiteral("13"));

    EXPECT_EQ(line.n_popr, 0);
    EXPECT_EQ(line.var_nakl, 1);
    EXPECT_EQ(line.tip_str, 0);
    EXPECT_EQ(line.var_prib, 0);
    EXPECT_EQ(line.k_obiem, 0.0);
    EXPECT_EQ(line.Ext->npoz, 0);
    EXPECT_EQ(line.Ext->nnn_razd, 0);
    EXPECT_EQ(line.tip_str_prib, 2);
    // The rate code is looked up with n_tabl "0".
    EXPECT_EQ(line.Ext->kod_gesn, QStringLiteral("ГЭСН01-01-003-01"));

    Exec(QStringLiteral("UPDATE SM_AKT SET TIP_STR_PRIB = -2.9 WHERE NNN = 13"));
    EXPECT_EQ(Load(QStringLiteral("13")).tip_str_prib, -2);
}

TEST_F(LineTest, NewerColumnsAreReadInOneGuardedStep)
{
    const struct {
        const char* name;
        bool addColumns;
        bool withObiemOut;
        const char* update; // applied to line 12
        const char* expected;
    } cases[] = {
        {"older database", false, false, nullptr,
         "<ext_sm_akt3 nnn=\"12\" parent_nnn=\"-1\" priz_obiem=\"-1\" var_rasch_mash=\"1\"/>|<ext_sm_akt4 obiem_out=\"-999\"/>"},
        {"all set", true, true, "VAR_RASCH_MASH = 2, PARENT_NNN = 15, PRIZ_OBIEM = 2, OBIEM_OUT = 3.5",
         "<ext_sm_akt3 nnn=\"12\" parent_nnn=\"15\" priz_obiem=\"2\" var_rasch_mash=\"2\"/>|<ext_sm_akt4 obiem_out=\"3.5\"/>"},
        {"NULL var_rasch_mash ends the step", true, true, "VAR_RASCH_MASH = NULL, PARENT_NNN = 15, OBIEM_OUT = 3.5",
         "<ext_sm_akt3 nnn=\"12\" parent_nnn=\"-1\" priz_obiem=\"-1\" var_rasch_mash=\"1\"/>|<ext_sm_akt4 obiem_out=\"-999\"/>"},
        {"empty parent_nnn is skipped", true, true, "VAR_RASCH_MASH = 1, PARENT_NNN = NULL, PRIZ_OBIEM = 2",
         "<ext_sm_akt3 nnn=\"12\" parent_nnn=\"-1\" priz_obiem=\"2\" var_rasch_mash=\"1\"/>|<ext_sm_akt4 obiem_out=\"-999\"/>"},
        {"no obiem_out column", true, false, "VAR_RASCH_MASH = 2, PARENT_NNN = 11, PRIZ_OBIEM = 0",
         "<ext_sm_akt3 nnn=\"12\" parent_nnn=\"11\" priz_obiem=\"0\" var_rasch_mash=\"2\"/>|<ext_sm_akt4 obiem_out=\"-999\"/>"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDatabase copy;
        connection = copy.Connect();
        if (c.addColumns)
            AddNewerColumns(c.withObiemOut);
        if (c.update)
            Exec(QStringLiteral("UPDATE SM_AKT SET %1 WHERE NNN = 12").arg(QLatin1String(c.update)));
        sm_akt& line = Load(QStringLiteral("12"));
        EXPECT_EQ(Xml(*line.Ext3) + QLatin1Char('|') + Xml(*line.Ext4), QString::fromUtf8(c.expected));
        connection.reset();
    }
}

TEST_F(LineTest, AccrualsKeepMinus999ForValuesTheDatabaseDoesNotHold)
{
    LoadCatalogue();
    sm_akt& line = Load(QStringLiteral("13"));

    ASSERT_EQ(ItemNames(line).mid(4, 2), QStringList({"sm_calc", "sm_calc"}));
    EXPECT_EQ(Xml(*line.Items(4)),
              QStringLiteral("<sm_calc kod_nach=\"1\" proc_nach=\"12.5\" rub_nach=\"-999\" priz_uroven=\"0\" otp_cena=\"-999\"/>"));
    EXPECT_EQ(Xml(*line.Items(5)),
              QStringLiteral("<sm_calc kod_nach=\"2\" proc_nach=\"-999\" rub_nach=\"1500.75\" priz_uroven=\"1\" otp_cena=\"320.4\"/>"));
}

TEST_F(LineTest, IntegerColumnsWithoutANullRuleEndTheLoad)
{
    for (const char* column : {"KOD_NACH", "PRIZ_UROVEN"}) {
        SCOPED_TRACE(column);
        TestDatabase copy;
        connection = copy.Connect();
        Exec(QStringLiteral("UPDATE SM_CALCUL SET %1 = NULL WHERE NNN = 14").arg(QLatin1String(column)));
        EXPECT_EQ(FailureOf([&] { Load(QStringLiteral("14")); }), QStringLiteral("'' is not a valid integer value"));
        connection.reset();
    }
}

TEST_F(LineTest, AFailingRateCodeLookupLeavesTheCodeEmptyAndTheLoadGoesOn)
{
    LoadCatalogue();
    // Labour and wages hang off the rates: they go first.
    for (const char* table : {"TRUDOZ", "ZARP", "KOD_TABL"})
        Exec(QStringLiteral("DROP TABLE %1").arg(QLatin1StringView(table)));
    sm_akt& line = Load(QStringLiteral("14"));

    EXPECT_EQ(line.Ext->kod_gesn, QString());
    EXPECT_EQ(ItemNames(line).mid(4), QStringList({"sm_calc", "sm_mash", "sm_mat"}));
}

TEST_F(LineTest, AMissingKeyNamesItAndKeepsTheExtensions)
{
    auto* line = static_cast<sm_akt*>(document.AddNewElement(QStringLiteral("sm_akt")));

    EXPECT_EQ(FailureOf([&] { line->LoadByNnn(connection.get(), QStringLiteral("999")); }),
              QStringLiteral("Запись таблицы SM_AKT c номером 999 не найдена."));
    EXPECT_EQ(ItemNames(*line), QStringList({"ext_sm_akt", "ext_sm_akt2", "ext_sm_akt3", "ext_sm_akt4"}));
}

TEST_F(LineTest, AddNewElementKnowsItsNamesExactly)
{
    sm_akt line;
    for (const char* name : {"sm_mash", "sm_mat", "sm_calc", "ext_sm_akt", "ext_sm_akt2", "ext_sm_akt3", "ext_sm_akt4"}) {
        TSerializeList* child = line.AddNewElement(QString::fromLatin1(name));
        ASSERT_NE(child, nullptr) << name;
        EXPECT_EQ(child->ClassName(), QLatin1String(name));
        EXPECT_EQ(child->GetParentList(), &line);
    }
    for (const char* name : {"SM_MASH", "ext_mash", "sm_akt", ""})
        EXPECT_EQ(line.AddNewElement(QString::fromLatin1(name)), nullptr) << name;
    EXPECT_EQ(line.Count(), 7);
}

} // namespace
