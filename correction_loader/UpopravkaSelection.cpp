// The rate codes that a workbook row covers: a group marker's fixed selection,
// or LIKE patterns built from the interval's collection, section, tables and columns.
#include "Upopravka.h"

namespace {

QString GroupByKindOfWork(const QString& kind)
{
    return QStringLiteral("select b.id_gesn from KOD_PVR a, kod_tabl b where a.KOD_SB in")
           + QString(17, u' ')
           + QStringLiteral("(select KOD_SB from KOD_SBOR where VID_RAB='%1') and a.kod_pvr=b.kod_pvr").arg(kind);
}

// int(x) written back in decimal, without leading zeros.
QString Normalised(const QString& text)
{
    return IntToStr(StrToInt(text));
}

// More patterns than an interval of real tables and columns gives (every
// table of a section with every column is about 110,000): a mistyped range end
// would otherwise build patterns until memory runs out.
constexpr qsizetype MaxIntervalPatterns = 200000;

void CheckPatternCount(qint64 count)
{
    if (count > MaxIntervalPatterns)
        throw Exception(QStringLiteral("Слишком широкий интервал: больше %1 шаблонов шифров расценок").arg(MaxIntervalPatterns));
}

// The numbers after int(from) up to int(to). The first end is converted
// first, so that a range of two non-numbers is reported by its first end.
QList<int> NumbersAfter(const QString& from, const QString& to)
{
    const int first = StrToInt(from);
    const int last = StrToInt(to);
    CheckPatternCount(qint64(last) - first);
    QList<int> numbers;
    for (qint64 n = qint64(first) + 1; n <= last; ++n)
        numbers << int(n);
    return numbers;
}

} // namespace

bool TPopravka::IsGroupMarker() const
{
    return !CreateZaprosForGroup().isEmpty();
}

QString TPopravka::CreateZaprosForGroup() const
{
    if (Collection == QLatin1String("M*"))
        return QStringLiteral("select id_gesn from kod_tabl where kod_tabl like 'M%'");
    if (Collection == QLatin1String("C*") || Collection == QStringLiteral("С*"))
        return GroupByKindOfWork(QStringLiteral("С"));
    if (Collection == QLatin1String("R*"))
        return GroupByKindOfWork(QStringLiteral("Р"));
    if (Collection == QStringLiteral("П*"))
        return GroupByKindOfWork(QStringLiteral("П"));
    return QString();
}

QString TPopravka::IntervalStatement(int patternCount)
{
    QStringList conditions;
    for (int i = 0; i < patternCount; ++i)
        conditions << QStringLiteral("kod_tabl like :p%1").arg(i);
    return QStringLiteral("select id_gesn from kod_tabl where ") + conditions.join(QStringLiteral(" or "));
}

QString TPopravka::AddLeadingZeros(const QString& text, int length)
{
    return text.rightJustified(length, u'0');
}

bool TPopravka::IsNumber(const QString& text)
{
    try {
        StrToInt(text);
        return true;
    } catch (const EConvertError&) {
        return false;
    }
}

QString TPopravka::Pattern(const QString& table, const QString& column) const
{
    return Collection + u'-' + Section + u'-' + table + QStringLiteral("%-") + column;
}

QStringList TPopravka::TableRange() const
{
    QStringList tables{TableFrom};
    if (TableFrom == TableTo)
        return tables;
    for (int n : NumbersAfter(TableFrom, TableTo))
        tables << AddLeadingZeros(IntToStr(n), int(TableFrom.size()));
    return tables;
}

QStringList TPopravka::OneColumnPatterns(const QString& table, const QString& column) const
{
    QStringList patterns{Pattern(table, column)};
    if (IsNumber(column))
        patterns << Pattern(table, Normalised(column));
    return patterns;
}

QStringList TPopravka::CreateZaprosForTables() const
{
    QStringList patterns;
    for (const QString& table : TableRange())
        patterns << (ColumnFrom.isEmpty() ? QStringList{Pattern(table, QStringLiteral("%"))}
                                          : OneColumnPatterns(table, ColumnFrom));
    CheckPatternCount(patterns.size());
    return patterns;
}

QStringList TPopravka::CreateZaprosForColumns(const QString& table) const
{
    QStringList patterns;
    for (int m : NumbersAfter(ColumnFrom, ColumnTo)) {
        patterns << Pattern(table, IntToStr(m));
        if (m >= 0 && m < 10)
            patterns << Pattern(table, u'0' + IntToStr(m));
    }
    return patterns;
}

QStringList TPopravka::CreateZaprosForTableColumns() const
{
    QStringList patterns;
    for (const QString& table : TableRange()) {
        patterns << OneColumnPatterns(table, ColumnFrom) << CreateZaprosForColumns(table);
        CheckPatternCount(patterns.size());
    }
    return patterns;
}

QStringList TPopravka::CreateZaprosForInterval() const
{
    try {
        const bool section = !Section.isEmpty();
        const bool tables = !TableFrom.isEmpty() && !TableTo.isEmpty();
        const bool noTables = TableFrom.isEmpty() && TableTo.isEmpty();
        const bool noColumns = ColumnFrom.isEmpty() && ColumnTo.isEmpty();
        const bool firstColumn = !ColumnFrom.isEmpty();

        if (!section && noTables && noColumns)
            return {Collection + QStringLiteral("-%")};
        if (section && noTables && noColumns)
            return {Collection + u'-' + Section + QStringLiteral("-%")};
        if (section && tables && noColumns)
            return CreateZaprosForTables();
        if (section && tables && firstColumn && TableFrom != TableTo && ColumnTo == ColumnFrom)
            return CreateZaprosForTables();
        if (section && tables && firstColumn && !ColumnTo.isEmpty() && TableFrom != TableTo)
            return CreateZaprosForTableColumns();
        if (section && !TableFrom.isEmpty() && firstColumn && !ColumnTo.isEmpty() && TableTo == TableFrom) {
            QStringList patterns = OneColumnPatterns(TableFrom, ColumnFrom);
            if (ColumnFrom != ColumnTo) {
                for (int m : NumbersAfter(ColumnFrom, ColumnTo))
                    patterns << Pattern(TableFrom, IntToStr(m))
                             << Pattern(TableFrom, AddLeadingZeros(IntToStr(m), int(ColumnFrom.size())));
            }
            return patterns;
        }
        return {};
    } catch (const Exception& e) {
        throw Exception(e.Message() + QStringLiteral(" (TPopravka::CreateZaprosForInterval)"));
    }
}
