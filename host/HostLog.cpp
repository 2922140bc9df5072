#include "HostLog.h"

#include "HostContract.h"

#include <QDateTime>
#include <QFile>
#include <QRegularExpression>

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

void THostLog::SetFileName(const QString& fileName)
{
    FFileName = fileName;
    FFailureReported = false;
}

void THostLog::Write(qint8 level, const QString& text)
{
    // One entry, one line: a line break inside the text (a database message,
    // a file name) becomes a blank, so no text passes for an entry of its own.
    static const QRegularExpression lineBreaks(QStringLiteral("[\r\n]+"));
    const QString line = QDateTime::currentDateTime().toString(QStringLiteral("dd.MM.yyyy hh:mm:ss"))
                         + QLatin1Char(' ') + LevelName(level) + QLatin1Char(' ')
                         + QString(text).replace(lineBreaks, QStringLiteral(" ")) + QLatin1Char('\n');
    const QByteArray bytes = line.toUtf8();
    QFile file(FFileName);
    // A full disk shows only when the buffer is flushed.
    if (!file.open(QIODevice::WriteOnly | QIODevice::Append) || file.write(bytes) != bytes.size() || !file.flush()) {
        Fail(file.errorString());
        return;
    }
    FFailureReported = false;
}

void THostLog::Fail(const QString& reason)
{
    if (FFailureReported)
        return;
    // Set first: the handler may show a box whose loop lets more lines arrive.
    FFailureReported = true;
    const QString message = QStringLiteral("Не удалось записать журнал %1:\n%2").arg(FFileName, reason);
    if (FOnFailure)
        FOnFailure(message);
    else
        qWarning("%s", qUtf8Printable(message));
}
