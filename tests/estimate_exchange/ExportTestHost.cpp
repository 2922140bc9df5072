#include "ExportTestHost.h"

#include "Exportmodule.h"
#include "Umainexport.h"

ExportHostTest::ExportHostTest()
    : ModuleWindowTest(qrvt_exp::MyMDIWindow, frmExport)
{
}

void ChooseKind(TfrmExport& window, int kind)
{
    (kind == 1 ? window.rbSmeta : window.rbAkt)->setChecked(true);
}

void Choose(TComboBox* box, const QString& text)
{
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << "no item " << text.toStdString() << " in " << box->objectName().toStdString();
    box->setCurrentIndex(index);
    emit box->activated(index);
    if (box->objectName() == QLatin1String("cbZakaz"))
        emit box->CloseUp();
}

QStringList Items(const TComboBox* box)
{
    QStringList items;
    for (int index = 0; index < box->count(); ++index)
        items << box->itemText(index);
    return items;
}

QStringList Captions(const TfrmExport& window)
{
    QStringList captions;
    for (int index = 0; index < window.listSmet->topLevelItemCount(); ++index)
        captions << window.listSmet->topLevelItem(index)->text(0);
    return captions;
}

QTreeWidgetItem* FindItem(const TfrmExport& window, const QString& caption)
{
    const QList<QTreeWidgetItem*> found = window.listSmet->findItems(caption, Qt::MatchExactly, 0);
    return found.isEmpty() ? nullptr : found.first();
}
