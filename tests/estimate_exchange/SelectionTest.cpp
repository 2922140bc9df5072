// The rule that refuses documents with unaccounted resources, "Выбрать все",
// "Отменить" and the choice of the target file.
#include "ExportTestHost.h"

#include "HostContract.h"
#include "Umainexport.h"
#include "Unchecknewfields.h"
#include "Ushowinfo.h"

#include <QCoreApplication>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

const QString RefusedText = "Смету нельзя экспортировать, т.к. в расценках                         \n"
                            "есть неучтенные ресурсы или ресурсы по проекту";
const QString RefusedHeader = "Следующие сметы нельзя экспортировать, т.к. в расценках есть неучтенные ресурсы "
                              "или ресурсы по проекту : ";

class SelectionTest : public ExportHostTest {
protected:
    TfrmExport& ShowAllEstimates()
    {
        TfrmExport& window = StartWindow();
        window.bbShowAll->click();
        return window;
    }
    static QStringList Checked(const TfrmExport& window)
    {
        QStringList checked;
        for (int index = 0; index < window.listSmet->topLevelItemCount(); ++index)
            if (window.listSmet->topLevelItem(index)->checkState(0) == Qt::Checked)
                checked << window.listSmet->topLevelItem(index)->text(0);
        return checked;
    }
    static void Check(TfrmExport& window, const QString& caption)
    {
        FindItem(window, caption)->setCheckState(0, Qt::Checked);
    }
    // The information window's lines, for each time it was shown.
    QList<QStringList> InfoWindows;
    void RecordInfoWindow()
    {
        Ui.AnswerModal([this](TForm&) { InfoWindows << fmShowInfo->mInfo->toPlainText().split('\n'); });
    }
};

TEST_F(SelectionTest, DocumentWithUnaccountedResourcesCannotBeChecked)
{
    TfrmExport& window = ShowAllEstimates();
    const int logged = Host->Log.size();

    Check(window, "30105");
    Check(window, "10101");

    EXPECT_EQ(Checked(window), QStringList{"10101"});
    ASSERT_EQ(MessageBoxes().size(), 1);
    EXPECT_EQ(MessageBoxes().first().Text, RefusedText);
    EXPECT_EQ(MessageBoxes().first().Caption, "Информация");
    EXPECT_EQ(MessageBoxes().first().Flags, MB_OK | MB_ICONINFORMATION);
    EXPECT_EQ(MessageBoxes().first().Owner, Host->Handle());
    EXPECT_EQ(Host->Log.size(), logged);
}

TEST_F(SelectionTest, SelectingACheckedDocumentAppliesTheRuleAgain)
{
    TfrmExport& window = ShowAllEstimates();
    Check(window, "10101");
    ExecSQLText(*Connect(), "update SM_AKT set PR_NEUCHT = 1 where NNN = 14");

    window.listSmet->setCurrentItem(FindItem(window, "10101"));

    EXPECT_TRUE(Checked(window).isEmpty());
    ASSERT_EQ(MessageBoxes().size(), 1);
    EXPECT_EQ(MessageBoxes().first().Text, RefusedText);
}

TEST_F(SelectionTest, SelectAllChecksTheOthersAndListsTheRefused)
{
    TfrmExport& window = StartWindow();
    Choose(window.cbVidSm, "10 Общестроительные работы");
    RecordInfoWindow();

    window.N1->trigger();
    EXPECT_EQ(Checked(window), QStringList({"10101", "10102"}));
    EXPECT_TRUE(Ui.CallsOf(UiCallKind::ShowModal).isEmpty());

    // A document refused after it was checked keeps its check; the refused are listed.
    window.bbShowAll->click();
    Check(window, "10101");
    ExecSQLText(*Connect(), "update SM_AKT set PR_NEUCHT = 1 where NNN = 14");
    Ui.ClearCalls();
    RecordInfoWindow();

    window.N1->trigger();

    EXPECT_EQ(Checked(window), QStringList({"10101", "10102", "20103", "20104", "30106"}));
    EXPECT_EQ(InfoWindows, (QList<QStringList>{{RefusedHeader, "10101", "30105"}}));
    EXPECT_TRUE(MessageBoxes().isEmpty());
    EXPECT_EQ(fmShowInfo, nullptr);

    window.N2->trigger();
    EXPECT_TRUE(Checked(window).isEmpty());
}

