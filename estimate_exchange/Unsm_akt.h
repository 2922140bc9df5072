/*
 * Declares the estimate line and its four extension items, each a TSerializeList that gives a
 * class name and a property table. sm_akt keeps the row's amounts and coefficients with their
 * defaults as public fields. It keeps six texts private behind setters that cut them. It reaches
 * its extensions through Ext to Ext4, which stay null until LoadByNnn adds the items. Pricing from
 * norms reads its indexes and catalogue from the sm_itog that holds the line as an item.
 */
#pragma once
// One line of an estimate or act (an SM_AKT row): a part, a section or a
// priced position with its extensions, accruals, machines and materials.
#include "Serialaze.h"

class TSQLConnection;
class sm_itog;

// tlUnknow stays only on a line that has not been loaded. Once the row is found, LoadByNnn sets
// one of the other three.
enum TTypeLineSmAkt { tlChast, tlRazdel, tlPvr, tlUnknow };

class ext_sm_akt : public TSerializeList {
public:
    QString ClassName() const override { return QStringLiteral("ext_sm_akt"); }
    const TPropertyTable& Properties() const override;

    QString kod_gesn;
    QString vid_rab;
    int npoz = 0;
    int nnn_razd = 0;
    double sr_razrad = 0;
    double sr_razrad_m = 0;
    double ves = 0;
};

class ext_sm_akt2 : public TSerializeList {
public:
    QString ClassName() const override { return QStringLiteral("ext_sm_akt2"); }
    const TPropertyTable& Properties() const override;

    double zarpl = 0;
    double trud_rab = 0;
};

class ext_sm_akt3 : public TSerializeList {
public:
    QString ClassName() const override { return QStringLiteral("ext_sm_akt3"); }
    const TPropertyTable& Properties() const override;

    int nnn = 0;
    // parent_nnn and priz_obiem stay at -1, and var_rasch_mash at 1, when the database gives no
    // var_rasch_mash or gives empty values.
    int parent_nnn = -1;
    int priz_obiem = -1;
    int var_rasch_mash = 1;
};

class ext_sm_akt4 : public TSerializeList {
public:
    QString ClassName() const override { return QStringLiteral("ext_sm_akt4"); }
    const TPropertyTable& Properties() const override;

    // -999: the database holds no value.
    double obiem_out = -999;
};

class sm_akt : public TSerializeList {
public:
    ~sm_akt() override;
    QString ClassName() const override { return QStringLiteral("sm_akt"); }
    const TPropertyTable& Properties() const override;
    TSerializeList* AddNewElement(const QString& name) override;

    void LoadByNnn(TSQLConnection* connection, const QString& nnn);
    void LoadCalc(TSQLConnection* connection, const QString& nnn);
    void LoadGesnCode(TSQLConnection* connection);
    void LoadMachines(TSQLConnection* connection, const QString& nnn);
    void LoadMaterials(TSQLConnection* connection, const QString& nnn);
    void MachinesFromNorms(TSQLConnection* connection);
    void MaterialsFromNorms(TSQLConnection* connection);

    // Texts stored cut to their column's length.
    QString GetKodPvr() const { return FKodPvr; }
    // The rate code alone is stored whole, without a cut.
    void SetKodPvr(const QString& value) { FKodPvr = value; }
    QString GetNaimPvr() const { return FNaimPvr; }
    void SetNaimPvr(const QString& value) { FNaimPvr = value.left(400); }
    QString GetNaimPopr() const { return FNaimPopr; }
    void SetNaimPopr(const QString& value) { FNaimPopr = value.left(200); }
    QString GetEi() const { return FEi; }
    void SetEi(const QString& value) { FEi = value.left(28); }
    QString GetObosn() const { return FObosn; }
    void SetObosn(const QString& value) { FObosn = value.left(200); }
    QString GetPrizStm() const { return FPrizStm; }
    // The mark keeps at most two characters, which is enough for the marks LoadByNnn tests, such
    // as OR, MM and SM.
    void SetPrizStm(const QString& value) { FPrizStm = value.left(2); }

    TTypeLineSmAkt type = tlUnknow;
    int kod_ch = 0;
    int kod_razd = 0;
    int n_popr = 0;
    double obiem = 0;
    // Coefficients start at 1 and amounts at 0 on a line that was never loaded; LoadByNnn assigns
    // every one of them from the row.
    double k_obiem = 1;
    double k_zarp = 1, k_eks = 1, k_mash = 1, k_mat = 1, k_trud = 1, k_oborud = 1;
    double zarp_os = 0, eks = 0, zarp_mash = 0, mat_obor = 0, trud = 0, trud_mash = 0, baz_itog = 0;
    double ind_os_zarp = 1;
    int var_nakl = 1;
    double pr_nakl = 0;
    double pr_ob_str = 0;
    double k1_tch = 1, k2_tch = 1, k3_tch = 1, k4_tch = 1, k5_tch = 1;
    double k_trudm = 1;
    int tip_str = 0;
    int var_prib = 0;
    double prib = 0;
    int tip_str_prib = 0;

    // Views of the line's extension items, set by LoadByNnn.
    ext_sm_akt* Ext = nullptr;
    ext_sm_akt2* Ext2 = nullptr;
    ext_sm_akt3* Ext3 = nullptr;
    ext_sm_akt4* Ext4 = nullptr;

private:
    // The line's parent list, whose indexes and catalogue price the norms.
    const sm_itog& Document() const;

    QString FKodPvr;
    QString FNaimPvr;
    QString FNaimPopr;
    QString FEi;
    QString FObosn;
    QString FPrizStm;
};
