#include "QtPrinters.h"
#include "SysUtils.h"
#include "XmlDom.h"

#include <gtest/gtest.h>

namespace {

QStringList ChildNames(TXmlNode node)
{
    QStringList names;
    for (TXmlNode child = node.FirstChild(); !child.IsNull(); child = child.NextSibling())
        names << child.NodeName();
    return names;
}

} // namespace

TEST(XmlDomTest, ParsingDropsWhiteSpaceOnlyTextAtEveryDepth)
{
    TXmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(QStringLiteral("<?xml version=\"1.0\"?>\r\n<a>\r\n  <b> x </b>\n\t<c>  <d/>\r\n</c> <![CDATA[ ]]>  <!-- -->\n</a>\r\n")));
    const TXmlNode a = doc.DocumentElement();
    EXPECT_EQ(ChildNames(a), QStringList({"b", "c", "#cdata-section", "#comment"}));
    EXPECT_EQ(a.FirstChild().Text(), QStringLiteral(" x "));
    EXPECT_EQ(ChildNames(a.FirstChild().NextSibling()), QStringList({"d"}));
}

TEST(XmlDomTest, AttributesTellAbsentFromEmpty)
{
    TXmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(QStringLiteral("<a xmlns:p=\"urn:p\" empty=\"\" v=\"1 &amp; &#x416;\" p:ns=\"x\"/>")));
    const TXmlNode a = doc.DocumentElement();
    EXPECT_EQ(a.Attribute(QStringLiteral("empty")), std::optional<QString>(QString()));
    EXPECT_EQ(a.Attribute(QStringLiteral("v")), std::optional<QString>(QStringLiteral("1 & Ж")));
    EXPECT_EQ(a.Attribute(QStringLiteral("missing")), std::nullopt);
    // A prefixed attribute is not the attribute of its local name.
    EXPECT_EQ(a.Attribute(QStringLiteral("ns")), std::nullopt);
}

TEST(XmlDomTest, BuildingAndPrinting)
{
    TXmlDocument doc;
    TXmlNode root = doc.CreateDocumentElement(QStringLiteral("root"));
    root.SetAttribute(QStringLiteral("a"), QStringLiteral("Я \"<&>\"\n"));
    root.SetAttribute(QStringLiteral("a"), QStringLiteral("второе"));
    root.AppendText(QStringLiteral("\n"));
    root.AppendText(QStringLiteral("\n"));
    TXmlNode child = root.AppendElement(QStringLiteral("child"));
    child.AppendComment(QStringLiteral("c"));
    child.AppendElement(QStringLiteral("x"));
    // Line feeds appended one after another stay separate nodes.
    EXPECT_EQ(ChildNames(root), QStringList({"#text", "#text", "child"}));
    EXPECT_EQ(doc.Xml(), QStringLiteral("<root a=\"второе\">\n\n<child><!--c--><x/></child></root>"));

    child.SetText(QStringLiteral("a<b & &amp;"));
    EXPECT_EQ(ChildNames(child), QStringList({"#text"}));
    EXPECT_EQ(child.Text(), QStringLiteral("a<b & &amp;"));
    EXPECT_EQ(doc.Xml(), QStringLiteral("<root a=\"второе\">\n\n<child>a&lt;b &amp; &amp;amp;</child></root>"));
}

TEST(XmlDomTest, RemovedChildStaysUsable)
{
    TXmlDocument doc;
    ASSERT_TRUE(doc.LoadXml(QStringLiteral("<a><b k=\"1\"><c/></b><d/></a>")));
    TXmlNode a = doc.DocumentElement();
    const TXmlNode b = a.RemoveChild(a.FirstChild());
    EXPECT_EQ(ChildNames(a), QStringList({"d"}));
    EXPECT_EQ(b.Attribute(QStringLiteral("k")), std::optional<QString>(QStringLiteral("1")));
    EXPECT_EQ(ChildNames(b), QStringList({"c"}));
    EXPECT_TRUE(b.NextSibling().IsNull());
    EXPECT_THROW(a.RemoveChild(b), Exception);
}

TEST(XmlDomTest, ParseErrors)
{
    const struct {
        QString text;
        int code;
        int line;
        int linePos;
        const char* reason;
        QString srcText;
    } cases[] = {
        {QString(), 4, 1, 1, "Document is empty", QString()},
        {QStringLiteral("<a>\r\n<b></a>\r\n"), 76, 2, 8, "Opening and ending tag mismatch: b line 2 and a", QStringLiteral("<b></a>")},
        {QStringLiteral("<a>\r\n<b>"), 77, 2, 4, "Premature end of data in tag b line 2", QStringLiteral("<b>")},
        {QStringLiteral("<a x='1' x='2'/>"), 42, 1, 15, "Attribute x redefined", QStringLiteral("<a x='1' x='2'/>")},
        {QStringLiteral("<a><p:b/></a>"), 201, 1, 8, "Namespace prefix p on b is not defined", QStringLiteral("<a><p:b/></a>")},
        // The parser ends the text at a NUL character.
        {QStringLiteral("<a>") + QChar(0) + QStringLiteral("</a>"), 77, 1, 4, "Premature end of data in tag a line 1", QStringLiteral("<a>") + QChar(0) + QStringLiteral("</a>")},
        {QStringLiteral("<a/><b/>"), 5, 1, 5, "Extra content at the end of the document", QStringLiteral("<a/><b/>")},
    };
    for (const auto& c : cases) {
        TXmlDocument doc;
        EXPECT_FALSE(doc.LoadXml(c.text)) << c.reason;
        const TXmlParseError& error = doc.ParseError();
        EXPECT_EQ(error.ErrorCode, c.code) << c.reason;
        EXPECT_EQ(error.Url, QString());
        EXPECT_EQ(error.Line, c.line) << c.reason;
        EXPECT_EQ(error.LinePos, c.linePos) << c.reason;
        EXPECT_EQ(error.Reason, QLatin1String(c.reason));
        EXPECT_EQ(error.SrcText, c.srcText) << c.reason;
        EXPECT_TRUE(doc.DocumentElement().IsNull());
    }
}

TEST(XmlDomTest, DeclaredEncodingDoesNotRecodeTheText)
{
    for (const char* encoding : {"windows-1251", "UTF-16", "koi8-r", "no-such-encoding"}) {
        TXmlDocument doc;
        ASSERT_TRUE(doc.LoadXml(QStringLiteral("<?xml version=\"1.0\" encoding=\"%1\"?><a v=\"Жук\"/>").arg(QLatin1String(encoding)))) << encoding;
        EXPECT_EQ(doc.DocumentElement().Attribute(QStringLiteral("v")), std::optional<QString>(QStringLiteral("Жук"))) << encoding;
    }
}

TEST(XmlDomTest, NestingDeeperThanTheParserLimitIsAParseError)
{
    TXmlDocument doc;
    EXPECT_TRUE(doc.LoadXml(QStringLiteral("<a>").repeated(250) + QStringLiteral("</a>").repeated(250)));
    EXPECT_FALSE(doc.LoadXml(QStringLiteral("<a>").repeated(100000) + QStringLiteral("</a>").repeated(100000)));
    EXPECT_EQ(doc.ParseError().ErrorCode, 1);
    EXPECT_TRUE(doc.ParseError().Reason.startsWith(QStringLiteral("Excessive depth in document: 256")));
}
