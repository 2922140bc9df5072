#include "BenchHost.h"

#include <cstdio>

ModuleHost::ModuleHost(const QString& database) : Form(std::make_unique<TestHostForm>())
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
