/*
 * Implements the base record that writes itself to XML text and reads itself back, plus the
 * ordered list of child records it holds. Serialize names the root by ClassName, and
 * SerializeInternal recurses through a leading comment, the Properties table's attributes (object
 * properties as nested elements), the text, one element per item and a trailing comment; the XML
 * declaration is put in front last. DeSerialize parses the lines, requires the root to match
 * ClassName, then fills the attributes and asks AddNewElement for a child per element. Each step
 * wraps an Exception with the class and step name, adding one frame per level.
 */
#include "Serialaze.h"

#include "Classes.h"
#include "Cp1251.h"
#include "Forms.h"
#include "SysUtils.h"

#include <algorithm>
#include <charconv>
#include <climits>
#include <cmath>

// Icon added to MB_OK in both error boxes; because it is static, one setting applies to every
// record class.
unsigned TSerializeList::MessageBoxIcon = MB_ICONWARNING;

namespace {

// Runs one step of the writer or reader; a failure inside leaves it wrapped
// with the record's class and the step's name.
template <class Body>
void wrapFailures(const TSerializeList& record, const char* method, Body&& body)
{
    // Only Exception is caught; anything else passes through without the wrapper.
    try {
        body();
    } catch (const Exception& e) {
        // Nested steps each add a frame: a bad attribute in a child is reported inside
        // GetAttributesFromXML of the child, then DeSerializeInternal of the child and of the
        // parent, then DeSerialize.
        throw Exception(record.FormatObjectError(QString::fromLatin1(method), e.Message()));
    }
}

[[noreturn]] void raiseUnused(const char* method)
{
    throw Exception(QStringLiteral("Метод TSerializeList::%1 не должен использоваться.").arg(QLatin1StringView(method)));
}

double truncateInto(double number, double low, double high)
{
    // Truncates toward zero, then clamps: -2.7 gives -2, and 5e9 clamped to the int range gives
    // 2147483647.
    const double whole = std::trunc(number);
    return whole < low ? low : whole > high ? high : whole;
}

QString variantText(const QVariant& value)
{
    // Floating values go through FloatToStr like Float properties, and booleans become the words
    // True or False rather than QVariant's lower-case text.
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float: return FloatToStr(value.toDouble());
    case QMetaType::Bool: return value.toBool() ? QStringLiteral("True") : QStringLiteral("False");
    default: return value.toString();
    }
}

// Reads a plain decimal ("12", "-0.5") straight away; false sends the text to
// the class library's conversion, which knows blanks, exponents and errors.
bool readPlainDecimal(const QString& text, double& number)
{
    char buffer[32];
    const qsizetype length = text.size();
    if (length == 0 || length > qsizetype(sizeof buffer))
        return false;
    bool digits = false;
    bool point = false;
    // Accepts digits, at most one point and a minus only in first place; a '+', a space, an
    // exponent or a second point returns false, so "1-2" fails at its minus.
    for (qsizetype i = 0; i < length; ++i) {
        const char16_t c = text[i].unicode();
        if (c >= u'0' && c <= u'9')
            digits = true;
        else if (c == u'.' && !point)
            point = true;
        else if (c != u'-' || i != 0)
            return false;
        buffer[i] = char(c);
    }
    const auto [end, error] = std::from_chars(buffer, buffer + length, number);
    // A lone "-" or "." has no digit and fails; "-0.5" parses to -0.5 only when the whole buffer
    // is consumed.
    return digits && error == std::errc() && end == buffer + length;
}

bool isForbiddenInXml(QChar c)
{
    // Tab, LF and CR are the only C0 characters XML 1.0 allows; every other code below 0x20 is
    // forbidden.
    return c.unicode() < 0x20 && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r');
}

// A text as the writer hands it to the DOM: through code page 1251, and with
// each control character that XML 1.0 cannot carry in any form as "?".
QString xmlText(const QString& text)
{
    QString result = TSerializeList::ToWide(text);
    // Scanning first keeps a text with nothing to replace from being detached by the non-const
    // iterators.
    if (std::any_of(result.cbegin(), result.cend(), isForbiddenInXml))
        std::replace_if(result.begin(), result.end(), isForbiddenInXml, QLatin1Char('?'));
    return result;
}

// Code of a character of an 8-bit text.
int ansiCode(QChar c) { return static_cast<unsigned char>(ToCp1251(QString(c)).at(0)); }

} // namespace

