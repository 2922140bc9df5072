// The rate codes a workbook row covers: group markers and the LIKE patterns
// of every shape of interval.
#include "LoaderTestHost.h"

#include "Upopravka.h"

namespace {

TPopravka Interval(const QString& c1, const QString& c2, const QString& t1, const QString& t2, const QString& p1,
                   const QString& p2)
{
    TPopravka row;
    row.Collection = c1;
    row.Section = c2;
    row.TableFrom = t1;
    row.TableTo = t2;
    row.ColumnFrom = p1;
    row.ColumnTo = p2;
    return row;
}

QStringList Tables(const QStringList& tables, const QStringList& columns)
{
    QStringList patterns;
    for (const QString& t : tables)
        for (const QString& p : columns)
            patterns << "01-02-" + t + "%-" + p;
    return patterns;
}

TEST(IntervalPatterns, EveryShapeOfInterval)
{
    struct Case {
        const char* Name;
        TPopravka Row;
        QStringList Patterns;
    };
    const QStringList threeToTwelve{"003", "004", "005", "006", "007", "008", "009", "010", "011", "012"};
    const Case cases[] = {
        {"collection only", Interval("01", "", "", "", "", ""), {"01-%"}},
        {"section", Interval("01", "02", "", "", "", ""), {"01-02-%"}},
        {"tables without columns", Interval("01", "02", "003", "005", "", ""), Tables({"003", "004", "005"}, {"%"})},
        {"one table without columns", Interval("01", "02", "003", "003", "", ""), {"01-02-003%-%"}},
        {"tables with one column", Interval("01", "02", "003", "012", "05", "05"), Tables(threeToTwelve, {"05", "5"})},
        {"tables with a column that is no number", Interval("01", "02", "003", "004", "5а", "5а"),
         Tables({"003", "004"}, {"5а"})},
        {"one table with columns", Interval("01", "02", "003", "003", "08", "11"),
         Tables({"003"}, {"08", "8", "9", "09", "10", "10", "11", "11"})},
        {"tables with columns", Interval("01", "02", "003", "004", "1", "2"),
         Tables({"003"}, {"1", "1", "2", "02"}) + Tables({"004"}, {"1", "1", "2", "02"})},
        {"one table with one column", Interval("01", "02", "003", "003", "07", "07"), Tables({"003"}, {"07", "7"})},
        {"columns downwards", Interval("01", "02", "003", "003", "5", "3"), Tables({"003"}, {"5", "5"})},
        {"tables downwards", Interval("01", "02", "010", "008", "", ""), Tables({"010"}, {"%"})},
        {"columns without tables", Interval("01", "02", "", "", "1", "3"), {}},
        {"tables without section", Interval("01", "", "003", "004", "", ""), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        EXPECT_EQ(c.Row.CreateZaprosForInterval(), c.Patterns);
        EXPECT_FALSE(c.Row.IsGroupMarker());
    }
}

TEST(IntervalPatterns, RangeEndThatIsNoNumberFailsTheBuilding)
{
    struct Case {
        TPopravka Row;
        QString Message;
    };
    const Case cases[] = {
        {Interval("01", "02", "00A", "005", "", ""), "'00A' is not a valid integer value"},
        {Interval("01", "02", "003", "0O5", "1", "1"), "'0O5' is not a valid integer value"},
        {Interval("01", "02", "003", "004", "1", "II"), "'II' is not a valid integer value"},
        {Interval("01", "02", "003", "003", "IV", "5"), "'IV' is not a valid integer value"},
        // Both ends no numbers: the first end is converted first and named.
        {Interval("01", "02", "0A3", "0B4", "", ""), "'0A3' is not a valid integer value"},
        {Interval("01", "02", "0A3", "0B4", "x1", "y2"), "'0A3' is not a valid integer value"},
        {Interval("01", "02", "003", "004", "x1", "y2"), "'x1' is not a valid integer value"},
        {Interval("01", "02", "003", "003", "x1", "y2"), "'x1' is not a valid integer value"},
    };
    for (const Case& c : cases) {
        try {
            c.Row.CreateZaprosForInterval();
            ADD_FAILURE() << c.Message.toStdString();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), c.Message + " (TPopravka::CreateZaprosForInterval)");
        }
    }
}

