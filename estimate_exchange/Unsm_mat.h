#pragma once
// A material of a priced line, stored or computed from the rate's norms, with
// its extension records.
#include "Serialaze.h"

class ext_sm_mat : public TSerializeList {
public:
    QString ClassName() const override { return QStringLiteral("ext_sm_mat"); }
    const TPropertyTable& Properties() const override;

    double rasxod_f = 0;
    double k_pereh = 0;
};

class ext_sm_mat_ves : public TSerializeList {
public:
    QString ClassName() const override { return QStringLiteral("ext_sm_mat_ves"); }
    const TPropertyTable& Properties() const override;

    double ves = 0;
};

class sm_mat : public TSerializeList {
public:
    ~sm_mat() override;
    QString ClassName() const override { return QStringLiteral("sm_mat"); }
    const TPropertyTable& Properties() const override;
    // "ext_mat" and "ext_mat_ves"; the class names are not accepted.
    TSerializeList* AddNewElement(const QString& name) override;

    void SetRasxodF(double transitionCoefficient, double norm);
    void SetVes(double weight);

    QString kod_mat_f;
    QString kod_mat_n;
    QString kod_okp;
    QString ei;
    QString naim;
    double rashod = 0;
    double k_rashod = 0;
    double cena_t = 0;
    double cena_b = 0;
    int kor = 0;

    // Views of the material's items.
    ext_sm_mat* Ext = nullptr;
    ext_sm_mat_ves* ExtVes = nullptr;
};
