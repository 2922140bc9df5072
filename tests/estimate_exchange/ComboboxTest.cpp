// A sorted box keeps its items in the window's text order however they come,
// equal texts in the order they came.
#include "Combobox.h"
#include "Textorder.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

struct Item {
    QString Text;
    int Code;
};

std::vector<Item> ItemsOf(const TComboBox& box)
{
    std::vector<Item> items;
    for (int index = 0; index < box.count(); ++index)
        items.push_back({box.itemText(index), box.itemData(index).toInt()});
    return items;
}

} // namespace

TEST(ComboboxTest, SortedBoxPlacesEachItemAfterThoseThatSortBeforeOrWithIt)
{
    // Many texts in a scrambled order, with repeats, case pairs and Е beside Ё.
    const QStringList words{"ёж", "Ель", "еж", "Ёж", "ЕЖ", "ель", "З-2024/02", "З-2023/15", "а", "Б", "б", "Я", "10", "9"};
    std::vector<Item> added;
    for (int i = 0; i < 300; ++i)
        added.push_back({words[(i * 7 + i / 5) % words.size()] + QString::number(i % 3), i});

    TComboBox box;
    box.Sorted = true;
    for (const Item& item : added)
        box.AddItem(item.Text, item.Code);

    std::vector<Item> expected = added;
    std::stable_sort(expected.begin(), expected.end(),
                     [](const Item& a, const Item& b) { return CompareText(a.Text, b.Text) < 0; });
    const std::vector<Item> items = ItemsOf(box);
    ASSERT_EQ(items.size(), expected.size());
    for (size_t i = 0; i < items.size(); ++i) {
        EXPECT_EQ(items[i].Text, expected[i].Text) << "at " << i;
        EXPECT_EQ(items[i].Code, expected[i].Code) << "at " << i;
    }
    EXPECT_EQ(box.currentIndex(), -1);
}
