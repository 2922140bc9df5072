#pragma once
// The UI service of the running program: real Qt dialogs.
#include "Dialogs.h"

class TQtUiService : public TUiService {
public:
    int MessageBox(HWND owner, const QString& text, const QString& caption, unsigned flags) override;
    void ShowMessage(const QString& text) override;
    // Shows the form application-modal until it is hidden or freed.
    int ShowModal(TForm& form) override;
    bool ExecuteFileDialog(const TFileDialogRequest& request, QString& fileName) override;
    void StartHelp(const QString& commandLine) override;
};

// "Text|pattern|Text|pattern" as Qt name filters "Text (patterns)"; masks split
// by ';' become blank-separated, and "*.*" becomes "*", which on Windows
// matches names without a dot as well. A text that ends with its own pattern
// in parentheses shows it once. A text without a pattern is dropped.
QStringList QtNameFilters(const QString& filter);
