-- Functions that the InterBase statement texts of the modules call by name.

SET TERM ^ ;

-- substr(s, from_pos[, to_pos]): the characters of s from from_pos up to, but
-- not including, to_pos (1-based), or all the rest; positions past the end are
-- clipped. The renumbering statements rely on the end being exclusive:
-- substr(k,1,len(k)-1) drops the last character. NULL in gives NULL out.
CREATE FUNCTION substr(s VARCHAR(8191), from_pos INTEGER, to_pos INTEGER = NULL)
RETURNS VARCHAR(8191)
AS
BEGIN
  IF (s IS NULL OR from_pos IS NULL) THEN
    RETURN NULL;
  IF (from_pos < 1) THEN
    from_pos = 1;
  IF (to_pos IS NULL) THEN
    RETURN SUBSTRING(s FROM from_pos);
  IF (to_pos <= from_pos) THEN
    RETURN '';
  RETURN SUBSTRING(s FROM from_pos FOR to_pos - from_pos);
END^

-- len(s): number of characters of s.
CREATE FUNCTION len(s VARCHAR(8191))
RETURNS INTEGER
AS
BEGIN
  RETURN CHAR_LENGTH(s);
END^

SET TERM ; ^
