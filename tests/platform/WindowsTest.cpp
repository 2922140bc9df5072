#include "Forms.h"
#include "ScriptedUi.h"

#include <QApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <gtest/gtest.h>
#include <memory>

// The second copy of the platform layer (OtherCopy.cpp, a shared library).
extern "C" {
HWND OtherCopyWindowHandle(QWidget* window);
LRESULT OtherCopySendMessage(HWND handle, UINT message, WPARAM wParam, LPARAM lParam);
void OtherCopySetParent(HWND child, HWND newParent);
TForm* OtherCopyNewForm();
TApplication* OtherCopyApplication();
void OtherCopyAdoptApplication(TApplication* application);
void OtherCopyRunFailingHandler(const QString& message);
}

namespace {
void FreeDeferred()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}
} // namespace

TEST(WindowLayer, SendMessageRunsTheReplacedProcedureSynchronously)
{
    QWidget window;
    const HWND handle = WindowHandle(&window);
    ASSERT_NE(handle, 0u);
    EXPECT_EQ(WindowHandle(&window), handle);
    EXPECT_EQ(FindWindowWidget(handle), &window);
    // A window without a procedure answers nothing.
    EXPECT_EQ(SendMessage(handle, WM_USER + 1, 0, 0), 0);

    int buffer = 0;
    QList<TMessage> seen;
    SetWindowProc(&window, [&](TMessage& message) {
        seen << message;
        *reinterpret_cast<int*>(message.LParam) = 7;
        message.Result = -5;
    });
    EXPECT_EQ(SendMessage(handle, WM_USER + 158, 12, LPARAM(&buffer)), -5);
    ASSERT_EQ(seen.size(), 1);
    EXPECT_EQ(seen[0].Msg, WM_USER + 158);
    EXPECT_EQ(seen[0].WParam, 12u);
    EXPECT_EQ(seen[0].Result, 0);
    EXPECT_EQ(buffer, 7);
}

TEST(WindowLayer, UnknownAndStaleHandlesFindNothing)
{
    EXPECT_EQ(SendMessage(0, WM_CLOSE, 0, 0), 0);
    EXPECT_EQ(FindWindowWidget(0), nullptr);
    EXPECT_EQ(GetParent(0), 0u);

    auto window = std::make_unique<QWidget>();
    bool called = false;
    SetWindowProc(window.get(), [&](TMessage& message) {
        called = true;
        message.Result = 1;
    });
    const HWND stale = WindowHandle(window.get());
    window.reset();
    QWidget next;
    EXPECT_NE(WindowHandle(&next), stale);
    EXPECT_EQ(FindWindowWidget(stale), nullptr);
    EXPECT_EQ(SendMessage(stale, WM_USER, 0, 0), 0);
    EXPECT_FALSE(called);
    EXPECT_EQ(SendMessage(0xFFFFFFF, WM_USER, 0, 0), 0);
}

TEST(WindowLayer, SetParentIntoMdiClientMakesASubWindowFreedWithTheForm)
{
    QMdiArea client;
    QWidget other;
    auto* form = new TForm(nullptr);
    SetParent(form->Handle(), WindowHandle(&client));

    ASSERT_EQ(client.subWindowList().size(), 1);
    QPointer<QMdiSubWindow> frame = client.subWindowList().first();
    EXPECT_EQ(frame->widget(), form);
    EXPECT_EQ(GetParent(form->Handle()), WindowHandle(&client));

    // Moving it elsewhere leaves no empty frame behind.
    SetParent(form->Handle(), WindowHandle(&other));
    FreeDeferred();
    EXPECT_TRUE(frame.isNull());
    EXPECT_EQ(form->parentWidget(), &other);
    EXPECT_EQ(GetParent(form->Handle()), WindowHandle(&other));

    SetParent(form->Handle(), WindowHandle(&client));
    frame = client.subWindowList().first();
    delete form;
    FreeDeferred();
    EXPECT_TRUE(frame.isNull());
    EXPECT_TRUE(client.subWindowList().isEmpty());
}

// The host and each module link their own copy of the platform layer; a
// handle of one copy has to work in the other.
TEST(WindowLayer, HandlesWorkAcrossCopiesOfTheLayer)
{
    QWidget hostWindow;
    int answered = 0;
    SetWindowProc(&hostWindow, [&](TMessage& message) {
        answered = int(message.WParam);
        message.Result = 99;
    });
    const HWND handle = WindowHandle(&hostWindow);
    EXPECT_EQ(OtherCopyWindowHandle(&hostWindow), handle);
    EXPECT_EQ(OtherCopySendMessage(handle, WM_USER + 157, 2, 0), 99);
    EXPECT_EQ(answered, 2);

    // A form of the other copy, parented by it into our MDI client and closed from here.
    QMdiArea client;
    client.show();
    TForm* moduleForm = OtherCopyNewForm();
    const HWND moduleHandle = OtherCopyWindowHandle(moduleForm);
    EXPECT_EQ(moduleForm->Handle(), moduleHandle);
    OtherCopySetParent(moduleHandle, WindowHandle(&client));
    EXPECT_EQ(GetParent(moduleHandle), WindowHandle(&client));
    moduleForm->Show();
    EXPECT_TRUE(moduleForm->isVisible());
    SendMessage(moduleHandle, WM_CLOSE, 0, 0);
    EXPECT_FALSE(moduleForm->isVisible());
    delete moduleForm;
}

TEST(WindowLayer, AdoptedApplicationServesTheOtherCopysMessages)
{
    ScriptedUi ui;
    ScopedUiService scope(ui);
    TApplication* own = OtherCopyApplication();
    ASSERT_NE(own, Application);
    OtherCopyAdoptApplication(Application);
    OtherCopyRunFailingHandler(QStringLiteral("Отказ в модуле"));
    OtherCopyAdoptApplication(own);

    ASSERT_EQ(ui.Calls().size(), 1);
    EXPECT_EQ(ui.Calls()[0].Kind, UiCallKind::MessageBox);
    EXPECT_EQ(ui.Calls()[0].Text, QStringLiteral("Отказ в модуле"));
}
