/*
 * Declares the update record classes and TOwnedList, the owning list they derive from. Each record
 * that has children derives from TOwnedList of its child type, which links each added child back
 * to its parent, so Collection, Work and Rate can climb the tree; the norm list alone skips that
 * link. Written records override the SaveIntoDB, ExistDB, InsertDB, RenewBase and DeleteDB hooks
 * of TSerializeList, and most SaveIntoDB overrides choose between renewing and inserting.
 * Sub-records that are not list items (razdels, n_procs, kt1, tr) are held by pointer and freed by
 * their owner's destructor.
 */
#pragma once
// Records of an update file of the normative base: the root kod_pvr with its
// sections and collections, the works with their norms and rates, and the
// resources of a rate. Each record owns its items and its property records.
#include "Serialaze.h"

#include <QString>

// Items owned by their list; optionally linked to it as their parent.
template <class Item, bool LinkParent = true>
class TOwnedList : public TSerializeList {
public:
    // Runs in the base destructor, after the derived destructor has already freed the record's own
    // sub-objects.
    ~TOwnedList() override { Clear(); }

    Item* GetItem(int index) const { return static_cast<Item*>(Items(index)); }
    // When LinkParent holds, the parent is set before Add, so the item can reach its list once
    // stored. Returns whatever Add returns.
    int AddItem(Item* item)
    {
        if (LinkParent)
            item->SetParentList(this);
        return Add(item);
    }
    void DeleteItem(int index) { Delete(index); }
    void Clear() override
    {
        // Deleting from the end keeps each index valid as Count shrinks; the items themselves are
        // freed in Notify.
        while (Count() > 0)
            Delete(Count() - 1);
    }
    void Notify(TSerializeList* item, TListNotification action) override
    {
        // Each item reported as deleted is freed here, so other code must not also delete an item
        // that is still in a list.
        if (action == lnDeleted)
            delete item;
    }
};

class razdel : public TSerializeList {
public:
    RECORD_CLASS_NAME(razdel)
    const TPropertyTable& Properties() const override;
    void SaveIntoDB(TSQLConnection* connection) override;
    bool ExistDB(TSQLConnection* connection) override;
    void InsertDB(TSQLConnection* connection) override;
    void RenewBase(TSQLConnection* connection) override;

    // kod keys the section row in KOD_RAZD for the existence check, the insert and the update.
    int kod = 0;
    QString name;
    QString ei;
    double k_nakl = 0;
    QString vid_rab;

private:
    void Write(TSQLConnection* connection, const QString& sql);
};

class razdel_list : public TOwnedList<razdel> {
public:
    RECORD_CLASS_NAME(razdel_list)
    TSerializeList* AddNewElement(const QString& name) override;
    void SaveIntoDB(TSQLConnection* connection) override;
};

class n_proc : public TSerializeList {
public:
    RECORD_CLASS_NAME(n_proc)
    const TPropertyTable& Properties() const override;

    // kod_mest stays 1 when the element does not set it.
    int kod_mest = 1;
    double n_p = 0;
    double n_z = 0;
    double p_p = 0;
    double p_z = 0;
    double holost = 0;
    double nagr = 0;
};

class n_proc_list : public TOwnedList<n_proc, false> {
public:
    RECORD_CLASS_NAME(n_proc_list)
    TSerializeList* AddNewElement(const QString& name) override;

    // Replaces the work's norm rows: deletes every row for workCode, then inserts one row per
    // item.
    void SaveNProcs(TSQLConnection* connection, const QString& workCode);
    void DeleteNProcs(TSQLConnection* connection, const QString& workCode);
    void InsertNProcs(TSQLConnection* connection, const QString& workCode);
};

// The base rate code of a rate, held as the text of its kt1 element.
class kod_tabl1 : public TSerializeList {
public:
    RECORD_CLASS_NAME(kod_tabl1)
    const QString& Text() const { return FText; }
    void SetText(const QString& text) { FText = text; }
};

// Labour of a rate split by grade.
class ext_trudoz : public TSerializeList {
public:
    RECORD_CLASS_NAME(ext_trudoz)
    const TPropertyTable& Properties() const override;

    // Grade labour values, written to the TRUDOZ columns of the same names when the rate has any
    // labour.
    double r1 = 0, r2 = 0, r3 = 0, r4 = 0, r5 = 0, r5s = 0, r6 = 0, r6s = 0, r7s = 0, r8s = 0, r9s = 0, r10s = 0,
           r11s = 0;
};

class pvr_popr;

class popr_res : public TSerializeList {
public:
    RECORD_CLASS_NAME(popr_res)
    const TPropertyTable& Properties() const override;

    static const QString MaterialType;
    static const QString MachineType;
    static const QString UnknownType;

    QString GetType() const;
    void PutType(QString value);
    double GetRashod() const { return FRashod; }
    // Keeps the consumption rounded to five decimals.
    void SetRashod(double value);

