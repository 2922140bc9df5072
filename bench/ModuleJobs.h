#pragma once
// The three jobs, each run as the user runs it: the module's window opened by
// its MyMDIWindow in a host of our own, offscreen, with scripted dialogs, and
// the button clicked. Only the click is timed, and its statements are
// recorded into the trace file.
#include "StatementTrace.h"

#include <QString>

#include <functional>

struct JobRun {
    double Seconds = 0;
    int Statements = 0;
    int DistinctTexts = 0;
    // Empty when the job ended as a successful run ends; else what went wrong.
    QString Failure;
};

// Times the click; records its statements on the connection into the trace
// file, unless that is empty.
JobRun Timed(TSQLConnection& connection, const QString& trace, const std::function<void()>& click);

// Opens each module's window once on the database and closes it again, so
// that the columns and tables the modules add at start-up are there before
// any timed run (a base in use has them).
void PrepareForModules(const QString& database);

// The export button with the generated estimate checked, into exportFile.
JobRun RunExport(const QString& database, const QString& trace, const QString& exportFile);
// The update button with the update file chosen (no renumbering, no recalculation).
JobRun RunUpdate(const QString& database, const QString& trace, const QString& updateFile);
// The load button with the workbook chosen, then the start button.
JobRun RunLoader(const QString& database, const QString& trace, const QString& workbook, int rows);
