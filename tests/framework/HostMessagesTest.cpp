// The log and rights clients against a window that plays the host.
#include "Cp1251.h"
#include "HostContract.h"
#include "Ulogclient.h"
#include "Urights.h"

#include <QWidget>
#include <cstring>
#include <functional>
#include <gtest/gtest.h>

namespace {

// A window whose procedure the test supplies; it stands for the host's main form.
class HostWindow {
public:
    // The procedure gets every message sent to the widget's handle; the tests record what arrives,
    // or answer, through references they capture.
    explicit HostWindow(std::function<void(TMessage&)> procedure)
    {
        SetWindowProc(&FWidget, std::move(procedure));
    }
    HWND Handle() { return WindowHandle(&FWidget); }

private:
    QWidget FWidget;
};

struct LoggedLine {
    UINT Msg = 0;
    WPARAM Level = 0;
    QByteArray Bytes;
};

struct LogCase {
    const char* Name;
    std::function<void(TQuorvantLogClient&, const QString&)> Send;
    QString Text;
    WPARAM Level;
    QString Arrives;
};

// 998 Latin letters and one Cyrillic letter make 999 characters, the longest text that arrives
// whole; the last one is non-ASCII, so the cut is checked after conversion to code page 1251 too.
const QString Text999 = QString(998, QLatin1Char('a')) + QStringLiteral("я");

TEST(LogClient, SendsLevelAndTextCutTo999Characters)
{
    // Each case gives the send call, the text, the level expected in WParam and the text expected
    // to arrive; -1 arrives as all bits set, and a character the code page lacks arrives as '?'.
    const LogCase cases[] = {
        {"empty info", &TQuorvantLogClient::SendInfo, QString(), 2, QString()},
        {"error", &TQuorvantLogClient::SendError, QStringLiteral("сбой"), 0, QStringLiteral("сбой")},
        {"warning", &TQuorvantLogClient::SendWarning, QStringLiteral("w"), 1, QStringLiteral("w")},
        {"999 characters arrive whole", &TQuorvantLogClient::SendInfo, Text999, 2, Text999},
        {"1000 characters lose the last", &TQuorvantLogClient::SendInfo, Text999 + QStringLiteral("ж"), 2, Text999},
        {"negative level is sign-extended",
         [](TQuorvantLogClient& client, const QString& text) { client.Send(-1, text); }, QStringLiteral("x"),
         ~WPARAM(0), QStringLiteral("x")},
        {"no code page 1251 character", &TQuorvantLogClient::SendInfo, QStringLiteral("a\u20ACb\u4E2D"), 2,
         QStringLiteral("a\u20ACb?")},
    };
    for (const LogCase& c : cases) {
        SCOPED_TRACE(c.Name);
        LoggedLine line;
        HostWindow host([&line](TMessage& m) {
            line.Msg = m.Msg;
            line.Level = m.WParam;
            // LParam points at NUL-terminated bytes, read up to the first NUL and copied while the
            // message is being handled.
            line.Bytes = QByteArray(reinterpret_cast<const char*>(m.LParam));
        });
        TQuorvantLogClient client(host.Handle());
        c.Send(client, c.Text);
        EXPECT_EQ(line.Msg, WM_HOSTLOG);
        EXPECT_EQ(line.Level, c.Level);
        EXPECT_EQ(FromCp1251(line.Bytes), c.Arrives);
        // Comparing the raw bytes as well catches a difference that decoding would hide.
        EXPECT_EQ(line.Bytes, ToCp1251(c.Arrives));
    }
}

struct RightCase {
    const char* Name;
    bool Answers;
    qint32 Written;
    bool Held;
};

TEST(CurrentUserRights, RightIsHeldForAnyNonzeroAnswer)
{
    const RightCase cases[] = {
        {"host leaves the integer", false, 0, false},
        {"host writes 0", true, 0, false},
        {"host writes 1", true, 1, true},
        {"host writes -1", true, -1, true},
        {"host writes 7", true, 7, true},
    };
    for (const RightCase& c : cases) {
        SCOPED_TRACE(c.Name);
        WPARAM askedRight = 0;
        // It starts at -42 so that the check below shows the client zeroed the integer before
        // sending.
        qint32 arrived = -42;
        HostWindow host([&](TMessage& m) {
            ASSERT_EQ(m.Msg, WM_HOSTRIGHT);
            askedRight = m.WParam;
            qint32* held = reinterpret_cast<qint32*>(m.LParam);
            arrived = *held;
            if (c.Answers)
                *held = c.Written;
        });
        // The right is held for any nonzero value the host writes; a host that writes nothing
        // leaves the zero, so no right.
        EXPECT_EQ(TCurrentUserRights(host.Handle()).HasRight(7), c.Held);
        EXPECT_EQ(askedRight, WPARAM(7));
        EXPECT_EQ(arrived, 0);
    }
}

TEST(CurrentUserRights, NoHostWindowMeansNoRightAndNoPMK)
{
    // A zero handle stands for no host window: no right and an empty PMK come back.
    TCurrentUserRights rights(0);
    EXPECT_FALSE(rights.HasRight(7));
    EXPECT_EQ(rights.GetUserPMK(), QString());
}

struct PMKCase {
    const char* Name;
    QByteArray Written;
    QString Read;
};

TEST(CurrentUserRights, PMKIsReadUpToNulAndAtMost999Characters)
{
    const PMKCase cases[] = {
        {"host writes nothing", QByteArray(), QString()},
        {"code page 1251 text", ToCp1251(QStringLiteral("ПМК-12")), QStringLiteral("ПМК-12")},
        {"text stops at its NUL", QByteArray("ab\0cd", 5), QStringLiteral("ab")},
        {"1000 characters without NUL", QByteArray(1000, 'p'), QString(999, QLatin1Char('p'))},
    };
    for (const PMKCase& c : cases) {
        SCOPED_TRACE(c.Name);
        bool zeroed = false;
        HostWindow host([&](TMessage& m) {
            ASSERT_EQ(m.Msg, WM_HOSTUSERPMK);
            EXPECT_EQ(m.WParam, WPARAM(0));
            char* buffer = reinterpret_cast<char*>(m.LParam);
            // The buffer must arrive all zero, so text copied in without its own NUL still ends at
            // a zero byte; the 1000-byte case shows the read stops at 999 characters anyway.
            zeroed = QByteArray(buffer, HostTextBufferSize) == QByteArray(HostTextBufferSize, '\0');
            std::memcpy(buffer, c.Written.constData(), size_t(c.Written.size()));
        });
        EXPECT_EQ(TCurrentUserRights(host.Handle()).GetUserPMK(), c.Read);
        EXPECT_TRUE(zeroed);
    }
}

} // namespace
