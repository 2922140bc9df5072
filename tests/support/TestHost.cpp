#include "TestHost.h"

#include "Cp1251.h"
#include "HostContract.h"

#include <QCoreApplication>
#include <cstring>

TestHostForm::TestHostForm()
    : TForm(nullptr)
    , Area(new QMdiArea(this))
{
    resize(1024, 768);
    SetWindowProc([this](TMessage& message) { HostWndProc(message); });
}

HWND TestHostForm::ClientHandle() const
{
    return WindowHandle(Area);
}

void TestHostForm::HostWndProc(TMessage& message)
{
    switch (message.Msg) {
    case WM_HOSTLOG:
        Log.append({int(qint8(message.WParam)), FromCp1251(reinterpret_cast<const char*>(message.LParam))});
        break;
    case WM_HOSTRIGHT:
        RightQuestions.append(int(message.WParam));
        *reinterpret_cast<qint32*>(message.LParam) = Rights.contains(int(message.WParam)) ? 1 : 0;
        break;
    case WM_HOSTUSERPMK: {
        ++PMKQuestions;
        const QByteArray text = ToCp1251(UserPMK).left(HostTextBufferSize - 1);
        std::memcpy(reinterpret_cast<char*>(message.LParam), text.constData(), size_t(text.size()));
        break;
    }
    default:
        DefaultWndProc(message);
        break;
    }
}

ModuleHostTest::ModuleHostTest()
    : Host(std::make_unique<TestHostForm>())
    , FSavedApplication(Application)
{
    HostApplication.SetUiService(&Ui);
    HostApplication.SetMainForm(Host.get());
    // Even a window made without MyMDIWindow reaches only the scripted service.
    Application = &HostApplication;
    Host->show();
    Db.Configure(HostConnection);
}

ModuleHostTest::~ModuleHostTest()
{
    CloseHost();
    Application = FSavedApplication;
}

void ModuleHostTest::CloseHost()
{
    // The windows in the work area go with the host's main form.
    Host.reset();
    ProcessDeletes();
}

void ModuleHostTest::ProcessDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

QStringList Lines(const QPlainTextEdit* memo)
{
    const QString text = memo->toPlainText();
    return text.isEmpty() ? QStringList() : text.split(QLatin1Char('\n'));
}
