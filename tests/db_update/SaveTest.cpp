// Writing works, rates and resources of an update tree on a real database.
#include "UpdateTestHost.h"

#include "Classes.h"
#include "HostContract.h"
#include "Unit1.h"
#include "Unpvrs.h"

namespace {

const QString Header = R"(<?xml version="1.0" encoding="windows-1251"?>)";

QString Resource(const QString& type, const QString& code, const QString& name, const QString& group, double consumption)
{
    return QStringLiteral(R"(<popr_res type="%1" kod="%2" kod_selvarn="" matokp_mashpred="%4" kod_ed="шт" naim="%3" rashod="%5" k91_01="1" ves="0.00002" trud_mash="2" sr_razrad="4" st_shasa="0"/>)")
        .arg(type, code, name, group).arg(consumption);
}

class SaveTest : public UpdateHostTest {
protected:
    // Reads the document and writes it through a connection of its own.
    void Save(const QString& xml)
    {
        TStringList lines;
        lines.SetText(Header + xml);
        Tree = std::make_unique<kod_pvr>();
        Tree->DeSerialize(&lines);
        auto connection = Connect();
        Tree->SaveIntoDB(connection.get());
    }

    std::unique_ptr<kod_pvr> Tree;
};

TEST_F(SaveTest, RatesWriteLabourAndWagesOnlyWhenTheyHaveThem)
{
    TFormUpdate& window = StartWindow();
    Save(R"(<kod_pvr base_typecode="2"><sbornik_pvr naim="Сборник 1" kod="1" vid_rab="С">
<pvr kod_razd="1" kod="01-05-001" naim="Работа" naim_ed="" nom_baz="1" sostav_pvr="" priz_stm="">
<pvr_popr number="1" kod="01-05-001-01" naim="A" kod_er="" trud_rab="0" trud_mash="0" zarplata="0" razrad="0">
<tr r1="1" r2="0" r3="0" r4="0" r5="0" r5s="0" r6="0" r6s="0" r7s="0" r8s="0" r9s="0" r10s="0" r11s="0"/></pvr_popr>
<pvr_popr number="2" kod="01-05-001-2" naim="B" kod_er="" trud_rab="0" trud_mash="1.5" zarplata="0" razrad="3.2"/>
<pvr_popr number="3" kod="01-05-001-03" naim="C" kod_er="" trud_rab="2.123456" trud_mash="0" zarplata="7.5" razrad="0"><kt1>Базовая</kt1></pvr_popr>
</pvr></sbornik_pvr></kod_pvr>)");

    auto rows = [this](const char* sql) { return Rows(QString::fromUtf8(sql)); };
    EXPECT_EQ(rows("select n_tabl, trud_rab, trud_mash, r1, r11s from trudoz where kod_pvr = '01-05-001' order by n_tabl"),
              (QList<QStringList>{{"2", "", "1.5", "0", "0"}, {"3", "2.1235", "", "0", "0"}}));
    EXPECT_EQ(rows("select n_tabl, zarpl, sr_razrad from zarp where kod_pvr = '01-05-001' order by n_tabl"),
              (QList<QStringList>{{"2", "", "3.2"}, {"3", "7.5", ""}}));
    EXPECT_EQ(rows("select n_tabl, kod_tabl_1 from kod_tabl where kod_pvr = '01-05-001' order by n_tabl"),
              (QList<QStringList>{{"1", "01-05-001"}, {"2", "01-05-001"}, {"3", "Базовая"}}));
    EXPECT_EQ(Tree->GetItem(0)->GetItem(0)->GetItem(1)->kt1->Text(), "01-05-001");
    EXPECT_EQ(Lines(window.MemoLog), (QStringList{"Добавление работы 01-05-001", "Добавление поправок 01-05-001-01",
                                                  "Добавление поправок 01-05-001-2", "Добавление поправок 01-05-001-03"}));
    EXPECT_EQ(Host->Log, (QList<HostLogLine>{{llInfo, "Добавление работы 01-05-001"}}));
}

TEST_F(SaveTest, RenewedWorkTakesTheFilesCompositionAndNorms)
{
    StartWindow();
    Execute("insert into n_proc (kod_pvr, kod_mest) values ('01-01-001', 2)");
    Save(R"(<kod_pvr base_typecode="2">
<razdels><razdel kod="1" name=" Земля " ei="м3" k_nakl="0" vid_rab=" С "/></razdels>
<sbornik_pvr naim="Новое имя" kod="1" vid_rab="Р">
<pvr kod_razd="1" kod="01-01-001" naim="Разработка" naim_ed="1000 м3" nom_baz="1" sostav_pvr="  " priz_stm=""/>
<pvr kod_razd="1" kod="01-06-001  " naim="Новая" naim_ed="" nom_baz="1" sostav_pvr="Состав" priz_stm="">
<n_procs><n_proc kod_mest="3" n_p="12.34567" n_z="0" p_p="0" p_z="0" holost="0" nagr="0"/></n_procs></pvr>
</sbornik_pvr></kod_pvr>)");

    EXPECT_EQ(Rows("select naim_razd, koef_nakl, vid_rab from kod_razd where kod_razd = 1"),
              (QList<QStringList>{{"Земля", "0", "С"}}));
    EXPECT_EQ(Rows("select naim_sb, vid_rab from kod_sbor where kod_sb = 1"), (QList<QStringList>{{"Новое имя", "Р"}}));
    EXPECT_EQ(Rows("select kod_pvr, kol_stb, priz_for_kor from kod_pvr where kod_pvr in ('01-01-001', '01-06-001') order by kod_pvr"),
              (QList<QStringList>{{"01-01-001", "0", "1"}, {"01-06-001", "0", "1"}}));
    EXPECT_EQ(Rows("select kod_pvr, sostav_pvr from sost_pvr where kod_pvr in ('01-01-001', '01-06-001')"),
              (QList<QStringList>{{"01-06-001", "Состав"}}));
    // Norms follow the file under the work code as read, blanks included.
    EXPECT_EQ(Rows("select kod_pvr || '|', kod_mest, nakl_pzatr from n_proc where kod_pvr starting with '01-0'"),
              (QList<QStringList>{{"01-06-001  |", "3", "12.3457"}}));
    // The rates of a renewed work stay: only its own rows are replaced.
    EXPECT_EQ(Rows("select count(*) from kod_tabl where kod_pvr = '01-01-001'"), QList<QStringList>{{"2"}});
}

TEST_F(SaveTest, ResourcesKeepTheCatalogueAndTheirNorms)
{
    TFormUpdate& window = StartWindow();
    const QString material = "Материал";
    const QString machine = "Машина/механизм";
    Save(R"(<kod_pvr base_typecode="2"><sbornik_pvr naim="Сборник 75" kod="75" vid_rab="С">
<pvr kod_razd="2" kod="75-01-001" naim="Окраска" naim_ed="" nom_baz="1" sostav_pvr="" priz_stm="">
<pvr_popr number="1" kod="75-01-001-01" naim="Окраска масляными составами" kod_er="" trud_rab="0" trud_mash="0" zarplata="0" razrad="0">)"
         + Resource(material, "00-00", "Прочие", "", 0) + Resource(material, "101-0001", "Другое имя", "231", 0)
         + Resource(material, "101-0003", "Грунтовка", "999", 0.5) + Resource(material, "101-0003", "Грунтовка", "999", 0.7)
         + Resource("Неизвестный тип ресурса", "XXX", "Нечто", "", 1)
         + Resource(machine, "030102", "Экскаватор 1 м3", "0301", 0.00003) + Resource(machine, "030103", "Бульдозер", "0399", 0)
         + "</pvr_popr></pvr></sbornik_pvr></kod_pvr>");

