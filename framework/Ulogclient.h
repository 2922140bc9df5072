#pragma once
// Sends log lines to the window of the host's main form.
#include "HostContract.h"

#include <QString>

class TQuorvantLogClient {
public:
    explicit TQuorvantLogClient(HWND hostWindow) : FHostWindow(hostWindow) {}

    // One line of at most 999 characters, as code page 1251; the host's answer is ignored.
    void Send(qint8 level, const QString& text);
    void SendInfo(const QString& text) { Send(llInfo, text); }
    void SendError(const QString& text) { Send(llError, text); }
    void SendWarning(const QString& text) { Send(llWarning, text); }

private:
    HWND FHostWindow;
    char FBuffer[HostTextBufferSize] = {};
};
