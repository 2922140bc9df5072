/* Demo estimates and acts over several kinds of work, orders, positions, price
   levels, report periods, sites, objects and authors. Values that occur only in
   documents with READ_ONLY 3 or NULL (kind of work 40, orders З-2022/3x, year
   2022, site 4, object 6, author 4) must never be offered by the export window.
   Estimate 105 and act 204 each hold a rate with unaccounted resources. */

INSERT INTO KOD_SM (SM_KOD, SM_NAI, N_GLAV) VALUES (10, 'Общестроительные работы', 2);
INSERT INTO KOD_SM (SM_KOD, SM_NAI, N_GLAV) VALUES (20, 'Санитарно-технические работы', 2);
INSERT INTO KOD_SM (SM_KOD, SM_NAI, N_GLAV) VALUES (30, 'Электромонтажные работы', 2);
INSERT INTO KOD_SM (SM_KOD, SM_NAI, N_GLAV) VALUES (40, 'Благоустройство территории', 7);
INSERT INTO KOD_SM (SM_KOD, SM_NAI, N_GLAV) VALUES (50, 'Пусконаладочные работы', 9);

INSERT INTO MESJS (MES, NAI) VALUES (1, 'Январь');
INSERT INTO MESJS (MES, NAI) VALUES (2, 'Февраль');
INSERT INTO MESJS (MES, NAI) VALUES (3, 'Март');
INSERT INTO MESJS (MES, NAI) VALUES (4, 'Апрель');
INSERT INTO MESJS (MES, NAI) VALUES (5, 'Май');
INSERT INTO MESJS (MES, NAI) VALUES (6, 'Июнь');
INSERT INTO MESJS (MES, NAI) VALUES (7, 'Июль');
INSERT INTO MESJS (MES, NAI) VALUES (8, 'Август');
INSERT INTO MESJS (MES, NAI) VALUES (9, 'Сентябрь');
INSERT INTO MESJS (MES, NAI) VALUES (10, 'Октябрь');
INSERT INTO MESJS (MES, NAI) VALUES (11, 'Ноябрь');
INSERT INTO MESJS (MES, NAI) VALUES (12, 'Декабрь');

INSERT INTO KOD_STR (KOD_STR, NAIM_STR) VALUES (1, 'Жилой комплекс ''Северный''');
INSERT INTO KOD_STR (KOD_STR, NAIM_STR) VALUES (2, 'Школа на 550 мест в мкр. Заречный');
INSERT INTO KOD_STR (KOD_STR, NAIM_STR) VALUES (3, 'Капитальный ремонт жилого фонда');
INSERT INTO KOD_STR (KOD_STR, NAIM_STR) VALUES (4, 'Склад горюче-смазочных материалов');

INSERT INTO KOD_OBCT (KOD_OB, NAIM_OB) VALUES (1, 'Жилой дом, корпус 1');
INSERT INTO KOD_OBCT (KOD_OB, NAIM_OB) VALUES (2, 'Жилой дом, корпус 2');
INSERT INTO KOD_OBCT (KOD_OB, NAIM_OB) VALUES (3, 'Главный корпус школы');
INSERT INTO KOD_OBCT (KOD_OB, NAIM_OB) VALUES (4, 'Спортивный зал школы');
INSERT INTO KOD_OBCT (KOD_OB, NAIM_OB) VALUES (5, 'Жилой дом по ул. Садовой, 12');
INSERT INTO KOD_OBCT (KOD_OB, NAIM_OB) VALUES (6, 'Резервуарный парк');

INSERT INTO KOD_FIO (KOD_FIO, FIO, TELEPHONE, KOD_DOL) VALUES (1, 'Иванова Наталья Петровна', '22-14-05', 1);
INSERT INTO KOD_FIO (KOD_FIO, FIO, TELEPHONE, KOD_DOL) VALUES (2, 'Петров Сергей Андреевич', '22-14-07', 2);
INSERT INTO KOD_FIO (KOD_FIO, FIO, TELEPHONE, KOD_DOL) VALUES (3, 'Сидоренко Ольга Викторовна', '22-15-11', 1);
INSERT INTO KOD_FIO (KOD_FIO, FIO, TELEPHONE, KOD_DOL) VALUES (4, 'Кузнецов Игорь Олегович', '22-16-02', 3);

