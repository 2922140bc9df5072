// The real Instrument.mdl in the real host: listed, opened in the work area on
// the host's own connection, and closed again.
#include "RealHostTest.h"

#include <QLibrary>
#include <QMenu>

namespace {

class ModuleLoadTest : public RealHostTest {
protected:
    void StartHost() { RealHostTest::StartHost(QStringLiteral(MODULE_FILE)); }
};

TEST_F(ModuleLoadTest, HostListsTheTaskAndOpensItsWindowOnItsConnection)
{
    StartHost();
    const TTaskModule& module = Task();
    EXPECT_EQ(module.Info.GroupCaption, "Инструментарий");
    EXPECT_EQ(module.Info.TaskCaption, "Определение тех. поправок по расценкам");
    QMenu* group = Host->TasksMenu()->findChild<QMenu*>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), "Инструментарий");

    const HWND handle = Host->OpenTask(module);

    ASSERT_NE(handle, 0u);
    EXPECT_EQ(GetParent(handle), Host->ClientHandle());
    QWidget* window = FindWindowWidget(handle);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), "frmMainForm");
    EXPECT_TRUE(window->isVisible());
    EXPECT_TRUE(Ui.CallsOf(UiCallKind::MessageBox).isEmpty());
    EXPECT_TRUE(Host->Connection().Connected());
    EXPECT_TRUE(Logged("Запущена задача расстановки интервалов поправок."));
    EXPECT_TRUE(Logged("Таблица KOD_TABL успешно модифицированна."));

    // The module's form pointers are exported; its other symbols are not.
    QLibrary library(ModuleFile());
    ASSERT_TRUE(library.load()) << library.errorString().toStdString();
    auto* frmMainForm = reinterpret_cast<QWidget**>(library.resolve("_frmMainForm"));
    auto* frmProgress = reinterpret_cast<QWidget**>(library.resolve("_frmProgress"));
    ASSERT_NE(frmMainForm, nullptr);
    ASSERT_NE(frmProgress, nullptr);
    EXPECT_EQ(*frmMainForm, window);
    EXPECT_EQ(*frmProgress, nullptr);
    EXPECT_EQ(library.resolve("LogClient"), nullptr);

    // Closing the window closes the host's connection.
    SendMessage(handle, WM_CLOSE, 0, 0);
    EXPECT_EQ(*frmMainForm, nullptr);
    EXPECT_FALSE(Host->Connection().Connected());
    EXPECT_TRUE(Logged("Задача расстановки интервалов поправок завершена."));
}

} // namespace
