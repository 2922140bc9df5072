#include "HostLog.h"

#include "HostContract.h"

#include <QDateTime>
#include <QFile>
#include <QTextStream>

namespace {
QString LevelName(qint8 level)
{
    switch (level) {
    case llError:
        return QStringLiteral("ERROR");
    case llWarning:
        return QStringLiteral("WARNING");
    case llInfo:
        return QStringLiteral("INFO");
    default:
        return QString::number(level);
    }
}
}

void THostLog::Write(qint8 level, const QString& text)
{
    const QString line = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))
                         + QLatin1Char(' ') + LevelName(level) + QLatin1Char(' ') + text;
    QFile file(FFileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append | QIODevice::Text)) {
        qWarning("Cannot write the log %s: %s", qUtf8Printable(FFileName), qUtf8Printable(file.errorString()));
        return;
    }
    QTextStream(&file) << line << '\n';
}
