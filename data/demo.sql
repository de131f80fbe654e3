-- Demo product database: the tables of the fixture with a realistic amount
-- of rows, mostly for manufacturer 58 (appliance ids 25000..27500, value ids
-- 70000..75000), some for 550 (20000..22500, 60000..65000) and a few other
-- manufacturers without id ranges. Numbers are made up but plausible.
--
--     sqlite3 demo.glo < data/demo.sql
--
BEGIN TRANSACTION;

CREATE TABLE Hersteller (
    Id INTEGER PRIMARY KEY,
    Name TEXT,
    Tirso INTEGER,
    VonWas INTEGER
);

CREATE TABLE Geraete (TirsoId INTEGER PRIMARY KEY,
    HRSTID INTEGER REFERENCES Hersteller (Id),
    TYP1 TEXT, TYP2 TEXT, TYP3 TEXT, VARIANTE TEXT, TYP TEXT, TYPZUSATZ TEXT,
    FLAG_M BOOLEAN, FLAG_R BOOLEAN, AACHEN BOOLEAN, DUSSELDORF BOOLEAN,
    O_15A BOOLEAN, CH_LRV11 BOOLEAN, CEZEICHEN BOOLEAN, DINPLUS BOOLEAN,
    RAUMLUFTUNABHENGIG BOOLEAN,
    BREITE REAL, TIEFE REAL, HOEHE REAL, DHA NUMERIC,
    NORMTYPPR TEXT, PRUEFSTELLE TEXT, PRUEFSTELLENR TEXT, DINPLUSREGNR TEXT,
    A_FR REAL,
    TirsoAlt BOOLEAN,
    hand BOOLEAN,
    ArtNr INTEGER
);

CREATE TABLE Werte (
    WerteId INTEGER PRIMARY KEY,
    Geraet INTEGER,
    Bemerkung TEXT,
    ERFASSDAT TEXT,
    BILDID INTEGER,
    OPT_KAT INTEGER,
    BEMERKUNGID INTEGER,
    AUSATZRINGEID INTEGER,
    BRST TEXT,
    DBGESCH BOOLEAN, DBTEILLAST BOOLEAN, DBOFFEN BOOLEAN, KEINKZ BOOLEAN,
    WLO BOOLEAN, WLO2G BOOLEAN, ZWSH BOOLEAN, HYP BOOLEAN, MEHRFACHBELEG BOOLEAN,
    M REAL, TW REAL, PW NUMERIC, CO2 REAL, DHNHF REAL, STUTZENLISTE TEXT,
    QN REAL, QF REAL, QHE REAL, QW REAL, QFR REAL, V_LUFT REAL, PWMAX REAL,
    ABSTANDHK REAL, ABSTANDSTB REAL, ULGITTERVBL REAL, ZUGITTER REAL,
    dinplus BOOLEAN,
    hand BOOLEAN
);

CREATE TABLE Aufsatz (Id INTEGER PRIMARY KEY, HrstId INTEGER, Bezeichnung TEXT,
    BildId INTEGER, DeltaTemp REAL, DeltaDruck REAL, DeltaQN REAL,
    DHNHF REAL, StutzenListe TEXT);

CREATE TABLE gruppen (BEZEICHNUNG TEXT, werteid INTEGER);

CREATE TABLE Gkostand (Id INTEGER PRIMARY KEY,
    HrstId INTEGER,
    Typ TEXT,
    Breite REAL,
    Hoehe REAL,
    Tiefe REAL,
    Bemerkung TEXT);

CREATE TABLE Baustoffe (
    Id INTEGER PRIMARY KEY,
    Bezeichnung TEXT,
    Lambda REAL,
    LambdaBer TEXT,
    Dichte NUMERIC
);

CREATE TABLE Glieder (Id INTEGER, Bezeichnung TEXT, hrstid INTEGER, parentid INTEGER);

-- ---------------------------------------------------------------------------
-- Manufacturers. 58 and 550 have id ranges; the others do not. 9 is no
-- longer listed (Tirso 0).
-- ---------------------------------------------------------------------------
INSERT INTO Hersteller VALUES (58, 'Nordfeuer Ofenbau GmbH', 1, 1);
INSERT INTO Hersteller VALUES (550, 'Kaminwerk Süd AG', 1, 1);
INSERT INTO Hersteller VALUES (7, 'Hafner & Söhne KG', 1, 1);
INSERT INTO Hersteller VALUES (12, 'Glutwerk Feuerungstechnik', 1, 1);
INSERT INTO Hersteller VALUES (31, 'Kachelofen-Manufaktur Ebner', 1, 1);
INSERT INTO Hersteller VALUES (120, 'Pelletec Heiztechnik GmbH', 1, 1);
INSERT INTO Hersteller VALUES (204, 'Ofenhaus O''Connor', 1, 1);
INSERT INTO Hersteller VALUES (9, 'Altbestand Lieferant', 0, 1);

