#include "Sm_all.h"

#include "Classes.h"
#include "Recordcolumns.h"
#include "Sm_itog.h"
#include "Unexporthelpers.h"

const TPropertyTable& ext_sm_all::Properties() const
{
    static const TPropertyTable table = TPropertyTableOf<ext_sm_all>()
                                            .Add(TPropertyKind::String, "BaseShName", &ext_sm_all::BaseShName)
                                            .Add(TPropertyKind::String, "Extended1", &ext_sm_all::Extended1)
                                            .Add(TPropertyKind::String, "Extended2", &ext_sm_all::Extended2);
    return table;
}

sm_all::sm_all(const TStrings* documentKeys)
    : FDocumentKeys(documentKeys)
{
}

sm_all::~sm_all()
{
    FreeItems(*this);
}

const TPropertyTable& sm_all::Properties() const
{
    static const TPropertyTable table = TPropertyTableOf<sm_all>()
                                            .Add(TPropertyKind::String, "Comp", &sm_all::Comp)
                                            .Add(TPropertyKind::String, "UserComp", &sm_all::UserComp)
                                            .Add(TPropertyKind::String, "DateImpExp", &sm_all::DateImpExp)
                                            .Add(TPropertyKind::String, "Baza", &sm_all::Baza)
                                            .Add(TPropertyKind::String, "UserName", &sm_all::UserName)
                                            .Add(TPropertyKind::String, "UserPMK", &sm_all::UserPMK);
    return table;
}

TSerializeList* sm_all::AddNewElement(const QString& name)
{
    if (name == QLatin1String("sm_itog"))
        return AdoptChild<sm_itog>(*this);
    if (name == QLatin1String("ext_sm_all"))
        return AdoptChild<ext_sm_all>(*this);
    return nullptr;
}

QString sm_all::GetBaseShortName(TSQLConnection* connection)
{
    TSQLQuery query(connection);
    query.SetSQL(QStringLiteral("select short_name from name_base"));
    query.Open();
    if (query.Eof())
        throw Exception(QStringLiteral("Отсутствует информация по базе данных!"));
    const QString shortName = ColumnText(query, QStringLiteral("short_name"));
    query.Close();
    return shortName;
}

void sm_all::AddExtInfo(const QString& shortName)
{
    FExtInfo = static_cast<ext_sm_all*>(AddNewElement(QStringLiteral("ext_sm_all")));
    FExtInfo->BaseShName = shortName;
}

void sm_all::LoadSelected(TSQLConnection* connection)
{
    AddExtInfo(GetBaseShortName(connection));
    for (int index = 0; index < FDocumentKeys->Count(); ++index) {
        auto* document = static_cast<sm_itog*>(AddNewElement(QStringLiteral("sm_itog")));
        document->nsm = StrToInt(FDocumentKeys->Get(index));
        document->LoadFromDB(connection);
    }
}
