// The machines and materials of a priced line: as stored, or computed from the
// norms of its rate and priced for the document's level.
#include "Recordcolumns.h"
#include "Sm_itog.h"
#include "Unexporthelpers.h"
#include "Unreg_kat.h"
#include "Unsm_akt.h"
#include "Unsm_mash.h"
#include "Unsm_mat.h"

namespace {

// The inner join on the actual machine code adds the representative code and the labour. A stored
// machine with no NOM_MASH entry is not returned, and if no row joins, LoadMachines prices from
// the norms instead.
const QString kStoredMachinesSql = QStringLiteral(
    "select SM_MASH.*, NOM_MASH.kod_mash_pred, NOM_MASH.trud from SM_MASH, NOM_MASH"
    " where nnn = :nnn and NOM_MASH.KOD_MASH = SM_MASH.KOD_MASHIN_F");
// Joining on KOD_SNIR_F adds the unit and the weight; a stored material missing from NOM_MAT is
// dropped the same way.
const QString kStoredMaterialsSql = QStringLiteral(
    "select SM_MAT.*, NOM_MAT.KOD_ED, NOM_MAT.VES from SM_MAT, NOM_MAT"
    " where SM_MAT.nnn = :nnn and SM_MAT.KOD_SNIR_F = NOM_MAT.KOD_MAT");
// Norm rows are picked by kod_pvr and n_popr. Materials are joined through KOD_OKP to their
// representative in NOM_MATP and to TEDIZ for the unit, so a norm missing any of these links is
// left out.
const QString kNormMachinesSql = QStringLiteral(
    "select MASH.kod_mash, MASH.rashod, NOM_MASH.naim_mash, NOM_MASH.st_shasa, NOM_MASH.zarp_mash,"
    " NOM_MASH.kod_mash_pred, NOM_MASH.trud from MASH, NOM_MASH"
    " where MASH.kod_pvr = :kod_pvr and MASH.n_tabl = :n_tabl and NOM_MASH.kod_mash = MASH.kod_mash");
const QString kNormMaterialsSql = QStringLiteral(
    "select CNIR.kod_cnir, KOD_OKP.kod_okp, KOD_OKP.kod_mp, CNIR.rashod, NOM_MATP.sm_zena as sm_zena_matp,"
    " NOM_MAT.naim_mat, NOM_MAT.sm_zena, NOM_MAT.ves, TEDIZ.ted_kod as ei"
    " from CNIR, NOM_MAT, KOD_OKP, NOM_MATP, TEDIZ"
    " where CNIR.kod_pvr = :kod_pvr and CNIR.n_tabl = :n_tabl and NOM_MAT.kod_mat = CNIR.kod_cnir"
    " and KOD_OKP.kod_okp = NOM_MAT.kod_okp and NOM_MATP.kod_matp = KOD_OKP.kod_mp"
    " and TEDIZ.ted_kod = NOM_MAT.kod_ed");

// These codes are compared with text read from the database, and each gets its own rule in the
// pricing below.
const QString kOtherMachines = QStringLiteral("888888");
const QString kMachinistWages = QStringLiteral("999999");
const QString kOtherMaterials = QStringLiteral("299");

// A blank correction mark is no correction.
int CorrectionMark(TSQLQuery& query)
{
    const QString mark = ColumnText(query, QStringLiteral("pr_kor"));
    // Text that is only whitespace counts as blank, so "  " gives 0.
    return mark.trimmed().isEmpty() ? 0 : StrToInt(mark);
}

} // namespace

// The line must be an item of an sm_itog. Any other parent, or none, raises, and this aborts the
// norm loaders before they append anything for the current row. With no norm rows the method is
// never called.
const sm_itog& sm_akt::Document() const
{
    if (const auto* document = dynamic_cast<const sm_itog*>(GetParentList()))
        return *document;
    throw Exception(QStringLiteral("Строка сметы не принадлежит документу: цены по нормам не рассчитать."));
}

