#pragma once
// The replaceable UI service: every message box, modal form, file dialog and
// help start goes through it, so tests script and record them.
#include "Windows.h"

#include <QString>
#include <QStringList>

class TForm;

// Buttons, icons and answers as the Windows message box numbers them.
constexpr unsigned MB_OK = 0x00;
constexpr unsigned MB_OKCANCEL = 0x01;
constexpr unsigned MB_YESNOCANCEL = 0x03;
constexpr unsigned MB_YESNO = 0x04;
constexpr unsigned MB_ICONERROR = 0x10;
constexpr unsigned MB_ICONQUESTION = 0x20;
constexpr unsigned MB_ICONWARNING = 0x30;
constexpr unsigned MB_ICONINFORMATION = 0x40;
constexpr int IDOK = 1;
constexpr int IDCANCEL = 2;
constexpr int IDYES = 6;
constexpr int IDNO = 7;

constexpr int mrNone = 0;
constexpr int mrOk = 1;
constexpr int mrCancel = 2;

struct TFileDialogRequest {
    bool Save = false;
    QString Title;
    QString DefaultExt;
    // "Text|pattern|Text|pattern", as the class library writes filters.
    QString Filter;
    QString InitialDir;
    QString FileName;
};

class TUiService {
public:
    virtual ~TUiService() = default;
    // owner 0 means no owner window.
    virtual int MessageBox(HWND owner, const QString& text, const QString& caption, unsigned flags) = 0;
    virtual void ShowMessage(const QString& text) = 0;
    virtual int ShowModal(TForm& form) = 0;
    // True with the chosen name in fileName; false when cancelled.
    virtual bool ExecuteFileDialog(const TFileDialogRequest& request, QString& fileName) = 0;
    // Starts the help viewer with a program line such as "hh.exe mk:@MSITStore:...".
    virtual void StartHelp(const QString& commandLine) = 0;
};

// The service of the current Application (the host's, once a module adopted it).
TUiService& UiService();
void ShowMessage(const QString& text);

// Save and open dialogs of the class library.
class TFileDialog {
public:
    QString DefaultExt;
    // "Text|pattern|Text|pattern"; a pattern may list several masks split by ';'.
    QString Filter;
    QString InitialDir;
    QString FileName;
    QString Title;

protected:
    // Asks the UI service; a chosen name lands in FileName.
    bool Run(bool save);
};

class TSaveDialog : public TFileDialog {
public:
    bool Execute() { return Run(true); }
};

class TOpenDialog : public TFileDialog {
public:
    bool Execute() { return Run(false); }
};
