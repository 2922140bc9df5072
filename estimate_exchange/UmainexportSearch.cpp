// Search filters, the document list and the details of a selected document.
#include "Umainexport.h"

#include "Forms.h"
#include "Textorder.h"
#include "Unprogress.h"
#include "Ushowinfo.h"

#include <memory>

namespace {

// The module's progress window for one fill; destroyed on every path.
class TFillProgress {
public:
    // Creates the module-wide ProgressForm owned by Application, scales it to 100 and steps it
    // once so the bar moves at once. The destructor deletes it and nulls the pointer, which turns
    // StepProgress into a no-op between fills.
    TFillProgress()
    {
        ProgressForm = new TProgressForm(Application);
        ProgressForm->Show();
        ProgressForm->Progress->setMaximum(100);
        ProgressForm->Progress->StepIt();
    }
    ~TFillProgress()
    {
        delete ProgressForm;
        ProgressForm = nullptr;
    }
    TFillProgress(const TFillProgress&) = delete;
    TFillProgress& operator=(const TFillProgress&) = delete;
};

// Does nothing when no progress window exists, so FillComboBox also works outside a TFillProgress.
void StepProgress()
{
    if (ProgressForm)
        ProgressForm->Progress->StepIt();
}

} // namespace

// Entry i answers TFilterBox(i); ResetFilters and FillFilterLists walk every index from 0 to
// FilterBoxCount - 1 through this table, so the array order has to follow the enumeration.
TComboBox* TfrmExport::FilterBox(TFilterBox box) const
{
    TComboBox* const boxes[FilterBoxCount] = {cbVidSm,      cbZakaz,       cbPosition, cbUrovYear, cbUrovMonth,
                                              cbOtchetYear, cbOtchetMonth, cbStroika,  cbObject,   cbOwner};
    return boxes[box];
}

// FDocKind is set before ResetFilters because the reset and the refill both read it; afterwards
// the reporting-period controls, labels included, are switched off.
void TfrmExport::rbSmetaClick()
{
    listSmet->clear();
    lblAktSmeta->setText(QStringLiteral("Найденные сметы:"));
    FDocKind = 1;
    ResetFilters();
    for (QWidget* widget : std::initializer_list<QWidget*>{gbOtchetPeriod, lblOtchetYear, lblOtchetMonth,
                                                           cbOtchetYear, cbOtchetMonth})
        widget->setEnabled(false);
}

// Only the year opens for acts; its month stays off until cbOtchetYearChange.
void TfrmExport::rbAktClick()
{
    listSmet->clear();
    lblAktSmeta->setText(QStringLiteral("Найденные акты:"));
    FDocKind = 2;
    ResetFilters();
    cbOtchetYear->setEnabled(true);
    lblOtchetYear->setEnabled(true);
}

// Empties FFilter and every box and returns each box to csDropDownList, which undoes the csSimple
// look left by ShowFixedValue. It then re-enables the five independent boxes that ShowFixedValue
// may have disabled and refills them.
void TfrmExport::ResetFilters()
{
    FFilter.Clear();
    for (QWidget* widget : std::initializer_list<QWidget*>{lblPosition, lblUrovMonth, lblOtchetMonth, lblObject,
                                                           cbPosition, cbUrovMonth, cbOtchetMonth, cbObject})
        widget->setEnabled(false);
    for (int box = 0; box < FilterBoxCount; ++box) {
        FilterBox(TFilterBox(box))->Clear();
        FilterBox(TFilterBox(box))->SetStyle(csDropDownList);
    }
    for (TComboBox* box : {cbVidSm, cbZakaz, cbUrovYear, cbStroika, cbOwner})
        box->setEnabled(true);
    gbOtchetPeriod->setEnabled(FDocKind == 2);
    cbOtchetYear->setEnabled(FDocKind == 2);
    FillFilterLists();
}

// A box is refilled only while its text is empty, so a chosen value survives a narrowing while the
// others are refilled under FFilter. After an order is picked, for example, cbZakaz keeps its text
// and cbPosition is filled under the ZAKAZ condition. Reporting-period boxes are skipped unless
// FDocKind is 2, and a statement without a code column fills its box with text only. One failure
// ends the loop and is logged; the progress window still goes away.
void TfrmExport::FillFilterLists()
{
    try {
        TFillProgress progress;
        const bool oracle = IsOracleConnection(Database);
        for (int index = 0; index < FilterBoxCount; ++index) {
            const auto box = TFilterBox(index);
            if ((box == fbOtchetYear || box == fbOtchetMonth) && FDocKind != 2)
                continue;
            if (!FilterBox(box)->Text().isEmpty())
                continue;
            const TFilterListStatement statement = FilterListStatement(box, oracle);
            FillComboBox(FilterBox(box), statement.DisplayColumn, statement.CodeColumn.isEmpty(),
                         statement.Sql + FFilter.Conditions(statement.Alias), statement.CodeColumn);
        }
    } catch (const Exception&) {
        WriteLog(0, QStringLiteral("Ошибка выбора данных из БД!"));
    }
}