    void SaveIntoDB(TSQLConnection* connection) override;
    bool ExistDB(TSQLConnection* connection) override;
    void InsertDB(TSQLConnection* connection) override;
    void RenewBase(TSQLConnection* connection) override;
    void DeleteDB(TSQLConnection* connection) override;
    // These four query the catalogue and its reference tables. SaveIntoDB calls AddToCatalogue
    // only when ExistsInCatalogue finds no entry.
    bool ExistsInCatalogue(TSQLConnection* connection);
    void AddToCatalogue(TSQLConnection* connection);
    bool OkpCodeExists(TSQLConnection* connection);
    bool MachineGroupExists(TSQLConnection* connection);

    QString kod;
    QString kod_selvarn;
    QString matokp_mashpred;
    // kod_ed is "?" unless the file sets it, and it goes into NOM_MAT as held.
    QString kod_ed = QStringLiteral("?");
    QString naim;
    double k91_01 = 1;
    double ves = 0;
    double trud_mash = 0;
    double sr_razrad = 0;
    double st_shasa = 0;

private:
    pvr_popr* Rate() const;
    // Runs a norm-row statement of the resource's kind; false when the kind has none.
    bool RunNorm(TSQLConnection* connection, const QString& materialSql, const QString& machineSql, bool bindRashod,
                 bool* found = nullptr);

    // FType keeps the text exactly as passed to PutType; FRashod holds the value already rounded
    // by SetRashod.
    QString FType;
    double FRashod = 0;
};

class pvr;

class pvr_popr : public TOwnedList<popr_res> {
public:
    pvr_popr();
    ~pvr_popr() override;
    RECORD_CLASS_NAME(pvr_popr)
    const TPropertyTable& Properties() const override;
    TSerializeList* AddNewElement(const QString& name) override;

    void SaveIntoDB(TSQLConnection* connection) override;
    bool ExistDB(TSQLConnection* connection) override;
    void DeleteDB(TSQLConnection* connection) override;
    void RenewBase(TSQLConnection* connection) override;
    void InsertDB(TSQLConnection* connection) override;
    // The code without its last hyphen and what follows it.
    static QString BaseRateCode(const QString& code);
    // Called by InsertDB after the KOD_TABL row exists; each keys its rows by the same work code
    // and rate number.
    void UpdateKodTabl1(TSQLConnection* connection);
    void InsertTrudoz(TSQLConnection* connection);
    void InsertZarp(TSQLConnection* connection);

    pvr* Work() const;

    // number is the rate's n_tabl. Together with the work code, it keys the rate's rows in
    // KOD_TABL, TRUDOZ, ZARP, CNIR and MASH.
    int number = 0;
    QString kod;
    QString naim;
    QString kod_er;
    double trud_rab = 0;
    double trud_mash = 0;
    double zarplata = 0;
    double razrad = 0;
    // Both are created by the constructor and freed by the destructor, so neither is ever null.
    kod_tabl1* kt1;
    ext_trudoz* tr;
};

class sbornik_pvr;

class pvr : public TOwnedList<pvr_popr> {
public:
    pvr();
    ~pvr() override;
    RECORD_CLASS_NAME(pvr)
    const TPropertyTable& Properties() const override;
    TSerializeList* AddNewElement(const QString& name) override;
    // The count of rates, written as kol_stb.
    int GetCount() const { return Count(); }

    void SaveIntoDB(TSQLConnection* connection) override;
    bool ExistDB(TSQLConnection* connection) override;
    void RenewBase(TSQLConnection* connection) override;
    void DeleteDB(TSQLConnection* connection) override;
    void InsertDB(TSQLConnection* connection) override;
    void DeleteSostPvr(TSQLConnection* connection);
    static void WriteLog(int level, const QString& text);

    sbornik_pvr* Collection() const;

    int kod_razd = 1;
    QString kod;
    QString naim;
    QString naim_ed;
    int nom_baz = 1;
    QString priz_ukr = QStringLiteral("ПВР");
    QString sostav_pvr;
    QString priz_stm;
    // Owned by the work and freed in its destructor.
    n_proc_list* n_procs;
};

class sbornik_pvr : public TOwnedList<pvr> {
public:
    RECORD_CLASS_NAME(sbornik_pvr)
    const TPropertyTable& Properties() const override;
    TSerializeList* AddNewElement(const QString& name) override;

    void SaveIntoDB(TSQLConnection* connection) override;
    bool ExistDB(TSQLConnection* connection) override;
    void InsertDB(TSQLConnection* connection) override;
    void RenewBase(TSQLConnection* connection) override;

    QString naim;
    int kod = 0;
    QString vid_rab = QStringLiteral("С");

private:
    void Write(TSQLConnection* connection, const QString& sql);
};

class kod_pvr : public TOwnedList<sbornik_pvr> {
public:
    kod_pvr();
    ~kod_pvr() override;
    RECORD_CLASS_NAME(kod_pvr)
    const TPropertyTable& Properties() const override;
    TSerializeList* AddNewElement(const QString& name) override;
    void SaveIntoDB(TSQLConnection* connection) override;

    QString base_name;
    QString base_code;
    QString base_date;
    int base_typecode = 0;
    // Owned section list, saved before the collections.
    razdel_list* razdels;
};
