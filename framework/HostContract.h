#pragma once
// What crosses the boundary between the host and a task module: the two
// records, the two exports, the log levels and the window messages.
//
// Every module's MyMDIWindow follows one frame: adopt the host's application
// object (Application = context->Application), construct its TMDIClientForm
// descendant owned by Application on the host's connection and main form,
// prepare it, show it and return its handle; on failure tell the user, free
// the window and return 0.
#include "Windows.h"

#include <QString>
#include <QtGlobal>

class TApplication;
class TSQLConnection;

// Filled by GetInfoVersion50; the host owns it and lays it out in this order.
// The texts are Qt's shared strings: the host and every module share one Qt,
// so a text the module assigns here may be released by the host.
struct TModuleInfo {
    QString GroupCaption;
    QString TaskCaption;
    float InterfaceVersion;
    qint32 ModuleFlag;
};

// What every module's GetInfoVersion50 writes: its two texts, version 5.0 and flag 1.
inline void FillModuleInfo(TModuleInfo* info, const QString& groupCaption, const QString& taskCaption)
{
    info->GroupCaption = groupCaption;
    info->TaskCaption = taskCaption;
    info->InterfaceVersion = 5.0f;
    info->ModuleFlag = 1;
}

// Handed to MyMDIWindow; the module uses both objects and frees neither.
struct TModuleContext {
    TSQLConnection* Connection;
    TApplication* Application;
};

enum TLogLevel : qint8 { llError = 0, llWarning = 1, llInfo = 2 };

// From a module to the window of the host's main form.
constexpr UINT WM_HOSTLOG = WM_USER + 157;
constexpr UINT WM_HOSTRIGHT = WM_USER + 158;
constexpr UINT WM_HOSTUSERPMK = WM_USER + 250;
// From the host to a module's main window.
constexpr UINT WM_HOSTHELP = WM_USER + 123;
constexpr UINT WM_HOSTLOGON = WM_USER + 124;
constexpr UINT WM_HOSTCALC = WM_USER + 128;

// Size of the text buffers of WM_HOSTLOG and WM_HOSTUSERPMK, NUL included.
constexpr int HostTextBufferSize = 1000;

// Marks a C symbol that a module exports; everything else stays hidden.
// (The x86-64 ELF ABI has one calling convention, so there is no stdcall.)
#define MODULE_EXPORT extern "C" __attribute__((visibility("default")))

// The two exports, as the host resolves them by name.
constexpr const char* GetInfoVersion50Name = "GetInfoVersion50";
constexpr const char* MyMDIWindowName = "MyMDIWindow";
using TGetInfoVersion50 = void (*)(TModuleInfo* info);
using TMyMDIWindow = HWND (*)(void* unused, TModuleContext* context);
