/*
 * Sets up the export window: it builds its controls, wires their signals to the handlers and opens
 * its own database session with settings copied from the host connection. PrepareDatabase has to
 * succeed before any export, because only it enables bbExport, after setting Oracle's number
 * format, running CheckNewFields and checking right 7. Logging, rights and the user's PMK are all
 * requested from the host's main window through HostWindow. Closing the window closes the session,
 * asks for the form to be freed and clears frmExport.
 */
#include "Umainexport.h"

#include "Forms.h"
#include "HostContract.h"
#include "Ulogclient.h"
#include "Unchecknewfields.h"
#include "Urights.h"

#include <QFileInfo>
#include <QMdiArea>
#include <QMdiSubWindow>

TfrmExport* frmExport = nullptr;

namespace {

const QString ExportCaption = QStringLiteral("Экспорт смет/актов");
const QString HelpCommand = QStringLiteral("hh.exe mk:@MSITStore:quorvant.chm::/exp_qrvt_exp.htm");

} // namespace

TfrmExport::TfrmExport(TApplication* owner, TSQLConnection* hostConnection, TForm* hostMainForm)
    : TMDIClientForm(owner, hostMainForm)
{
    CreateComponents();
    ConnectHandlers();
    // Close, host help and host logon messages are handled in FormWndProc; every other message
    // goes to DefaultWndProc.
    SetWindowProc([this](TMessage& message) { FormWndProc(message); });

    // The window's own session, with the host's settings.
    Database.ConnectionName = hostConnection->ConnectionName;
    // The parameters are copied as text, not shared with the host connection.
    Database.Params().SetText(hostConnection->Params().Text());
    Database.DriverName = hostConnection->DriverName;
    Database.GetDriverFunc = hostConnection->GetDriverFunc;
    Database.LibraryName = hostConnection->LibraryName;
    Database.VendorLib = hostConnection->VendorLib;

    FUserPMK = TCurrentUserRights(HostWindow()).GetUserPMK();
    dlgSave.InitialDir = QFileInfo(Application->ExeName()).absolutePath();
    // These transaction settings are what EnsureIallKodFrom passes on with the session.
    FTransDesc.TransactionID = 1;
    FTransDesc.IsolationLevel = xilREADCOMMITTED;
    WriteLog(2, QStringLiteral("Запущена задача экспорта смет/актов"));
}

HWND TfrmExport::HostWindow() const
{
    return Application->Handle();
}

bool TfrmExport::PrepareDatabase()
{
    // On Oracle the session takes '.' as the decimal sign and ',' as the group sign, whatever the
    // server's default.
    if (IsOracleConnection(Database))
        Database.ExecuteDirect(QStringLiteral("alter session set NLS_NUMERIC_CHARACTERS=\".,\""));

    // Columns are checked first, then the right; either failure returns false before bbExport is
    // enabled, so it keeps its earlier state.
    try {
        CheckNewFields(Database);
    } catch (const Exception&) {
        Application->MessageBox(QStringLiteral("Невозможно создать новые поля!\nЭкспорт смет невозможен."),
                                ExportCaption, MB_OK | MB_ICONINFORMATION);
        return false;
    }

    if (!HasRight(7)) {
        Application->MessageBox(QStringLiteral("Недостаточно прав для экспорта смет/актов.\nЭкспорт смет невозможен."),
                                ExportCaption, MB_OK | MB_ICONINFORMATION);
        return false;
    }
    bbExport->setEnabled(true);
    return true;
}

void TfrmExport::WriteLog(int level, const QString& text)
{
    // A level outside llError..llInfo returns before any log client is made.
    if (level < llError || level > llInfo)
        return;
    TQuorvantLogClient(HostWindow()).Send(qint8(level), text);
}

bool TfrmExport::HasRight(int right)
{
    // The host is asked on every call; no answer is kept.
    return TCurrentUserRights(HostWindow()).HasRight(right);
}

void TfrmExport::FormWndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_CLOSE:
        Close();
        break;
    // A host help or logon request gets only an empty message box.
    case WM_HOSTHELP:
    case WM_HOSTLOGON:
        Application->Ui().MessageBox(0, QString(), QString(), MB_OK);
        break;
    default:
        DefaultWndProc(message);
        break;
    }
}

void TfrmExport::FormClose(TCloseAction& action)
{
    Database.Close();
    // caFree asks for the form to be freed after closing, so the global pointer is cleared
    // together with it.
    action = caFree;
    frmExport = nullptr;
}

void TfrmExport::DoClose(TCloseAction& action)
{
    FormClose(action);
}