TSerializeList* TSerializeList::Items(int index) const
{
    // The message comes out as, for example, "List index out of bounds (5)" through Error's %d
    // substitution.
    if (index < 0 || index >= Count())
        Error(QStringLiteral("List index out of bounds (%d)"), index);
    return FItems[size_t(index)];
}

int TSerializeList::Add(TSerializeList* item)
{
    // Capacity grows by 4 while it is at most 8, by 16 up to 64, then by a quarter: 0, 4, 8, 12,
    // 28, 44, 60, 76, 95.
    if (FItems.size() == FItems.capacity())
        Grow();
    FItems.push_back(item);
    // The notice follows the insertion, so a handler sees the item already in the list; the base
    // Notify does nothing.
    Notify(item, lnAdded);
    return Count() - 1;
}

void TSerializeList::Delete(int index)
{
    // Items checks the index first, so a bad index throws before anything changes; the pointer is
    // only removed, not freed.
    TSerializeList* item = Items(index);
    FItems.erase(FItems.begin() + index);
    Notify(item, lnDeleted);
}

void TSerializeList::Grow()
{
    const size_t capacity = FItems.capacity();
    FItems.reserve(capacity + (capacity > 64 ? capacity / 4 : capacity > 8 ? 16 : 4));
}

void TSerializeList::Notify(TSerializeList*, TListNotification) {}

void TSerializeList::Clear()
{
    // Deleting from the end keeps each erase from shifting elements and gives every item its own
    // lnDeleted notice.
    while (Count() > 0)
        Delete(Count() - 1);
    FItems.shrink_to_fit();
}

void TSerializeList::Error(const QString& message, int data) const
{
    throw Exception(QString(message).replace(QLatin1String("%d"), QString::number(data)));
}

const TPropertyTable& TSerializeList::Properties() const
{
    // A class without its own table writes no attributes and reads none.
    static const TPropertyTable none;
    return none;
}

// Nothing in the system asks for a document type, a stylesheet or a tree
// view; the three operations keep their places in the interface.
void TSerializeList::GenerateDTD(TStrings*) {}
void TSerializeList::TranslateXSL(TStrings*) {}
void TSerializeList::TreeView(QTreeWidget*, QTreeWidgetItem*) {}

// The overrides return null for a name they don't know, but the base throws, so an element under a
// class without its own AddNewElement aborts the read.
TSerializeList* TSerializeList::AddNewElement(const QString&) { raiseUnused("AddNewElement"); }
void TSerializeList::LoadFromDB(TSQLConnection*) { raiseUnused("LoadFromDB"); }
void TSerializeList::SaveIntoDB(TSQLConnection*) { raiseUnused("SaveIntoDB"); }
void TSerializeList::DeleteDB(TSQLConnection*) { raiseUnused("DeleteDB"); }
void TSerializeList::InsertDB(TSQLConnection*) { raiseUnused("InsertDB"); }
void TSerializeList::RenewBase(TSQLConnection*) { raiseUnused("RenewBase"); }
bool TSerializeList::ExistDB(TSQLConnection*) { raiseUnused("ExistDB"); }

QString TSerializeList::GetItemName(int index) const { return Items(index)->ClassName(); }

QString TSerializeList::FormatObjectError(const QString& method, const QString& message) const
{
    return QStringLiteral("Ошибка объекта: %1\nМетод: %2\nСообщение: %3\n").arg(ClassName(), method, message);
}

QString TSerializeList::FormatParseError(const TXmlParseError& error)
{
    return QStringLiteral("Ошибка парсера ") + QString::number(error.ErrorCode) + QLatin1Char('\n')
        + QStringLiteral("Документ:  ") + error.Url + QLatin1Char('\n')
        + QStringLiteral("Строка ") + QString::number(error.Line) + QStringLiteral(" Позиция ")
        + QString::number(error.LinePos) + QLatin1Char('\n')
        + QStringLiteral("Сообщение парсера: \"") + error.Reason + QStringLiteral("\"\n")
        + QStringLiteral("Источник: \"") + error.SrcText + QLatin1Char('"');
}

QString TSerializeList::ToWide(const QString& text)
{
    return HeldByCp1251(text);
}

// ---- writer ----

