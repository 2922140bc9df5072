-- Functions that the InterBase statement texts of the modules call by name.

SET TERM ^ ;

-- substr(s, start[, count]): characters of s from start (1-based; 0 counts as 1,
-- a negative start counts from the end), count of them or all the rest.
-- NULL in gives NULL out; a start past the end gives the empty text.
CREATE FUNCTION substr(s VARCHAR(8191), start_pos INTEGER, char_count INTEGER = NULL)
RETURNS VARCHAR(8191)
AS
DECLARE VARIABLE total INTEGER;
BEGIN
  IF (s IS NULL OR start_pos IS NULL) THEN
    RETURN NULL;
  total = CHAR_LENGTH(s);
  IF (start_pos = 0) THEN
    start_pos = 1;
  IF (start_pos < 0) THEN
    start_pos = total + start_pos + 1;
  IF (start_pos < 1 OR start_pos > total) THEN
    RETURN '';
  IF (char_count IS NULL) THEN
    RETURN SUBSTRING(s FROM start_pos);
  IF (char_count < 1) THEN
    RETURN '';
  RETURN SUBSTRING(s FROM start_pos FOR char_count);
END^

-- len(s): number of characters of s.
CREATE FUNCTION len(s VARCHAR(8191))
RETURNS INTEGER
AS
BEGIN
  RETURN CHAR_LENGTH(s);
END^

SET TERM ; ^
