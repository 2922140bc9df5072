/* Indexes on the column sets that the modules' statements search and join by,
   as a real rate base and estimate database has them. Where a table's primary
   key already serves a lookup (KOD_TABL by work and rate number, CNIR and
   MASH by rate and resource, the
   catalogues by code, K_INDEX by its key, N_POPR by correction code) there is
   no second index. None is unique: the keys stay as the tables declare them.
   Tables and columns that the modules add themselves (GESN_POPR, ID_GESN,
   ID_POPR) get their keys from the modules. */

/* The export window's search: documents of a kind, then of a kind of work,
   then by registration number. */
CREATE INDEX SM_ITOG_KIND_REG ON SM_ITOG (AKT_SM, VID_SM, REG_N);

/* Its narrowing by a chosen order, site, object or compiler, each of which
   picks few of a kind's many documents. */
CREATE INDEX SM_ITOG_ZAKAZ ON SM_ITOG (ZAKAZ);
CREATE INDEX SM_ITOG_KOD_STR ON SM_ITOG (KOD_STR);
CREATE INDEX SM_ITOG_KOD_OB ON SM_ITOG (KOD_OB);
CREATE INDEX SM_ITOG_KOD_SOST ON SM_ITOG (KOD_SOST);

/* A line's accruals, stored machines and materials, and a document's limited
   costs by their key. */
CREATE INDEX SM_CALCUL_NNN ON SM_CALCUL (NNN);
CREATE INDEX SM_MASH_NNN ON SM_MASH (NNN);
CREATE INDEX SM_MAT_NNN ON SM_MAT (NNN);
CREATE INDEX SM_LIM_KEY ON SM_LIM (NSM, SM_DOP, KOD_ZATR);

/* A catalogue's indexes, by its id in newer databases and by its key in older
   ones, and the base prices joined to them. */
CREATE INDEX IND_MASH_ID_REG_KAT ON IND_MASH (ID_REG_KAT);
CREATE INDEX IND_MASH_CATALOGUE ON IND_MASH (GOD, MES, GOROD, ZONA, MODEL);
CREATE INDEX IND_MAT_ID_REG_KAT ON IND_MAT (ID_REG_KAT);
CREATE INDEX IND_MAT_CATALOGUE ON IND_MAT (GOD, MES, GOROD, ZONA, MODEL);
CREATE INDEX MASH_REG_KEY ON MASH_REG (GOD, MES, GOROD, ZONA, MODEL, KOD_MASHP);
CREATE INDEX MAT_REG_KEY ON MAT_REG (GOD, MES, GOROD, ZONA, MODEL, KOD_MATP);


/* A work's composition and overhead norms, replaced by the update. */
CREATE INDEX SOST_PVR_KOD_PVR ON SOST_PVR (KOD_PVR);
CREATE INDEX N_PROC_KOD_PVR ON N_PROC (KOD_PVR);

/* Rates by their code: deletion by code and the letter replacement of the
   loader. (Firebird uses no index for LIKE with a bound pattern, so the
   loader's interval selections read KOD_TABL whole; its group selections are
   driven from KOD_PVR through the keys of KOD_SBOR and KOD_TABL.) */
CREATE INDEX KOD_TABL_KOD_TABL ON KOD_TABL (KOD_TABL);