void TSerializeList::Serialize(TStrings* out)
{
    try {
        TXmlDocument document;
        DecimalSeparatorScope separator(QLatin1Char('.'));
        // Cleared before the tree is built, so a failure in SerializeInternal leaves out empty.
        out->Clear();
        SerializeInternal(document.CreateDocumentElement(ClassName()));
        out->Add(document.Xml());
        // Inserted after the document text, the declaration lands at index 0 and any DOCTYPE at
        // index 1.
        AddXmlHeader(out);
    } catch (const Exception& e) {
        // The first letter of the text is a Latin O.
        Application->MessageBox(QStringLiteral("Oшибка сериализации объекта"), QStringLiteral("Ошибка создания XML-документа"),
                                MB_OK | MessageBoxIcon);
        throw Exception(FormatObjectError(QStringLiteral("Serialize"), e.Message()));
    }
}

void TSerializeList::SerializeInternal(TXmlNode element)
{
    wrapFailures(*this, "SerializeInternal", [&] {
        const QString lineFeed(QLatin1Char('\n'));
        // Blank texts are skipped, but a comment or text that is written keeps its untrimmed form.
        if (!Trim(FCommentBefore).isEmpty()) {
            element.AppendText(lineFeed);
            element.AppendComment(xmlText(FCommentBefore));
        }
        SetAttributesIntoXML(element);
        if (!Trim(FText).isEmpty())
            element.SetText(xmlText(FText));
        for (TSerializeList* item : FItems) {
            // Every child element is framed by line feeds, which come back as text nodes when the
            // XML is read.
            element.AppendText(lineFeed);
            TXmlNode child = element.AppendElement(item->ClassName());
            item->SerializeInternal(child);
            element.AppendText(lineFeed);
        }
        if (!Trim(FCommentAfter).isEmpty()) {
            element.AppendText(lineFeed);
            element.AppendComment(xmlText(FCommentAfter));
        }
    });
}

void TSerializeList::SetAttributesIntoXML(TXmlNode element)
{
    wrapFailures(*this, "SetAttributesIntoXML", [&] {
        for (const TPropertyInfo& property : Properties()) {
            // Non-object properties become attributes; an object property becomes a nested element
            // named after the property, and one whose pointer is null is left out.
            if (property.Kind != TPropertyKind::Object) {
                element.SetAttribute(property.Name, ValueText(property));
                continue;
            }
            TSerializeList* object = property.GetObject(*this);
            if (object == nullptr)
                continue;
            element.AppendText(QStringLiteral("\n"));
            object->SerializeInternal(element.AppendElement(property.Name));
            element.AppendText(QStringLiteral("\n"));
        }
    });
}

QString TSerializeList::ValueText(const TPropertyInfo& property) const
{
    const QVariant value = property.Get(*this);
    switch (property.Kind) {
    case TPropertyKind::Integer: return QString::number(value.toInt());
    // Char is written as its code in page 1251, a number from 0 to 255; WideChar as its UTF-16
    // code.
    case TPropertyKind::Char: return QString::number(ansiCode(value.toChar()));
    case TPropertyKind::WideChar: return QString::number(value.toChar().unicode());
    case TPropertyKind::Enumeration: return property.EnumNames.value(value.toInt());
    case TPropertyKind::Float: return FloatToStr(value.toDouble());
    case TPropertyKind::String:
    case TPropertyKind::WideString: return xmlText(value.toString());
    case TPropertyKind::Variant: return xmlText(variantText(value));
    case TPropertyKind::Object: break;
    }
    return {};
}

void TSerializeList::AddXmlHeader(TStrings* out) const
{
    out->Insert(0, QStringLiteral("<?xml version=\"1.0\" encoding=\"windows-1251\"?>"));
    if (!Trim(FDTDFile).isEmpty())
        out->Insert(1, QStringLiteral("<!DOCTYPE  ") + ClassName() + QStringLiteral("  SYSTEM \"") + FDTDFile + QStringLiteral("\" >"));
}

// ---- reader ----

void TSerializeList::DeSerialize(TStrings* in)
{
    wrapFailures(*this, "DeSerialize", [&] {
        TXmlDocument document;
        DecimalSeparatorScope separator(QLatin1Char('.'));
        // The lines go to the parser one by one, each followed by CR LF, so no
        // joined copy of a large file is made.
        const QString lineBreak = QStringLiteral("\r\n");
        const auto piece = [in, &lineBreak](qsizetype index) {
            return index % 2 == 0 ? ToWide(in->Get(int(index / 2))) : lineBreak;
        };
        if (!document.LoadXml(2 * qsizetype(in->Count()), piece)) {
            const QString text = FormatParseError(document.ParseError());
            // The parser's report is shown and thrown; the wrapper then adds a DeSerialize frame
            // to the thrown text only.
            Application->MessageBox(text, QStringLiteral("Ошибка загрузки XML-документа"), MB_OK | MessageBoxIcon);
            throw Exception(text);
        }
        const TXmlNode root = document.DocumentElement();
        // The comparison is exact, so a root of another class or in a different case is rejected
        // before any field changes.
        if (root.NodeName() != ClassName())
            throw Exception(FormatObjectError(QStringLiteral("DeSerialize"),
                                              QStringLiteral("Тип документа не соответствует загружаемому объекту")));
        DeSerializeInternal(root);
    });
}

