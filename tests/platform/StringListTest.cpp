#include "Classes.h"
#include "Cp1251.h"
#include "SysUtils.h"

#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

TEST(TStringList, TextJoinsWithCrLfAndSplitsAnyBreak)
{
    TStringList list;
    list.SetText(QStringLiteral("a\r\nb\nc\rd"));
    EXPECT_EQ(list.ToStringList(), (QStringList{"a", "b", "c", "d"}));
    EXPECT_EQ(list.Text(), QStringLiteral("a\r\nb\r\nc\r\nd\r\n"));
}

TEST(TStringList, ValuesAndIndexOfIgnoreCase)
{
    TStringList list;
    list.Add(QStringLiteral("Database=/tmp/x.fdb"));
    list.Add(QStringLiteral("User_Name=SYSDBA"));
    EXPECT_EQ(list.Values(QStringLiteral("database")), QStringLiteral("/tmp/x.fdb"));
    EXPECT_EQ(list.Values(QStringLiteral("Password")), QString());
    EXPECT_EQ(list.IndexOf(QStringLiteral("user_name=sysdba")), 1);
    list.SetValue(QStringLiteral("User_Name"), QString());
    EXPECT_EQ(list.Count(), 1);
    list.CaseSensitive = true;
    EXPECT_EQ(list.IndexOf(QStringLiteral("database=/tmp/x.fdb")), -1);
}

TEST(TStringList, RoundTripsCyrillicThroughCodePage1251File)
{
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("lines.txt"));
    TStringList out;
    out.Add(QStringLiteral("Экспорт смет/актов №5"));
    out.Add(QStringLiteral("ёЁ — «текст»"));
    out.SaveToFile(path);

    QFile raw(path);
    ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
    const QByteArray bytes = raw.readAll();
    EXPECT_EQ(bytes.left(7), QByteArray("\xdd\xea\xf1\xef\xee\xf0\xf2"));
    EXPECT_TRUE(bytes.endsWith("\r\n"));

    TStringList in;
    in.LoadFromFile(path);
    EXPECT_EQ(in.ToStringList(), out.ToStringList());
}

TEST(Cp1251, UnrepresentableCharactersBecomeQuestionMarks)
{
    EXPECT_EQ(ToCp1251(QStringLiteral("a€中")), QByteArray("a\x88?"));
    EXPECT_EQ(FromCp1251(QByteArray("\xb9")), QStringLiteral("№"));
}

TEST(TStringList, MissingFileRaises)
{
    TStringList list;
    EXPECT_THROW(list.LoadFromFile(QStringLiteral("/nonexistent/x.txt")), Exception);
}
