#pragma once
// What the benchmark programs share around their measurements: the template
// database built from schema/, copies of it, medians, and the exit codes and
// messages of their main.
#include <QDir>
#include <QString>

#include <functional>
#include <vector>

// Builds template.fdb in the work folder, optionally without 45_indexes.sql.
QString BuildTemplate(const QDir& work, bool withoutIndexes);

void CopyDatabase(const QString& from, const QString& to);

double Median(std::vector<double> values);

// The value of a flag that takes a count; std::invalid_argument unless it is positive.
int PositiveCount(const QString& flag, const char* value);

// Runs the program: 0 when it ends, 2 with the usage for a bad argument
// (std::invalid_argument), 1 with the message for any other failure.
int BenchMain(const char* program, const char* usage, const std::function<void()>& run);
