#pragma once
// The kind of an estimate (a row of kod_sm).
#include "Serialaze.h"

class TSQLConnection;

class vid_sm : public TSerializeList {
public:
    QString ClassName() const override { return QStringLiteral("vid_sm"); }
    const TPropertyTable& Properties() const override;

    // A code without a row leaves all three texts empty.
    void LoadByCode(TSQLConnection* connection, const QString& code);

    QString kod;
    QString name;
    QString glava;
};