INSERT INTO SM_ITOG (NSM, AKT_SM, READ_ONLY, VID_SM, REG_N, VID_DOCUM, ZAKAZ, ZAK_POZ, YROVEN_GOD, YROVEN_MES, OTCH_GOD, OTCH_MES, KOD_STR, KOD_OB, KOD_SOST)
  VALUES (1, 1, 0, 10, '101', 'Локальная смета', 'З-2023/15', '1', 2001, 1, NULL, NULL, 1, 1, 1);
INSERT INTO SM_ITOG (NSM, AKT_SM, READ_ONLY, VID_SM, REG_N, VID_DOCUM, ZAKAZ, ZAK_POZ, YROVEN_GOD, YROVEN_MES, OTCH_GOD, OTCH_MES, KOD_STR, KOD_OB, KOD_SOST)
  VALUES (2, 1, 0, 10, '102', 'Локальная смета', 'З-2023/15', '2', 2001, 1, NULL, NULL, 1, 2, 1);
INSERT INTO SM_ITOG (NSM, AKT_SM, READ_ONLY, VID_SM, REG_N, VID_DOCUM, ZAKAZ, ZAK_POZ, YROVEN_GOD, YROVEN_MES, OTCH_GOD, OTCH_MES, KOD_STR, KOD_OB, KOD_SOST)
  VALUES (3, 1, 1, 20, '103', 'Локальная смета', 'З-2023/15', '1', 2023, 4, NULL, NULL, 1, 1, 2);
INSERT INTO SM_ITOG (NSM, AKT_SM, READ_ONLY, VID_SM, REG_N, VID_DOCUM, ZAKAZ, ZAK_POZ, YROVEN_GOD, YROVEN_MES, OTCH_GOD, OTCH_MES, KOD_STR, KOD_OB, KOD_SOST)
  VALUES (4, 1, 0, 20, '104', 'Локальная смета', 'З-2024/02', '1', 2024, 1, NULL, NULL, 2, 3, 2);
INSERT INTO SM_ITOG (NSM, AKT_SM, READ_ONLY, VID_SM, REG_N, VID_DOCUM, ZAKAZ, ZAK_POZ, YROVEN_GOD, YROVEN_MES, OTCH_GOD, OTCH_MES, KOD_STR, KOD_OB, KOD_SOST)
  VALUES (5, 1, 0, 30, '105', 'Локальная смета', 'З-2024/02', '2', 2024, 1, NULL, NULL, 2, 4, 3);
INSERT INTO SM_ITOG (NSM, AKT_SM, READ_ONLY, VID_SM, REG_N, VID_DOCUM, ZAKAZ, ZAK_POZ, YROVEN_GOD, YROVEN_MES, OTCH_GOD, OTCH_MES, KOD_STR, KOD_OB, KOD_SOST)
  VALUES (6, 1, 0, 30, '106', 'Локальная смета', 'ТСЖ ''Рассвет''', '1', 2024, 3, NULL, NULL, 3, 5, 3);
INSERT INTO SM_ITOG (NSM, AKT_SM, READ_ONLY, VID_SM, REG_N, VID_DOCUM, ZAKAZ, ZAK_POZ, YROVEN_GOD, YROVEN_MES, OTCH_GOD, OTCH_MES, KOD_STR, KOD_OB, KOD_SOST)
  VALUES (7, 1, 3, 40, '107', 'Локальная смета', 'З-2022/31', '1', 2022, 6, NULL, NULL, 4, 6, 4);
INSERT INTO SM_ITOG (NSM, AKT_SM, READ_ONLY, VID_SM, REG_N, VID_DOCUM, ZAKAZ, ZAK_POZ, YROVEN_GOD, YROVEN_MES, OTCH_GOD, OTCH_MES, KOD_STR, KOD_OB, KOD_SOST)
  VALUES (8, 1, NULL, 40, '108', 'Локальная смета', 'З-2022/32', '1', 2022, 7, NULL, NULL, 4, 6, 4);
