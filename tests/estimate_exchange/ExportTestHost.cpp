#include "ExportTestHost.h"

#include "Cp1251.h"
#include "Exportmodule.h"
#include "HostContract.h"
#include "Umainexport.h"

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

ExportHostTest::ExportHostTest()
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

ExportHostTest::~ExportHostTest()
{
    // The windows in the work area go with the host's main form.
    Host.reset();
    ProcessDeletes();
    frmExport = nullptr;
    Application = FSavedApplication;
}

HWND ExportHostTest::OpenWindow()
{
    TModuleContext context{&HostConnection, &HostApplication};
    return qrvt_exp::MyMDIWindow(nullptr, &context);
}

TfrmExport& ExportHostTest::StartWindow()
{
    const HWND handle = OpenWindow();
    if (handle == 0 || !frmExport)
        throw std::runtime_error("the export window did not open");
    return *frmExport;
}

void ExportHostTest::ProcessDeletes()
{
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

void ChooseKind(TfrmExport& window, int kind)
{
    (kind == 1 ? window.rbSmeta : window.rbAkt)->setChecked(true);
}

void Choose(TComboBox* box, const QString& text)
{
    const int index = box->findText(text);
    ASSERT_GE(index, 0) << "no item " << text.toStdString() << " in " << box->objectName().toStdString();
    box->setCurrentIndex(index);
    emit box->activated(index);
    if (box->objectName() == QLatin1String("cbZakaz"))
        emit box->CloseUp();
}

QStringList Items(const TComboBox* box)
{
    QStringList items;
    for (int index = 0; index < box->count(); ++index)
        items << box->itemText(index);
    return items;
}

QStringList Captions(const TfrmExport& window)
{
    QStringList captions;
    for (int index = 0; index < window.listSmet->topLevelItemCount(); ++index)
        captions << window.listSmet->topLevelItem(index)->text(0);
    return captions;
}

QTreeWidgetItem* FindItem(const TfrmExport& window, const QString& caption)
{
    const QList<QTreeWidgetItem*> found = window.listSmet->findItems(caption, Qt::MatchExactly, 0);
    return found.isEmpty() ? nullptr : found.first();
}