-- ---------------------------------------------------------------------------
-- Attachments (Aufsätze): what a derived value row adds to its source row.
-- ---------------------------------------------------------------------------
INSERT INTO Aufsatz VALUES (1, 58, 'Aufsatz Speicher', 41, -25, 1, -0.5, 0.18, '180');
INSERT INTO Aufsatz VALUES (2, 58, 'Nachheizkasten', 42, -40, 1.5, -1, 0, '  ');
INSERT INTO Aufsatz VALUES (3, 58, 'Speichersteine 80 kg', 43, -15, 0.5, -0.3, 0, '');
INSERT INTO Aufsatz VALUES (4, 58, 'Keramikzug 1,2 m', 44, -35, 2, -0.8, 0.2, '200');
INSERT INTO Aufsatz VALUES (5, 550, 'Keramikzug', 45, -30, 1.5, -0.8, 0.2, '200');
INSERT INTO Aufsatz VALUES (6, 550, 'Speicheraufsatz Gussring', 46, -20, 1, -0.4, 0, NULL);
INSERT INTO Aufsatz VALUES (7, 7, 'Nachheizfläche Schamotte', 47, -45, 2, -1.2, 0.16, '160');

-- ---------------------------------------------------------------------------
-- Manufacturer 58: 240 appliances (TirsoId 25000..25239) in 24 series.
-- ---------------------------------------------------------------------------
WITH RECURSIVE
    n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 239),
    serie(k, name) AS (VALUES (0, 'Aura'), (1, 'Boreas'), (2, 'Ceres'), (3, 'Delta'),
        (4, 'Elara'), (5, 'Fenja'), (6, 'Gala'), (7, 'Helios'), (8, 'Isar'), (9, 'Juna'),
        (10, 'Kaskade'), (11, 'Lumen'), (12, 'Merit'), (13, 'Nova'), (14, 'Orion'),
        (15, 'Prisma'), (16, 'Quarz'), (17, 'Rondo'), (18, 'Sola'), (19, 'Terra'),
        (20, 'Ultra'), (21, 'Vesta'), (22, 'Wega'), (23, 'Zenit')),
    art(k, typ, norm) AS (VALUES (0, 'Kaminofen', 'DIN EN 13240'),
        (1, 'Kamineinsatz', 'DIN EN 13229'), (2, 'Speicherofen', 'DIN EN 15250'),
        (3, 'Pelletofen', 'DIN EN 14785'), (4, 'Kachelofen-Heizeinsatz', 'DIN EN 13229'),
        (5, 'Küchenherd', 'DIN EN 12815'), (6, 'Heizkamin', 'DIN EN 13229'),
        (7, 'Kaminofen wasserführend', 'DIN EN 13240')),
    modell(k, name) AS (VALUES (0, ''), (1, 'Compact'), (2, 'XL'), (3, 'Eck'), (4, 'Panorama')),
    stelle(k, name) AS (VALUES (0, 'Prüfinstitut Feuerungstechnik Nord'),
        (1, 'Prüfstelle Ofen & Kamin'), (2, 'Technische Prüfstelle Süd'))
INSERT INTO Geraete (TirsoId, HRSTID, TYP1, TYP2, TYP3, VARIANTE, TYP, TYPZUSATZ, FLAG_M, FLAG_R,
    AACHEN, DUSSELDORF, O_15A, CH_LRV11, CEZEICHEN, DINPLUS, RAUMLUFTUNABHENGIG, BREITE, TIEFE,
    HOEHE, DHA, NORMTYPPR, PRUEFSTELLE, PRUEFSTELLENR, DINPLUSREGNR, A_FR, TirsoAlt, hand, ArtNr)
SELECT 25000 + i, 58, serie.name, modell.name, CASE WHEN i >= 120 THEN 'II' ELSE '' END,
    substr('ABS', 1 + i % 3, 1), art.typ,
    CASE WHEN i % 3 = 0 THEN 'raumluftunabhängig'
         WHEN art.k = 7 THEN 'mit Wassertasche' END,
    i % 2, i % 3 = 0, i % 5 < 3, i % 5 < 2, i % 4 <> 1, i % 6 = 0,
    CASE WHEN i % 17 = 5 THEN 0 ELSE 1 END, i % 4 = 0, i % 3 = 0,
    45 + (i * 7) % 40 + 0.5 * (i % 2), 38 + (i * 11) % 28, 90 + (i * 13) % 90,
    CASE (i * 3) % 6 WHEN 0 THEN 120 WHEN 1 THEN 130 WHEN 4 THEN 160 WHEN 5 THEN 180
                     ELSE 150 END,
    art.norm, stelle.name, printf('PF-%02d %04d', 10 + i % 15, 1000 + i * 7),
    CASE WHEN i % 4 = 0 THEN printf('7F%03d', i) END,
    round(0.08 + (i % 12) * 0.015, 3),
    CASE i % 17 WHEN 5 THEN 1 WHEN 6 THEN NULL ELSE 0 END,
    CASE WHEN i % 29 = 3 THEN 1 ELSE 0 END,
    1000 + i
