#pragma once
// The type of a construction object (a row of tip_ob).
#include "Serialaze.h"

class TSQLConnection;

class tip_obct : public TSerializeList {
public:
    QString ClassName() const override { return QStringLiteral("tip_obct"); }
    const TPropertyTable& Properties() const override;

    // A code without a row leaves all four texts empty.
    void LoadByCode(TSQLConnection* connection, const QString& code);

    QString kod;
    QString name;
    QString name_m;
    QString ed_m;
};
