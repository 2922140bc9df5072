/*
 * Checks the lines Serialize produces: a declaration line, then the whole element tree as one list
 * entry. It covers float and character formatting, escaping, control characters, comments, text
 * and document type, and how a getter's failure is wrapped once per level with a single message
 * box. Written collects the output as a QStringList. The tests run on the fixture itself, which
 * sets a comma as the decimal separator, and several assert it is still a comma afterwards.
 */
#include "SerializeFixture.h"

namespace {

const QString kDeclaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>");

// A root with every kind of content: property element, items, a nested item.
void FillSample(rec_root& root)
{
    root.kod = 5;
    root.sum = 1234567.125;
    root.name = QStringLiteral("Смета \"1\" <a&b>");
    root.color = rcBlue;
    root.fio->name = QStringLiteral("Иванов");
    root.fio->age = 40;
    rec_item* first = root.AddItem(new rec_item);
    first->kod = 1;
    first->price = 0.5;
    rec_item* second = root.AddItem(new rec_item);
    second->kod = -2;
    // 1E-5 is small enough that the writer switches to exponent form.
    second->price = 1E-5;
    second->note = QStringLiteral("x");
    // Gives the second item a child, so the expected text has a third level.
    second->AddNewElement(QStringLiteral("rec_item"));
}

QStringList Written(TSerializeList& record)
{
    TStringList out;
    record.Serialize(&out);
    return out.ToStringList();
}

} // namespace

TEST_F(SerializeTest, WritesTheWholeDocument)
{
    rec_root root;
    FillSample(root);

    // Attribute values escape the double quote, <, & and >, and the fio property element comes
    // before the items.
    EXPECT_EQ(Written(root),
              QStringList({kDeclaration,
                           QStringLiteral("<rec_root kod=\"5\" sum=\"1234567.125\" name=\"Смета &quot;1&quot; &lt;a&amp;b&gt;\" color=\"rcBlue\">\n"
                                          "<fio name=\"Иванов\" age=\"40\"/>\n"
                                          "\n"
                                          "<rec_item kod=\"1\" price=\"0.5\" note=\"\"/>\n"
                                          "\n"
                                          "<rec_item kod=\"-2\" price=\"1E-5\" note=\"x\">\n"
                                          "<rec_item kod=\"0\" price=\"0\" note=\"\"/>\n"
                                          "</rec_item>\n"
                                          "</rec_root>")}));
    EXPECT_EQ(DecimalSeparator, QLatin1Char(','));
    EXPECT_TRUE(ui.Calls().isEmpty());
}

TEST_F(SerializeTest, RecordWithoutPropertiesOrItemsIsAnEmptyElement)
{
    rec_empty empty;
    EXPECT_EQ(Written(empty), QStringList({kDeclaration, QStringLiteral("<rec_empty/>")}));
}

TEST_F(SerializeTest, MissingPropertyObjectIsLeftOut)
{
    rec_root root;
    root.DropFio();
    root.name.clear();
    // A null property object writes no element, but an empty text property is still written as
    // name="".
    EXPECT_EQ(Written(root)[1], QStringLiteral("<rec_root kod=\"0\" sum=\"0\" name=\"\" color=\"rcRed\"/>"));
}

TEST_F(SerializeTest, FloatsUseTheGeneralFormatWithAPoint)
{
    const struct {
        double value;
        const char* text;
    } cases[] = {
        {1, "1"},          {0.5, "0.5"},          {0.0001, "0.0001"}, {0.00001, "1E-5"},
        {1234567.125, "1234567.125"}, {1E15, "1E15"}, {0, "0"}, {-2.25, "-2.25"},
        {999999999999999, "999999999999999"}, {1.5E-300, "1.5E-300"}, {0.1 + 0.2, "0.3"},
    };
    for (const auto& c : cases) {
        rec_root root;
        root.sum = c.value;
        // Splitting at quotes gives sections "<rec_root kod=", "0", " sum=" and the sum value, so
        // section 3 is the value.
        EXPECT_EQ(Written(root)[1].section(QLatin1Char('"'), 3, 3), QLatin1String(c.text)) << c.value;
        EXPECT_EQ(DecimalSeparator, QLatin1Char(','));
    }
}

