#pragma once
// A person who signs a document (a row of KOD_FIO) with the position held.
#include "Serialaze.h"
#include "Unqrvt_kod.h"

class TSQLConnection;

class fio : public TSerializeList {
public:
    fio();
    ~fio() override;

    QString ClassName() const override { return QStringLiteral("fio"); }
    const TPropertyTable& Properties() const override;

    // A person without a row is written with the code "-1", and the position
    // is then looked up with the code "-1"; a position without a row raises.
    void LoadByCode(TSQLConnection* connection, const QString& code);

    QString kod;
    QString name;
    QString phone;
    qrvt_kod* dol;
};