FROM n
JOIN serie ON serie.k = i % 24
JOIN art ON art.k = (i % 24) % 8
JOIN modell ON modell.k = (i / 24) % 5
JOIN stelle ON stelle.k = i % 3;

-- Two old appliances of 58 whose ids still lie outside its range.
INSERT INTO Geraete (TirsoId, HRSTID, TYP1, TYP2, TYP3, VARIANTE, TYP, FLAG_M, CEZEICHEN, DINPLUS,
    BREITE, TIEFE, HOEHE, DHA, NORMTYPPR, TirsoAlt, hand, ArtNr)
VALUES (100, 58, 'Dione''s', '', '', '', 'Herd 100%', 0, 1, 0, 80, 60, 85, 130, 'DIN EN 12815',
        0, 1, 900),
       (101, 58, 'Altus', '', '', 'A', 'Kaminofen', 0, 0, 0, 55, 45, 105, 150, 'DIN 18891',
        1, 0, 901);

-- ---------------------------------------------------------------------------
-- Manufacturer 58: ten value rows per appliance (WerteId 70000..72399).
-- Every fifth appliance gets its last two rows derived from its "Nennlast"
-- row further below; these are left out here.
-- ---------------------------------------------------------------------------
WITH RECURSIVE
    n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 2399),
    fall(j, bemerkung, brst, qn, tw, pw) AS (VALUES
        (0, 'Nennlast', 'Holz', 1.0, 0, 0),
        (1, 'Teillast', 'Holz', 0.5, -55, -2),
        (2, 'Nennlast Braunkohle', 'Braunkohlebriketts', 1.0, 10, 0),
        (3, 'Teillast Braunkohle', 'Braunkohlebriketts', 0.5, -45, -2),
        (4, 'Nennlast raumluftunabhängig', 'Holz', 1.0, 5, 1),
        (5, 'Teillast raumluftunabhängig', 'Holz', 0.5, -50, -1),
        (6, 'Nennlast Holzbriketts', 'Holzbriketts', 1.0, 8, 0),
        (7, 'Nennlast Mehrfachbelegung', 'Holz', 1.0, -10, 0),
        (8, 'Nennlast Anschluss hinten', 'Holz', 1.0, -5, -1),
        (9, 'Nennlast Tür offen', 'Holz', 1.0, -30, -2)),
    w(i, g, j) AS (SELECT i, i / 10, i % 10 FROM n)
INSERT INTO Werte (WerteId, Geraet, Bemerkung, ERFASSDAT, BILDID, OPT_KAT, BEMERKUNGID,
    AUSATZRINGEID, BRST, DBGESCH, DBTEILLAST, DBOFFEN, KEINKZ, WLO, WLO2G, ZWSH, HYP,
    MEHRFACHBELEG, M, TW, PW, CO2, DHNHF, STUTZENLISTE, QN, QF, QHE, QW, QFR, V_LUFT, PWMAX,
    ABSTANDHK, ABSTANDSTB, ULGITTERVBL, ZUGITTER, dinplus, hand)
SELECT 70000 + i, 25000 + g,
    CASE WHEN g % 24 % 8 = 3 THEN replace(fall.bemerkung, 'Holz', 'Pellets')
         ELSE fall.bemerkung END,
    printf('%02d.%02d.%04d', 1 + (i * 7) % 28, 1 + (g * 5) % 12, 2016 + g % 8),
    1 + (g * 3 + j) % 40, 1 + g % 12, 0, NULL,
    CASE WHEN g % 24 % 8 = 3 THEN 'Pellets' ELSE fall.brst END,
    j IN (0, 2, 4), fall.qn < 1, j = 9, NULL, j IN (4, 5), 0, 0, 0, j = 7,
    round((4 + (g * 7 % 17) * 0.5) * fall.qn * 0.8 + (g % 5) * 0.3, 1),
    260 + (g * 37) % 80 + fall.tw,
    10 + (g * 3) % 5 + fall.pw,
    round(8 + ((g * 13) % 40) / 10.0 - (1 - fall.qn) * 2, 1),
    0.13 + (g % 4) * 0.02,
    CASE WHEN j = 8 THEN '150;180' WHEN g % 3 = 0 THEN '130' WHEN g % 3 = 1 THEN '150'
         ELSE '150;180' END,
    round((4 + (g * 7 % 17) * 0.5) * fall.qn, 1),
    round((4 + (g * 7 % 17) * 0.5) * fall.qn / 0.8, 1),
    CASE WHEN g % 24 % 8 = 7 THEN round((4 + (g * 7 % 17) * 0.5) * fall.qn * 0.4, 1)
         ELSE round((4 + (g * 7 % 17) * 0.5) * fall.qn, 1) END,
    CASE WHEN g % 24 % 8 = 7 THEN round((4 + (g * 7 % 17) * 0.5) * fall.qn * 0.6, 1) END,
    NULL,
    round((4 + (g * 7 % 17) * 0.5) * fall.qn * 3.5 + 10, 0),
    18 + (g * 3) % 5 + fall.pw,
    200 + (g * 50) % 600, 400 + (g * 100) % 500,
    CASE WHEN g % 24 % 8 IN (1, 4, 6) THEN 300 + (g * 50) % 500 END,
    CASE WHEN g % 24 % 8 IN (1, 4, 6) THEN 400 + (g * 50) % 400 END,
    CASE WHEN j = 0 AND g % 4 = 0 THEN 1 ELSE 0 END,
    CASE WHEN g % 29 = 3 THEN 1 ELSE 0 END
