#include "Tmdiclientform.h"

TMDIClientForm::TMDIClientForm(TApplication* owner, TForm* hostMainForm)
    : TForm(owner)
{
    // ClientHandle is virtual, so the host's own copy answers it.
    SetParent(Handle(), hostMainForm->ClientHandle());
}
