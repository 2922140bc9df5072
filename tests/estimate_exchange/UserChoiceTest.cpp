// What the user really does with the mouse and the keyboard, with the event
// loop running between the steps as it does in the program: choosing and
// ticking documents, moving the focus, opening and closing a drop-down list.
#include "ExportTestHost.h"
#include "QtPrinters.h"

#include "Umainexport.h"

#include <QApplication>
#include <QSignalSpy>
#include <QTest>

namespace {

class UserChoiceTest : public ExportHostTest {
protected:
    UserChoiceTest()
        : Window(StartWindow())
    {
        Window.bbShowAll->click();
        Settle();
    }
    // Runs what the event loop has queued, as the program would before the next input.
    static void Settle() { QCoreApplication::processEvents(); }
    void ClickRow(const QString& caption)
    {
        QTreeWidgetItem* item = FindItem(Window, caption);
        ASSERT_NE(item, nullptr) << caption.toStdString();
        // On the caption, so that the space bar then toggles the item's check box.
        QTest::mouseClick(Window.listSmet->viewport(), Qt::LeftButton, {},
                          Window.listSmet->visualRect(Window.listSmet->indexFromItem(item, 0)).center());
        Settle();
    }
    QStringList Checked() const
    {
        QStringList checked;
        for (int index = 0; index < Window.listSmet->topLevelItemCount(); ++index)
            if (Window.listSmet->topLevelItem(index)->checkState(0) == Qt::Checked)
                checked << Window.listSmet->topLevelItem(index)->text(0);
        return checked;
    }
    // The boxes show the details of a chosen document.
    bool ShowsDetails() const { return Window.cbZakaz->Style() == csSimple && !Window.cbZakaz->isEnabled(); }

    TfrmExport& Window;
    const QStringList AllEstimates = {"10101", "10102", "20103", "20104", "30105", "30106"};
};

TEST_F(UserChoiceTest, ChoosingDocumentsKeepsTheListAndItsTicks)
{
    // Tick two documents the way the user does: choose the row, press the space bar.
    for (const QString& caption : {QStringLiteral("10102"), QStringLiteral("20104")}) {
        ClickRow(caption);
        QTest::keyClick(Window.listSmet, Qt::Key_Space);
        Settle();
    }
    ClickRow("30106");

    EXPECT_EQ(Captions(Window), AllEstimates);
    EXPECT_EQ(Checked(), QStringList({"10102", "20104"}));
    EXPECT_EQ(Window.FSelCaption, "30106");
    EXPECT_TRUE(ShowsDetails());
    EXPECT_EQ(Window.cbZakaz->Text(), "ТСЖ 'Рассвет'");
    EXPECT_FALSE(Window.cbPosition->isEnabled());

    // Then the target file is chosen.
    Ui.AnswerFileDialog(QString());
    Window.sbFileImport->click();
    Settle();
    EXPECT_EQ(Captions(Window), AllEstimates);
    EXPECT_EQ(Checked(), QStringList({"10102", "20104"}));
}

TEST_F(UserChoiceTest, FocusIsNotAChoiceButAKeyOrAClickIs)
{
    // Tab into the list: Qt makes the first row current without selecting it.
    QFocusEvent tabIn(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(Window.listSmet, &tabIn);
    Settle();
    EXPECT_EQ(Window.listSmet->currentItem(), FindItem(Window, "10101"));
    EXPECT_TRUE(Window.FSelCaption.isEmpty());
    EXPECT_FALSE(ShowsDetails());
    EXPECT_TRUE(Window.cbVidSm->isEnabled());

    QTest::keyClick(Window.listSmet, Qt::Key_Down);
    Settle();
    EXPECT_EQ(Window.FSelCaption, "10102");
    EXPECT_TRUE(ShowsDetails());

    ClickRow("20103");
    EXPECT_EQ(Window.FSelCaption, "20103");
    EXPECT_EQ(Captions(Window), AllEstimates);
}

TEST_F(UserChoiceTest, OnlyAListTheUserClosedIsACloseUp)
{
    QSignalSpy closeUps(Window.cbZakaz, &TComboBox::CloseUp);

    Window.cbZakaz->showPopup();
    QTest::keyClick(Window.cbZakaz->view(), Qt::Key_Escape);
    Settle();
    EXPECT_EQ(closeUps.size(), 1);

    // Qt hides the list of a box that is disabled or hidden, open or not.
    Window.cbZakaz->setEnabled(false);
    Window.cbZakaz->setEnabled(true);
    Window.cbZakaz->hide();
    Window.cbZakaz->show();
    Window.cbZakaz->showPopup();
    Window.cbZakaz->setEnabled(false);
    Settle();
    EXPECT_EQ(closeUps.size(), 1);
    // Nothing was chosen, so nothing was refreshed.
    EXPECT_EQ(Captions(Window), AllEstimates);
}

} // namespace
