#include "StatementTrace.h"

#include <QDataStream>
#include <QFile>
#include <QSet>

#include <algorithm>
#include <stdexcept>

TStatementObserver StatementTrace::Recorder()
{
    return [this](const TStatementEvent& event) { FEvents.append(event); };
}

int StatementTrace::StatementCount() const
{
    return int(std::count_if(FEvents.begin(), FEvents.end(),
                             [](const TStatementEvent& e) { return e.EventKind == TStatementEvent::Execute; }));
}

int StatementTrace::DistinctTexts() const
{
    QSet<QString> texts;
    for (const TStatementEvent& event : FEvents)
        if (event.EventKind == TStatementEvent::Execute)
            texts.insert(event.Text);
    return int(texts.size());
}

void StatementTrace::Save(const QString& fileName) const
{
    QFile file(fileName);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw std::runtime_error("cannot write " + fileName.toStdString());
    QDataStream out(&file);
    out << qint32(FEvents.size());
    for (const TStatementEvent& event : FEvents)
        out << qint32(event.EventKind) << event.Text << event.Values << qint32(event.IsolationLevel);
    if (out.status() != QDataStream::Ok || !file.flush())
        throw std::runtime_error("cannot write " + fileName.toStdString());
}

StatementTrace StatementTrace::Load(const QString& fileName)
{
    QFile file(fileName);
    if (!file.open(QIODevice::ReadOnly))
        throw std::runtime_error("cannot read " + fileName.toStdString());
    QDataStream in(&file);
    qint32 count = 0;
    in >> count;
    StatementTrace trace;
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        qint32 kind = 0;
        qint32 isolation = 0;
        TStatementEvent event;
        in >> kind >> event.Text >> event.Values >> isolation;
        event.EventKind = TStatementEvent::Kind(kind);
        event.IsolationLevel = TTransIsolationLevel(isolation);
        trace.FEvents.append(event);
    }
    if (in.status() != QDataStream::Ok)
        throw std::runtime_error("cannot read " + fileName.toStdString());
    return trace;
}
