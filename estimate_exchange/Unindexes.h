#pragma once
// One price index of a regional catalogue: a representative machine or material.
#include "Serialaze.h"

enum TIndexType { itMat, itMash, itNone };

class indexes : public TSerializeList {
public:
    QString ClassName() const override { return QStringLiteral("indexes"); }
    const TPropertyTable& Properties() const override;

    TIndexType type = itNone;
    QString kod;
    double tek_cena = 0;
    double tek_ind = 0;
    double baz_cena = 0;
    double zp = 0;
    double t_k = 0;
    double sm_cena = 0;
};
