#pragma once
// The workbook of one load: opened once, read cell by cell, released at the end.
#include "Ulogclient.h"
#include "BiffWorkbook.h"

#include <QString>
#include <memory>

class TExcelDataLoad {
public:
    explicit TExcelDataLoad(TQuorvantLogClient* log);
    virtual ~TExcelDataLoad();

    // Each raises the stop text after logging its own line.
    void StartExcel(int visible);
    void OpenWorkbook(const QString& fileName, int sheet);
    int GetRowCount(int columns, int headerRows);
    virtual QString GetCellValue(int column, int row);
    // "." and "," both count as the decimal separator; no number gives 0.
    double StrToDouble(const QString& text) const;
    // Releases the workbook; never raises.
    void TerminateExcelProcess();

    QString FFileName;
    QString FDecimalSeparator;
    QString FOtherSeparator;
    QString FLastError;

protected:
    // The value of a cell as text, without logging; an error value cannot be
    // converted and raises.
    QString CellText(int column, int row) const;

private:
    [[noreturn]] void Stop(const QString& logLine);
    // The reader of StartExcel; raises before it.
    TBiffWorkbook& Workbook() const;

    std::unique_ptr<TBiffWorkbook> FExcel;
    TQuorvantLogClient* FLog;
};

// The failure text of every operation of TExcelDataLoad ("/n" as it stands).
extern const QString ExcelStopText;
