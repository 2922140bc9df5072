#include "RussianNumericLocale.h"
#include "SysUtils.h"

#include <gtest/gtest.h>

TEST(FloatToStr, GeneralFormatWithFifteenDigits)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1, "1"}, {0.5, "0.5"}, {0.0001, "0.0001"}, {0.00001, "1E-5"},
        {1234567.125, "1234567.125"}, {1e15, "1E15"}, {0, "0"}, {-2.25, "-2.25"},
        {999999999999999, "999999999999999"}, {0.1 + 0.2, "0.3"}, {-0.000012, "-1.2E-5"},
        {1.5e20, "1.5E20"}, {-0.0, "0"}, {100, "100"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FloatToStr(c.value), QString::fromLatin1(c.text)) << c.text;
}

TEST(FloatToStr, UsesTheModuleSeparator)
{
    DecimalSeparatorScope comma(QLatin1Char(','));
    EXPECT_EQ(FloatToStr(-2.25), QStringLiteral("-2,25"));
    EXPECT_EQ(FloatToStr(0.00001), QStringLiteral("1E-5"));
}

TEST(DecimalSeparatorScope, RestoresOnEveryPath)
{
    DecimalSeparator = QLatin1Char(',');
    try {
        DecimalSeparatorScope point(QLatin1Char('.'));
        throw Exception(QStringLiteral("x"));
    } catch (const Exception&) {
    }
    EXPECT_EQ(DecimalSeparator, QLatin1Char(','));
    DecimalSeparator = QLatin1Char('.');
}

TEST(StrToFloat, AcceptsOnlyTheModuleSeparator)
{
    const struct {
        const char* text;
        bool ok;
        double value;
    } cases[] = {
        {"0.5", true, 0.5}, {"1E-5", true, 0.00001}, {"-12.9", true, -12.9}, {" 3 ", true, 3},
        {"1e3", true, 1000}, {".5", true, 0.5}, {"0,5", false, 0}, {"", false, 0}, {"abc", false, 0},
        {"1E", false, 0}, {"-", false, 0}, {"1.2.3", false, 0}, {"+2.5", true, 2.5}, {"1e-400", true, 0},
        {"1e400", false, 0},
    };
    for (const auto& c : cases) {
        double v = 0;
        EXPECT_EQ(TryStrToFloat(QString::fromLatin1(c.text), v), c.ok) << c.text;
        if (c.ok)
            EXPECT_DOUBLE_EQ(v, c.value) << c.text;
    }
    try {
        StrToFloat(QStringLiteral("0,5"));
        FAIL();
    } catch (const EConvertError& e) {
        EXPECT_EQ(e.Message(), QStringLiteral("'0,5' is not a valid floating point value"));
    }
    DecimalSeparatorScope comma(QLatin1Char(','));
    EXPECT_DOUBLE_EQ(StrToFloat(QStringLiteral("0,5")), 0.5);
}

// QApplication hands the desktop's number formats to the C library; the
// class library's conversions keep their own.
TEST(FloatConversions, IgnoreTheDesktopsDecimalComma)
{
    RussianNumericLocale russian;
    if (!russian.Available())
        GTEST_SKIP() << "no Russian locale on this machine";
    EXPECT_EQ(FloatToStr(0.5), QStringLiteral("0.5"));
    EXPECT_EQ(FloatToStr(-1.2e-5), QStringLiteral("-1.2E-5"));
    EXPECT_DOUBLE_EQ(StrToFloat(QStringLiteral("1.5")), 1.5);
    EXPECT_DOUBLE_EQ(StrToFloat(QStringLiteral("-2.5E3")), -2500);
    double value = 0;
    EXPECT_FALSE(TryStrToFloat(QStringLiteral("0,5"), value));
}

TEST(StrToInt, ParsesDecimalAndRejectsTheRest)
{
    const struct {
        const char* text;
        bool ok;
        int value;
    } cases[] = {
        {"12", true, 12}, {"-7", true, -7}, {"+3", true, 3}, {"  5", true, 5}, {"$1F", true, 31},
        {"2147483647", true, 2147483647}, {"2147483648", false, 0}, {"12.5", false, 0},
        {"", false, 0}, {"5 ", false, 0}, {"x", false, 0},
    };
    for (const auto& c : cases) {
        const QString text = QString::fromLatin1(c.text);
        if (c.ok) {
            EXPECT_EQ(StrToInt(text), c.value) << c.text;
        } else {
            try {
                StrToInt(text);
                ADD_FAILURE() << c.text;
            } catch (const EConvertError& e) {
                EXPECT_EQ(e.Message(), QStringLiteral("'%1' is not a valid integer value").arg(text));
            }
        }
    }
}

TEST(Trim, RemovesBlanksAndControlCharacters)
{
    EXPECT_EQ(Trim(QStringLiteral(" \t\r\n a b \x01")), QStringLiteral("a b"));
    EXPECT_EQ(Trim(QStringLiteral("\n\t ")), QString());
    EXPECT_EQ(Trim(QStringLiteral("Смета")), QStringLiteral("Смета"));
}

TEST(FormatDateTime, ExportMomentFormat)
{
    const QDateTime moment(QDate(2026, 3, 7), QTime(9, 5, 4));
    EXPECT_EQ(FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn:ss "), moment), QStringLiteral("07.03.2026 09:05:04 "));
}
