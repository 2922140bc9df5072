#include "LoaderTestHost.h"

#include "Instrumentmodule.h"
#include "Umainform.h"

#include <stdexcept>

LoaderHostTest::LoaderHostTest()
    : ModuleWindowTest(Instrument::MyMDIWindow, frmMainForm)
{
}

LoaderHostTest::~LoaderHostTest()
{
    // A module global that every new window replaces; no test inherits it.
    CloseHost();
    LogClient.reset();
}

QStringList LoaderHostTest::LogTexts(int from) const
{
    QStringList texts;
    for (int i = from; i < Host->Log.size(); ++i) {
        EXPECT_EQ(Host->Log[i].Level, llInfo) << Host->Log[i].Text.toStdString();
        texts << Host->Log[i].Text;
    }
    return texts;
}

QStringList LoaderHostTest::Journal(const TfrmMainForm& window) const
{
    return Lines(window.mJournal);
}

QString LoaderHostTest::SaveWorkbook(const XlsWriter& workbook, const QString& name)
{
    const QString fileName = Files.filePath(name);
    if (!workbook.Save(fileName))
        throw std::runtime_error("cannot write the test workbook");
    return fileName;
}

void LoaderHostTest::LoadWorkbook(TfrmMainForm& window, const QString& fileName)
{
    Ui.AnswerFileDialog(fileName);
    window.bbLoadFile->click();
}

XlsWriter CorrectionWorkbook(const QList<QStringList>& rows)
{
    XlsWriter workbook;
    workbook.SetText(1, 1, QStringLiteral("Интервалы технических поправок"));
    workbook.SetRow(3, {"Сборник", "Раздел", "Таблица с", "Таблица по", "Расценка с", "Расценка по", "Код поправки",
                        "Наименование", "К1", "К2", "К3"});
    for (int i = 0; i < rows.size(); ++i)
        workbook.SetRow(5 + i, rows[i]);
    return workbook;
}

void Execute(TSQLConnection& connection, const QString& sql)
{
    TSQLQuery query(&connection);
    query.ParamCheck = false;
    query.SetSQL(sql);
    query.ExecSQL();
}
