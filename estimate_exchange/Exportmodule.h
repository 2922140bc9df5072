#pragma once
// What the host calls: the task description and the export window.
#include "HostContract.h"

namespace qrvt_exp {

void GetInfoVersion50(TModuleInfo* info);
// The handle of a new export window, or 0 when none could be made ready.
HWND MyMDIWindow(void* unused, TModuleContext* context);

} // namespace qrvt_exp