FROM w JOIN fall USING (j)
WHERE NOT (g % 5 = 0 AND j >= 8);

-- Derived rows: source "Nennlast" row plus the attachment's deltas
-- (attachment 1 or 4 on row 8, 2 or 3 on row 9).
WITH RECURSIVE
    n(g) AS (SELECT 0 UNION ALL SELECT g + 5 FROM n WHERE g < 235),
    abl(g, j, aufsatz) AS (
        SELECT g, 8, CASE WHEN g % 10 = 0 THEN 1 ELSE 4 END FROM n
        UNION ALL
        SELECT g, 9, CASE WHEN g % 10 = 0 THEN 2 ELSE 3 END FROM n)
INSERT INTO Werte (WerteId, Geraet, Bemerkung, ERFASSDAT, BILDID, OPT_KAT, BEMERKUNGID,
    AUSATZRINGEID, BRST, DBGESCH, DBTEILLAST, DBOFFEN, KEINKZ, WLO, WLO2G, ZWSH, HYP,
    MEHRFACHBELEG, M, TW, PW, CO2, DHNHF, STUTZENLISTE, QN, QF, QHE, QW, QFR, V_LUFT, PWMAX,
    ABSTANDHK, ABSTANDSTB, ULGITTERVBL, ZUGITTER, dinplus, hand)
SELECT 70000 + abl.g * 10 + abl.j, q.Geraet, a.Bezeichnung, q.ERFASSDAT, a.BildId, q.OPT_KAT,
    q.WerteId, a.Id, q.BRST, q.DBGESCH, q.DBTEILLAST, q.DBOFFEN, q.KEINKZ, q.WLO, q.WLO2G,
    q.ZWSH, q.HYP, q.MEHRFACHBELEG, q.M, q.TW + a.DeltaTemp, q.PW + a.DeltaDruck, q.CO2,
    CASE WHEN a.DHNHF > 0 THEN a.DHNHF ELSE q.DHNHF END,
    CASE WHEN trim(coalesce(a.StutzenListe, '')) <> '' THEN a.StutzenListe
         ELSE q.STUTZENLISTE END,
    q.QN + a.DeltaQN, q.QF, q.QHE, q.QW, q.QFR, q.V_LUFT, q.PWMAX, q.ABSTANDHK, q.ABSTANDSTB,
    q.ULGITTERVBL, q.ZUGITTER, 0, q.hand
FROM abl
JOIN Werte q ON q.WerteId = 70000 + abl.g * 10
JOIN Aufsatz a ON a.Id = abl.aufsatz;

-- Value rows of the two old appliances, outside 58's range.
INSERT INTO Werte (WerteId, Geraet, Bemerkung, ERFASSDAT, BILDID, OPT_KAT, BEMERKUNGID, BRST,
    DBGESCH, M, TW, PW, CO2, DHNHF, STUTZENLISTE, QN, QF, V_LUFT, dinplus, hand)
VALUES (500, 100, 'Kochbetrieb', '20.05.2009', 1, NULL, 0, 'Holz', 0, 3, 210, 8, 7, 0.13, NULL,
        5, 6.3, 28, 0, 1),
       (501, 100, 'Heizbetrieb', '20.05.2009', 2, NULL, 0, 'Holz', 1, 4.2, 240, 10, 8.5, 0.13,
        '130', 7, 8.8, 35, 0, 1),
       (502, 101, 'Nennlast', '11.11.2008', 3, NULL, NULL, 'Holz', 1, 5.1, 290, 12, 9, 0.15,
        '150', 6, 7.5, 31, 0, 0);