TEST(IntervalPatterns, ARangeTooWideToSelectFailsTheBuildingInsteadOfExhaustingMemory)
{
    const QString tooWide = "Слишком широкий интервал: больше 200000 шаблонов шифров расценок (TPopravka::CreateZaprosForInterval)";
    const TPopravka rows[] = {
        Interval("01", "02", "003", "003", "1", "1111111111"),
        Interval("01", "02", "001", "99999999", "", ""),
        Interval("01", "02", "001", "2147483647", "", ""),
        Interval("01", "02", "001", "003", "1", "2147483647"),
        Interval("01", "02", "001", "9999", "1", "99"),
        Interval("01", "02", "000001", "150000", "7", "7"),
    };
    for (const TPopravka& row : rows) {
        try {
            row.CreateZaprosForInterval();
            ADD_FAILURE() << row.TableTo.toStdString() << " " << row.ColumnTo.toStdString();
        } catch (const Exception& e) {
            EXPECT_EQ(e.Message(), tooWide);
        }
    }
    // Every table of a section with every column still selects.
    EXPECT_EQ(Interval("01", "02", "001", "999", "1", "99").CreateZaprosForInterval().size(), 999 * (2 + 98 + 8));
}

TEST(IntervalPatterns, EachPatternIsBoundAsAParameterOfItsOwn)
{
    EXPECT_EQ(TPopravka::IntervalStatement(2), "select id_gesn from kod_tabl where kod_tabl like :p0 or kod_tabl like :p1");
}

TEST(GroupMarkers, EachMarkerHasItsStatement)
{
    const QString byKind = "select b.id_gesn from KOD_PVR a, kod_tabl b where a.KOD_SB in" + QString(17, ' ')
                           + "(select KOD_SB from KOD_SBOR where VID_RAB='%1') and a.kod_pvr=b.kod_pvr";
    struct Case {
        QString Marker;
        QString Statement;
    };
    const Case cases[] = {
        {"M*", "select id_gesn from kod_tabl where kod_tabl like 'M%'"},
        {"C*", byKind.arg("С")},
        {"С*", byKind.arg("С")},
        {"R*", byKind.arg("Р")},
        {"П*", byKind.arg("П")},
        // Only the whole text is a marker; the Cyrillic М is replaced when the row is read.
        {"М*", ""},
        {"M*1", ""},
        {"P*", ""},
        {"01", ""},
    };
    for (const Case& c : cases) {
        TPopravka row = Interval(c.Marker, "02", "003", "004", "1", "2");
        EXPECT_EQ(row.CreateZaprosForGroup(), c.Statement) << c.Marker.toStdString();
        EXPECT_EQ(row.IsGroupMarker(), !c.Statement.isEmpty()) << c.Marker.toStdString();
    }
    // The kinds of work are Cyrillic letters, the marker letters Latin.
    EXPECT_EQ(byKind.arg("С").count(QChar(0x0421)), 1);
}

TEST(Coefficients, ThreeDecimalsWithAPointWhateverTheSeparator)
{
    for (QChar separator : {QChar(u','), QChar(u'.')}) {
        DecimalSeparatorScope scope(separator);
        EXPECT_EQ(TPopravka::FormatCoef(1.0), "1.000");
        EXPECT_EQ(TPopravka::FormatCoef(0.85), "0.850");
        EXPECT_EQ(TPopravka::FormatCoef(1.15), "1.150");
        EXPECT_EQ(TPopravka::FormatCoef(0.0), "0.000");
        EXPECT_EQ(TPopravka::FormatCoef(12.3456), "12.346");
    }
}

} // namespace
