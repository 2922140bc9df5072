// Reads arbitrary bytes as a code page 1251 file into a small record tree.
// A document that reads must also write, and what it writes must read again.
#include "../tests/serialize/TestRecords.h"

#include "Classes.h"
#include "Cp1251.h"
#include "Forms.h"

#include <cstdlib>

namespace {

// Parse errors open a message box; here nobody answers it.
class SilentUi : public TUiService {
public:
    int MessageBox(HWND, const QString&, const QString&, unsigned) override { return IDOK; }
    void ShowMessage(const QString&) override {}
    int ShowModal(TForm&) override { return mrOk; }
    bool ExecuteFileDialog(const TFileDialogRequest&, QString&) override { return false; }
    void StartHelp(const QString&) override {}
};

bool Reads(TSerializeList& record, TStrings& in)
{
    try {
        record.DeSerialize(&in);
        return true;
    } catch (const Exception&) {
        return false;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static SilentUi ui;
    Application->SetUiService(&ui);

    TStringList in;
    in.SetText(FromCp1251(reinterpret_cast<const char*>(data), qsizetype(size)));
    rec_root root;
    if (!Reads(root, in))
        return 0;

    TStringList written;
    root.Serialize(&written);
    rec_root again;
    if (!Reads(again, written))
        std::abort();
    return 0;
}
