// The real qrvt_exp.mdl in the real host: listed, opened in the work area,
// talking to the host across the module boundary.
#include "HostMainForm.h"
#include "ScriptedUi.h"
#include "TestDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLibrary>
#include <QMdiArea>
#include <QMenu>
#include <QSettings>
#include <QTemporaryDir>
#include <QTextStream>
#include <gtest/gtest.h>
#include <memory>

namespace {

class ModuleLoadTest : public ::testing::Test {
protected:
    void StartHost(const QString& rights)
    {
        QDir().mkpath(Dir.filePath("modules"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(QRVT_EXP_MODULE), Dir.filePath("modules/qrvt_exp.mdl")));
        {
            QSettings ini(Dir.filePath("quorvant.ini"), QSettings::IniFormat);
            ini.setValue("Connection/Database", Db.FileName());
            ini.setValue("User/Rights", rights);
            ini.setValue("User/PMK", "ПМК-5");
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
    QStringList LogLines() const
    {
        QFile file(Dir.filePath("quorvant.log"));
        if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
            return {};
        return QTextStream(&file).readAll().split('\n', Qt::SkipEmptyParts);
    }

    QTemporaryDir Dir;
    TestDatabase Db;
    ScriptedUi Ui;
    ScopedUiService UiScope{Ui};
    std::unique_ptr<THostMainForm> Host;
    TForm* SavedMainForm = nullptr;
};

TEST_F(ModuleLoadTest, HostListsTheTaskAndOpensItsWindow)
{
    StartHost("7");
    const TTaskModule& module = Host->Loader().Modules().front();
    EXPECT_EQ(module.Info.GroupCaption, "Импорт/экспорт");
    EXPECT_EQ(module.Info.TaskCaption, "Экспорт смет/актов в формате Кворвант");
    EXPECT_EQ(module.Info.InterfaceVersion, 5.0f);
    EXPECT_EQ(module.Info.ModuleFlag, 1);
    QMenu* group = Host->TasksMenu()->findChild<QMenu*>();
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->title(), "Импорт/экспорт");

    const HWND handle = Host->OpenTask(module);

    ASSERT_NE(handle, 0u);
    EXPECT_EQ(GetParent(handle), Host->ClientHandle());
    QWidget* window = FindWindowWidget(handle);
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->objectName(), "frmExport");
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(Host->MdiArea()->subWindowList().size(), 1);
    EXPECT_TRUE(Ui.CallsOf(UiCallKind::MessageBox).isEmpty());
    bool started = false;
    for (const QString& line : LogLines())
        started = started || line.endsWith("Запущена задача экспорта смет/актов");
    EXPECT_TRUE(started);

    // The module's globals are exported; its other symbols are not.
    QLibrary library(QDir(Host->Settings().ModulesFolderPath()).filePath("qrvt_exp.mdl"));
    ASSERT_TRUE(library.load()) << library.errorString().toStdString();
    auto* frmExport = reinterpret_cast<QWidget**>(library.resolve("_frmExport"));
    auto* fmShowInfo = reinterpret_cast<QWidget**>(library.resolve("_fmShowInfo"));
    ASSERT_NE(frmExport, nullptr);
    ASSERT_NE(fmShowInfo, nullptr);
    EXPECT_EQ(*frmExport, window);
    EXPECT_EQ(*fmShowInfo, nullptr);
    EXPECT_NE(library.resolve("FREE"), nullptr);
    EXPECT_EQ(library.resolve("_Z14CheckNewFieldsR14TSQLConnection"), nullptr);

    SendMessage(handle, WM_CLOSE, 0, 0);
    EXPECT_EQ(*frmExport, nullptr);
}

TEST_F(ModuleLoadTest, UserWithoutTheRightIsToldThroughTheHostsDialogs)
{
    StartHost("3");

    EXPECT_EQ(Host->OpenTask(Host->Loader().Modules().front()), 0u);

    const QList<UiCall> boxes = Ui.CallsOf(UiCallKind::MessageBox);
    ASSERT_EQ(boxes.size(), 1);
    EXPECT_EQ(boxes.first().Text, "Недостаточно прав для экспорта смет/актов.\nЭкспорт смет невозможен.");
    EXPECT_EQ(boxes.first().Owner, Host->Handle());
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_TRUE(Host->MdiArea()->subWindowList().isEmpty());
}

} // namespace
