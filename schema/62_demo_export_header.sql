/* Codifiers, positions, object types and technical-part corrections for the
   demo documents. Positions 1 to 3 are those of the persons in KOD_FIO.
   Estimate 101 and act 201 carry corrections; one of estimate 101 lacks K3. */

INSERT INTO KOD_ZAK (KOD_ZAKAZCHIK, NAIM_ZAK) VALUES (1, 'Управление капитального строительства');
INSERT INTO KOD_ZAK (KOD_ZAKAZCHIK, NAIM_ZAK) VALUES (2, 'ТСЖ ''Рассвет''');

INSERT INTO KOD_PODR (KOD_PODR, NAIM_PODR) VALUES (1, 'Генеральный подрядчик');
INSERT INTO KOD_PODR (KOD_PODR, NAIM_PODR) VALUES (2, 'Субподрядчик по сетям');

INSERT INTO KOD_UCH (KOD_UCH, NAIM_UCH) VALUES (1, 'Участок №1');
INSERT INTO KOD_UCH (KOD_UCH, NAIM_UCH) VALUES (2, 'Участок №2');

INSERT INTO KOD_PLOS (KOD_PLOSH, NAIM_PLOSH) VALUES (1, 'Площадка северная');
INSERT INTO KOD_PLOS (KOD_PLOSH, NAIM_PLOSH) VALUES (2, NULL);

INSERT INTO KOD_PDRA (KOD_PODRAD, PODRAD) VALUES (1, 'Генеральный подряд');

INSERT INTO KOD_SPOS (KOD_SPOSOB, SPOSOB) VALUES (1, 'Подрядный');
INSERT INTO KOD_SPOS (KOD_SPOSOB, SPOSOB) VALUES (2, 'Хозяйственный');

INSERT INTO KOD_DOL (DOL_KOD, DOL_NAI) VALUES (1, 'Инженер-сметчик');
INSERT INTO KOD_DOL (DOL_KOD, DOL_NAI) VALUES (2, 'Ведущий инженер');
INSERT INTO KOD_DOL (DOL_KOD, DOL_NAI) VALUES (3, 'Главный инженер проекта');

INSERT INTO TIP_OB (KOD_TIPA, NAIM_TIPA, NAIM_MOSCH, EDIZ_MOSCH) VALUES (1, 'Жилое здание', 'Общая площадь', 'м2');
INSERT INTO TIP_OB (KOD_TIPA, NAIM_TIPA, NAIM_MOSCH, EDIZ_MOSCH) VALUES (2, 'Школа', 'Вместимость', 'мест');

INSERT INTO SM_TEXCH (NSM, KOD_UNIV, MDS_KOD, K1, K2, K3, K4, K5, K6, K7)
  VALUES (1, '01', 'МДС 81-35.2004 п.4.7', 1.15, 1.15, 1, 1, 1.25, 1, 1);
INSERT INTO SM_TEXCH (NSM, KOD_UNIV, MDS_KOD, K1, K2, K3, K4, K5, K6, K7)
  VALUES (1, '06', NULL, 1.2, 1, NULL, 1, 1, 1.3, 0.9);
INSERT INTO SM_TEXCH (NSM, KOD_UNIV, MDS_KOD, K1, K2, K3, K4, K5, K6, K7)
  VALUES (11, '01', 'МДС 81-35.2004 п.4.7', 1.15, 1.15, 1, 1, 1.25, 1, 1);