void TfrmExport::BindSearch(TSQLQuery& query) const
{
    // Every statement run through here must carry the AKT_SM parameter alongside whatever FFilter
    // binds.
    query.ParamByName(QStringLiteral("AKT_SM")).SetAsInteger(FDocKind);
    FFilter.Bind(query);
}

// Each row steps the progress bar. With a code column, rows whose code is null are left out, and
// the code goes in as the item's data.
void TfrmExport::FillComboBox(TComboBox* box, const QString& displayColumn, bool textOnly, const QString& sql,
                              const QString& codeColumn)
{
    Query1.SetSQL(sql);
    BindSearch(Query1);
    Query1.Open();
    box->Clear();
    for (; !Query1.Eof(); Query1.Next()) {
        StepProgress();
        if (textOnly) {
            box->AddItem(Query1.FieldByName(displayColumn).AsString());
            continue;
        }
        // A document without this value has nothing to offer here; a value
        // that is not a whole number still fails the fill.
        const TField& code = Query1.FieldByName(codeColumn);
        if (!code.IsNull())
            box->AddItem(Query1.FieldByName(displayColumn).AsString(), code.AsInteger());
    }
    Query1.Close();
}

void TfrmExport::BuildFilter()
{
    // Rebuilt from every box on each change. An empty box adds no condition, and reporting-period
    // conditions are added only when FDocKind is 2. A month whose item code is 3 goes in as the
    // text "3".
    FFilter.Clear();
    const auto code = [this](TComboBox* box, const char* column) {
        if (!box->Text().isEmpty())
            FFilter.Add(QLatin1String(column), box->ItemCode().toInt());
    };
    const auto text = [this](TComboBox* box, const char* column) {
        if (!box->Text().isEmpty())
            FFilter.Add(QLatin1String(column), box->Text());
    };
    // A month is compared as the decimal text of its code.
    const auto codeText = [this](TComboBox* box, const char* column) {
        if (!box->Text().isEmpty())
            FFilter.Add(QLatin1String(column), QString::number(box->ItemCode().toInt()));
    };
    code(cbVidSm, "VID_SM");
    text(cbZakaz, "ZAKAZ");
    text(cbPosition, "ZAK_POZ");
    text(cbUrovYear, "YROVEN_GOD");
    codeText(cbUrovMonth, "YROVEN_MES");
    if (FDocKind == 2) {
        text(cbOtchetYear, "OTCH_GOD");
        codeText(cbOtchetMonth, "OTCH_MES");
    }
    code(cbStroika, "KOD_STR");
    code(cbObject, "KOD_OB");
    code(cbOwner, "KOD_SOST");
}

void TfrmExport::Narrow()
{
    // The filter is built first because both refills read it; the document list comes last so that
    // it matches the narrowed lists.
    BuildFilter();
    FillFilterLists();
    FillDocumentList();
}

void TfrmExport::vComboBoxsChange()
{
    Narrow();
}

void TfrmExport::cbZakazCloseUp()
{
    // Closing the list without a choice changes nothing.
    if (cbZakaz->Text().isEmpty())
        return;
    lblPosition->setEnabled(true);
    cbPosition->setEnabled(true);
    Narrow();
}

// The month is not cleared here, so a month already chosen stays in the filter under the new year.
void TfrmExport::cbUrovYearChange()
{
    lblUrovMonth->setEnabled(true);
    cbUrovMonth->setEnabled(true);
    Narrow();
}

void TfrmExport::cbOtchetYearChange()
{
    lblOtchetMonth->setEnabled(true);
    // Clearing empties the month's text, so BuildFilter drops its condition and FillFilterLists
    // refills it for the new year.
    cbOtchetMonth->Clear();
    cbOtchetMonth->setEnabled(true);
    Narrow();
}

void TfrmExport::cbStroikaChange()
{
    lblObject->setEnabled(true);
    // As with the month: the cleared object box loses its condition and is refilled for the new
    // cbStroika choice.
    cbObject->Clear();
    cbObject->setEnabled(true);
    Narrow();
}

void TfrmExport::bbClearClick()
{
    listSmet->clear();
    ResetFilters();
}

void TfrmExport::bbShowAllClick()
{
    listSmet->clear();
    ResetFilters();
    FillDocumentList();
}

