#include "XlsWriter.h"

#include <QFile>
#include <QtEndian>
#include <cstring>
#include <stdexcept>

namespace {

constexpr int SectorSize = 512;
constexpr quint32 FreeSector = 0xFFFFFFFF;
constexpr quint32 EndOfChain = 0xFFFFFFFE;
constexpr quint32 FatSector = 0xFFFFFFFD;
// Streams below this size would belong in the mini stream.
constexpr int MiniStreamCutoff = 4096;

void Put16(QByteArray& out, quint16 value)
{
    char bytes[2];
    qToLittleEndian(value, bytes);
    out.append(bytes, 2);
}

void Put32(QByteArray& out, quint32 value)
{
    char bytes[4];
    qToLittleEndian(value, bytes);
    out.append(bytes, 4);
}

void Record(QByteArray& out, quint16 type, const QByteArray& body)
{
    Put16(out, type);
    Put16(out, quint16(body.size()));
    out.append(body);
}

// Unicode string of BIFF8 with a 16- or 8-bit length, always stored as UTF-16.
QByteArray UnicodeString(const QString& text, bool shortLength)
{
    QByteArray out;
    if (shortLength)
        out.append(char(text.size()));
    else
        Put16(out, quint16(text.size()));
    out.append(char(0x01));
    for (QChar c : text)
        Put16(out, c.unicode());
    return out;
}

QByteArray Bof(quint16 kind)
{
    QByteArray body;
    Put16(body, 0x0600);
    Put16(body, kind);
    Put16(body, 0x0DBB);
    Put16(body, 0x07CC);
    Put32(body, 0);
    Put32(body, 0x06);
    return body;
}

QByteArray CompoundFile(QByteArray stream)
{
    const quint32 streamSize = quint32(stream.size());
    stream.append(QByteArray((SectorSize - stream.size() % SectorSize) % SectorSize, '\0'));
    const int streamSectors = int(stream.size() / SectorSize);
    // The FAT sectors come first, then the directory sector, then the stream.
    constexpr int FatEntriesPerSector = SectorSize / 4;
    constexpr int HeaderFatSlots = 109;
    int fatSectors = 1;
    while (fatSectors * FatEntriesPerSector < fatSectors + 1 + streamSectors)
        ++fatSectors;
    if (fatSectors > HeaderFatSlots)
        throw std::length_error("the workbook outgrows the FAT sectors that the header can list");
    const quint32 directorySector = quint32(fatSectors);
    const quint32 firstStreamSector = directorySector + 1;

    QByteArray header;
    header.append("\xD0\xCF\x11\xE0\xA1\xB1\x1A\xE1", 8);
    header.append(QByteArray(16, '\0'));
    Put16(header, 0x003E);
    Put16(header, 0x0003);
    Put16(header, 0xFFFE);
    Put16(header, 9);
    Put16(header, 6);
    header.append(QByteArray(6, '\0'));
    Put32(header, 0);           // directory sectors (version 3)
    Put32(header, quint32(fatSectors));
    Put32(header, directorySector);
    Put32(header, 0);           // transaction signature
    Put32(header, MiniStreamCutoff);
    Put32(header, EndOfChain);  // mini FAT
    Put32(header, 0);
    Put32(header, EndOfChain);  // DIFAT
    Put32(header, 0);
    for (int i = 0; i < HeaderFatSlots; ++i)
        Put32(header, i < fatSectors ? quint32(i) : FreeSector);

    QByteArray fat;
    for (int i = 0; i < fatSectors; ++i)
        Put32(fat, FatSector);
    Put32(fat, EndOfChain);
    for (int i = 0; i < streamSectors; ++i)
        Put32(fat, i + 1 < streamSectors ? firstStreamSector + quint32(i + 1) : EndOfChain);
    while (fat.size() < fatSectors * SectorSize)
        Put32(fat, FreeSector);

    const auto entry = [](const QString& name, quint8 type, quint32 child, quint32 start, quint32 size) {
        QByteArray e;
        for (QChar c : name)
            Put16(e, c.unicode());
        e.append(QByteArray(64 - e.size(), '\0'));
        Put16(e, quint16(name.isEmpty() ? 0 : (name.size() + 1) * 2));
        e.append(char(type));
        e.append(char(1)); // black
        Put32(e, FreeSector);
        Put32(e, FreeSector);
        Put32(e, child);
        e.append(QByteArray(16 + 4 + 16, '\0'));
        Put32(e, start);
        Put32(e, size);
        Put32(e, 0);
        return e;
    };
    QByteArray directory = entry(QStringLiteral("Root Entry"), 5, 1, EndOfChain, 0)
                           + entry(QStringLiteral("Workbook"), 2, FreeSector, firstStreamSector, streamSize)
                           + entry(QString(), 0, FreeSector, 0, 0) + entry(QString(), 0, FreeSector, 0, 0);
    return header + fat + directory + stream;
}

} // namespace

