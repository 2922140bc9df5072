#pragma once
// The further figures of a limited-cost row in the extended layout of SM_LIM
// (the layout with the column nnn).
#include "Serialaze.h"

#include <memory>

class TSQLConnection;
class TSQLQuery;

class ext_sm_lim : public TSerializeList {
public:
    QString ClassName() const override { return QStringLiteral("ext_sm_lim"); }
    const TPropertyTable& Properties() const override;

    // Sets the module's decimal separator to "." for good before reading.
    void LoadFromRow(TSQLConnection* connection, const QString& nsm, const QString& sm_dop, const QString& kod_zatr);

    QString s_kod, f_str, f_mont, f_proch, f_obor, f_str_ot, f_mont_ot, f_proch_ot, f_obor_ot;
    double stroit = 0, obor = 0, montag = 0, proch = 0, s_zarpl = 0, m_zarpl = 0;
    double z_str = 0, z_proch = 0, z_mont = 0, z_obor = 0;
    double z_str_ot = 0, z_mont_ot = 0, z_proch_ot = 0, z_obor_ot = 0;
    int nnn = 0;
};

// The SM_LIM row of the key, opened; raises the not-found error when there is none.
std::unique_ptr<TSQLQuery> OpenSmLimRow(TSQLConnection* connection, const QString& nsm, const QString& sm_dop,
                                        const QString& kod_zatr);
