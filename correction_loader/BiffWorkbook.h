#pragma once
// A BIFF5 or BIFF8 workbook (.xls) read the way the loader needs it: the
// worksheets in sheet order, and each cell's value as the spreadsheet holds
// it, formula results included (the value saved with the formula; nothing is
// calculated). Damaged or inconsistent files raise Exception with the reason.
#include <QByteArray>
#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

struct TBiffCell {
    // Blank is a formatted cell without value; Date is a number formatted as
    // a date or time, with its text.
    enum class Kind { Empty, Blank, Text, Number, Date, Boolean, Error };
    Kind CellKind = Kind::Empty;
    QString Text;
    double Number = 0;
    bool Truth = false;
    quint8 ErrorCode = 0;
};

class TBiffWorkbook {
public:
    // Raises Exception with the reason when the file cannot be read as a workbook.
    void Open(const QString& fileName);
    // The same for the bytes of a file, and for the workbook stream taken out of one.
    void Read(const QByteArray& file);
    void ReadStream(const QByteArray& stream);
    // Reads the cells of a worksheet; worksheets count from 1 in sheet order,
    // chart, macro and dialog sheets are not counted.
    void ActivateWorksheet(int number);
    // Row of the last cell the active worksheet holds, formatted blanks
    // included; 0 when it holds none.
    int LastUsedRow() const { return FLastRow; }
    // Rows and columns count from 1.
    TBiffCell Cell(int row, int column) const;

private:
    struct Sheet {
        qsizetype Offset;
        bool IsWorksheet;
    };
    void ReadGlobals();
    // A BIFF5 string in the workbook's code page.
    QString Decode(const QByteArray& bytes) const;
    // False when the sheet turns out to be a dialog sheet.
    bool ReadWorksheet(qsizetype offset);
    // A number cell: a date's text when its cell format shows dates.
    TBiffCell NumberCell(double value, quint16 cellFormat) const;

    QByteArray FStream;
    bool FBiff8 = false;
    quint16 FCodePage = 1252;
    bool FDate1904 = false;
    QHash<quint16, QString> FFormats;
    // Per cell format (XF record): whether it shows numbers as dates.
    QList<bool> FDateFormats;
    QStringList FSharedStrings;
    QList<Sheet> FSheets;
    QHash<quint32, TBiffCell> FCells;
    int FLastRow = 0;
};
