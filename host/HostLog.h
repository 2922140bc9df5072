#pragma once
// The host's log file: one line per entry with date, time and level.
#include <QString>
#include <functional>

class THostLog {
public:
    // Gets a text for the user when a line cannot be written (without one it goes to the Qt warnings).
    using TFailureHandler = std::function<void(const QString& message)>;

    explicit THostLog(QString fileName, TFailureHandler onFailure = {})
        : FFileName(std::move(fileName)), FOnFailure(std::move(onFailure)) {}

    QString FileName() const { return FFileName; }
    void SetFileName(const QString& fileName);

    // Appends "dd.MM.yyyy hh:mm:ss LEVEL text" with the text's line breaks as blanks; a level outside
    // the known three is written as its number.
    // A failure goes to the failure handler once, until a line is written again or the file changes.
    void Write(qint8 level, const QString& text);

private:
    void Fail(const QString& reason);

    QString FFileName;
    TFailureHandler FOnFailure;
    bool FFailureReported = false;
};
