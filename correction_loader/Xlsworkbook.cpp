#include "Xlsworkbook.h"

#include "SysUtils.h"

#include <QFile>
#include <freexl.h>

namespace {

QString ReaderMessage(int code)
{
    switch (code) {
    case FREEXL_FILE_NOT_FOUND:
        return QStringLiteral("The file does not exist or cannot be read.");
    case FREEXL_INVALID_CFBF_HEADER:
    case FREEXL_CFBF_INVALID_SIGNATURE:
    case FREEXL_CFBF_READ_ERROR:
    case FREEXL_CFBF_SEEK_ERROR:
        return QStringLiteral("The file is not an Excel workbook or it is damaged.");
    case FREEXL_BIFF_ILLEGAL_SHEET_INDEX:
        return QStringLiteral("The workbook has no such worksheet.");
    case FREEXL_BIFF_WORKBOOK_NOT_FOUND:
        return QStringLiteral("The file holds no workbook.");
    default:
        return QStringLiteral("The workbook cannot be read (error %1).").arg(code);
    }
}

void Check(int code)
{
    if (code != FREEXL_OK)
        throw Exception(ReaderMessage(code));
}

} // namespace

TXlsWorkbook::~TXlsWorkbook()
{
    if (FHandle)
        freexl_close(FHandle);
}

void TXlsWorkbook::Open(const QString& fileName)
{
    if (FHandle) {
        freexl_close(FHandle);
        FHandle = nullptr;
    }
    const void* handle = nullptr;
    const int code = freexl_open(QFile::encodeName(fileName).constData(), &handle);
    if (code != FREEXL_OK) {
        if (handle)
            freexl_close(handle);
        Check(code);
    }
    FHandle = handle;
}

void TXlsWorkbook::ActivateWorksheet(int number)
{
    if (!FHandle)
        throw Exception(QStringLiteral("No workbook is open."));
    Check(freexl_select_active_worksheet(FHandle, unsigned(number - 1)));
    unsigned int rows = 0;
    unsigned short columns = 0;
    Check(freexl_worksheet_dimensions(FHandle, &rows, &columns));
    // The dimensions are counts: the row of the last used cell, 1-based.
    FRows = int(rows);
    FColumns = int(columns);
}

int TXlsWorkbook::LastUsedRow() const
{
    return FRows;
}

QVariant TXlsWorkbook::CellValue(int row, int column) const
{
    if (!FHandle)
        throw Exception(QStringLiteral("No workbook is open."));
    // Beyond the used range a spreadsheet shows empty cells.
    if (row < 1 || column < 1 || row > FRows || column > FColumns)
        return QVariant();
    FreeXL_CellValue cell;
    Check(freexl_get_cell_value(FHandle, unsigned(row - 1), quint16(column - 1), &cell));
    switch (cell.type) {
    case FREEXL_CELL_INT:
        return cell.value.int_value;
    case FREEXL_CELL_DOUBLE:
        return cell.value.double_value;
    case FREEXL_CELL_TEXT:
    case FREEXL_CELL_SST_TEXT:
    case FREEXL_CELL_DATE:
    case FREEXL_CELL_DATETIME:
    case FREEXL_CELL_TIME:
        return QString::fromUtf8(cell.value.text_value);
    default:
        return QVariant();
    }
}
