#pragma once
// The XML DOM on libxml2: a document of elements, attributes, text and comment
// nodes that prints itself without a declaration and parses from a string,
// reporting the first error the way the record reader shows it.
#include <QString>
#include <functional>
#include <optional>
#include <vector>

struct _xmlDoc;
struct _xmlNode;

enum class TXmlNodeKind { Element, Text, CData, Comment, ProcessingInstruction, Other };

// A view of a node; the document owns the node (removed nodes included), so a
// view must not outlive its document.
class TXmlNode {
public:
    TXmlNode() = default;
    explicit TXmlNode(_xmlNode* node) : FNode(node) {}

    bool IsNull() const { return FNode == nullptr; }
    TXmlNodeKind Kind() const;
    // Qualified name of an element ("p:name" with a prefix); "#text" etc. otherwise.
    QString NodeName() const;
    // All text below the node (its own content for a text or comment node).
    QString Text() const;
    // Replaces every child node with one text node; attributes stay.
    void SetText(const QString& text);

    TXmlNode FirstChild() const;
    TXmlNode NextSibling() const;
    // Each creates the node and appends it as the last child.
    TXmlNode AppendElement(const QString& name);
    void AppendText(const QString& text);
    void AppendComment(const QString& text);
    // Unlinks a child; the node stays alive, owned by the document.
    TXmlNode RemoveChild(TXmlNode child);

    // The value of the attribute without namespace, or nullopt when the element
    // has none of that name (an empty value is a present attribute).
    std::optional<QString> Attribute(const QString& name) const;
    // Creates the attribute when missing, then gives it the value.
    void SetAttribute(const QString& name, const QString& value);

    bool operator==(const TXmlNode& other) const { return FNode == other.FNode; }

private:
    _xmlNode* FNode = nullptr;
};

struct TXmlParseError {
    int ErrorCode = 0;
    QString Url;
    int Line = 0;
    int LinePos = 0;
    QString Reason;
    QString SrcText;
};

class TXmlDocument {
public:
    TXmlDocument();
    ~TXmlDocument();
    TXmlDocument(const TXmlDocument&) = delete;
    TXmlDocument& operator=(const TXmlDocument&) = delete;

    TXmlNode DocumentElement() const;
    // Creates the document element, replacing any earlier one.
    TXmlNode CreateDocumentElement(const QString& name);
    // The top-level nodes printed as they are, without a declaration.
    QString Xml() const;

    // Parses the text synchronously; the text is taken as it is, whatever
    // encoding its declaration names. White-space-only text nodes are dropped.
    // False when the text is not well-formed: the document is then empty and
    // ParseError() tells why.
    bool LoadXml(const QString& text);
    // The same for a text given as consecutive pieces (the lines of a list and
    // their line breaks, say): each piece goes to the parser as it is asked
    // for, so the whole text is never held in one more copy.
    bool LoadXml(qsizetype pieceCount, const std::function<QString(qsizetype)>& piece);
    const TXmlParseError& ParseError() const { return FParseError; }

private:
    friend class TXmlNode;
    void Reset(_xmlDoc* doc);
    void KeepDetached(_xmlNode* node) { FDetached.push_back(node); }

    _xmlDoc* FDoc = nullptr;
    std::vector<_xmlNode*> FDetached;
    TXmlParseError FParseError;
};
