#pragma once
// The published properties of a record class: one static table per class, in
// declaration order, standing in for run-time type information.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <type_traits>
#include <vector>

class TSerializeList;

enum class TPropertyKind { Integer, Char, WideChar, Enumeration, Float, String, WideString, Variant, Object };

// Values travel as QVariant: int for Integer and Enumeration (the ordinal),
// QChar for Char and WideChar, double for Float, QString for the texts, the
// value itself for Variant. Object properties use GetObject only.
struct TPropertyInfo {
    QString Name;
    TPropertyKind Kind;
    QStringList EnumNames;
    std::function<QVariant(const TSerializeList&)> Get;
    std::function<void(TSerializeList&, const QVariant&)> Set;
    std::function<TSerializeList*(const TSerializeList&)> GetObject;
};

using TPropertyTable = std::vector<TPropertyInfo>;

// Builds the table of record class R, a property at a time:
//   TPropertyTableOf<sm_mat>()
//       .Add(TPropertyKind::Integer, "kod", &sm_mat::kod)
//       .Add(TPropertyKind::String, "type", &sm_mat::GetType, &sm_mat::PutType)
//       .Add(TPropertyKind::Enumeration, "vid", &sm_mat::vid, {"vmOwn", "vmCustomer"})
//       .Add(TPropertyKind::Object, "fio", &sm_mat::fio)
template <class R>
class TPropertyTableOf {
public:
    // A property read and written through a data member.
    template <class T>
    TPropertyTableOf& Add(TPropertyKind kind, const char* name, T R::*member, QStringList enumNames = {})
    {
        return Add(
            kind, name, [member](const R& r) -> const T& { return r.*member; },
            [member](R& r, T value) { r.*member = std::move(value); }, std::move(enumNames));
    }

    // A property read through a const getter and written through a setter.
    template <class G, class S>
        requires std::is_member_function_pointer_v<G> && std::is_member_function_pointer_v<S>
    TPropertyTableOf& Add(TPropertyKind kind, const char* name, G getter, S setter, QStringList enumNames = {})
    {
        return Add(
            kind, name, [getter](const R& r) { return (r.*getter)(); },
            [setter](R& r, auto value) { (r.*setter)(std::move(value)); }, std::move(enumNames));
    }

    operator TPropertyTable() const { return FTable; }

private:
    template <class Getter, class Setter>
        requires(!std::is_member_function_pointer_v<Getter>)
    TPropertyTableOf& Add(TPropertyKind kind, const char* name, Getter get, Setter set, QStringList enumNames)
    {
        using T = std::decay_t<std::invoke_result_t<Getter, const R&>>;
        TPropertyInfo info{QString::fromLatin1(name), kind, std::move(enumNames), {}, {}, {}};
        if constexpr (std::is_pointer_v<T>) {
            static_assert(std::is_base_of_v<TSerializeList, std::remove_pointer_t<T>>, "an object property holds a record");
            info.GetObject = [get](const TSerializeList& r) -> TSerializeList* { return get(static_cast<const R&>(r)); };
        } else {
            info.Get = [get](const TSerializeList& r) { return ToVariant(get(static_cast<const R&>(r))); };
            info.Set = [set](TSerializeList& r, const QVariant& v) { set(static_cast<R&>(r), FromVariant<T>(v)); };
        }
        FTable.push_back(std::move(info));
        return *this;
    }

    template <class T>
    static QVariant ToVariant(const T& value)
    {
        if constexpr (std::is_enum_v<T>)
            return QVariant(int(value));
        else if constexpr (std::is_same_v<T, QVariant>)
            return value;
        else
            return QVariant::fromValue(value);
    }

    template <class T>
    static T FromVariant(const QVariant& v)
    {
        if constexpr (std::is_enum_v<T>)
            return T(v.toInt());
        else if constexpr (std::is_same_v<T, QVariant>)
            return v;
        else
            return v.value<T>();
    }

    TPropertyTable FTable;
};
