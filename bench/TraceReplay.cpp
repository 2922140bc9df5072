#include "TraceReplay.h"

#include <QElapsedTimer>

namespace {

RawSession::TransactionKind KindOf(TTransIsolationLevel level)
{
    // Firebird has no dirty read: it reads committed.
    return level == xilREPEATABLEREAD ? RawSession::TransactionKind::Snapshot : RawSession::TransactionKind::ReadCommitted;
}

} // namespace

TraceReplayer::~TraceReplayer()
{
    FSession.Rollback(FExplicit);
    FSession.Rollback(FReading);
}

ReplayResult TraceReplayer::Replay(const QList<TraceEvent>& events)
{
    ReplayResult result;
    QElapsedTimer timer;
    timer.start();
    for (const TraceEvent& event : events) {
        if (event.EventKind == TStatementEvent::Execute)
            ++result.Statements;
        try {
            ReplayEvent(event);
        } catch (const std::exception& e) {
            if (result.Failures++ == 0)
                result.FirstFailure = QString::fromUtf8(e.what());
        }
    }
    Finish();
    result.Seconds = double(timer.nsecsElapsed()) / 1e9;
    return result;
}

void TraceReplayer::ReplayEvent(const TraceEvent& event)
{
    switch (event.EventKind) {
    case TStatementEvent::StartTransaction:
        FExplicit = FSession.Begin(KindOf(event.IsolationLevel));
        break;
    case TStatementEvent::Commit:
        if (FExplicit)
            FSession.Commit(FExplicit);
        break;
    case TStatementEvent::Rollback:
        FSession.Rollback(FExplicit);
        break;
    case TStatementEvent::Execute:
        Execute(event);
        break;
    }
}

void TraceReplayer::Finish()
{
    if (FReading)
        FSession.Commit(FReading);
    FSession.Rollback(FExplicit);
}

void TraceReplayer::Execute(const TraceEvent& event)
{
    if (!FReading)
        FReading = FSession.Begin(RawSession::TransactionKind::ReadOnlyReadCommitted);
    RawSession::Statement& statement = FSession.Prepare(event.Text, FExplicit ? FExplicit : FReading);
    const bool ddl = statement.IsDdl;
    if (FExplicit) {
        FSession.Run(statement, FExplicit, event.Values, event.Fetches);
    } else if (statement.IsSelect) {
        FSession.Run(statement, FReading, event.Values, event.Fetches);
    } else {
        Firebird::ITransaction* own = FSession.Begin(RawSession::TransactionKind::ReadCommitted);
        try {
            FSession.Run(statement, own, event.Values, event.Fetches);
            FSession.Commit(own);
        } catch (...) {
            FSession.Rollback(own);
            throw;
        }
    }
    // What was prepared may depend on what the DDL changed.
    if (ddl)
        FSession.ForgetPrepared();
}
