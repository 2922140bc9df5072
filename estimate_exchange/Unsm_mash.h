#pragma once
// A machine of a priced line, stored or computed from the rate's norms, with
// its extension records.
#include "Serialaze.h"

class ext_sm_mash : public TSerializeList {
public:
    QString ClassName() const override { return QStringLiteral("ext_sm_mash"); }
    const TPropertyTable& Properties() const override;

    double rasxod_f = 0;
};

class ext_sm_mash_trud : public TSerializeList {
public:
    QString ClassName() const override { return QStringLiteral("ext_sm_mash_trud"); }
    const TPropertyTable& Properties() const override;

    QString kod_mash_pred;
    double trud = 0;
};

class sm_mash : public TSerializeList {
public:
    ~sm_mash() override;
    QString ClassName() const override { return QStringLiteral("sm_mash"); }
    const TPropertyTable& Properties() const override;
    // "ext_mash" and "ext_mash_trud"; the class names are not accepted.
    TSerializeList* AddNewElement(const QString& name) override;

    void SetRasxodF(double value);
    void SetTrud(const QString& representativeCode, double labour);

    QString kod_mash_f;
    QString kod_mash_n;
    QString naim;
    double rashod = 0;
    double k_rashod = 0;
    double ind_mash = 0;
    double cena_baz = 0;
    double cena_tek = 0;
    double zarp_baz = 0;
    double zarp_tek = 0;
    int kor = 0;

    // Views of the machine's items.
    ext_sm_mash* Ext = nullptr;
    ext_sm_mash_trud* ExtTrud = nullptr;
};
