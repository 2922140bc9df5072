/*
 * Builds the in-memory tree of a normative-base update and enforces the rules its fields keep
 * while it is read. Each AddNewElement accepts one child element name, then creates, stores and
 * parent-links that child, so the tree grows from kod_pvr through sbornik_pvr, pvr and pvr_popr
 * down to popr_res. razdel_list and n_proc_list are filled through their owners' Object properties
 * instead. Properties returns one static table per class, mapping each serialized name to a member
 * or an accessor pair. Collection, Work and Rate cast GetParentList back to the creating type, and
 * popr_res checks its type text and rounds its consumption on every set.
 */
#include "Unpvrs.h"

#include "SysUtils.h"

#include <cmath>

using K = TPropertyKind;

// Only these three texts are accepted as a resource type. UnknownType is one of them, so such a
// resource passes validation yet gets no catalogue entry or norm row.
const QString popr_res::MaterialType = QStringLiteral("Материал");
const QString popr_res::MachineType = QStringLiteral("Машина/механизм");
const QString popr_res::UnknownType = QStringLiteral("Неизвестный тип ресурса");

namespace {

// Trims before comparing, so a value padded with blanks passes, while the caller still holds the
// padded text.
bool IsResourceType(const QString& value)
{
    const QString trimmed = Trim(value);
    return trimmed == popr_res::MaterialType || trimmed == popr_res::MachineType || trimmed == popr_res::UnknownType;
}

} // namespace

// ---- kod_pvr ----

kod_pvr::kod_pvr() : razdels(new razdel_list) {}
// razdels is created in the constructor and freed here. The sbornik_pvr items are freed afterwards
// by the TOwnedList destructor, which runs after this one.
kod_pvr::~kod_pvr() { delete razdels; }

const TPropertyTable& kod_pvr::Properties() const
{
    // Built once on first call and shared by every kod_pvr. razdels is an Object property, so
    // razdel elements go into the owned razdel_list, while sbornik_pvr elements come through
    // AddNewElement.
    static const TPropertyTable table = TPropertyTableOf<kod_pvr>()
                                            .Add(K::String, "base_name", &kod_pvr::base_name)
                                            .Add(K::String, "base_code", &kod_pvr::base_code)
                                            .Add(K::String, "base_date", &kod_pvr::base_date)
                                            .Add(K::Integer, "base_typecode", &kod_pvr::base_typecode)
                                            .Add(K::Object, "razdels", &kod_pvr::razdels);
    return table;
}

// Only sbornik_pvr elements become items; any other name returns nullptr and creates nothing.
// AddItem also links the new collection to this root as its parent.
TSerializeList* kod_pvr::AddNewElement(const QString& name)
{
    if (name != QLatin1String("sbornik_pvr"))
        return nullptr;
    auto* item = new sbornik_pvr;
    AddItem(item);
    return item;
}

// ---- razdel_list, razdel ----

TSerializeList* razdel_list::AddNewElement(const QString& name)
{
    // Same pattern for sections: only razdel elements are created, each parent-linked to this
    // list.
    if (name != QLatin1String("razdel"))
        return nullptr;
    auto* item = new razdel;
    AddItem(item);
    return item;
}

const TPropertyTable& razdel::Properties() const
{
    static const TPropertyTable table = TPropertyTableOf<razdel>()
                                            .Add(K::Integer, "kod", &razdel::kod)
                                            .Add(K::String, "name", &razdel::name)
                                            .Add(K::String, "ei", &razdel::ei)
                                            .Add(K::Float, "k_nakl", &razdel::k_nakl)
                                            .Add(K::String, "vid_rab", &razdel::vid_rab);
    return table;
}

// ---- sbornik_pvr ----

const TPropertyTable& sbornik_pvr::Properties() const
{
    static const TPropertyTable table = TPropertyTableOf<sbornik_pvr>()
                                            .Add(K::String, "naim", &sbornik_pvr::naim)
                                            .Add(K::Integer, "kod", &sbornik_pvr::kod)
                                            .Add(K::String, "vid_rab", &sbornik_pvr::vid_rab);
    return table;
}

// Each pvr is parent-linked here, and pvr::Collection relies on that link to reach the
// collection's kod when the work row is written.
TSerializeList* sbornik_pvr::AddNewElement(const QString& name)
{
    if (name != QLatin1String("pvr"))
        return nullptr;
    auto* item = new pvr;
    AddItem(item);
    return item;
}

// ---- pvr, n_proc_list, n_proc ----

