// The module qrvt_exp.mdl: only its exports; the work is in estimate_exchange_core.
#include "DllEntry.h"
#include "Exportmodule.h"

QUORVANT_DLL_ENTRY_POINT()

MODULE_EXPORT void GetInfoVersion50(TModuleInfo* info)
{
    qrvt_exp::GetInfoVersion50(info);
}

MODULE_EXPORT HWND MyMDIWindow(void* unused, TModuleContext* context)
{
    return qrvt_exp::MyMDIWindow(unused, context);
}

// The host may call it; there is nothing to free.
MODULE_EXPORT void FREE()
{
}
