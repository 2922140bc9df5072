/*
 * Lists the serialized fields of one price index, with the type written by name.
 */
#include "Unindexes.h"

const TPropertyTable& indexes::Properties() const
{
    // The names itMat, itMash and itNone follow TIndexType value for value, so a new enum value
    // needs its name at the same position; the table is built once and shared.
    static const TPropertyTable table = TPropertyTableOf<indexes>()
                                            .Add(TPropertyKind::Enumeration, "type", &indexes::type, {"itMat", "itMash", "itNone"})
                                            .Add(TPropertyKind::String, "kod", &indexes::kod)
                                            .Add(TPropertyKind::Float, "tek_cena", &indexes::tek_cena)
                                            .Add(TPropertyKind::Float, "tek_ind", &indexes::tek_ind)
                                            .Add(TPropertyKind::Float, "baz_cena", &indexes::baz_cena)
                                            .Add(TPropertyKind::Float, "zp", &indexes::zp)
                                            .Add(TPropertyKind::Float, "t_k", &indexes::t_k)
                                            .Add(TPropertyKind::Float, "sm_cena", &indexes::sm_cena);
    return table;
}
