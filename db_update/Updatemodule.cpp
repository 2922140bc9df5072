#include "Updatemodule.h"

#include "Forms.h"
#include "Serialaze.h"
#include "Unit1.h"

#include <QMdiArea>
#include <QMdiSubWindow>

namespace {

// The update file's reader reports its failures with the error icon.
const bool ReaderIconChosen = (TSerializeList::MessageBoxIcon = MB_ICONERROR, true);

} // namespace

namespace renewbase {

void GetInfoVersion50(TModuleInfo* info)
{
    FillModuleInfo(info, QStringLiteral("База данных"), QStringLiteral("Обновление СНБ"));
}

HWND MyMDIWindow(void* /*unused*/, TModuleContext* context)
{
    Application = context->Application;
    try {
        if (FormUpdate) {
            Application->MessageBox(QStringLiteral("\nЗадача \"Обновление СНБ \" уже запущена !\n"),
                                    QStringLiteral("Ошибка"), MB_OK | MB_ICONERROR);
            if (auto* frame = qobject_cast<QMdiSubWindow*>(FormUpdate->parentWidget()); frame && frame->mdiArea())
                frame->mdiArea()->setActiveSubWindow(frame);
            FormUpdate->setFocus();
            return FormUpdate->Handle();
        }
        FormUpdate = new TFormUpdate(Application, context->Connection, Application->MainForm());
        FormUpdate->StartTask();
        FormUpdate->Show();
        return FormUpdate->Handle();
    } catch (const Exception&) {
        ShowMessage(QStringLiteral("Извините, но задачу открыть нельзя."));
        delete FormUpdate;
        FormUpdate = nullptr;
        return 0;
    }
}

} // namespace renewbase
