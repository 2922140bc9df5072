#pragma once
// TSerializeList: the base of the database record classes. A record is a list
// of child records (not owned) plus published properties; the base class
// writes a tree of records as XML and reads it back.
#include "SerializeProperties.h"
#include "XmlDom.h"

#include <QString>
#include <optional>
#include <type_traits>
#include <vector>

class TStrings;
class TSQLConnection;
class QTreeWidget;
class QTreeWidgetItem;

enum TListNotification { lnAdded, lnExtracted, lnDeleted };

// Declares ClassName of a record class from the class's own name, so that a
// text written by hand can neither differ from it nor stand for an element name.
#define RECORD_CLASS_NAME(Class)                                                                          \
    QString ClassName() const override                                                                    \
    {                                                                                                     \
        static_assert(std::is_same_v<Class, std::remove_cvref_t<decltype(*this)>>, "the record's own class"); \
        return QStringLiteral(#Class);                                                                    \
    }

class TSerializeList {
public:
    TSerializeList() = default;
    // Frees neither the items nor the property objects: their creators do.
    virtual ~TSerializeList() = default;
    TSerializeList(const TSerializeList&) = delete;
    TSerializeList& operator=(const TSerializeList&) = delete;

    // The list of child records.
    int Count() const { return int(FItems.size()); }
    TSerializeList* Items(int index) const;
    int Add(TSerializeList* item);
    void Delete(int index);

    // The list's own operations come first, then the record's, in this order.
    virtual void Grow();
    virtual void Notify(TSerializeList* item, TListNotification action);
    virtual void Clear();
    virtual void Error(const QString& message, int data) const;

    virtual void Serialize(TStrings* out);
    virtual void DeSerialize(TStrings* in);
    virtual void GenerateDTD(TStrings* out);
    virtual void TranslateXSL(TStrings* out);
    virtual TSerializeList* AddNewElement(const QString& name);
    virtual void LoadFromDB(TSQLConnection* connection);
    virtual void SaveIntoDB(TSQLConnection* connection);
    virtual void DeleteDB(TSQLConnection* connection);
    virtual void InsertDB(TSQLConnection* connection);
    virtual void RenewBase(TSQLConnection* connection);
    virtual bool ExistDB(TSQLConnection* connection);
    virtual QString GetItemName(int index) const;
    virtual void DeSerializeInternal(TXmlNode element);
    virtual void SerializeInternal(TXmlNode element);
    virtual void TreeView(QTreeWidget* tree, QTreeWidgetItem* node);

    // The class named in the record's error texts; also the element name of a
    // root or an item (a record held in a property takes the property's name).
    // Record classes declare it with RECORD_CLASS_NAME.
    virtual QString ClassName() const { return QStringLiteral("TSerializeList"); }
    // The published properties in declaration order; none in the base class.
    virtual const TPropertyTable& Properties() const;

    TSerializeList* GetParentList() const { return FParentList; }
    void SetParentList(TSerializeList* list) { FParentList = list; }

    void SetAttributesIntoXML(TXmlNode element);
    void GetAttributesFromXML(TXmlNode element);
    void AddXmlHeader(TStrings* out) const;
    QString FormatObjectError(const QString& method, const QString& message) const;
    static QString FormatParseError(const TXmlParseError& error);
    // What an 8-bit text in code page 1251 can hold of the text: the rest becomes '?'.
    static QString ToWide(const QString& text);

    // Icon of the message boxes of Serialize and DeSerialize, chosen by the
    // module at load (MB_ICONWARNING unless it sets another).
    static unsigned MessageBoxIcon;

protected:
    QString FText;
    QString FCommentBefore;
    QString FCommentAfter;
    QString FDTDFile;
    QString FXSLFile;
    TSerializeList* FParentList = nullptr;

private:
    QString ValueText(const TPropertyInfo& property) const;
    void SetValueFromText(const TPropertyInfo& property, const std::optional<QString>& value);
    void ReadObjectProperty(const TPropertyInfo& property, TXmlNode element);

    std::vector<TSerializeList*> FItems;
};