INSERT INTO SM_ITOG (NSM, AKT_SM, READ_ONLY, VID_SM, REG_N, VID_DOCUM, ZAKAZ, ZAK_POZ, YROVEN_GOD, YROVEN_MES, OTCH_GOD, OTCH_MES, KOD_STR, KOD_OB, KOD_SOST)
  VALUES (11, 2, 0, 10, '201', 'Акт выполненных работ', 'З-2023/15', '1', 2001, 1, 2023, 11, 1, 1, 1);
INSERT INTO SM_ITOG (NSM, AKT_SM, READ_ONLY, VID_SM, REG_N, VID_DOCUM, ZAKAZ, ZAK_POZ, YROVEN_GOD, YROVEN_MES, OTCH_GOD, OTCH_MES, KOD_STR, KOD_OB, KOD_SOST)
  VALUES (12, 2, 0, 10, '202', 'Акт выполненных работ', 'З-2023/15', '2', 2001, 1, 2023, 12, 1, 2, 2);
INSERT INTO SM_ITOG (NSM, AKT_SM, READ_ONLY, VID_SM, REG_N, VID_DOCUM, ZAKAZ, ZAK_POZ, YROVEN_GOD, YROVEN_MES, OTCH_GOD, OTCH_MES, KOD_STR, KOD_OB, KOD_SOST)
  VALUES (13, 2, 0, 20, '203', 'Акт выполненных работ', 'З-2024/02', '1', 2024, 1, 2024, 2, 2, 3, 2);
INSERT INTO SM_ITOG (NSM, AKT_SM, READ_ONLY, VID_SM, REG_N, VID_DOCUM, ZAKAZ, ZAK_POZ, YROVEN_GOD, YROVEN_MES, OTCH_GOD, OTCH_MES, KOD_STR, KOD_OB, KOD_SOST)
  VALUES (14, 2, 0, 30, '204', 'Акт выполненных работ', 'З-2024/02', '2', 2024, 1, 2024, 3, 2, 4, 3);
INSERT INTO SM_ITOG (NSM, AKT_SM, READ_ONLY, VID_SM, REG_N, VID_DOCUM, ZAKAZ, ZAK_POZ, YROVEN_GOD, YROVEN_MES, OTCH_GOD, OTCH_MES, KOD_STR, KOD_OB, KOD_SOST)
  VALUES (15, 2, 3, 40, '205', 'Акт выполненных работ', 'З-2022/31', '1', 2022, 6, 2022, 9, 4, 6, 4);
INSERT INTO SM_ITOG (NSM, AKT_SM, READ_ONLY, VID_SM, REG_N, VID_DOCUM, ZAKAZ, ZAK_POZ, YROVEN_GOD, YROVEN_MES, OTCH_GOD, OTCH_MES, KOD_STR, KOD_OB, KOD_SOST)
  VALUES (16, 2, NULL, 40, '206', 'Акт выполненных работ', 'З-2022/32', '1', 2022, 7, 2022, 10, 4, 6, 4);

