#pragma once
// Replays a run's statements raw on Firebird's client interface, as one
// connection of the run sent them: explicit transactions as the run had them;
// outside them, selects in one read-only read-committed transaction and each
// writing statement in a transaction of its own, committed at once. Each
// cursor is fetched from as often as the run fetched from it.
#include "RawSession.h"
#include "StatementTrace.h"

#include <QString>

struct ReplayResult {
    double Seconds = 0;
    int Statements = 0;
    int Failures = 0;
    // The first failure's text, for telling a broken replay from a run that failed the same way.
    QString FirstFailure;
};

// One attachment for the traces of one connection, replayed in the order the
// run sent them, so that each finds the engine as warm as the run found it.
class TraceReplayer {
public:
    explicit TraceReplayer(const QString& database) : FSession(database) {}
    ~TraceReplayer();
    TraceReplayer(const TraceReplayer&) = delete;
    TraceReplayer& operator=(const TraceReplayer&) = delete;

    // Replays the trace, timed, and ends its transactions.
    ReplayResult Replay(const QList<TraceEvent>& events);

private:
    void ReplayEvent(const TraceEvent& event);
    void Execute(const TraceEvent& event);
    void Finish();

    RawSession FSession;
    Firebird::ITransaction* FExplicit = nullptr;
    Firebird::ITransaction* FReading = nullptr;
};