    // A zero consumption removes an existing norm and writes none; catalogue entries are added anyway.
    EXPECT_EQ(Rows("select kod_cnir, rashod from cnir where kod_pvr = '75-01-001' and n_tabl = 1 order by kod_cnir"),
              (QList<QStringList>{{"101-0003", "0.7"}}));
    EXPECT_EQ(Rows("select kod_mash, rashod from mash where kod_pvr = '75-01-001'"), (QList<QStringList>{{"030102", "3E-5"}}));
    EXPECT_EQ(Rows("select naim_mat, kod_okp, kod_ed, sm_zena, ves from nom_mat where kod_mat in ('101-0001', '101-0003') order by kod_mat"),
              (QList<QStringList>{{"Краска масляная", "231", "кг", "-1", "1.2"}, {"Грунтовка", "?", "шт", "-1", "2E-5"}}));
    EXPECT_EQ(Rows("select kod_mash, kod_mash_pred, sr_razrad, trud from nom_mash where kod_mash in ('030102', '030103') order by kod_mash"),
              (QList<QStringList>{{"030102", "0301", "4", "2"}, {"030103", "888888", "4", "2"}}));
    EXPECT_EQ(Rows("select count(*) from nom_mat where kod_mat = 'XXX'"), QList<QStringList>{{"0"}});
    EXPECT_EQ(Lines(window.MemoLog),
              (QStringList{"Добавление работы 75-01-001", "Добавление поправок 75-01-001-01", " Добавили материал 101-0003 Грунтовка",
                           " Добавили машину 030102 Экскаватор 1 м3", " Добавили машину 030103 Бульдозер"}));
    const pvr_popr* rate = Tree->GetItem(0)->GetItem(0)->GetItem(0);
    EXPECT_EQ(rate->GetItem(2)->matokp_mashpred, "?");
    EXPECT_EQ(rate->GetItem(6)->matokp_mashpred, "888888");
}