void TSerializeList::DeSerializeInternal(TXmlNode element)
{
    wrapFailures(*this, "DeSerializeInternal", [&] {
        GetAttributesFromXML(element);
        // The next node is fetched after the current one is read, so the walk
        // sees the child list as it is at every step.
        for (TXmlNode node = element.FirstChild(); !node.IsNull(); node = node.NextSibling()) {
            switch (node.Kind()) {
            case TXmlNodeKind::Element:
                if (TSerializeList* child = AddNewElement(node.NodeName()))
                    child->DeSerializeInternal(node);
                break;
            case TXmlNodeKind::Text: FText = ToWide(node.Text()); break;
            default: break;
            }
        }
    });
}

void TSerializeList::GetAttributesFromXML(TXmlNode element)
{
    wrapFailures(*this, "GetAttributesFromXML", [&] {
        for (const TPropertyInfo& property : Properties()) {
            if (property.Kind == TPropertyKind::Object)
                ReadObjectProperty(property, element);
            else
                SetValueFromText(property, element.Attribute(property.Name));
        }
    });
}

void TSerializeList::ReadObjectProperty(const TPropertyInfo& property, TXmlNode element)
{
    TSerializeList* object = property.GetObject(*this);
    if (object == nullptr)
        return;
    for (TXmlNode child = element.FirstChild(); !child.IsNull(); child = child.NextSibling()) {
        // The first child element with the property's name is read and removed from the tree, so
        // the element walk that follows in DeSerializeInternal never passes it to AddNewElement.
        if (child.Kind() == TXmlNodeKind::Element && child.NodeName() == property.Name) {
            object->DeSerializeInternal(element.RemoveChild(child));
            return;
        }
    }
}

void TSerializeList::SetValueFromText(const TPropertyInfo& property, const std::optional<QString>& value)
{
    double number = 0;
    if (property.Kind == TPropertyKind::Integer || property.Kind == TPropertyKind::Float) {
        // A missing attribute is an error only for Integer and Float; any other kind keeps its
        // member unchanged.
        if (!value)
            throw Exception(QStringLiteral("Could not convert variant of type (Null) into type (String)"));
        if (!readPlainDecimal(*value, number))
            number = StrToFloat(Trim(*value).isEmpty() ? QStringLiteral("0") : *value);
    }
    if (!value)
        return;
    switch (property.Kind) {
    // For example, "2.9" stores 2 and "5000000000" stores 2147483647.
    case TPropertyKind::Integer: property.Set(*this, int(truncateInto(number, INT_MIN, INT_MAX))); break;
    case TPropertyKind::Char:
        // The number is clamped to one byte and decoded from page 1251, so "300" gives the
        // character of byte 255.
        property.Set(*this, FromCp1251(QByteArray(1, char(int(truncateInto(StrToFloat(*value), 0, 255))))).at(0));
        break;
    case TPropertyKind::WideChar: property.Set(*this, QChar(char16_t(truncateInto(StrToFloat(*value), 0, 0xFFFF)))); break;
    case TPropertyKind::Enumeration: {
        const auto match = std::find_if(property.EnumNames.begin(), property.EnumNames.end(),
                                         [&](const QString& name) { return name.compare(*value, Qt::CaseInsensitive) == 0; });
        if (match == property.EnumNames.end())
            throw Exception(QStringLiteral("Invalid property element: %1").arg(*value));
        property.Set(*this, int(match - property.EnumNames.begin()));
        break;
    }
    case TPropertyKind::Float: property.Set(*this, number); break;
    case TPropertyKind::String:
    case TPropertyKind::WideString: property.Set(*this, ToWide(*value)); break;
    case TPropertyKind::Variant: property.Set(*this, QVariant(*value)); break;
    case TPropertyKind::Object: break;
    }
}
