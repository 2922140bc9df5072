#include "Uprogressform.h"

TfrmProgress* frmProgress = nullptr;

namespace {

QLabel* NewLabel(QWidget* parent, const char* name, const QString& caption, int left, int top, int width, int height)
{
    auto* label = new QLabel(caption, parent);
    label->setObjectName(QLatin1String(name));
    label->setGeometry(left, top, width, height);
    return label;
}

} // namespace

TfrmProgress::TfrmProgress(TApplication* owner)
    : TForm(owner)
{
    setObjectName(QStringLiteral("frmProgress"));
    SetCaption(QStringLiteral("Пожалуйста, подождите..."));
    // Fixed frame without border icons, above the other windows.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowStaysOnTopHint);
    setFixedSize(350, 54);

    lblCaption = NewLabel(this, "lblCaption", QStringLiteral("Обработано строк из файла : "), 8, 8, 152, 13);
    lblCaption->hide();
    // Auto-sized labels: their width follows the text.
    lblCount = NewLabel(this, "lblCount", QString(), 160, 8, 0, 13);
    lblCount->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    lblTmp = NewLabel(this, "lblTmp", QStringLiteral("из"), 200, 8, 12, 13);
    lblTmp->hide();
    lblFullCount = NewLabel(this, "lblFullCount", QString(), 223, 8, 0, 13);
    lblFullCount->hide();

    ProgressBar1 = new TProgressBar(this);
    ProgressBar1->setObjectName(QStringLiteral("ProgressBar1"));
    ProgressBar1->setGeometry(5, 25, 340, 20);
    ProgressBar1->setRange(0, 100);
    ProgressBar1->setValue(0);
    ProgressBar1->setTextVisible(false);
}

void TfrmProgress::showEvent(QShowEvent* event)
{
    // Centred on the application's main form (the host's).
    if (Application && Application->MainForm() && Application->MainForm()->isVisible()) {
        const QRect main = Application->MainForm()->frameGeometry();
        move(main.center() - rect().center());
    }
    for (QLabel* label : {lblCount, lblFullCount})
        label->adjustSize();
    TForm::showEvent(event);
}
