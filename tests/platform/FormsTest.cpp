#include "Forms.h"
#include "ScriptedUi.h"

#include <QApplication>
#include <QCheckBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QShortcut>
#include <QTest>
#include <gtest/gtest.h>

namespace {

void FreeDeferred()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

// A form whose close events answer as a test tells it and count their calls.
class ScriptedForm : public TForm {
    Q_OBJECT
public:
    using TForm::TForm;
    bool CanClose = true;
    TCloseAction Action = caHide;
    int CloseQueries = 0;
    int Closes = 0;
    bool ThrowOnQuery = false;
    QList<QPair<int, Qt::KeyboardModifiers>> Keys;

protected:
    void DoCloseQuery(bool& canClose) override
    {
        ++CloseQueries;
        if (ThrowOnQuery)
            throw Exception(QStringLiteral("Нельзя закрыть"));
        canClose = CanClose;
    }
    void DoClose(TCloseAction& action) override
    {
        ++Closes;
        EXPECT_EQ(action, caHide);
        action = Action;
    }
    void DoKeyDown(int key, Qt::KeyboardModifiers shift) override { Keys << qMakePair(key, shift); }
};

// Forms show message boxes owned by the main form's window.
class FormsTest : public ::testing::Test {
protected:
    void SetUp() override { Application->SetMainForm(&MainForm); }
    void TearDown() override { Application->SetMainForm(nullptr); }
    TForm MainForm{nullptr};
    ScriptedUi Ui;
    ScopedUiService Scope{Ui};
};

enum class CloseRoad { CloseCall, WmClose, MdiFrame };

struct CloseCase {
    const char* Name;
    bool CanClose;
    TCloseAction Action;
    bool StaysVisible;
    bool Freed;
};

const CloseCase CloseCases[] = {
    {"refusedQuery", false, caFree, true, false},
    {"caNone", true, caNone, true, false},
    {"caHide", true, caHide, false, false},
    {"caFree", true, caFree, false, true},
};

} // namespace

// Close(), WM_CLOSE and the close button of the MDI frame all run the close
// query and the close event, and the action decides what becomes of the form.
TEST_F(FormsTest, EveryRoadToClosingRunsTheCloseProtocol)
{
    QMdiArea client;
    client.show();
    for (const CloseRoad road : {CloseRoad::CloseCall, CloseRoad::WmClose, CloseRoad::MdiFrame}) {
        for (const CloseCase& c : CloseCases) {
            SCOPED_TRACE(testing::Message() << c.Name << " road " << int(road));
            QPointer<ScriptedForm> form = new ScriptedForm(nullptr);
            form->CanClose = c.CanClose;
            form->Action = c.Action;
            SetParent(form->Handle(), WindowHandle(&client));
            QPointer<QMdiSubWindow> frame = qobject_cast<QMdiSubWindow*>(form->parentWidget());
            ASSERT_TRUE(frame);
            form->Show();
            ASSERT_TRUE(frame->isVisible());

            switch (road) {
            case CloseRoad::CloseCall:
                form->Close();
                break;
            case CloseRoad::WmClose:
                EXPECT_EQ(SendMessage(form->Handle(), WM_CLOSE, 0, 0), 0);
                break;
            case CloseRoad::MdiFrame:
                frame->close();
                break;
            }
            EXPECT_EQ(form->CloseQueries, 1);
            EXPECT_EQ(form->Closes, c.CanClose ? 1 : 0);
            FreeDeferred();
            EXPECT_EQ(form.isNull(), c.Freed);
            EXPECT_EQ(frame.isNull(), c.Freed);
            if (!c.Freed) {
                EXPECT_EQ(form->isVisible(), c.StaysVisible);
                EXPECT_EQ(frame->isVisible(), c.StaysVisible);
                // A hidden form comes back in its frame.
                form->Show();
                EXPECT_TRUE(frame->isVisible());
                delete form.data();
            }
        }
    }
    EXPECT_TRUE(Ui.Calls().isEmpty());
}

