/*
 * Record classes derived from TSerializeList for the writer and reader tests. Each declares its
 * XML attributes through a static TPropertyTable, built once per class from member pointers or
 * from getter and setter pairs. rec_root holds scalars, an enumeration, a rec_fio in an object
 * property and rec_item children, and rec_item accepts rec_items, so trees can nest to any depth.
 * Children made by AddNewElement or AddItem are kept in owned, given their parent, and deleted by
 * the owner's destructor.
 */
#pragma once
// Small record classes for the writer and reader tests, the fuzz target and
// the benchmark: integers, floats, texts, an enumeration, a record held in a
// property and items.
#include "Serialaze.h"
#include "SysUtils.h"

#include <QStringList>

enum TRecColor { rcRed, rcGreen, rcBlue };

// Held in an object property of rec_root.
class rec_fio : public TSerializeList {
public:
    QString ClassName() const override { return QStringLiteral("rec_fio"); }
    const TPropertyTable& Properties() const override
    {
        // A function-local static is built on the first call and shared by every instance; it
        // holds member pointers, so one table serves all objects.
        static const TPropertyTable table = TPropertyTableOf<rec_fio>()
                                                .Add(TPropertyKind::String, "name", &rec_fio::name)
                                                .Add(TPropertyKind::Integer, "age", &rec_fio::age);
        return table;
    }

    // "none" stays when a document's fio element has no name attribute.
    QString name = QStringLiteral("none");
    int age = 0;
};

// An item; it accepts items of its own, so documents can nest deeply.
class rec_item : public TSerializeList {
public:
    // Only children in owned are deleted; items put in with Add from elsewhere stay the caller's.
    ~rec_item() override { qDeleteAll(owned); }
    QString ClassName() const override { return QStringLiteral("rec_item"); }
    const TPropertyTable& Properties() const override
    {
        static const TPropertyTable table = TPropertyTableOf<rec_item>()
                                                .Add(TPropertyKind::Integer, "kod", &rec_item::kod)
                                                .Add(TPropertyKind::Float, "price", &rec_item::GetPrice, &rec_item::SetPrice)
                                                .Add(TPropertyKind::String, "note", &rec_item::note);
        return table;
    }
    TSerializeList* AddNewElement(const QString& name) override
    {
        // Other names go to the base, which throws, so an unknown element inside an item fails the
        // whole read, unlike in rec_root.
        if (name != QLatin1String("rec_item"))
            return TSerializeList::AddNewElement(name);
        auto* item = new rec_item;
        owned.append(item);
        Add(item);
        // The parent is set after Add, as in rec_root::AddItem.
        item->SetParentList(this);
        return item;
    }

    double GetPrice() const
    {
        // Lets a test make the writer fail at any depth of the tree.
        if (failOnRead)
            throw Exception(QStringLiteral("нет цены"));
        return price;
    }
    void SetPrice(double value) { price = value; }

    int kod = 0;
    double price = 0;
    QString note;
    bool failOnRead = false;
    QList<rec_item*> owned;
};

// The root: every scalar kind the record classes use, a record object and items.
// Elements named "skip" are left out; the names asked for are kept in asked.
class rec_root : public TSerializeList {
public:
    // Only this first fio gets a parent; an object assigned to fio later gets none unless the
    // caller sets it.
    rec_root() { fio->SetParentList(this); }
    ~rec_root() override
    {
        qDeleteAll(owned);
        // After DropFio, fio is null, and deleting a null pointer does nothing.
        delete fio;
    }

    QString ClassName() const override { return QStringLiteral("rec_root"); }
    const TPropertyTable& Properties() const override
    {
        static const TPropertyTable table =
            TPropertyTableOf<rec_root>()
                .Add(TPropertyKind::Integer, "kod", &rec_root::kod)
                .Add(TPropertyKind::Float, "sum", &rec_root::sum)
                .Add(TPropertyKind::String, "name", &rec_root::GetName, &rec_root::PutName)
                .Add(TPropertyKind::Enumeration, "color", &rec_root::color, {"rcRed", "rcGreen", "rcBlue"})
                .Add(TPropertyKind::Object, "fio", &rec_root::fio);
        return table;
    }
    TSerializeList* AddNewElement(const QString& name) override
    {
        // Every name is recorded before the choice, skipped ones included, so tests can see what
        // the reader asked for.
        asked.append(name);
        if (name != QLatin1String("rec_item"))
            return nullptr;
        return AddItem(new rec_item);
    }

    // Takes ownership: the item goes into owned, is deleted with the root, and gets the root as
    // parent.
    rec_item* AddItem(rec_item* item)
    {
        owned.append(item);
        Add(item);
        item->SetParentList(this);
        return item;
    }
    QString GetName() const { return name; }
    void PutName(const QString& value) { name = value; }
    void DropFio()
    {
        delete fio;
        fio = nullptr;
    }
    // The writer emits these as element text, as comments before and after the items, and as a
    // DOCTYPE line (see CommentsTextAndDocumentType).
    QString Text() const { return FText; }
    void SetText(const QString& text) { FText = text; }
    void SetComments(const QString& before, const QString& after)
    {
        FCommentBefore = before;
        FCommentAfter = after;
    }
    void SetDTDFile(const QString& file) { FDTDFile = file; }

    int kod = 0;
    double sum = 0;
    // A non-empty default, so tests can tell a cleared name from one left alone.
    QString name = QStringLiteral("начало");
    TRecColor color = rcRed;
    // Allocated by default, so the writer emits a fio element unless DropFio runs first.
    rec_fio* fio = new rec_fio;
    QList<rec_item*> owned;
    QStringList asked;
};

// The kinds the system's record classes do not use.
class rec_kinds : public TSerializeList {
public:
    QString ClassName() const override { return QStringLiteral("rec_kinds"); }
    const TPropertyTable& Properties() const override
    {
        static const TPropertyTable table = TPropertyTableOf<rec_kinds>()
                                                .Add(TPropertyKind::Char, "ch", &rec_kinds::ch)
                                                .Add(TPropertyKind::WideChar, "wch", &rec_kinds::wch)
                                                .Add(TPropertyKind::WideString, "wide", &rec_kinds::wide)
                                                .Add(TPropertyKind::Variant, "var", &rec_kinds::var);
        return table;
    }

    // Defaults of 'A', written as ch="65" and wch="65".
    QChar ch = QLatin1Char('A');
    QChar wch = QLatin1Char('A');
    QString wide;
    QVariant var;
};

// A record with no properties and no items.
class rec_empty : public TSerializeList {
public:
    QString ClassName() const override { return QStringLiteral("rec_empty"); }
};
