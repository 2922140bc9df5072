#include "Unprogress.h"

TProgressForm* ProgressForm = nullptr;

void TProgressBar::StepIt()
{
    const int next = value() + Step;
    setValue(next > maximum() ? minimum() : next);
}

TProgressForm::TProgressForm(TApplication* owner)
    : TForm(owner)
{
    setObjectName(QStringLiteral("ProgressForm"));
    SetCaption(QStringLiteral("Подождите, пожалуйста ..."));
    // A dialog frame without system menu or close button, above other windows.
    setWindowFlags(Qt::Dialog | Qt::CustomizeWindowHint | Qt::WindowTitleHint
                   | Qt::WindowStaysOnTopHint);
    move(325, 115);
    setFixedSize(313, 48);
    setCursor(Qt::WaitCursor);
    KeyPreview = true;
    QFont font(QStringLiteral("MS Sans Serif"));
    font.setPixelSize(11);
    setFont(font);

    Label = new QLabel(QStringLiteral("Подождите, пожалуйста ..."), this);
    Label->setObjectName(QStringLiteral("Label"));
    Label->setGeometry(4, 4, 305, 17);

    Progress = new TProgressBar(this);
    Progress->setObjectName(QStringLiteral("Progress"));
    Progress->setGeometry(4, 25, 305, 17);
    Progress->setRange(0, 100);
    Progress->setValue(0);
    Progress->setTextVisible(false);
    Progress->Step = 1;
}

void TProgressForm::showEvent(QShowEvent* event)
{
    // Centred on the application's main form when there is one.
    if (Application && Application->MainForm() && Application->MainForm()->isVisible()) {
        const QRect main = Application->MainForm()->frameGeometry();
        move(main.center() - rect().center());
    }
    TForm::showEvent(event);
}

void TProgressForm::FormClose(QObject*, TCloseAction& action)
{
    action = caFree;
}

void TProgressForm::FormCloseQuery(QObject*, bool& canClose)
{
    canClose = FCanClose;
}

void TProgressForm::DoCloseQuery(bool& canClose)
{
    FormCloseQuery(this, canClose);
}

void TProgressForm::DoClose(TCloseAction& action)
{
    FormClose(this, action);
}
