#include "CursorFetchCounter.h"
#include "StatementTrace.h"
#include "TestDatabase.h"
#include "TraceReplay.h"

#include <gtest/gtest.h>

#include <QTemporaryDir>
#include <functional>

namespace {

// Runs the action with the connection's statements recorded into the trace.
void Record(TSQLConnection& connection, const QString& trace, const QString& database,
            const std::function<void()>& action)
{
    TraceRecorder recorder(trace, database);
    connection.SetStatementObserver(recorder.Observer());
    action();
    connection.SetStatementObserver({});
}

// A run that reads two rows of a table, then one, then the table to the end,
// which takes one fetch more that finds no further row: the trace keeps the
// fetches of each cursor, and the replay makes as many again.
TEST(TraceFetches, ReplayFetchesFromEachCursorAsOftenAsTheRun)
{
    TestDatabase db;
    const auto connection = db.Connect();
    for (int i = 0; i < 5; ++i)
        connection->ExecuteDirect(QStringLiteral("insert into all_pok (pokazatel, real_val) values ('k%1', 'v')").arg(i));
    const int all = int(SelectRows(*connection, QStringLiteral("select pokazatel from all_pok")).size());
    const QTemporaryDir dir;
    const QString trace = dir.filePath(QStringLiteral("run.trace"));
    Record(*connection, trace, db.FileName(), [&] {
        TSQLQuery query(connection.get());
        query.SetSQL(QStringLiteral("select pokazatel from all_pok"));
        query.Open();
        query.Next();
        query.Close();
        query.SetSQL(QStringLiteral("select pokazatel from all_pok where real_val = :v"));
        query.ParamByName(QStringLiteral("v")).SetAsString(QStringLiteral("v"));
        query.Open();
        query.Close();
        query.SetSQL(QStringLiteral("select real_val from all_pok"));
        for (query.Open(); !query.Eof(); query.Next()) {
        }
    });
    const std::vector<int> fetched{2, 1, all + 1};

    const QList<TraceEvent> events = LoadTrace(trace);
    std::vector<int> recorded;
    for (const TraceEvent& event : events)
        recorded.push_back(event.Fetches);
    EXPECT_EQ(recorded, fetched);

    CursorFetchCounter replayed(db.FileName());
    TraceReplayer replayer(db.FileName());
    for (int statement = 0; statement < int(events.size()); ++statement) {
        replayed.Announced(statement);
        const ReplayResult result = replayer.Replay({events[qsizetype(statement)]});
        EXPECT_EQ(result.Failures, 0) << result.FirstFailure.toStdString();
    }
    EXPECT_EQ(replayed.Fetches(), fetched);
}

// Every kind of value the layer binds goes into the trace and comes back for the replay.
TEST(TraceFetches, BoundValuesOfEveryKindAreReplayed)
{
    TestDatabase db;
    const auto connection = db.Connect();
    connection->ExecuteDirect(QStringLiteral("create table t_values (t varchar(10), i integer, d double precision, "
                                             "c numeric(18,4), n integer)"));
    const QTemporaryDir dir;
    const QString trace = dir.filePath(QStringLiteral("run.trace"));
    Record(*connection, trace, db.FileName(), [&] {
        TSQLQuery insert(connection.get());
        insert.SetSQL(QStringLiteral("insert into t_values (t, i, d, c, n) values (:t, :i, :d, :c, :n)"));
        insert.ParamByName(QStringLiteral("t")).SetAsString(QStringLiteral("текст"));
        insert.ParamByName(QStringLiteral("i")).SetAsInteger(7);
        insert.ParamByName(QStringLiteral("d")).SetAsFloat(0.5);
        insert.ParamByName(QStringLiteral("c")).SetAsCurrency(12.34567);
        insert.ParamByName(QStringLiteral("n")).Clear();
        insert.ExecSQL();
    });
    connection->ExecuteDirect(QStringLiteral("delete from t_values"));

    const ReplayResult result = TraceReplayer(db.FileName()).Replay(LoadTrace(trace));

    EXPECT_EQ(result.Failures, 0) << result.FirstFailure.toStdString();
    EXPECT_EQ(SelectRows(*connection, QStringLiteral("select t, i, d, cast(c as varchar(20)), n from t_values")),
              (QList<QStringList>{{QStringLiteral("текст"), QStringLiteral("7"), QStringLiteral("0.5"),
                                   QStringLiteral("12.3457"), QString()}}));
}

} // namespace
