#pragma once
// A host main window on settings of its own in a temporary folder, whose
// modules folder holds copies of the fixture modules. It is Application's
// main form for its lifetime.
#include "HostMainForm.h"

#include <QMap>
#include <QTemporaryDir>
#include <QVariant>
#include <memory>

class HostTestBed {
public:
    // Settings keys ("User/Rights", ...) over the bed's defaults: modules in
    // "modules", log "quorvant.log", rights 7, PMK "ПМК-3".
    explicit HostTestBed(const QMap<QString, QVariant>& settings = {});
    ~HostTestBed();

    THostMainForm& Host() { return *FHost; }
    QString Path(const QString& name) const { return FDir.filePath(name); }
    QString ModulesFolder() const { return Path(QStringLiteral("modules")); }
    QStringList LogLines() const;

private:
    QTemporaryDir FDir;
    std::unique_ptr<THostMainForm> FHost;
    TForm* FSavedMainForm;
};

// Copies a fixture module (e.g. "fixture_task.mdl") into folder.
void CopyFixtureModule(const QString& name, const QString& folder);
