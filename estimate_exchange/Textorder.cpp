/*
 * Compares texts with one shared Russian collator; list items compare by their sort column's text.
 */
#include "Textorder.h"

#include <QCollator>
#include <QTreeWidget>

int CompareText(const QString& first, const QString& second)
{
    static const QCollator collator(QLocale(QLocale::Russian, QLocale::Russia));
    return collator.compare(first, second);
}

bool TTextOrderedItem::operator<(const QTreeWidgetItem& other) const
{
    // An item not yet in a tree compares by column 0.
    const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
    return CompareText(text(column), other.text(column)) < 0;
}
