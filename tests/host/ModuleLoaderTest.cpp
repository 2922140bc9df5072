// The host's loader on real module files.
#include "HostContract.h"
#include "HostLog.h"
#include "HostTestBed.h"
#include "ModuleLoader.h"

#include <QFile>
#include <QLibrary>
#include <gtest/gtest.h>

namespace {

QStringList LinesWith(const QStringList& lines, const QString& part)
{
    return lines.filter(part);
}

TEST(ModuleLoader, LoadsGoodModulesAndLogsEveryOneItSkipsWithTheLoadersError)
{
    HostTestBed bed;
    CopyFixtureModule(QStringLiteral("fixture_task.mdl"), bed.ModulesFolder());
    CopyFixtureModule(QStringLiteral("fixture_no_window.mdl"), bed.ModulesFolder());
    {
        QFile junk(bed.ModulesFolder() + QStringLiteral("/broken.mdl"));
        ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
        junk.write("not a library");
    }
    THostLog log(bed.Path(QStringLiteral("quorvant.log")));
    TModuleLoader loader(log);
    loader.LoadFolder(bed.ModulesFolder());

    ASSERT_EQ(loader.Modules().size(), 1u);
    const TTaskModule& module = loader.Modules().front();
    EXPECT_TRUE(module.FileName.endsWith(QStringLiteral("/fixture_task.mdl")));
    EXPECT_EQ(module.Info.GroupCaption, QStringLiteral("Проверка"));
    EXPECT_EQ(module.Info.TaskCaption, QStringLiteral("Пустое окно"));
    EXPECT_NE(module.MyMDIWindow, nullptr);

    const QStringList lines = bed.LogLines();
    const QStringList noWindow = LinesWith(lines, QStringLiteral("fixture_no_window.mdl"));
    ASSERT_EQ(noWindow.size(), 1);
    EXPECT_TRUE(noWindow[0].contains(QStringLiteral(" ERROR ")));
    EXPECT_TRUE(noWindow[0].contains(QStringLiteral("undefined symbol: MyMDIWindow"))) << noWindow[0].toStdString();
    const QStringList broken = LinesWith(lines, QStringLiteral("broken.mdl"));
    ASSERT_EQ(broken.size(), 1);
    EXPECT_TRUE(broken[0].contains(QStringLiteral("Cannot load library"))) << broken[0].toStdString();
}

TEST(ModuleLoader, MissingFolderIsLogged)
{
    HostTestBed bed;
    THostLog log(bed.Path(QStringLiteral("quorvant.log")));
    TModuleLoader loader(log);
    loader.LoadFolder(bed.Path(QStringLiteral("nowhere")));
    EXPECT_TRUE(loader.Modules().empty());
    EXPECT_EQ(LinesWith(bed.LogLines(), bed.Path(QStringLiteral("nowhere"))).size(), 1);
}

TEST(ModuleLoader, GetInfoVersion50ReplacesTextsTheRecordHeld)
{
    QLibrary library(QStringLiteral(FIXTURE_MODULES_DIR "/fixture_task.mdl"));
    const auto getInfo = reinterpret_cast<TGetInfoVersion50>(library.resolve(GetInfoVersion50Name));
    ASSERT_NE(getInfo, nullptr) << library.errorString().toStdString();
    TModuleInfo info{QStringLiteral("старая группа"), QStringLiteral("старая задача"), 1.5f, 9};
    getInfo(&info);
    getInfo(&info);
    EXPECT_EQ(info.GroupCaption, QStringLiteral("Проверка"));
    EXPECT_EQ(info.TaskCaption, QStringLiteral("Пустое окно"));
    EXPECT_EQ(info.InterfaceVersion, 5.0f);
    EXPECT_EQ(info.ModuleFlag, 1);
}

} // namespace