// Stored rows take precedence. Only when the line has no joined SM_MASH row are machines built
// from the norms; otherwise one sm_mash is appended for each row.
void sm_akt::LoadMachines(TSQLConnection* connection, const QString& nnn)
{
    auto query = OpenQuery(connection, kStoredMachinesSql, {{"nnn", nnn}});
    TSQLQuery& q = *query;
    if (q.Eof()) {
        MachinesFromNorms(connection);
        return;
    }
    for (; !q.Eof(); q.Next()) {
        auto* machine = static_cast<sm_mash*>(AddNewElement(QStringLiteral("sm_mash")));
        machine->kod_mash_f = ColumnText(q, QStringLiteral("kod_mashin_f"));
        machine->kod_mash_n = ColumnText(q, QStringLiteral("kod_mashin_n"));
        machine->naim = ColumnText(q, QStringLiteral("naim_mash"));
        machine->rashod = ColumnFloat(q, QStringLiteral("rasxod"));
        machine->k_rashod = ColumnFloat(q, QStringLiteral("k_rasxod"));
        machine->ind_mash = ColumnFloat(q, QStringLiteral("index_mash"));
        machine->cena_baz = ColumnFloat(q, QStringLiteral("cena_baz"));
        machine->cena_tek = ColumnFloat(q, QStringLiteral("cena_tek"));
        machine->zarp_baz = ColumnFloat(q, QStringLiteral("zarp_baz"));
        machine->zarp_tek = ColumnFloat(q, QStringLiteral("zarp_tek"));
        machine->kor = CorrectionMark(q);
        // Older databases have no rasxod_f: such a machine has no extensions.
        try {
            // When rasxod_f is missing, the throw skips SetTrud as well. When only trud or
            // kod_mash_pred fails, the machine keeps the norm value that SetRasxodF set but has no
            // labour.
            machine->SetRasxodF(ColumnFloat(q, QStringLiteral("rasxod_f")));
            const double labour = ColumnFloat(q, QStringLiteral("trud"));
            machine->SetTrud(ColumnText(q, QStringLiteral("kod_mash_pred")), labour);
        } catch (const Exception&) {
        }
    }
}

// Materials follow the same rule as machines: stored rows first, the norms only when none join.
void sm_akt::LoadMaterials(TSQLConnection* connection, const QString& nnn)
{
    auto query = OpenQuery(connection, kStoredMaterialsSql, {{"nnn", nnn}});
    TSQLQuery& q = *query;
    if (q.Eof()) {
        MaterialsFromNorms(connection);
        return;
    }
    for (; !q.Eof(); q.Next()) {
        auto* material = static_cast<sm_mat*>(AddNewElement(QStringLiteral("sm_mat")));
        material->kod_mat_f = ColumnText(q, QStringLiteral("kod_snir_f"));
        material->kod_mat_n = ColumnText(q, QStringLiteral("kod_snir_n"));
        material->kod_okp = ColumnText(q, QStringLiteral("kod_okp"));
        material->ei = ColumnText(q, QStringLiteral("KOD_ED"));
        material->naim = ColumnText(q, QStringLiteral("naim_snir"));
        material->rashod = ColumnFloat(q, QStringLiteral("rasxod"));
        material->k_rashod = ColumnFloat(q, QStringLiteral("k_rasxod"));
        material->cena_t = ColumnFloat(q, QStringLiteral("cena_tek"));
        material->cena_b = ColumnFloat(q, QStringLiteral("cena_baz"));
        material->kor = CorrectionMark(q);
        // All three columns are read before any extension is made.
        try {
            const double norm = ColumnFloat(q, QStringLiteral("rasxod_f"));
            const double transition = ColumnFloat(q, QStringLiteral("k_pereh"));
            const double weight = ColumnFloat(q, QStringLiteral("ves"));
            material->SetRasxodF(transition, norm);
            material->SetVes(weight);
        } catch (const Exception&) {
        }
    }
}

