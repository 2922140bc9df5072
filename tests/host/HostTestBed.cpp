#include "HostTestBed.h"

#include <QDir>
#include <QFile>
#include <QSettings>
#include <QTextStream>

void CopyFixtureModule(const QString& name, const QString& folder)
{
    QDir().mkpath(folder);
    QFile::copy(QStringLiteral(FIXTURE_MODULES_DIR "/") + name, QDir(folder).filePath(name));
}

HostTestBed::HostTestBed(const QMap<QString, QVariant>& settings)
{
    QMap<QString, QVariant> values{
        {QStringLiteral("Host/ModulesFolder"), QStringLiteral("modules")},
        {QStringLiteral("Host/LogFile"), QStringLiteral("quorvant.log")},
        {QStringLiteral("User/Rights"), QStringLiteral("7")},
        {QStringLiteral("User/PMK"), QStringLiteral("ПМК-3")},
    };
    values.insert(settings);
    {
        QSettings ini(Path(QStringLiteral("quorvant.ini")), QSettings::IniFormat);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            ini.setValue(it.key(), it.value());
    }
    QDir().mkpath(ModulesFolder());
    FHost = std::make_unique<THostMainForm>(Path(QStringLiteral("quorvant.ini")));
    FSavedMainForm = Application->MainForm();
    Application->SetMainForm(FHost.get());
}

HostTestBed::~HostTestBed()
{
    Application->SetMainForm(FSavedMainForm);
}

QStringList HostTestBed::LogLines() const
{
    QFile file(Path(QStringLiteral("quorvant.log")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    return QTextStream(&file).readAll().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}
