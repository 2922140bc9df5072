// The module's entry, the start of the export window, its layout, messages,
// help and closing.
#include "ExportTestHost.h"

#include "CutCaptions.h"
#include "Exportmodule.h"
#include "HostContract.h"
#include "Umainexport.h"
#include "Unchecknewfields.h"
#include "Unprogress.h"

#include <QApplication>
#include <QFileInfo>
#include <QHeaderView>
#include <QKeyEvent>
#include <QMdiSubWindow>
#include <QPointer>
#include <QRegularExpression>
#include <QTest>

namespace {

const QString StartLine = "Запущена задача экспорта смет/актов";
const QString ExportCaption = "Экспорт смет/актов";

int CountOf(const QStringList& trace, const QString& prefix)
{
    int count = 0;
    for (const QString& sql : trace)
        count += sql.startsWith(prefix) ? 1 : 0;
    return count;
}

TEST(ModuleInfo, ReplacesTheHostsTextsAndSetsTheVersion)
{
    TModuleInfo info{"старая группа", "старая задача", 0.0f, 0};
    qrvt_exp::GetInfoVersion50(&info);
    EXPECT_EQ(info.GroupCaption, "Импорт/экспорт");
    EXPECT_EQ(info.TaskCaption, "Экспорт смет/актов в формате Кворвант");
    EXPECT_EQ(info.InterfaceVersion, 5.0f);
    EXPECT_EQ(info.ModuleFlag, 1);
}

using StartupTest = ExportHostTest;

TEST_F(StartupTest, OpensInTheHostsWorkAreaReadyToExport)
{
    const HWND handle = OpenWindow();

    ASSERT_NE(handle, 0u);
    ASSERT_NE(frmExport, nullptr);
    EXPECT_EQ(Application, &HostApplication);
    EXPECT_EQ(frmExport->Handle(), handle);
    EXPECT_EQ(GetParent(handle), Host->ClientHandle());
    EXPECT_TRUE(frmExport->isVisible());
    EXPECT_TRUE(frmExport->bbExport->isEnabled());
    EXPECT_TRUE(frmExport->Database.Connected());
    EXPECT_TRUE(MessageBoxes().isEmpty());
    EXPECT_EQ(Host->Log, (QList<HostLogLine>{{llInfo, StartLine}}));
    EXPECT_EQ(Host->RightQuestions, QList<int>{7});
    EXPECT_EQ(Host->PMKQuestions, 1);
    EXPECT_EQ(frmExport->FUserPMK, "ПМК-12");
    EXPECT_EQ(frmExport->dlgSave.InitialDir, QFileInfo(QCoreApplication::applicationFilePath()).absolutePath());
    EXPECT_EQ(frmExport->FTransDesc.TransactionID, 1);
    EXPECT_EQ(frmExport->FTransDesc.IsolationLevel, xilREADCOMMITTED);
    EXPECT_EQ(ProgressForm, nullptr);

    // Estimates, filters filled before the check and once more after it; no list yet.
    const QStringList trace = frmExport->Database.Trace();
    EXPECT_EQ(frmExport->FDocKind, 1);
    EXPECT_TRUE(frmExport->rbSmeta->isChecked());
    EXPECT_EQ(CountOf(trace, "select distinct A.VID_SM"), 2);
    EXPECT_LT(trace.indexOf(QRegularExpression("^select distinct A.VID_SM.*")),
              trace.indexOf("select var_rasch_mash from sm_itog where nsm=-1"));
    EXPECT_EQ(CountOf(trace, "alter session"), 0);
    EXPECT_EQ(frmExport->cbVidSm->count(), 3);
    EXPECT_EQ(frmExport->listSmet->topLevelItemCount(), 0);

    auto connection = Connect();
    EXPECT_EQ(SelectRows(*connection, "select count(*) from RDB$RELATION_FIELDS where RDB$RELATION_NAME = 'SM_AKT' "
                                      "and RDB$FIELD_NAME in ('PARENT_NNN', 'VAR_RASCH_MASH', 'PRIZ_OBIEM', 'OBIEM_OUT')"),
              QList<QStringList>{{"4"}});
}

TEST_F(StartupTest, ColumnsAreAddedByTheFirstWindowOnly)
{
    StartWindow();
    TfrmExport& second = StartWindow();
    EXPECT_EQ(CountOf(second.Database.Trace(), "ALTER"), 0);
    EXPECT_EQ(CountOf(second.Database.Trace(), "select var_rasch_mash from sm_akt where nsm=-1"), 1);
}

TEST_F(StartupTest, WithoutRightSevenTheWindowNeverOpens)
{
    Host->Rights.clear();

    EXPECT_EQ(OpenWindow(), 0u);
    EXPECT_EQ(frmExport, nullptr);
    ProcessDeletes();
    EXPECT_TRUE(Host->Area->subWindowList().isEmpty());
    ASSERT_EQ(MessageBoxes().size(), 1);
    const UiCall box = MessageBoxes().first();
    EXPECT_EQ(box.Text, "Недостаточно прав для экспорта смет/актов.\nЭкспорт смет невозможен.");
    EXPECT_EQ(box.Caption, ExportCaption);
    EXPECT_EQ(box.Flags, MB_OK | MB_ICONINFORMATION);
    EXPECT_EQ(box.Owner, Host->Handle());
    EXPECT_EQ(Host->Log, (QList<HostLogLine>{{llInfo, StartLine}}));
}

TEST_F(StartupTest, ColumnThatCannotBeAddedKeepsTheWindowClosedUntilTheNextStart)
{
    auto connection = Connect();
    ExecSQLText(*connection, "alter table SM_ITOG add constraint CHK_VAR_RASCH_MASH check (NSM > 0)");

    EXPECT_EQ(OpenWindow(), 0u);
    EXPECT_EQ(frmExport, nullptr);
    ASSERT_EQ(MessageBoxes().size(), 1);
    EXPECT_EQ(MessageBoxes().first().Text, "Невозможно создать новые поля!\nЭкспорт смет невозможен.");
    EXPECT_EQ(MessageBoxes().first().Caption, ExportCaption);
    EXPECT_EQ(MessageBoxes().first().Flags, MB_OK | MB_ICONINFORMATION);
    // The creator's own message is neither shown nor logged, and the right is not asked.
    EXPECT_EQ(Host->Log, (QList<HostLogLine>{{llInfo, StartLine}}));
    EXPECT_TRUE(Host->RightQuestions.isEmpty());

    // The column stays; the next start adds the remaining columns and opens.
    Ui.ClearCalls();
    TfrmExport& window = StartWindow();
    EXPECT_EQ(CountOf(window.Database.Trace(), "alter table SM_AKT add constraint"), 0);
    EXPECT_EQ(CountOf(window.Database.Trace(), "ALTER TABLE SM_AKT ADD OBIEM_OUT"), 1);
    EXPECT_TRUE(MessageBoxes().isEmpty());
}

// The session statement is Oracle's: Firebird refuses it, which also shows
// that a failing step of the start reaches the start's own handler.
TEST_F(StartupTest, OracleConnectionGetsTheSessionStatementFirst)
{
    for (const QString name : {"IBConnection", "OracleConnection"}) {
        SCOPED_TRACE(name.toStdString());
        TSQLConnection host;
        Db.Configure(host, name);
        TfrmExport window(&HostApplication, &host, Host.get());
        EXPECT_EQ(window.Database.ConnectionName, name);
        window.Database.Open();
        const bool oracle = name == "OracleConnection";
        if (oracle)
            EXPECT_THROW(window.PrepareDatabase(), Exception);
        else
            EXPECT_TRUE(window.PrepareDatabase());
        EXPECT_EQ(window.Database.Trace().value(0) == "alter session set NLS_NUMERIC_CHARACTERS=\".,\"", oracle);
        EXPECT_EQ(CountOf(window.Database.Trace(), "alter session"), oracle ? 1 : 0);
    }
}

TEST_F(StartupTest, FailuresOfTheStartAreLoggedAndReported)
{
    struct Case {
        const char* Name;
        std::function<void(TSQLConnection&)> Spoil;
    };
    const Case cases[] = {
        {"Oracle session statement", [](TSQLConnection& host) { host.ConnectionName = "OracleConnection"; }},
        {"database cannot be opened",
         [this](TSQLConnection& host) { host.Params().SetValue("Database", Db.FileName() + ".missing"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Db.Configure(HostConnection);
        c.Spoil(HostConnection);
        Host->Log.clear();
        Ui.ClearCalls();

        EXPECT_EQ(OpenWindow(), 0u);
        EXPECT_EQ(frmExport, nullptr);
        ProcessDeletes();
        EXPECT_TRUE(Host->Area->subWindowList().isEmpty());
        ASSERT_EQ(Host->Log.size(), 2);
        EXPECT_EQ(Host->Log[1].Level, llInfo);
        const QString prefix = "Ошибка при загрузке и инициализации задачи. Сообщение: ";
        EXPECT_TRUE(Host->Log[1].Text.startsWith(prefix));
        EXPECT_GT(Host->Log[1].Text.size(), prefix.size());
        ASSERT_EQ(MessageBoxes().size(), 1);
        EXPECT_EQ(MessageBoxes().first().Text, "Не удалось загрузить DLL");
        EXPECT_EQ(MessageBoxes().first().Caption, "Ошибка");
        EXPECT_EQ(MessageBoxes().first().Flags, MB_OK | MB_ICONWARNING);
        EXPECT_EQ(MessageBoxes().first().Owner, Host->Handle());
    }
}

TEST_F(StartupTest, TwoCallsGiveTwoWindowsWithTwoConnections)
{
    const HWND first = OpenWindow();
    TfrmExport* firstWindow = frmExport;
    const HWND second = OpenWindow();

    ASSERT_NE(first, 0u);
    ASSERT_NE(second, 0u);
    EXPECT_NE(first, second);
    EXPECT_EQ(frmExport->Handle(), second);
    EXPECT_EQ(Host->Area->subWindowList().size(), 2);
    EXPECT_TRUE(firstWindow->Database.Connected());
    EXPECT_TRUE(frmExport->Database.Connected());

    // Closing either one clears the global; the other keeps its own session.
    TfrmExport* secondWindow = frmExport;
    firstWindow->bbCancel->click();
    ProcessDeletes();
    EXPECT_EQ(frmExport, nullptr);
    EXPECT_EQ(Host->Area->subWindowList().size(), 1);
    EXPECT_TRUE(secondWindow->Database.Connected());
    secondWindow->bbShowAll->click();
    EXPECT_EQ(secondWindow->listSmet->topLevelItemCount(), 6);
}

TEST_F(StartupTest, HostMessagesAndClosing)
{
    TfrmExport& window = StartWindow();
    const HWND handle = window.Handle();

    for (UINT message : {WM_HOSTHELP, WM_HOSTLOGON}) {
        Ui.ClearCalls();
        SendMessage(handle, message, 0, 0);
        ASSERT_EQ(MessageBoxes().size(), 1);
        EXPECT_EQ(MessageBoxes().first().Text, QString());
        EXPECT_EQ(MessageBoxes().first().Caption, QString());
        EXPECT_EQ(MessageBoxes().first().Flags, MB_OK);
        EXPECT_EQ(MessageBoxes().first().Owner, 0u);
    }
    EXPECT_EQ(frmExport, &window);

    SendMessage(handle, WM_CLOSE, 0, 0);
    EXPECT_EQ(frmExport, nullptr);
    EXPECT_FALSE(window.Database.Connected());
    ProcessDeletes();
    EXPECT_TRUE(Host->Area->subWindowList().isEmpty());
    EXPECT_EQ(FindWindowWidget(handle), nullptr);
}

// The window closes during the press and is freed after it, when deletions
// are processed: the press's own handling still runs inside the window.
TEST_F(StartupTest, EscapePressesTheCancelButton)
{
    TfrmExport& window = StartWindow();
    const QPointer<TfrmExport> alive(&window);
    QApplication::setActiveWindow(Host.get());
    window.cbOwner->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), window.cbOwner);

    QKeyEvent press(QEvent::KeyPress, Qt::Key_Escape, Qt::NoModifier);
    QApplication::sendEvent(window.cbOwner, &press);
    EXPECT_EQ(frmExport, nullptr);
    ASSERT_TRUE(alive) << "the window was freed during the press";
    EXPECT_FALSE(window.Database.Connected());
    ProcessDeletes();
    EXPECT_FALSE(alive);
}

// Speed buttons are clicked with the mouse only: Tab passes them by and the
// space bar cannot open a dialog through them.
TEST_F(StartupTest, TabPassesTheSpeedButtonsBy)
{
    TfrmExport& window = StartWindow();
    QApplication::setActiveWindow(Host.get());
    window.bbClear->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), window.bbClear);

