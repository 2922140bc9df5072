/*
 * Supplies the serializer with the fields of a material record and its two extension records, and
 * attaches those extensions as children. Each table is built once, on first call; the writer emits
 * one attribute per entry in table order, and the reader fills each member back from the attribute
 * of the same name. AddNewElement maps the two element names to new children, and both setters go
 * through it, keeping the new child in Ext or ExtVes.
 */
#include "Unsm_mat.h"

#include "Recordcolumns.h"
#include "Unexporthelpers.h"

const TPropertyTable& ext_sm_mat::Properties() const
{
    static const TPropertyTable table = TPropertyTableOf<ext_sm_mat>()
                                            .Add(TPropertyKind::Float, "rasxod_f", &ext_sm_mat::rasxod_f)
                                            .Add(TPropertyKind::Float, "k_pereh", &ext_sm_mat::k_pereh);
    return table;
}

const TPropertyTable& ext_sm_mat_ves::Properties() const
{
    static const TPropertyTable table = TPropertyTableOf<ext_sm_mat_ves>().Add(TPropertyKind::Float, "ves", &ext_sm_mat_ves::ves);
    return table;
}

sm_mat::~sm_mat()
{
    FreeItems(*this);
}

const TPropertyTable& sm_mat::Properties() const
{
    static const TPropertyTable table = TPropertyTableOf<sm_mat>()
                                            .Add(TPropertyKind::String, "kod_mat_f", &sm_mat::kod_mat_f)
                                            .Add(TPropertyKind::String, "kod_mat_n", &sm_mat::kod_mat_n)
                                            .Add(TPropertyKind::String, "kod_okp", &sm_mat::kod_okp)
                                            .Add(TPropertyKind::String, "ei", &sm_mat::ei)
                                            .Add(TPropertyKind::String, "naim", &sm_mat::naim)
                                            .Add(TPropertyKind::Float, "rashod", &sm_mat::rashod)
                                            .Add(TPropertyKind::Float, "k_rashod", &sm_mat::k_rashod)
                                            .Add(TPropertyKind::Float, "cena_t", &sm_mat::cena_t)
                                            .Add(TPropertyKind::Float, "cena_b", &sm_mat::cena_b)
                                            .Add(TPropertyKind::Integer, "kor", &sm_mat::kor);
    return table;
}

TSerializeList* sm_mat::AddNewElement(const QString& name)
{
    // Names are matched exactly; an unknown name yields null, so the reader ignores that element.
    if (name == QLatin1String("ext_mat"))
        return AdoptChild<ext_sm_mat>(*this);
    if (name == QLatin1String("ext_mat_ves"))
        return AdoptChild<ext_sm_mat_ves>(*this);
    return nullptr;
}

void sm_mat::SetRasxodF(double transitionCoefficient, double norm)
{
    // Both values go to one ext_mat child; rasxod_f receives the norm, not the coefficient.
    Ext = static_cast<ext_sm_mat*>(AddNewElement(QStringLiteral("ext_mat")));
    Ext->k_pereh = transitionCoefficient;
    Ext->rasxod_f = norm;
}

void sm_mat::SetVes(double weight)
{
    ExtVes = static_cast<ext_sm_mat_ves*>(AddNewElement(QStringLiteral("ext_mat_ves")));
    ExtVes->ves = weight;
}
