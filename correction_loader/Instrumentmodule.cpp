#include "Instrumentmodule.h"

#include "Forms.h"
#include "Umainform.h"

namespace Instrument {

void GetInfoVersion50(TModuleInfo* info)
{
    FillModuleInfo(info, QStringLiteral("Инструментарий"), QStringLiteral("Определение тех. поправок по расценкам"));
}

HWND MyMDIWindow(void* /*unused*/, TModuleContext* context)
{
    Application = context->Application;
    // Every call opens a further window; a failure frees only this call's.
    TfrmMainForm* window = nullptr;
    try {
        window = new TfrmMainForm(Application, context->Connection, Application->MainForm());
        frmMainForm = window;
        window->StartTask();
        window->Show();
        return window->Handle();
    } catch (const Exception&) {
        Application->Ui().MessageBox(0, QStringLiteral("Извините, но задачу открыть нельзя."), QStringLiteral("Внимание!"),
                                     MB_OK | MB_ICONINFORMATION);
        delete window;
        frmMainForm = nullptr;
        return 0;
    }
}

} // namespace Instrument
