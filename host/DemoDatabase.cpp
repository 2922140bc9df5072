#include "DemoDatabase.h"

#include <QProcess>

bool BuildDemoDatabase(const QString& fileName, QString& error)
{
    QProcess script;
    script.setProcessChannelMode(QProcess::MergedChannels);
    script.start(QStringLiteral(QUORVANT_SCHEMA_DIR "/build_database.sh"), {fileName});
    if (!script.waitForStarted(-1)) {
        error = script.errorString();
        return false;
    }
    script.waitForFinished(-1);
    if (script.exitStatus() == QProcess::NormalExit && script.exitCode() == 0)
        return true;
    error = QString::fromLocal8Bit(script.readAll()).trimmed();
    if (error.isEmpty())
        error = script.errorString();
    return false;
}
