#include "Ulogclient.h"

#include "Cp1251.h"

#include <cstring>

void TQuorvantLogClient::Send(qint8 level, const QString& text)
{
    const QByteArray bytes = ToCp1251(text.left(HostTextBufferSize - 1));
    const qsizetype length = qMin(bytes.size(), qsizetype(HostTextBufferSize - 1));
    std::memcpy(FBuffer, bytes.constData(), size_t(length));
    FBuffer[length] = '\0';
    // The level travels sign-extended to the width of wParam.
    SendMessage(FHostWindow, WM_HOSTLOG, WPARAM(qintptr(level)), LPARAM(FBuffer));
}
