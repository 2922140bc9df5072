/*
 * Builds the information window in code: a fixed 535 by 107 dialog filled by one read-only text
 * box whose vertical scroll bar always shows.
 */
#include "Ushowinfo.h"

TfmShowInfo* fmShowInfo = nullptr;

TfmShowInfo::TfmShowInfo(QWidget* owner)
    : TForm(nullptr, owner)
{
    setObjectName(QStringLiteral("fmShowInfo"));
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint
                   | Qt::WindowCloseButtonHint);
    SetCaption(QString());
    setFixedSize(535, 107);
    setFont(QFont(QStringLiteral("MS Sans Serif"), 8));

    mInfo = new QPlainTextEdit(this);
    mInfo->setObjectName(QStringLiteral("mInfo"));
    mInfo->setGeometry(0, 0, 535, 107);
    mInfo->setReadOnly(true);
    mInfo->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
}

void TfmShowInfo::showEvent(QShowEvent* event)
{
    // Centred on the application's main form.
    if (Application && Application->MainForm()) {
        const QRect main = Application->MainForm()->frameGeometry();
        // Moving by the difference of the two centres puts this window's centre on the main form's
        // centre; without a main form the window keeps its position.
        move(main.center() - rect().center());
    }
    TForm::showEvent(event);
}
