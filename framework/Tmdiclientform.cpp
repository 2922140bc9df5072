#include "Tmdiclientform.h"

#include <QMdiSubWindow>

TMDIClientForm::TMDIClientForm(TApplication* owner, TForm* hostMainForm)
    : TForm(owner)
{
    // ClientHandle is virtual, so the host's own copy answers it.
    SetParent(Handle(), hostMainForm->ClientHandle());
}

void TMDIClientForm::showEvent(QShowEvent* event)
{
    // The MDI frame was made around the bare form, before the descendant's
    // layout gave it its size; it takes that size when the form is shown,
    // growing about its centre so that a frame already placed keeps its place.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget())) {
        const QPoint centre = frame->geometry().center();
        frame->adjustSize();
        QRect fitted = frame->geometry();
        fitted.moveCenter(centre);
        frame->move(qMax(0, fitted.x()), qMax(0, fitted.y()));
    }
    TForm::showEvent(event);
}
