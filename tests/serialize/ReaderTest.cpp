/*
 * Checks that DeSerialize rebuilds a record tree from windows-1251 XML lines. It covers round
 * trips against Serialize; number, text, enumeration and character attributes; child elements
 * routed through AddNewElement; text nodes; a wrong root; and how failures are wrapped in one
 * three-line block per method and level. Every input goes through ReaderTest::Read, which puts the
 * declaration first and turns a thrown Exception into its message, so an empty result means
 * success. The fixture sets a comma as the decimal separator, and most tests assert it is still a
 * comma afterwards, even after a failure.
 */
#include "SerializeFixture.h"

#include "Cp1251.h"

#include <QFile>
#include <QTemporaryDir>
#include <climits>

namespace {

// The same declaration the writer emits as its first line, so hand-made inputs look like written
// ones.
const QString kDeclaration = QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>");

class ReaderTest : public SerializeTest {
protected:
    // Reads a document of the declaration and the given lines; the failure
    // message, or empty on success.
    QString Read(TSerializeList& record, const QStringList& body)
    {
        // The declaration becomes the first line and each body string one more line; a body string
        // may hold several lines or a whole element.
        TStringList in(QStringList{kDeclaration} + body);
        // FailureOf catches only Exception, so any other thrown type escapes and fails the test
        // instead of becoming a message.
        return FailureOf([&] { record.DeSerialize(&in); });
    }

    // The block chain of a value failing in an attribute of the root.
    QString RootAttributeError(const QString& message)
    {
        // The innermost block is GetAttributesFromXML, wrapped by DeSerializeInternal and then by
        // DeSerialize. Each block ends in "\n" after its message, so a message M ends up followed
        // by three newlines, one per level.
        return ObjectError(QStringLiteral("rec_root"), QStringLiteral("DeSerialize"),
                           ObjectError(QStringLiteral("rec_root"), QStringLiteral("DeSerializeInternal"),
                                       ObjectError(QStringLiteral("rec_root"), QStringLiteral("GetAttributesFromXML"), message)));
    }
};

QString RootElement(const QString& attributes, const QString& content = {})
{
    // The two-argument arg fills %1 and %2 in one pass, so a '%' inside the attributes is not
    // substituted again. The default empty content gives an element with no children.
    return QStringLiteral("<rec_root %1>%2</rec_root>").arg(attributes, content);
}

} // namespace

TEST_F(ReaderTest, RoundTripGivesTheSameTreeAndText)
{
    rec_root written;
    written.kod = -17;
    // This sum must read back as exactly 0.3, because the writer prints it as "0.3" (see
    // FloatsUseTheGeneralFormatWithAPoint).
    written.sum = 0.1 + 0.2;
    written.name = QStringLiteral("Строка \"в кавычках\" & <теги>\r\nвторая\tстрока");
    written.color = rcGreen;
    written.fio->name = QStringLiteral("Петров");
    written.fio->age = 51;
    for (int i = 0; i < 3; ++i) {
        rec_item* item = written.AddItem(new rec_item);
        item->kod = i;
        item->price = i * 1.25;
        item->note = QString(i, QChar(0x0416));
    }
    // Gives item 2 a child of its own, so the document has three levels and the reader must
    // recurse.
    static_cast<rec_item*>(written.Items(2))->AddNewElement(QStringLiteral("rec_item"));
    TStringList first;
    written.Serialize(&first);

    rec_root read;
    read.DropFio();
    // The constructor set the parent only for the original fio. This new object has no parent, and
    // reading still fills it through the property.
    read.fio = new rec_fio;
    read.DeSerialize(&first);

    EXPECT_EQ(read.kod, -17);
    EXPECT_EQ(read.sum, 0.3);
    EXPECT_EQ(read.name, written.name);
    EXPECT_EQ(read.color, rcGreen);
    EXPECT_EQ(read.fio->name, QStringLiteral("Петров"));
    EXPECT_EQ(read.fio->age, 51);
    ASSERT_EQ(read.Count(), 3);
    // Item 2 was written with two U+0416 characters, built by QString(i, ...) with i = 2.
    EXPECT_EQ(static_cast<rec_item*>(read.Items(2))->note, QStringLiteral("ЖЖ"));
    EXPECT_EQ(read.Items(2)->Count(), 1);
    EXPECT_EQ(read.Items(0)->GetParentList(), &read);
    // The only text nodes the writer leaves between elements are blank, and blank nodes do not
    // become Text.
    EXPECT_TRUE(read.Text().isEmpty());
    TStringList second;
    read.Serialize(&second);
    // A second write matching the first shows that the read lost nothing the writer emits.
    EXPECT_EQ(second.ToStringList(), first.ToStringList());
    EXPECT_EQ(DecimalSeparator, QLatin1Char(','));
    EXPECT_TRUE(ui.Calls().isEmpty());
}

