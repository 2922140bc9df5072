// quorvant: the host application of the task modules.
#include "HostMainForm.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>
#include <QSocketNotifier>
#include <csignal>
#include <sys/signalfd.h>

namespace {
// The embedded database engine catches SIGINT and SIGTERM for itself and keeps
// the process running. Both are blocked in every thread (the engine's threads
// inherit the mask) and read here instead, to end the host through its event loop.
void QuitOnSignals()
{
    sigset_t stopSignals;
    sigemptyset(&stopSignals);
    sigaddset(&stopSignals, SIGINT);
    sigaddset(&stopSignals, SIGTERM);
    pthread_sigmask(SIG_BLOCK, &stopSignals, nullptr);
    const int fd = signalfd(-1, &stopSignals, SFD_CLOEXEC);
    auto* notifier = new QSocketNotifier(fd, QSocketNotifier::Read, qApp);
    QObject::connect(notifier, &QSocketNotifier::activated, qApp, &QCoreApplication::quit);
}
}

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quorvant"));
    QuitOnSignals();

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral("Host of the Quorvant task modules"));
    parser.addHelpOption();
    const QCommandLineOption settingsOption(
        QStringLiteral("settings"), QStringLiteral("Settings file (default: quorvant.ini beside the program)."),
        QStringLiteral("file"), QDir(QApplication::applicationDirPath()).filePath(QStringLiteral("quorvant.ini")));
    parser.addOption(settingsOption);
    parser.process(app);

    const QString settingsFile = parser.value(settingsOption);
    auto* mainForm = new THostMainForm(settingsFile);
    // A first start leaves a settings file with the defaults for the user to edit.
    if (!QFileInfo::exists(settingsFile))
        mainForm->Settings().Save();
    Application->SetMainForm(mainForm);
    mainForm->Show();
    mainForm->LoadModules();
    mainForm->ConnectDatabase();
    const int result = QApplication::exec();
    // The module windows live in the main form's work area and go with it.
    delete mainForm;
    return result;
}
