/*
 * Keeps the Application pointer seen at library load and writes it back at unload, so whatever the
 * host assigned in between is undone.
 */
#include "DllEntry.h"

#include "Forms.h"

namespace {
constinit TApplication* SavedApplication = nullptr;
}

int DllEntryPoint(void* /*instance*/, unsigned reason, void* /*reserved*/)
{
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        SavedApplication = Application;
        break;
    case DLL_PROCESS_DETACH:
        Application = SavedApplication;
        break;
    default:
        break;
    }
    return 1;
}

TApplication* DllSavedApplication()
{
    return SavedApplication;
}
