#include "BenchHost.h"

#include "Cp1251.h"

#include <QMdiArea>

#include <cstdio>

BenchHostForm::BenchHostForm() : TForm(nullptr), FArea(new QMdiArea(this))
{
    resize(1024, 768);
    SetWindowProc([this](TMessage& message) { Answer(message); });
}

HWND BenchHostForm::ClientHandle() const
{
    return WindowHandle(FArea);
}

void BenchHostForm::Answer(TMessage& message)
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

ModuleHost::ModuleHost(const QString& database) : Form(std::make_unique<BenchHostForm>())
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

ModuleHost::~ModuleHost()
{
    // The module's windows go with the main form.
    Form.reset();
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

std::unique_ptr<QApplication> EnsureApplication()
{
    if (QCoreApplication::instance())
        return nullptr;
    static int argc = 1;
    static char name[] = "bench";
    static char* argv[] = {name, nullptr};
    qputenv("QT_QPA_PLATFORM", "offscreen");
    // The offscreen platform's notes (no raise(), no runtime folder) would bury the table.
    qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
        if (type == QtCriticalMsg || type == QtFatalMsg)
            std::fprintf(stderr, "%s\n", qPrintable(text));
    });
    return std::make_unique<QApplication>(argc, argv);
}