// Builds one sm_mash for each norm row, with the actual and the normative code both set to the
// norm code, and prices it at the document's level, with prices and wages rounded to two places.
void sm_akt::MachinesFromNorms(TSQLConnection* connection)
{
    auto query = OpenQuery(connection, kNormMachinesSql, {{"kod_pvr", GetKodPvr()}, {"n_tabl", QString::number(n_popr)}});
    TSQLQuery& q = *query;
    for (; !q.Eof(); q.Next()) {
        // The document and its catalogue are fetched again for each row; the document's yroven
        // must point at a loaded catalogue.
        const sm_itog& document = Document();
        const reg_kat& catalogue = *document.yroven;
        auto* machine = static_cast<sm_mash*>(AddNewElement(QStringLiteral("sm_mash")));
        const QString code = ColumnText(q, QStringLiteral("kod_mash"));
        const QString representative = ColumnText(q, QStringLiteral("kod_mash_pred"));
        machine->kod_mash_f = code;
        machine->kod_mash_n = code;
        machine->naim = ColumnText(q, QStringLiteral("naim_mash"));
        machine->rashod = ColumnFloat(q, QStringLiteral("rashod"));
        machine->cena_baz = ColumnFloat(q, QStringLiteral("st_shasa"));
        machine->zarp_baz = ColumnFloat(q, QStringLiteral("zarp_mash"));

        // The machine's own code chooses the index. kOtherMachines takes the document's ind_eks
        // and kMachinistWages takes its ind_zarp. Any other code takes the catalogue index of the
        // representative machine, or ind_eks when that lookup raises.
        if (code == kOtherMachines)
            machine->ind_mash = document.ind_eks;
        else if (code == kMachinistWages)
            machine->ind_mash = document.ind_zarp;
        else {
            try {
                machine->ind_mash = catalogue.MashIndex(representative);
            } catch (const Exception&) {
                machine->ind_mash = document.ind_eks;
            }
        }
        // Wage = terr_ind × ind_zarp × base wage; for example 1.2 × 5 × 10 = 60.
        const double wage = document.terr_ind * (document.ind_zarp * machine->zarp_baz);
        machine->zarp_tek = wage;
        machine->k_rashod = 1;
        machine->kor = 0;

        // The coefficient comes from this catalogue, or from its base catalogue when this one
        // raises. With no base catalogue, or when the base lookup also fails, the exception leaves
        // the method with this machine already appended.
        double territorial = 0;
        try {
            territorial = catalogue.MashTerrCoeff(representative);
        } catch (const Exception&) {
            const reg_kat* base = catalogue.BaseCatalogue();
            if (!base)
                throw;
            territorial = base->MashTerrCoeff(representative);
        }
        // The branch here follows the representative code, while the index above followed the
        // machine's own code. Example for an ordinary machine: index 5, base price 100,
        // coefficient 1.1, base wage 10 and wage 60 give 5 × (110 − 10) + 60 = 560. For
        // kOtherMachines the whole price is scaled: 100 × 1.1 × 5 = 550.
        const double price = representative != kOtherMachines
                                 ? machine->ind_mash * (machine->cena_baz * territorial - machine->zarp_baz) + wage
                                 : machine->cena_baz * territorial * machine->ind_mash;
        machine->cena_tek = RoundTo2(price);
        machine->zarp_tek = RoundTo2(wage);
        machine->SetTrud(representative, ColumnFloat(q, QStringLiteral("trud")));
    }
}

// Builds one sm_mat for each norm row at its NOM_MAT base price, and scales that price by the
// representative material's catalogue price relative to its NOM_MATP price.
void sm_akt::MaterialsFromNorms(TSQLConnection* connection)
{
    auto query = OpenQuery(connection, kNormMaterialsSql, {{"kod_pvr", GetKodPvr()}, {"n_tabl", QString::number(n_popr)}});
    TSQLQuery& q = *query;
    for (; !q.Eof(); q.Next()) {
        const sm_itog& document = Document();
        const reg_kat& catalogue = *document.yroven;
        auto* material = static_cast<sm_mat*>(AddNewElement(QStringLiteral("sm_mat")));
        const QString code = ColumnText(q, QStringLiteral("kod_cnir"));
        material->kod_mat_f = code;
        material->kod_mat_n = code;
        material->kod_okp = ColumnText(q, QStringLiteral("kod_okp"));
        material->naim = ColumnText(q, QStringLiteral("naim_mat"));
        material->rashod = ColumnFloat(q, QStringLiteral("rashod"));
        material->cena_b = ColumnFloat(q, QStringLiteral("sm_zena"));
        material->k_rashod = 1;
        material->ei = ColumnText(q, QStringLiteral("ei"));

        const QString representative = ColumnText(q, QStringLiteral("kod_mp"));
        const double representativePrice = ColumnFloat(q, QStringLiteral("sm_zena_matp"));
        double price = 0;
        // Price = catalogue base price of the representative × material base price × catalogue
        // index ÷ NOM_MATP price; for example 200 × 50 × 3 ÷ 100 = 300. Any exception in this
        // attempt, including one from the division, switches to the base catalogue's price with
        // the document's ind_prmat.
        if (representative != kOtherMaterials) {
            try {
                price = DivideOrRaise(catalogue.MatBasePrice(representative) * material->cena_b * catalogue.MatIndex(representative),
                                      representativePrice);
            } catch (const Exception&) {
                const reg_kat* base = catalogue.BaseCatalogue();
                if (!base)
                    throw;
                price = DivideOrRaise(base->MatBasePrice(representative) * material->cena_b * document.ind_prmat,
                                      representativePrice);
            }
        } else {
            // kOtherMaterials always uses this catalogue's price with ind_prmat and has no
            // fallback, so its errors propagate.
            price = DivideOrRaise(catalogue.MatBasePrice(kOtherMaterials) * material->cena_b * document.ind_prmat,
                                  representativePrice);
        }
        material->cena_t = RoundTo2(price);
        // A computed material has no correction mark.
        material->kor = 0;
    }
}
