// Components of the export window, as its form resource lays them out.
#include "Umainexport.h"

#include <QHeaderView>
#include <QMdiSubWindow>
#include <QShortcut>
#include <QStyle>

namespace {

// Font family for the whole form at size 8, set in CreateComponents; every child inherits it
// unless it sets its own font.
const QString FormFontFamily = QStringLiteral("MS Sans Serif");

// Names a new child and places it at absolute pixel coordinates inside its parent; returning the
// same pointer typed as T lets each caller assign it straight to a typed member.
template <typename T>
T* Place(T* widget, const char* name, int left, int top, int width, int height)
{
    widget->setObjectName(QLatin1String(name));
    widget->setGeometry(left, top, width, height);
    return widget;
}

// Labels are always 13 pixels high; the width defaults to 60, and callers pass a wider one where
// the caption needs it, as lblPath does with 72.
QLabel* NewLabel(QWidget* parent, const char* name, const QString& caption, int left, int top, int width = 60)
{
    return Place(new QLabel(caption, parent), name, left, top, width, 13);
}

// Combo boxes are 21 pixels high. Only the two reporting-period boxes are built editable
// (csDropDown) and unsorted, and ResetFilters later turns every filter box into csDropDownList
// anyway.
TComboBox* NewComboBox(QWidget* parent, const char* name, int left, int top, int width, TComboBoxStyle style,
                       bool sorted)
{
    auto* box = Place(new TComboBox(parent), name, left, top, width, 21);
    box->SetStyle(style);
    box->Sorted = sorted;
    return box;
}

// A speed button is clicked with the mouse only; it never takes the focus.
QToolButton* NewSpeedButton(QWidget* parent, const char* name, int left, int top)
{
    auto* button = Place(new QToolButton(parent), name, left, top, 23, 22);
    button->setText(QStringLiteral("..."));
    button->setAutoRaise(true);
    button->setFocusPolicy(Qt::NoFocus);
    return button;
}

// Every push button is 100 by 25; the bottom row sits at top 456 with lefts 8, 116, 541 and 649,
// each neighbouring pair 108 apart.
QPushButton* NewButton(QWidget* parent, const char* name, const QString& caption, int left, int top)
{
    return Place(new QPushButton(caption, parent), name, left, top, 100, 25);
}

} // namespace