pvr::pvr() : n_procs(new n_proc_list) {}
// n_procs belongs to the work and is freed here; the pvr_popr rates are freed afterwards by the
// base list.
pvr::~pvr() { delete n_procs; }

const TPropertyTable& pvr::Properties() const
{
    // n_procs is an Object property holding the work's norms, while pvr_popr rates arrive through
    // AddNewElement.
    static const TPropertyTable table = TPropertyTableOf<pvr>()
                                            .Add(K::Integer, "kod_razd", &pvr::kod_razd)
                                            .Add(K::String, "kod", &pvr::kod)
                                            .Add(K::String, "naim", &pvr::naim)
                                            .Add(K::String, "naim_ed", &pvr::naim_ed)
                                            .Add(K::Integer, "nom_baz", &pvr::nom_baz)
                                            .Add(K::String, "priz_ukr", &pvr::priz_ukr)
                                            .Add(K::String, "sostav_pvr", &pvr::sostav_pvr)
                                            .Add(K::String, "priz_stm", &pvr::priz_stm)
                                            .Add(K::Object, "n_procs", &pvr::n_procs);
    return table;
}

TSerializeList* pvr::AddNewElement(const QString& name)
{
    if (name != QLatin1String("pvr_popr"))
        return nullptr;
    auto* item = new pvr_popr;
    AddItem(item);
    return item;
}

// Holds only for a pvr added through sbornik_pvr::AddNewElement, because the static_cast does not
// check the parent's type. The save code treats a null result as having no collection.
sbornik_pvr* pvr::Collection() const { return static_cast<sbornik_pvr*>(GetParentList()); }

// n_proc_list does not parent-link its items (LinkParent is false), so an n_proc cannot reach its
// work; the caller passes the work code in instead.
TSerializeList* n_proc_list::AddNewElement(const QString& name)
{
    if (name != QLatin1String("n_proc"))
        return nullptr;
    auto* item = new n_proc;
    AddItem(item);
    return item;
}

const TPropertyTable& n_proc::Properties() const
{
    static const TPropertyTable table = TPropertyTableOf<n_proc>()
                                            .Add(K::Integer, "kod_mest", &n_proc::kod_mest)
                                            .Add(K::Float, "n_p", &n_proc::n_p)
                                            .Add(K::Float, "n_z", &n_proc::n_z)
                                            .Add(K::Float, "p_p", &n_proc::p_p)
                                            .Add(K::Float, "p_z", &n_proc::p_z)
                                            .Add(K::Float, "holost", &n_proc::holost)
                                            .Add(K::Float, "nagr", &n_proc::nagr);
    return table;
}

// ---- pvr_popr, kod_tabl1, ext_trudoz ----

pvr_popr::pvr_popr() : kt1(new kod_tabl1), tr(new ext_trudoz) {}

// kt1 and tr are created by the constructor, so they are never null while the rate lives; the
// popr_res items are freed afterwards by the base list.
pvr_popr::~pvr_popr()
{
    delete kt1;
    delete tr;
}

const TPropertyTable& pvr_popr::Properties() const
{
    // kt1 and tr are Object properties whose elements fill the owned records, while popr_res
    // resources arrive through AddNewElement.
    static const TPropertyTable table = TPropertyTableOf<pvr_popr>()
                                            .Add(K::Integer, "number", &pvr_popr::number)
                                            .Add(K::String, "kod", &pvr_popr::kod)
                                            .Add(K::String, "naim", &pvr_popr::naim)
                                            .Add(K::String, "kod_er", &pvr_popr::kod_er)
                                            .Add(K::Float, "trud_rab", &pvr_popr::trud_rab)
                                            .Add(K::Float, "trud_mash", &pvr_popr::trud_mash)
                                            .Add(K::Float, "zarplata", &pvr_popr::zarplata)
                                            .Add(K::Float, "razrad", &pvr_popr::razrad)
                                            .Add(K::Object, "kt1", &pvr_popr::kt1)
                                            .Add(K::Object, "tr", &pvr_popr::tr);
    return table;
}

TSerializeList* pvr_popr::AddNewElement(const QString& name)
{
    if (name != QLatin1String("popr_res"))
        return nullptr;
    auto* item = new popr_res;
    AddItem(item);
    return item;
}

// Reaches the owning work through the parent link set by pvr::AddNewElement; the save code checks
// the result for null before using it.
pvr* pvr_popr::Work() const { return static_cast<pvr*>(GetParentList()); }

