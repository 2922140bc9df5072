#pragma once
// The export window: search filters, the list of documents with check boxes
// and the target file of an export.
#include "Classes.h"
#include "Combobox.h"
#include "Dialogs.h"
#include "Searchfilter.h"
#include "SqlExpr.h"
#include "Tmdiclientform.h"

#include <QAction>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRadioButton>
#include <QToolButton>
#include <QTreeWidget>

class sm_all;

class TfrmExport : public TMDIClientForm {
    Q_OBJECT
public:
    TfrmExport(TApplication* owner, TSQLConnection* hostConnection, TForm* hostMainForm);

    QGroupBox* gbFileArhiv;
    QLabel* lblPath;
    QLineEdit* ePath;
    QToolButton* sbFileImport;
    QGroupBox* gbSlectTask;
    QRadioButton* rbSmeta;
    QRadioButton* rbAkt;
    QGroupBox* gbParamPoisk;
    QLabel* lblVidSm;
    TComboBox* cbVidSm;
    QLabel* lblZakaz;
    TComboBox* cbZakaz;
    QLabel* lblPosition;
    TComboBox* cbPosition;
    QGroupBox* gbUrovCen;
    QLabel* lblUrovYear;
    TComboBox* cbUrovYear;
    QLabel* lblUrovMonth;
    TComboBox* cbUrovMonth;
    QGroupBox* gbOtchetPeriod;
    QLabel* lblOtchetYear;
    TComboBox* cbOtchetYear;
    QLabel* lblOtchetMonth;
    TComboBox* cbOtchetMonth;
    QGroupBox* gbDopParametrs;
    QLabel* lblStroika;
    TComboBox* cbStroika;
    QToolButton* sbStroika;
    QLabel* lblObject;
    TComboBox* cbObject;
    QToolButton* sbObject;
    QLabel* lblOwner;
    TComboBox* cbOwner;
    QLabel* lblAktSmeta;
    // Columns: caption, order, position, and the hidden document key NSM.
    QTreeWidget* listSmet;
    QMenu* pmMenu;
    QAction* N1;
    QAction* N2;
    QPushButton* bbClear;
    QPushButton* bbShowAll;
    QPushButton* bbExport;
    QPushButton* bbCancel;
    TSaveDialog dlgSave;
    TSQLConnection Database;
    TSQLQuery Query1;
    TSQLQuery Query2;

    // Start-up: Oracle session format, newer columns, right 7. False: the
    // window must not be used (the user has been told).
    bool PrepareDatabase();
    // Level 0, 1 or 2 goes to the host's log; any other level sends nothing.
    void WriteLog(int level, const QString& text);
    bool HasRight(int right);
    void FormWndProc(TMessage& message);
    void FormClose(TCloseAction& action);
    void FormKeyDown(int key, Qt::KeyboardModifiers shift);
    void bbCancelClick();
    // Adds SM_ITOG.IALL_KOD_FROM when missing; never fails.
    void EnsureIallKodFrom();

    // Search filters and document list.
    void rbSmetaClick();
    void rbAktClick();
    void ResetFilters();
    void FillFilterLists();
    void FillComboBox(TComboBox* box, const QString& displayColumn, bool textOnly, const QString& sql,
                      const QString& codeColumn);
    void BuildFilter();
    void FillDocumentList();
    void ShowSelectedDetails();
    void ShowFixedValue(TComboBox* box, const QString& text);
    // Shows the lines when given, else the text; nothing when both are empty.
    void ShowInfo(const QString& text, const TStrings* lines = nullptr);
    void vComboBoxsChange();
    void cbZakazCloseUp();
    void cbUrovYearChange();
    void cbOtchetYearChange();
    void cbStroikaChange();
    void bbClearClick();
    void bbShowAllClick();
    void listSmetSelectItem(QTreeWidgetItem* item, bool selected);
    void sbSpeedButsClick(QObject* sender);

    // Check rule, selection and target file.
    bool HasUnaccountedResources(int nsm);
    void listSmetChange(QTreeWidgetItem* item);
    void N1Click();
    void N2Click();
    void sbFileImportClick();

    // The export run.
    void bbExportClick();
    void CollectChecked();
    void EnableButtons(bool enabled);
    void UncheckAll();
    // Fills what it can of the root's header; a failure leaves the rest empty.
    void FillExportHeader();

    // The kind of the listed documents (SM_ITOG.AKT_SM): 1 estimates, 2 acts.
    int FDocKind = 0;
    // Keys of the checked documents, collected by the export.
    TStringList FCheckedNsm;
    // The tree of the export that is running; none between runs.
    sm_all* FExportRoot = nullptr;
    QString FUserPMK;
    TTransactionDesc FTransDesc;
    TSearchFilter FFilter;
    QString FSelCaption;
    QString FSelRegN;
    int FSelVidSm = 0;

protected:
    void DoClose(TCloseAction& action) override;
    void DoKeyDown(int key, Qt::KeyboardModifiers shift) override;
    void showEvent(QShowEvent* event) override;

private:
    void CreateComponents();
    void ConnectHandlers();
    // The filter boxes in the order in which they are filled.
    TComboBox* FilterBox(TFilterBox box) const;
    // The host's main window, which answers log, right and PMK messages.
    HWND HostWindow() const;
    // The refresh that ends every narrowing handler.
    void Narrow();
    // Binds the kind and the filter's values.
    void BindSearch(TSQLQuery& query) const;

    bool FPlaced = false;
};

// The export window that MyMDIWindow created last; null once any closes.
extern TfrmExport* frmExport __asm__("_frmExport") __attribute__((visibility("default")));
