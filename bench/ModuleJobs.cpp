#include "ModuleJobs.h"

#include "BenchDatabase.h"
#include "Cp1251.h"
#include "Exportmodule.h"
#include "Forms.h"
#include "HostContract.h"
#include "Instrumentmodule.h"
#include "ScriptedUi.h"
#include "Umainexport.h"
#include "Umainform.h"
#include "Unchecknewfields.h"
#include "Unit1.h"
#include "Updatemodule.h"

#include <QApplication>
#include <QElapsedTimer>

#include <optional>
#include <QMdiArea>
#include <QPlainTextEdit>

#include <cstdio>
#include <memory>
#include <stdexcept>

namespace {

// The host's main form: an MDI work area, every right granted, log lines kept.
class BenchHostForm : public TForm {
public:
    BenchHostForm() : TForm(nullptr), FArea(new QMdiArea(this))
    {
        resize(1024, 768);
        SetWindowProc([this](TMessage& message) { Answer(message); });
    }
    HWND ClientHandle() const override { return WindowHandle(FArea); }

    QStringList Log;

private:
    void Answer(TMessage& message)
    {
        switch (message.Msg) {
        case WM_HOSTLOG:
            Log << FromCp1251(reinterpret_cast<const char*>(message.LParam));
            break;
        case WM_HOSTRIGHT:
            *reinterpret_cast<qint32*>(message.LParam) = 1;
            break;
        case WM_HOSTUSERPMK:
            *reinterpret_cast<char*>(message.LParam) = '\0';
            break;
        default:
            DefaultWndProc(message);
            break;
        }
    }