// Builds every child in place in a fixed 757 by 488 window. The filter groups fill a left column
// from x 8 with width 353, and the list fills the right from x 368 with width 381, so 368 + 381 =
// 749 leaves the same 8-pixel margin as on the left. The queries are attached to Database here, so
// this must run before any fill or export.
void TfrmExport::CreateComponents()
{
    setObjectName(QStringLiteral("frmExport"));
    SetCaption(QStringLiteral("Выбор регистрационного номера локальной сметы"));
    setFixedSize(757, 488);
    setFont(QFont(FormFontFamily, 8));
    KeyPreview = true;
    // A single border with the system menu as its only border icon.
    if (auto* frame = qobject_cast<QMdiSubWindow*>(parentWidget()))
        frame->setWindowFlags(Qt::SubWindow | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                              | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint);

    // Width 741 is the window's 757 less two 8-pixel margins.
    gbFileArhiv = Place(new QGroupBox(QStringLiteral("Укажите путь и имя файла для записи данных смет/актов"), this),
                        "gbFileArhiv", 8, 4, 741, 52);
    lblPath = NewLabel(gbFileArhiv, "lblPath", QStringLiteral("Путь к файлу"), 8, 24, 72);
    ePath = Place(new QLineEdit(gbFileArhiv), "ePath", 84, 20, 617, 21);
    // The path is set only by sbFileImportClick through the save dialog; copying the Window colour
    // onto Base makes the read-only field look greyed while its text stays selectable.
    ePath->setReadOnly(true);
    QPalette greyed = ePath->palette();
    greyed.setColor(QPalette::Base, greyed.color(QPalette::Window));
    ePath->setPalette(greyed);
    sbFileImport = NewSpeedButton(gbFileArhiv, "sbFileImport", 708, 19);
    sbFileImport->setIcon(style()->standardIcon(QStyle::SP_DialogSaveButton));

    gbSlectTask = Place(new QGroupBox(QStringLiteral("Вид задачи"), this), "gbSlectTask", 8, 60, 353, 48);
    rbSmeta = Place(new QRadioButton(QStringLiteral("смета"), gbSlectTask), "rbSmeta", 12, 22, 90, 17);
    rbAkt = Place(new QRadioButton(QStringLiteral("акт выполненных работ"), gbSlectTask), "rbAkt", 110, 22, 200, 17);

    gbParamPoisk = Place(new QGroupBox(QStringLiteral("Параметры поиска"), this), "gbParamPoisk", 8, 112, 353, 108);
    lblVidSm = NewLabel(gbParamPoisk, "lblVidSm", QStringLiteral("Вид работ"), 8, 18);
    cbVidSm = NewComboBox(gbParamPoisk, "cbVidSm", 8, 34, 337, csDropDownList, true);
    lblZakaz = NewLabel(gbParamPoisk, "lblZakaz", QStringLiteral("Заказ"), 8, 60);
    cbZakaz = NewComboBox(gbParamPoisk, "cbZakaz", 8, 76, 200, csDropDownList, true);
    lblPosition = NewLabel(gbParamPoisk, "lblPosition", QStringLiteral("Позиция"), 216, 60);
    cbPosition = NewComboBox(gbParamPoisk, "cbPosition", 216, 76, 129, csDropDownList, true);
    // Position stays off until cbZakazCloseUp sees a chosen order.
    lblPosition->setEnabled(false);
    cbPosition->setEnabled(false);

    gbUrovCen = Place(new QGroupBox(QStringLiteral("Уровень цен"), this), "gbUrovCen", 8, 224, 174, 68);
    lblUrovYear = NewLabel(gbUrovCen, "lblUrovYear", QStringLiteral("Год"), 8, 18);
    cbUrovYear = NewComboBox(gbUrovCen, "cbUrovYear", 8, 34, 70, csDropDownList, true);
    lblUrovMonth = NewLabel(gbUrovCen, "lblUrovMonth", QStringLiteral("Месяц"), 86, 18);
    cbUrovMonth = NewComboBox(gbUrovCen, "cbUrovMonth", 86, 34, 80, csDropDownList, true);
    cbUrovMonth->setEnabled(false);

    gbOtchetPeriod = Place(new QGroupBox(QStringLiteral("Отчетный период"), this), "gbOtchetPeriod", 187, 224, 174, 68);
    lblOtchetYear = NewLabel(gbOtchetPeriod, "lblOtchetYear", QStringLiteral("Год"), 8, 18);
    cbOtchetYear = NewComboBox(gbOtchetPeriod, "cbOtchetYear", 8, 34, 70, csDropDown, false);
    lblOtchetMonth = NewLabel(gbOtchetPeriod, "lblOtchetMonth", QStringLiteral("Месяц"), 86, 18);
    cbOtchetMonth = NewComboBox(gbOtchetPeriod, "cbOtchetMonth", 86, 34, 80, csDropDown, false);
    // Enabled by cbOtchetYearChange after being cleared; ResetFilters enables the whole group only
    // when FDocKind is 2.
    cbOtchetMonth->setEnabled(false);

    gbDopParametrs = Place(new QGroupBox(QStringLiteral("Дополнительные параметры поиска"), this), "gbDopParametrs",
                           8, 296, 353, 152);
    lblStroika = NewLabel(gbDopParametrs, "lblStroika", QStringLiteral("Стройка"), 8, 18);
    cbStroika = NewComboBox(gbDopParametrs, "cbStroika", 8, 34, 308, csDropDownList, true);
    sbStroika = NewSpeedButton(gbDopParametrs, "sbStroika", 322, 33);
    lblObject = NewLabel(gbDopParametrs, "lblObject", QStringLiteral("Объект"), 8, 62);
    cbObject = NewComboBox(gbDopParametrs, "cbObject", 8, 78, 308, csDropDownList, true);
    // Enabled, after being cleared, by cbStroikaChange.
    cbObject->setEnabled(false);
    sbObject = NewSpeedButton(gbDopParametrs, "sbObject", 322, 77);
    lblOwner = NewLabel(gbDopParametrs, "lblOwner", QStringLiteral("Составил"), 8, 106);
    cbOwner = NewComboBox(gbDopParametrs, "cbOwner", 8, 122, 337, csDropDownList, true);

    // Group captions are bold, their contents are not.
    QFont bold = font();
    bold.setBold(true);
    QFont normal = font();
    normal.setBold(false);
    // A child inherits its parent's font unless it has one set explicitly, so each direct child
    // gets the normal font after its group turns bold; a widget added to a group later would come
    // up bold.
    for (QGroupBox* group : {gbFileArhiv, gbSlectTask, gbParamPoisk, gbUrovCen, gbOtchetPeriod, gbDopParametrs}) {
        group->setFont(bold);
        for (QWidget* child : group->findChildren<QWidget*>(Qt::FindDirectChildrenOnly))
            child->setFont(normal);
    }

    // Its caption is replaced by rbSmetaClick and rbAktClick.
    lblAktSmeta = NewLabel(this, "lblAktSmeta", QStringLiteral("Найденные сметы:"), 368, 62, 200);
    lblAktSmeta->setFont(bold);

    listSmet = Place(new QTreeWidget(this), "listSmet", 368, 80, 381, 368);
    // Column 3 holds each document's NSM key out of view; CollectChecked and DocumentKey read it
    // back from the item text.
    listSmet->setColumnCount(4);
    listSmet->setHeaderLabels({QStringLiteral("              №"), QStringLiteral("Заказ"), QStringLiteral("Позиция"), QString()});
    listSmet->setColumnWidth(0, 120);
    listSmet->setColumnWidth(1, 100);
    listSmet->setColumnWidth(2, 99);
    listSmet->setColumnHidden(3, true);
    listSmet->headerItem()->setTextAlignment(1, Qt::AlignCenter);
    listSmet->headerItem()->setTextAlignment(2, Qt::AlignCenter);
    listSmet->setRootIsDecorated(false);
    listSmet->setSelectionMode(QAbstractItemView::SingleSelection);
    listSmet->setSelectionBehavior(QAbstractItemView::SelectRows);
    listSmet->setEditTriggers(QAbstractItemView::NoEditTriggers);
    // With sorting on, each item that FillDocumentList adds is placed by its column 0 text rather
    // than in query order.
    listSmet->setSortingEnabled(true);
    listSmet->sortByColumn(0, Qt::AscendingOrder);
    // Always by caption: the headers do not re-sort.
    listSmet->header()->setSectionsClickable(false);
    listSmet->header()->setSortIndicatorShown(false);
    // On a right click the tree only emits customContextMenuRequested; it shows no menu of its
    // own.
    listSmet->setContextMenuPolicy(Qt::CustomContextMenu);

    pmMenu = new QMenu(this);
    pmMenu->setObjectName(QStringLiteral("pmMenu"));
    // N1Click checks every document that passes the resource rule, and N2Click unchecks all.
    N1 = pmMenu->addAction(QStringLiteral("Выбрать все"));
    N1->setObjectName(QStringLiteral("N1"));
    N2 = pmMenu->addAction(QStringLiteral("Отменить"));
    N2->setObjectName(QStringLiteral("N2"));

    bbClear = NewButton(this, "bbClear", QStringLiteral("Очистить"), 8, 456);
    bbShowAll = NewButton(this, "bbShowAll", QStringLiteral("Показать все"), 116, 456);
    bbExport = NewButton(this, "bbExport", QStringLiteral("Экспорт"), 541, 456);
    // Off at start; after an export run, EnableButtons(true) turns it on together with the other
    // three.
    bbExport->setEnabled(false);
    bbCancel = NewButton(this, "bbCancel", QStringLiteral("Выход"), 649, 456);
    bbCancel->setIcon(style()->standardIcon(QStyle::SP_DialogCancelButton));
    // The cancel button answers Esc anywhere in the window.
    auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    // Limited to this window and its children, so Esc pressed in another subwindow does not reach
    // this one; a disabled bbCancel ignores click(), so Esc does nothing during an export.
    escape->setContext(Qt::WidgetWithChildrenShortcut);
    connect(escape, &QShortcut::activated, bbCancel, &QPushButton::click);

    dlgSave.DefaultExt = QStringLiteral("xml");
    dlgSave.Filter = QStringLiteral("Файлы xml (*.xml)|*.xml|Все файлы (*.*)|*.*");

    Database.LoginPrompt = false;
    // Both queries share one connection; Query1 is reused by every filter fill, the document list
    // and the detail view, each opening and closing it in turn.
    Query1.SetSQLConnection(&Database);
    Query1.NoMetadata = true;
    Query2.SetSQLConnection(&Database);

    bbClear->setFocus();
}
