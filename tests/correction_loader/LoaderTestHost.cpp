#include "LoaderTestHost.h"

#include "Instrumentmodule.h"
#include "Umainform.h"

#include <stdexcept>

LoaderHostTest::~LoaderHostTest()
{
    Host.reset();
    ProcessDeletes();
    frmMainForm = nullptr;
    LogClient.reset();
}

HWND LoaderHostTest::OpenWindow()
{
    TModuleContext context{&HostConnection, &HostApplication};
    return Instrument::MyMDIWindow(nullptr, &context);
}

TfrmMainForm& LoaderHostTest::StartWindow()
{
    const HWND handle = OpenWindow();
    if (handle == 0 || !frmMainForm)
        throw std::runtime_error("the loader window did not open");
    return *frmMainForm;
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
    const QString text = window.mJournal->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(u'\n');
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
