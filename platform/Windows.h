#pragma once
// Window layer: opaque window handles, replaceable window procedures and
// synchronous messages. The host and every module link their own copy of this
// layer, so a handle made by one copy must be usable by every other copy: the
// state behind a handle lives on the (shared) Qt widget, never in a global of
// this layer.
#include <QtGlobal>
#include <functional>

class QWidget;

using HWND = quintptr;
using UINT = unsigned int;
using WPARAM = quintptr;
using LPARAM = qintptr;
using LRESULT = qintptr;

constexpr UINT WM_CLOSE = 0x0010;
constexpr UINT WM_CHILDACTIVATE = 0x0022;
constexpr UINT WM_USER = 0x0400;

struct TMessage {
    UINT Msg;
    WPARAM WParam;
    LPARAM LParam;
    LRESULT Result;
};

using TWndMethod = std::function<void(TMessage&)>;

// The handle of a widget's window; gives the widget a handle on first call.
HWND WindowHandle(QWidget* window);
// The widget behind a live handle, or nullptr.
QWidget* FindWindowWidget(HWND handle);
// Installs the procedure that SendMessage runs for this window.
void SetWindowProc(QWidget* window, TWndMethod procedure);
// Runs the target's window procedure synchronously and returns its Result;
// 0 when the handle is unknown or has no procedure.
LRESULT SendMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
// Makes child's window a child of newParent's window. When newParent is a
// QMdiArea (an MDI client window), child becomes one of its subwindows.
void SetParent(HWND child, HWND newParent);
// The window that SetParent made the parent (the QMdiArea for an MDI subwindow), or 0.
HWND GetParent(HWND child);
