#pragma once
// A UI service for tests: records every call and answers from a script, so no
// dialog ever shows.
#include "Dialogs.h"

#include <QList>
#include <QQueue>
#include <functional>

class TApplication;

enum class UiCallKind { MessageBox, ShowMessage, ShowModal, FileDialog, Help };

struct UiCall {
    UiCallKind Kind;
    // Message boxes and ShowMessage; a modal form's caption.
    QString Text;
    QString Caption;
    unsigned Flags = 0;
    HWND Owner = 0;
    // Class name of a modal form.
    QString FormClass;
    TFileDialogRequest FileRequest;
    // The program line of a help start.
    QString CommandLine;
};

class ScriptedUi : public TUiService {
public:
    // Answers the next message box; unscripted boxes answer with their first
    // button (IDOK, or IDYES for yes/no boxes).
    void AnswerMessageBox(int answer) { FBoxAnswers.enqueue(answer); }
    // The next modal form: inspect runs while it is "shown", then result is
    // returned. Unscripted modal forms return mrOk.
    void AnswerModal(std::function<void(TForm&)> inspect, int result = mrOk);
    // The next file dialog picks this name; unscripted file dialogs are cancelled.
    void AnswerFileDialog(const QString& fileName) { FFileAnswers.enqueue(fileName); }

    const QList<UiCall>& Calls() const { return FCalls; }
    QList<UiCall> CallsOf(UiCallKind kind) const;
    void ClearCalls() { FCalls.clear(); }

    int MessageBox(HWND owner, const QString& text, const QString& caption, unsigned flags) override;
    void ShowMessage(const QString& text) override;
    int ShowModal(TForm& form) override;
    bool ExecuteFileDialog(const TFileDialogRequest& request, QString& fileName) override;
    void StartHelp(const QString& commandLine) override;

private:
    struct ModalAnswer {
        std::function<void(TForm&)> Inspect;
        int Result;
    };
    QList<UiCall> FCalls;
    QQueue<int> FBoxAnswers;
    QQueue<ModalAnswer> FModalAnswers;
    QQueue<QString> FFileAnswers;
};

// Installs a UI service into an application for the life of the scope and
// puts the previous one back.
class ScopedUiService {
public:
    explicit ScopedUiService(TUiService& service);
    ScopedUiService(TUiService& service, TApplication& application);
    ~ScopedUiService();
    ScopedUiService(const ScopedUiService&) = delete;
    ScopedUiService& operator=(const ScopedUiService&) = delete;

private:
    TApplication& FApplication;
    TUiService* FPrevious;
};
