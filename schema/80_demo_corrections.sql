-- Demo corrections and the rates they apply to. The collections 46 (repair,
-- kind of work 'Р') and 47 (construction, 'С') belong to this demo only; one
-- rate code still starts with the Cyrillic letter М, as older bases have them.

INSERT INTO KOD_SBOR (KOD_SB, NAIM_SB, VID_RAB) VALUES (46, 'Демо: ремонтно-строительные работы', 'Р');
INSERT INTO KOD_SBOR (KOD_SB, NAIM_SB, VID_RAB) VALUES (47, 'Демо: строительные работы', 'С');

INSERT INTO KOD_PVR (KOD_RAZD, KOD_PVR, NAIM_PVR, NAIM_ED, KOD_SB) VALUES (1, '46-02-003', 'Разборка покрытий кровель', '100 м2', 46);
INSERT INTO KOD_PVR (KOD_RAZD, KOD_PVR, NAIM_PVR, NAIM_ED, KOD_SB) VALUES (1, '46-02-004', 'Смена обделок из листовой стали', '100 м2', 46);
INSERT INTO KOD_PVR (KOD_RAZD, KOD_PVR, NAIM_PVR, NAIM_ED, KOD_SB) VALUES (1, '47-01-012', 'Устройство стяжек', '100 м2', 47);
INSERT INTO KOD_PVR (KOD_RAZD, KOD_PVR, NAIM_PVR, NAIM_ED, KOD_SB) VALUES (1, 'М47-03-001', 'Монтаж металлоконструкций', 'т', 47);

INSERT INTO KOD_TABL (KOD_PVR, N_TABL, KOD_TABL, NAIM_TABL, KOD_ER, KOD_TABL_1) VALUES ('46-02-003', 1, '46-02-003-01', 'Разборка покрытий из рулонных материалов', 'м2', '46-02-003-01');
INSERT INTO KOD_TABL (KOD_PVR, N_TABL, KOD_TABL, NAIM_TABL, KOD_ER, KOD_TABL_1) VALUES ('46-02-003', 2, '46-02-003-02', 'Разборка покрытий из асбестоцементных листов', 'м2', '46-02-003-02');
INSERT INTO KOD_TABL (KOD_PVR, N_TABL, KOD_TABL, NAIM_TABL, KOD_ER, KOD_TABL_1) VALUES ('46-02-004', 1, '46-02-004-05', 'Смена обделок на поясках', 'м2', '46-02-004-05');
INSERT INTO KOD_TABL (KOD_PVR, N_TABL, KOD_TABL, NAIM_TABL, KOD_ER, KOD_TABL_1) VALUES ('47-01-012', 1, '47-01-012-08', 'Стяжки цементные толщиной 20 мм', 'м2', '47-01-012-08');
INSERT INTO KOD_TABL (KOD_PVR, N_TABL, KOD_TABL, NAIM_TABL, KOD_ER, KOD_TABL_1) VALUES ('47-01-012', 2, '47-01-012-11', 'Стяжки асфальтовые толщиной 15 мм', 'м2', '47-01-012-11');
INSERT INTO KOD_TABL (KOD_PVR, N_TABL, KOD_TABL, NAIM_TABL, KOD_ER, KOD_TABL_1) VALUES ('М47-03-001', 1, 'М47-03-001-01', 'Монтаж колонн', 'т', 'М47-03-001-01');

INSERT INTO N_POPR (KOD_POPR, NAIM_POPR, K1, K2, K3, K4, K5, KOD_UNIV) VALUES ('Д-1', 'Демо: работы в стесненных условиях', 1.150, 1.150, 1.150, 1.000, 1.150, 'Д-1');
INSERT INTO N_POPR (KOD_POPR, NAIM_POPR, K1, K2, K3, K4, K5, KOD_UNIV) VALUES ('Д-2', 'Демо: работы на высоте', 1.200, 1.000, 1.000, 1.000, 1.200, 'Д-2');

INSERT INTO PVR_POPR (KOD_PVR, KOD_POPR) VALUES ('46-02-003', 'Д-1');
