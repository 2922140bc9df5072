#include "BenchDriver.h"

#include <QFile>
#include <QFileInfo>
#include <QProcess>

#include <algorithm>
#include <cstdio>
#include <stdexcept>

QString BuildTemplate(const QDir& work, bool withoutIndexes)
{
    QString schema = QStringLiteral(QUORVANT_SCHEMA_DIR);
    if (withoutIndexes) {
        const QString copy = work.filePath(QStringLiteral("schema"));
        QDir().mkpath(copy);
        for (const QFileInfo& file : QDir(schema).entryInfoList(QDir::Files))
            if (file.fileName() != QLatin1String("45_indexes.sql"))
                QFile::copy(file.filePath(), copy + '/' + file.fileName());
        QFile::setPermissions(copy + "/build_database.sh", QFile::permissions(schema + "/build_database.sh"));
        schema = copy;
    }
    const QString database = work.filePath(QStringLiteral("template.fdb"));
    QFile::remove(database);
    QProcess script;
    script.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    script.start(schema + QStringLiteral("/build_database.sh"), {database});
    if (!script.waitForFinished(-1) || script.exitStatus() != QProcess::NormalExit || script.exitCode() != 0)
        throw std::runtime_error("building the template database failed");
    return database;
}

void CopyDatabase(const QString& from, const QString& to)
{
    QFile::remove(to);
    if (!QFile::copy(from, to))
        throw std::runtime_error("cannot copy " + from.toStdString() + " to " + to.toStdString());
}

double Median(std::vector<double> values)
{
    std::sort(values.begin(), values.end());
    const size_t n = values.size();
    return n % 2 ? values[n / 2] : (values[n / 2 - 1] + values[n / 2]) / 2;
}

int PositiveCount(const QString& flag, const char* value)
{
    bool ok = false;
    const int count = QString::fromLocal8Bit(value).toInt(&ok);
    if (!ok || count < 1)
        throw std::invalid_argument(flag.toStdString() + " takes a positive number");
    return count;
}

int BenchMain(const char* program, const char* usage, const std::function<void()>& run)
{
    try {
        run();
        return 0;
    } catch (const std::invalid_argument& e) {
        std::fprintf(stderr, "%s\n%s", e.what(), usage);
        return 2;
    } catch (const std::exception& e) {
        std::fprintf(stderr, "%s: %s\n", program, e.what());
        return 1;
    }
}
