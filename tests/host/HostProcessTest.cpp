// The host program itself, started as a user starts it.
#include "TestDatabase.h"

#include <QFile>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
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

// Waits until the host's log holds the text; false when the host ended or the wait ran out.
bool WaitForLogLine(const QProcess& host, const QString& logFile, const QString& text)
{
    for (int attempt = 0; attempt < 1200 && host.state() == QProcess::Running; ++attempt) {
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
    {
        QSettings ini(dir.filePath(QStringLiteral("quorvant.ini")), QSettings::IniFormat);
        ini.setValue("Connection/Database",
                     stop.DatabaseOpens ? database.FileName() : dir.filePath(QStringLiteral("missing/q.fdb")));
        ini.setValue("Host/ModulesFolder", dir.path());
        ini.setValue("Host/LogFile", QStringLiteral("quorvant.log"));
    }
    QProcess host;
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    host.setProcessEnvironment(environment);
    host.start(QStringLiteral(QUORVANT_PROGRAM), {QStringLiteral("--settings"), dir.filePath("quorvant.ini")});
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

INSTANTIATE_TEST_SUITE_P(Signals, HostStop,
                         ::testing::Values(StopCase{"TermDuringStartUpBox", false, SIGTERM},
                                           StopCase{"InterruptDuringStartUpBox", false, SIGINT},
                                           StopCase{"TermInMainWindow", true, SIGTERM}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
