// The host program itself, started as a user starts it.
#include "TestDatabase.h"
#include "VirtualDisplay.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QDir>
#include <QStandardPaths>
#include <QThread>
#include <csignal>
#include <gtest/gtest.h>

namespace {

struct StopCase {
    const char* Name;
    bool DatabaseOpens;
    int Signal;
};

void PrintTo(const StopCase& stop, std::ostream* out)
{
    *out << stop.Name;
}

class HostStop : public ::testing::TestWithParam<StopCase> {};

// Starts the host program with settings of its own in dir: the database and
// the modules folder given, its log in dir; the variables go into its environment.
void StartHost(QProcess& host, const QTemporaryDir& dir, const QString& database, const QString& modulesFolder,
               const QList<QPair<QString, QString>>& variables)
{
    const QString settings = dir.filePath(QStringLiteral("quorvant.ini"));
    {
        QSettings ini(settings, QSettings::IniFormat);
        ini.setValue("Connection/Database", database);
        ini.setValue("Host/ModulesFolder", modulesFolder);
    }
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    for (const auto& [name, value] : variables)
        environment.insert(name, value);
    host.setProcessEnvironment(environment);
    host.start(QStringLiteral(QUORVANT_PROGRAM), {QStringLiteral("--settings"), settings});
}

const QList<QPair<QString, QString>> Offscreen = {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen")}};

// On the virtual display, as on a user's.
QList<QPair<QString, QString>> OnDisplay(const VirtualDisplay& display)
{
    return {{QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb")}, {QStringLiteral("DISPLAY"), display.Name()}};
}

// Waits until the host's log holds the text; false when the host ended or the wait ran out.
bool WaitForLogLine(const QProcess& host, const QString& logFile, const QString& text, int seconds = 60)
{
    for (int attempt = 0; attempt < seconds * 20 && host.state() == QProcess::Running; ++attempt) {
        QFile log(logFile);
        if (log.open(QIODevice::ReadOnly) && QString::fromUtf8(log.readAll()).contains(text))
            return true;
        QThread::msleep(50);
    }
    return false;
}

// A stop signal ends the host, also while its start-up box about the database is shown.
TEST_P(HostStop, StopSignalEndsTheHost)
{
    const StopCase& stop = GetParam();
    QTemporaryDir dir;
    TestDatabase database;
    QProcess host;
    StartHost(host, dir, stop.DatabaseOpens ? database.FileName() : dir.filePath(QStringLiteral("missing/q.fdb")),
              dir.path(), Offscreen);
    ASSERT_TRUE(host.waitForStarted()) << host.errorString().toStdString();

    const QString started = stop.DatabaseOpens ? QStringLiteral("Открыта база данных")
                                               : QStringLiteral("Не удалось открыть базу данных");
    ASSERT_TRUE(WaitForLogLine(host, dir.filePath(QStringLiteral("quorvant.log")), started));
    ::kill(pid_t(host.processId()), stop.Signal);

    // Only a hung host takes this long; a healthy one ends at once.
    const bool ended = host.waitForFinished(30000);
    if (!ended) {
        host.kill();
        host.waitForFinished();
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(host.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(host.exitCode(), 0);
}

// The host and each module carry their own copy of the platform layer: a start
// with the real modules leaves no warning of a type registered twice.
TEST(HostStart, TheRealModulesLoadWithoutRegistrationWarnings)
{
    QTemporaryDir dir;
    TestDatabase database;
    QProcess host;
    StartHost(host, dir, database.FileName(), QStringLiteral(REAL_MODULES_DIR), Offscreen);
    ASSERT_TRUE(host.waitForStarted());
    const QString log = dir.filePath(QStringLiteral("quorvant.log"));
    const bool opened = WaitForLogLine(host, log, QStringLiteral("Открыта база данных"));
    ::kill(pid_t(host.processId()), SIGTERM);
    EXPECT_TRUE(host.waitForFinished(30000));
    ASSERT_TRUE(opened);

    QFile logFile(log);
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    EXPECT_EQ(QString::fromUtf8(logFile.readAll()).count(QStringLiteral("Загружен модуль")), 3);
    const QString errors = QString::fromLocal8Bit(host.readAllStandardError());
    EXPECT_FALSE(errors.contains(QStringLiteral("already registered"))) << errors.toStdString();
}

// The stop signals reach the host only through its event loop when no thread
// of it takes them: on a real display the application object starts threads of
// its own, and a signal that reached one of them was swallowed by the database
// engine's handler, leaving the host running.
TEST(HostThreads, NoThreadTakesAStopSignalOnARealDisplay)
{
    VirtualDisplay display;
    ASSERT_TRUE(display.IsRunning());

    QTemporaryDir dir;
    TestDatabase database;
    QProcess host;
    StartHost(host, dir, database.FileName(), dir.path(), OnDisplay(display));
    ASSERT_TRUE(host.waitForStarted());
    ASSERT_TRUE(WaitForLogLine(host, dir.filePath(QStringLiteral("quorvant.log")), QStringLiteral("Открыта база данных")));

    // SigBlk of every thread: SIGINT is bit 1 and SIGTERM bit 14 of the mask.
    const QString tasks = QStringLiteral("/proc/%1/task").arg(host.processId());
    const QStringList threads = QDir(tasks).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    EXPECT_GT(threads.size(), 1);
    for (const QString& thread : threads) {
        QFile status(tasks + u'/' + thread + QStringLiteral("/status"));
        ASSERT_TRUE(status.open(QIODevice::ReadOnly));
        const QString text = QString::fromLatin1(status.readAll());
        const qsizetype at = text.indexOf(QLatin1String("SigBlk:"));
        ASSERT_GE(at, 0);
        const quint64 blocked = text.mid(at + 7, text.indexOf(u'\n', at) - at - 7).trimmed().toULongLong(nullptr, 16);
        EXPECT_TRUE(blocked & (1ull << (SIGINT - 1))) << thread.toStdString();
        EXPECT_TRUE(blocked & (1ull << (SIGTERM - 1))) << thread.toStdString();
    }

    ::kill(pid_t(host.processId()), SIGTERM);
    EXPECT_TRUE(host.waitForFinished(30000));
}

// Keys and pointer moves through the display server, as a user makes them.
bool Xdotool(const QString& display, const QStringList& arguments)
{
    QProcess xdotool;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("DISPLAY"), display);
    xdotool.setProcessEnvironment(environment);
    xdotool.start(QStringLiteral("xdotool"), arguments);
    return xdotool.waitForFinished() && xdotool.exitCode() == 0;
}

// Closing the host while a module's run holds off its window's close: the
// host stays, with its window; after the run a close ends everything, the
// module window's closing line in the log.
TEST(HostClose, ARunningModuleHoldsOffTheHostsCloseUntilItsRunEnds)
{
    ASSERT_FALSE(QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        << "xdotool is not installed (scripts/setup.sh installs it)";
    VirtualDisplay display;
    ASSERT_TRUE(display.IsRunning());
    QTemporaryDir dir;
    TestDatabase database;
    const QString modules = dir.filePath(QStringLiteral("modules"));
    QDir().mkpath(modules);
    ASSERT_TRUE(QFile::copy(QStringLiteral(FIXTURE_MODULES_DIR "/fixture_run.mdl"), modules + "/fixture_run.mdl"));
    const QString log = dir.filePath(QStringLiteral("quorvant.log"));
    const QString stopFile = dir.filePath(QStringLiteral("stop"));
    QProcess host;
    StartHost(host, dir, database.FileName(), modules,
              OnDisplay(display) << qMakePair(QStringLiteral("FIXTURE_RUN_STOP"), stopFile));
    ASSERT_TRUE(host.waitForStarted());
    ASSERT_TRUE(WaitForLogLine(host, log, QStringLiteral("Открыта база данных")));

    // Keys that arrive while a handler holds the window are dropped, as a
    // user's are: on a loaded machine they are sent again until they act.
    const auto keys = [&](const QString& sequence) {
        return Xdotool(display.Name(), QStringList{QStringLiteral("key")} + sequence.split(u' '));
    };
    const auto keysUntil = [&](const QString& sequence, const QString& line) {
        for (int attempt = 0; attempt < 10; ++attempt) {
            if (!keys(sequence))
                return false;
            if (WaitForLogLine(host, log, line, 3))
                return true;
        }
        return false;
    };
    // Without a window manager the keys go to the window under the pointer.
    ASSERT_TRUE(Xdotool(display.Name(), {QStringLiteral("mousemove"), QStringLiteral("500"), QStringLiteral("400")}));
    // Задачи, its one group, its one task; then the window's default button.
    ASSERT_TRUE(keysUntil(QStringLiteral("alt Right Down Right Return"), QStringLiteral("Долгий пуск: окно открыто")));
    ASSERT_TRUE(keysUntil(QStringLiteral("Return"), QStringLiteral("Долгий пуск: начат")));

    // Файл, Выход.
    const QString closeHost = QStringLiteral("alt Down Down Return");
    ASSERT_TRUE(keysUntil(closeHost, QStringLiteral("Долгий пуск: закрытие отложено")));
    // A search fails too when a window it looks at goes meanwhile (the menu): ask again.
    bool hostShown = false;
    for (int attempt = 0; attempt < 10 && !hostShown; ++attempt)
        hostShown = Xdotool(display.Name(), {QStringLiteral("search"), QStringLiteral("--onlyvisible"),
                                             QStringLiteral("--name"), QStringLiteral("^Кворвант$")});
    EXPECT_TRUE(hostShown) << "the host's window went while the run held off its close";

    QFile(stopFile).open(QIODevice::WriteOnly);
    ASSERT_TRUE(WaitForLogLine(host, log, QStringLiteral("Долгий пуск: окончен")));
    bool ended = false;
    for (int attempt = 0; attempt < 6 && !ended; ++attempt) {
        keys(closeHost);
        ended = host.waitForFinished(5000);
    }
    if (!ended) {
        host.kill();
        host.waitForFinished();
    }
    EXPECT_TRUE(ended);
    EXPECT_EQ(host.exitCode(), 0);
    QFile logFile(log);
    ASSERT_TRUE(logFile.open(QIODevice::ReadOnly));
    EXPECT_TRUE(QString::fromUtf8(logFile.readAll()).contains(QStringLiteral("Долгий пуск: окно закрыто")));
}

INSTANTIATE_TEST_SUITE_P(Signals, HostStop,
                         ::testing::Values(StopCase{"TermDuringStartUpBox", false, SIGTERM},
                                           StopCase{"InterruptDuringStartUpBox", false, SIGINT},
                                           StopCase{"TermInMainWindow", true, SIGTERM}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
