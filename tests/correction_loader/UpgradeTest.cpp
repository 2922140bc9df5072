// The correction-table upgrade at the window's start: on an older-layout copy
// of the demo database, on an upgraded one, after a failure, and in the
// Oracle dialect (through the statement trace).
#include "LoaderTestHost.h"

#include "Umainform.h"
#include "Uprogressform.h"

namespace {

const QString StartLine = "Запущена задача расстановки интервалов поправок.";
const QString ProbeFailure = "Ошибка при выполнении проверки структуры таблиц - ";

const QStringList NPoprLines{
    "Запуск процедуры модификации таблицы N_POPR.",
    "Поле ID_POPR созданно.",
    "Поле ID_POPR заполнено.",
    "Поле ID_POPR not NULL.",
    "Тригер на добавление новой записи в N_POPR создан.",
    "Внешний ключ в PVR_POPR удален.",
    "Первичный ключ в N_POPR удален.",
    "Первичный ключ в N_POPR восстановлен.",
    "Создан уникальный ключ в N_POPR на KOD_POPR.",
    "Внешний ключ в PVR_POPR восстановлен.",
    "Таблица N_POPR успешно модифицированна.",
};
const QStringList GesnPoprLines{
    "Запуск процедуры создания таблицы GESN_POPR.", "Таблица создана.", "Primary Key создан.", "Foreign Key создан.",
    "Таблица GESN_POPR успешно созданна.",
};
const QStringList KodTablLines{
    "Запуск процедуры модификации таблицы KOD_TABL.",
    "Поле ID_GESN созданно.",
    "Поле ID_GESN заполнено.",
    "Поле ID_GESN not NULL.",
    "Тригер на добавление новой записи в KOD_TABL создан.",
    "Тригер на удаление записи в KOD_TABL создан.",
    "Таблица KOD_TABL успешно модифицированна.",
};

// The log lines with the database's part of the probe failures cut off.
QStringList WithoutProbeMessages(QStringList lines)
{
    for (QString& line : lines)
        if (line.startsWith(ProbeFailure))
            line = line.left(line.indexOf(" EM: ") + 5);
    return lines;
}

QString Probe(const QString& sql)
{
    return ProbeFailure + sql + " EM: ";
}

int CountOf(const QStringList& trace, const QString& prefix)
{
    int count = 0;
    for (const QString& sql : trace)
        count += sql.startsWith(prefix, Qt::CaseInsensitive) ? 1 : 0;
    return count;
}

using UpgradeTest = LoaderHostTest;

TEST_F(UpgradeTest, OlderLayoutIsUpgradedStepByStep)
{
    TfrmMainForm& window = StartWindow();

    const QStringList expected = QStringList{StartLine, Probe("select id_popr from n_popr")} + NPoprLines
                                 + QStringList{Probe("select id_popr from gesn_popr")} + GesnPoprLines
                                 + QStringList{Probe("select id_gesn from kod_tabl")} + KodTablLines;
    EXPECT_EQ(WithoutProbeMessages(LogTexts()), expected);
    // The probe line carries the database's message.
    EXPECT_GT(LogTexts()[1].size(), Probe("select id_popr from n_popr").size());
    EXPECT_TRUE(Journal(window).isEmpty());
    EXPECT_TRUE(window.bbLoadFile->isEnabled());

    auto db = Connect();
    // Existing rows got ids from the generators; new rows get them from the triggers.
    EXPECT_EQ(SelectRows(*db, "select kod_popr, id_popr from n_popr order by id_popr"),
              (QList<QStringList>{{"Д-1", "1"}, {"Д-2", "2"}}));
    Execute(*db, "insert into n_popr (kod_popr, naim_popr) values ('Д-9', 'новая')");
    EXPECT_EQ(SelectRows(*db, "select id_popr from n_popr where kod_popr = 'Д-9'"), QList<QStringList>{{"3"}});
    const QStringList ids = SelectRows(*db, "select count(*), count(distinct id_gesn), min(id_gesn) from kod_tabl").first();
    EXPECT_EQ(ids[0], ids[1]);
    EXPECT_EQ(ids[2], "1");
    Execute(*db, "insert into kod_tabl (kod_pvr, n_tabl, kod_tabl) values ('46-02-003', 9, '46-02-003-09')");
    EXPECT_EQ(SelectRows(*db, "select count(*) from kod_tabl where id_gesn is null"), QList<QStringList>{{"0"}});

    // Keys: GESN_POPR refers to the new id; PVR_POPR still to the code, now cascading.
    Execute(*db, "insert into gesn_popr (id_gesn, id_popr) select id_gesn, 1 from kod_tabl where kod_tabl = '46-02-003-09'");
    EXPECT_THROW(Execute(*db, "insert into gesn_popr (id_gesn, id_popr) values (1, 77)"), Exception);
    Execute(*db, "delete from kod_tabl where kod_tabl = '46-02-003-09'");
    EXPECT_EQ(SelectRows(*db, "select count(*) from gesn_popr"), QList<QStringList>{{"0"}});
    EXPECT_THROW(Execute(*db, "insert into n_popr (kod_popr, naim_popr) values ('Д-1', 'повтор')"), Exception);
    Execute(*db, "delete from n_popr where kod_popr = 'Д-1'");
    EXPECT_EQ(SelectRows(*db, "select count(*) from pvr_popr"), QList<QStringList>{{"0"}});
    EXPECT_THROW(Execute(*db, "update n_popr set id_popr = null where kod_popr = 'Д-2'"), Exception);
}

TEST_F(UpgradeTest, CyrillicMOfRateCodesBecomesLatinAtEveryStart)
{
    StartWindow();
    auto db = Connect();
    EXPECT_EQ(SelectRows(*db, "select kod_tabl, kod_tabl_1 from kod_tabl where kod_pvr = 'М47-03-001'"),
              (QList<QStringList>{{"M47-03-001-01", "M47-03-001-01"}}));
    EXPECT_EQ(SelectRows(*db, "select kod_tabl_1 from kod_tabl where kod_tabl = '46-02-003-01'"),
              QList<QStringList>{{"46-02-003-01"}});

    // A code that arrives later is replaced by the next start, without a log line;
    // the base code of such a row gets the Latin letter whatever it began with.
    Execute(*db, "insert into kod_tabl (kod_pvr, n_tabl, kod_tabl, kod_tabl_1) values ('М47-03-001', 2, 'М47-03-001-02', 'Х47')");
    Host->Log.clear();
    HostConnection.ClearTrace();
    StartWindow();
    EXPECT_EQ(LogTexts(), QStringList{StartLine});
    EXPECT_EQ(SelectRows(*db, "select kod_tabl, kod_tabl_1 from kod_tabl where n_tabl = 2 and kod_pvr = 'М47-03-001'"),
              (QList<QStringList>{{"M47-03-001-02", "M47"}}));
    EXPECT_EQ(HostConnection.Trace().value(1),
              "update kod_tabl set kod_tabl = 'M' || substr(kod_tabl, 2, len(kod_tabl)+1),"
                  + QString(41, ' ') + "kod_tabl_1 = 'M' || substr(kod_tabl_1, 2, len(kod_tabl_1)+1) where kod_tabl like 'М%'");
}

TEST_F(UpgradeTest, UpgradedDatabaseIsOnlyProbed)
{
    StartWindow();
    Host->Log.clear();
    HostConnection.ClearTrace();

    TfrmMainForm& second = StartWindow();

    EXPECT_EQ(LogTexts(), QStringList{StartLine});
    EXPECT_EQ(HostConnection.Trace(),
              (QStringList{"select * from kod_tabl where kod_tabl like 'М%'", "select id_popr from n_popr",
                           "select id_popr from gesn_popr", "select id_gesn from kod_tabl"}));
    EXPECT_TRUE(second.bbLoadFile->isEnabled());
}

TEST_F(UpgradeTest, FailedStepStopsTheUpgradeAndIsNotResumed)
{
    auto db = Connect();
    Execute(*db, "alter table pvr_popr drop constraint FK_PVR_POPR_KOD_POPR");
    db->Close();

    TfrmMainForm& window = StartWindow();

    EXPECT_TRUE(MessageBoxes().isEmpty());
    EXPECT_TRUE(window.isVisible());
    EXPECT_EQ(Journal(window), (QStringList{"Возникли ошибки при изменении структуры БД.", "Выполнение программы остановленно!"}));
    EXPECT_FALSE(window.bbLoadFile->isEnabled());
    EXPECT_FALSE(window.bbStart->isEnabled());
    EXPECT_TRUE(window.bbClose->isEnabled());
    const QStringList log = LogTexts();
    ASSERT_GE(log.size(), 2);
    EXPECT_EQ(log[log.size() - 2], "Тригер на добавление новой записи в N_POPR создан.");
    EXPECT_TRUE(log.last().startsWith("Возникли ошибки при изменении структуры БД - "));
    EXPECT_TRUE(log.last().contains("FK_PVR_POPR_KOD_POPR")) << log.last().toStdString();
    // What ran stays: the column is there and filled.
    db->Open();
    EXPECT_EQ(SelectRows(*db, "select count(*) from n_popr where id_popr is not null"), QList<QStringList>{{"2"}});

    // The probe finds the column now: the keys of N_POPR are never made, so
    // the link table cannot refer to the id and the upgrade stops there.
    Host->Log.clear();
    HostConnection.ClearTrace();
    TfrmMainForm& second = StartWindow();
    EXPECT_EQ(CountOf(HostConnection.Trace(), "ALTER TABLE N_POPR"), 0);
    EXPECT_EQ(CountOf(HostConnection.Trace(), "ALTER TABLE GESN_POPR ADD CONSTRAINT FK_GESN_POPR_KOD_POPR"), 1);
    EXPECT_FALSE(second.bbLoadFile->isEnabled());
}

TEST_F(UpgradeTest, OtherDialectsStopAtTheirFirstStatementThatFirebirdRefuses)
{
    struct Case {
        QString ConnectionName;
        QStringList TraceAfterProbe;
    };
    const Case cases[] = {
        {"OracleConnection",
         {"ALTER TABLE N_POPR ADD ID_POPR NUMERIC(18,0)",
          "CREATE SEQUENCE SQ_N_POPR START WITH 1 MAXVALUE 1E27 MINVALUE 1 NOCYCLE CACHE 20 ORDER"}},
        // An unknown dialect has no texts at all.
        {"OtherConnection", {"ALTER TABLE N_POPR ADD ID_POPR NUMERIC(18,0)", ""}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.ConnectionName.toStdString());
        TestDatabase db;
        // Without Cyrillic codes the letter replacement sends no update.
        Execute(*db.Connect(), "delete from kod_tabl where kod_tabl like 'М%'");
        TSQLConnection connection;
        db.Configure(connection, c.ConnectionName);
        TfrmMainForm window(&HostApplication, &connection, Host.get());
        Host->Log.clear();

        window.UpgradeDatabaseStructure();

        EXPECT_EQ(connection.Trace(), QStringList({"select * from kod_tabl where kod_tabl like 'М%'",
                                                   "select id_popr from n_popr"})
                                          + c.TraceAfterProbe);
        const QStringList log = LogTexts();
        ASSERT_EQ(log.size(), 5);
        EXPECT_EQ(log[1], NPoprLines[0]);
        EXPECT_EQ(log[2], NPoprLines[1]);
        EXPECT_EQ(log[3], "Ошибка при создании генератора.");
        EXPECT_TRUE(log[4].startsWith("Возникли ошибки при изменении структуры БД - "));
        EXPECT_FALSE(window.bbLoadFile->isEnabled());
    }
}

TEST_F(UpgradeTest, OracleStepsSendTheirOwnTexts)
{
    TSQLConnection connection;
    Db.Configure(connection, "OracleConnection");
    TfrmMainForm window(&HostApplication, &connection, Host.get());
    window.InitDDLTexts();
    auto progress = std::make_unique<TfrmProgress>(nullptr);

    // Firebird refuses each Oracle text; the trace shows what was sent.
    EXPECT_THROW(window.CreateTableGesnPopr(progress.get()), Exception);
    EXPECT_THROW(window.GetNextIdPopr(), Exception);
    EXPECT_THROW(window.GetNextIdGesn(), Exception);
    EXPECT_THROW(window.ModifyTableKodTabl(progress.get()), Exception);
    EXPECT_THROW(window.ReplaceCyrillicM(), Exception);
    EXPECT_EQ(connection.Trace(),
              (QStringList{
                  "CREATE TABLE GESN_POPR (          ID_GESN  NUMBER(18,0) NOT NULL,         ID_POPR  NUMBER(18,0) NOT NULL)",
                  "select SQ_N_POPR.NextVal as id from DUAL",
                  "select SQ_KOD_TABL.NextVal as id from DUAL",
                  "ALTER TABLE KOD_TABL ADD ID_GESN NUMERIC(18,0)",
                  "CREATE SEQUENCE SQ_KOD_TABL START WITH 1 MAXVALUE 1E27 MINVALUE 1 NOCYCLE CACHE 20 ORDER",
                  "select * from kod_tabl where kod_tabl like 'М%'",
                  "update kod_tabl set kod_tabl = 'M' || substr(kod_tabl, 2, length(kod_tabl)),"
                      + QString(41, ' ')
                      + "kod_tabl_1 = 'M' || substr(kod_tabl_1, 2, length(kod_tabl_1)) where kod_tabl like 'М%'",
              }));
    EXPECT_EQ(progress->ProgressBar1->value(), 0);
}

} // namespace
