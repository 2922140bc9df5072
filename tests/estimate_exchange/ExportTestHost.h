#pragma once
// A host for the export window: a main form with an MDI work area that
// answers the log, right and PMK messages, its own application object with
// the scripted UI service, and a connection to a fresh copy of the demo
// database.
#include "Combobox.h"
#include "Forms.h"
#include "ScriptedUi.h"
#include "SqlExpr.h"
#include "TestDatabase.h"

#include <QList>
#include <QMdiArea>
#include <QSet>
#include <QTreeWidgetItem>
#include <gtest/gtest.h>
#include <memory>

class TfrmExport;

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

class ExportHostTest : public ::testing::Test {
protected:
    ExportHostTest();
    ~ExportHostTest() override;

    // MyMDIWindow of the module with this host's connection and application.
    HWND OpenWindow();
    // OpenWindow, expected to succeed; the new window.
    TfrmExport& StartWindow();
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

// The kind of document, chosen as the user does.
void ChooseKind(TfrmExport& window, int kind);
// Picks the item with this text as the user does; fails the test when absent.
void Choose(TComboBox* box, const QString& text);
QStringList Items(const TComboBox* box);
// Captions of the list in display order.
QStringList Captions(const TfrmExport& window);
QTreeWidgetItem* FindItem(const TfrmExport& window, const QString& caption);
