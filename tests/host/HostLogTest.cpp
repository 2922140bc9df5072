// The host's log as the modules' lines reach it.
#include "Cp1251.h"
#include "HostContract.h"
#include "HostTestBed.h"
#include "ScriptedUi.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

void SendLogLine(THostMainForm& host, const QString& text)
{
    QByteArray line = ToCp1251(text);
    line.append('\0');
    SendMessage(host.Handle(), WM_HOSTLOG, WPARAM(llInfo), LPARAM(line.constData()));
}

// A database message spans lines, and a file name may hold a line break: each
// entry stays one line, so no text can pass for an entry of its own.
TEST(HostLog, LineBreaksInATextStayInsideItsEntry)
{
    HostTestBed bed;
    SendLogLine(bed.Host(), QStringLiteral("Ошибка записи. Сообщение - Dynamic SQL Error\n-SQL error code = -204\r\n"
                                           "-Table unknown\r01.01.2024 00:00:00 INFO поддельная"));
    const QStringList lines = bed.LogLines();
    ASSERT_EQ(lines.size(), 1) << lines.join(QLatin1Char('|')).toStdString();
    EXPECT_TRUE(lines[0].endsWith(QStringLiteral(" INFO Ошибка записи. Сообщение - Dynamic SQL Error -SQL error code = "
                                                 "-204 -Table unknown 01.01.2024 00:00:00 INFO поддельная")))
        << lines[0].toStdString();
}

struct UnwritableLog {
    const char* Name;
    // A log file path relative to the bed's folder, or absolute.
    const char* LogFile;
};

void PrintTo(const UnwritableLog& log, std::ostream* out)
{
    *out << log.Name;
}

class HostLogUnwritable : public ::testing::TestWithParam<UnwritableLog> {
protected:
    ScriptedUi FUi;
    ScopedUiService FUiScope{FUi};
};

// The modules send the user to the log; a log that takes no line is said once,
// not lost in silence.
TEST_P(HostLogUnwritable, UserIsToldOnceWithTheFileName)
{
    HostTestBed bed({{QStringLiteral("Host/LogFile"), QString::fromUtf8(GetParam().LogFile)}});
    {
        QFile blocker(bed.Path(QStringLiteral("plain_file")));
        ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    }
    SendLogLine(bed.Host(), QStringLiteral("первая строка"));
    SendLogLine(bed.Host(), QStringLiteral("вторая строка"));

    const QList<UiCall> boxes = FUi.CallsOf(UiCallKind::MessageBox);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_TRUE(boxes[0].Text.contains(bed.Host().Settings().LogFilePath())) << boxes[0].Text.toStdString();
    EXPECT_TRUE(boxes[0].Flags & MB_ICONERROR);
}

INSTANTIATE_TEST_SUITE_P(Logs, HostLogUnwritable,
                         ::testing::Values(UnwritableLog{"FolderIsAFile", "plain_file/quorvant.log"},
                                           UnwritableLog{"FullDisk", "/dev/full"}),
                         [](const auto& info) { return std::string(info.param.Name); });

} // namespace
