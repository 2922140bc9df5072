-- Demo base: an updatable base, update 12 applied last.

INSERT INTO name_base (short_name, type_code) VALUES ('Демо', 2);
INSERT INTO all_pok (pokazatel, real_val) VALUES ('№v', '12');
