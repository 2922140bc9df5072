#pragma once
// The module's library entry point. While the host's application object is in
// use the module's own one is kept aside; it is put back when the library is
// unloaded.

class TApplication;

constexpr unsigned DLL_PROCESS_DETACH = 0;
constexpr unsigned DLL_PROCESS_ATTACH = 1;
constexpr unsigned DLL_THREAD_ATTACH = 2;
constexpr unsigned DLL_THREAD_DETACH = 3;

// Attach saves Application, detach restores it; other reasons do nothing.
// Always returns 1.
int DllEntryPoint(void* instance, unsigned reason, void* reserved);

// The module's own application object while the library is attached.
TApplication* DllSavedApplication();

// Placed once in a module's shell (the .mdl sources): runs DllEntryPoint from
// the library's load and unload hooks. The platform's Application is
// constant-initialised, so it already holds the module's own object in the
// load hook; that object is a static, so no clean-up ever frees what
// Application points to.
#define QUORVANT_DLL_ENTRY_POINT()                                                   \
    __attribute__((constructor)) static void QuorvantModuleLoaded()                  \
    {                                                                                \
        DllEntryPoint(nullptr, DLL_PROCESS_ATTACH, nullptr);                         \
    }                                                                                \
    __attribute__((destructor)) static void QuorvantModuleUnloading()                \
    {                                                                                \
        DllEntryPoint(nullptr, DLL_PROCESS_DETACH, nullptr);                         \
    }
