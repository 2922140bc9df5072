#include "StatementTrace.h"

#include "Currency.h"

#include <stdexcept>

namespace {

// The kind that starts the fetches of each statement, after the last event.
const qint32 FetchesKind = -1;

} // namespace

TraceRecorder::TraceRecorder(const QString& fileName, const QString& database) : FFile(fileName), FFetches(database)
{
    if (!FFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + fileName.toStdString());
    FOut.setDevice(&FFile);
}

TraceRecorder::~TraceRecorder()
{
    FOut << FetchesKind << QList<qint32>(FFetches.Fetches().cbegin(), FFetches.Fetches().cend());
    FOut.setDevice(nullptr);
    FFile.close();
}

TStatementObserver TraceRecorder::Observer()
{
    return [this](const TStatementEvent& event) {
        FOut << qint32(event.EventKind) << event.Text << event.Values << qint32(event.IsolationLevel);
        if (event.EventKind == TStatementEvent::Execute) {
            FFetches.Announced(FStatements++);
            FTexts.insert(event.Text);
        }
    };
}

QList<TraceEvent> LoadTrace(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + fileName.toStdString());
    // A value of our own type is read back by its type's name, which a
    // process knows only once the type is registered.
    qRegisterMetaType<Currency>();
    QDataStream in(&file);
    QList<TraceEvent> events;
    QSet<QString> texts;
    const auto failed = [&] { return std::runtime_error("cannot read " + fileName.toStdString()); };
    for (;;) {
        qint32 kind = 0;
        in >> kind;
        if (in.status() != QDataStream::Ok)
            throw failed();
        if (kind == FetchesKind)
            break;
        qint32 isolation = 0;
        TraceEvent event;
        in >> event.Text >> event.Values >> isolation;
        if (in.status() != QDataStream::Ok)
            throw failed();
        event.EventKind = TStatementEvent::Kind(kind);
        event.IsolationLevel = TTransIsolationLevel(isolation);
        event.Text = *texts.insert(event.Text);
        events.append(event);
    }
    QList<qint32> fetches;
    in >> fetches;
    if (in.status() != QDataStream::Ok || !in.atEnd())
        throw failed();
    qsizetype statement = 0;
    for (TraceEvent& event : events)
        if (event.EventKind == TStatementEvent::Execute && statement < fetches.size())
            event.Fetches = fetches[statement++];
    return events;
}
