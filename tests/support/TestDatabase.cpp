#include "TestDatabase.h"

#include <QFile>
#include <QProcess>
#include <stdexcept>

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

} // namespace

TestDatabase::TestDatabase() : FFileName(FDir.filePath(QStringLiteral("test.fdb")))
{
    if (!QFile::copy(templateFile(), FFileName))
        throw std::runtime_error("cannot copy the template database to " + FFileName.toStdString());
}

void TestDatabase::Configure(TSQLConnection& connection, const QString& connectionName) const
{
    connection.ConnectionName = connectionName;
    connection.DriverName = QStringLiteral("Interbase");
    connection.LoginPrompt = false;
    connection.Params().Clear();
    connection.Params().Add(QStringLiteral("Database=") + FFileName);
    connection.Params().Add(QStringLiteral("User_Name=SYSDBA"));
    connection.Params().Add(QStringLiteral("Password="));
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
