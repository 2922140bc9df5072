// Limited costs sm_lim in both layouts of SM_LIM, with ext_sm_lim in the
// extended one, and the decimal separator that loading it leaves behind.
#include "RecordFixture.h"

#include "Unext_sm_lim.h"
#include "Unsm_lim.h"

namespace {

class LimitTest : public RecordTest {
protected:
    QString LoadFailure(const char* nsm, const char* smDop, const char* kodZatr)
    {
        return FailureOf([&] {
            limit.LoadByKey(connection.get(), QString::fromLatin1(nsm), QString::fromLatin1(smDop), QString::fromLatin1(kodZatr));
        });
    }

    sm_lim limit;
};

TEST_F(LimitTest, ExtendedLayoutCarriesTheRowInItsChildAndLeavesTheSeparatorADot)
{
    ASSERT_EQ(LoadFailure("1", "0", "2"), QString());

    EXPECT_EQ(Xml(limit),
              QStringLiteral("<sm_lim sm_dop=\"0\" kod_zatr=\"2\" naim_zatr=\"Зимнее удорожание\" ss_doc=\"ГСН 81-05-02-2007\" "
                             "variant=\"1\" zarp_os=\"0\" eks=\"0\" zarp_mash=\"0\" mat=\"0\" trud=\"0\" vsego=\"0\" nakl=\"0\" "
                             "trud_mash=\"0\">\n"
                             "<ext_sm_lim s_kod=\"09-02\" f_str=\"2.1\" f_mont=\"\" f_proch=\"\" f_obor=\"\" f_str_ot=\"\" "
                             "f_mont_ot=\"\" f_proch_ot=\"\" f_obor_ot=\"\" stroit=\"1.4\" obor=\"0\" montag=\"0\" proch=\"0\" "
                             "s_zarpl=\"0\" m_zarpl=\"0\" z_str=\"1200.5\" z_proch=\"0\" z_mont=\"0\" z_obor=\"0\" z_str_ot=\"0\" "
                             "z_mont_ot=\"0\" z_proch_ot=\"0\" z_obor_ot=\"0\" nnn=\"2\"/>\n"
                             "</sm_lim>"));
    EXPECT_EQ(limit.FindExt(), limit.Items(0));
    // Serialize restores what it found: the load left a dot for good.
    EXPECT_EQ(DecimalSeparator, QLatin1Char('.'));
    EXPECT_EQ(FloatToStr(1.5), QStringLiteral("1.5"));
}

TEST_F(LimitTest, OlderLayoutCarriesItsAmountsAndTextsAsStored)
{
    Exec(QStringLiteral("ALTER TABLE SM_LIM DROP NNN"));
    Exec(QStringLiteral("UPDATE SM_LIM SET NAIM_ZATR = ' Прочие ', SS_DOCUM = NULL, ZARP_OS = 10.5, EKS = 2, ZARP_MASH = 0.25, "
                        "MAT = 30, TRUD = 1.75, VSEGO = 44.5, NAKL = NULL, TRUD_MASH = 0.5 WHERE NSM = 11"));
    ASSERT_EQ(LoadFailure("11", "0", "1"), QString());

    EXPECT_EQ(Xml(limit),
              QStringLiteral("<sm_lim sm_dop=\"0\" kod_zatr=\"1\" naim_zatr=\" Прочие \" ss_doc=\"\" variant=\"1\" zarp_os=\"10.5\" "
                             "eks=\"2\" zarp_mash=\"0.25\" mat=\"30\" trud=\"1.75\" vsego=\"44.5\" nakl=\"0\" trud_mash=\"0.5\"/>"));
    EXPECT_EQ(DecimalSeparator, QLatin1Char(','));
}

TEST_F(LimitTest, FailuresOfTheKeyAndOfIntegerColumns)
{
    const QString notFound = QStringLiteral("Не найдена запись таблицы SM_LIM: номер сметы - 1 ,признак допработ - 0, 1 код затраты - %1.");
    const struct {
        const char* name;
        const char* change;
        const char* kodZatr;
        QString failure;
        QStringList items;
    } cases[] = {
        {"no row", nullptr, "7", notFound.arg("7"), {}},
        {"the code as received", nullptr, "07", notFound.arg("07"), {}},
        {"a code that is no number", nullptr, "x", QStringLiteral("'x' is not a valid floating point value"), {}},
        {"NULL variant", "UPDATE SM_LIM SET VARIANT = NULL", "1", QStringLiteral("'' is not a valid integer value"), {}},
        {"NULL nnn fails the child", "UPDATE SM_LIM SET NNN = NULL", "1", QStringLiteral("'' is not a valid integer value"),
         {"ext_sm_lim"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TestDatabase copy;
        connection = copy.Connect();
        if (c.change)
            Exec(QString::fromLatin1(c.change));
        connection->ClearTrace();
        sm_lim record;
        EXPECT_EQ(FailureOf([&] {
                      record.LoadByKey(connection.get(), QStringLiteral("1"), QStringLiteral("0"), QString::fromLatin1(c.kodZatr));
                  }),
                  c.failure);
        EXPECT_EQ(ItemNames(record), c.items);
        if (QLatin1String(c.kodZatr) == QLatin1String("x"))
            EXPECT_TRUE(StatementsWith(QStringLiteral("SM_LIM")).isEmpty());
        connection.reset();
        DecimalSeparator = QLatin1Char(',');
    }
}

TEST_F(LimitTest, TheCodeIsBoundInGeneralNumberFormat)
{
    DecimalSeparator = QLatin1Char('.');
    ASSERT_EQ(LoadFailure("1", "0", "5.00"), QString());

    EXPECT_EQ(limit.kod_zatr, 5.0);
    EXPECT_EQ(limit.FindExt()->nnn, 3);
}

TEST_F(LimitTest, AddNewElementKnowsOnlyTheExtension)
{
    TSerializeList* child = limit.AddNewElement(QStringLiteral("ext_sm_lim"));
    ASSERT_NE(child, nullptr);
    EXPECT_EQ(child->GetParentList(), &limit);
    EXPECT_EQ(limit.AddNewElement(QStringLiteral("sm_lim")), nullptr);
    EXPECT_EQ(limit.AddNewElement(QStringLiteral("EXT_SM_LIM")), nullptr);
    EXPECT_EQ(limit.Count(), 1);
}

} // namespace
