#pragma once
// The workbook stream inside a compound document file, read through libgsf.
#include <QByteArray>

namespace Biff {

// The bytes of the workbook stream ("Workbook" of BIFF8, "Book" of BIFF5).
// Raises Exception with the reason when the bytes hold no such stream, also
// for the single-stream files of spreadsheets older than BIFF5.
QByteArray WorkbookStream(const QByteArray& file);

} // namespace Biff
