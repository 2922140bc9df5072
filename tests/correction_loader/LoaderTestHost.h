#pragma once
// The loader window in the test host, and workbooks written for a test.
#include "QtPrinters.h"
#include "TestHost.h"
#include "XlsWriter.h"

#include <QStringList>
#include <QTemporaryDir>

class TfrmMainForm;

class LoaderHostTest : public ModuleWindowTest<TfrmMainForm> {
protected:
    LoaderHostTest();
    ~LoaderHostTest() override;

    // The texts of the host's log lines from index `from` on; every line must be llInfo.
    QStringList LogTexts(int from = 0) const;
    QStringList Journal(const TfrmMainForm& window) const;
    // Saves the workbook in this test's folder.
    QString SaveWorkbook(const XlsWriter& workbook, const QString& name = QStringLiteral("popr.xls"));
    // The user picks the file with the load button.
    void LoadWorkbook(TfrmMainForm& window, const QString& fileName);

    QTemporaryDir Files;
};

// Runs one statement as it stands on a connection of the test's own.
void Execute(TSQLConnection& connection, const QString& sql);

// A workbook with the four header rows and these data rows from row 5 on.
XlsWriter CorrectionWorkbook(const QList<QStringList>& rows);
