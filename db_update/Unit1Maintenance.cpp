// The maintenance tabs: deletion by correction code, the statement file ended
// by "^", the file of one statement a line, and the journal menu.
#include "Unit1.h"

#include "Classes.h"
#include "Cp1251.h"
#include "HostContract.h"

#include <QFile>

void TFormUpdate::BtnFindClick()
{
    const QString code = EdKodPopr->text();
    Qupdate.Close();
    Qupdate.SetSQL(QStringLiteral("select * from kod_tabl where kod_tabl=:kod_tabl"));
    Qupdate.ParamByName(QStringLiteral("kod_tabl")).SetAsString(code);
    Qupdate.Open();
    if (Qupdate.Eof()) {
        Application->MessageBox(QStringLiteral("Данной расценки не существует в базе"), QStringLiteral("Внимание!"),
                                MB_OK | MB_ICONERROR);
        EdKodPopr->setFocus();
        return;
    }
    try {
        Qupdate.Close();
        Qupdate.SetSQL(QStringLiteral("delete from kod_tabl where kod_tabl=:kod_tabl"));
        Qupdate.ParamByName(QStringLiteral("kod_tabl")).SetAsString(code);
        Qupdate.ExecSQL();
        Journal(MemoLog, QStringLiteral("Удалили поправку из базы ") + code, llInfo);
    } catch (const Exception& e) {
        Journal(MemoLog, QStringLiteral("Ошибка при удалили поправку из базы ") + code + QLatin1Char(' ') + e.Message(),
                llError);
    }
}

void TFormUpdate::BitBtn1Click()
{
    od.Filter = QStringLiteral("(*.sql)|*.sql");
    if (!od.Execute())
        return;
    // Read first: a file that cannot be read must not be shown as the one whose statements run.
    TStringList lines;
    lines.LoadFromFile(od.FileName);
    Edit1->setText(od.FileName);
    Memo1->setPlainText(lines.ToStringList().join(QLatin1Char('\n')));
}

void TFormUpdate::BitBtn2Click()
{
    const QString text = MemoLines(Memo1).join(QStringLiteral("\r\n"));
    const QString phrase = QStringLiteral("where kod_pvr=");
    TJournalBatch batch(FJournalBatch, MemoDelete);
    qsizetype start = 0;
    for (qsizetype end = text.indexOf(QLatin1Char('^')); end >= 0; end = text.indexOf(QLatin1Char('^'), start)) {
        const QString statement = Trim(text.mid(start, end - start));
        start = end + 1;
        const qsizetype named = statement.indexOf(phrase);
        const QString code = named < 0 ? QString() : statement.mid(named + phrase.size());
        try {
            Qdelete.Close();
            Qdelete.SetSQL(statement);
            Qdelete.ExecSQL();
            Journal(MemoDelete, QStringLiteral("Удалили расценку ") + code, llInfo);
        } catch (const Exception& e) {
            Journal(MemoDelete, QStringLiteral("Ошибка при удалиление расценки ") + code + QLatin1Char(' ') + e.Message(),
                    llError);
        }
    }
    Journal(MemoDelete, QStringLiteral("Удаление завершенно!!!! "), llInfo);
}

void TFormUpdate::BitBtn4Click()
{
    od.Filter = QStringLiteral("(*.txt)|*.txt");
    if (od.Execute())
        Edit2->setText(od.FileName);
}

void TFormUpdate::BitBtn3Click()
{
    const QString path = Edit2->text();
    TStringList lines;
    lines.LoadFromFile(path);
    TJournalBatch batch(FJournalBatch, MemoLog2);
    Journal(MemoLog2, QStringLiteral("Идет загрузка из файла ") + path);
    for (int index = 0; index < lines.Count(); ++index) {
        const QString line = lines[index];
        try {
            SQLQuery1.Close();
            SQLQuery1.SetSQL(line);
            SQLQuery1.ExecSQL();
        } catch (const Exception& e) {
            Journal(MemoLog2, QStringLiteral("Ошибка при выполнении строчки ") + line + QLatin1Char(' ') + e.Message(),
                    llError);
        }
    }
    Journal(MemoLog2, QStringLiteral("Выполнение обновлений завершено!"));
}

void TFormUpdate::N1Click()
{
    save.Filter = QStringLiteral("(*.txt)|*.txt");
    if (!save.Execute())
        return;
    const QString fileName = save.FileName + QStringLiteral(".txt");
    // The file ends with the report line; it is journalled only once the file holds it.
    const QString report = QStringLiteral("Сохранили диагностику в файл ") + fileName;
    QStringList lines;
    if (!MemoLog->document()->isEmpty())
        lines = MemoLines(MemoLog);
    lines << report;
    try {
        SaveFileReplacing(fileName, ToCp1251(lines.join(QStringLiteral("\r\n"))));
    } catch (const Exception& e) {
        Journal(MemoLog, QStringLiteral("Ошибка при сохранении диагностики в файл ") + fileName + u' ' + e.Message(), llError);
        return;
    }
    Journal(MemoLog, report, llInfo);
}

void TFormUpdate::N2Click()
{
    MemoLog->clear();
    Journal(MemoLog, QStringLiteral("Очистили журнал"));
}
