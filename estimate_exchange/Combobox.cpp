#include "Combobox.h"

#include "Textorder.h"

#include <QAbstractItemView>
#include <QLineEdit>
#include <QTimer>

TComboBox::TComboBox(QWidget* parent)
    : QComboBox(parent)
{
    setInsertPolicy(QComboBox::NoInsert);
}

void TComboBox::SetStyle(TComboBoxStyle style)
{
    FStyle = style;
    setEditable(style == csDropDown);
    setStyleSheet(style == csSimple ? QStringLiteral("QComboBox::drop-down { width: 0px; border: none; }")
                                    : QString());
}

void TComboBox::AddItem(const QString& text, const QVariant& code)
{
    const bool wasEmpty = count() == 0;
    int index = count();
    if (Sorted) {
        index = 0;
        while (index < count() && CompareText(itemText(index), text) <= 0)
            ++index;
    }
    insertItem(index, text, code);
    // Qt chooses the first item added to an empty box; the class library does not.
    if (wasEmpty)
        setCurrentIndex(-1);
}

QString TComboBox::Text() const
{
    return isEditable() ? currentText() : (currentIndex() < 0 ? QString() : itemText(currentIndex()));
}

void TComboBox::Clear()
{
    clear();
    if (isEditable())
        clearEditText();
}

void TComboBox::hidePopup()
{
    // Qt also calls this when the box is disabled or hidden, with its list open
    // or not; only a list that the user had open and closed is a close-up.
    const bool closedByUser = view()->window()->isVisible() && isEnabled() && isVisible();
    QComboBox::hidePopup();
    // Qt applies a clicked item only after hiding the popup; report the close
    // once that has happened.
    if (closedByUser)
        QTimer::singleShot(0, this, &TComboBox::CloseUp);
}