-- ---------------------------------------------------------------------------
-- Manufacturer 550: 40 appliances (20000..20039), five value rows each
-- (60000..60199), every eighth with a row derived through its Keramikzug.
-- ---------------------------------------------------------------------------
WITH RECURSIVE
    n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 39),
    serie(k, name) AS (VALUES (0, 'Alpina'), (1, 'Brenner'), (2, 'Chiemsee'), (3, 'Donau'),
        (4, 'Enzian'), (5, 'Föhn'), (6, 'Gams'), (7, 'Hochkönig')),
    art(k, typ, norm) AS (VALUES (0, 'Kaminofen', 'DIN EN 13240'),
        (1, 'Speicherofen', 'DIN EN 15250'), (2, 'Kamineinsatz', 'DIN EN 13229'),
        (3, 'Kaminofen', 'DIN EN 13240'))
INSERT INTO Geraete (TirsoId, HRSTID, TYP1, TYP2, TYP3, VARIANTE, TYP, FLAG_M, CEZEICHEN,
    DINPLUS, RAUMLUFTUNABHENGIG, BREITE, TIEFE, HOEHE, DHA, NORMTYPPR, PRUEFSTELLE,
    PRUEFSTELLENR, TirsoAlt, hand, ArtNr)
SELECT 20000 + i, 550, serie.name, printf('%d', 5 + i / 8), '', substr('KLM', 1 + i % 3, 1),
    art.typ, i % 2, 1, i % 5 = 0, i % 2 = 0, 50 + (i * 9) % 30, 40 + (i * 7) % 20,
    95 + (i * 11) % 70, CASE WHEN i % 2 = 0 THEN 150 ELSE 180 END, art.norm,
    'Technische Prüfstelle Süd', printf('TPS %05d', 30000 + i * 13),
    CASE WHEN i = 39 THEN 1 ELSE 0 END, 0, 5500 + i
FROM n JOIN serie ON serie.k = i % 8 JOIN art ON art.k = i % 4;

WITH RECURSIVE
    n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 199),
    fall(j, bemerkung, qn, tw, pw) AS (VALUES (0, 'Nennlast', 1.0, 0, 0),
        (1, 'Teillast', 0.5, -50, -2), (2, 'Nennlast Braunkohle', 1.0, 10, 0),
        (3, 'Teillast Braunkohle', 0.5, -40, -2), (4, 'Nennlast raumluftunabhängig', 1.0, 5, 1))
INSERT INTO Werte (WerteId, Geraet, Bemerkung, ERFASSDAT, BILDID, OPT_KAT, BEMERKUNGID, BRST,
    DBGESCH, DBTEILLAST, WLO, M, TW, PW, CO2, DHNHF, STUTZENLISTE, QN, QF, V_LUFT, PWMAX,
    ABSTANDHK, dinplus, hand)
SELECT 60000 + i, 20000 + i / 5, fall.bemerkung,
    printf('%02d.%02d.%04d', 1 + (i * 3) % 28, 1 + (i / 5) % 12, 2018 + (i / 5) % 6),
    1 + i % 30, 20 + (i / 5) % 5, 0,
    CASE WHEN fall.bemerkung LIKE '%Braunkohle%' THEN 'Braunkohlebriketts' ELSE 'Holz' END,
    fall.qn = 1, fall.qn < 1, fall.j = 4,
    round((5 + (i / 5) % 7) * fall.qn * 0.8, 1), 250 + ((i / 5) * 23) % 80 + fall.tw,
    9 + (i / 5) % 5 + fall.pw, round(8.5 + ((i / 5) % 30) / 10.0, 1), 0.15,
    CASE WHEN (i / 5) % 2 = 0 THEN '150' ELSE '180' END,
    round((5 + (i / 5) % 7) * fall.qn, 1), round((5 + (i / 5) % 7) * fall.qn / 0.8, 1),
    round((5 + (i / 5) % 7) * fall.qn * 3.5 + 10, 0), 20, 300 + ((i / 5) * 40) % 500,
    CASE WHEN fall.j = 0 AND (i / 5) % 5 = 0 THEN 1 ELSE 0 END, 0
FROM n JOIN fall ON fall.j = i % 5
WHERE NOT ((i / 5) % 8 = 0 AND i % 5 = 4);

INSERT INTO Werte (WerteId, Geraet, Bemerkung, ERFASSDAT, BILDID, OPT_KAT, BEMERKUNGID,
    AUSATZRINGEID, BRST, DBGESCH, DBTEILLAST, WLO, M, TW, PW, CO2, DHNHF, STUTZENLISTE, QN, QF,
    V_LUFT, PWMAX, ABSTANDHK, dinplus, hand)
