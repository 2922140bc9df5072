#pragma once
// Small window that shows a full name or a list of lines.
#include "Forms.h"

#include <QPlainTextEdit>

class TfmShowInfo : public TForm {
    Q_OBJECT
public:
    // A window of its own, freed with its owner.
    explicit TfmShowInfo(QWidget* owner);

    QPlainTextEdit* mInfo;

protected:
    void showEvent(QShowEvent* event) override;
};

// The information window while it is shown, null otherwise.
extern TfmShowInfo* fmShowInfo __asm__("_fmShowInfo") __attribute__((visibility("default")));