TEST_F(SerializeTest, ValueTextsOfTheOtherKinds)
{
    const struct {
        QChar ch;
        QChar wch;
        QString wide;
        QVariant var;
        const char* attributes;
    } cases[] = {
        {QLatin1Char('A'), QLatin1Char('A'), QString(), QVariant(), R"(ch="65" wch="65" wide="" var="")"},
        // An 8-bit character prints its code page 1251 code, a wide one its Unicode.
        {QChar(0x042F), QChar(0x042F), QStringLiteral("Я"), QVariant(0.5), R"(ch="223" wch="1071" wide="Я" var="0.5")"},
        // What code page 1251 cannot hold becomes "?".
        {QChar(0x4E2D), QChar(0x4E2D), QStringLiteral("a中b"), QVariant(QStringLiteral("中")), R"(ch="63" wch="20013" wide="a?b" var="?")"},
        {QLatin1Char(' '), QChar(0), QStringLiteral("x"), QVariant(-7), R"(ch="32" wch="0" wide="x" var="-7")"},
        {QLatin1Char('1'), QChar(0xFFFF), QString(), QVariant(true), R"(ch="49" wch="65535" wide="" var="True")"},
        {QLatin1Char('1'), QLatin1Char('1'), QString(), QVariant(1E-5), R"(ch="49" wch="49" wide="" var="1E-5")"},
    };
    for (const auto& c : cases) {
        rec_kinds kinds;
        kinds.ch = c.ch;
        kinds.wch = c.wch;
        kinds.wide = c.wide;
        kinds.var = c.var;
        // The expected attribute order is the order of the property table.
        EXPECT_EQ(Written(kinds)[1], QStringLiteral("<rec_kinds %1/>").arg(QString::fromUtf8(c.attributes)));
    }
}

// XML 1.0 cannot carry the other control characters in any form: they are
// written as "?", like characters that code page 1251 cannot hold. The
// document stays readable, and TAB, LF and CR come back as they were.
TEST_F(SerializeTest, ControlCharactersKeepTheDocumentWellFormed)
{
    const struct {
        QString wide;
        const char* attribute;
        QString read;
    } cases[] = {
        {QStringLiteral("a\u0001b\u000Bc\u001Fd"), "a?b?c?d", QStringLiteral("a?b?c?d")},
        {QString(QChar(0)) + QStringLiteral("\u0008\u000C\u000E"), "????", QStringLiteral("????")},
        {QStringLiteral("1\t2\n3\r4\u007F"), "1&#9;2&#10;3&#13;4\x7F", QStringLiteral("1\t2\n3\r4\u007F")},
    };
    // Each text goes through both a WideString and a Variant property, so both kinds must escape
    // the same way.
    for (const auto& c : cases) {
        rec_kinds written;
        written.wide = c.wide;
        written.var = c.wide;
        TStringList out;
        written.Serialize(&out);
        // TAB, LF and CR are written as character references, since XML attribute normalization
        // would turn them into spaces if they were written raw. DEL (0x7F) is legal in XML 1.0 and
        // passes through unchanged.
        EXPECT_EQ(out[1], QStringLiteral("<rec_kinds ch=\"65\" wch=\"65\" wide=\"%1\" var=\"%1\"/>")
                              .arg(QString::fromLatin1(c.attribute)));

        rec_kinds read;
        read.DeSerialize(&out);
        EXPECT_EQ(read.wide, c.read);
        EXPECT_EQ(read.var.toString(), c.read);
        EXPECT_TRUE(ui.Calls().isEmpty());
    }
}

TEST_F(SerializeTest, CommentsTextAndDocumentType)
{
    rec_root root;
    root.DropFio();
    root.SetComments(QStringLiteral(" до "), QStringLiteral("после"));
    root.SetDTDFile(QStringLiteral("rec.dtd"));
    root.AddItem(new rec_item);
    // The DOCTYPE takes a line of its own after the declaration. The before-comment comes right
    // after the opening tag, and the after-comment comes right before the closing tag with no
    // newline.
    EXPECT_EQ(Written(root),
              QStringList({kDeclaration, QStringLiteral("<!DOCTYPE  rec_root  SYSTEM \"rec.dtd\" >"),
                           QStringLiteral("<rec_root kod=\"0\" sum=\"0\" name=\"начало\" color=\"rcRed\">\n"
                                          "<!-- до -->\n"
                                          "<rec_item kod=\"0\" price=\"0\" note=\"\"/>\n"
                                          "\n"
                                          "<!--после--></rec_root>")}));

    // The text replaces the comment and the property element written before it;
    // items and the closing comment still follow.
    rec_root withText;
    withText.SetText(QStringLiteral(" текст <1> "));
    withText.SetComments(QStringLiteral("до"), QStringLiteral("после"));
    withText.AddItem(new rec_item);
    EXPECT_EQ(Written(withText)[1], QStringLiteral("<rec_root kod=\"0\" sum=\"0\" name=\"начало\" color=\"rcRed\"> текст &lt;1&gt; \n"
                                                   "<rec_item kod=\"0\" price=\"0\" note=\"\"/>\n"
                                                   "\n"
                                                   "<!--после--></rec_root>"));

    // Blank comments, text and document type are left out.
    rec_root blank;
    blank.DropFio();
    blank.SetComments(QStringLiteral(" \t"), QStringLiteral("\n"));
    blank.SetText(QStringLiteral("  "));
    blank.SetDTDFile(QStringLiteral(" "));
    // Whitespace-only values count as blank, and with no fio or items the root collapses to an
    // empty element.
    EXPECT_EQ(Written(blank), QStringList({kDeclaration, QStringLiteral("<rec_root kod=\"0\" sum=\"0\" name=\"начало\" color=\"rcRed\"/>")}));
}

