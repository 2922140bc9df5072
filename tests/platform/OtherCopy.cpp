// A second copy of the platform layer, as every module carries one: the test
// program reaches it only through these C functions.
#include "Forms.h"

#define OTHER_COPY extern "C" __attribute__((visibility("default")))

OTHER_COPY HWND OtherCopyWindowHandle(QWidget* window)
{
    return WindowHandle(window);
}

OTHER_COPY LRESULT OtherCopySendMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam)
{
    return SendMessage(handle, message, wParam, lParam);
}

OTHER_COPY void OtherCopySetParent(HWND child, HWND newParent)
{
    SetParent(child, newParent);
}

OTHER_COPY TForm* OtherCopyNewForm()
{
    return new TForm(nullptr);
}

OTHER_COPY TApplication* OtherCopyApplication()
{
    return Application;
}

OTHER_COPY void OtherCopyAdoptApplication(TApplication* application)
{
    Application = application;
}

OTHER_COPY void OtherCopyRunFailingHandler(const QString& message)
{
    RunHandler([&] { throw Exception(message); });
}
