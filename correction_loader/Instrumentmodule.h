#pragma once
// What the host calls: the task description and the loader window.
#include "HostContract.h"

namespace Instrument {

void GetInfoVersion50(TModuleInfo* info);
// The handle of a new loader window, or 0 when it could not be opened.
HWND MyMDIWindow(void* unused, TModuleContext* context);

} // namespace Instrument
