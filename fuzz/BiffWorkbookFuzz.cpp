// Reads arbitrary bytes as an .xls file, or, unless they start as a compound
// file does, as the workbook stream inside one (so that most inputs reach the
// records). The reader either refuses them with a reason or gives every cell
// of the first worksheet, never anything else.
#include "BiffWorkbook.h"
#include "SysUtils.h"

#include <QByteArray>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QByteArray bytes(reinterpret_cast<const char*>(data), qsizetype(size));
    TBiffWorkbook workbook;
    try {
        if (bytes.startsWith("\xD0\xCF\x11\xE0"))
            workbook.Read(bytes);
        else
            workbook.ReadStream(bytes);
        workbook.ActivateWorksheet(1);
    } catch (const Exception&) {
        return 0;
    }
    // What the loader reads: eleven columns of every used row.
    for (int row = 1; row <= workbook.LastUsedRow(); ++row)
        for (int column = 1; column <= 11; ++column)
            workbook.Cell(row, column).Text.size();
    return 0;
}
