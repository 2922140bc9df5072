#pragma once
// The update window in the test host, and files for it to read.
#include "QtPrinters.h"
#include "TestHost.h"

#include <QTemporaryDir>

class TFormUpdate;

class UpdateHostTest : public ModuleWindowTest<TFormUpdate> {
protected:
    UpdateHostTest();

    // Writes the text in code page 1251 into the test's folder; its path.
    QString WriteFile(const QString& name, const QString& text);
    // Runs a statement on a connection of its own to the test's database.
    void Execute(const QString& sql);
    QList<QStringList> Rows(const QString& sql);

    QTemporaryDir Files;
};

// The host log lines with this level.
QStringList HostLines(const QList<HostLogLine>& log, int level);