    QMdiArea* FArea;
};

// A host as the real one is to a module: its application object with a
// scripted UI service, its main form and its connection to the database.
class ModuleHost {
public:
    explicit ModuleHost(const QString& database) : Form(std::make_unique<BenchHostForm>())
    {
        App.SetUiService(&Ui);
        App.SetMainForm(Form.get());
        Application = &App;
        Form->show();
        Connection.ConnectionName = QStringLiteral("IBConnection");
        Connection.DriverName = QStringLiteral("Interbase");
        Connection.LoginPrompt = false;
        Connection.Params().Add(QStringLiteral("Database=") + database);
        Connection.Params().Add(QStringLiteral("User_Name=SYSDBA"));
        Connection.Params().Add(QStringLiteral("Password="));
    }
    ~ModuleHost()
    {
        // The module's windows go with the main form.
        Form.reset();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    template <class TWindow>
    TWindow& Open(TMyMDIWindow myMDIWindow, TWindow*& window)
    {
        TModuleContext context{&Connection, &App};
        if (myMDIWindow(nullptr, &context) == 0 || !window)
            throw std::runtime_error("the module's window did not open");
        return *window;
    }

    ScriptedUi Ui;
    TApplication App;
    TSQLConnection Connection;
    std::unique_ptr<BenchHostForm> Form;
};

std::unique_ptr<QApplication> EnsureApplication()
{
    if (QCoreApplication::instance())
        return nullptr;
    static int argc = 1;
    static char name[] = "jobs_bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform's notes (no raise(), no runtime folder) would bury the table.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    return std::make_unique<QApplication>(argc, argv);
}

// Records the run's statements into the trace file, unless it is empty.
template <class Click>
JobRun Timed(TSQLConnection& connection, const QString& trace, Click click)
{
    std::optional<TraceRecorder> recorder;
    if (!trace.isEmpty()) {
        recorder.emplace(trace);
        connection.SetStatementObserver(recorder->Observer());
    }
    QElapsedTimer timer;
    timer.start();
    click();
    JobRun run;
    run.Seconds = double(timer.nsecsElapsed()) / 1e9;
    if (recorder) {
        connection.SetStatementObserver({});
        run.Statements = recorder->Statements();
        run.DistinctTexts = recorder->DistinctTexts();
    }
    return run;
}

// Empty when the journal ends with the closing line and holds no line that starts like a failure.
QString JournalFailure(const QStringList& lines, const QString& closingLine, const QStringList& failureStarts)
{
    for (const QString& line : lines)
        for (const QString& start : failureStarts)
            if (line.trimmed().startsWith(start))
                return line;
    if (lines.isEmpty() || lines.last() != closingLine)
        return QStringLiteral("the journal does not end with \"%1\"").arg(closingLine);
    return QString();
}

} // namespace

void PrepareForModules(const QString& database)
{
    const auto app = EnsureApplication();
    {
        ModuleHost host(database);
        host.Open(qrvt_exp::MyMDIWindow, frmExport);
        EnsureIallKodFrom(host.Connection, TTransactionDesc{});
    }
    frmExport = nullptr;
    {
        ModuleHost host(database);
        TfrmMainForm& window = host.Open(Instrument::MyMDIWindow, frmMainForm);
        if (!window.bbLoadFile->isEnabled())
            throw std::runtime_error("the loader could not upgrade the correction tables: " + host.Form->Log.join(' ').toStdString());
    }
    frmMainForm = nullptr;
    LogClient.reset();
}

JobRun RunExport(const QString& database, const QString& trace, const QString& exportFile)
{
    const auto app = EnsureApplication();
    ModuleHost host(database);
    TfrmExport& window = host.Open(qrvt_exp::MyMDIWindow, frmExport);
    window.bbShowAll->click();
    const QList<QTreeWidgetItem*> found = window.listSmet->findItems(EstimateCaption, Qt::MatchExactly, 0);
    if (found.isEmpty())
        throw std::runtime_error("the generated estimate is not in the export window's list");
    found.first()->setCheckState(0, Qt::Checked);
    window.ePath->setText(exportFile);
    host.Ui.ClearCalls();

    JobRun run = Timed(window.Database, trace, [&] { window.bbExport->click(); });

    const QList<UiCall> boxes = host.Ui.CallsOf(UiCallKind::MessageBox);
    if (boxes.isEmpty() || boxes.last().Text != QStringLiteral("Экспорт смет/актов успешно завершен."))
        run.Failure = host.Form->Log.isEmpty() ? QStringLiteral("no success message") : host.Form->Log.last();
    return run;
}

JobRun RunUpdate(const QString& database, const QString& trace, const QString& updateFile)
{
    const auto app = EnsureApplication();
    ModuleHost host(database);
    TFormUpdate& window = host.Open(renewbase::MyMDIWindow, FormUpdate);
    window.EdPatch->setText(updateFile);
    window.CheckBox1->setChecked(false);
    window.ChProch->setChecked(false);

    JobRun run = Timed(window.SQLConnect, trace, [&] { window.BitCalc->click(); });

    run.Failure = JournalFailure(MemoLines(window.MemoLog), QStringLiteral("Обновление завершенно!"),
                                 {QStringLiteral("Ошибка"), QStringLiteral("Загрузить обновление")});
    return run;
}

JobRun RunLoader(const QString& database, const QString& trace, const QString& workbook, int rows)
{
    const auto app = EnsureApplication();
    ModuleHost host(database);
    TfrmMainForm& window = host.Open(Instrument::MyMDIWindow, frmMainForm);
    host.Ui.AnswerFileDialog(workbook);

    JobRun run = Timed(*window.Database, trace, [&] {
        window.bbLoadFile->click();
        window.bbStart->click();
    });

    if (int(window.Rows.size()) != rows)
        run.Failure = QStringLiteral("%1 of %2 rows were loaded").arg(window.Rows.size()).arg(rows);
    else
        run.Failure = JournalFailure(MemoLines(window.mJournal), QStringLiteral("Загрузка данных завершена!"),
                                     {QStringLiteral("Ошибка"), QStringLiteral("Не найдены")});
    return run;
}
