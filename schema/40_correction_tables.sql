-- Technical corrections of unit rates, in their older layout: keyed by the
-- correction code, without ids and without the link table GESN_POPR. The
-- loader module adds ID_POPR, the generators, triggers and GESN_POPR itself;
-- KOD_TABL, KOD_PVR and KOD_SBOR are in 30_update_tables.sql.

CREATE TABLE N_POPR (
  KOD_POPR  VARCHAR(20) NOT NULL,
  NAIM_POPR VARCHAR(500),
  K1        NUMERIC(18,3),
  K2        NUMERIC(18,3),
  K3        NUMERIC(18,3),
  K4        NUMERIC(18,3),
  K5        NUMERIC(18,3),
  KOD_UNIV  VARCHAR(20),
  CONSTRAINT PK_N_POPR PRIMARY KEY (KOD_POPR)
);

-- Corrections applied to works.
CREATE TABLE PVR_POPR (
  KOD_PVR  VARCHAR(30) NOT NULL,
  KOD_POPR VARCHAR(20) NOT NULL,
  CONSTRAINT FK_PVR_POPR_KOD_POPR FOREIGN KEY (KOD_POPR) REFERENCES N_POPR (KOD_POPR)
);
