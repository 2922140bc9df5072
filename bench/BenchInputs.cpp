#include "BenchInputs.h"

#include "Cp1251.h"
#include "XlsWriter.h"

#include <QFile>
#include <QStringList>

#include <stdexcept>

namespace {

const QString Material = QStringLiteral("Материал");
const QString Machine = QStringLiteral("Машина/механизм");

QString Resource(const QString& type, const QString& code, const QString& group, const QString& rashod)
{
    return QStringLiteral("<popr_res type=\"%1\" kod=\"%2\" kod_selvarn=\"\" matokp_mashpred=\"%3\" kod_ed=\"%4\" "
                          "naim=\"%5 %2\" rashod=\"%6\" k91_01=\"1\" ves=\"1.5\" trud_mash=\"1\" sr_razrad=\"3\" "
                          "st_shasa=\"0\"/>")
        .arg(type, code, group, type == Material ? QStringLiteral("м3") : QStringLiteral("маш.-ч"),
             type == Material ? QStringLiteral("Материал") : QStringLiteral("Машина"), rashod);
}

QString RateStartTag(int rate)
{
    return QStringLiteral("<pvr_popr number=\"%1\" kod=\"%2\" naim=\"Расценка %2\" kod_er=\"\" trud_rab=\"8.5\" "
                          "trud_mash=\"1.2\" zarplata=\"6.25\" razrad=\"3.2\">")
        .arg(QString::number(RateBase::NumberOf(rate)), RateBase::RateCode(rate));
}

void AppendRate(QStringList& lines, const RateBase& base, int rate)
{
    // Every hundredth rate brings a material that the catalogue lacks.
    const QString second = rate % 100 == 99 ? QString::asprintf("NEW-%05d", rate) : base.RateMaterial(rate, 2);
    lines << RateStartTag(rate) << "<kt1>" + RateBase::WorkCode(RateBase::WorkOf(rate)) + "</kt1>"
          << QStringLiteral("<tr r1=\"0\" r2=\"0\" r3=\"8.5\" r4=\"0\" r5=\"0\" r5s=\"0\" r6=\"0\" r6s=\"0\" r7s=\"0\" "
                            "r8s=\"0\" r9s=\"0\" r10s=\"0\" r11s=\"0\"/>")
          << Resource(Material, base.RateMaterial(rate, 0), "411000", "1.6") << Resource(Material, second, "411000", "0.4")
          << Resource(Machine, base.RateMachine(rate), "0301", "0.8") << "</pvr_popr>";
}

void AppendWork(QStringList& lines, const RateBase& base, int work)
{
    const QString code = RateBase::WorkCode(work);
    lines << QStringLiteral("<pvr kod_razd=\"%1\" kod=\"%2\" naim=\"Работа %2\" naim_ed=\"100 м3\" nom_baz=\"1\" "
                            "priz_ukr=\"ПВР\" sostav_pvr=\"Состав работы %2\" priz_stm=\"\">")
                 .arg(RateBase::Section(work))
                 .arg(code);
    lines << "<n_procs>"
          << "<n_proc kod_mest=\"1\" n_p=\"12.5\" n_z=\"90\" p_p=\"6\" p_z=\"45\" holost=\"0\" nagr=\"0\"/>"
          << "</n_procs>";
    for (int n = 0; n < base.RatesOf(work); ++n)
        AppendRate(lines, base, work * RateBase::RatesPerWork + n);
    lines << "</pvr>";
}

} // namespace

void WriteUpdateFile(const QString& fileName, const BenchSizes& sizes)
{
    const RateBase base(sizes.Rates);
    QStringList lines;
    lines << "<?xml version=\"1.0\" encoding=\"windows-1251\"?>"
          << "<kod_pvr base_name=\"Демонстрационная база\" base_code=\"ДЕМО\" base_date=\"01.01.2026\" base_typecode=\"2\">"
          << "<razdels>";
    for (int section = 1; section <= 10; ++section)
        lines << QStringLiteral("<razdel kod=\"%1\" name=\"Раздел %1\" ei=\"м3\" k_nakl=\"1\" vid_rab=\"С\"/>").arg(section);
    lines << "</razdels>";
    for (int work = 0; work < base.Works(); ++work) {
        const int collection = RateBase::Collection(work);
        if (work % 100 == 0)
            lines << QStringLiteral("<sbornik_pvr naim=\"Сборник %1\" kod=\"%1\" vid_rab=\"С\">").arg(collection);
        AppendWork(lines, base, work);
        if (work + 1 == base.Works() || RateBase::Collection(work + 1) != collection)
            lines << "</sbornik_pvr>";
    }
    lines << "</kod_pvr>";

    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate) || file.write(ToCp1251(lines.join("\r\n") + "\r\n")) < 0)
        throw std::runtime_error("cannot write " + fileName.toStdString());
}

void WriteWorkbook(const QString& fileName, const BenchSizes& sizes)
{
    const RateBase base(sizes.Rates);
    XlsWriter workbook;
    workbook.SetText(1, 1, QStringLiteral("Интервалы технических поправок"));
    workbook.SetRow(3, {"Сборник", "Раздел", "Таблица с", "Таблица по", "Расценка с", "Расценка по", "Код поправки",
                        "Наименование", "К1", "К2", "К3"});
    for (int i = 0; i < sizes.Rows; ++i) {
        const int work = i % base.Works();
        const QString table = QString::asprintf("%03d", RateBase::Table(work));
        const int correction = i % 100;
        workbook.SetRow(5 + i, {QString::number(RateBase::Collection(work)), QString::asprintf("%02d", RateBase::Section(work)),
                                table, table, "", "", QStringLiteral("Т-%1").arg(correction, 3, 10, QChar(u'0')),
                                QStringLiteral("Поправка %1").arg(correction), "1.15", "1,1", "1"});
    }
    if (!workbook.Save(fileName))
        throw std::runtime_error("cannot write " + fileName.toStdString());
}
