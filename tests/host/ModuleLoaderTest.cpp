// The host's loader on real module files.
#include "HostContract.h"
#include "HostLog.h"
#include "HostTestBed.h"
#include "ModuleLoader.h"

#include <QFile>
#include <QLibrary>
#include <cstddef>
#include <link.h>
#include <gtest/gtest.h>

namespace {

QStringList LinesWith(const QStringList& lines, const QString& part)
{
    return lines.filter(part);
}

QByteArray FileBytes(const QString& fileName)
{
    QFile file(fileName);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

void WriteFile(const QString& fileName, const QByteArray& bytes)
{
    QFile file(fileName);
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.write(bytes);
}

// The good fixture's bytes with a field of its ELF header overwritten.
QByteArray PatchedHeader(int offset, const QByteArray& value)
{
    return FileBytes(QStringLiteral(FIXTURE_MODULES_DIR "/fixture_task.mdl")).replace(offset, value.size(), value);
}

// The ELF class and byte order this machine does not use.
constexpr char OtherClass = __ELF_NATIVE_CLASS == 64 ? ELFCLASS32 : ELFCLASS64;
constexpr char OtherByteOrder = __BYTE_ORDER == __LITTLE_ENDIAN ? ELFDATA2MSB : ELFDATA2LSB;

// A 16-bit header field as this machine writes it.
QByteArray Half(quint16 value)
{
    return QByteArray(reinterpret_cast<const char*>(&value), sizeof value);
}

// A module file that must be skipped with its reason before the system loader
// maps it: a truncated file makes that loader fault on the missing pages.
struct BadModuleFile {
    const char* Name;
    QByteArray Bytes;
    const char* Reason;
};

TEST(ModuleLoader, LoadsGoodModulesAndLogsEveryOneItSkipsWithItsReason)
{
    HostTestBed bed;
    CopyFixtureModule(QStringLiteral("fixture_task.mdl"), bed.ModulesFolder());
    CopyFixtureModule(QStringLiteral("fixture_no_window.mdl"), bed.ModulesFolder());
    const QByteArray realModule = FileBytes(QStringLiteral(REAL_MODULE_FILE));
    ASSERT_GT(realModule.size(), 100000);
    const BadModuleFile badFiles[] = {
        {"truncated.mdl", realModule.left(20000), "выходит за конец файла"},
        {"headers_only.mdl", realModule.left(sizeof(ElfW(Ehdr))), "заголовки программы выходят за конец файла"},
        {"short.mdl", realModule.left(20), "короче заголовка ELF"},
        {"text.mdl", QByteArray(200, 'x'), "не файл ELF"},
        {"other_class.mdl", PatchedHeader(EI_CLASS, QByteArray(1, OtherClass)), "разрядность"},
        {"other_order.mdl", PatchedHeader(EI_DATA, QByteArray(1, OtherByteOrder)), "порядок байтов"},
        {"other_machine.mdl", PatchedHeader(offsetof(ElfW(Ehdr), e_machine), Half(EM_NONE)),
         "для другой машины"},
        {"executable.mdl", PatchedHeader(offsetof(ElfW(Ehdr), e_type), Half(ET_EXEC)),
         "не разделяемая библиотека"},
    };
    for (const BadModuleFile& bad : badFiles)
        WriteFile(bed.ModulesFolder() + QLatin1Char('/') + QLatin1String(bad.Name), bad.Bytes);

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
    for (const BadModuleFile& bad : badFiles) {
        SCOPED_TRACE(bad.Name);
        const QStringList skipped = LinesWith(lines, QLatin1Char('/') + QLatin1String(bad.Name));
        ASSERT_EQ(skipped.size(), 1);
        EXPECT_TRUE(skipped[0].contains(QStringLiteral(" ERROR ")));
        EXPECT_TRUE(skipped[0].contains(QString::fromUtf8(bad.Reason))) << skipped[0].toStdString();
    }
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
