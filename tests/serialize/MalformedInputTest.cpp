// The reader meets files from outside: malformed ones end in a wrapped
// failure (or read what they hold) and never crash, hang or recurse unbounded.
#include "SerializeFixture.h"

#include "Cp1251.h"

namespace {

class MalformedInputTest : public SerializeTest {
protected:
    QString Read(TSerializeList& record, const QString& text)
    {
        TStringList in;
        in.SetText(text);
        return FailureOf([&] { record.DeSerialize(&in); });
    }
    static QString Nested(int depth, const QString& innermost = {})
    {
        return QStringLiteral("<rec_root kod=\"1\" sum=\"0\">") + QStringLiteral("<rec_item kod=\"1\" price=\"0\">").repeated(depth)
            + innermost + QStringLiteral("</rec_item>").repeated(depth) + QStringLiteral("</rec_root>");
    }
};

} // namespace

TEST_F(MalformedInputTest, EveryTruncationOfADocumentFailsCleanly)
{
    rec_root sample;
    sample.name = QStringLiteral("имя & <x>");
    sample.AddItem(new rec_item)->note = QStringLiteral("заметка");
    TStringList written;
    sample.Serialize(&written);
    const QString whole = written.Text();

    for (qsizetype length = 0; length < whole.size(); ++length) {
        const QString part = whole.left(length);
        rec_root root;
        ui.ClearCalls();
        const QString message = Read(root, part);
        // Only a cut inside the trailing line break still gives a document.
        if (message.isEmpty()) {
            EXPECT_GE(length, whole.lastIndexOf(QLatin1Char('>')) + 1) << length;
            continue;
        }
        EXPECT_TRUE(message.startsWith(QStringLiteral("Ошибка объекта: rec_root\nМетод: DeSerialize\nСообщение: Ошибка парсера ")))
            << length;
        EXPECT_EQ(ui.Calls().size(), 1) << length;
        EXPECT_EQ(DecimalSeparator, QLatin1Char(','));
    }
}

TEST_F(MalformedInputTest, DocumentInAnotherEncodingReadsAsCodePage1251)
{
    // UTF-8 bytes taken for code page 1251 give other letters, not a failure.
    const QByteArray utf8 = QStringLiteral("<?xml version=\"1.0\" encoding=\"UTF-8\"?><rec_root kod=\"1\" sum=\"0\" name=\"Жук\"/>").toUtf8();
    rec_root root;
    EXPECT_EQ(Read(root, FromCp1251(utf8)), QString());
    EXPECT_EQ(root.name, FromCp1251(QStringLiteral("Жук").toUtf8()));

    // UTF-16 bytes hold NUL characters, which end the text early.
    const QString utf16 = FromCp1251(QByteArray(reinterpret_cast<const char*>(u"<rec_root kod=\"1\" sum=\"0\"/>"), 54));
    EXPECT_TRUE(Read(root, utf16).contains(QStringLiteral("Ошибка парсера")));
}

TEST_F(MalformedInputTest, DeepNesting)
{
    // Below the parser's depth limit every level is read, and a failure at the
    // bottom is wrapped at every level on its way up.
    rec_root root;
    const QString message = Read(root, Nested(250, QStringLiteral("<bad/>")));
    EXPECT_EQ(message.count(QStringLiteral("Метод: DeSerializeInternal")), 251);
    EXPECT_TRUE(message.contains(QStringLiteral("Метод TSerializeList::AddNewElement не должен использоваться.")));

    // Beyond it the document is refused before any record is read.
    rec_root deep;
    const QString refused = Read(deep, Nested(100000));
    EXPECT_TRUE(refused.contains(QStringLiteral("Сообщение парсера: \"Excessive depth in document: 256 use XML_PARSE_HUGE option\"")))
        << refused.left(300).toStdString();
    EXPECT_EQ(deep.Count(), 0);
}

TEST_F(MalformedInputTest, HugeValuesAreRefusedByTheParser)
{
    const struct {
        QString text;
        const char* reason;
    } cases[] = {
        {QStringLiteral("<rec_root kod=\"1\" sum=\"0\" name=\"%1\"/>").arg(QString(11'000'000, QLatin1Char('x'))), "AttValue length too long"},
        {QStringLiteral("<rec_root kod=\"1\" sum=\"0\">%1</rec_root>").arg(QString(11'000'000, QLatin1Char('x'))), "xmlSAX2Characters: huge text node"},
    };
    for (const auto& c : cases) {
        rec_root root;
        EXPECT_TRUE(Read(root, c.text).contains(QStringLiteral("Сообщение парсера: \"%1\"").arg(QLatin1String(c.reason)))) << c.reason;
    }
    // Long values under the limit are read whole; a number beyond the range of
    // a double is not a number.
    rec_root root;
    EXPECT_EQ(Read(root, QStringLiteral("<rec_root kod=\"%1\" sum=\"0\" name=\"%2\"/>").arg(QString(300, QLatin1Char('9')), QString(1'000'000, QChar(0x0416)))),
              QString());
    EXPECT_EQ(root.kod, INT_MAX);
    EXPECT_TRUE(Read(root, QStringLiteral("<rec_root kod=\"0\" sum=\"%1\"/>").arg(QString(400, QLatin1Char('9')))).endsWith(QStringLiteral("9' is not a valid floating point value\n\n\n")));
    EXPECT_EQ(root.name.size(), 1'000'000);
}

TEST_F(MalformedInputTest, EntitiesAreNeitherFetchedNorExpandedWithoutLimit)
{
    QString laughs = QStringLiteral("<!DOCTYPE rec_root [<!ENTITY l0 \"lollollollol\">");
    for (int i = 1; i < 10; ++i)
        laughs += QStringLiteral("<!ENTITY l%1 \"%2\">").arg(i).arg(QStringLiteral("&l%1;").arg(i - 1).repeated(10));
    laughs += QStringLiteral("]><rec_root kod=\"1\" sum=\"0\" name=\"&l9;\"/>");
    rec_root root;
    EXPECT_TRUE(Read(root, laughs).contains(QStringLiteral("Detected an entity reference loop")));

    rec_root external;
    EXPECT_EQ(Read(external, QStringLiteral("<!DOCTYPE rec_root [<!ENTITY e SYSTEM \"file:///etc/hostname\">]>"
                                            "<rec_root kod=\"1\" sum=\"0\">&e;</rec_root>")),
              QString());
    EXPECT_EQ(external.Text(), QString());

    rec_root internal;
    EXPECT_EQ(Read(internal, QStringLiteral("<!DOCTYPE rec_root [<!ENTITY e \"Ж&amp;\">]><rec_root kod=\"1\" sum=\"0\" name=\"[&e;]\"/>")), QString());
    EXPECT_EQ(internal.name, QStringLiteral("[Ж&]"));
}

TEST_F(MalformedInputTest, UnknownElementsAndAttributes)
{
    rec_root root;
    EXPECT_EQ(Read(root, QStringLiteral("<rec_root kod=\"1\" sum=\"0\" extra=\"1\" p:x=\"2\" xmlns:p=\"urn:p\">"
                                        "<unknown a=\"1\"><rec_item/></unknown><p:rec_item/><fio age=\"1\" x=\"1\"/></rec_root>")),
              QString());
    EXPECT_EQ(root.asked, QStringList({"unknown", "p:rec_item"}));
    EXPECT_EQ(root.Count(), 0);
}