SELECT q.WerteId + 4, q.Geraet, a.Bezeichnung, q.ERFASSDAT, a.BildId, q.OPT_KAT, q.WerteId, a.Id,
    q.BRST, q.DBGESCH, q.DBTEILLAST, q.WLO, q.M, q.TW + a.DeltaTemp, q.PW + a.DeltaDruck, q.CO2,
    a.DHNHF, a.StutzenListe, q.QN + a.DeltaQN, q.QF, q.V_LUFT, q.PWMAX, q.ABSTANDHK, 0, 0
FROM Werte q JOIN Aufsatz a ON a.Id = 5
WHERE q.WerteId BETWEEN 60000 AND 60199 AND (q.WerteId - 60000) % 40 = 0;

-- ---------------------------------------------------------------------------
-- Smaller manufacturers without id ranges.
-- ---------------------------------------------------------------------------
INSERT INTO Geraete (TirsoId, HRSTID, TYP1, TYP2, TYP3, VARIANTE, TYP, TYPZUSATZ, FLAG_M,
    CEZEICHEN, DINPLUS, BREITE, TIEFE, HOEHE, DHA, NORMTYPPR, TirsoAlt, hand, ArtNr)
VALUES (300, 7, 'Fjord', '', '', '', 'Kachelofen', 'Grundofen', 0, 1, 0, 90, 70, 160, 200,
        'TR OL 2006', 0, 0, 300),
       (301, 7, 'Fjord', 'Bank', '', '', 'Kachelofen', 'mit Ofenbank', 0, 1, 0, 140, 70, 160,
        200, 'TR OL 2006', 0, 0, 301),
       (302, 7, 'Hafnerherd', '', '', 'H', 'Küchenherd', NULL, 1, 1, 0, 100, 65, 85, 150,
        'DIN EN 12815', 0, 0, 302),
       (303, 7, 'Stube', '75', '', '', 'Kachelofen-Heizeinsatz', NULL, 0, 1, 1, 75, 55, 120,
        180, 'DIN EN 13229', 0, 0, 303),
       (400, 12, 'Glut', '6', '', '', 'Kaminofen', NULL, 1, 1, 0, 52, 42, 105, 150,
        'DIN EN 13240', 0, 0, 400),
       (401, 12, 'Glut', '8', '', '', 'Kaminofen', NULL, 1, 1, 1, 58, 45, 115, 150,
        'DIN EN 13240', 0, 0, 401),
       (402, 12, 'Glut', '8', 'W', '', 'Kaminofen wasserführend', 'mit Wassertasche', 1, 1, 0,
        58, 48, 120, 150, 'DIN EN 13240', 0, 0, 402),
       (450, 31, 'Ebner', 'Grundofen', 'G2', '', 'Grundofen-Heizeinsatz', NULL, 0, 1, 0, 60,
        60, 90, 200, 'DIN EN 15250', 0, 0, 450),
       (451, 31, 'Ebner', 'Warmluft', 'W1', '', 'Kachelofen-Heizeinsatz', NULL, 0, 1, 0, 65, 55,
        95, 180, 'DIN EN 13229', 1, 0, 451),
       (460, 120, 'Pelletino', '6', '', '', 'Pelletofen', 'raumluftunabhängig', 1, 1, 1, 48,
        52, 105, 80, 'DIN EN 14785', 0, 0, 460),
       (461, 120, 'Pelletino', '9', '', '', 'Pelletofen', 'raumluftunabhängig', 1, 1, 1, 52,
        55, 110, 80, 'DIN EN 14785', 0, 0, 461),
       (470, 204, 'Dublin', '', '', '', 'Kaminofen', NULL, 0, 1, 0, 56, 44, 98, 150,
        'DIN EN 13240', 0, 1, 470);

INSERT INTO Werte (WerteId, Geraet, Bemerkung, ERFASSDAT, BILDID, OPT_KAT, BEMERKUNGID,
    AUSATZRINGEID, BRST, DBGESCH, DBTEILLAST, M, TW, PW, CO2, DHNHF, STUTZENLISTE, QN, QF, QW,
    V_LUFT, dinplus, hand)
