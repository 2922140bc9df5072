#pragma once
// What a connection sent during a run, kept for replaying it: every statement
// as prepared with its values, and every explicit transaction's start and end.
#include "SqlExpr.h"

#include <QDataStream>
#include <QFile>
#include <QList>
#include <QSet>
#include <QString>

// Writes the events to a file as they come, so that recording a run adds
// nothing to its peak memory.
class TraceRecorder {
public:
    // Throws std::runtime_error when the file cannot be created.
    explicit TraceRecorder(const QString& fileName);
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
};

// The events of a recorded run; equal texts share one copy.
QList<TStatementEvent> LoadTrace(const QString& fileName);
