#pragma once
// Record classes loaded from a fresh copy of the demo database. The module's
// decimal separator starts as a comma, as on a Russian system, so texts that
// depend on it show which separator was in force.
#include "ScriptedUi.h"
#include "Serialaze.h"
#include "SysUtils.h"
#include "TestDatabase.h"

#include "Classes.h"
#include "QtPrinters.h"

#include <gtest/gtest.h>

class RecordTest : public ::testing::Test {
protected:
    void SetUp() override { DecimalSeparator = QLatin1Char(','); }
    void TearDown() override { DecimalSeparator = QLatin1Char('.'); }

    void Exec(const QString& sql) { connection->ExecuteDirect(sql); }

    // The element text that Serialize writes for the record (after the declaration).
    static QString Xml(TSerializeList& record)
    {
        TStringList out;
        record.Serialize(&out);
        return out.ToStringList().value(1);
    }

    // Class names of the record's items, in list order.
    static QStringList ItemNames(const TSerializeList& record)
    {
        QStringList names;
        for (int i = 0; i < record.Count(); ++i)
            names << record.Items(i)->ClassName();
        return names;
    }

    // The message of the exception the call throws; empty when it throws none.
    template <class Call>
    static QString FailureOf(Call&& call)
    {
        try {
            call();
        } catch (const Exception& e) {
            return e.Message();
        }
        return {};
    }

    // Statements sent since the last ClearTrace that mention the text.
    QStringList StatementsWith(const QString& text) const { return connection->Trace().filter(text, Qt::CaseInsensitive); }

    TestDatabase db;
    std::unique_ptr<TSQLConnection> connection = db.Connect();
    ScriptedUi ui;
    ScopedUiService scope{ui};
};