// Cuts at the last hyphen. In "12-3-5" the last hyphen is at index 4, giving "12-3". A code
// without a hyphen comes back unchanged, and a code whose only hyphen is its first character gives
// an empty string.
QString pvr_popr::BaseRateCode(const QString& code)
{
    const qsizetype hyphen = code.lastIndexOf(QLatin1Char('-'));
    return hyphen < 0 ? code : code.left(hyphen);
}

const TPropertyTable& ext_trudoz::Properties() const
{
    static const TPropertyTable table = TPropertyTableOf<ext_trudoz>()
                                            .Add(K::Float, "r1", &ext_trudoz::r1)
                                            .Add(K::Float, "r2", &ext_trudoz::r2)
                                            .Add(K::Float, "r3", &ext_trudoz::r3)
                                            .Add(K::Float, "r4", &ext_trudoz::r4)
                                            .Add(K::Float, "r5", &ext_trudoz::r5)
                                            .Add(K::Float, "r5s", &ext_trudoz::r5s)
                                            .Add(K::Float, "r6", &ext_trudoz::r6)
                                            .Add(K::Float, "r6s", &ext_trudoz::r6s)
                                            .Add(K::Float, "r7s", &ext_trudoz::r7s)
                                            .Add(K::Float, "r8s", &ext_trudoz::r8s)
                                            .Add(K::Float, "r9s", &ext_trudoz::r9s)
                                            .Add(K::Float, "r10s", &ext_trudoz::r10s)
                                            .Add(K::Float, "r11s", &ext_trudoz::r11s);
    return table;
}

// ---- popr_res ----

const TPropertyTable& popr_res::Properties() const
{
    // type and rashod are bound to accessors, so reading a file runs PutType's check and
    // SetRashod's rounding, and writing one runs GetType's check.
    static const TPropertyTable table = TPropertyTableOf<popr_res>()
                                            .Add(K::String, "type", &popr_res::GetType, &popr_res::PutType)
                                            .Add(K::String, "kod", &popr_res::kod)
                                            .Add(K::String, "kod_selvarn", &popr_res::kod_selvarn)
                                            .Add(K::String, "matokp_mashpred", &popr_res::matokp_mashpred)
                                            .Add(K::String, "kod_ed", &popr_res::kod_ed)
                                            .Add(K::String, "naim", &popr_res::naim)
                                            .Add(K::Float, "rashod", &popr_res::GetRashod, &popr_res::SetRashod)
                                            .Add(K::Float, "k91_01", &popr_res::k91_01)
                                            .Add(K::Float, "ves", &popr_res::ves)
                                            .Add(K::Float, "trud_mash", &popr_res::trud_mash)
                                            .Add(K::Float, "sr_razrad", &popr_res::sr_razrad)
                                            .Add(K::Float, "st_shasa", &popr_res::st_shasa);
    return table;
}

QString popr_res::GetType() const
{
    // Throws until PutType has stored an accepted type; otherwise returns FType exactly as stored,
    // blanks included.
    if (!IsResourceType(FType))
        throw Exception(QStringLiteral("POPR_RES::GetType() - Неизвестный тип ресурса"));
    return FType;
}

void popr_res::PutType(QString value)
{
    if (!IsResourceType(value))
        throw Exception(QStringLiteral("POPR_RES::PutType() - Неизвестный тип ресурса"));
    // The check trims but the stored text does not, so exact comparisons elsewhere see any blanks.
    FType = std::move(value);
}

void popr_res::SetRashod(double value)
{
    // Rounds half up to five decimals by working in thousandths. For example, 0.0123456 becomes
    // 12.3456, then floor((12.3456 + 0.005) * 100) = floor(1235.06) = 1235, times 0.01 gives
    // 12.35, so FRashod becomes 0.01235. A value of 0.000004 gives floor(0.9) = 0 and is stored as
    // zero, which the save code treats as no norm row.
    const double thousandths = value * 1000;
    const double rounded = std::floor((thousandths + 0.005) * 100) * 0.01;
    // A consumption whose rounding leaves the double range would be stored as infinity.
    if (!std::isfinite(rounded))
        throw Exception(QStringLiteral("Floating point overflow"));
    FRashod = rounded * 0.001;
}

// Reaches the owning rate through the parent link set by pvr_popr::AddNewElement; RunNorm checks
// it for null.
pvr_popr* popr_res::Rate() const { return static_cast<pvr_popr*>(GetParentList()); }
