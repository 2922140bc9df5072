#include "TestHostForm.h"

#include "Cp1251.h"
#include "HostContract.h"

#include <cstring>

TestHostForm::TestHostForm()
    : TForm(nullptr)
    , Area(new QMdiArea(this))
{
    resize(1024, 768);
    SetWindowProc([this](TMessage& message) { HostWndProc(message); });
}

HWND TestHostForm::ClientHandle() const
{
    return WindowHandle(Area);
}

void TestHostForm::HostWndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_HOSTLOG:
        Log.append({int(qint8(message.WParam)), FromCp1251(reinterpret_cast<const char*>(message.LParam))});
        break;
    case WM_HOSTRIGHT:
        RightQuestions.append(int(message.WParam));
        *reinterpret_cast<qint32*>(message.LParam) = Rights.contains(int(message.WParam)) ? 1 : 0;
        break;
    case WM_HOSTUSERPMK: {
        ++PMKQuestions;
        const QByteArray text = ToCp1251(UserPMK).left(HostTextBufferSize - 1);
        std::memcpy(reinterpret_cast<char*>(message.LParam), text.constData(), size_t(text.size()));
        break;
    }
    default:
        DefaultWndProc(message);
        break;
    }
}
