// The rate update run: acceptance of the update number, its steps on a real
// database copy, the transaction of the save and the uncaught failures.
#include "UpdateTestHost.h"

#include "Cp1251.h"
#include "HostContract.h"
#include "Unit1.h"

#include <QFile>
#include <QRegularExpression>
#include <algorithm>

namespace {

const QString Loading13 = "Загружается обновление № 13";
const QString Widened = "Измененили длину поля naim_pvr ";
const QString Checking = "Проверка на совпадение набора расценок с базой";
const QString Saved = "Сохранение в БД";
const QString NumberStored = "Обновили информацию о номере обновления";
const QString Finished = "Обновление завершенно!";
const QString EmptyUpdate = R"(<?xml version="1.0" encoding="windows-1251"?><kod_pvr base_typecode="2"/>)";

QString DemoUpdate()
{
    QFile file(QStringLiteral(QUORVANT_SCHEMA_DIR "/demo/upd13.xml"));
    return file.open(QIODevice::ReadOnly) ? FromCp1251(file.readAll()) : QString();
}

// A collection 1 holding one new work whose second rate has a resource without a type.
QString UpdateFailingHalfway()
{
    return R"(<?xml version="1.0" encoding="windows-1251"?>
<kod_pvr base_typecode="2">
<razdels><razdel kod="7" name="Новый раздел" ei="" k_nakl="1" vid_rab=""/></razdels>
<sbornik_pvr naim="Сборник 1" kod="1" vid_rab="С">
<pvr kod_razd="1" kod="01-09-001" naim="Новая работа" naim_ed="м3" nom_baz="1" priz_ukr="ПВР" sostav_pvr="Состав" priz_stm="">
<pvr_popr number="1" kod="01-09-001-01" naim="Первая" kod_er="" trud_rab="1" trud_mash="0" zarplata="5" razrad="2"/>
<pvr_popr number="2" kod="01-09-001-02" naim="Вторая" kod_er="" trud_rab="1" trud_mash="0" zarplata="5" razrad="2">
<popr_res kod="101-0001" rashod="1" k91_01="1" ves="0" trud_mash="0" sr_razrad="0" st_shasa="0"/>
</pvr_popr>
</pvr>
</sbornik_pvr>
</kod_pvr>)";
}

class UpdateRunTest : public UpdateHostTest {
protected:
    // Opens the window, names the file and presses the run button.
    TFormUpdate& Run(const QString& path, bool recalculate = false, bool renumber = false)
    {
        TFormUpdate& window = FormUpdate ? *FormUpdate : StartWindow();
        window.EdPatch->setText(path);
        window.ChProch->setChecked(recalculate);
        window.CheckBox1->setChecked(renumber);
        window.BitCalc->click();
        return window;
    }
    void CloseWindow()
    {
        SendMessage(FormUpdate->Handle(), WM_CLOSE, 0, 0);
        ProcessDeletes();
    }
    QString StoredNumber() { return Rows("select real_val from all_pok")[0][0]; }
    // Every row of the tables an update writes, each table sorted.
    QList<QList<QStringList>> BaseRows()
    {
        QList<QList<QStringList>> rows;
        for (const char* table : {"kod_razd", "kod_sbor", "kod_pvr", "sost_pvr", "n_proc", "kod_tabl", "trudoz", "zarp",
                                  "cnir", "mash", "nom_mat", "nom_mash"}) {
            rows << Rows(QStringLiteral("select * from ") + QLatin1String(table));
            std::sort(rows.last().begin(), rows.last().end());
        }
        return rows;
    }
};

TEST_F(UpdateRunTest, ChoosingTheFileOnlyNamesIt)
{
    TFormUpdate& window = StartWindow();
    const QString path = WriteFile("upd13.xml", EmptyUpdate);
    Ui.AnswerFileDialog(path);

    window.BtnPatch->click();
    // A cancelled choice keeps the name.
    window.BtnPatch->click();

    const QList<UiCall> dialogs = Ui.CallsOf(UiCallKind::FileDialog);
    ASSERT_EQ(dialogs.size(), 2);
    EXPECT_EQ(dialogs.first().FileRequest.Filter, "(*.xml)|*.xml");
    EXPECT_FALSE(dialogs.first().FileRequest.Save);
    EXPECT_EQ(window.EdPatch->text(), path);
    EXPECT_TRUE(Lines(window.MemoLog).isEmpty());
    EXPECT_EQ(window.SQLConnect.Trace().size(), 1);
    EXPECT_EQ(StoredNumber(), "12");
}

