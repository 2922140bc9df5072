#include "StatementTrace.h"

#include <stdexcept>

TraceRecorder::TraceRecorder(const QString& fileName) : FFile(fileName)
{
    if (!FFile.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + fileName.toStdString());
    FOut.setDevice(&FFile);
}

TraceRecorder::~TraceRecorder()
{
    FOut.setDevice(nullptr);
    FFile.close();
}

TStatementObserver TraceRecorder::Observer()
{
    return [this](const TStatementEvent& event) {
        FOut << qint32(event.EventKind) << event.Text << event.Values << qint32(event.IsolationLevel);
        if (event.EventKind == TStatementEvent::Execute) {
            ++FStatements;
            FTexts.insert(event.Text);
        }
    };
}

QList<TStatementEvent> LoadTrace(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + fileName.toStdString());
    QDataStream in(&file);
    QList<TStatementEvent> events;
    QSet<QString> texts;
    while (!in.atEnd()) {
        qint32 kind = 0;
        qint32 isolation = 0;
        TStatementEvent event;
        in >> kind >> event.Text >> event.Values >> isolation;
        if (in.status() != QDataStream::Ok)
            throw std::runtime_error("cannot read " + fileName.toStdString());
        event.EventKind = TStatementEvent::Kind(kind);
        event.IsolationLevel = TTransIsolationLevel(isolation);
        event.Text = *texts.insert(event.Text);
        events.append(event);
    }
    return events;
}