TEST_F(SelectionTest, FailingRuleIsReportedAndRefusesNothing)
{
    ExecSQLText(*Connect(), "alter table SM_AKT drop PR_NEUCHT");
    TfrmExport& window = ShowAllEstimates();
    Host->Log.clear();

    Check(window, "30105");

    EXPECT_EQ(Checked(window), QStringList{"30105"});
    ASSERT_EQ(MessageBoxes().size(), 1);
    EXPECT_EQ(MessageBoxes().first().Text, "Ошибка экспорта. Сообщение - см. файл quorvant.log");
    EXPECT_EQ(MessageBoxes().first().Caption, "Ошибка");
    EXPECT_EQ(MessageBoxes().first().Flags, MB_OK | MB_ICONWARNING);
    ASSERT_EQ(Host->Log.size(), 1);
    EXPECT_EQ(Host->Log[0].Level, llInfo);
    const QString prefix = "Ошибка проверки на неучтенные материалы. Сообщение: ";
    EXPECT_TRUE(Host->Log[0].Text.startsWith(prefix));
    EXPECT_NE(Host->Log[0].Text.indexOf("PR_NEUCHT", 0, Qt::CaseInsensitive), -1);

    window.N1->trigger();
    EXPECT_EQ(Checked(window).size(), 6);
    EXPECT_TRUE(Ui.CallsOf(UiCallKind::ShowModal).isEmpty());
}

TEST_F(SelectionTest, TargetFileIsChosenWithTheSaveDialog)
{
    TfrmExport& window = StartWindow();
    QTemporaryDir dir;
    const QString existing = dir.filePath("estimates.xml");
    {
        QFile file(existing);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.write("old");
    }
    const QString fresh = dir.filePath("new.xml");

    struct Case {
        const char* Name;
        QString Chosen; // empty: the dialog is cancelled
        int Answer;     // to the overwrite question; 0 when none is expected
        QString Path;
    };
    const Case cases[] = {
        {"cancelled", QString(), 0, QString()},
        {"new file", fresh, 0, fresh},
        {"existing file, No", existing, IDNO, fresh},
        {"existing file, Yes", existing, IDYES, existing},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.Name);
        Ui.ClearCalls();
        if (!c.Chosen.isEmpty())
            Ui.AnswerFileDialog(c.Chosen);
        if (c.Answer)
            Ui.AnswerMessageBox(c.Answer);

        window.sbFileImport->click();

        EXPECT_EQ(window.ePath->text(), c.Path);
        const QList<UiCall> dialogs = Ui.CallsOf(UiCallKind::FileDialog);
        ASSERT_EQ(dialogs.size(), 1);
        EXPECT_TRUE(dialogs.first().FileRequest.Save);
        EXPECT_EQ(dialogs.first().FileRequest.DefaultExt, "xml");
        EXPECT_EQ(dialogs.first().FileRequest.Filter, "Файлы xml (*.xml)|*.xml|Все файлы (*.*)|*.*");
        EXPECT_EQ(dialogs.first().FileRequest.InitialDir,
                  QFileInfo(QCoreApplication::applicationFilePath()).absolutePath());
        if (c.Answer) {
            ASSERT_EQ(MessageBoxes().size(), 1);
            EXPECT_EQ(MessageBoxes().first().Text, "Файл уже существует. Перезаписать его ?");
            EXPECT_EQ(MessageBoxes().first().Caption, "Экспорт сметы/акта");
            EXPECT_EQ(MessageBoxes().first().Flags, MB_YESNO | MB_ICONQUESTION);
            EXPECT_EQ(MessageBoxes().first().Owner, Host->Handle());
        } else {
            EXPECT_TRUE(MessageBoxes().isEmpty());
        }
    }
    // Choosing a file touches nothing on disk.
    QFile file(existing);
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    EXPECT_EQ(file.readAll(), "old");
    EXPECT_FALSE(QFileInfo::exists(fresh));
}

} // namespace