TEST_F(UpdateRunTest, DemoUpdateIsWrittenAndItsNumberStored)
{
    TFormUpdate& window = Run(WriteFile("upd13.xml", DemoUpdate()));

    EXPECT_EQ(Lines(window.MemoLog),
              (QStringList{Loading13, Widened, Checking,
                           "У работы 06-01-001 набор расценок не совпадает с базой 06-01-001-01",
                           "Добавление работы 75-01-001", "Добавление поправок 75-01-001-01",
                           " Добавили материал 101-0002 Олифа", "Добавление работы 06-01-001",
                           "Добавление поправок 06-01-001-01", " Добавили машину 400099 Автомобиль бортовой", Saved,
                           NumberStored, Finished}));
    EXPECT_EQ(HostLines(Host->Log, llInfo),
              (QStringList{Widened, Checking, "У работы 06-01-001 набор расценок не совпадает с базой 06-01-001-01",
                           "Добавление работы 75-01-001", "Добавление работы 06-01-001", Saved, NumberStored}));
    EXPECT_TRUE(HostLines(Host->Log, llError).isEmpty());
    EXPECT_TRUE(MessageBoxes().isEmpty());
    EXPECT_EQ(StoredNumber(), "13");

    // Sections and collections: updated in place or added.
    EXPECT_EQ(Rows("select kod_razd, naim_razd, koef_nakl from kod_razd order by kod_razd"),
              (QList<QStringList>{{"1", "Земляные работы", "1"}, {"2", "Малярные работы", "1.05"}, {"3", "Бетонные работы", "1"}}));
    EXPECT_EQ(Rows("select kod_sb, naim_sb from kod_sbor where kod_sb in (1, 6, 75) order by kod_sb"),
              (QList<QStringList>{{"1", "Сборник 1. Земляные работы"}, {"6", "Сборник 6. Бетонные работы"},
                                  {"75", "Сборник 75. Отделочные работы"}}));
    // Works: the renewed one takes the file's values; compositions and norms follow the file.
    EXPECT_EQ(Rows("select kod_pvr, naim_pvr, kod_sb, kol_stb, priz_for_kor from kod_pvr "
                   "where kod_pvr in ('01-01-001', '06-01-001', '75-01-001') order by kod_pvr"),
              (QList<QStringList>{{"01-01-001", "Разработка грунта экскаватором", "1", "2", "0"},
                                  {"06-01-001", "Устройство бетонной подготовки", "6", "1", "1"},
                                  {"75-01-001", "Окраска поверхностей масляными составами", "75", "1", "1"}}));
    EXPECT_EQ(Rows("select kod_pvr, sostav_pvr from sost_pvr order by kod_pvr"),
              (QList<QStringList>{{"01-01-001", "Разработка грунта с погрузкой"}, {"75-01-001", "Подготовка и окраска поверхностей"}}));
    EXPECT_EQ(Rows("select kod_pvr, nakl_pzatr, kod_mest from n_proc order by kod_pvr"),
              (QList<QStringList>{{"01-01-001", "10", "1"}, {"75-01-001", "12.5", "1"}}));
    EXPECT_EQ(Rows("select f.rdb$character_length from rdb$relation_fields rf join rdb$fields f on f.rdb$field_name = "
                   "rf.rdb$field_source where rf.rdb$relation_name = 'KOD_PVR' and rf.rdb$field_name = 'NAIM_PVR'"),
              (QList<QStringList>{{"400"}}));
    // Rates: base rate codes from kt1 or from the code; a renewed rate's labour and wages go with it and come again.
    EXPECT_EQ(Rows("select kod_pvr, n_tabl, kod_tabl, kod_tabl_1 from kod_tabl where kod_pvr in ('06-01-001', '75-01-001') order by kod_pvr"),
              (QList<QStringList>{{"06-01-001", "1", "06-01-001-01", "06-01-001"}, {"75-01-001", "1", "75-01-001-01", "75-01-001"}}));
    EXPECT_EQ(Rows("select trud_rab, r2 from trudoz where kod_pvr = '75-01-001'"), (QList<QStringList>{{"8", "8"}}));
    EXPECT_EQ(Rows("select zarpl, sr_razrad from zarp where kod_pvr = '75-01-001'"), (QList<QStringList>{{"6.25", "2"}}));
    EXPECT_EQ(Rows("select trud_rab, trud_mash, r3 from trudoz where kod_pvr = '06-01-001'"),
              (QList<QStringList>{{"180", "18", "180"}}));
    EXPECT_EQ(Rows("select zarpl, sr_razrad from zarp where kod_pvr = '06-01-001'"), (QList<QStringList>{{"", "3"}}));
    // Resources: norms renewed, added or (tiny) bound as text; new catalogue entries with defaults.
    EXPECT_EQ(Rows("select kod_cnir, rashod from cnir where kod_pvr = '75-01-001' order by kod_cnir"),
              (QList<QStringList>{{"00-00", "0.1"}, {"101-0001", "1.5"}, {"101-0002", "0.35"}}));
    EXPECT_EQ(Rows("select kod_mash, rashod from mash where kod_pvr = '06-01-001' order by kod_mash"),
              (QList<QStringList>{{"030101", "1.25"}, {"400099", "3E-5"}}));
    EXPECT_EQ(Rows("select kod_okp, kod_ed, sm_zena, ves from nom_mat where kod_mat = '101-0002'"),
              (QList<QStringList>{{"231", "кг", "-1", "0.95"}}));
    EXPECT_EQ(Rows("select naim_mash, kod_mash_pred, st_shasa, zarp_mash from nom_mash where kod_mash = '400099'"),
              (QList<QStringList>{{"Автомобиль бортовой", "888888", "-1", "-1"}}));
    EXPECT_EQ(Rows("select count(*) from nom_mash where kod_mash in ('030101', '400099')"), QList<QStringList>{{"2"}});
}

