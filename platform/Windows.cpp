#include "Windows.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QVariant>
#include <QWidget>

// The host and every module carry their own copy of this file, so nothing here
// may rely on a global of one copy. A window's handle and procedure sit in a
// record that is a child of its widget, found through a dynamic property; the
// counter that numbers handles is a property of the (shared) application
// object. Every copy compiles the same record layout, so a handle made by one
// copy resolves, and its procedure runs, from any other.

namespace {

const char* const RecordProperty = "quorvantWindowRecord";
const char* const LastHandleProperty = "quorvantLastWindowHandle";

class WindowRecord : public QObject {
public:
    using QObject::QObject;
    HWND Handle = 0;
    TWndMethod Procedure;
};

WindowRecord* RecordOf(const QWidget* window)
{
    return reinterpret_cast<WindowRecord*>(window->property(RecordProperty).value<quintptr>());
}

WindowRecord* EnsureRecord(QWidget* window)
{
    if (WindowRecord* record = RecordOf(window))
        return record;
    // Handles are never reused, so a stale handle finds no window.
    const HWND handle = qApp->property(LastHandleProperty).value<quintptr>() + 1;
    qApp->setProperty(LastHandleProperty, QVariant::fromValue<quintptr>(handle));
    auto* record = new WindowRecord(window);
    record->Handle = handle;
    window->setProperty(RecordProperty, QVariant::fromValue(reinterpret_cast<quintptr>(record)));
    return record;
}

// Takes a window out of the MDI subwindow that SetParent wrapped it in.
void LeaveSubWindow(QWidget* window)
{
    auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget());
    if (!frame)
        return;
    QObject::disconnect(window, &QObject::destroyed, frame, nullptr);
    frame->setWidget(nullptr);
    window->setParent(nullptr);
    frame->deleteLater();
}

} // namespace

HWND WindowHandle(QWidget* window)
{
    return window ? EnsureRecord(window)->Handle : 0;
}

QWidget* FindWindowWidget(HWND handle)
{
    if (handle == 0)
        return nullptr;
    const QWidgetList widgets = QApplication::allWidgets();
    for (QWidget* widget : widgets) {
        const WindowRecord* record = RecordOf(widget);
        if (record && record->Handle == handle)
            return widget;
    }
    return nullptr;
}

void SetWindowProc(QWidget* window, TWndMethod procedure)
{
    EnsureRecord(window)->Procedure = std::move(procedure);
}

LRESULT SendMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    QWidget* window = FindWindowWidget(handle);
    if (!window)
        return 0;
    // Copied, so a procedure that replaces itself keeps running safely.
    const TWndMethod procedure = RecordOf(window)->Procedure;
    if (!procedure)
        return 0;
    TMessage msg{message, wParam, lParam, 0};
    procedure(msg);
    return msg.Result;
}

void SetParent(HWND child, HWND newParent)
{
    QWidget* window = FindWindowWidget(child);
    if (!window)
        return;
    QWidget* parent = FindWindowWidget(newParent);
    LeaveSubWindow(window);
    if (auto* client = qobject_cast<QMdiArea*>(parent)) {
        QMdiSubWindow* frame = client->addSubWindow(window);
        // The form decides in its close event whether it hides or goes; the
        // frame only follows it, and is freed with it.
        frame->setAttribute(Qt::WA_DeleteOnClose, false);
        QObject::connect(window, &QObject::destroyed, frame, &QObject::deleteLater);
        return;
    }
    window->setParent(parent);
}

HWND GetParent(HWND child)
{
    QWidget* window = FindWindowWidget(child);
    if (!window || !window->parentWidget())
        return 0;
    if (auto* frame = qobject_cast<QMdiSubWindow*>(window->parentWidget()))
        return WindowHandle(frame->mdiArea());
    return WindowHandle(window->parentWidget());
}
