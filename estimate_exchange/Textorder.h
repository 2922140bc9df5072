#pragma once
// The order of texts in the window's boxes and document list: the Russian
// alphabet (Ё beside Е, case only where the letters are the same).
#include <QString>
#include <QTreeWidgetItem>

// Negative, zero or positive as first sorts before, with or after second.
int CompareText(const QString& first, const QString& second);

// A list item that sorts by the text of the list's sort column in that order.
class TTextOrderedItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override;
};