TEST_F(ReaderTest, ReadsAFileWrittenInCodePage1251WhateverItsDeclarationSays)
{
    QTemporaryDir dir;
    const QString fileName = dir.filePath(QStringLiteral("rec.xml"));
    // The bytes are always code page 1251, whatever encoding the declaration names. Each pass must
    // still give the original letters, so the declared encoding does not decide how the file is
    // read.
    for (const char* encoding : {"windows-1251", "UTF-8", "ISO-8859-1"}) {
        // Reopened with Truncate in each pass, so a shorter declaration leaves no tail from the
        // previous one.
        QFile file(fileName);
        ASSERT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write("<?xml version=\"1.0\" encoding=\"" + QByteArray(encoding) + "\"?>\r\n");
        file.write(ToCp1251(RootElement(QStringLiteral("kod=\"1\" sum=\"2\" name=\"Цена №5\""))));
        file.close();

        TStringList in;
        in.LoadFromFile(fileName);
        rec_root root;
        root.DeSerialize(&in);
        EXPECT_EQ(root.name, QStringLiteral("Цена №5")) << encoding;
    }
}

TEST_F(ReaderTest, IntegerAttributes)
{
    // The expected values show the text is read as a floating value and cut toward zero ("-12.9"
    // gives -12). Blank text gives 0, and results beyond the int range are clamped ("3000000000"
    // gives INT_MAX).
    const struct {
        const char* text;
        int value;
    } cases[] = {
        {"12", 12},          {"12.9", 12},       {"-12.9", -12},          {"", 0},
        {"   ", 0},          {"\t\r\n", 0},      {" 7 ", 7},              {"1E3", 1000},
        {"1E-5", 0},         {"3000000000", INT_MAX}, {"-1e300", INT_MIN}, {"+4", 4},
    };
    for (const auto& c : cases) {
        rec_root root;
        // The 99 sentinel makes the cases that expect 0 prove the attribute was applied, not
        // skipped.
        root.kod = 99;
        EXPECT_EQ(Read(root, {RootElement(QStringLiteral("kod=\"%1\" sum=\"0\"").arg(QLatin1String(c.text)))}), QString()) << c.text;
        EXPECT_EQ(root.kod, c.value) << c.text;
    }
}

TEST_F(ReaderTest, FloatAttributes)
{
    const struct {
        const char* text;
        double value;
    } cases[] = {
        {"0.5", 0.5}, {"1E-5", 0.00001}, {"-2.25", -2.25}, {"", 0},      {" ", 0}, {"1234567.125", 1234567.125},
        {"5", 5},     {".5", 0.5},       {"-.5", -0.5},    {"1.", 1},    {"0.1", 0.1}, {"12345678901234567890123456789012345.5", 1.2345678901234568e34},
    };
    for (const auto& c : cases) {
        rec_root root;
        // Sentinel as in IntegerAttributes, so blank text is shown to set 0.
        root.sum = 99;
        EXPECT_EQ(Read(root, {RootElement(QStringLiteral("kod=\"0\" sum=\"%1\"").arg(QLatin1String(c.text)))}), QString()) << c.text;
        EXPECT_EQ(root.sum, c.value) << c.text;
    }
}

