#include "BiffNumberFormat.h"

#include "SysUtils.h"

#include <QDateTime>
#include <cmath>

namespace Biff {

bool IsBuiltInDateFormat(quint16 index)
{
    // 14-22 dates and times, 45-47 times; 27-36 and 50-58 the dates of East Asian locales.
    return (index >= 14 && index <= 22) || (index >= 27 && index <= 36) || (index >= 45 && index <= 47)
           || (index >= 50 && index <= 58);
}

bool IsDateFormat(const QString& code)
{
    for (qsizetype i = 0; i < code.size(); ++i) {
        const QChar c = code[i];
        switch (c.unicode()) {
        case u';':
            // The first section decides, as for a positive number.
            return false;
        case u'"': {
            const qsizetype end = code.indexOf(u'"', i + 1);
            if (end < 0)
                return false;
            i = end;
            break;
        }
        case u'\\':
        case u'_':
        case u'*':
            ++i;
            break;
        case u'[': {
            const qsizetype end = code.indexOf(u']', i + 1);
            if (end < 0)
                return false;
            // [h], [mm], [ss] are elapsed times; colours, locales and conditions are not.
            const QString inside = code.mid(i + 1, end - i - 1).toLower();
            if (!inside.isEmpty() && QStringView(inside).count(inside[0]) == inside.size()
                && QStringLiteral("hms").contains(inside[0]))
                return true;
            i = end;
            break;
        }
        default:
            if (QStringLiteral("dDmMyYhHsS").contains(c))
                return true;
        }
    }
    return false;
}

QString DateText(double serial, bool date1904)
{
    constexpr double LastDay = 2958466; // 01.01.10000 in days from 30.12.1899
    if (!std::isfinite(serial) || serial < 0)
        return QString();
    // Days from 30.12.1899. The 1900 system counts a 29.02.1900 that never was.
    double days = serial;
    if (date1904)
        days += 1462;
    else if (serial >= 1 && serial < 61)
        days += 1;
    if (days >= LastDay)
        return QString();
    const double whole = std::floor(days);
    qint64 milliseconds = qint64(std::llround((days - whole) * 86400000.0));
    qint64 dayCount = qint64(whole);
    if (milliseconds >= 86400000) {
        milliseconds -= 86400000;
        ++dayCount;
    }
    const QDateTime moment(QDate(1899, 12, 30).addDays(dayCount), QTime::fromMSecsSinceStartOfDay(int(milliseconds)));
    if (dayCount == 0 && milliseconds != 0)
        return FormatDateTime(QStringLiteral("hh:nn:ss"), moment);
    return FormatDateTime(milliseconds != 0 ? QStringLiteral("dd.mm.yyyy hh:nn:ss") : QStringLiteral("dd.mm.yyyy"), moment);
}

} // namespace Biff
