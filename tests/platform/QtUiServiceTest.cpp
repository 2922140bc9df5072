#include "QtUiService.h"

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