    QStringList visited;
    for (QWidget* focus = window.bbClear; visited.size() < 20; focus = QApplication::focusWidget()) {
        QTest::keyClick(focus, Qt::Key_Tab);
        visited << QApplication::focusWidget()->objectName();
        if (QApplication::focusWidget() == window.bbClear)
            break;
    }
    EXPECT_EQ(visited.last(), "bbClear");
    for (const char* speedButton : {"sbFileImport", "sbStroika", "sbObject"})
        EXPECT_FALSE(visited.contains(speedButton)) << speedButton;
}

TEST_F(StartupTest, F1StartsTheHelpWhateverShiftKeysAreHeld)
{
    TfrmExport& window = StartWindow();
    EXPECT_TRUE(window.KeyPreview);
    QApplication::setActiveWindow(Host.get());
    window.cbOwner->setFocus();
    ASSERT_EQ(QApplication::focusWidget(), window.cbOwner);

    for (Qt::KeyboardModifiers shift : {Qt::NoModifier, Qt::ShiftModifier, Qt::ControlModifier}) {
        Ui.ClearCalls();
        QKeyEvent press(QEvent::KeyPress, Qt::Key_F1, shift);
        QApplication::sendEvent(window.cbOwner, &press);
        const QList<UiCall> help = Ui.CallsOf(UiCallKind::Help);
        ASSERT_EQ(help.size(), 1);
        EXPECT_EQ(help.first().CommandLine, "hh.exe mk:@MSITStore:quorvant.chm::/exp_qrvt_exp.htm");
    }
    Ui.ClearCalls();
    QKeyEvent other(QEvent::KeyPress, Qt::Key_F2, Qt::NoModifier);
    QApplication::sendEvent(window.cbOwner, &other);
    EXPECT_TRUE(Ui.CallsOf(UiCallKind::Help).isEmpty());
}

