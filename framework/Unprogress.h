#pragma once
// Stay-on-top window with a text line and a bar that the user cannot close.
#include "Forms.h"

#include <QLabel>
#include <QProgressBar>

// The bar with the class library's step.
class TProgressBar : public QProgressBar {
    Q_OBJECT
public:
    using QProgressBar::QProgressBar;
    int Step = 1;
    // Advances by Step; past the maximum the bar starts again at the minimum.
    void StepIt();
};

class TProgressForm : public TForm {
    Q_OBJECT
public:
    // The owner may be null.
    explicit TProgressForm(TApplication* owner);

    QLabel* Label;
    TProgressBar* Progress;
    // Whether a close is allowed; false from construction on.
    bool FCanClose = false;

    void FormClose(QObject* sender, TCloseAction& action);
    void FormCloseQuery(QObject* sender, bool& canClose);

protected:
    void DoCloseQuery(bool& canClose) override;
    void DoClose(TCloseAction& action) override;
    void showEvent(QShowEvent* event) override;
};

// The module's current progress window, if it keeps one here; exported like
// the modules' other form pointers.
extern TProgressForm* ProgressForm __asm__("_ProgressForm") __attribute__((visibility("default")));