void TfrmExport::FormKeyDown(int key, Qt::KeyboardModifiers /*shift*/)
{
    // Only F1 does anything; modifiers are ignored.
    if (key == Qt::Key_F1)
        Application->Ui().StartHelp(HelpCommand);
}

void TfrmExport::DoKeyDown(int key, Qt::KeyboardModifiers shift)
{
    FormKeyDown(key, shift);
}

void TfrmExport::bbCancelClick()
{
    Close();
}

void TfrmExport::EnsureIallKodFrom()
{
    ::EnsureIallKodFrom(Database, FTransDesc);
}

void TfrmExport::ConnectHandlers()
{
    // Wraps a handler so the slot runs it through RunHandler, as every connection in this method
    // does.
    const auto on = [](auto handler) { return [handler] { RunHandler(handler); }; };

    // toggled fires both for the button turned on and for the one turned off; only the one turned
    // on runs its handler.
    connect(rbSmeta, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            RunHandler([this] { rbSmetaClick(); });
    });
    connect(rbAkt, &QRadioButton::toggled, this, [this](bool checked) {
        if (checked)
            RunHandler([this] { rbAktClick(); });
    });
    // activated is emitted only when the user picks an entry, so filling these boxes from code
    // starts no handler.
    for (TComboBox* box : {cbVidSm, cbPosition, cbUrovMonth, cbOtchetMonth, cbObject, cbOwner})
        connect(box, &QComboBox::activated, this, on([this] { vComboBoxsChange(); }));
    connect(cbZakaz, &TComboBox::CloseUp, this, on([this] { cbZakazCloseUp(); }));
    connect(cbUrovYear, &QComboBox::activated, this, on([this] { cbUrovYearChange(); }));
    connect(cbOtchetYear, &QComboBox::activated, this, on([this] { cbOtchetYearChange(); }));
    connect(cbStroika, &QComboBox::activated, this, on([this] { cbStroikaChange(); }));
    connect(sbStroika, &QToolButton::clicked, this, on([this] { sbSpeedButsClick(sbStroika); }));
    connect(sbObject, &QToolButton::clicked, this, on([this] { sbSpeedButsClick(sbObject); }));
    connect(bbClear, &QPushButton::clicked, this, on([this] { bbClearClick(); }));
    connect(bbShowAll, &QPushButton::clicked, this, on([this] { bbShowAllClick(); }));
    connect(bbExport, &QPushButton::clicked, this, on([this] { bbExportClick(); }));
    connect(bbCancel, &QPushButton::clicked, this, on([this] { bbCancelClick(); }));
    connect(sbFileImport, &QToolButton::clicked, this, on([this] { sbFileImportClick(); }));
    connect(N1, &QAction::triggered, this, on([this] { N1Click(); }));
    connect(N2, &QAction::triggered, this, on([this] { N2Click(); }));

    // The list reports a change of an item's check box or focus; only a row
    // that the user chose is a selection (Qt moves the focus without one).
    connect(listSmet, &QTreeWidget::itemChanged, this,
            [this](QTreeWidgetItem* item) { RunHandler([this, item] { listSmetChange(item); }); });
    // The row losing focus is passed first, then the row gaining it; either may be null and is
    // then skipped.
    connect(listSmet, &QTreeWidget::currentItemChanged, this,
            [this](QTreeWidgetItem* current, QTreeWidgetItem* previous) {
                RunHandler([this, current, previous] {
                    if (previous)
                        listSmetChange(previous);
                    if (current)
                        listSmetChange(current);
                });
            });
    connect(listSmet->selectionModel(), &QItemSelectionModel::selectionChanged, this,
            [this](const QItemSelection& selected) {
                // selected holds one index per column of each row, so keeping column 0 calls the
                // handler once per selected row.
                for (const QModelIndex& index : selected.indexes())
                    if (index.column() == 0)
                        RunHandler([this, index] { listSmetSelectItem(listSmet->itemFromIndex(index), true); });
            });
    // The click point comes in viewport coordinates and is mapped to the screen for the popup.
    connect(listSmet, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& at) { pmMenu->popup(listSmet->viewport()->mapToGlobal(at)); });
}

void TfrmExport::showEvent(QShowEvent* event)
{
    // Centred in the host's work area when it first shows.
    auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget());
    // FPlaced limits the centring to the first show, so later shows keep the frame where it was.
    if (!FPlaced && frame && frame->mdiArea()) {
        const QRect area = frame->mdiArea()->viewport()->rect();
        // Area 1000 wide and frame 600 gives x = 200; a frame wider than the area gives a negative
        // value, which qMax turns into 0.
        frame->move(qMax(0, (area.width() - frame->width()) / 2), qMax(0, (area.height() - frame->height()) / 2));
        FPlaced = true;
    }
    TMDIClientForm::showEvent(event);
}
