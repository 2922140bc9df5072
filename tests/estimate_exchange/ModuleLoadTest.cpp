// The real qrvt_exp.mdl in the real host: listed, opened in the work area,
// talking to the host across the module boundary.
#include "RealHostTest.h"

#include <QCoreApplication>
#include <QLibrary>
#include <QMdiArea>
#include <QMenu>

namespace {

// Starts the real host with the module file, a rights string and a PMK setting; the tests below
// expect rights "7" to open the task and "3" to refuse it.
class ModuleLoadTest : public RealHostTest {
protected:
    void StartHost(const QString& rights)
    {
        RealHostTest::StartHost(QStringLiteral(MODULE_FILE),
                                {{QStringLiteral("User/Rights"), rights}, {QStringLiteral("User/PMK"), QStringLiteral("ПМК-5")}});
    }
};

TEST_F(ModuleLoadTest, HostListsTheTaskAndOpensItsWindow)
{
    StartHost("7");
    const TTaskModule& module = Task();
    EXPECT_EQ(module.Info.GroupCaption, "Импорт/экспорт");
    EXPECT_EQ(module.Info.TaskCaption, "Экспорт смет/актов в формате Кворвант");
    EXPECT_EQ(module.Info.InterfaceVersion, 5.0f);
    EXPECT_EQ(module.Info.ModuleFlag, 1);
    QMenu* group = Host->TasksMenu()->findChild<QMenu*>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), "Импорт/экспорт");

    // OpenTask gives the new window's handle, or 0 when the module refuses to open, as the next
    // test expects.
    const HWND handle = Host->OpenTask(module);

    ASSERT_NE(handle, 0u);
    // The parent is the host's client window, so the form is an MDI child inside the work area,
    // not a top-level window.
    EXPECT_EQ(GetParent(handle), Host->ClientHandle());
    QWidget* window = FindWindowWidget(handle);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), "frmExport");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Host->MdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(Ui.CallsOf(UiCallKind::MessageBox).isEmpty());
    EXPECT_TRUE(Logged("Запущена задача экспорта смет/актов"));

    // The module's globals are exported; its other symbols are not.
    QLibrary library(ModuleFile());
    // Loading a module the host already holds gives the same instance, so the globals resolved
    // below are the ones the open window set.
    ASSERT_TRUE(library.load()) << library.errorString().toStdString();
    auto* frmExport = reinterpret_cast<QWidget**>(library.resolve("_frmExport"));
    auto* fmShowInfo = reinterpret_cast<QWidget**>(library.resolve("_fmShowInfo"));
    ASSERT_NE(frmExport, nullptr);
    ASSERT_NE(fmShowInfo, nullptr);
    EXPECT_EQ(*frmExport, window);
    EXPECT_EQ(*fmShowInfo, nullptr);
    EXPECT_NE(library.resolve("FREE"), nullptr);
    // A mangled C++ function name must not resolve: only the listed C symbols are exported.
    EXPECT_EQ(library.resolve("_Z14CheckNewFieldsR14TSQLConnection"), nullptr);

    // SendMessage returns only after the close is handled, so the global is already cleared when
    // it is checked.
    SendMessage(handle, WM_CLOSE, 0, 0);
    EXPECT_EQ(*frmExport, nullptr);
}

TEST_F(ModuleLoadTest, UserWithoutTheRightIsToldThroughTheHostsDialogs)
{
    StartHost("3");

    EXPECT_EQ(Host->OpenTask(Task()), 0u);

    const QList<UiCall> boxes = Ui.CallsOf(UiCallKind::MessageBox);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.first().Text, "Недостаточно прав для экспорта смет/актов.\nЭкспорт смет невозможен.");
    EXPECT_EQ(boxes.first().Owner, Host->Handle());
    // Runs pending deferred deletions so that a window removed with deleteLater is gone before the
    // sub-window list is checked.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Host->MdiArea()->subWindowList().isEmpty());
}

} // namespace
