#pragma once
// One accrual of a priced line (a row of sm_calcul); -999 marks a value the
// database does not hold.
#include "Serialaze.h"

class sm_calc : public TSerializeList {
public:
    QString ClassName() const override { return QStringLiteral("sm_calc"); }
    const TPropertyTable& Properties() const override;

    int kod_nach = -999;
    double proc_nach = -999;
    double rub_nach = -999;
    int priz_uroven = 0;
    double otp_cena = -999;
};
