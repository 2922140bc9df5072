#include "QueuedInput.h"

#include <QEvent>
#include <QGuiApplication>
#include <QList>
#include <QPointer>

namespace {

// What starts an action. Releases pass: alone they do nothing, and they end
// a press that came before the handler, which a widget would wait for.
bool StartsAction(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::InputMethod:
    case QEvent::TouchBegin:
    case QEvent::TabletPress:
        return true;
    default:
        return false;
    }
}

// The shortcut events that a queued key press makes are dropped with it.
class InputDropper : public QObject {
public:
    bool eventFilter(QObject*, QEvent* event) override { return StartsAction(event->type()); }
};

// Deletions asked for by the handler (a window that closed) wait for the
// event loop: the handler's callers, a button's click or a shortcut of that
// window, are still running inside it.
class DeletionHolder : public QObject {
public:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::DeferredDelete)
            return false;
        FHeld.append(watched);
        return true;
    }
    // Asks again for the deletions held, from the handler's level, so that the
    // event loop carries them out once the handler has returned to it.
    void Release()
    {
        for (const QPointer<QObject>& object : std::as_const(FHeld))
            if (object)
                object->deleteLater();
        FHeld.clear();
    }

private:
    QList<QPointer<QObject>> FHeld;
};

} // namespace

void DiscardQueuedInput()
{
    InputDropper dropper;
    DeletionHolder deletions;
    qApp->installEventFilter(&dropper);
    qApp->installEventFilter(&deletions);
    // A round trip to the display server first, so that input sent before it
    // has arrived and is in the queue; handling the queue also delivers what
    // else was posted meanwhile.
    QGuiApplication::sync();
    qApp->removeEventFilter(&deletions);
    qApp->removeEventFilter(&dropper);
    deletions.Release();
}
