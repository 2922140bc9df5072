#pragma once
// What the loader asks of a spreadsheet application, read straight from an
// .xls file: open a workbook, activate a worksheet, the last used row and
// the values of cells. Nothing is ever written to the file.
#include <QString>
#include <QVariant>

class TXlsWorkbook {
public:
    TXlsWorkbook() = default;
    ~TXlsWorkbook();
    TXlsWorkbook(const TXlsWorkbook&) = delete;
    TXlsWorkbook& operator=(const TXlsWorkbook&) = delete;

    // Raises Exception with the reader's message when the file is no workbook.
    void Open(const QString& fileName);
    // Worksheets count from 1.
    void ActivateWorksheet(int number);
    // Row of the last used cell of the active worksheet; 0 when it has none.
    int LastUsedRow() const;
    // Rows and columns count from 1. An empty cell, or one outside the used
    // range, gives a null value; numbers give int or double, the rest text.
    QVariant CellValue(int row, int column) const;

private:
    const void* FHandle = nullptr;
    int FRows = 0;
    int FColumns = 0;
};
