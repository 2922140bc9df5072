/*
 * Supplies the serializer with the fields of a machine record and its two extension records, and
 * attaches those extensions as children. Each Properties builds its table once, on first call, as
 * a function-local static pairing an attribute name and kind with a member. The writer turns each
 * entry into an attribute, and the reader fills the member back from the attribute of the same
 * name. AddNewElement is the reader's hook for child elements, and the two setters go through it,
 * so extensions made in code and ones read from XML become the same kind of child.
 */
#include "Unsm_mash.h"

#include "Recordcolumns.h"
#include "Unexporthelpers.h"

const TPropertyTable& ext_sm_mash::Properties() const
{
    static const TPropertyTable table = TPropertyTableOf<ext_sm_mash>().Add(TPropertyKind::Float, "rasxod_f", &ext_sm_mash::rasxod_f);
    return table;
}

const TPropertyTable& ext_sm_mash_trud::Properties() const
{
    static const TPropertyTable table = TPropertyTableOf<ext_sm_mash_trud>()
                                            .Add(TPropertyKind::String, "kod_mash_pred", &ext_sm_mash_trud::kod_mash_pred)
                                            .Add(TPropertyKind::Float, "trud", &ext_sm_mash_trud::trud);
    return table;
}

sm_mash::~sm_mash()
{
    FreeItems(*this);
}

const TPropertyTable& sm_mash::Properties() const
{
    static const TPropertyTable table = TPropertyTableOf<sm_mash>()
                                            .Add(TPropertyKind::String, "kod_mash_f", &sm_mash::kod_mash_f)
                                            .Add(TPropertyKind::String, "kod_mash_n", &sm_mash::kod_mash_n)
                                            .Add(TPropertyKind::String, "naim", &sm_mash::naim)
                                            .Add(TPropertyKind::Float, "rashod", &sm_mash::rashod)
                                            .Add(TPropertyKind::Float, "k_rashod", &sm_mash::k_rashod)
                                            .Add(TPropertyKind::Float, "ind_mash", &sm_mash::ind_mash)
                                            .Add(TPropertyKind::Float, "cena_baz", &sm_mash::cena_baz)
                                            .Add(TPropertyKind::Float, "cena_tek", &sm_mash::cena_tek)
                                            .Add(TPropertyKind::Float, "zarp_baz", &sm_mash::zarp_baz)
                                            .Add(TPropertyKind::Float, "zarp_tek", &sm_mash::zarp_tek)
                                            .Add(TPropertyKind::Integer, "kor", &sm_mash::kor);
    return table;
}

TSerializeList* sm_mash::AddNewElement(const QString& name)
{
    // Exact, case-sensitive match on the element name; any other name gives null, and the reader
    // then skips that element with its subtree.
    if (name == QLatin1String("ext_mash"))
        return AdoptChild<ext_sm_mash>(*this);
    if (name == QLatin1String("ext_mash_trud"))
        return AdoptChild<ext_sm_mash_trud>(*this);
    return nullptr;
}

void sm_mash::SetRasxodF(double value)
{
    // The ext_mash branch creates an ext_sm_mash, so the static_cast matches the child's real
    // type.
    Ext = static_cast<ext_sm_mash*>(AddNewElement(QStringLiteral("ext_mash")));
    Ext->rasxod_f = value;
}

void sm_mash::SetTrud(const QString& representativeCode, double labour)
{
    ExtTrud = static_cast<ext_sm_mash_trud*>(AddNewElement(QStringLiteral("ext_mash_trud")));
    ExtTrud->kod_mash_pred = representativeCode;
    ExtTrud->trud = labour;
}