TEST_F(ReaderTest, NumberFailures)
{
    const struct {
        const char* attributes;
        const char* message;
    } cases[] = {
        {R"(kod="1" sum="0,5")", "'0,5' is not a valid floating point value"},
        {R"(kod="x1" sum="0")", "'x1' is not a valid floating point value"},
        {R"(kod=" 1 2 " sum="0")", "' 1 2 ' is not a valid floating point value"},
        {R"(sum="0")", "Could not convert variant of type (Null) into type (String)"},
        {R"(kod="1")", "Could not convert variant of type (Null) into type (String)"},
        {R"(kod="-" sum="0")", "'-' is not a valid floating point value"},
        {R"(kod="." sum="0")", "'.' is not a valid floating point value"},
        {R"(kod="1-" sum="0")", "'1-' is not a valid floating point value"},
        {R"(kod="1.2.3" sum="0")", "'1.2.3' is not a valid floating point value"},
        {R"(kod="0" sum="1e")", "'1e' is not a valid floating point value"},
    };
    for (const auto& c : cases) {
        rec_root root;
        EXPECT_EQ(Read(root, {RootElement(QString::fromUtf8(c.attributes))}), RootAttributeError(QString::fromUtf8(c.message)))
            << c.attributes;
        // The separator must be restored even when the read throws.
        EXPECT_EQ(DecimalSeparator, QLatin1Char(','));
    }
    // Attribute failures show no message box; only parse errors do
    // (ParseErrorShowsABoxAndIsWrappedOnce).
    EXPECT_TRUE(ui.Calls().isEmpty());
}

TEST_F(ReaderTest, TextAttributesAbsentKeepPresentEmptyClear)
{
    rec_root root;
    root.fio->name = QStringLiteral("прежнее");
    // name="" clears the default "начало", while fio has no name attribute, so its earlier name
    // must survive and only age changes.
    EXPECT_EQ(Read(root, {RootElement(QStringLiteral("kod=\"1\" sum=\"0\" name=\"\""), QStringLiteral("<fio age=\"3\"/>"))}), QString());
    EXPECT_EQ(root.name, QString());
    EXPECT_EQ(root.fio->name, QStringLiteral("прежнее"));
    EXPECT_EQ(root.fio->age, 3);
}

TEST_F(ReaderTest, EnumerationNamesMatchInAnyCase)
{
    for (const char* name : {"rcBlue", "RCBLUE", "rcblue", "rCbLuE"}) {
        rec_root root;
        EXPECT_EQ(Read(root, {RootElement(QStringLiteral("kod=\"0\" sum=\"0\" color=\"%1\"").arg(QLatin1String(name)))}), QString());
        EXPECT_EQ(root.color, rcBlue) << name;
    }
    // A name outside the enumeration's list fails inside the root's attribute chain.
    rec_root root;
    EXPECT_EQ(Read(root, {RootElement(QStringLiteral("kod=\"0\" sum=\"0\" color=\"rcPink\""))}),
              RootAttributeError(QStringLiteral("Invalid property element: rcPink")));
}