// A handler that frees its form, however its input came (a click, Enter on
// the focused button, a shortcut): the form goes when deletions are processed,
// not while that input is still being handled inside it.
TEST_F(FormsTest, AFormFreedByItsHandlerOutlivesTheInputThatClosedIt)
{
    for (const char* road : {"click", "Enter", "shortcut"}) {
        SCOPED_TRACE(road);
        QPointer<ScriptedForm> form = new ScriptedForm(nullptr);
        form->Action = caFree;
        auto* button = new QPushButton(QStringLiteral("Выход"), form);
        QObject::connect(button, &QPushButton::clicked, form, [form] { RunHandler([form] { form->Close(); }); });
        auto* escape = new QShortcut(QKeySequence(Qt::Key_Escape), form);
        QObject::connect(escape, &QShortcut::activated, button, &QPushButton::click);
        form->Show();
        QApplication::setActiveWindow(form);
        button->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), button);

        if (road == std::string("click")) {
            button->click();
        } else {
            QKeyEvent press(QEvent::KeyPress, road == std::string("Enter") ? Qt::Key_Return : Qt::Key_Escape,
                            Qt::NoModifier);
            QApplication::sendEvent(button, &press);
        }
        ASSERT_TRUE(form) << "freed while its input was handled";
        EXPECT_EQ(form->Closes, 1);
        EXPECT_FALSE(form->isVisible());
        FreeDeferred();
        EXPECT_TRUE(form.isNull());
        delete form.data(); // left only when the check above failed
    }
}

TEST_F(FormsTest, FailingCloseQueryKeepsTheFormAndReportsTheFailure)
{
    ScriptedForm form(nullptr);
    form.ThrowOnQuery = true;
    form.Show();
    form.Close();
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(form.Closes, 0);
    ASSERT_EQ(Ui.Calls().size(), 1);
    EXPECT_EQ(Ui.Calls()[0].Text, QStringLiteral("Нельзя закрыть"));
}

// Failures leaving an event handler end in one error box owned by the main form.
TEST_F(FormsTest, HandlerFailuresReachHandleExceptionAndNeverTheSignal)
{
    QPushButton button;
    QObject::connect(&button, &QPushButton::clicked, [] {
        RunHandler([] { throw EConvertError(QStringLiteral("'x' is not a valid integer value")); });
    });
    int after = 0;
    QObject::connect(&button, &QPushButton::clicked, [&] { RunHandler([&] { ++after; }); });
    button.click();

    EXPECT_EQ(after, 1);
    ASSERT_EQ(Ui.Calls().size(), 1);
    const UiCall& box = Ui.Calls()[0];
    EXPECT_EQ(box.Kind, UiCallKind::MessageBox);
    EXPECT_EQ(box.Text, QStringLiteral("'x' is not a valid integer value"));
    EXPECT_EQ(box.Flags, MB_OK | MB_ICONERROR);
    EXPECT_EQ(box.Owner, MainForm.Handle());
    EXPECT_NE(box.Owner, 0u);
}

