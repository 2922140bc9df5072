// The module window base and the progress window.
#include "Tmdiclientform.h"
#include "Unprogress.h"

#include <QCoreApplication>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPointer>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

// A main form with an MDI client window, as the host has.
class MdiMainForm : public TForm {
public:
    // The layout makes the MDI area fill the form, and ClientHandle reports the area's handle as
    // the MDI client window.
    MdiMainForm() : TForm(nullptr), FArea(new QMdiArea(this)) { (new QVBoxLayout(this))->addWidget(FArea); }
    HWND ClientHandle() const override { return WindowHandle(FArea); }
    QMdiArea* Area() const { return FArea; }

private:
    QMdiArea* FArea;
};

// Like every module window, it gets its size after the base has placed it.
class ModuleWindow : public TMDIClientForm {
public:
    // The fixed size is set only after the base constructor has placed the window in the host, so
    // the tests see whether the frame follows a size given late.
    ModuleWindow(TApplication* owner, TForm* host) : TMDIClientForm(owner, host) { setFixedSize(300, 200); }
};

void ProcessDeferredDeletes()
{
    // Delivers the posted DeferredDelete events now, so a deleteLater takes effect without an
    // event loop running.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

TEST(MDIClientForm, SitsInTheHostsMdiClientWindowBeforeItIsShown)
{
    MdiMainForm host;
    TApplication owner;
    auto* window = new ModuleWindow(&owner, &host);
    EXPECT_FALSE(window->isVisible());
    // The window already has the MDI area as its parent while still hidden.
    EXPECT_EQ(GetParent(window->Handle()), host.ClientHandle());
    ASSERT_EQ(host.Area()->subWindowList().size(), 1);
    EXPECT_EQ(host.Area()->subWindowList().first()->widget(), window);
}

TEST(MDIClientForm, ItsMdiFrameTakesTheSizeTheFormWasGiven)
{
    MdiMainForm host;
    host.resize(800, 600);
    host.Show();
    TApplication owner;
    auto* window = new ModuleWindow(&owner, &host);
    QMdiSubWindow* frame = host.Area()->subWindowList().first();
    // A module that centres its frame before it is shown keeps it centred.
    const QPoint centre = host.Area()->viewport()->rect().center();
    // Moves the frame so that its centre lies on the viewport's centre.
    frame->move(centre - frame->rect().center());
    window->Show();
    EXPECT_EQ(window->size(), QSize(300, 200));
    EXPECT_TRUE(frame->contentsRect().contains(window->geometry())) << frame->width() << "x" << frame->height();
    // The frame holds the form at its full fixed size and stays centred within one pixel.
    EXPECT_LE((frame->geometry().center() - centre).manhattanLength(), 1);
}

TEST(ProgressForm, LayoutOfANewWindow)
{
    TProgressForm form(nullptr);
    EXPECT_EQ(form.Caption(), QStringLiteral("Подождите, пожалуйста ..."));
    EXPECT_EQ(form.pos(), QPoint(325, 115));
    EXPECT_EQ(form.size(), QSize(313, 48));
    EXPECT_TRUE(form.KeyPreview);
    EXPECT_EQ(form.cursor().shape(), Qt::WaitCursor);
    EXPECT_EQ(form.font().family(), QStringLiteral("MS Sans Serif"));
    EXPECT_EQ(form.font().pixelSize(), 11);
    const Qt::WindowFlags flags = form.windowFlags();
    EXPECT_TRUE(flags.testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowCloseButtonHint));
    EXPECT_FALSE(flags.testFlag(Qt::WindowSystemMenuHint));

    EXPECT_EQ(form.Label->text(), QStringLiteral("Подождите, пожалуйста ..."));
    EXPECT_EQ(form.Label->geometry(), QRect(4, 4, 305, 17));
    EXPECT_EQ(form.Progress->geometry(), QRect(4, 25, 305, 17));
    EXPECT_EQ(form.Progress->minimum(), 0);
    EXPECT_EQ(form.Progress->maximum(), 100);
    EXPECT_EQ(form.Progress->value(), 0);
    EXPECT_EQ(form.Progress->Step, 1);
}

TEST(ProgressForm, StepItAdvancesByStepAndStartsAgainPastTheMaximum)
{
    TProgressForm form(nullptr);
    form.Progress->setMaximum(5);
    form.Progress->StepIt();
    EXPECT_EQ(form.Progress->value(), 1);
    form.Progress->Step = 4;
    // With maximum 5, the value goes 1, then 5 with a step of 4; one more step would pass the
    // maximum, so it starts again at 0.
    form.Progress->StepIt();
    EXPECT_EQ(form.Progress->value(), 5);
    form.Progress->StepIt();
    EXPECT_EQ(form.Progress->value(), 0);
}

TEST(ProgressForm, RefusesToCloseUntilItsUserAllowsItThenFreesItself)
{
    QPointer<TProgressForm> form = new TProgressForm(nullptr);
    form->Show();
    EXPECT_FALSE(form->FCanClose);

    form->Close();   // a call to close it
    // Both the form's Close and the widget's close are refused while FCanClose is false.
    form->close();   // the window system's close (Alt+F4)
    ProcessDeferredDeletes();
    // The QPointer still points at the form after deferred deletes, so it was not freed.
    ASSERT_FALSE(form.isNull());
    EXPECT_TRUE(form->isVisible());

    form->FCanClose = true;
    form->Close();
    ProcessDeferredDeletes();
    // The QPointer turns null only once the form has been deleted, so the allowed close freed it.
    EXPECT_TRUE(form.isNull());
}

} // namespace
