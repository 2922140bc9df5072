#include "RealHostTest.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTextStream>

RealHostTest::~RealHostTest()
{
    if (!Host)
        return;
    Host.reset();
    Application->SetMainForm(FSavedMainForm);
}

void RealHostTest::StartHost(const QString& moduleFile, const QMap<QString, QVariant>& settings)
{
    FModuleName = QFileInfo(moduleFile).fileName();
    QDir().mkpath(Dir.filePath(QStringLiteral("modules")));
    ASSERT_TRUE(QFile::copy(moduleFile, Dir.filePath(QStringLiteral("modules/") + FModuleName)));
    QMap<QString, QVariant> values{
        {QStringLiteral("Connection/Database"), Db.FileName()},
        {QStringLiteral("Host/LogFile"), QStringLiteral("quorvant.log")},
        {QStringLiteral("Host/ModulesFolder"), QStringLiteral("modules")},
    };
    values.insert(settings);
    {
        QSettings ini(Dir.filePath(QStringLiteral("quorvant.ini")), QSettings::IniFormat);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            ini.setValue(it.key(), it.value());
    }
    Host = std::make_unique<THostMainForm>(Dir.filePath(QStringLiteral("quorvant.ini")));
    FSavedMainForm = Application->MainForm();
    Application->SetMainForm(Host.get());
    Host->show();
    ASSERT_TRUE(Host->ConnectDatabase());
    Host->LoadModules();
    ASSERT_EQ(Host->Loader().Modules().size(), 1u);
}

QString RealHostTest::ModuleFile() const
{
    return QDir(Host->Settings().ModulesFolderPath()).filePath(FModuleName);
}

bool RealHostTest::Logged(const QString& text) const
{
    QFile file(Dir.filePath(QStringLiteral("quorvant.log")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return false;
    const QStringList lines = QTextStream(&file).readAll().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString& line : lines)
        if (line.endsWith(text))
            return true;
    return false;
}
