#include "Urights.h"

#include "Cp1251.h"

#include <cstring>

bool TCurrentUserRights::HasRight(qint32 right) const
{
    qint32 held = 0;
    SendMessage(FHostWindow, WM_HOSTRIGHT, WPARAM(qintptr(right)), LPARAM(&held));
    return held != 0;
}

QString TCurrentUserRights::GetUserPMK() const
{
    char buffer[HostTextBufferSize] = {};
    SendMessage(FHostWindow, WM_HOSTUSERPMK, 0, LPARAM(buffer));
    // A host that fills the whole buffer leaves no NUL: read at most 999.
    return FromCp1251(buffer, qsizetype(strnlen(buffer, HostTextBufferSize - 1)));
}
