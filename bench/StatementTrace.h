#pragma once
// What a connection sent during a run, kept for replaying it: every statement
// as prepared with its values, and every explicit transaction's start and end.
#include "SqlExpr.h"

#include <QList>
#include <QString>

class StatementTrace {
public:
    // An observer for TSQLConnection::SetStatementObserver that appends here.
    TStatementObserver Recorder();

    const QList<TStatementEvent>& Events() const { return FEvents; }
    int StatementCount() const;
    int DistinctTexts() const;

    // Throws std::runtime_error when the file cannot be written or read.
    void Save(const QString& fileName) const;
    static StatementTrace Load(const QString& fileName);

private:
    QList<TStatementEvent> FEvents;
};