TEST_F(SerializeTest, SerializeReplacesWhatTheListHeld)
{
    rec_empty empty;
    TStringList out;
    out.Add(QStringLiteral("old"));
    // The old entry is gone, so Serialize clears the list before writing.
    empty.Serialize(&out);
    EXPECT_EQ(out.ToStringList(), QStringList({kDeclaration, QStringLiteral("<rec_empty/>")}));
}

TEST_F(SerializeTest, FailureDeepInTheTreeIsWrappedOncePerLevel)
{
    rec_root root;
    root.AddItem(new rec_item);
    // The failing item sits under the second top-level item; AddNewElement returns
    // TSerializeList*, hence the cast.
    auto* nested = static_cast<rec_item*>(root.AddItem(new rec_item)->AddNewElement(QStringLiteral("rec_item")));
    nested->failOnRead = true;

    TStringList out;
    const QString message = FailureOf([&] { root.Serialize(&out); });

    // Five blocks: Serialize and SerializeInternal on the root, SerializeInternal on each rec_item
    // down the path, then SetAttributesIntoXML where the getter threw. The message is followed by
    // one newline per block.
    EXPECT_EQ(message, QStringLiteral("Ошибка объекта: rec_root\n"
                                      "Метод: Serialize\n"
                                      "Сообщение: Ошибка объекта: rec_root\n"
                                      "Метод: SerializeInternal\n"
                                      "Сообщение: Ошибка объекта: rec_item\n"
                                      "Метод: SerializeInternal\n"
                                      "Сообщение: Ошибка объекта: rec_item\n"
                                      "Метод: SerializeInternal\n"
                                      "Сообщение: Ошибка объекта: rec_item\n"
                                      "Метод: SetAttributesIntoXML\n"
                                      "Сообщение: нет цены\n"
                                      "\n"
                                      "\n"
                                      "\n"
                                      "\n"));
    EXPECT_EQ(DecimalSeparator, QLatin1Char(','));
    // One box in all, however many levels wrap the failure.
    ASSERT_EQ(ui.Calls().size(), 1);
    const UiCall box = ui.Calls().first();
    EXPECT_EQ(box.Kind, UiCallKind::MessageBox);
    // The first letter is a Latin O.
    EXPECT_EQ(box.Text, QStringLiteral("O") + QStringLiteral("шибка сериализации объекта"));
    EXPECT_EQ(box.Caption, QStringLiteral("Ошибка создания XML-документа"));
    EXPECT_EQ(box.Flags, MB_OK | MB_ICONWARNING);
    // The box is owned by the application's main handle.
    EXPECT_EQ(box.Owner, Application->Handle());
}

TEST_F(SerializeTest, TheModuleChoosesTheIconOfTheBox)
{
    TSerializeList::MessageBoxIcon = MB_ICONERROR;
    rec_item item;
    item.failOnRead = true;
    TStringList out;
    // The icon comes from the static MessageBoxIcon at the time of the failure; the fixture resets
    // it in TearDown.
    EXPECT_FALSE(FailureOf([&] { item.Serialize(&out); }).isEmpty());
    ASSERT_EQ(ui.Calls().size(), 1);
    EXPECT_EQ(ui.Calls().first().Flags, MB_OK | MB_ICONERROR);
}

TEST_F(SerializeTest, BaseOperationsRaiseTheirTexts)
{
    TSerializeList base;
    const struct {
        const char* name;
        std::function<void()> call;
    } cases[] = {
        {"AddNewElement", [&] { base.AddNewElement(QStringLiteral("x")); }},
        {"LoadFromDB", [&] { base.LoadFromDB(nullptr); }},
        {"SaveIntoDB", [&] { base.SaveIntoDB(nullptr); }},
        {"DeleteDB", [&] { base.DeleteDB(nullptr); }},
        {"InsertDB", [&] { base.InsertDB(nullptr); }},
        {"RenewBase", [&] { base.RenewBase(nullptr); }},
        {"ExistDB", [&] { base.ExistDB(nullptr); }},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FailureOf(c.call), QStringLiteral("Метод TSerializeList::%1 не должен использоваться.").arg(QLatin1String(c.name)));
}

TEST_F(SerializeTest, ListOfItemsKeepsOrderAndNamesItsItems)
{
    rec_root root;
    rec_item* a = root.AddItem(new rec_item);
    rec_empty b;
    // b lives on the stack and is not put in owned, so ~rec_root will not delete it.
    root.Add(&b);
    EXPECT_EQ(root.Count(), 2);
    EXPECT_EQ(root.Items(0), a);
    EXPECT_EQ(root.GetItemName(1), QStringLiteral("rec_empty"));
    // An out-of-range index throws with the index in the message.
    EXPECT_EQ(FailureOf([&] { root.Items(2); }), QStringLiteral("List index out of bounds (2)"));
    root.Delete(1);
    EXPECT_EQ(root.Count(), 1);
    root.Clear();
    EXPECT_EQ(root.Count(), 0);
    // Clear removes items from the list but leaves their parent set; a is still in owned and is
    // deleted by ~rec_root.
    EXPECT_EQ(a->GetParentList(), &root);
}
