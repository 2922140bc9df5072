#pragma once
// The few pieces of Firebird's client interface that the SQL layer shares:
// the master interface, one status object per caller, and the engine's own
// text of a failure.
#include "SysUtils.h"

#include <firebird/Interface.h>

namespace fb {

Firebird::IMaster* Master();
Firebird::IUtil* Util();

// The engine's formatted status text, its lines joined by blanks so that a
// message stays one line in the logs and journals that quote it.
QString StatusText(const Firebird::IStatus* status);

// A status for calls on the client interface; a failure raises
// EDatabaseError with the engine's text.
class Status {
public:
    Status();
    ~Status();
    Status(const Status&) = delete;
    Status& operator=(const Status&) = delete;

    // Runs a call; its FbException becomes an EDatabaseError.
    template <class Call>
    decltype(auto) operator()(Call&& call)
    {
        try {
            return call(&FWrapper);
        } catch (const Firebird::FbException& e) {
            FWrapper.clearException();
            throw EDatabaseError(StatusText(e.getStatus()));
        }
    }

private:
    Firebird::ThrowStatusWrapper FWrapper;
};

} // namespace fb