UPDATE SM_ITOG SET DATA_PODR = '2024-02-12', DATA_RASCH = '2024-02-15', KOD_GORODA = 1, N_ZONA = 1, KOD_MODEL = 1,
  TERR_IND = 1, OSNOVANIE = 'Рабочий проект', MOSHN = 0, IND_ZARP = 1, IND_EKS = 1, IND_PRMAT = 1, IND_OBORUD = 1,
  K_ZARP = 1, K_EKS = 1, K_MASH = 1, K_MAT = 1, K_TRUD = 1, K_OBORUD = 1, VAR_PRIB = 1, PRIB = 0, VAR_NAKL = 1,
  TIP_STR = 1, NAKL = 0, OB_STR = 0, KOEFF_TIP_STR = 1, TIP_STR_PRIB = 1, PRIB_FAKT = 0, LIM_PRZ = 0, STADIA = 1,
  RES_VNAKL = 0, RES_NAKL = 0, MAX_MAT = 0, MAX_MASH = 0, MIN_MAT = 0, MIN_MASH = 0, RES_VPRIB = 0, RES_PRIB = 0,
  KOD_ORG = 1, K_TRUDM = 1, SP_KOEFF_TIP_STR = 1, NR_NEW = 1, SP_NEW = 1, P_EKS = 0, P_MASH = 0, P_MAT = 0,
  P_TRUD = 0, P_TRUDM = 0, P_MZAK = 0, P_OSN_ZARPL = 0, P_MVOZ = 0, P_VSEGO = 0, P_NAKL = 0, PRIZ_RUB = 0,
  IALL_OZARPL = 1, IALL_MASH = 1, IALL_EKS = 1, IALL_MAT = 1, ALGORITM = 0, IALL_OBORUD = 0, ENABLE_K_NR_SP = 0,
  S_VSEGO = 0, M_VSEGO = 0, O_VSEGO = 0;

