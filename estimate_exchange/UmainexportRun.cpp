// The export run: the checked documents into one exchange file.
#include "Umainexport.h"

#include "Forms.h"
#include "Sm_all.h"

#include <QDateTime>
#include <QSysInfo>

#include <pwd.h>
#include <unistd.h>
#include <vector>

namespace {

// Title of every export message except the error box.
const QString ExportCaption = QStringLiteral("Экспорт смет/актов");

// What the system's buffers of 16 and 256 characters hold, with the terminator.
QString ComputerName()
{
    // A 20-character host name keeps its first 15.
    return QSysInfo::machineHostName().left(15);
}

// The environment names the user of a login session; services, sudo and some
// desktops leave it out, and then the process's own account is the user.
QString OperatingUserName()
{
    QString name = qEnvironmentVariable("USER");
    if (name.isEmpty()) {
        passwd entry{};
        passwd* found = nullptr;
        // Working space for the strings of the account entry; if the lookup fails or finds no
        // entry, the name stays empty.
        std::vector<char> buffer(16384);
        if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found)
            name = QString::fromLocal8Bit(found->pw_name);
    }
    return name.left(255);
}

} // namespace

// Refuses to start without a target path or without a checked document, before the cursor or the
// buttons change, so those early returns need no restore. FCheckedNsm is filled before sm_all is
// built on its address, and the header goes in before the documents are loaded.
void TfrmExport::bbExportClick()
{
    const TCursor savedCursor = ScreenCursor();
    EnsureIallKodFrom();
    if (ePath->text().isEmpty()) {
        Application->MessageBox(QStringLiteral("Не задан файл для экспорта смет/актов."), ExportCaption,
                                MB_OK | MB_ICONINFORMATION);
        return;
    }
    CollectChecked();
    if (FCheckedNsm.Count() == 0) {
        Application->MessageBox(QStringLiteral("Не выбраны сметы для экспорта!"), ExportCaption,
                                MB_OK | MB_ICONINFORMATION);
        return;
    }

    SetScreenCursor(crSQLWait);
    EnableButtons(false);
    // The tree goes with the run, whatever ends it.
    struct ReleaseRoot {
        sm_all*& Root;
        ~ReleaseRoot()
        {
            delete Root;
            Root = nullptr;
        }
    } release{FExportRoot};
    try {
        FExportRoot = new sm_all(&FCheckedNsm);
        FillExportHeader();
        FExportRoot->LoadSelected(&Database);
        TStringList lines;
        FExportRoot->Serialize(&lines);
        // The file is written only after the whole tree has been serialised, so a failure while
        // loading leaves the target untouched.
        lines.SaveToFile(ePath->text());
        WriteLog(2, QStringLiteral("Экспорт в файл: ") + ePath->text());
        Application->MessageBox(QStringLiteral("Экспорт смет/актов успешно завершен."), ExportCaption,
                                MB_OK | MB_ICONINFORMATION);
    } catch (const Exception& e) {
        WriteLog(2, QStringLiteral("Ошибка экспорта. Сообщение: ") + e.Message());
        Application->MessageBox(QStringLiteral("Ошибка экспорта. Сообщение - см. файл quorvant.log"),
                                QStringLiteral("Ошибка"), MB_OK | MB_ICONWARNING);
    }
    // Reached after success or a logged failure; checks are cleared so the next run starts from an
    // empty selection.
    UncheckAll();
    EnableButtons(true);
    SetScreenCursor(savedCursor);
}

void TfrmExport::CollectChecked()
{
    // Rebuilt from scratch on each run, from the hidden column 3 of every checked top-level item.
    FCheckedNsm.Clear();
    for (int index = 0; index < listSmet->topLevelItemCount(); ++index) {
        const QTreeWidgetItem* item = listSmet->topLevelItem(index);
        if (item->checkState(0) == Qt::Checked)
            FCheckedNsm.Add(item->text(3));
    }
}

void TfrmExport::EnableButtons(bool enabled)
{
    // All four change together, so none of them can start a second action while a run is in
    // progress.
    for (QPushButton* button : {bbClear, bbShowAll, bbExport, bbCancel})
        button->setEnabled(enabled);
}

void TfrmExport::UncheckAll()
{
    for (int index = 0; index < listSmet->topLevelItemCount(); ++index)
        listSmet->topLevelItem(index)->setCheckState(0, Qt::Unchecked);
}

void TfrmExport::FillExportHeader()
{
    // Fields are assigned in order, so an exception stops at the failing one and leaves every
    // later field unassigned.
    try {
        FExportRoot->UserName = Database.Params().Values(QStringLiteral("User_Name"));
        FExportRoot->Baza = Database.Params().Values(QStringLiteral("Database"));
        FExportRoot->UserPMK = FUserPMK;
        FExportRoot->DateImpExp = FormatDateTime(QStringLiteral("dd.mm.yyyy hh:nn:ss "), QDateTime::currentDateTime());
        FExportRoot->Comp = ComputerName();
        FExportRoot->UserComp = OperatingUserName();
    } catch (const Exception&) {
        // The header is informative; what could not be read stays empty.
    }
}