TEST_F(UpdateRunTest, DemoUpdateWithTheWindowsDefaultsRunsCleanAndAgainLeavesTheSameRows)
{
    const QString path = WriteFile("upd13.xml", DemoUpdate());
    QList<QList<QStringList>> afterFirst;
    for (int run = 1; run <= 2; ++run) {
        SCOPED_TRACE(run);
        TFormUpdate& window = StartWindow();
        ASSERT_TRUE(window.ChProch->isChecked());
        ASSERT_FALSE(window.CheckBox1->isChecked());
        window.EdPatch->setText(path);
        window.BitCalc->click();

        const QStringList lines = Lines(window.MemoLog);
        EXPECT_EQ(lines.filter("Ошибка"), QStringList()) << lines.join('\n').toStdString();
        EXPECT_EQ(lines.last(), Finished);
        EXPECT_TRUE(HostLines(Host->Log, llError).isEmpty());
        if (run == 1)
            afterFirst = BaseRows();
        else
            EXPECT_EQ(BaseRows(), afterFirst);
        CloseWindow();
    }
    // The recalculation took the rate's one wage row: grade 2 earns 9.5 an hour for 8 hours.
    EXPECT_EQ(Rows("select zarpl from zarp where kod_pvr = '75-01-001'"), QList<QStringList>{{"76"}});
    EXPECT_EQ(Rows("select rashod from cnir where kod_pvr = '75-01-001' and kod_cnir = '00-00'"), QList<QStringList>{{"1.52"}});
}

TEST_F(UpdateRunTest, SaveSeesARateThatAnotherUserCommittedMeanwhileAndRenewsIt)
{
    Execute("delete from kod_tabl where kod_pvr = '75-01-001'");
    TFormUpdate& window = StartWindow();
    bool started = false;
    bool inserted = false;
    // The other user commits the rate once the save's transaction has begun.
    window.SQLConnect.SetStatementObserver([&](const TStatementEvent& event) {
        if (event.EventKind == TStatementEvent::StartTransaction)
            started = true;
        else if (started && !inserted && event.EventKind == TStatementEvent::Execute) {
            inserted = true;
            Execute("insert into kod_tabl (kod_pvr, n_tabl, kod_tabl, naim_tabl) "
                                "values ('75-01-001', 1, '75-01-001-01', 'Чужая')");
        }
    });

    Run(WriteFile("upd13.xml", DemoUpdate()));
    window.SQLConnect.SetStatementObserver({});

    ASSERT_TRUE(inserted);
    const QStringList lines = Lines(window.MemoLog);
    EXPECT_EQ(lines.filter("Ошибка"), QStringList()) << lines.join('\n').toStdString();
    EXPECT_EQ(lines.last(), Finished);
    EXPECT_EQ(StoredNumber(), "13");
    EXPECT_EQ(Rows("select kod_tabl, kod_tabl_1 from kod_tabl where kod_pvr = '75-01-001'"),
              (QList<QStringList>{{"75-01-001-01", "75-01-001"}}));
}

