#pragma once
// The host's settings, kept in an INI file. Relative paths are taken from the
// folder of that file.
#include <QList>
#include <QString>

class TSQLConnection;

class THostSettings {
public:
    // Reads the file; a missing file or key gives the default.
    explicit THostSettings(QString fileName);

    QString FileName() const { return FFileName; }
    // Writes every value back; the file is readable by its owner only, as it may hold the password.
    // Raises Exception when the file does not take them.
    void Save() const;

    QString ConnectionName;
    QString DriverName;
    // A file path, or host:path for a server.
    QString Database;
    QString UserName;
    QString Password;
    QList<qint32> Rights;
    QString UserPMK;
    QString LogFile;
    QString ModulesFolder;

    // The Database value as the connection uses it (a relative file taken from the settings folder).
    QString DatabasePath() const;
    QString LogFilePath() const;
    QString ModulesFolderPath() const;
    // Whether Database still names the embedded demo file.
    bool IsDefaultDatabase() const;

    // Rights as the file and the settings form write them: "7, 12"; parts that are no number are dropped.
    static QString RightsText(const QList<qint32>& rights);
    static QList<qint32> ParseRights(const QString& text);

    // Name, driver and parameters of the host's connection.
    void Configure(TSQLConnection& connection) const;

private:
    QString Resolve(const QString& path) const;
    QString FFileName;
};