TEST_F(StartupTest, EveryCaptionShowsWhole)
{
    TfrmExport& window = StartWindow();
    for (int kind : {1, 2}) {
        ChooseKind(window, kind);
        EXPECT_EQ(CutCaptions(window), QStringList()) << window.lblAktSmeta->text().toStdString();
    }
}

TEST_F(StartupTest, LayoutAsTheFormResourceHasIt)
{
    TSQLConnection host;
    Db.Configure(host);
    TfrmExport window(&HostApplication, &host, Host.get());

    EXPECT_EQ(window.Caption(), "Выбор регистрационного номера локальной сметы");
    EXPECT_EQ(window.size(), QSize(757, 488));
    EXPECT_EQ(window.minimumSize(), window.maximumSize());
    EXPECT_EQ(window.focusWidget(), window.bbClear);
    auto* frame = qobject_cast<QMdiSubWindow*>(window.parentWidget());
    ASSERT_NE(frame, nullptr);
    EXPECT_TRUE(frame->windowFlags().testFlag(Qt::WindowSystemMenuHint));
    EXPECT_FALSE(frame->windowFlags().testFlag(Qt::WindowMinimizeButtonHint));
    EXPECT_FALSE(frame->windowFlags().testFlag(Qt::WindowMaximizeButtonHint));

    struct Text {
        QWidget* Widget;
        QString Caption;
        bool Enabled;
    };
    const auto caption = [](QWidget* w) -> QString {
        if (auto* g = qobject_cast<QGroupBox*>(w))
            return g->title();
        if (auto* l = qobject_cast<QLabel*>(w))
            return l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(w))
            return b->text();
        return QString();
    };
    const Text texts[] = {
        {window.gbFileArhiv, "Укажите путь и имя файла для записи данных смет/актов", true},
        {window.lblPath, "Путь к файлу", true},
        {window.gbSlectTask, "Вид задачи", true},
        {window.rbSmeta, "смета", true},
        {window.rbAkt, "акт выполненных работ", true},
        {window.gbParamPoisk, "Параметры поиска", true},
        {window.lblVidSm, "Вид работ", true},
        {window.lblZakaz, "Заказ", true},
        {window.lblPosition, "Позиция", false},
        {window.gbUrovCen, "Уровень цен", true},
        {window.lblUrovYear, "Год", true},
        {window.lblUrovMonth, "Месяц", true},
        {window.gbOtchetPeriod, "Отчетный период", true},
        {window.lblOtchetYear, "Год", true},
        {window.lblOtchetMonth, "Месяц", true},
        {window.gbDopParametrs, "Дополнительные параметры поиска", true},
        {window.lblStroika, "Стройка", true},
        {window.lblObject, "Объект", true},
        {window.lblOwner, "Составил", true},
        {window.lblAktSmeta, "Найденные сметы:", true},
        {window.bbClear, "Очистить", true},
        {window.bbShowAll, "Показать все", true},
        {window.bbExport, "Экспорт", false},
        {window.bbCancel, "Выход", true},
    };
    for (const Text& t : texts) {
        SCOPED_TRACE(t.Widget->objectName().toStdString());
        EXPECT_EQ(caption(t.Widget), t.Caption);
        EXPECT_EQ(t.Widget->isEnabled(), t.Enabled);
        EXPECT_EQ(window.findChild<QWidget*>(t.Widget->objectName()), t.Widget);
    }
    EXPECT_FALSE(window.rbSmeta->isChecked());
    EXPECT_FALSE(window.rbAkt->isChecked());
    EXPECT_TRUE(window.gbParamPoisk->font().bold());
    EXPECT_FALSE(window.lblVidSm->font().bold());
    EXPECT_TRUE(window.lblAktSmeta->font().bold());
    EXPECT_TRUE(window.ePath->isReadOnly());
    EXPECT_TRUE(window.ePath->text().isEmpty());

    struct Box {
        TComboBox* ComboBox;
        TComboBoxStyle Style;
        bool Sorted;
        bool Enabled;
    };
    const Box boxes[] = {
        {window.cbVidSm, csDropDownList, true, true},      {window.cbZakaz, csDropDownList, true, true},
        {window.cbPosition, csDropDownList, true, false},  {window.cbUrovYear, csDropDownList, true, true},
        {window.cbUrovMonth, csDropDownList, true, false}, {window.cbOtchetYear, csDropDown, false, true},
        {window.cbOtchetMonth, csDropDown, false, false},  {window.cbStroika, csDropDownList, true, true},
        {window.cbObject, csDropDownList, true, false},    {window.cbOwner, csDropDownList, true, true},
    };
    for (const Box& b : boxes) {
        SCOPED_TRACE(b.ComboBox->objectName().toStdString());
        EXPECT_EQ(b.ComboBox->Style(), b.Style);
        EXPECT_EQ(b.ComboBox->Sorted, b.Sorted);
        EXPECT_EQ(b.ComboBox->isEnabled(), b.Enabled);
    }

    QTreeWidget* list = window.listSmet;
    EXPECT_EQ(list->headerItem()->text(0), "              №");
    EXPECT_EQ(list->headerItem()->text(1), "Заказ");
    EXPECT_EQ(list->headerItem()->text(2), "Позиция");
    EXPECT_EQ(list->columnWidth(0), 120);
    EXPECT_EQ(list->columnWidth(1), 100);
    EXPECT_EQ(list->columnWidth(2), 99);
    EXPECT_TRUE(list->isColumnHidden(3));
    EXPECT_EQ(list->headerItem()->textAlignment(1), int(Qt::AlignCenter));
    EXPECT_EQ(list->selectionBehavior(), QAbstractItemView::SelectRows);
    EXPECT_EQ(list->editTriggers(), QAbstractItemView::NoEditTriggers);
    EXPECT_TRUE(list->isSortingEnabled());
    EXPECT_EQ(list->header()->sortIndicatorSection(), 0);
    EXPECT_EQ(list->contextMenuPolicy(), Qt::CustomContextMenu);
    EXPECT_EQ(window.pmMenu->actions(), QList<QAction*>({window.N1, window.N2}));
    EXPECT_EQ(window.N1->text(), "Выбрать все");
    EXPECT_EQ(window.N2->text(), "Отменить");

    EXPECT_EQ(window.dlgSave.DefaultExt, "xml");
    EXPECT_EQ(window.dlgSave.Filter, "Файлы xml (*.xml)|*.xml|Все файлы (*.*)|*.*");
    EXPECT_FALSE(window.Database.LoginPrompt);
    EXPECT_EQ(window.Query1.SQLConnection(), &window.Database);
    EXPECT_TRUE(window.Query1.NoMetadata);

    // Only these settings come from the host's connection.
    EXPECT_EQ(window.Database.Params().Text(), host.Params().Text());
    EXPECT_EQ(window.Database.DriverName, host.DriverName);
    EXPECT_FALSE(window.Database.Connected());
}

} // namespace
