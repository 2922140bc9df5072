#pragma once
// Replays a run's statements raw on Firebird's client interface: explicit
// transactions as the run had them; outside them, selects in one read-only
// read-committed transaction and each writing statement in a transaction of
// its own, committed at once.
#include "StatementTrace.h"

#include <QString>

struct ReplayResult {
    double Seconds = 0;
    int Statements = 0;
    int Failures = 0;
    // The first failure's text, for telling a broken replay from a run that failed the same way.
    QString FirstFailure;
};

// Attaches to the database, replays the trace (timed, attachment excluded) and detaches.
ReplayResult ReplayTrace(const QList<TStatementEvent>& events, const QString& database);
