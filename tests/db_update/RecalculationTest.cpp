// Recalculation of wages and of the other material "00-00" after an update.
#include "UpdateTestHost.h"

#include "HostContract.h"
#include "Unit1.h"

#include <QRegularExpression>

namespace {

QString Rate(int number, const QString& code, double labour, double wage, double grade, const QString& otherCode)
{
    return QStringLiteral(R"(<pvr_popr number="%1" kod="%2-%1" naim="" kod_er="" trud_rab="%3" trud_mash="0" zarplata="%4" razrad="%5">
<popr_res type="Материал" kod="%6" kod_selvarn="" matokp_mashpred="" kod_ed="руб" naim="Прочие" rashod="1" k91_01="1" ves="0" trud_mash="0" sr_razrad="0" st_shasa="0"/>
</pvr_popr>)")
        .arg(number).arg(code).arg(labour).arg(wage).arg(grade).arg(otherCode);
}

QString Work(const QString& code, int section, const QString& kindMark, const QString& rates)
{
    return QStringLiteral(R"(<pvr kod_razd="%1" kod="%2" naim="" naim_ed="" nom_baz="1" priz_ukr="ПВР" sostav_pvr="" priz_stm="%3">%4</pvr>)")
        .arg(section).arg(code, kindMark, rates);
}

QString Collection(int code, const QString& works)
{
    return QStringLiteral(R"(<sbornik_pvr naim="" kod="%1" vid_rab="С">%2</sbornik_pvr>)").arg(code).arg(works);
}

// Works marked SR keep the file's wages, so the shares of "00-00" follow them.
QString RecalculationUpdate()
{
    return R"(<?xml version="1.0" encoding="windows-1251"?><kod_pvr base_typecode="2">)"
        + Collection(75, Work("75-02-001", 2, "SR",
                              Rate(1, "75-02-001", 1, 6.25, 2, "00-00") + Rate(2, "75-02-001", 1, 10, 2, "00-00 ")
                                  + Rate(3, "75-02-001", 0, 0, 0, "00-00"))
                             + Work("75-02-002", 86, "SR", Rate(1, "75-02-002", 1, 6.25, 2, "00-00")))
        + Collection(119, Work("119-01-001", 2, "SR", Rate(1, "119-01-001", 1, 6.25, 2, "00-00")))
        + Collection(110, Work("110-01-001", 2, "SR", Rate(1, "110-01-001", 1, 6.25, 2, "00-00")))
        + Collection(1, Work("01-02-001", 1, "",
                             Rate(1, "01-02-001", 10, 5, 2, "101-0001") + Rate(2, "01-02-001", 20, 5, 2, "101-0001")
                                 + Rate(3, "01-02-001", 30, 5, 0, "101-0001"))
                            + Work("91-01-001", 1, "", Rate(1, "91-01-001", 10, 7, 2, "101-0001")))
        + "</kod_pvr>";
}

using RecalculationTest = UpdateHostTest;

TEST_F(RecalculationTest, WagesAndOtherMaterialsFollowTheirRules)
{
    TFormUpdate& window = StartWindow();
    window.EdPatch->setText(WriteFile("upd13.xml", RecalculationUpdate()));
    window.BitCalc->click();

    const QStringList lines = Lines(window.MemoLog);
    const qsizetype start = lines.indexOf("Запустили расчет прочих");
    ASSERT_GE(start, 0) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.mid(start),
              (QStringList{"Запустили расчет прочих", "Пересчет зарплаты у работы 01-02-001",
                           "Пересчет зарплаты у работы 01-02-001", "Пересчет зарплаты у работы 01-02-001",
                           "Пересчет расхода у прочего материала 75-02-001 1",
                           "Пересчет расхода у прочего материала 75-02-001 3",
                           "Пересчет расхода у прочего материала 119-01-001 1",
                           "Обновили информацию о номере обновления", "Обновление завершенно!"}));
    EXPECT_TRUE(HostLines(Host->Log, llError).isEmpty());
    // Grade 2 earns 9.5 an hour; a rate without a grade calls the procedure with 0.
    EXPECT_EQ(Rows("select kod_pvr, n_tabl, zarpl from zarp where kod_pvr in ('01-02-001', '91-01-001') order by kod_pvr, n_tabl"),
              (QList<QStringList>{{"01-02-001", "1", "95"}, {"01-02-001", "2", "190"}, {"01-02-001", "3", "0"},
                                  {"91-01-001", "1", "7"}}));
    EXPECT_EQ(Rows("select kod_pvr, n_tabl, rashod from cnir where kod_cnir = '00-00' and kod_pvr in "
                   "('75-02-001', '75-02-002', '119-01-001', '110-01-001') order by kod_pvr, n_tabl"),
              (QList<QStringList>{{"110-01-001", "1", "1"}, {"119-01-001", "1", "0.19"}, {"75-02-001", "1", "0.13"},
                                  {"75-02-001", "2", "1"}, {"75-02-001", "3", "0"}, {"75-02-002", "1", "1"}}));
}

TEST_F(RecalculationTest, OracleWagesAreOneStatementPerWork)
{
    TFormUpdate& window = StartWindow();
    window.ChProch->setChecked(false);
    window.EdPatch->setText(WriteFile("upd13.xml", RecalculationUpdate()));
    window.BitCalc->click();
    window.SQLConnect.ConnectionName = "OracleConnection";
    window.SQLConnect.ClearTrace();
    window.MemoLog->clear();

    window.CalculateOthers();

    const QStringList trace = window.SQLConnect.Trace();
    const QStringList wageStatements = trace.filter(QRegularExpression("^update ZARP set zarpl = SR_RAZRAD2ZARPL\\(sr_razrad,"));
    ASSERT_EQ(wageStatements.size(), 2);
    EXPECT_EQ(wageStatements[0],
              "update ZARP set zarpl = SR_RAZRAD2ZARPL(sr_razrad,(select trud_rab                                     "
              "              from TRUDOZ                                                   where TRUDOZ.kod_pvr(+) = "
              "ZARP.kod_pvr                                                   and TRUDOZ.n_tabl(+) = ZARP.n_tabl       "
              "                                            and TRUDOZ.trud_rab is not NULL))                          "
              "                         where sr_razrad is not NULL and                                              "
              "     kod_pvr=:kod_pvr and kod_pvr not like '91%'");
    // Firebird has no such function: each work's failure is journalled and the walk goes on.
    const QStringList lines = Lines(window.MemoLog);
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(lines[1].startsWith("Ошибка при пересчете зарплаты у работы 01-02-001 "));
    EXPECT_TRUE(lines[2].startsWith("Ошибка при пересчете зарплаты у работы 91-01-001 "));
    // The consumption is bound as currency and the statement itself is common to both dialects.
    EXPECT_EQ(lines[3], "Пересчет расхода у прочего материала 75-02-001 1");
    EXPECT_EQ(Rows("select rashod from cnir where kod_pvr = '75-02-001' and n_tabl = 1 and kod_cnir = '00-00'"),
              QList<QStringList>{{"0.13"}});
    EXPECT_EQ(HostLines(Host->Log, llError).size(), 2);
}

} // namespace
