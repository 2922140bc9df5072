// The module Instrument.mdl: only its exports; the work is in correction_loader_core.
#include "DllEntry.h"
#include "Instrumentmodule.h"

QUORVANT_DLL_ENTRY_POINT()

MODULE_EXPORT void GetInfoVersion50(TModuleInfo* info)
{
    Instrument::GetInfoVersion50(info);
}

MODULE_EXPORT HWND MyMDIWindow(void* unused, TModuleContext* context)
{
    return Instrument::MyMDIWindow(unused, context);
}
