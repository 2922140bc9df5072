#pragma once
// The real host on settings of its own in a temporary folder, with one real
// module in its modules folder and a fresh copy of the demo database. Message
// boxes go to the scripted UI service.
#include "HostMainForm.h"
#include "ScriptedUi.h"
#include "TestDatabase.h"

#include <QMap>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>

class RealHostTest : public ::testing::Test {
protected:
    ~RealHostTest() override;

    // Copies the module file into the modules folder, writes the settings
    // (these keys over the folder, the log file and the test's database),
    // starts and shows the host as Application's main form, connects it and
    // loads its modules. Fails the test unless the host lists that one module.
    void StartHost(const QString& moduleFile, const QMap<QString, QVariant>& settings = {});
    // The task of the one loaded module.
    const TTaskModule& Task() const { return Host->Loader().Modules().front(); }
    // The host's copy of the module file.
    QString ModuleFile() const;
    // Whether a line of the host's log file ends with the text.
    bool Logged(const QString& text) const;

    QTemporaryDir Dir;
    TestDatabase Db;
    ScriptedUi Ui;
    ScopedUiService UiScope{Ui};
    std::unique_ptr<THostMainForm> Host;

private:
    QString FModuleName;
    TForm* FSavedMainForm = nullptr;
};
