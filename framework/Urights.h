#pragma once
// Asks the window of the host's main form about the current user.
#include "HostContract.h"

#include <QString>

class TCurrentUserRights {
public:
    explicit TCurrentUserRights(HWND hostWindow) : FHostWindow(hostWindow) {}

    // A host that does not answer leaves the right not held.
    bool HasRight(qint32 right) const;
    // At most 999 characters; empty when the host writes nothing.
    QString GetUserPMK() const;

private:
    HWND FHostWindow;
};
