#pragma once
// One exported document, a local estimate or an act (a row of SM_ITOG), with
// the extension records that carry the newer columns of its row.
#include "Serialaze.h"
#include "Unkod_fio.h"
#include "Unqrvt_kod.h"
#include "Untip_ob.h"
#include "Unvid_sm.h"

#include <memory>

class reg_kat;
class TProgressForm;
class TSQLConnection;
class TSQLQuery;

class ext_sm_itog : public TSerializeList {
public:
    QString ClassName() const override { return QStringLiteral("ext_sm_itog"); }
    const TPropertyTable& Properties() const override;
    void LoadFromRow(TSQLQuery& header);

    double sp_koeff_tip_str = 1;
    double nr_new = 1;
    double sp_new = 1;
    double p_eks = 0;
    double p_mash = 0;
    double p_mat = 0;
    double p_t = 0;
    double p_tm = 0;
    double p_mzak = 0;
    double p_zp = 0;
    double p_mvoz = 0;
    double p_vsego = 0;
    double p_nakl = 0;
    int priz_rub = 0;
    QString ia_data;
    double ia_zp = 1;
    double ia_mash = 1;
    double ia_eks = 1;
    double ia_mat = 1;
    int alg = 0;
};

class ext_sm_itog2 : public TSerializeList {
public:
    QString ClassName() const override { return QStringLiteral("ext_sm_itog2"); }
    const TPropertyTable& Properties() const override;
    void LoadFromRow(TSQLQuery& header);

    QString ia_obosnov;
    double ia_oborud = 0;
    int ia_kod_from = 0;
};

// Columns that older databases lack.
class ext_sm_itog3 : public TSerializeList {
public:
    QString ClassName() const override { return QStringLiteral("ext_sm_itog3"); }
    const TPropertyTable& Properties() const override;
    // Stops silently at the first column it cannot read.
    void LoadFromRow(TSQLQuery& header);

    int var_rasch_mash = 1;
    int priz_lim_itog = -1;
};

class ext_sm_itog4 : public TSerializeList {
public:
    QString ClassName() const override { return QStringLiteral("ext_sm_itog4"); }
    const TPropertyTable& Properties() const override;
    // Keeps the constructor value when the column cannot be read.
    void LoadFromRow(TSQLQuery& header);

    int enable_k_nr_sp = 0;
};

class ext_itogs : public TSerializeList {
public:
    QString ClassName() const override { return QStringLiteral("ext_itogs"); }
    const TPropertyTable& Properties() const override;
    void LoadFromRow(TSQLQuery& header);

    double s_vsego = 0;
    double m_vsego = 0;
    double o_vsego = 0;
    double p_vsego = 0;
};

class sm_itog : public TSerializeList {
public:
    sm_itog();
    ~sm_itog() override;

    QString ClassName() const override { return QStringLiteral("sm_itog"); }
    const TPropertyTable& Properties() const override;
    // "ext_sm_itog2" ... "ext_itogs", "sm_texch", "sm_akt", "sm_lim"; none for
    // any other name or when creating fails. Never raises.
    TSerializeList* AddNewElement(const QString& name) override;
    // Loads the document keyed by nsm with its whole subtree; nsm 0 loads nothing.
    void LoadFromDB(TSQLConnection* connection) override;

    void LoadTexch(TSQLConnection* connection);
    // Follows the chain of lines from the one without a predecessor.
    void LoadPositions(TSQLConnection* connection);
    void LoadLimits(TSQLConnection* connection);

    QString ver = QStringLiteral("5.0");
    int akt_sm = 0;
    vid_sm* vidsm;
    QString reg_n;
    QString vid_docum;
    int lim_prz = 0;
    double data_podr = 0;
    double data_rasch = 0;
    tip_obct* tip_ob;
    qrvt_kod* zakazchik;
    qrvt_kod* str;
    qrvt_kod* obct;
    qrvt_kod* podr;
    qrvt_kod* uch;
    qrvt_kod* pl;
    qrvt_kod* podrad;
    qrvt_kod* sposob;
    QString zakaz;
    QString zak_poz = QStringLiteral(".");
    QString inv_n;
    reg_kat* yroven;
    QString otch_god;
    QString otch_mes;
    double terr_ind = 1;
    QString osn;
    double moshn = 0;
    double ind_zarp = 1;
    double ind_eks = 1;
    double ind_prmat = 1;
    double ind_ob = 1;
    double k_zarp = 1;
    double k_eks = 1;
    double k_mash = 1;
    double k_mat = 1;
    double k_trud = 1;
    double k_ob = 1;
    int var_prib = 0;
    double prib = 0;
    int var_nakl = 0;
    int tip_str = 0;
    double nakl = 0;
    double ob_str = 0;
    double k_tip_str = 0;
    ext_sm_itog* ext;
    fio* sost;
    fio* prov;
    fio* sogl;
    fio* utv;
    fio* p_rab;
    fio* gip;
    QString titul_sod;
    int stadia = 0;
    int res_vnakl = 0;
    double res_nakl = 0;
    double max_mat = 0;
    double max_mash = 0;
    double min_mat = 0;
    double min_mash = 0;
    int res_vprib = 0;
    double res_prib = 0;
    int kod_org = 1;
    double k_trudm = 1;
    int tip_str_prib = 0;
    double prib_fakt = 0;

    // The document's key; not written to the file.
    int nsm = 0;
    // Views of the extension items, none until LoadFromDB creates them.
    ext_sm_itog2* FExt2 = nullptr;
    ext_sm_itog3* FExt3 = nullptr;
    ext_sm_itog4* FExt4 = nullptr;
    ext_itogs* FItogs = nullptr;
    // Shown while the record loads; released at the end of LoadFromDB.
    std::unique_ptr<TProgressForm> FProgress;

private:
    void ReadHeader(TSQLConnection* connection, TSQLQuery& header);
    void LoadCatalogue(TSQLConnection* connection, TSQLQuery& header, bool withIndexes);
    void StepProgress(const QString& text);
};