// Exceptions are not caught here: a query failure leaves the method, and the destructor of
// progress still removes the window. The bar is rescaled to ten units per row and forced to its
// end afterwards, even when no row came back.
void TfrmExport::FillDocumentList()
{
    listSmet->clear();
    TFillProgress progress;
    Query1.SetSQL(DocumentListStatement(IsOracleConnection(Database)) + FFilter.Conditions(QString()));
    BindSearch(Query1);
    Query1.Open();
    ProgressForm->Progress->setMaximum(10 * Query1.RecordCount());
    for (; !Query1.Eof(); Query1.Next()) {
        // Columns follow the header: the VREG caption, ZAKAZ, ZAK_POZ, and the NSM key in the
        // hidden column 3.
        auto* item = new TTextOrderedItem(QStringList{Query1.FieldByName(QStringLiteral("VREG")).AsString(),
                                                      Query1.FieldByName(QStringLiteral("ZAKAZ")).AsString(),
                                                      Query1.FieldByName(QStringLiteral("ZAK_POZ")).AsString(),
                                                      Query1.FieldByName(QStringLiteral("NSM")).AsString()});
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(0, Qt::Unchecked);
        item->setTextAlignment(1, Qt::AlignCenter);
        item->setTextAlignment(2, Qt::AlignCenter);
        listSmet->addTopLevelItem(item);
        StepProgress();
    }
    Query1.Close();
    ProgressForm->Progress->setValue(ProgressForm->Progress->maximum());
}

void TfrmExport::listSmetSelectItem(QTreeWidgetItem* item, bool selected)
{
    if (!item || !selected)
        return;
    FSelCaption = item->text(0);
    ShowSelectedDetails();
}

void TfrmExport::ShowSelectedDetails()
{
    // The caption's first two characters give the VID_SM code and the rest the REG_N value; the
    // caption "0512-3" gives 5 and "12-3".
    FSelVidSm = StrToInt(FSelCaption.left(2));
    FSelRegN = FSelCaption.mid(2);

    const auto open = [this](const QString& sql) {
        Query1.SetSQL(sql);
        Query1.ParamByName(QStringLiteral("REG_N")).SetAsString(FSelRegN);
        Query1.ParamByName(QStringLiteral("AKT_SM")).SetAsInteger(FDocKind);
        Query1.ParamByName(QStringLiteral("VID_SM")).SetAsInteger(FSelVidSm);
        Query1.Open();
    };
    // The first row's text; without a row the box shows nothing.
    const auto field = [this](const char* name) {
        return Query1.Eof() ? QString() : Query1.FieldByName(QLatin1String(name)).AsString();
    };

    open(DocumentDetailsStatement);
    ShowFixedValue(cbVidSm, field("SM_NAI"));
    ShowFixedValue(cbZakaz, field("ZAKAZ"));
    ShowFixedValue(cbPosition, field("ZAK_POZ"));
    ShowFixedValue(cbUrovYear, field("YROVEN_GOD"));
    ShowFixedValue(cbUrovMonth, field("NAI"));
    ShowFixedValue(cbStroika, field("NAIM_STR"));
    ShowFixedValue(cbObject, field("NAIM_OB"));
    Query1.Close();
    // The reporting period is read only when FDocKind is 2.
    if (FDocKind == 2) {
        open(DocumentPeriodStatement);
        ShowFixedValue(cbOtchetYear, field("OTCH_GOD"));
        ShowFixedValue(cbOtchetMonth, field("NAI"));
        Query1.Close();
    }
    open(DocumentOwnerStatement);
    ShowFixedValue(cbOwner, field("FIO"));
    Query1.Close();
    // The object label follows the object box, which now shows the document's object.
    lblObject->setEnabled(true);
}

void TfrmExport::ShowFixedValue(TComboBox* box, const QString& text)
{
    // Even an empty text becomes one item, so the box shows a blank rather than a stale list;
    // csSimple and the disabled state mark it as display only until ResetFilters.
    box->Clear();
    box->AddItem(text);
    box->setCurrentIndex(0);
    box->SetStyle(csSimple);
    box->setEnabled(false);
}

void TfrmExport::sbSpeedButsClick(QObject* sender)
{
    if (sender == sbStroika)
        ShowInfo(cbStroika->Text());
    else if (sender == sbObject)
        ShowInfo(cbObject->Text());
}

void TfrmExport::ShowInfo(const QString& text, const TStrings* lines)
{
    // Lines take precedence over text; with neither, there is nothing to show.
    if (text.isEmpty() && !lines)
        return;
    try {
        // Released, and the global cleared, on every path.
        std::unique_ptr<TfmShowInfo, void (*)(TfmShowInfo*)> window(new TfmShowInfo(this), [](TfmShowInfo* form) {
            fmShowInfo = nullptr;
            delete form;
        });
        // The global points at the window only while it is shown modally.
        fmShowInfo = window.get();
        if (lines) {
            for (int index = 0; index < lines->Count(); ++index)
                window->mInfo->appendPlainText(lines->Get(index));
        } else {
            window->mInfo->setPlainText(text);
        }
        window->ShowModal();
    } catch (const Exception&) {
        WriteLog(0, QStringLiteral("Ошибка создания формы описания!"));
    }
}
