#pragma once
// Real Firebird database files for tests: the schema is built into a template
// once per test program, and every TestDatabase is a fresh copy of it.
// The embedded engine opens the copies, or a Firebird server on this machine when
// QUORVANT_TEST_SERVER names it (e.g. 127.0.0.1), with QUORVANT_TEST_PASSWORD as
// SYSDBA's password; the copies are then opened to the group of the temporary
// folder (TMPDIR), which must be a folder of the server's group.
#include "SqlExpr.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>

class TestDatabase {
public:
    // Copies the template (building it on first use); throws when that fails.
    TestDatabase();
    TestDatabase(const TestDatabase&) = delete;
    TestDatabase& operator=(const TestDatabase&) = delete;

    // The copy's path on this machine.
    const QString& FileName() const { return FFileName; }
    // The server named by the environment; empty for the embedded engine.
    static QString Server();
    // Settings of a connection to this copy: the InterBase driver, SYSDBA, the file
    // or server:file, the server's password or none.
    void Configure(TSQLConnection& connection, const QString& connectionName = QStringLiteral("IBConnection")) const;
    // A configured connection, already open.
    std::unique_ptr<TSQLConnection> Connect(const QString& connectionName = QStringLiteral("IBConnection")) const;

private:
    QTemporaryDir FDir;
    QString FFileName;
};

// Every row of a select, each field as its AsString text.
QList<QStringList> SelectRows(TSQLConnection& connection, const QString& sql);
