#pragma once
// Loads the task modules (*.mdl) of a folder and keeps them loaded for the
// life of the process: their windows run their code until the host exits,
// also after another folder was loaded.
#include "HostContract.h"

#include <vector>

class THostLog;

struct TTaskModule {
    QString FileName;
    TModuleInfo Info;
    TMyMDIWindow MyMDIWindow;
};

class TModuleLoader {
public:
    explicit TModuleLoader(THostLog& log) : FLog(log) {}

    // Every module that is no complete shared object of this machine, cannot
    // be loaded or lacks an export is logged with its reason (the system
    // loader's own error text where that loader tells it) and skipped.
    void LoadFolder(const QString& folder);
    // The modules of the folder loaded last.
    const std::vector<TTaskModule>& Modules() const { return FModules; }

private:
    void Load(const QString& fileName);
    void Skip(const QString& fileName, const QString& reason);

    THostLog& FLog;
    std::vector<TTaskModule> FModules;
};
