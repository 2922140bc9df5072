#include "SettingsForm.h"

#include "HostSettings.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPushButton>

namespace {
QLineEdit* AddField(QFormLayout* layout, const QString& objectName, const QString& label, const QString& value)
{
    auto* edit = new QLineEdit(value);
    edit->setObjectName(objectName);
    layout->addRow(label, edit);
    return edit;
}
}

TSettingsForm::TSettingsForm(TApplication* owner, THostSettings& settings)
    : TForm(owner)
    , FSettings(settings)
{
    setObjectName(QStringLiteral("SettingsForm"));
    SetCaption(QStringLiteral("Настройки"));
    auto* fields = new QFormLayout;
    edConnectionName = AddField(fields, "edConnectionName", "Соединение", settings.ConnectionName);
    edDriverName = AddField(fields, "edDriverName", "Драйвер", settings.DriverName);
    edDatabase = AddField(fields, "edDatabase", "База данных", settings.Database);
    edUserName = AddField(fields, "edUserName", "Пользователь", settings.UserName);
    edPassword = AddField(fields, "edPassword", "Пароль", settings.Password);
    edPassword->setEchoMode(QLineEdit::Password);
    edRights = AddField(fields, "edRights", "Права (через запятую)", THostSettings::RightsText(settings.Rights));
    edUserPMK = AddField(fields, "edUserPMK", "ПМК", settings.UserPMK);
    edLogFile = AddField(fields, "edLogFile", "Файл журнала", settings.LogFile);
    edModulesFolder = AddField(fields, "edModulesFolder", "Папка модулей", settings.ModulesFolder);

    auto* bbOk = new QPushButton(QStringLiteral("OK"));
    bbOk->setObjectName(QStringLiteral("bbOk"));
    bbOk->setDefault(true);
    auto* bbCancel = new QPushButton(QStringLiteral("Отмена"));
    bbCancel->setObjectName(QStringLiteral("bbCancel"));
    connect(bbOk, &QPushButton::clicked, this, [this] { RunHandler([this] { bbOkClick(); }); });
    connect(bbCancel, &QPushButton::clicked, this, [this] { RunHandler([this] { bbCancelClick(); }); });

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(bbOk);
    buttons->addWidget(bbCancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(buttons);
    resize(480, sizeHint().height());
}

void TSettingsForm::bbOkClick()
{
    FSettings.ConnectionName = edConnectionName->text().trimmed();
    FSettings.DriverName = edDriverName->text().trimmed();
    FSettings.Database = edDatabase->text().trimmed();
    FSettings.UserName = edUserName->text().trimmed();
    FSettings.Password = edPassword->text();
    FSettings.Rights = THostSettings::ParseRights(edRights->text());
    FSettings.UserPMK = edUserPMK->text();
    FSettings.LogFile = edLogFile->text().trimmed();
    FSettings.ModulesFolder = edModulesFolder->text().trimmed();
    ModalResult = mrOk;
    Close();
}

void TSettingsForm::bbCancelClick()
{
    ModalResult = mrCancel;
    Close();
}