VALUES (900, 300, 'Nennlast', '10.10.2022', 11, NULL, 0, NULL, 'Holz', 1, 0, 8, 270, 10, 8,
        0.2, '200', 10, 12.5, NULL, 45, 0, 0),
       (901, 300, 'Teillast', '10.10.2022', 12, NULL, 0, NULL, 'Holz', 0, 1, 4.5, 215, 8, 7,
        0.2, '200', 5, 6.3, NULL, 28, 0, 0),
       (902, 300, 'Nachheizfläche Schamotte', '10.10.2022', 47, NULL, 900, 7, 'Holz', 1, 0, 8,
        225, 12, 8, 0.16, '160', 8.8, 12.5, NULL, 45, 0, 0),
       (903, 301, 'Nennlast', '12.10.2022', 11, NULL, 0, NULL, 'Holz', 1, 0, 9, 265, 11, 8.2,
        0.2, '200', 11, 13.8, NULL, 48, 0, 0),
       (904, 302, 'Kochbetrieb', '01.03.2021', 13, NULL, 0, NULL, 'Holz', 0, 0, 4, 230, 12, 7.5,
        0.15, '150', 6, 7.5, NULL, 30, 0, 0),
       (905, 302, 'Heizbetrieb', '01.03.2021', 14, NULL, 0, NULL, 'Holz', 1, 0, 5.5, 255, 12,
        8.8, 0.15, '150', 8, 10, NULL, 38, 0, 0),
       (906, 303, 'Nennlast', '05.06.2020', 15, NULL, 0, NULL, 'Holz', 1, 0, 7.5, 300, 12, 9.4,
        0.18, '180', 9, 11.3, NULL, 42, 1, 0),
       (1000, 400, 'Nennlast', '14.02.2019', 16, NULL, 0, NULL, 'Holz', 1, 0, 5, 285, 12, 9.1,
        0.15, '150', 6, 7.5, NULL, 31, 0, 0),
       (1001, 400, 'Teillast', '14.02.2019', 17, NULL, 0, NULL, 'Holz', 0, 1, 2.8, 230, 10, 7.2,
        0.15, '150', 3, 3.8, NULL, 20, 0, 0),
       (1002, 401, 'Nennlast', '14.02.2019', 16, NULL, 0, NULL, 'Holz', 1, 0, 6.4, 300, 13, 9.6,
        0.15, '150', 8, 10, NULL, 38, 1, 0),
       (1003, 402, 'Nennlast', '03.09.2019', 18, NULL, 0, NULL, 'Holz', 1, 0, 7.2, 240, 12, 9.0,
        0.15, '150', 11, 13.8, 6.5, 48, 0, 0),
       (1100, 450, 'Nennlast', '22.01.2017', 19, NULL, 0, NULL, 'Holz', 1, 0, 9.5, 230, 14, 8.1,
        0.2, '200', 12, 15, NULL, 52, 0, 0),
       (1101, 451, 'Nennlast', '22.01.2017', 20, NULL, 0, NULL, 'Holz', 1, 0, 8, 310, 12, 9.3,
        0.18, '180', 10, 12.5, NULL, 45, 0, 0),
       (1200, 460, 'Nennlast', '30.11.2023', 21, NULL, 0, NULL, 'Pellets', 1, 0, 4.1, 160, 10,
        11.2, 0.08, '80', 6, 6.5, NULL, 24, 1, 0),
       (1201, 460, 'Teillast', '30.11.2023', 22, NULL, 0, NULL, 'Pellets', 0, 1, 1.9, 95, 8,
        7.5, 0.08, '80', 2, 2.2, NULL, 12, 0, 0),
       (1202, 461, 'Nennlast', '30.11.2023', 21, NULL, 0, NULL, 'Pellets', 1, 0, 5.8, 175, 11,
        11.5, 0.08, '80', 9, 9.7, NULL, 33, 1, 0),
       (1300, 470, 'Nennlast O''Connor', '08.08.2018', 23, NULL, 0, NULL, 'Holz', 1, 0, 5.5, 295,
        12, 9.2, 0.15, '150', 7, 8.8, NULL, 35, 0, 1);

-- ---------------------------------------------------------------------------
-- Groups of value rows.
-- ---------------------------------------------------------------------------
INSERT INTO gruppen (BEZEICHNUNG, werteid)
    SELECT 'DINplus 2024', WerteId FROM Werte WHERE dinplus = 1 AND WerteId BETWEEN 70000 AND 75000;
INSERT INTO gruppen (BEZEICHNUNG, werteid)
    SELECT 'Speicheröfen Nennlast', w.WerteId FROM Werte w JOIN Geraete g ON g.TirsoId = w.Geraet
    WHERE g.HRSTID = 58 AND g.TYP = 'Speicherofen' AND w.Bemerkung = 'Nennlast';
INSERT INTO gruppen (BEZEICHNUNG, werteid)
    SELECT 'Mit Aufsatz', WerteId FROM Werte WHERE BEMERKUNGID > 0 AND WerteId < 71000;
INSERT INTO gruppen (BEZEICHNUNG, werteid)
    VALUES ('Prüfen', 70013), ('Prüfen', 70127), ('Prüfen', 70456), ('Prüfen', 71203),
           ('Prüfen', 72001), ('Prüfen', 500), ('neu', 72390), ('neu', 72391), ('neu', 72392),
           ('Alpenserie', 60000), ('Alpenserie', 60005), ('Alpenserie', 60010);

