#include "XmlDom.h"

#include "SysUtils.h"

#include <libxml/parser.h>
#include <libxml/tree.h>
#include <libxml/xmlerror.h>

#include <QStringEncoder>
#include <QVarLengthArray>

#include <cstring>
#include <memory>

namespace {

// UTF-8 of a text for one libxml2 call; names and short values stay off the heap.
class Utf8 {
public:
    explicit Utf8(const QString& text)
    {
        QStringEncoder encoder(QStringEncoder::Utf8, QStringConverter::Flag::Stateless);
        FBytes.resize(encoder.requiredSpace(text.size()) + 1);
        const qsizetype length = encoder.appendToBuffer(FBytes.data(), text) - FBytes.data();
        FBytes.resize(length + 1);
        FBytes[length] = 0;
    }
    const xmlChar* Data() const { return reinterpret_cast<const xmlChar*>(FBytes.constData()); }
    int Size() const { return int(FBytes.size() - 1); }

private:
    QVarLengthArray<char, 256> FBytes;
};

QString fromXml(const xmlChar* text) { return QString::fromUtf8(reinterpret_cast<const char*>(text)); }

// Takes a string that libxml2 allocated for the caller.
QString takeXml(xmlChar* text)
{
    QString result = fromXml(text);
    xmlFree(text);
    return result;
}

// libxml2 reports a failed allocation with a null result.
template <class T>
T* checked(T* created)
{
    if (created == nullptr)
        throw Exception(QStringLiteral("Out of memory"));
    return created;
}

// Links without xmlAddChild, which would merge adjacent text nodes: a record
// element keeps each line feed as a node of its own.
xmlNode* appendLast(xmlNode* parent, xmlNode* node)
{
    node->parent = parent;
    node->prev = parent->last;
    if (parent->last != nullptr)
        parent->last->next = node;
    else
        parent->children = node;
    parent->last = node;
    return node;
}

bool isWhiteSpaceOnly(const xmlChar* text)
{
    for (; text != nullptr && *text != 0; ++text)
        if (*text != ' ' && *text != '\t' && *text != '\r' && *text != '\n')
            return false;
    return true;
}

// Walks the tree without recursion: a deep document must not exhaust the stack.
void dropWhiteSpaceText(xmlDoc* doc)
{
    xmlNode* node = doc->children;
    while (node != nullptr) {
        xmlNode* next = nullptr;
        if (node->type == XML_ELEMENT_NODE && node->children != nullptr) {
            next = node->children;
        } else {
            for (xmlNode* up = node; up != nullptr && next == nullptr; up = up->parent == reinterpret_cast<xmlNode*>(doc) ? nullptr : up->parent)
                next = up->next;
        }
        if (node->type == XML_TEXT_NODE && isWhiteSpaceOnly(node->content)) {
            xmlUnlinkNode(node);
            xmlFreeNode(node);
        }
        node = next;
    }
}

struct TFirstError {
    bool Seen = false;
    int Code = 0;
    int Line = 0;
    int Column = 0;
    QString Message;
};

// Keeps the first error; later ones follow from it.
void collectError(void* context, xmlErrorPtr error)
{
    auto* ctxt = static_cast<xmlParserCtxt*>(context);
    auto* first = static_cast<TFirstError*>(ctxt->_private);
    if (first->Seen || error == nullptr || error->level < XML_ERR_ERROR)
        return;
    first->Seen = true;
    first->Code = error->code;
    first->Line = error->line;
    first->Column = error->int2;
    first->Message = QString::fromUtf8(error->message).trimmed();
}

// The line of the text with the given number (counted by line feeds, as the
// parser counts), without its line break.
QString sourceLine(qsizetype pieceCount, const std::function<QString(qsizetype)>& piece, int line)
{
    if (line < 1)
        return {};
    QString found;
    int current = 1;
    for (qsizetype i = 0; i < pieceCount && current <= line; ++i) {
        const QString text = piece(i);
        qsizetype start = 0;
        while (current < line && start <= text.size()) {
            const qsizetype feed = text.indexOf(QLatin1Char('\n'), start);
            if (feed < 0)
                break;
            ++current;
            start = feed + 1;
        }
        if (current < line)
            continue;
        const qsizetype feed = text.indexOf(QLatin1Char('\n'), start);
        found += text.mid(start, feed < 0 ? -1 : feed - start);
        if (feed >= 0)
            break;
    }
    if (found.endsWith(QLatin1Char('\r')))
        found.chop(1);
    return found;
}

// Hands a text given as pieces to the parser as UTF-8, a buffer at a time, so
// no encoded copy of the whole text is made. The text ends at a NUL
// character, as the parser ends a text held in memory there.
class Utf8Reader {
public:
    Utf8Reader(qsizetype pieceCount, const std::function<QString(qsizetype)>& piece)
        : FPieceCount(pieceCount), FPiece(piece)
    {
    }