TEST_F(UpdateRunTest, UpdateNumberIsAcceptedOnlyInItsPlace)
{
    struct Case {
        int Stored;
        QString File;
        bool Work40001;
        QStringList Refusal;  // empty: accepted
        QString StoredAfter;
    };
    const QString Later = "  имеет более позднюю версию, чем проведенные обновления!  Загрузить обновление невозможно!";
    const Case cases[] = {
        {3, "upd04.xml", false, {}, "4"},
        {3, "upd03.xml", false, {}, "3"},
        {3, "upd02.xml", false, {"Загружается обновление № 02", " Загружаемое  обновление № 02" + Later}, "3"},
        {3, "upd06.xml", false, {"Загружается обновление № 06", "Загрузить обновление № 06 невозможно! Загрузите ранее вышедшие!"}, "3"},
        {3, "upd123.xml", false, {"Загружается обновление № 23", "Загрузить обновление № 23 невозможно! Загрузите ранее вышедшие!"}, "3"},
        {0, "update2.xml", true, {}, "2"},
        {0, "update2.xml", false, {"Загружается обновление № 2", "Загрузить обновление № 2 невозможно! Загрузите ранее вышедшие!"}, "0"},
        {0, "upd01.xml", false, {}, "1"},
        {0, "update0.xml", false, {}, "0"},
        {3, "upd.xml", false, {}, "3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.File.toStdString() + " over " + std::to_string(c.Stored));
        Execute(QStringLiteral("update all_pok set real_val = '%1'").arg(c.Stored));
        Execute(c.Work40001 ? "insert into kod_pvr (kod_pvr, naim_pvr) values ('40001', 'Работа')"
                            : "delete from kod_pvr where kod_pvr = '40001'");

        TFormUpdate& window = Run(WriteFile(c.File, EmptyUpdate));

        const QStringList lines = Lines(window.MemoLog);
        if (c.Refusal.isEmpty()) {
            ASSERT_FALSE(lines.isEmpty());
            EXPECT_EQ(lines.last(), Finished);
            EXPECT_EQ(lines.contains(NumberStored), c.File != "upd.xml");
        } else {
            EXPECT_EQ(lines, c.Refusal);
        }
        EXPECT_EQ(StoredNumber(), c.StoredAfter);
        CloseWindow();
    }
    EXPECT_TRUE(MessageBoxes().isEmpty());
}

TEST_F(UpdateRunTest, FileWithoutNumberRunsEveryStepButStoresNothing)
{
    TFormUpdate& window = Run(WriteFile("upd.xml", EmptyUpdate));

    EXPECT_EQ(Lines(window.MemoLog),
              (QStringList{"Загружается обновление ", Widened, Checking, Saved, Finished}));
    EXPECT_EQ(StoredNumber(), "12");
}

TEST_F(UpdateRunTest, FirstStoredNumberIsInserted)
{
    Execute("delete from all_pok");

    TFormUpdate& window = Run(WriteFile("upd01.xml", EmptyUpdate));

    EXPECT_EQ(Lines(window.MemoLog).last(), Finished);
    EXPECT_EQ(Rows("select pokazatel, real_val from all_pok"), (QList<QStringList>{{"№v", "1"}}));
}

TEST_F(UpdateRunTest, OnlyAnUpdatableBaseIsUpdated)
{
    const std::pair<const char*, QStringList> cases[] = {
        {"update name_base set type_code = 3", {}},
        {"update name_base set type_code = 1", {"Обновление невозможно! Обновляемая база в другом уровне цен!"}},
    };
    for (const auto& [statement, lines] : cases) {
        SCOPED_TRACE(statement);
        Execute(statement);
        TFormUpdate& window = Run(WriteFile("upd13.xml", DemoUpdate()));
        EXPECT_EQ(Lines(window.MemoLog), lines);
        EXPECT_EQ(StoredNumber(), "12");
        CloseWindow();
    }
    // Without a file name nothing happens at all.
    TFormUpdate& window = Run(QString());
    EXPECT_TRUE(Lines(window.MemoLog).isEmpty());
    EXPECT_EQ(window.SQLConnect.Trace().size(), 1);
}

TEST_F(UpdateRunTest, FailedSaveLeavesNothingAndTheUpdateIsNotApplied)
{
    // The base refuses the second work's rate, after the first work, its rate and a new material are written.
    Execute("create exception injected_failure 'injected failure'");
    Execute("create trigger kod_tabl_refuses for kod_tabl before insert as begin "
            "if (new.kod_tabl = '06-01-001-01') then exception injected_failure; end");
    const struct {
        const char* Name;
        QString Xml;
        QStringList Saving;  // the lines of the save before its failure
        QString Failure;
    } cases[] = {
        {"the base refuses a row", DemoUpdate(),
         {"У работы 06-01-001 набор расценок не совпадает с базой 06-01-001-01", "Добавление работы 75-01-001",
          "Добавление поправок 75-01-001-01", " Добавили материал 101-0002 Олифа", "Добавление работы 06-01-001"},
         "injected failure"},
        {"a resource has no type", UpdateFailingHalfway(),
         {"У работы 01-09-001 набор расценок не совпадает с базой 01-09-001-01",
          "У работы 01-09-001 набор расценок не совпадает с базой 01-09-001-02", "Добавление работы 01-09-001",
          "Добавление поправок 01-09-001-01", "Добавление поправок 01-09-001-02"},
         "POPR_RES::GetType() - Неизвестный тип ресурса"},
    };
    const QList<QList<QStringList>> before = BaseRows();
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Host->Log.clear();
        TFormUpdate& window = Run(WriteFile("upd13.xml", c.Xml), true);

        const QStringList lines = Lines(window.MemoLog);
        ASSERT_EQ(lines.size(), 3 + c.Saving.size() + 2) << lines.join('\n').toStdString();
        EXPECT_EQ(lines.mid(0, 3), (QStringList{Loading13, Widened, Checking}));
        EXPECT_EQ(lines.mid(3, c.Saving.size()), c.Saving);
        const QString failure = lines[lines.size() - 2];
        EXPECT_TRUE(failure.startsWith("Ошибка сохранении в базу данных ")) << failure.toStdString();
        EXPECT_TRUE(failure.contains(c.Failure)) << failure.toStdString();
        EXPECT_EQ(lines.last(), "Обновление не применено.");
        EXPECT_EQ(HostLines(Host->Log, llError), QStringList{failure});
        EXPECT_EQ(HostLines(Host->Log, llInfo).filter(QRegularExpression("Сохранение в БД|Запустили|Пересчет|Обновили")), QStringList());
        // Nothing of the tree, no recalculated value and no new number.
        EXPECT_EQ(BaseRows(), before);
        EXPECT_EQ(StoredNumber(), "12");
        CloseWindow();
    }
}

