/*
 * Lists the five accrual fields for the serializer in a table built on first use; a field never
 * set is written with its default, so -999 appears in the XML as the number itself.
 */
#include "Unsmcalcul.h"

const TPropertyTable& sm_calc::Properties() const
{
    static const TPropertyTable table = TPropertyTableOf<sm_calc>()
                                            .Add(TPropertyKind::Integer, "kod_nach", &sm_calc::kod_nach)
                                            .Add(TPropertyKind::Float, "proc_nach", &sm_calc::proc_nach)
                                            .Add(TPropertyKind::Float, "rub_nach", &sm_calc::rub_nach)
                                            .Add(TPropertyKind::Integer, "priz_uroven", &sm_calc::priz_uroven)
                                            .Add(TPropertyKind::Float, "otp_cena", &sm_calc::otp_cena);
    return table;
}
