#pragma once
// A correction of a document by technical part (a row of SM_TEXCH).
#include "Serialaze.h"

class TSQLQuery;

class sm_texch : public TSerializeList {
public:
    QString ClassName() const override { return QStringLiteral("sm_texch"); }
    const TPropertyTable& Properties() const override;

    // From the current row; NULL gives the empty text or 0.
    void LoadFromRow(TSQLQuery& query);

    QString kod_univ;
    QString mds_kod;
    double k1 = 1;
    double k2 = 1;
    double k3 = 1;
    double k4 = 1;
    double k5 = 1;
    // There is no k6.
    double k7 = 1;
};
