// The real RenewBase.mdl in the real host: listed, opened once in the work
// area, talking to the host across the module boundary.
#include "RealHostTest.h"

#include <QLibrary>
#include <QMdiArea>

namespace {

class ModuleLoadTest : public RealHostTest {
protected:
    void StartHost() { RealHostTest::StartHost(QStringLiteral(MODULE_FILE), {{QStringLiteral("User/Rights"), QStringLiteral("7")}}); }
};

TEST_F(ModuleLoadTest, HostListsTheTaskAndOpensItsSingleWindow)
{
    StartHost();
    const TTaskModule& module = Task();
    EXPECT_EQ(module.Info.GroupCaption, "База данных");
    EXPECT_EQ(module.Info.TaskCaption, "Обновление СНБ");
    EXPECT_EQ(module.Info.InterfaceVersion, 5.0f);
    EXPECT_EQ(module.Info.ModuleFlag, 1);

    const HWND handle = Host->OpenTask(module);

    ASSERT_NE(handle, 0u);
    EXPECT_EQ(GetParent(handle), Host->ClientHandle());
    QWidget* window = FindWindowWidget(handle);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), "FormUpdate");
    EXPECT_TRUE(window->isVisible());

    // A second open answers through the host's dialogs with the same window.
    EXPECT_EQ(Host->OpenTask(module), handle);
    const QList<UiCall> boxes = Ui.CallsOf(UiCallKind::MessageBox);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.first().Caption, "Ошибка");
    EXPECT_EQ(boxes.first().Owner, Host->Handle());
    EXPECT_EQ(Host->MdiArea()->subWindowList().size(), 1);

    // The module's window global is exported; its other symbols are not.
    QLibrary library(ModuleFile());
    ASSERT_TRUE(library.load()) << library.errorString().toStdString();
    auto* formUpdate = reinterpret_cast<QWidget**>(library.resolve("_FormUpdate"));
    ASSERT_NE(formUpdate, nullptr);
    EXPECT_EQ(*formUpdate, window);
    EXPECT_EQ(library.resolve("_Z11RoundHalfUpdi"), nullptr);

    SendMessage(handle, WM_CLOSE, 0, 0);
    EXPECT_EQ(*formUpdate, nullptr);
}

} // namespace
