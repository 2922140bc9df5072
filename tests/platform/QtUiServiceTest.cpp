#include "QtUiService.h"

#include <QCoreApplication>
#include <QTimer>
#include <gtest/gtest.h>

TEST(QtNameFilters, TranslatesClassLibraryFilters)
{
    const struct {
        const char* Filter;
        QStringList Expected;
    } cases[] = {
        {"Файлы xml (*.xml)|*.xml|Все файлы (*.*)|*.*", {"Файлы xml (*.xml)", "Все файлы (*)"}},
        {"SQL|*.sql;*.txt", {"SQL (*.sql *.txt)"}},
        {"Excel (xls)|*.xls", {"Excel (xls) (*.xls)"}},
        {"Без маски", {}},
        {"", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(QtNameFilters(QString::fromUtf8(c.Filter)), c.Expected) << c.Filter;
}

// A box whose loop is ended from outside (a stop signal while it is shown)
// answers as its escape button would, never as a yes.
TEST(QtUiService, ABoxEndedFromOutsideAnswersAsItsEscape)
{
    const struct {
        unsigned Flags;
        int Answer;
    } cases[] = {{MB_OK, IDOK}, {MB_OKCANCEL, IDCANCEL}, {MB_YESNOCANCEL, IDCANCEL}, {MB_YESNO, IDNO}};
    TQtUiService service;
    for (const auto& c : cases) {
        SCOPED_TRACE(c.Flags);
        QTimer::singleShot(0, [] { QCoreApplication::exit(0); });
        EXPECT_EQ(service.MessageBox(0, QStringLiteral("Удалить?"), QStringLiteral("Вопрос"), c.Flags), c.Answer);
    }
}
