#include "HostSettings.h"

#include "SqlExpr.h"
#include "SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>

namespace {
const QString DefaultDatabase = QStringLiteral("quorvant.fdb");
}

QString THostSettings::RightsText(const QList<qint32>& rights)
{
    QStringList parts;
    for (qint32 right : rights)
        parts << QString::number(right);
    return parts.join(QStringLiteral(", "));
}

QList<qint32> THostSettings::ParseRights(const QString& text)
{
    QList<qint32> rights;
    for (const QString& part : text.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
        bool ok = false;
        const qint32 right = part.trimmed().toInt(&ok);
        if (ok)
            rights << right;
    }
    return rights;
}

THostSettings::THostSettings(QString fileName)
    : FFileName(std::move(fileName))
{
    QSettings ini(FFileName, QSettings::IniFormat);
    ConnectionName = ini.value("Connection/Name", "IBConnection").toString();
    DriverName = ini.value("Connection/DriverName", "Interbase").toString();
    Database = ini.value("Connection/Database", DefaultDatabase).toString();
    UserName = ini.value("Connection/User_Name", "SYSDBA").toString();
    Password = ini.value("Connection/Password").toString();
    // A single right reads back as a plain value, several as a list.
    Rights = ParseRights(ini.value("User/Rights", "7").toStringList().join(QLatin1Char(',')));
    UserPMK = ini.value("User/PMK").toString();
    LogFile = ini.value("Host/LogFile", "quorvant.log").toString();
    ModulesFolder = ini.value("Host/ModulesFolder", "../modules").toString();
}

void THostSettings::Save() const
{
    {
        QSettings ini(FFileName, QSettings::IniFormat);
        ini.setValue("Connection/Name", ConnectionName);
        ini.setValue("Connection/DriverName", DriverName);
        ini.setValue("Connection/Database", Database);
        ini.setValue("Connection/User_Name", UserName);
        ini.setValue("Connection/Password", Password);
        ini.setValue("User/Rights", RightsText(Rights));
        ini.setValue("User/PMK", UserPMK);
        ini.setValue("Host/LogFile", LogFile);
        ini.setValue("Host/ModulesFolder", ModulesFolder);
        ini.sync();
        if (ini.status() != QSettings::NoError)
            throw Exception(QStringLiteral("Не удалось сохранить настройки в файл %1").arg(FFileName));
    }
    QFile::setPermissions(FFileName, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString THostSettings::Resolve(const QString& path) const
{
    return QFileInfo(FFileName).absoluteDir().absoluteFilePath(path);
}

QString THostSettings::DatabasePath() const
{
    // host:path goes to a server unchanged.
    if (Database.contains(QLatin1Char(':')) || QFileInfo(Database).isAbsolute())
        return Database;
    return Resolve(Database);
}

QString THostSettings::LogFilePath() const
{
    return Resolve(LogFile);
}

QString THostSettings::ModulesFolderPath() const
{
    return QDir::cleanPath(Resolve(ModulesFolder));
}

bool THostSettings::IsDefaultDatabase() const
{
    return Database == DefaultDatabase;
}

void THostSettings::Configure(TSQLConnection& connection) const
{
    connection.ConnectionName = ConnectionName;
    connection.DriverName = DriverName;
    connection.LoginPrompt = false;
    TStrings& params = connection.Params();
    params.Clear();
    params.Add("Database=" + DatabasePath());
    params.Add("User_Name=" + UserName);
    params.Add("Password=" + Password);
}
