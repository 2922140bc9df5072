#pragma once
// The export window in the test host.
#include "Combobox.h"
#include "TestHost.h"

#include <QTreeWidgetItem>

class TfrmExport;

class ExportHostTest : public ModuleWindowTest<TfrmExport> {
protected:
    ExportHostTest();
};

// The kind of document, chosen as the user does.
void ChooseKind(TfrmExport& window, int kind);
// Picks the item with this text as the user does; fails the test when absent.
void Choose(TComboBox* box, const QString& text);
QStringList Items(const TComboBox* box);
// Captions of the list in display order.
QStringList Captions(const TfrmExport& window);
QTreeWidgetItem* FindItem(const TfrmExport& window, const QString& caption);