TEST_F(FormsTest, MessageBoxesAndModalFormsGoThroughTheUiService)
{
    Ui.AnswerMessageBox(IDNO);
    EXPECT_EQ(Application->MessageBox(QStringLiteral("Удалить?"), QStringLiteral("Вопрос"),
                                      MB_YESNO | MB_ICONQUESTION),
              IDNO);
    // Unscripted boxes answer with their first button.
    EXPECT_EQ(Application->MessageBox(QStringLiteral("Готово"), QStringLiteral("Итог"), MB_OK), IDOK);
    EXPECT_EQ(Application->MessageBox(QString(), QString(), MB_YESNOCANCEL), IDYES);
    ShowMessage(QStringLiteral("Извините"));

    ScriptedForm dialog(nullptr);
    dialog.SetCaption(QStringLiteral("Описание"));
    bool inspected = false;
    Ui.AnswerModal(
        [&](TForm& shown) {
            inspected = true;
            EXPECT_EQ(&shown, &dialog);
        },
        mrCancel);
    EXPECT_EQ(dialog.ShowModal(), mrCancel);
    EXPECT_EQ(dialog.ModalResult, mrCancel);
    EXPECT_TRUE(inspected);
    EXPECT_EQ(dialog.ShowModal(), mrOk);

    const QList<UiCall> boxes = Ui.CallsOf(UiCallKind::MessageBox);
    ASSERT_EQ(boxes.size(), 3);
    EXPECT_EQ(boxes[0].Text, QStringLiteral("Удалить?"));
    EXPECT_EQ(boxes[0].Caption, QStringLiteral("Вопрос"));
    EXPECT_EQ(boxes[0].Flags, MB_YESNO | MB_ICONQUESTION);
    EXPECT_EQ(boxes[0].Owner, MainForm.Handle());
    ASSERT_EQ(Ui.CallsOf(UiCallKind::ShowMessage).size(), 1);
    EXPECT_EQ(Ui.CallsOf(UiCallKind::ShowMessage)[0].Text, QStringLiteral("Извините"));
    const QList<UiCall> modals = Ui.CallsOf(UiCallKind::ShowModal);
    ASSERT_EQ(modals.size(), 2);
    EXPECT_EQ(modals[0].FormClass, QStringLiteral("ScriptedForm"));
    EXPECT_EQ(modals[0].Text, QStringLiteral("Описание"));
    EXPECT_FALSE(dialog.isVisible());
}

TEST_F(FormsTest, FileDialogsAreCancelledUnlessANameIsScripted)
{
    TSaveDialog save;
    save.DefaultExt = QStringLiteral("xml");
    save.Filter = QStringLiteral("Файлы xml (*.xml)|*.xml|Все файлы (*.*)|*.*");
    save.InitialDir = QStringLiteral("/opt/quorvant");
    save.FileName = QStringLiteral("old.xml");
    EXPECT_FALSE(save.Execute());
    EXPECT_EQ(save.FileName, QStringLiteral("old.xml"));

    Ui.AnswerFileDialog(QStringLiteral("/tmp/new.xml"));
    EXPECT_TRUE(save.Execute());
    EXPECT_EQ(save.FileName, QStringLiteral("/tmp/new.xml"));

    TOpenDialog open;
    open.Title = QStringLiteral("Файл обновления");
    Ui.AnswerFileDialog(QStringLiteral("/tmp/update.xml"));
    EXPECT_TRUE(open.Execute());
    EXPECT_EQ(open.FileName, QStringLiteral("/tmp/update.xml"));

    const QList<UiCall> dialogs = Ui.CallsOf(UiCallKind::FileDialog);
    ASSERT_EQ(dialogs.size(), 3);
    const TFileDialogRequest& first = dialogs[0].FileRequest;
    EXPECT_TRUE(first.Save);
    EXPECT_EQ(first.DefaultExt, QStringLiteral("xml"));
    EXPECT_EQ(first.Filter, save.Filter);
    EXPECT_EQ(first.InitialDir, QStringLiteral("/opt/quorvant"));
    EXPECT_EQ(first.FileName, QStringLiteral("old.xml"));
    EXPECT_FALSE(dialogs[2].FileRequest.Save);
    EXPECT_EQ(dialogs[2].FileRequest.Title, QStringLiteral("Файл обновления"));
}

// Key preview: the form sees a key pressed in a nested control once, before the
// control, and the control still gets it.
TEST_F(FormsTest, KeyPreviewSeesKeysOfNestedControlsOnce)
{
    ScriptedForm form(nullptr);
    auto* group = new QGroupBox(&form);
    auto* edit = new QLineEdit(group);
    auto* button = new QPushButton(group);
    QLineEdit outside;

    const auto focus = [](QWidget* window, QWidget* control) {
        window->show();
        QApplication::setActiveWindow(window);
        control->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), control);
    };
    const auto press = [](int key, Qt::KeyboardModifiers shift, const QString& text = {}) {
        QKeyEvent event(QEvent::KeyPress, key, shift, text);
        QCoreApplication::sendEvent(QApplication::focusWidget(), &event);
    };

    focus(&form, edit);
    press(Qt::Key_F1, Qt::NoModifier);
    EXPECT_TRUE(form.Keys.isEmpty());

    form.KeyPreview = true;
    // The line edit ignores F1, which then travels up through the group box.
    press(Qt::Key_F1, Qt::ShiftModifier);
    press(Qt::Key_A, Qt::NoModifier, QStringLiteral("a"));
    focus(&form, button);
    press(Qt::Key_F1, Qt::ControlModifier);
    focus(&outside, &outside);
    press(Qt::Key_F1, Qt::NoModifier);

    using Key = QPair<int, Qt::KeyboardModifiers>;
    EXPECT_EQ(form.Keys, (QList<Key>{{Qt::Key_F1, Qt::ShiftModifier},
                                     {Qt::Key_A, Qt::NoModifier},
                                     {Qt::Key_F1, Qt::ControlModifier}}));
    EXPECT_EQ(edit->text(), QStringLiteral("a"));
}