    static int Read(void* context, char* buffer, int length)
    {
        return static_cast<Utf8Reader*>(context)->Fill(buffer, length);
    }
    static int Close(void*) { return 0; }

private:
    int Fill(char* buffer, int length)
    {
        int filled = 0;
        while (filled < length) {
            if (FPendingAt == FPending.size() && !Encode())
                break;
            const int count = int(qMin<qsizetype>(length - filled, FPending.size() - FPendingAt));
            std::memcpy(buffer + filled, FPending.constData() + FPendingAt, size_t(count));
            FPendingAt += count;
            filled += count;
        }
        return filled;
    }

    // Encodes the next slice of text into the pending bytes; false at the end.
    bool Encode()
    {
        constexpr qsizetype sliceChars = 1 << 14;
        while (!FEnded && FAt == FText.size()) {
            if (FNext == FPieceCount)
                return false;
            FText = FPiece(FNext++);
            FAt = 0;
        }
        if (FEnded)
            return false;
        QStringView slice = QStringView(FText).mid(FAt, sliceChars);
        FAt += slice.size();
        if (const qsizetype nul = slice.indexOf(QChar(0)); nul >= 0) {
            slice = slice.left(nul);
            FEnded = true;
        }
        FPending.resize(FEncoder.requiredSpace(slice.size()));
        FPending.resize(FEncoder.appendToBuffer(FPending.data(), slice) - FPending.data());
        FPendingAt = 0;
        return !FPending.isEmpty() || !FEnded;
    }

    qsizetype FPieceCount;
    const std::function<QString(qsizetype)>& FPiece;
    qsizetype FNext = 0;
    QString FText;
    qsizetype FAt = 0;
    bool FEnded = false;
    QStringEncoder FEncoder{QStringEncoder::Utf8};
    QByteArray FPending;
    qsizetype FPendingAt = 0;
};

struct ParserContextDeleter {
    void operator()(xmlParserCtxt* ctxt) const { xmlFreeParserCtxt(ctxt); }
};

struct BufferDeleter {
    void operator()(xmlBuffer* buffer) const { xmlBufferFree(buffer); }
};

} // namespace

TXmlNodeKind TXmlNode::Kind() const
{
    switch (FNode->type) {
    case XML_ELEMENT_NODE: return TXmlNodeKind::Element;
    case XML_TEXT_NODE: return TXmlNodeKind::Text;
    case XML_CDATA_SECTION_NODE: return TXmlNodeKind::CData;
    case XML_COMMENT_NODE: return TXmlNodeKind::Comment;
    case XML_PI_NODE: return TXmlNodeKind::ProcessingInstruction;
    default: return TXmlNodeKind::Other;
    }
}

QString TXmlNode::NodeName() const
{
    switch (FNode->type) {
    case XML_ELEMENT_NODE:
        if (FNode->ns != nullptr && FNode->ns->prefix != nullptr)
            return fromXml(FNode->ns->prefix) + QLatin1Char(':') + fromXml(FNode->name);
        return fromXml(FNode->name);
    case XML_TEXT_NODE: return QStringLiteral("#text");
    case XML_CDATA_SECTION_NODE: return QStringLiteral("#cdata-section");
    case XML_COMMENT_NODE: return QStringLiteral("#comment");
    default: return FNode->name != nullptr ? fromXml(FNode->name) : QString();
    }
}

QString TXmlNode::Text() const
{
    if (FNode->type == XML_TEXT_NODE || FNode->type == XML_COMMENT_NODE || FNode->type == XML_CDATA_SECTION_NODE)
        return fromXml(FNode->content);
    xmlChar* content = xmlNodeGetContent(FNode);
    return content != nullptr ? takeXml(content) : QString();
}

void TXmlNode::SetText(const QString& text)
{
    const Utf8 utf8(text);
    xmlNode* node = checked(xmlNewDocTextLen(FNode->doc, utf8.Data(), utf8.Size()));
    xmlNode* old = FNode->children;
    FNode->children = FNode->last = nullptr;
    while (old != nullptr) {
        xmlNode* next = old->next;
        old->parent = old->prev = old->next = nullptr;
        xmlFreeNode(old);
        old = next;
    }
    appendLast(FNode, node);
}

TXmlNode TXmlNode::FirstChild() const { return TXmlNode(FNode->children); }

TXmlNode TXmlNode::NextSibling() const { return TXmlNode(FNode->next); }

TXmlNode TXmlNode::AppendElement(const QString& name)
{
    return TXmlNode(appendLast(FNode, checked(xmlNewDocNode(FNode->doc, nullptr, Utf8(name).Data(), nullptr))));
}

void TXmlNode::AppendText(const QString& text)
{
    const Utf8 utf8(text);
    appendLast(FNode, checked(xmlNewDocTextLen(FNode->doc, utf8.Data(), utf8.Size())));
}

void TXmlNode::AppendComment(const QString& text)
{
    appendLast(FNode, checked(xmlNewDocComment(FNode->doc, Utf8(text).Data())));
}