TEST_F(ReaderTest, OtherKindsReadTheirValues)
{
    rec_kinds kinds;
    // ch="223.7" is cut to 223 and taken as a code page 1251 code, giving U+042F. wch="1071" is a
    // Unicode code, which is the same letter. var keeps the text "0.5" as a string variant, and
    // the unknown "other" is ignored.
    TStringList in(QStringList{kDeclaration, QStringLiteral("<rec_kinds ch=\"223.7\" wch=\"1071\" wide=\"Ж\" var=\"0.5\" other=\"x\"/>")});
    kinds.DeSerialize(&in);
    EXPECT_EQ(kinds.ch, QChar(0x042F));
    EXPECT_EQ(kinds.wch, QChar(0x042F));
    EXPECT_EQ(kinds.wide, QStringLiteral("Ж"));
    EXPECT_EQ(kinds.var, QVariant(QStringLiteral("0.5")));

    // Codes are limited to the range of the character type.
    TStringList limits(QStringList{kDeclaration, QStringLiteral("<rec_kinds ch=\"300\" wch=\"-5\"/>")});
    // ch 300 is clamped to 255, which code page 1251 maps to U+044F. wch -5 is clamped to 0.
    kinds.DeSerialize(&limits);
    EXPECT_EQ(kinds.ch, QChar(0x044F));
    EXPECT_EQ(kinds.wch, QChar(0));
}

TEST_F(ReaderTest, ChildElements)
{
    rec_root root;
    // Unknown attributes are ignored; the second "fio" and "skip" go to
    // AddNewElement, which leaves them out with all they hold.
    EXPECT_EQ(Read(root, {QStringLiteral("<rec_root kod=\"1\" sum=\"2\" unknown=\"?\">"),
                          QStringLiteral("<rec_item kod=\"1\" price=\"0\"/>"),
                          QStringLiteral("<fio name=\"первый\" age=\"1\"/>"),
                          QStringLiteral("<fio name=\"второй\" age=\"2\"/>"),
                          QStringLiteral("<skip><rec_item kod=\"не число\"/><bad/></skip>"),
                          QStringLiteral("<!-- comment --><?pi data?><![CDATA[cdata]]>"),
                          QStringLiteral("<rec_item kod=\"2\" price=\"0\"/>"),
                          QStringLiteral("</rec_root>")}),
              QString());
    // The first fio fills the property. The second reaches AddNewElement, and rec_root's nullptr
    // return makes the reader skip it, so "второй" never arrives.
    EXPECT_EQ(root.fio->name, QStringLiteral("первый"));
    // Comments, processing instructions and CDATA are not elements, so they are never asked for.
    // The rec_item and bad inside skip are absent because the whole skipped subtree is passed over
    // unread.
    EXPECT_EQ(root.asked, QStringList({"rec_item", "fio", "skip", "rec_item"}));
    ASSERT_EQ(root.Count(), 2);
    EXPECT_EQ(static_cast<rec_item*>(root.Items(1))->kod, 2);
    // The CDATA section does not become Text either.
    EXPECT_TRUE(root.Text().isEmpty());
}

TEST_F(ReaderTest, TextTakesTheLastTextNode)
{
    rec_root root;
    EXPECT_EQ(Read(root, {RootElement(QStringLiteral("kod=\"0\" sum=\"0\""),
                                      QStringLiteral("первый<rec_item kod=\"1\" price=\"0\"/> второй &amp; \r\n  <rec_item kod=\"1\" price=\"0\"/>\r\n  "))}),
              QString());
    // The trailing "\r\n  " node is blank and passed over, so the last non-blank node is taken
    // whole, trailing spaces included. The parser turns its CR LF into LF and &amp; into &.
    EXPECT_EQ(root.Text(), QStringLiteral(" второй & \n  "));
    EXPECT_EQ(root.Count(), 2);
}

TEST_F(ReaderTest, WrongRootFillsNothing)
{
    rec_root root;
    root.kod = 7;
    EXPECT_EQ(Read(root, {QStringLiteral("<rec_item kod=\"1\" sum=\"2\"/>")}),
              QStringLiteral("Ошибка объекта: rec_root\n"
                             "Метод: DeSerialize\n"
                             "Сообщение: Ошибка объекта: rec_root\n"
                             "Метод: DeSerialize\n"
                             "Сообщение: Тип документа не соответствует загружаемому объекту\n"
                             "\n"));
    // The root name is checked before any attribute is read, so kod keeps 7.
    EXPECT_EQ(root.kod, 7);
    EXPECT_EQ(DecimalSeparator, QLatin1Char(','));
    // Letter case counts.
    EXPECT_FALSE(Read(root, {QStringLiteral("<REC_ROOT kod=\"1\" sum=\"2\"/>")}).isEmpty());
    // A wrong root is a plain failure, with no message box.
    EXPECT_TRUE(ui.Calls().isEmpty());
}