// Enter presses the focused push button; from any other control that leaves
// the key alone it presses the form's enabled default button. A multi-line
// text keeps its Enter, and a form inside another form's work area answers once.
TEST_F(FormsTest, EnterPressesTheFocusedButtonElseTheDefaultOne)
{
    TForm host(nullptr);
    auto* client = new QMdiArea(&host);
    host.show();
    auto* form = new TForm(nullptr);
    SetParent(form->Handle(), WindowHandle(client));
    auto* edit = new QLineEdit(form);
    auto* check = new QCheckBox(form);
    auto* memo = new QPlainTextEdit(form);
    memo->setReadOnly(true);
    auto* ok = new QPushButton(QStringLiteral("OK"), form);
    ok->setDefault(true);
    auto* other = new QPushButton(QStringLiteral("Выход"), form);
    form->Show();
    QApplication::setActiveWindow(&host);

    QStringList clicks;
    QObject::connect(ok, &QPushButton::clicked, [&] { clicks << QStringLiteral("OK"); });
    QObject::connect(other, &QPushButton::clicked, [&] { clicks << QStringLiteral("Выход"); });

    const struct {
        QWidget* Focus;
        int Key;
        bool DefaultEnabled;
        QStringList Clicks;
    } cases[] = {
        {other, Qt::Key_Return, true, {QStringLiteral("Выход")}},
        {ok, Qt::Key_Enter, true, {QStringLiteral("OK")}},
        {edit, Qt::Key_Return, true, {QStringLiteral("OK")}},
        {check, Qt::Key_Enter, true, {QStringLiteral("OK")}},
        {edit, Qt::Key_Return, false, {}},
        {memo, Qt::Key_Return, true, {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Focus->metaObject()->className());
        ok->setEnabled(c.DefaultEnabled);
        c.Focus->setFocus();
        ASSERT_EQ(QApplication::focusWidget(), c.Focus);
        clicks.clear();
        QTest::keyClick(c.Focus, Qt::Key(c.Key));
        EXPECT_EQ(clicks, c.Clicks);
    }
    EXPECT_FALSE(check->isChecked());
    delete form;
}

TEST(ScreenCursor, IsOneSettingNotAStack)
{
    const struct {
        QList<TCursor> Settings;
        TCursor Expected;
    } cases[] = {
        {{}, crDefault},
        {{crHourGlass}, crHourGlass},
        {{crSQLWait}, crSQLWait},
        {{crHourGlass, crSQLWait}, crSQLWait},
        {{crHourGlass, crHourGlass, crDefault}, crDefault},
    };
    for (const auto& c : cases) {
        for (const TCursor setting : c.Settings)
            SetScreenCursor(setting);
        EXPECT_EQ(ScreenCursor(), c.Expected) << c.Settings.size();
        SetScreenCursor(crDefault);
        EXPECT_EQ(QGuiApplication::overrideCursor(), nullptr);
    }
}

TEST(TApplication, FreesTheFormsItOwns)
{
    QPointer<TForm> kept;
    QPointer<TForm> freedEarlier;
    {
        TApplication application;
        kept = new TForm(&application);
        freedEarlier = new TForm(&application);
        delete freedEarlier.data();
        EXPECT_TRUE(kept);
    }
    EXPECT_TRUE(kept.isNull());
}

#include "FormsTest.moc"
