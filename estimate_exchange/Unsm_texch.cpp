/*
 * Describes a technical-part correction for the serializer and fills it from a query row. The
 * table lists the two codes and the six coefficients, k1 to k5 and k7, in the order the writer
 * emits them as attributes.
 */
#include "Unsm_texch.h"

#include "Recordcolumns.h"

const TPropertyTable& sm_texch::Properties() const
{
    static const TPropertyTable table = TPropertyTableOf<sm_texch>()
                                            .Add(TPropertyKind::String, "kod_univ", &sm_texch::kod_univ)
                                            .Add(TPropertyKind::String, "mds_kod", &sm_texch::mds_kod)
                                            .Add(TPropertyKind::Float, "k1", &sm_texch::k1)
                                            .Add(TPropertyKind::Float, "k2", &sm_texch::k2)
                                            .Add(TPropertyKind::Float, "k3", &sm_texch::k3)
                                            .Add(TPropertyKind::Float, "k4", &sm_texch::k4)
                                            .Add(TPropertyKind::Float, "k5", &sm_texch::k5)
                                            .Add(TPropertyKind::Float, "k7", &sm_texch::k7);
    return table;
}

void sm_texch::LoadFromRow(TSQLQuery& query)
{
    // Every field is overwritten from the row's column of the same name, so the defaults of 1
    // survive only in a record never loaded from a row.
    kod_univ = ColumnText(query, QStringLiteral("kod_univ"));
    mds_kod = ColumnText(query, QStringLiteral("mds_kod"));
    k1 = ColumnFloat(query, QStringLiteral("k1"));
    k2 = ColumnFloat(query, QStringLiteral("k2"));
    k3 = ColumnFloat(query, QStringLiteral("k3"));
    k4 = ColumnFloat(query, QStringLiteral("k4"));
    k5 = ColumnFloat(query, QStringLiteral("k5"));
    k7 = ColumnFloat(query, QStringLiteral("k7"));
}
