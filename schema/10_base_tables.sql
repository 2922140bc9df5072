-- Description of the base and its key/value settings.

-- Exactly one row: the short name of the base and its kind (2: a base that
-- updates may be applied to; 1: a base in another price level). Generator
-- values are read "from NAME_BASE", so a second row would break them.
CREATE TABLE name_base (
  short_name VARCHAR(100),
  type_code  INTEGER
);

-- Key/value settings; the row '№v' holds the number of the last applied update.
CREATE TABLE all_pok (
  pokazatel VARCHAR(50) NOT NULL PRIMARY KEY,
  real_val  VARCHAR(250)
);
