// The module RenewBase.mdl: only its exports; the work is in db_update_core.
#include "DllEntry.h"
#include "Updatemodule.h"

QUORVANT_DLL_ENTRY_POINT()

MODULE_EXPORT void GetInfoVersion50(TModuleInfo* info)
{
    renewbase::GetInfoVersion50(info);
}

MODULE_EXPORT HWND MyMDIWindow(void* unused, TModuleContext* context)
{
    return renewbase::MyMDIWindow(unused, context);
}