TEST_F(UpdateRunTest, FailuresOutsideTheStepsStopTheRunAndAreShown)
{
    const struct {
        const char* Name;
        QString Path;
        QString Message;
    } cases[] = {
        {"missing file", Files.filePath("upd13.xml"), "Cannot open file"},
        {"unknown resource type", WriteFile("bad13.xml", QString(UpdateFailingHalfway()).replace("<popr_res ", "<popr_res type=\"Материалы\" ")),
         "POPR_RES::PutType() - Неизвестный тип ресурса"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Name);
        Ui.ClearCalls();
        TFormUpdate& window = Run(c.Path);
        EXPECT_EQ(Lines(window.MemoLog), (QStringList{Loading13, Widened, Checking}));
        ASSERT_EQ(MessageBoxes().size(), 1);
        EXPECT_TRUE(MessageBoxes().first().Text.contains(c.Message)) << MessageBoxes().first().Text.toStdString();
        EXPECT_EQ(StoredNumber(), "12");
        EXPECT_EQ(Rows("select count(*) from kod_pvr where kod_pvr = '01-09-001'"), QList<QStringList>{{"0"}});
        CloseWindow();
    }
}

TEST_F(UpdateRunTest, SecondRunComparesWithTheNumberReadAtTheStart)
{
    TFormUpdate& window = Run(WriteFile("upd13.xml", EmptyUpdate));
    ASSERT_EQ(StoredNumber(), "13");
    window.MemoLog->clear();

    Run(WriteFile("upd14.xml", EmptyUpdate));

    EXPECT_EQ(Lines(window.MemoLog), (QStringList{"Загружается обновление № 14",
                                                  "Загрузить обновление № 14 невозможно! Загрузите ранее вышедшие!"}));
    EXPECT_EQ(window.Label2->text(), "Номер предыдущего обновления 12");
}

