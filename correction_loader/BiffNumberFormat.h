#pragma once
// Number formats of a workbook as far as a cell's value depends on them:
// whether a number is shown as a date or time, and that date as text.
#include <QString>

namespace Biff {

// Whether the format code (for example "DD.MM.YYYY" or "0.00") shows dates or times.
bool IsDateFormat(const QString& code);
// Whether a built-in number format that no FORMAT record defines shows dates or times.
bool IsBuiltInDateFormat(quint16 index);
// A serial date of the workbook as text: "dd.mm.yyyy", with " hh:nn:ss" when
// it has a time, only "hh:nn:ss" when it has no date part. Empty when the
// number is no date that a spreadsheet shows (negative or beyond the year 9999).
QString DateText(double serial, bool date1904);

} // namespace Biff
