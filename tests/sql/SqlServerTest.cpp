#include "SqlExpr.h"
#include "TestDatabase.h"

#include <gtest/gtest.h>

// What only a server shows: the embedded engine checks no password, and a
// connection that quietly opened the file itself would pass every other test.
class SqlServer : public ::testing::Test {
protected:
    void SetUp() override
    {
        if (TestDatabase::Server().isEmpty())
            GTEST_SKIP() << "no server named in QUORVANT_TEST_SERVER";
    }

    TestDatabase Db;
};

TEST_F(SqlServer, ConnectionsGoThroughTheServer)
{
    auto conn = Db.Connect();
    const auto rows = SelectRows(*conn, QStringLiteral("select mon$remote_protocol from mon$attachments "
                                                       "where mon$attachment_id = current_connection"));
    ASSERT_EQ(rows.size(), 1);
    EXPECT_TRUE(rows[0][0].startsWith(QLatin1String("TCP"))) << rows[0][0].toStdString();
}

TEST_F(SqlServer, RefusesCredentialsItDoesNotKnow)
{
    const QString password = qEnvironmentVariable("QUORVANT_TEST_PASSWORD");
    const struct {
        QString user, password;
    } cases[] = {
        {QStringLiteral("SYSDBA"), password + u'x'},
        {QStringLiteral("SYSDBA"), QString()},
        {QStringLiteral("NO_SUCH_USER"), password},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.user.toStdString() + (c.password.isEmpty() ? ", no password" : ", a password"));
        TSQLConnection conn;
        Db.Configure(conn);
        conn.Params().SetValue(QStringLiteral("User_Name"), c.user);
        conn.Params().SetValue(QStringLiteral("Password"), c.password);
        try {
            conn.Open();
            ADD_FAILURE() << "the server let the connection in";
        } catch (const EDatabaseError& e) {
            EXPECT_TRUE(e.Message().contains(QLatin1String("Your user name and password are not defined")))
                << e.Message().toStdString();
            if (!c.password.isEmpty())
                EXPECT_FALSE(e.Message().contains(c.password));
        }
        EXPECT_FALSE(conn.Connected());
    }
}
