#pragma once
// The root of an exchange file: who exported what from which database and
// when, the short name of the database, and one document per exported key.
#include "Serialaze.h"

class TSQLConnection;
class TStrings;

class ext_sm_all : public TSerializeList {
public:
    QString ClassName() const override { return QStringLiteral("ext_sm_all"); }
    const TPropertyTable& Properties() const override;

    QString BaseShName;
    QString Extended1;
    QString Extended2;
};

class sm_all : public TSerializeList {
public:
    // Refers to the list of document keys; does not own it.
    explicit sm_all(const TStrings* documentKeys);
    ~sm_all() override;

    QString ClassName() const override { return QStringLiteral("sm_all"); }
    const TPropertyTable& Properties() const override;
    // "sm_itog" or "ext_sm_all"; none for any other name or when creating fails.
    // Never raises.
    TSerializeList* AddNewElement(const QString& name) override;

    // Raises "Отсутствует информация по базе данных!" when name_base is empty.
    static QString GetBaseShortName(TSQLConnection* connection);
    void AddExtInfo(const QString& shortName);
    // The database's short name, then every listed document in list order;
    // the first failing document ends the load.
    void LoadSelected(TSQLConnection* connection);

    QString Comp;
    QString UserComp;
    QString DateImpExp;
    QString Baza;
    QString UserName;
    QString UserPMK;

    const TStrings* FDocumentKeys;
    // A view of the first item, none until AddExtInfo creates it.
    ext_sm_all* FExtInfo = nullptr;
};
