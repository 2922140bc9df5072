#pragma once
// Edits the host's settings; OK writes them into the settings object.
#include "Forms.h"

class QLineEdit;
class THostSettings;

class TSettingsForm : public TForm {
    Q_OBJECT
public:
    TSettingsForm(TApplication* owner, THostSettings& settings);

    QLineEdit* edConnectionName;
    QLineEdit* edDriverName;
    QLineEdit* edDatabase;
    QLineEdit* edUserName;
    QLineEdit* edPassword;
    QLineEdit* edRights;
    QLineEdit* edUserPMK;
    QLineEdit* edLogFile;
    QLineEdit* edModulesFolder;

    void bbOkClick();
    void bbCancelClick();

private:
    THostSettings& FSettings;
};
