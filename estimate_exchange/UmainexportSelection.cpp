// The rule that refuses documents with unaccounted resources, checking all or
// none, and the choice of the target file.
#include "Umainexport.h"

#include "Forms.h"

#include <QFileInfo>

namespace {

// The NSM key, parsed from the hidden column 3.
int DocumentKey(const QTreeWidgetItem* item)
{
    return StrToInt(item->text(3));
}

bool IsChecked(const QTreeWidgetItem* item)
{
    return item->checkState(0) == Qt::Checked;
}

} // namespace

// A document is refused when the statement returns at least one row. If the check itself fails,
// the error is logged and shown, and returning false lets the document through.
bool TfrmExport::HasUnaccountedResources(int nsm)
{
    try {
        TSQLQuery query(&Database);
        query.SetSQL(UnaccountedResourcesStatement);
        query.ParamByName(QStringLiteral("nsm")).SetAsString(IntToStr(nsm));
        query.Open();
        const bool refused = !query.Eof();
        query.Close();
        return refused;
    } catch (const Exception& e) {
        WriteLog(2, QStringLiteral("Ошибка проверки на неучтенные материалы. Сообщение: ") + e.Message());
        Application->MessageBox(QStringLiteral("Ошибка экспорта. Сообщение - см. файл quorvant.log"),
                                QStringLiteral("Ошибка"), MB_OK | MB_ICONWARNING);
        return false;
    }
}

void TfrmExport::listSmetChange(QTreeWidgetItem* item)
{
    // Only an item that has just been checked runs the query; an unchecked item costs nothing.
    if (!IsChecked(item) || !HasUnaccountedResources(DocumentKey(item)))
        return;
    item->setCheckState(0, Qt::Unchecked);
    Application->MessageBox(QStringLiteral("Смету нельзя экспортировать, т.к. в расценках") + QString(25, QLatin1Char(' '))
                                + QStringLiteral("\nесть неучтенные ресурсы или ресурсы по проекту"),
                            QStringLiteral("Информация"), MB_OK | MB_ICONINFORMATION);
}

void TfrmExport::N1Click()
{
    TStringList lines;
    lines.Add(QStringLiteral("Следующие сметы нельзя экспортировать, т.к. в расценках есть неучтенные ресурсы "
                             "или ресурсы по проекту : "));
    // Refused documents keep their current check state and are listed by caption; every other
    // document is checked.
    for (int index = 0; index < listSmet->topLevelItemCount(); ++index) {
        QTreeWidgetItem* item = listSmet->topLevelItem(index);
        if (HasUnaccountedResources(DocumentKey(item)))
            lines.Add(item->text(0));
        else
            item->setCheckState(0, Qt::Checked);
    }
    // Entry 0 is the heading, so a count above one means at least one document was refused.
    if (lines.Count() > 1)
        ShowInfo(QString(), &lines);
}

void TfrmExport::N2Click()
{
    UncheckAll();
}

void TfrmExport::sbFileImportClick()
{
    if (!dlgSave.Execute())
        return;
    // Declining the overwrite keeps the previous path.
    if (QFileInfo::exists(dlgSave.FileName)
        && Application->MessageBox(QStringLiteral("Файл уже существует. Перезаписать его ?"),
                                   QStringLiteral("Экспорт сметы/акта"), MB_YESNO | MB_ICONQUESTION)
               != IDYES)
        return;
    ePath->setText(dlgSave.FileName);
}
