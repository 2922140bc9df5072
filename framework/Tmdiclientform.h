#pragma once
// Base of every module's main window: an ordinary form whose window lives in
// the MDI client window of the host's main form.
#include "Forms.h"

class TMDIClientForm : public TForm {
    Q_OBJECT
public:
    TMDIClientForm(TApplication* owner, TForm* hostMainForm);

protected:
    void showEvent(QShowEvent* event) override;
};
