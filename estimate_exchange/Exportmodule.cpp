#include "Exportmodule.h"

#include "Forms.h"
#include "Ulogclient.h"
#include "Umainexport.h"

namespace qrvt_exp {

void GetInfoVersion50(TModuleInfo* info)
{
    FillModuleInfo(info, QStringLiteral("Импорт/экспорт"), QStringLiteral("Экспорт смет/актов в формате Кворвант"));
}

HWND MyMDIWindow(void* /*unused*/, TModuleContext* context)
{
    Application = context->Application;
    // A failure frees only the window of this call, never an earlier one.
    TfrmExport* window = nullptr;
    const auto discard = [&window] {
        delete window;
        frmExport = nullptr;
    };
    try {
        window = new TfrmExport(Application, context->Connection, Application->MainForm());
        frmExport = window;
        window->Database.Open();
        // Checking the kind runs its handler: the filters are reset and filled.
        window->rbSmeta->setChecked(true);
        if (!window->PrepareDatabase()) {
            discard();
            return 0;
        }
        window->ResetFilters();
        window->Show();
        return window->Handle();
    } catch (const Exception& e) {
        TQuorvantLogClient(Application->Handle())
            .SendInfo(QStringLiteral("Ошибка при загрузке и инициализации задачи. Сообщение: ") + e.Message());
        Application->MessageBox(QStringLiteral("Не удалось загрузить DLL"), QStringLiteral("Ошибка"),
                                MB_OK | MB_ICONWARNING);
        if (window)
            discard();
        return 0;
    }
}

} // namespace qrvt_exp