/* Each document: a part, a section and its priced positions, chained by NPP. */
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, NAIM_PVR) VALUES (11, 1, NULL, 1, 'Часть 1. Строительные работы');
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, KOD_RAZD, NAIM_PVR) VALUES (12, 1, 11, 1, 1, 'Раздел 1. Земляные и бетонные работы');
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, KOD_RAZD, NNN_RAZD, NPOZ, KOD_PVR, NAIM_PVR, ED_IZM_PVR, N_POPR, OBIEM, PRIZ_STM, PR_NEUCHT)
  VALUES (13, 1, 12, 1, 1, 12, 1, '01-01-003-01', 'Разработка грунта в отвал экскаваторами с ковшом вместимостью 0,65 м3, группа грунтов 1', '1000 м3', 0, 1.25, NULL, 0);
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, KOD_RAZD, NNN_RAZD, NPOZ, KOD_PVR, NAIM_PVR, ED_IZM_PVR, N_POPR, OBIEM, PRIZ_STM, PR_NEUCHT)
  VALUES (14, 1, 13, 1, 1, 12, 2, '06-01-001-01', 'Устройство бетонной подготовки', '100 м3', 0, 0.42, 'MM', 0);
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, NAIM_PVR) VALUES (21, 2, NULL, 1, 'Часть 1. Строительные работы');
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, KOD_RAZD, NAIM_PVR) VALUES (22, 2, 21, 1, 1, 'Раздел 1. Земляные и бетонные работы');
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, KOD_RAZD, NNN_RAZD, NPOZ, KOD_PVR, NAIM_PVR, ED_IZM_PVR, N_POPR, OBIEM, PRIZ_STM, PR_NEUCHT)
  VALUES (23, 2, 22, 1, 1, 22, 1, '01-01-003-01', 'Разработка грунта в отвал экскаваторами с ковшом вместимостью 0,65 м3, группа грунтов 1', '1000 м3', 0, 1.25, NULL, 0);
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, KOD_RAZD, NNN_RAZD, NPOZ, KOD_PVR, NAIM_PVR, ED_IZM_PVR, N_POPR, OBIEM, PRIZ_STM, PR_NEUCHT)
  VALUES (24, 2, 23, 1, 1, 22, 2, '06-01-001-01', 'Устройство бетонной подготовки', '100 м3', 0, 0.42, 'MM', 0);
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, NAIM_PVR) VALUES (31, 3, NULL, 1, 'Часть 1. Строительные работы');
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, KOD_RAZD, NAIM_PVR) VALUES (32, 3, 31, 1, 1, 'Раздел 1. Внутренний водопровод');
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, KOD_RAZD, NNN_RAZD, NPOZ, KOD_PVR, NAIM_PVR, ED_IZM_PVR, N_POPR, OBIEM, PRIZ_STM, PR_NEUCHT)
  VALUES (33, 3, 32, 1, 1, 32, 1, '16-02-001-01', 'Прокладка трубопроводов водоснабжения из стальных водогазопроводных оцинкованных труб диаметром 15 мм', '100 м', 0, 2.4, NULL, 0);
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, KOD_RAZD, NNN_RAZD, NPOZ, KOD_PVR, NAIM_PVR, ED_IZM_PVR, N_POPR, OBIEM, PRIZ_STM, PR_NEUCHT)
  VALUES (34, 3, 33, 1, 1, 32, 2, '16-04-001-01', 'Установка вентилей, задвижек, затворов, клапанов диаметром до 50 мм', '1 шт', 0, 12, 'SM', 0);
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, NAIM_PVR) VALUES (41, 4, NULL, 1, 'Часть 1. Строительные работы');
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, KOD_RAZD, NAIM_PVR) VALUES (42, 4, 41, 1, 1, 'Раздел 1. Внутренний водопровод');
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, KOD_RAZD, NNN_RAZD, NPOZ, KOD_PVR, NAIM_PVR, ED_IZM_PVR, N_POPR, OBIEM, PRIZ_STM, PR_NEUCHT)
  VALUES (43, 4, 42, 1, 1, 42, 1, '16-02-001-01', 'Прокладка трубопроводов водоснабжения из стальных водогазопроводных оцинкованных труб диаметром 15 мм', '100 м', 0, 2.4, NULL, 0);
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, KOD_RAZD, NNN_RAZD, NPOZ, KOD_PVR, NAIM_PVR, ED_IZM_PVR, N_POPR, OBIEM, PRIZ_STM, PR_NEUCHT)
  VALUES (44, 4, 43, 1, 1, 42, 2, '16-04-001-01', 'Установка вентилей, задвижек, затворов, клапанов диаметром до 50 мм', '1 шт', 0, 12, 'SM', 0);
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, NAIM_PVR) VALUES (51, 5, NULL, 1, 'Часть 1. Строительные работы');
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, KOD_RAZD, NAIM_PVR) VALUES (52, 5, 51, 1, 1, 'Раздел 1. Электроосвещение');
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, KOD_RAZD, NNN_RAZD, NPOZ, KOD_PVR, NAIM_PVR, ED_IZM_PVR, N_POPR, OBIEM, PRIZ_STM, PR_NEUCHT)
  VALUES (53, 5, 52, 1, 1, 52, 1, '08-02-401-01', 'Прокладка кабеля в проложенных трубах, блоках и коробах, масса 1 м кабеля до 1 кг', '100 м', 0, 3.6, NULL, 0);
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, KOD_RAZD, NNN_RAZD, NPOZ, KOD_PVR, NAIM_PVR, ED_IZM_PVR, N_POPR, OBIEM, PRIZ_STM, PR_NEUCHT)
  VALUES (54, 5, 53, 1, 1, 52, 2, '08-03-591-01', 'Установка выключателей утопленного типа при скрытой проводке', '100 шт', 0, 0.18, 'O', 1);
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, NAIM_PVR) VALUES (61, 6, NULL, 1, 'Часть 1. Строительные работы');
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, KOD_RAZD, NAIM_PVR) VALUES (62, 6, 61, 1, 1, 'Раздел 1. Электроосвещение');
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, KOD_RAZD, NNN_RAZD, NPOZ, KOD_PVR, NAIM_PVR, ED_IZM_PVR, N_POPR, OBIEM, PRIZ_STM, PR_NEUCHT)
  VALUES (63, 6, 62, 1, 1, 62, 1, '08-02-401-01', 'Прокладка кабеля в проложенных трубах, блоках и коробах, масса 1 м кабеля до 1 кг', '100 м', 0, 3.6, NULL, 0);
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, KOD_RAZD, NNN_RAZD, NPOZ, KOD_PVR, NAIM_PVR, ED_IZM_PVR, N_POPR, OBIEM, PRIZ_STM, PR_NEUCHT)
  VALUES (64, 6, 63, 1, 1, 62, 2, '08-03-591-01', 'Установка выключателей утопленного типа при скрытой проводке', '100 шт', 0, 0.18, 'O', 0);
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, NAIM_PVR) VALUES (71, 7, NULL, 1, 'Часть 1. Строительные работы');
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, KOD_RAZD, NAIM_PVR) VALUES (72, 7, 71, 1, 1, 'Раздел 1. Планировка территории');
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, KOD_RAZD, NNN_RAZD, NPOZ, KOD_PVR, NAIM_PVR, ED_IZM_PVR, N_POPR, OBIEM, PRIZ_STM, PR_NEUCHT)
  VALUES (73, 7, 72, 1, 1, 72, 1, '01-02-001-01', 'Планировка площадей механизированным способом', '1000 м2', 0, 4.5, NULL, 0);
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, NAIM_PVR) VALUES (81, 8, NULL, 1, 'Часть 1. Строительные работы');
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, KOD_RAZD, NAIM_PVR) VALUES (82, 8, 81, 1, 1, 'Раздел 1. Планировка территории');
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, KOD_RAZD, NNN_RAZD, NPOZ, KOD_PVR, NAIM_PVR, ED_IZM_PVR, N_POPR, OBIEM, PRIZ_STM, PR_NEUCHT)
  VALUES (83, 8, 82, 1, 1, 82, 1, '01-02-001-01', 'Планировка площадей механизированным способом', '1000 м2', 0, 4.5, NULL, 0);
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, NAIM_PVR) VALUES (111, 11, NULL, 1, 'Часть 1. Строительные работы');
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, KOD_RAZD, NAIM_PVR) VALUES (112, 11, 111, 1, 1, 'Раздел 1. Земляные и бетонные работы');
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, KOD_RAZD, NNN_RAZD, NPOZ, KOD_PVR, NAIM_PVR, ED_IZM_PVR, N_POPR, OBIEM, PRIZ_STM, PR_NEUCHT)
  VALUES (113, 11, 112, 1, 1, 112, 1, '01-01-003-01', 'Разработка грунта в отвал экскаваторами с ковшом вместимостью 0,65 м3, группа грунтов 1', '1000 м3', 0, 1.25, NULL, 0);
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, KOD_RAZD, NNN_RAZD, NPOZ, KOD_PVR, NAIM_PVR, ED_IZM_PVR, N_POPR, OBIEM, PRIZ_STM, PR_NEUCHT)
  VALUES (114, 11, 113, 1, 1, 112, 2, '06-01-001-01', 'Устройство бетонной подготовки', '100 м3', 0, 0.42, 'MM', 0);
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, NAIM_PVR) VALUES (121, 12, NULL, 1, 'Часть 1. Строительные работы');
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, KOD_RAZD, NAIM_PVR) VALUES (122, 12, 121, 1, 1, 'Раздел 1. Земляные и бетонные работы');
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, KOD_RAZD, NNN_RAZD, NPOZ, KOD_PVR, NAIM_PVR, ED_IZM_PVR, N_POPR, OBIEM, PRIZ_STM, PR_NEUCHT)
  VALUES (123, 12, 122, 1, 1, 122, 1, '01-01-003-01', 'Разработка грунта в отвал экскаваторами с ковшом вместимостью 0,65 м3, группа грунтов 1', '1000 м3', 0, 1.25, NULL, 0);
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, KOD_RAZD, NNN_RAZD, NPOZ, KOD_PVR, NAIM_PVR, ED_IZM_PVR, N_POPR, OBIEM, PRIZ_STM, PR_NEUCHT)
  VALUES (124, 12, 123, 1, 1, 122, 2, '06-01-001-01', 'Устройство бетонной подготовки', '100 м3', 0, 0.42, 'MM', 0);
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, NAIM_PVR) VALUES (131, 13, NULL, 1, 'Часть 1. Строительные работы');
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, KOD_RAZD, NAIM_PVR) VALUES (132, 13, 131, 1, 1, 'Раздел 1. Внутренний водопровод');
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, KOD_RAZD, NNN_RAZD, NPOZ, KOD_PVR, NAIM_PVR, ED_IZM_PVR, N_POPR, OBIEM, PRIZ_STM, PR_NEUCHT)
  VALUES (133, 13, 132, 1, 1, 132, 1, '16-02-001-01', 'Прокладка трубопроводов водоснабжения из стальных водогазопроводных оцинкованных труб диаметром 15 мм', '100 м', 0, 2.4, NULL, 0);
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, KOD_RAZD, NNN_RAZD, NPOZ, KOD_PVR, NAIM_PVR, ED_IZM_PVR, N_POPR, OBIEM, PRIZ_STM, PR_NEUCHT)
  VALUES (134, 13, 133, 1, 1, 132, 2, '16-04-001-01', 'Установка вентилей, задвижек, затворов, клапанов диаметром до 50 мм', '1 шт', 0, 12, 'SM', 0);
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, NAIM_PVR) VALUES (141, 14, NULL, 1, 'Часть 1. Строительные работы');
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, KOD_RAZD, NAIM_PVR) VALUES (142, 14, 141, 1, 1, 'Раздел 1. Электроосвещение');
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, KOD_RAZD, NNN_RAZD, NPOZ, KOD_PVR, NAIM_PVR, ED_IZM_PVR, N_POPR, OBIEM, PRIZ_STM, PR_NEUCHT)
  VALUES (143, 14, 142, 1, 1, 142, 1, '08-02-401-01', 'Прокладка кабеля в проложенных трубах, блоках и коробах, масса 1 м кабеля до 1 кг', '100 м', 0, 3.6, NULL, 0);
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, KOD_RAZD, NNN_RAZD, NPOZ, KOD_PVR, NAIM_PVR, ED_IZM_PVR, N_POPR, OBIEM, PRIZ_STM, PR_NEUCHT)
  VALUES (144, 14, 143, 1, 1, 142, 2, '08-03-591-01', 'Установка выключателей утопленного типа при скрытой проводке', '100 шт', 0, 0.18, 'O', 1);
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, NAIM_PVR) VALUES (151, 15, NULL, 1, 'Часть 1. Строительные работы');
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, KOD_RAZD, NAIM_PVR) VALUES (152, 15, 151, 1, 1, 'Раздел 1. Планировка территории');
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, KOD_RAZD, NNN_RAZD, NPOZ, KOD_PVR, NAIM_PVR, ED_IZM_PVR, N_POPR, OBIEM, PRIZ_STM, PR_NEUCHT)
  VALUES (153, 15, 152, 1, 1, 152, 1, '01-02-001-01', 'Планировка площадей механизированным способом', '1000 м2', 0, 4.5, NULL, 0);
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, NAIM_PVR) VALUES (161, 16, NULL, 1, 'Часть 1. Строительные работы');
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, KOD_RAZD, NAIM_PVR) VALUES (162, 16, 161, 1, 1, 'Раздел 1. Планировка территории');
INSERT INTO SM_AKT (NNN, NSM, NPP, KOD_CH, KOD_RAZD, NNN_RAZD, NPOZ, KOD_PVR, NAIM_PVR, ED_IZM_PVR, N_POPR, OBIEM, PRIZ_STM, PR_NEUCHT)
  VALUES (163, 16, 162, 1, 1, 162, 1, '01-02-001-01', 'Планировка площадей механизированным способом', '1000 м2', 0, 4.5, NULL, 0);

UPDATE SM_AKT SET K_OBIEM = 1, K_ZARP = 1, K_EKS = 1, K_MASH = 1, K_MAT = 1, K_TRUD = 1, K_OBORUD = 1,
  IND_OS_ZARP = 1, VAR_NAKL = 1, TIP_STR = 1, PR_NAKL = 0, PR_OB_STR = 0, VAR_PRIB = 1, PRIB = 0,
  K1_TCH = 1, K2_TCH = 1, K3_TCH = 1, K4_TCH = 1, K5_TCH = 1, K_TRUDM = 1, TIP_STR_PRIB = 1,
  SR_RAZRAD = 0, SR_RAZRAD_M = 0, VES = 0, ZARPL = 0, TRUD_RAB = 0
  WHERE KOD_PVR IS NOT NULL;

