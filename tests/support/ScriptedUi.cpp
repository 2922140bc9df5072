#include "ScriptedUi.h"

#include "Forms.h"

namespace {
int FirstButton(unsigned flags)
{
    const unsigned buttons = flags & 0x0F;
    return buttons == MB_YESNO || buttons == MB_YESNOCANCEL ? IDYES : IDOK;
}
} // namespace

void ScriptedUi::AnswerModal(std::function<void(TForm&)> inspect, int result)
{
    FModalAnswers.enqueue({std::move(inspect), result});
}

QList<UiCall> ScriptedUi::CallsOf(UiCallKind kind) const
{
    QList<UiCall> calls;
    for (const UiCall& call : FCalls)
        if (call.Kind == kind)
            calls << call;
    return calls;
}

int ScriptedUi::MessageBox(HWND owner, const QString& text, const QString& caption, unsigned flags)
{
    UiCall call{UiCallKind::MessageBox};
    call.Text = text;
    call.Caption = caption;
    call.Flags = flags;
    call.Owner = owner;
    FCalls << call;
    return FBoxAnswers.isEmpty() ? FirstButton(flags) : FBoxAnswers.dequeue();
}

void ScriptedUi::ShowMessage(const QString& text)
{
    UiCall call{UiCallKind::ShowMessage};
    call.Text = text;
    FCalls << call;
}

int ScriptedUi::ShowModal(TForm& form)
{
    UiCall call{UiCallKind::ShowModal};
    call.Text = form.Caption();
    call.FormClass = QString::fromLatin1(form.metaObject()->className());
    FCalls << call;
    if (FModalAnswers.isEmpty())
        return mrOk;
    const ModalAnswer answer = FModalAnswers.dequeue();
    if (answer.Inspect)
        answer.Inspect(form);
    return answer.Result;
}

bool ScriptedUi::ExecuteFileDialog(const TFileDialogRequest& request, QString& fileName)
{
    UiCall call{UiCallKind::FileDialog};
    call.FileRequest = request;
    FCalls << call;
    if (FFileAnswers.isEmpty())
        return false;
    fileName = FFileAnswers.dequeue();
    return true;
}

void ScriptedUi::StartHelp(const QString& commandLine)
{
    UiCall call{UiCallKind::Help};
    call.CommandLine = commandLine;
    FCalls << call;
}

ScopedUiService::ScopedUiService(TUiService& service)
    : ScopedUiService(service, *Application)
{
}

ScopedUiService::ScopedUiService(TUiService& service, TApplication& application)
    : FApplication(application), FPrevious(application.InstalledUiService())
{
    FApplication.SetUiService(&service);
}

ScopedUiService::~ScopedUiService()
{
    FApplication.SetUiService(FPrevious);
}
