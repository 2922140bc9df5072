#pragma once
// A regional price catalogue (a K_INDEX row) with its base catalogue and, on
// request, its price indexes, which the prices of machines and materials use.
#include "Serialaze.h"
#include "Unindexes.h"

class TSQLConnection;

class reg_kat : public TSerializeList {
public:
    ~reg_kat() override;
    QString ClassName() const override { return QStringLiteral("reg_kat"); }
    const TPropertyTable& Properties() const override;
    TSerializeList* AddNewElement(const QString& name) override;

    void LoadByKey(TSQLConnection* connection, const QString& god, const QString& mes, const QString& gorod,
                   const QString& zona, const QString& model, bool withIndexes);
    bool HasCatalogueId(TSQLConnection* connection);
    void LoadIndexesById(TSQLConnection* connection);
    void LoadIndexesByJoin(TSQLConnection* connection);
    reg_kat* BaseCatalogue() const;

    double MashIndex(const QString& code) const;
    double MashTerrCoeff(const QString& code) const;
    double MatIndex(const QString& code) const;
    double MatBasePrice(const QString& code) const;

    QString god, mes, reg_kod, reg_name, zona_kod, zona_name, model;
    QString baz_god, baz_mes, baz_reg_kod, baz_reg_name, baz_zona_kod, baz_zona_name;
    QString naim_gor;
    double k_zp = 0;
    double i_zp = 0;
    int v_nakl = 0;
    double pr_obr = 0;
    int vid_st = 0;
    double pr_nakl = 0;
    int v_prib = 0;
    double pr_prib = 0;
    int baz_v_nakl = 0;
    double baz_pr_obr = 0;
    int baz_vid_st = 0;
    double baz_pr_nakl = 0;
    int baz_v_prib = 0;
    double baz_pr_prib = 0;

private:
    // Runs the machine and the material statement and appends their indexes.
    void LoadIndexes(TSQLConnection* connection, const QString& machinesSql, const QString& materialsSql);
    indexes* AppendIndex(TIndexType type);
    const indexes* FindIndex(TIndexType type, const QString& code) const;
};