TEST_F(ReaderTest, FailureInsideTheTreeNamesThePathFromTheRoot)
{
    rec_root root;
    EXPECT_EQ(Read(root, {QStringLiteral("<rec_root kod=\"1\" sum=\"2\">"),
                          QStringLiteral("<rec_item kod=\"1\" price=\"0\"><rec_item kod=\"2\" price=\"0\"><bad/></rec_item></rec_item>"),
                          QStringLiteral("</rec_root>")}),
              QStringLiteral("Ошибка объекта: rec_root\n"
                             "Метод: DeSerialize\n"
                             "Сообщение: Ошибка объекта: rec_root\n"
                             "Метод: DeSerializeInternal\n"
                             "Сообщение: Ошибка объекта: rec_item\n"
                             "Метод: DeSerializeInternal\n"
                             "Сообщение: Ошибка объекта: rec_item\n"
                             "Метод: DeSerializeInternal\n"
                             "Сообщение: Метод TSerializeList::AddNewElement не должен использоваться.\n"
                             "\n"
                             "\n"
                             "\n"));
    // What was read before the failure stays.
    ASSERT_EQ(root.Count(), 1);
    // The outer item and its nested item were added before <bad/> reached the base AddNewElement,
    // which throws, and nothing added earlier is removed.
    EXPECT_EQ(root.Items(0)->Count(), 1);

    // A record held in a property is wrapped by its holder's GetAttributesFromXML too.
    rec_root holder;
    // Errors inside a property object appear within the holder's attribute chain, as three more
    // blocks beneath GetAttributesFromXML.
    EXPECT_EQ(Read(holder, {RootElement(QStringLiteral("kod=\"1\" sum=\"2\""), QStringLiteral("<fio age=\"x\"/>"))}),
              RootAttributeError(ObjectError(QStringLiteral("rec_fio"), QStringLiteral("DeSerializeInternal"),
                                             ObjectError(QStringLiteral("rec_fio"), QStringLiteral("GetAttributesFromXML"),
                                                         QStringLiteral("'x' is not a valid floating point value")))));
    EXPECT_EQ(DecimalSeparator, QLatin1Char(','));
}

TEST_F(ReaderTest, ParseErrorShowsABoxAndIsWrappedOnce)
{
    // The fixture's TearDown puts the warning icon back, so this change does not reach other
    // tests.
    TSerializeList::MessageBoxIcon = MB_ICONERROR;
    rec_root root;
    const QString parseError = QStringLiteral("Ошибка парсера 76\n"
                                              "Документ:  \n"
                                              "Строка 3 Позиция 30\n"
                                              "Сообщение парсера: \"Opening and ending tag mismatch: rec_item line 3 and rec_root\"\n"
                                              "Источник: \"<rec_item kod=\"1\"></rec_root>\"");
    EXPECT_EQ(Read(root, {QStringLiteral("<rec_root kod=\"1\" sum=\"2\">"), QStringLiteral("<rec_item kod=\"1\"></rec_root>")}),
              ObjectError(QStringLiteral("rec_root"), QStringLiteral("DeSerialize"), parseError));
    EXPECT_EQ(DecimalSeparator, QLatin1Char(','));
    ASSERT_EQ(ui.Calls().size(), 1);
    const UiCall box = ui.Calls().first();
    EXPECT_EQ(box.Text, parseError);
    EXPECT_EQ(box.Caption, QStringLiteral("Ошибка загрузки XML-документа"));
    EXPECT_EQ(box.Flags, MB_OK | MB_ICONERROR);
    EXPECT_EQ(root.kod, 0);
}
