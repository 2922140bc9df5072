#pragma once
// The update window in the test host, and files for it to read.
#include "TestHost.h"

#include <ostream>

#include <QPlainTextEdit>
#include <QTemporaryDir>

class TFormUpdate;

class UpdateHostTest : public ModuleHostTest {
protected:
    ~UpdateHostTest() override;

    // MyMDIWindow of the module with this host's connection and application.
    HWND OpenWindow();
    // OpenWindow, expected to succeed; the new window.
    TFormUpdate& StartWindow();
    // Writes the text in code page 1251 into the test's folder; its path.
    QString WriteFile(const QString& name, const QString& text);
    // Runs a statement on a connection of its own to the test's database.
    void Execute(const QString& sql);
    QList<QStringList> Rows(const QString& sql);

    QTemporaryDir Files;
};

QStringList Lines(const QPlainTextEdit* memo);
// The host log lines with this level.
QStringList HostLines(const QList<HostLogLine>& log, int level);

// Readable texts in failure messages.
inline void PrintTo(const QString& text, std::ostream* os) { *os << '"' << text.toStdString() << '"'; }
