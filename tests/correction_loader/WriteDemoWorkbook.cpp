// Writes the demo correction workbook of schema/demo (run by hand when its
// rows change): write_demo_workbook OUT.xls
#include "XlsWriter.h"

#include <QCoreApplication>
#include <cstdio>

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: write_demo_workbook OUT.xls\n");
        return 2;
    }
    XlsWriter workbook;
    workbook.SetText(1, 1, QStringLiteral("Интервалы технических поправок к расценкам (демо)"));
    workbook.SetRow(3, {"Сборник", "Раздел", "Таблица с", "Таблица по", "Расценка с", "Расценка по", "Код поправки",
                        "Наименование поправки", "К1", "К2", "К3"});
    workbook.SetRow(5, {"46", "02", "003", "004", "", "", "Д-1", "Демо: работы в стесненных условиях", "1,15", "1,1", "1"});
    workbook.SetRow(6, {"47", "01", "012", "012", "08", "11", "Д-3", "Демо: работы в зимних условиях", "1.2"});
    workbook.SetRow(7, {"М*", "", "", "", "", "", "Д-4", "Демо: монтаж металлоконструкций", "1,05"});
    workbook.SetRow(8, {"46", "05", "", "", "", "", "Д-5", "Демо: раздел без расценок", "1,3"});
    workbook.SetRow(9, {"R*", "", "", "", "", "", "Д-6", "Демо: все ремонтные работы"});
    workbook.SetNumber(9, 9, 0.9);
    return workbook.Save(QString::fromLocal8Bit(argv[1])) ? 0 : 1;
}
