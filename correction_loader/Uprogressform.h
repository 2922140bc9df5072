#pragma once
// The small progress window of the correction loader: a bar, and the row
// counter labels that only the writing run shows.
#include "Forms.h"
#include "Unprogress.h"

#include <QLabel>

class TfrmProgress : public TForm {
    Q_OBJECT
public:
    // An ordinary top-level window, never placed in the host's work area.
    explicit TfrmProgress(TApplication* owner);

    QLabel* lblCaption;
    QLabel* lblCount;
    QLabel* lblTmp;
    QLabel* lblFullCount;
    TProgressBar* ProgressBar1;

protected:
    void showEvent(QShowEvent* event) override;
};

// The progress window of the current writing run; null outside a run.
extern TfrmProgress* frmProgress __asm__("_frmProgress") __attribute__((visibility("default")));
