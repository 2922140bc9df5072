#pragma once
// What a connection sent during a run, kept for replaying it: every statement
// as prepared with its values and the fetches the run made from its cursor,
// and every explicit transaction's start and end.
#include "CursorFetchCounter.h"
#include "SqlExpr.h"

#include <QDataStream>
#include <QFile>
#include <QList>
#include <QSet>
#include <QString>

// Writes the events to a file as they come, so that recording a run adds
// little to its peak memory; the fetches follow them at the end.
class TraceRecorder {
public:
    // Throws std::runtime_error when the file cannot be created. The
    // statements' fetches are counted on all cursors of the process.
    TraceRecorder(const QString& fileName, const QString& database);
    ~TraceRecorder();
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    // An observer for TSQLConnection::SetStatementObserver that records here.
    TStatementObserver Observer();
    int Statements() const { return FStatements; }
    int DistinctTexts() const { return int(FTexts.size()); }

private:
    QFile FFile;
    QDataStream FOut;
    int FStatements = 0;
    QSet<QString> FTexts;
    CursorFetchCounter FFetches;
};

struct TraceEvent : TStatementEvent {
    // For a statement, the fetches the run made from its cursor, the one
    // that found no further row included.
    int Fetches = 0;
};

// The events of a recorded run; equal texts share one copy.
QList<TraceEvent> LoadTrace(const QString& fileName);
