// The cells of one worksheet substream.
#include "BiffRecords.h"
#include "BiffWorkbook.h"
#include "SysUtils.h"

#include <cstring>
#include <optional>

using namespace Biff;

namespace {

double RkNumber(quint32 rk)
{
    double value;
    if (rk & 0x02) {
        value = double(qint32(rk) >> 2);
    } else {
        const quint64 bits = quint64(rk & 0xFFFFFFFC) << 32;
        std::memcpy(&value, &bits, sizeof value);
    }
    return (rk & 0x01) ? value / 100 : value;
}

} // namespace

bool TBiffWorkbook::ReadWorksheet(qsizetype offset)
{
    FCells.clear();
    FLastRow = 0;
    if (offset < 0 || offset >= FStream.size())
        throw Exception(QStringLiteral("A sheet starts at offset %1, outside the workbook stream.").arg(offset));
    RecordReader records(FStream, offset);
    Record record;
    records.Next(record);
    {
        Cursor bof(record);
        if (record.Type != BOF || bof.U16() != (FBiff8 ? 0x0600 : 0x0500) || bof.U16() != 0x0010)
            throw Exception(QStringLiteral("The worksheet at offset %1 does not start with a worksheet BOF record.").arg(offset));
    }

    // The cell of a formula whose text result follows in a STRING record.
    std::optional<quint32> pendingText;
    int depth = 0;
    bool dialog = false;
    while (records.Next(record)) {
        // Charts embedded in the sheet are substreams of their own.
        if (record.Type == BOF) {
            ++depth;
            continue;
        }
        if (record.Type == EndOfFile && depth-- == 0)
            break;
        if (depth > 0)
            continue;

        Cursor cursor(record);
        const auto checkedFormat = [&](quint16 format) {
            if (format >= FDateFormats.size())
                cursor.Fail(QStringLiteral("it refers to cell format %1 of %2").arg(format).arg(FDateFormats.size()));
            return format;
        };
        const auto put = [&](quint16 row, quint16 column, const TBiffCell& cell) {
            if (pendingText)
                cursor.Fail(QStringLiteral("the text result of the formula before it is missing"));
            FCells[quint32(row) << 16 | column] = cell;
            FLastRow = qMax(FLastRow, int(row) + 1);
        };
        const auto text = [](const QString& value) { return TBiffCell{TBiffCell::Kind::Text, value}; };

        switch (record.Type) {
        case Blank:
        case Number:
        case Rk:
        case BoolErr:
        case Label:
        case LabelSst:
        case RString:
        case Formula: {
            const quint16 row = cursor.U16();
            const quint16 column = cursor.U16();
            const quint16 format = checkedFormat(cursor.U16());
            switch (record.Type) {
            case Blank:
                put(row, column, TBiffCell{TBiffCell::Kind::Blank});
                break;
            case Number:
                put(row, column, NumberCell(cursor.F64(), format));
                break;
            case Rk:
                put(row, column, NumberCell(RkNumber(cursor.U32()), format));
                break;
            case BoolErr: {
                const quint8 value = cursor.U8();
                TBiffCell cell;
                if (cursor.U8()) {
                    cell.CellKind = TBiffCell::Kind::Error;
                    cell.ErrorCode = value;
                } else {
                    cell.CellKind = TBiffCell::Kind::Boolean;
                    cell.Truth = value != 0;
                }
                put(row, column, cell);
                break;
            }
            case Label:
            case RString:
                // Formatting runs of a rich text after the characters play no part.
                put(row, column, text(FBiff8 ? cursor.Utf16String16() : Decode(cursor.Bytes(cursor.U16()))));
                break;
            case LabelSst: {
                const quint32 index = cursor.U32();
                if (index >= quint32(FSharedStrings.size()))
                    cursor.Fail(QStringLiteral("it refers to shared string %1 of %2").arg(index).arg(FSharedStrings.size()));
                put(row, column, text(FSharedStrings[index]));
                break;
            }
            case Formula: {
                const double number = cursor.F64();
                quint64 bits;
                std::memcpy(&bits, &number, sizeof bits);
                // The last two bytes all ones mark a result that is no number.
                if ((bits >> 48) != 0xFFFF) {
                    put(row, column, NumberCell(number, format));
                    break;
                }
                const quint8 kind = quint8(bits);
                const quint8 value = quint8(bits >> 16);
                TBiffCell cell;
                switch (kind) {
                case 0: // text, in the STRING record that follows
                    put(row, column, text(QString()));
                    pendingText = quint32(row) << 16 | column;
                    break;
                case 1:
                    cell.CellKind = TBiffCell::Kind::Boolean;
                    cell.Truth = value != 0;
                    put(row, column, cell);
                    break;
                case 2:
                    cell.CellKind = TBiffCell::Kind::Error;
                    cell.ErrorCode = value;
                    put(row, column, cell);
                    break;
                case 3:
                    put(row, column, text(QString()));
                    break;
                default:
                    cursor.Fail(QStringLiteral("its result has the unknown kind %1").arg(kind));
                }
                break;
            }
            }
            break;
        }
        case MulBlank:
        case MulRk: {
            const quint16 row = cursor.U16();
            const quint16 first = cursor.U16();
            const qsizetype width = record.Type == MulRk ? 6 : 2;
            const qsizetype count = (cursor.Remaining() - 2) / width;
            if (count < 1 || cursor.Remaining() != count * width + 2)
                cursor.Fail(QStringLiteral("its size does not fit its cells"));
            QList<TBiffCell> cells;
            for (qsizetype i = 0; i < count; ++i) {
                const quint16 format = checkedFormat(cursor.U16());
                cells << (record.Type == MulRk ? NumberCell(RkNumber(cursor.U32()), format) : TBiffCell{TBiffCell::Kind::Blank});
            }
            if (cursor.U16() != first + count - 1)
                cursor.Fail(QStringLiteral("its last column does not fit its cells"));
            for (qsizetype i = 0; i < count; ++i)
                put(row, quint16(first + i), cells[i]);
            break;
        }
        case String:
            if (pendingText) {
                FCells[*pendingText].Text = FBiff8 ? cursor.Utf16String16() : Decode(cursor.Bytes(cursor.U16()));
                pendingText.reset();
            }
            break;
        case WsBool:
            dialog = cursor.U16() & 0x0010;
            break;
        default:
            break;
        }
    }
    if (depth >= 0)
        throw Exception(QStringLiteral("The worksheet at offset %1 ends without its EOF record.").arg(offset));
    if (pendingText)
        throw Exception(QStringLiteral("The text result of the worksheet's last formula is missing."));
    if (dialog) {
        FCells.clear();
        FLastRow = 0;
    }
    return !dialog;
}
