// The real Instrument.mdl in the real host: listed, opened in the work area on
// the host's own connection, and closed again.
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
    void StartHost()
    {
        QDir().mkpath(Dir.filePath("modules"));
        ASSERT_TRUE(QFile::copy(QStringLiteral(INSTRUMENT_MODULE), Dir.filePath("modules/Instrument.mdl")));
        {
            QSettings ini(Dir.filePath("quorvant.ini"), QSettings::IniFormat);
            ini.setValue("Connection/Database", Db.FileName());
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
    bool Logged(const QString& text) const
    {
        for (const QString& line : LogLines())
            if (line.endsWith(text))
                return true;
        return false;
    }

    QTemporaryDir Dir;
    TestDatabase Db;
    ScriptedUi Ui;
    ScopedUiService UiScope{Ui};
    std::unique_ptr<THostMainForm> Host;
    TForm* SavedMainForm = nullptr;
};

TEST_F(ModuleLoadTest, HostListsTheTaskAndOpensItsWindowOnItsConnection)
{
    StartHost();
    const TTaskModule& module = Host->Loader().Modules().front();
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
    QLibrary library(QDir(Host->Settings().ModulesFolderPath()).filePath("Instrument.mdl"));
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
