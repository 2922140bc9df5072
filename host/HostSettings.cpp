#include "HostSettings.h"

#include "SqlExpr.h"
#include "SysUtils.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSettings>
#include <QTextStream>

namespace {
const QString DefaultDatabase = QStringLiteral("quorvant.fdb");

// The text after "key=" in [section] of an INI file, as it stands there.
QString RawIniValue(const QString& fileName, const QString& section, const QString& key)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return {};
    // The stream passes over a byte order mark that an editor may have put first.
    QTextStream stream(&file);
    QString current;
    while (!stream.atEnd()) {
        const QString line = stream.readLine().trimmed();
        if (line.startsWith(QLatin1Char('[')) && line.endsWith(QLatin1Char(']'))) {
            current = line.mid(1, line.size() - 2).trimmed();
            continue;
        }
        const qsizetype equals = line.indexOf(QLatin1Char('='));
        if (current == section && equals > 0 && line.left(equals).trimmed() == key)
            return line.mid(equals + 1).trimmed();
    }
    return {};
}

// A text written by hand with a comma and no quotes reads back as a list, whose
// parts have lost the blanks around the commas: such a text is taken as it stands.
QString TextValue(const QSettings& ini, const QString& section, const QString& key, const QString& defaultValue = {})
{
    const QVariant value = ini.value(section + QLatin1Char('/') + key, defaultValue);
    if (value.metaType().id() == QMetaType::QStringList)
        return RawIniValue(ini.fileName(), section, key);
    return value.toString();
}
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
    ConnectionName = TextValue(ini, "Connection", "Name", "IBConnection");
    DriverName = TextValue(ini, "Connection", "DriverName", "Interbase");
    Database = TextValue(ini, "Connection", "Database", DefaultDatabase);
    UserName = TextValue(ini, "Connection", "User_Name", "SYSDBA");
    Password = TextValue(ini, "Connection", "Password");
    // A single right reads back as a plain value, several as a list.
    Rights = ParseRights(ini.value("User/Rights", "7").toStringList().join(QLatin1Char(',')));
    UserPMK = TextValue(ini, "User", "PMK");
    LogFile = TextValue(ini, "Host", "LogFile", "quorvant.log");
    ModulesFolder = TextValue(ini, "Host", "ModulesFolder", "../modules");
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
