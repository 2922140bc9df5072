#pragma once
// A host for module windows in tests: a main form with an MDI work area that
// answers the log, right and PMK messages, its own application object with the
// scripted UI service, and a connection to a fresh copy of the demo database.
#include "Forms.h"
#include "ScriptedUi.h"
#include "SqlExpr.h"
#include "TestDatabase.h"

#include <QList>
#include <QMdiArea>
#include <QSet>
#include <gtest/gtest.h>
#include <memory>

struct HostLogLine {
    int Level;
    QString Text;
    bool operator==(const HostLogLine&) const = default;
};

class TestHostForm : public TForm {
public:
    TestHostForm();
    HWND ClientHandle() const override;

    QMdiArea* Area;
    QList<HostLogLine> Log;
    QSet<int> Rights{7};
    QList<int> RightQuestions;
    QString UserPMK = QStringLiteral("ПМК-12");
    int PMKQuestions = 0;

private:
    void HostWndProc(TMessage& message);
};

class ModuleHostTest : public ::testing::Test {
protected:
    ModuleHostTest();
    ~ModuleHostTest() override;

    // Runs the deletions that closing windows left pending.
    static void ProcessDeletes();
    QList<UiCall> MessageBoxes() const { return Ui.CallsOf(UiCallKind::MessageBox); }
    std::unique_ptr<TSQLConnection> Connect() const { return Db.Connect(); }

    TestDatabase Db;
    ScriptedUi Ui;
    TApplication HostApplication;
    TSQLConnection HostConnection;
    std::unique_ptr<TestHostForm> Host;

private:
    TApplication* FSavedApplication;
};
