#pragma once
// The host's log file: one line per entry with date, time and level.
#include <QString>

class THostLog {
public:
    explicit THostLog(QString fileName) : FFileName(std::move(fileName)) {}

    QString FileName() const { return FFileName; }
    void SetFileName(const QString& fileName) { FFileName = fileName; }

    // Appends "dd.MM.yyyy hh:mm:ss LEVEL text"; a level outside the known three is written as its number.
    void Write(qint8 level, const QString& text);

private:
    QString FFileName;
};
