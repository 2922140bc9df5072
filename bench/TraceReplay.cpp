#include "TraceReplay.h"

#include "RawSession.h"

#include <QElapsedTimer>

namespace {

RawSession::TransactionKind KindOf(TTransIsolationLevel level)
{
    // Firebird has no dirty read: it reads committed.
    return level == xilREPEATABLEREAD ? RawSession::TransactionKind::Snapshot : RawSession::TransactionKind::ReadCommitted;
}

class Replayer {
public:
    explicit Replayer(const QString& database) : FSession(database) {}
    ~Replayer()
    {
        FSession.Rollback(FExplicit);
        FSession.Rollback(FReading);
    }

    void Replay(const TStatementEvent& event)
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
            Execute(event.Text, event.Values);
            break;
        }
    }

    void Finish()
    {
        if (FReading)
            FSession.Commit(FReading);
        FSession.Rollback(FExplicit);
    }

private:
    void Execute(const QString& text, const QList<QVariant>& values)
    {
        if (!FReading)
            FReading = FSession.Begin(RawSession::TransactionKind::ReadOnlyReadCommitted);
        RawSession::Statement& statement = FSession.Prepare(text, FExplicit ? FExplicit : FReading);
        const bool ddl = statement.IsDdl;
        if (FExplicit) {
            FSession.Run(statement, FExplicit, values);
        } else if (statement.IsSelect) {
            FSession.Run(statement, FReading, values);
        } else {
            Firebird::ITransaction* own = FSession.Begin(RawSession::TransactionKind::ReadCommitted);
            try {
                FSession.Run(statement, own, values);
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

    RawSession FSession;
    Firebird::ITransaction* FExplicit = nullptr;
    Firebird::ITransaction* FReading = nullptr;
};

} // namespace

ReplayResult ReplayTrace(const QList<TStatementEvent>& events, const QString& database)
{
    ReplayResult result;
    Replayer replayer(database);
    QElapsedTimer timer;
    timer.start();
    for (const TStatementEvent& event : events) {
        if (event.EventKind == TStatementEvent::Execute)
            ++result.Statements;
        try {
            replayer.Replay(event);
        } catch (const std::exception& e) {
            if (result.Failures++ == 0)
                result.FirstFailure = QString::fromUtf8(e.what());
        }
    }
    replayer.Finish();
    result.Seconds = double(timer.nsecsElapsed()) / 1e9;
    return result;
}
