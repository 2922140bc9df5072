#pragma once
// Real Firebird database files for tests: the schema is built into a template
// once per test program, and every TestDatabase is a fresh copy of it.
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

    const QString& FileName() const { return FFileName; }
    // Settings of a connection to this copy: the InterBase driver, SYSDBA, no password.
    void Configure(TSQLConnection& connection, const QString& connectionName = QStringLiteral("IBConnection")) const;
    // A configured connection, already open.
    std::unique_ptr<TSQLConnection> Connect(const QString& connectionName = QStringLiteral("IBConnection")) const;

private:
    QTemporaryDir FDir;
    QString FFileName;
};

// Every row of a select, each field as its AsString text.
QList<QStringList> SelectRows(TSQLConnection& connection, const QString& sql);
