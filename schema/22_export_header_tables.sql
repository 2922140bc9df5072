/* Reference tables that the header of an exported document refers to by code:
   six codifiers beside KOD_STR and KOD_OBCT, the positions of the persons in
   KOD_FIO, the object types, and the corrections of a document by technical
   part. */

/* Customers */
CREATE TABLE KOD_ZAK (
  KOD_ZAKAZCHIK  INTEGER NOT NULL PRIMARY KEY,
  NAIM_ZAK       VARCHAR(250)
);

/* Contractors */
CREATE TABLE KOD_PODR (
  KOD_PODR   INTEGER NOT NULL PRIMARY KEY,
  NAIM_PODR  VARCHAR(250)
);

/* Sections */
CREATE TABLE KOD_UCH (
  KOD_UCH   INTEGER NOT NULL PRIMARY KEY,
  NAIM_UCH  VARCHAR(250)
);

/* Building sites */
CREATE TABLE KOD_PLOS (
  KOD_PLOSH   INTEGER NOT NULL PRIMARY KEY,
  NAIM_PLOSH  VARCHAR(250)
);

/* Contracts */
CREATE TABLE KOD_PDRA (
  KOD_PODRAD  INTEGER NOT NULL PRIMARY KEY,
  PODRAD      VARCHAR(250)
);

/* Construction methods */
CREATE TABLE KOD_SPOS (
  KOD_SPOSOB  INTEGER NOT NULL PRIMARY KEY,
  SPOSOB      VARCHAR(250)
);

/* Positions of the persons who sign documents */
CREATE TABLE KOD_DOL (
  DOL_KOD  INTEGER NOT NULL PRIMARY KEY,
  DOL_NAI  VARCHAR(100)
);

/* Object types with the unit of their capacity */
CREATE TABLE TIP_OB (
  KOD_TIPA    INTEGER NOT NULL PRIMARY KEY,
  NAIM_TIPA   VARCHAR(250),
  NAIM_MOSCH  VARCHAR(100),
  EDIZ_MOSCH  VARCHAR(30)
);

/* Corrections of a document by technical part; K6 is kept but not exported */
CREATE TABLE SM_TEXCH (
  NSM       INTEGER NOT NULL,
  KOD_UNIV  VARCHAR(20),
  MDS_KOD   VARCHAR(50),
  K1        DOUBLE PRECISION,
  K2        DOUBLE PRECISION,
  K3        DOUBLE PRECISION,
  K4        DOUBLE PRECISION,
  K5        DOUBLE PRECISION,
  K6        DOUBLE PRECISION,
  K7        DOUBLE PRECISION
);

CREATE INDEX SM_TEXCH_NSM ON SM_TEXCH (NSM);
