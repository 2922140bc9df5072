// The real RenewBase.mdl in the real host: listed, opened once in the work
// area, talking to the host across the module boundary.
#include "HostMainForm.h"
#include "ScriptedUi.h"
#include "TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QMdiArea>
#include <QSettings>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace {

class ModuleLoadTest : public ::testing::Test {
protected:
    void StartHost()
    {
        QDir().mkpath(Dir.filePath("modules"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(RENEWBASE_MODULE), Dir.filePath("modules/RenewBase.mdl")));
        {
            QSettings ini(Dir.filePath("quorvant.ini"), QSettings::IniFormat);
            ini.setValue("Connection/Database", Db.FileName());
            ini.setValue("User/Rights", "7");
            ini.setValue("Host/LogFile", "quorvant.log");
            ini.setValue("Host/ModulesFolder", "modules");
        }
        Host = std::make_unique<THostMainForm>(Dir.filePath("quorvant.ini"));
        SavedMainForm = Application->MainForm();
        Application->SetMainForm(Host.get());
        Host->show();
        ASSERT_TRUE(Host->ConnectDatabase());
        Host->LoadModules();
        ASSERT_EQ(Host->Loader().Modules().size(), 1u);
    }
    ~ModuleLoadTest() override
    {
        Host.reset();
        Application->SetMainForm(SavedMainForm);
    }

    QTemporaryDir Dir;
    TestDatabase Db;
    ScriptedUi Ui;
    ScopedUiService UiScope{Ui};
    std::unique_ptr<THostMainForm> Host;
    TForm* SavedMainForm = nullptr;
};

TEST_F(ModuleLoadTest, HostListsTheTaskAndOpensItsSingleWindow)
{
    StartHost();
    const TTaskModule& module = Host->Loader().Modules().front();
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
    QLibrary library(QDir(Host->Settings().ModulesFolderPath()).filePath("RenewBase.mdl"));
    ASSERT_TRUE(library.load()) << library.errorString().toStdString();
    auto* formUpdate = reinterpret_cast<QWidget**>(library.resolve("_FormUpdate"));
    ASSERT_NE(formUpdate, nullptr);
    EXPECT_EQ(*formUpdate, window);
    EXPECT_EQ(library.resolve("_Z11RoundHalfUpdi"), nullptr);

    SendMessage(handle, WM_CLOSE, 0, 0);
    EXPECT_EQ(*formUpdate, nullptr);
}

} // namespace
