#pragma once
// The host's main form as a module meets it: an MDI work area, and answers to
// the log, right and PMK messages that keep what was asked and said.
#include "Forms.h"

#include <QList>
#include <QMdiArea>
#include <QSet>
#include <QString>

struct HostLogLine {
    int Level;
    QString Text;
    bool operator==(const HostLogLine&) const = default;
};

class TestHostForm : public TForm {
public:
    TestHostForm();
    HWND ClientHandle() const override;

    QMdiArea* Area;
    QList<HostLogLine> Log;
    QSet<int> Rights{7};
    QList<int> RightQuestions;
    QString UserPMK = QStringLiteral("ПМК-12");
    int PMKQuestions = 0;

private:
    void HostWndProc(TMessage& message);
};
