#pragma once
// A host as the real one is to a module, offscreen: its application object
// with a scripted UI service, the tests' host form (right 7 granted, log lines
// kept), and its connection to the database.
#include "Forms.h"
#include "HostContract.h"
#include "ScriptedUi.h"
#include "SqlExpr.h"
#include "TestHostForm.h"

#include <QApplication>
#include <QStringList>

#include <memory>
#include <stdexcept>

class ModuleHost {
public:
    explicit ModuleHost(const QString& database);
    ~ModuleHost();

    // Opens the module's window through its MyMDIWindow; throws when none opened.
    template <class TWindow>
    TWindow& Open(TMyMDIWindow myMDIWindow, TWindow*& window)
    {
        TModuleContext context{&Connection, &App};
        if (myMDIWindow(nullptr, &context) == 0 || !window)
            throw std::runtime_error("the module's window did not open");
        return *window;
    }

    ScriptedUi Ui;
    TApplication App;
    TSQLConnection Connection;
    std::unique_ptr<TestHostForm> Form;
};

// The offscreen application, unless one exists already (then null).
std::unique_ptr<QApplication> EnsureApplication();
