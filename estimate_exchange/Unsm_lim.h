#pragma once
// One limited cost of an estimate (an SM_LIM row); in the extended layout its
// figures are carried by an ext_sm_lim child.
#include "Serialaze.h"

class TSQLConnection;
class ext_sm_lim;

class sm_lim : public TSerializeList {
public:
    ~sm_lim() override;
    QString ClassName() const override { return QStringLiteral("sm_lim"); }
    const TPropertyTable& Properties() const override;
    TSerializeList* AddNewElement(const QString& name) override;

    void LoadByKey(TSQLConnection* connection, const QString& nsm, const QString& sm_dop, const QString& kod_zatr);
    ext_sm_lim* FindExt() const;

    int sm_dop = 0;
    double kod_zatr = 0;
    QString naim_zatr;
    QString ss_doc;
    int variant = 0;
    double zarp_os = 0, eks = 0, zarp_mash = 0, mat = 0, trud = 0, vsego = 0, nakl = 0, trud_mash = 0;
};
