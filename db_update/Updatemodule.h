#pragma once
// What the host calls: the task description and the update window.
#include "HostContract.h"

namespace renewbase {

void GetInfoVersion50(TModuleInfo* info);
// The handle of the update window (the open one, if any), or 0 when it cannot be opened.
HWND MyMDIWindow(void* unused, TModuleContext* context);

} // namespace renewbase