TEST_F(UpdateRunTest, RenumberingJournalsTheCodesItSelects)
{
    Execute("insert into kod_tabl (kod_pvr, n_tabl, kod_tabl) values ('75-01-001', 2, '75-01-001-3Г')");
    Execute("insert into kod_tabl (kod_pvr, n_tabl, kod_tabl) values ('75-01-001', 3, '75-01-001-12')");

    TFormUpdate& window = Run(WriteFile("upd13.xml", EmptyUpdate), false, true);

    const QStringList lines = Lines(window.MemoLog);
    ASSERT_GE(lines.size(), 4);
    EXPECT_EQ(lines[1], "Проводится обновление поправок");
    EXPECT_EQ(lines[2], "Изменили поправку 01-01-001-2 на 01-01-001-02");
    EXPECT_EQ(lines[3], "Изменили поправку 75-01-001-3Г на 75-01-001-03Г");
    EXPECT_EQ(lines[4], Widened);
    EXPECT_EQ(lines.filter("Изменили поправку").size(), 2);
    EXPECT_EQ(Rows("select count(*) from kod_tabl where kod_tabl in ('01-01-001-01', '01-01-001-02', '75-01-001-01', "
                   "'75-01-001-03Г', '75-01-001-12')"),
              QList<QStringList>{{"5"}});
    EXPECT_EQ(Rows("select count(*) from kod_tabl where kod_tabl in ('01-01-001-2', '75-01-001-3Г')"),
              QList<QStringList>{{"0"}});
}

TEST_F(UpdateRunTest, RenumberingWithNothingToChangeWritesOnlyItsHeading)
{
    Execute("delete from kod_tabl where kod_tabl = '01-01-001-2'");

    TFormUpdate& window = Run(WriteFile("upd13.xml", EmptyUpdate), false, true);

    EXPECT_EQ(Lines(window.MemoLog).mid(0, 3), (QStringList{Loading13, "Проводится обновление поправок", Widened}));
}

TEST_F(UpdateRunTest, OracleStatementsOfTheRun)
{
    TFormUpdate& window = StartWindow();
    window.SQLConnect.ConnectionName = "OracleConnection";
    window.SQLConnect.ClearTrace();

    window.WidenWorkName();
    EXPECT_THROW(window.UpdateCorrectionCodes(), Exception);

    const QStringList trace = window.SQLConnect.Trace();
    ASSERT_EQ(trace.size(), 2);
    EXPECT_EQ(trace[0], "ALTER TABLE KOD_PVR MODIFY NAIM_PVR VARCHAR2(400)");
    EXPECT_EQ(trace[1],
              "select kod_tabl,                        substr(kod_tabl, 1, instr(kod_tabl,'-',-1))||'0'||substr(kod_tabl, "
              "instr(kod_tabl,'-',-1)+1,2)                        as kod_tabl_new                        from kod_tabl   "
              "                     where substr(kod_tabl, instr(kod_tabl,'-',-1)+1,2)                        in "
              "('1','2','3','4','5','6','7','8','9', '1Г','2Г','3Г','4Г','5Г','6Г','7Г','8Г','9Г')");
    const QStringList lines = Lines(window.MemoLog);
    ASSERT_EQ(lines.size(), 2);
    EXPECT_TRUE(lines[0].startsWith("Ошибка при изменении длины поля naim_pvr "));
    EXPECT_EQ(lines[1], "Проводится обновление поправок");
}

} // namespace
