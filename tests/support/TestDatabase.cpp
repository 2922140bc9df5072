#include "TestDatabase.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <cerrno>
#include <cstring>
#include <stdexcept>
#include <sys/stat.h>
#include <unistd.h>
#include <utility>

namespace {

QString buildTemplate(const QString& fileName)
{
    QProcess script;
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(QStringLiteral(QUORVANT_SCHEMA_DIR "/build_database.sh"), {fileName});
    script.waitForFinished(-1);
    if (script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0)
        return QStringLiteral("building the template database failed: ") + script.errorString() + u'\n' +
               QString::fromLocal8Bit(script.readAll());
    return QString();
}

const QString& templateFile()
{
    static QTemporaryDir dir;
    static const QString fileName = dir.filePath(QStringLiteral("template.fdb"));
    static const QString error = buildTemplate(fileName);
    if (!error.isEmpty())
        throw std::runtime_error(error.toStdString());
    return fileName;
}

// A server runs as a user of its own and reaches a copy through the group of the
// temporary folder (a folder of the server's group, not open to others), so the
// copy and its folder are opened to that group and no further.
void openToTempFolderGroup(const QString& dir, const QString& file)
{
    const gid_t group = QFileInfo(QDir::tempPath()).groupId();
    for (const auto& [path, mode] : {std::pair{dir, 0770}, std::pair{file, 0660}}) {
        const QByteArray native = QFile::encodeName(path);
        if (::chown(native.constData(), uid_t(-1), group) != 0 || ::chmod(native.constData(), mode_t(mode)) != 0)
            throw std::runtime_error("cannot open " + path.toStdString() + " to the group of " +
                                     QDir::tempPath().toStdString() + ": " + std::strerror(errno));
    }
}

} // namespace

TestDatabase::TestDatabase() : FFileName(FDir.filePath(QStringLiteral("test.fdb")))
{
    if (!QFile::copy(templateFile(), FFileName))
        throw std::runtime_error("cannot copy the template database to " + FFileName.toStdString());
    if (!Server().isEmpty())
        openToTempFolderGroup(FDir.path(), FFileName);
}

QString TestDatabase::Server()
{
    return qEnvironmentVariable("QUORVANT_TEST_SERVER");
}

void TestDatabase::Configure(TSQLConnection& connection, const QString& connectionName) const
{
    connection.ConnectionName = connectionName;
    connection.DriverName = QStringLiteral("Interbase");
    connection.LoginPrompt = false;
    connection.Params().Clear();
    const QString server = Server();
    connection.Params().Add(QStringLiteral("Database=") + (server.isEmpty() ? FFileName : server + u':' + FFileName));
    connection.Params().Add(QStringLiteral("User_Name=SYSDBA"));
    connection.Params().Add(QStringLiteral("Password=") + qEnvironmentVariable("QUORVANT_TEST_PASSWORD"));
}

std::unique_ptr<TSQLConnection> TestDatabase::Connect(const QString& connectionName) const
{
    auto connection = std::make_unique<TSQLConnection>();
    Configure(*connection, connectionName);
    connection->Open();
    return connection;
}

QList<QStringList> SelectRows(TSQLConnection& connection, const QString& sql)
{
    TSQLQuery query(&connection);
    query.ParamCheck = false;
    query.SetSQL(sql);
    query.Open();
    QList<QStringList> rows;
    for (; !query.Eof(); query.Next()) {
        QStringList row;
        for (int i = 0; i < query.FieldCount(); ++i)
            row.append(query.Fields(i).AsString());
        rows.append(row);
    }
    return rows;
}
