#include "Exceldataload.h"

#include "SysUtils.h"

const QString ExcelStopText = QStringLiteral("Выполнение программы остановленно!/nСм. quorvant.log");

TExcelDataLoad::TExcelDataLoad(TQuorvantLogClient* log)
    : FDecimalSeparator(DecimalSeparator)
    , FOtherSeparator(DecimalSeparator == u',' ? QStringLiteral(".") : QStringLiteral(","))
    , FLog(log)
{
}

TExcelDataLoad::~TExcelDataLoad() = default;

void TExcelDataLoad::Stop(const QString& logLine)
{
    FLog->SendInfo(logLine);
    throw Exception(ExcelStopText);
}

void TExcelDataLoad::StartExcel(int /*visible*/)
{
    // A new reader for every load, never one left from an earlier load.
    FExcel = std::make_unique<TXlsWorkbook>();
}

void TExcelDataLoad::OpenWorkbook(const QString& fileName, int sheet)
{
    FFileName = fileName;
    try {
        FExcel->Open(fileName);
        FExcel->ActivateWorksheet(sheet);
    } catch (const Exception& e) {
        Stop(QStringLiteral("Произошла ошибка при открытии файла ") + fileName + QStringLiteral(". ") + e.Message());
    }
}

QString TExcelDataLoad::CellText(int column, int row) const
{
    const QVariant value = FExcel->CellValue(row, column);
    switch (value.typeId()) {
    case QMetaType::UnknownType:
        return QString();
    case QMetaType::Int:
        return IntToStr(value.toInt());
    case QMetaType::Double:
        return FloatToStr(value.toDouble());
    default:
        return value.toString();
    }
}

int TExcelDataLoad::GetRowCount(int columns, int headerRows)
{
    try {
        for (int row = FExcel->LastUsedRow(); row > headerRows; --row) {
            QString joined;
            for (int column = 1; column <= columns; ++column)
                joined += CellText(column, row);
            if (!Trim(joined).isEmpty())
                return row;
        }
        return 0;
    } catch (const Exception& e) {
        Stop(QStringLiteral("Произошла ошибка при определении количества заполненных строк. ") + e.Message());
    }
}

QString TExcelDataLoad::GetCellValue(int column, int row)
{
    try {
        return CellText(column, row);
    } catch (const Exception& e) {
        FLastError = QStringLiteral("Произошла ошибка при чтении данных из ячейки Excel: ") + QStringLiteral("row=")
                     + IntToStr(row) + QStringLiteral(", col=") + IntToStr(column) + e.Message();
        Stop(FLastError);
    }
}

double TExcelDataLoad::StrToDouble(const QString& text) const
{
    QString number = text;
    number.replace(FOtherSeparator, FDecimalSeparator);
    double value = 0.0;
    return TryStrToFloat(number, value) ? value : 0.0;
}

void TExcelDataLoad::TerminateExcelProcess()
{
    FExcel.reset();
}
