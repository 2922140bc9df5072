/*
 * Maps each codifier type to its table, key column and name column through a fixed table, builds a
 * select by code from that entry and loads one codifier row. The static helpers find the type with
 * TypeIndex. FindCodifier turns a miss into the not-found exception, so each column and table
 * helper raises for an unknown type. The type text serves as the table name as it stands.
 */
#include "Unqrvt_kod.h"

#include "SqlExpr.h"

#include <array>

namespace {

// Type is both the lookup key and the table name; Caption holds a display title.
struct CodifierType {
    const char* Type;
    const char* KeyColumn;
    const char* NameColumn;
    const char* Caption;
};

// Type (and table), key column, name column and caption; the last row is empty.
const std::array<CodifierType, 10> Codifiers{{
    {"kod_obct", "kod_ob", "naim_ob", "Обьекты строительства"},
    {"kod_zak", "kod_zakazchik", "naim_zak", "Заказчики"},
    {"kod_str", "kod_str", "naim_str", "Стройки"},
    {"kod_podr", "kod_podr", "naim_podr", "Подрядчики"},
    {"kod_uch", "kod_uch", "naim_uch", "Участки"},
    {"kod_plos", "kod_plosh", "naim_plosh", "Площадки строительства"},
    {"kod_pdra", "kod_podrad", "podrad", "Подряды"},
    {"kod_spos", "kod_sposob", "sposob", "Способы строительства"},
    {"kod_dol", "dol_kod", "dol_nai", "Должности"},
    {"", "", "", ""},
}};

const CodifierType& FindCodifier(const QString& codifierType)
{
    // TypeIndex is a linear search on the exact text, so a difference in case or surrounding
    // spaces makes a type unknown.
    const int index = qrvt_kod::TypeIndex(codifierType);
    if (index < 0)
        throw Exception(QStringLiteral("Тип кодификатора ") + codifierType + QStringLiteral(" не найден."));
    return Codifiers[index];
}

} // namespace

// Only the type is fixed here; kod and name stay empty until LoadByCode.
qrvt_kod::qrvt_kod(const QString& codifierType)
    : type(TypeIndex(codifierType) >= 0 ? codifierType : QStringLiteral("UnKnow"))
{
}

const TPropertyTable& qrvt_kod::Properties() const
{
    static const TPropertyTable table = TPropertyTableOf<qrvt_kod>()
                                            .Add(TPropertyKind::String, "type", &qrvt_kod::type)
                                            .Add(TPropertyKind::String, "kod", &qrvt_kod::kod)
                                            .Add(TPropertyKind::String, "name", &qrvt_kod::name);
    return table;
}

int qrvt_kod::TypeIndex(const QString& codifierType)
{
    for (int index = 0; index < int(Codifiers.size()); ++index)
        if (codifierType == QString::fromUtf8(Codifiers[index].Type))
            return index;
    return -1;
}

QString qrvt_kod::KeyColumn(const QString& codifierType)
{
    return QString::fromUtf8(FindCodifier(codifierType).KeyColumn);
}

QString qrvt_kod::NameColumn(const QString& codifierType)
{
    return QString::fromUtf8(FindCodifier(codifierType).NameColumn);
}

QString qrvt_kod::TableName(const QString& codifierType)
{
    return QString::fromUtf8(FindCodifier(codifierType).Type);
}

QString qrvt_kod::SelectByCodeSQL(const QString& codifierType)
{
    const QString key = KeyColumn(codifierType);
    // For kod_dol this builds "select dol_kod as kod, dol_nai as name from kod_dol where dol_kod =
    // :kod". The aliases let LoadByCode read kod and name for any codifier.
    return QStringLiteral("select ") + key + QStringLiteral(" as kod, ") + NameColumn(codifierType)
        + QStringLiteral(" as name ") + QStringLiteral("from ") + TableName(codifierType) + QStringLiteral(" where ")
        + key + QStringLiteral(" = :kod");
}

void qrvt_kod::LoadByCode(TSQLConnection* connection, const QString& codifierType, const QString& code)
{
    // Building the text first makes an unknown type raise before any query is created.
    const QString sql = SelectByCodeSQL(codifierType);
    TSQLQuery query(connection);
    query.SetSQL(sql);
    query.ParamByName(QStringLiteral("kod")).SetAsString(code);
    query.Open();
    if (query.Eof())
        throw Exception(QStringLiteral("Запись с кодом ") + code + QStringLiteral(" для кодификатора ") + codifierType
                        + QStringLiteral(" не найдена."));
    // Fields change only after a row is found, so a failed load keeps the previous values; type is
    // replaced even when the constructor stored "UnKnow".
    type = codifierType;
    kod = query.FieldByName(QStringLiteral("kod")).AsString();
    name = query.FieldByName(QStringLiteral("name")).AsString();
}