TXmlNode TXmlNode::RemoveChild(TXmlNode child)
{
    if (child.FNode == nullptr || child.FNode->parent != FNode)
        throw Exception(QStringLiteral("The node is not a child of this node"));
    xmlUnlinkNode(child.FNode);
    static_cast<TXmlDocument*>(FNode->doc->_private)->KeepDetached(child.FNode);
    return child;
}

std::optional<QString> TXmlNode::Attribute(const QString& name) const
{
    const Utf8 utf8(name);
    const xmlAttr* attribute = xmlHasNsProp(FNode, utf8.Data(), nullptr);
    // The common value of one text node is read in place.
    if (attribute != nullptr && attribute->type == XML_ATTRIBUTE_NODE && attribute->children != nullptr
        && attribute->children->next == nullptr && attribute->children->type == XML_TEXT_NODE)
        return fromXml(attribute->children->content);
    xmlChar* value = xmlGetNoNsProp(FNode, utf8.Data());
    if (value == nullptr)
        return std::nullopt;
    return takeXml(value);
}

void TXmlNode::SetAttribute(const QString& name, const QString& value)
{
    checked(xmlSetNsProp(FNode, nullptr, Utf8(name).Data(), Utf8(value).Data()));
}

TXmlDocument::TXmlDocument()
{
    Reset(checked(xmlNewDoc(BAD_CAST "1.0")));
    // Element and attribute names repeat in every record: keep one copy each.
    FDoc->dict = checked(xmlDictCreate());
}

TXmlDocument::~TXmlDocument() { Reset(nullptr); }

void TXmlDocument::Reset(xmlDoc* doc)
{
    for (xmlNode* node : FDetached)
        xmlFreeNode(node);
    FDetached.clear();
    if (FDoc != nullptr)
        xmlFreeDoc(FDoc);
    FDoc = doc;
    if (FDoc == nullptr)
        return;
    FDoc->_private = this;
    // Without an encoding libxml2 prints non-ASCII attribute values as
    // character references; the text must keep its letters.
    if (FDoc->encoding == nullptr)
        FDoc->encoding = checked(xmlStrdup(BAD_CAST "UTF-8"));
}

TXmlNode TXmlDocument::DocumentElement() const { return TXmlNode(xmlDocGetRootElement(FDoc)); }

TXmlNode TXmlDocument::CreateDocumentElement(const QString& name)
{
    xmlNode* root = checked(xmlNewDocNode(FDoc, nullptr, Utf8(name).Data(), nullptr));
    if (xmlNode* old = xmlDocSetRootElement(FDoc, root))
        xmlFreeNode(old);
    return TXmlNode(root);
}

QString TXmlDocument::Xml() const
{
    std::unique_ptr<xmlBuffer, BufferDeleter> buffer(checked(xmlBufferCreate()));
    for (xmlNode* node = FDoc->children; node != nullptr; node = node->next) {
        if (node != FDoc->children)
            xmlBufferCCat(buffer.get(), "\n");
        if (xmlNodeDump(buffer.get(), FDoc, node, 0, 0) < 0)
            throw Exception(QStringLiteral("Out of memory"));
    }
    return QString::fromUtf8(reinterpret_cast<const char*>(xmlBufferContent(buffer.get())), xmlBufferLength(buffer.get()));
}

bool TXmlDocument::LoadXml(const QString& text)
{
    return LoadXml(1, [&text](qsizetype) { return text; });
}

bool TXmlDocument::LoadXml(qsizetype pieceCount, const std::function<QString(qsizetype)>& piece)
{
    FParseError = {};
    Reset(checked(xmlNewDoc(BAD_CAST "1.0")));
    std::unique_ptr<xmlParserCtxt, ParserContextDeleter> ctxt(checked(xmlNewParserCtxt()));
    TFirstError first;
    ctxt->_private = &first;
    ctxt->sax->serror = collectError;
    Utf8Reader reader(pieceCount, piece);
    // The text arrives decoded already: the declared encoding must not recode it.
    xmlDoc* parsed = xmlCtxtReadIO(ctxt.get(), Utf8Reader::Read, Utf8Reader::Close, &reader, nullptr, "UTF-8",
                                   XML_PARSE_NONET | XML_PARSE_IGNORE_ENC);
    if (parsed != nullptr && !first.Seen && ctxt->wellFormed) {
        Reset(parsed);
        dropWhiteSpaceText(FDoc);
        return true;
    }
    if (parsed != nullptr)
        xmlFreeDoc(parsed);
    FParseError.ErrorCode = first.Seen ? first.Code : XML_ERR_INTERNAL_ERROR;
    FParseError.Line = first.Line;
    FParseError.LinePos = first.Column;
    FParseError.Reason = first.Message;
    FParseError.SrcText = sourceLine(pieceCount, piece, first.Line);
    return false;
}