TEST_F(SaveTest, AValueBeyondTheFixedPointRangeEndsTheSavingInsteadOfWritingAnotherNumber)
{
    StartWindow();
    const QString work = R"(<kod_pvr base_typecode="2"><sbornik_pvr naim="" kod="8" vid_rab="С">
<pvr kod_razd="1" kod="08-01-001" naim="" naim_ed="" nom_baz="1" sostav_pvr="" priz_stm="">%1</pvr></sbornik_pvr></kod_pvr>)";
    const QString rate = R"(<pvr_popr number="1" kod="08-01-001-01" naim="" kod_er="" trud_rab="%1" trud_mash="0" zarplata="%2" razrad="0">
<tr r1="%3" r2="0" r3="0" r4="0" r5="0" r5s="0" r6="0" r6s="0" r7s="0" r8s="0" r9s="0" r10s="0" r11s="0"/></pvr_popr>)";
    const struct {
        const char* Name;
        QString Xml;
        const char* Table;
    } cases[] = {
        {"labour", work.arg(rate.arg("1e15", "0", "0")), "trudoz"},
        {"labour by grade", work.arg(rate.arg("1", "0", "-1e15")), "trudoz"},
        {"wage", work.arg(rate.arg("0", "1E+16", "0")), "zarp"},
        {"overhead norm", work.arg(R"(<n_procs><n_proc kod_mest="1" n_p="1e300" n_z="0" p_p="0" p_z="0" holost="0" nagr="0"/></n_procs>)"), "n_proc"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_THROW(Save(c.Xml), Exception);
        EXPECT_EQ(Rows(QStringLiteral("select count(*) from %1 where kod_pvr = '08-01-001'").arg(c.Table)), QList<QStringList>{{"0"}});
    }
}

TEST_F(SaveTest, ATypeWithBlanksHasNoStatementAndEndsTheSaving)
{
    StartWindow();
    EXPECT_THROW(Save(R"(<kod_pvr base_typecode="2"><sbornik_pvr naim="" kod="75" vid_rab="С">
<pvr kod_razd="2" kod="75-01-001" naim="" naim_ed="" nom_baz="1" sostav_pvr="" priz_stm="">
<pvr_popr number="1" kod="75-01-001-01" naim="" kod_er="" trud_rab="0" trud_mash="0" zarplata="0" razrad="0">)"
                      + Resource(" Материал ", "101-0009", "Новый", "", 1) + "</pvr_popr></pvr></sbornik_pvr></kod_pvr>"),
                 Exception);
}

} // namespace