-- ---------------------------------------------------------------------------
-- Fire chambers (Feuerräume).
-- ---------------------------------------------------------------------------
WITH RECURSIVE n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n WHERE i < 23)
INSERT INTO Gkostand (Id, HrstId, Typ, Breite, Hoehe, Tiefe, Bemerkung)
SELECT 1 + i, 58, printf('FR %d-%d', 40 + (i % 6) * 5, 30 + (i / 6) * 5),
    40 + (i % 6) * 5, 30 + (i / 6) * 5 + 10, 30 + (i % 4) * 5,
    CASE i % 4 WHEN 0 THEN 'Standard' WHEN 1 THEN 'mit Sichtscheibe'
               WHEN 2 THEN 'Schamotte 30 mm' ELSE NULL END
FROM n;
INSERT INTO Gkostand (Id, HrstId, Typ, Breite, Hoehe, Tiefe, Bemerkung)
VALUES (30, 550, 'FR 70', 70, 50, 45, 'groß'), (31, 550, 'FR 60 Eck', 60, 48, 42, 'Eckscheibe'),
       (32, 550, 'FR 55', 55, 45, 40, NULL), (40, 7, 'Grundofen 1', 45, 40, 70, 'Hafnerbau'),
       (41, 7, 'Grundofen 2', 55, 45, 80, 'Hafnerbau, mit Luftkanal'),
       (50, 12, 'Glut FR', 38, 36, 33, 'Vermiculite');

-- ---------------------------------------------------------------------------
-- Building materials (Baustoffe).
-- ---------------------------------------------------------------------------
INSERT INTO Baustoffe (Id, Bezeichnung, Lambda, LambdaBer, Dichte) VALUES
    (1, 'Schamotte', 0.9, NULL, 1900),
    (2, 'Mineralwolle', 0.04, 'temperaturabhängig', 100),
    (3, 'Vermiculite', 0.15, '  ', 600),
    (4, 'Kalziumsilikat', 0.07, '0.065+0.00012*T', 250),
    (5, 'Vollziegel', 0.68, NULL, 1800),
    (6, 'Porenbeton', 0.16, NULL, 500),
    (7, 'Normalbeton', 2.1, NULL, 2400),
    (8, 'Leichtbeton (Bims)', 0.35, NULL, 1000),
    (9, 'Kalkzementputz', 1.0, NULL, 1800),
    (10, 'Lehmputz', 0.8, NULL, 1700),
    (11, 'Ofenkacheln', 1.05, NULL, 2000),
    (12, 'Speckstein', 3.0, NULL, 2980),
    (13, 'Granit', 2.8, NULL, 2600),
    (14, 'Marmor', 2.5, NULL, 2700),
    (15, 'Stahlblech', 50, NULL, 7850),
    (16, 'Gusseisen', 48, NULL, 7200),
    (17, 'Edelstahl', 15, NULL, 7900),
    (18, 'Glaswolle', 0.035, 'temperaturabhängig', 30),
    (19, 'Steinwolle-Platte', 0.04, '0.036+0.00018*T', 150),
    (20, 'Luftschicht, ruhend', NULL, 'nach Schichtdicke', 1.2),
    (21, 'Holzfaserplatte', 0.05, NULL, 160),
    (22, 'Gipskarton', 0.25, NULL, 900),
    (23, 'Feuerleichtstein', 0.3, '0.25+0.0002*T', 800),
    (24, 'Keramikfaser', 0.06, 'temperaturabhängig', 128),
    (25, 'Hafnermörtel', 0.9, NULL, 1800);

-- ---------------------------------------------------------------------------
-- Component tree (Glieder): ids match the article numbers of the appliances.
-- ---------------------------------------------------------------------------
INSERT INTO Glieder (Id, Bezeichnung, hrstid, parentid) VALUES
    (1000, 'Kaminofen Aura', 58, 0),
    (10001, 'Brennraum', 58, 1000),
    (10002, 'Rost', 58, 10001),
    (10003, 'Schamotteauskleidung', 58, 10001),
    (10004, 'Feuerraumtür', 58, 1000),
    (10005, 'Sichtscheibe', 58, 10004),
    (10006, 'Abgasstutzen', 58, 1000),
    (1001, 'Kaminofen Boreas', 58, 0),
    (10011, 'Brennraum', 58, 1001),
    (10012, 'Luftregler', 58, 1001),
    (1002, 'Speicherofen Ceres', 58, 0),
    (10021, 'Speichermodul', 58, 1002),
    (10022, 'Speichersteine', 58, 10021),
    (5500, 'Alpina Bausatz', 550, 0),
    (55001, 'Heizeinsatz', 550, 5500),
    (55002, 'Verkleidung', 550, 5500);

COMMIT;
