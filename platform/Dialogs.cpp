#include "Dialogs.h"

#include "Forms.h"

TUiService& UiService()
{
    return Application->Ui();
}

void ShowMessage(const QString& text)
{
    UiService().ShowMessage(text);
}

bool TFileDialog::Run(bool save)
{
    const TFileDialogRequest request{save, Title, DefaultExt, Filter, InitialDir, FileName};
    QString chosen;
    if (!UiService().ExecuteFileDialog(request, chosen))
        return false;
    FileName = chosen;
    return true;
}
