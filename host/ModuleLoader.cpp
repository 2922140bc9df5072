#include "ModuleLoader.h"

#include "ElfModuleCheck.h"
#include "HostLog.h"

#include <QDir>
#include <QLibrary>
#include <dlfcn.h>

void TModuleLoader::LoadFolder(const QString& folder)
{
    FModules.clear();
    const QDir dir(folder);
    if (!dir.exists()) {
        FLog.Write(llError, QStringLiteral("Папка модулей %1 не найдена").arg(folder));
        return;
    }
    for (const QString& name : dir.entryList({QStringLiteral("*.mdl")}, QDir::Files, QDir::Name))
        Load(dir.absoluteFilePath(name));
}

namespace {
// QLibrary leaves its error text empty when a symbol is missing, so the
// system loader's own text is taken.
QFunctionPointer Resolve(QLibrary& library, const char* symbol, QString& error)
{
    dlerror();
    const QFunctionPointer function = library.resolve(symbol);
    if (!function) {
        const char* loaderError = dlerror();
        error = loaderError ? QString::fromLocal8Bit(loaderError) : library.errorString();
    }
    return function;
}
}

void TModuleLoader::Load(const QString& fileName)
{
    if (const QString problem = ElfSharedObjectProblem(fileName); !problem.isEmpty()) {
        Skip(fileName, problem);
        return;
    }
    QLibrary library(fileName);
    if (!library.load()) {
        Skip(fileName, library.errorString());
        return;
    }
    QString error;
    const auto getInfo = reinterpret_cast<TGetInfoVersion50>(Resolve(library, GetInfoVersion50Name, error));
    const auto myMDIWindow = getInfo ? reinterpret_cast<TMyMDIWindow>(Resolve(library, MyMDIWindowName, error))
                                     : nullptr;
    if (!getInfo || !myMDIWindow) {
        library.unload();
        Skip(fileName, error);
        return;
    }
    TTaskModule module{fileName, {QString(), QString(), 0.0f, 0}, myMDIWindow};
    getInfo(&module.Info);
    FLog.Write(llInfo, QStringLiteral("Загружен модуль %1: %2 / %3")
                           .arg(fileName, module.Info.GroupCaption, module.Info.TaskCaption));
    FModules.push_back(module);
}

void TModuleLoader::Skip(const QString& fileName, const QString& reason)
{
    FLog.Write(llError, QStringLiteral("Модуль %1 пропущен: %2").arg(fileName, reason));
}
