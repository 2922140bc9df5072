// quorvant: the host application of the task modules.
#include "HostMainForm.h"

#include <QApplication>
#include <QCommandLineParser>
#include <QDir>
#include <QFileInfo>

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("quorvant"));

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