void XlsWriter::SetText(int row, int column, const QString& text)
{
    FCells[{row, column}] = {Cell::Text, text};
}

void XlsWriter::SetNumber(int row, int column, double value)
{
    FCells[{row, column}] = {Cell::Number, value};
}

void XlsWriter::SetError(int row, int column, quint8 code)
{
    FCells[{row, column}] = {Cell::Error, int(code)};
}

void XlsWriter::SetBlank(int row, int column)
{
    FCells[{row, column}] = {Cell::Blank, QVariant()};
}

void XlsWriter::SetRow(int row, const QStringList& texts)
{
    for (int i = 0; i < texts.size(); ++i)
        if (!texts[i].isEmpty())
            SetText(row, i + 1, texts[i]);
}

QByteArray XlsWriter::Build() const
{
    int lastRow = 0;
    int lastColumn = 0;
    for (auto it = FCells.begin(); it != FCells.end(); ++it) {
        lastRow = qMax(lastRow, it.key().first);
        lastColumn = qMax(lastColumn, it.key().second);
    }

    QByteArray sheet;
    Record(sheet, 0x0809, Bof(0x0010));
    QByteArray dimensions;
    Put32(dimensions, 0);
    Put32(dimensions, quint32(lastRow));
    Put16(dimensions, 0);
    Put16(dimensions, quint16(lastColumn));
    Put16(dimensions, 0);
    Record(sheet, 0x0200, dimensions);
    for (auto it = FCells.begin(); it != FCells.end(); ++it) {
        QByteArray body;
        Put16(body, quint16(it.key().first - 1));
        Put16(body, quint16(it.key().second - 1));
        Put16(body, 15); // the default cell format
        const Cell& cell = it.value();
        switch (cell.Kind) {
        case Cell::Text:
            body.append(UnicodeString(cell.Value.toString(), false));
            Record(sheet, 0x0204, body);
            break;
        case Cell::Number: {
            char bytes[8];
            const double value = cell.Value.toDouble();
            std::memcpy(bytes, &value, 8);
            body.append(bytes, 8);
            Record(sheet, 0x0203, body);
            break;
        }
        case Cell::Error:
            body.append(char(cell.Value.toInt()));
            body.append(char(1));
            Record(sheet, 0x0205, body);
            break;
        case Cell::Blank:
            Record(sheet, 0x0201, body);
            break;
        }
    }
    Record(sheet, 0x000A, QByteArray());

    QByteArray globals;
    Record(globals, 0x0809, Bof(0x0005));
    QByteArray codepage;
    Put16(codepage, 0x04B0);
    Record(globals, 0x0042, codepage);
    // Fonts and cell formats: the reader resolves every cell's format.
    QByteArray font;
    Put16(font, 200);
    Put16(font, 0);
    Put16(font, 0x7FFF);
    Put16(font, 400);
    Put16(font, 0);
    font.append(QByteArray(4, '\0'));
    font.append(UnicodeString(QStringLiteral("Arial"), true));
    for (int i = 0; i < 4; ++i)
        Record(globals, 0x0031, font);
    for (int i = 0; i < 16; ++i) {
        QByteArray xf;
        Put16(xf, 0);                          // font
        Put16(xf, 0);                          // General number format
        Put16(xf, i < 15 ? 0xFFF5 : 0x0001);   // style formats, then one cell format
        xf.append(QByteArray(14, '\0'));
        Record(globals, 0x00E0, xf);
    }
    QByteArray boundSheet;
    Put32(boundSheet, 0); // offset of the sheet, set below
    Put16(boundSheet, 0);
    boundSheet.append(UnicodeString(QStringLiteral("Лист1"), true));
    const int tailSize = 4 + int(boundSheet.size()) + 4; // BOUNDSHEET and EOF records
    // Padding keeps the stream out of the mini stream.
    const int shortBy = MiniStreamCutoff - int(globals.size()) - tailSize - int(sheet.size());
    if (shortBy > 0)
        Record(globals, 0x005C, QByteArray(shortBy, ' '));
    qToLittleEndian(quint32(globals.size() + tailSize), boundSheet.data());
    Record(globals, 0x0085, boundSheet);
    Record(globals, 0x000A, QByteArray());
    return CompoundFile(globals + sheet);
}

bool XlsWriter::Save(const QString& fileName) const
{
    QFile file(fileName);
    return file.open(QIODevice::WriteOnly) && file.write(Build()) >= 0;
}
