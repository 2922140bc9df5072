#pragma once
// A minimal writer of .xls workbooks (BIFF8 in a compound file) with one
// worksheet, for the loader's test and demo workbooks.
#include <QByteArray>
#include <QMap>
#include <QPair>
#include <QString>
#include <QVariant>

class XlsWriter {
public:
    // Rows and columns count from 1, as the loader counts them.
    void SetText(int row, int column, const QString& text);
    void SetNumber(int row, int column, double value);
    // An error value such as #DIV/0! (code 0x07) or #N/A (0x2A).
    void SetError(int row, int column, quint8 code);
    // An empty but formatted cell: it still extends the used range.
    void SetBlank(int row, int column);
    // A row of texts from column 1 on; an empty text leaves its cell out.
    void SetRow(int row, const QStringList& texts);

    QByteArray Build() const;
    bool Save(const QString& fileName) const;

private:
    struct Cell {
        enum Kind { Text, Number, Error, Blank } Kind;
        QVariant Value;
    };
    QMap<QPair<int, int>, Cell> FCells;
};
