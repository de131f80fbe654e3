-- Large product databases for measuring speed: the demo database's schema and
-- small tables, with appliances and value rows multiplied by a scale factor.
-- Run it on a database freshly made from demo.sql, with the scale in a
-- one-row temporary table skala:
--
--     sqlite3 bench.glo < data/demo.sql
--     sqlite3 -cmd "CREATE TEMP TABLE skala AS SELECT 16 AS s" bench.glo < data/benchdb.sql
--
-- Per scale unit: 2,500 appliances of manufacturer 58 (TirsoId from 25000)
-- and 450 of the other manufacturers (TirsoId from 1000), 50,000 value rows
-- (WerteId from 70000, each appliance's rows together), of which 500 are
-- derived: ten source rows of manufacturer 58, each with 50 rows derived
-- through the manufacturer's attachments. Column contents follow demo.sql.
-- Needs nothing but the sqlite3 shell.
BEGIN TRANSACTION;

DELETE FROM gruppen;
DELETE FROM Werte;
DELETE FROM Geraete;

-- ---------------------------------------------------------------------------
-- Appliances: g from 0; the first 2500*s belong to 58, the rest to the others.
-- ---------------------------------------------------------------------------
WITH RECURSIVE
    p(s) AS (SELECT s FROM skala),
    n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n, p WHERE i + 1 < 2950 * p.s),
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
        (1, 'Prüfstelle Ofen & Kamin'), (2, 'Technische Prüfstelle Süd')),
    andere(k, id) AS (VALUES (0, 550), (1, 550), (2, 550), (3, 7), (4, 12), (5, 31), (6, 120),
        (7, 204))
INSERT INTO Geraete (TirsoId, HRSTID, TYP1, TYP2, TYP3, VARIANTE, TYP, TYPZUSATZ, FLAG_M, FLAG_R,
    AACHEN, DUSSELDORF, O_15A, CH_LRV11, CEZEICHEN, DINPLUS, RAUMLUFTUNABHENGIG, BREITE, TIEFE,
    HOEHE, DHA, NORMTYPPR, PRUEFSTELLE, PRUEFSTELLENR, DINPLUSREGNR, A_FR, TirsoAlt, hand, ArtNr)
SELECT CASE WHEN i < 2500 * p.s THEN 25000 + i ELSE 1000 + i - 2500 * p.s END,
    CASE WHEN i < 2500 * p.s THEN 58 ELSE andere.id END,
    serie.name, modell.name, printf('%d', 1 + i / 1200),
    substr('ABS', 1 + i % 3, 1), art.typ,
    CASE WHEN i % 3 = 0 THEN 'raumluftunabhängig'
         WHEN art.k = 7 THEN 'mit Wassertasche' END,
    i % 2, i % 3 = 0, i % 5 < 3, i % 5 < 2, i % 4 <> 1, i % 6 = 0,
    CASE WHEN i % 17 = 5 THEN 0 ELSE 1 END, i % 4 = 0, i % 3 = 0,
    45 + (i * 7) % 40 + 0.5 * (i % 2), 38 + (i * 11) % 28, 90 + (i * 13) % 90,
    CASE (i * 3) % 6 WHEN 0 THEN 120 WHEN 1 THEN 130 WHEN 4 THEN 160 WHEN 5 THEN 180
                     ELSE 150 END,
    art.norm, stelle.name, printf('PF-%02d %04d', 10 + i % 15, 1000 + i * 7),
    CASE WHEN i % 4 = 0 THEN printf('7F%05d', i) END,
    round(0.08 + (i % 12) * 0.015, 3),
    CASE i % 17 WHEN 5 THEN 1 WHEN 6 THEN NULL ELSE 0 END,
    CASE WHEN i % 29 = 3 THEN 1 ELSE 0 END,
    100000 + i
-- CROSS JOIN keeps the long row list outermost and the small lists inside.
FROM n CROSS JOIN p CROSS JOIN serie CROSS JOIN art CROSS JOIN modell CROSS JOIN stelle
    CROSS JOIN andere
WHERE serie.k = i % 24 AND art.k = (i % 24) % 8 AND modell.k = (i / 24) % 5
    AND stelle.k = i % 3 AND andere.k = i % 8;

-- ---------------------------------------------------------------------------
-- Plain value rows: row i belongs to appliance g = i * 2950 / 49500, so every
-- appliance has 16 or 17 rows with consecutive ids.
-- ---------------------------------------------------------------------------
WITH RECURSIVE
    p(s) AS (SELECT s FROM skala),
    n(i) AS (SELECT 0 UNION ALL SELECT i + 1 FROM n, p WHERE i + 1 < 49500 * p.s),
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
    w(i, g, wj) AS (SELECT i, i * 2950 / 49500, i % 10 FROM n)
INSERT INTO Werte (WerteId, Geraet, Bemerkung, ERFASSDAT, BILDID, OPT_KAT, BEMERKUNGID,
    AUSATZRINGEID, BRST, DBGESCH, DBTEILLAST, DBOFFEN, KEINKZ, WLO, WLO2G, ZWSH, HYP,
    MEHRFACHBELEG, M, TW, PW, CO2, DHNHF, STUTZENLISTE, QN, QF, QHE, QW, QFR, V_LUFT, PWMAX,
    ABSTANDHK, ABSTANDSTB, ULGITTERVBL, ZUGITTER, dinplus, hand)
SELECT 70000 + i,
    CASE WHEN g < 2500 * p.s THEN 25000 + g ELSE 1000 + g - 2500 * p.s END,
    CASE WHEN g % 24 % 8 = 3 THEN replace(fall.bemerkung, 'Holz', 'Pellets')
         ELSE fall.bemerkung END || CASE WHEN i % 17 = 16 THEN ' (alt)' ELSE '' END,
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
FROM w CROSS JOIN p CROSS JOIN fall WHERE fall.j = w.wj;

-- ---------------------------------------------------------------------------
-- Derived rows: 10*s source rows (the first row of every 250th appliance of
-- 58), each with 50 rows through the four attachments of 58 in turn: the
-- source's values plus the attachment's deltas, in the source's appliance.
-- ---------------------------------------------------------------------------
WITH RECURSIVE
    p(s) AS (SELECT s FROM skala),
    n(d) AS (SELECT 0 UNION ALL SELECT d + 1 FROM n, p WHERE d + 1 < 500 * p.s),
    abl(d, quelle, aufsatz) AS (
        -- The first row i of appliance g is the smallest i with i * 2950 / 49500 = g.
        SELECT d, 70000 + ((d / 50) * 250 * 990 + 58) / 59, 1 + d % 4
        FROM n)
INSERT INTO Werte (WerteId, Geraet, Bemerkung, ERFASSDAT, BILDID, OPT_KAT, BEMERKUNGID,
    AUSATZRINGEID, BRST, DBGESCH, DBTEILLAST, DBOFFEN, KEINKZ, WLO, WLO2G, ZWSH, HYP,
    MEHRFACHBELEG, M, TW, PW, CO2, DHNHF, STUTZENLISTE, QN, QF, QHE, QW, QFR, V_LUFT, PWMAX,
    ABSTANDHK, ABSTANDSTB, ULGITTERVBL, ZUGITTER, dinplus, hand)
SELECT 70000 + 49500 * p.s + abl.d, q.Geraet,
    a.Bezeichnung || printf(' %02d', abl.d % 50 / 4 + 1), q.ERFASSDAT, a.BildId, q.OPT_KAT,
    q.WerteId, a.Id, q.BRST, q.DBGESCH, q.DBTEILLAST, q.DBOFFEN, q.KEINKZ, q.WLO, q.WLO2G,
    q.ZWSH, q.HYP, q.MEHRFACHBELEG, q.M, q.TW + a.DeltaTemp, q.PW + a.DeltaDruck, q.CO2,
    CASE WHEN a.DHNHF > 0 THEN a.DHNHF ELSE q.DHNHF END,
    CASE WHEN trim(coalesce(a.StutzenListe, '')) <> '' THEN a.StutzenListe
         ELSE q.STUTZENLISTE END,
    q.QN + a.DeltaQN, q.QF, q.QHE, q.QW, q.QFR, q.V_LUFT, q.PWMAX, q.ABSTANDHK, q.ABSTANDSTB,
    q.ULGITTERVBL, q.ZUGITTER, 0, q.hand
FROM abl CROSS JOIN p
JOIN Werte q ON q.WerteId = abl.quelle
JOIN Aufsatz a ON a.Id = abl.aufsatz;

-- ---------------------------------------------------------------------------
-- Groups of value rows, as in the demo.
-- ---------------------------------------------------------------------------
INSERT INTO gruppen (BEZEICHNUNG, werteid)
    SELECT 'DINplus 2024', WerteId FROM Werte WHERE dinplus = 1 AND WerteId BETWEEN 70000 AND 75000;
INSERT INTO gruppen (BEZEICHNUNG, werteid)
    SELECT 'Mit Aufsatz', WerteId FROM Werte WHERE BEMERKUNGID > 0 AND WerteId % 7 = 0;
INSERT INTO gruppen (BEZEICHNUNG, werteid)
    VALUES ('Prüfen', 70013), ('Prüfen', 70127), ('Prüfen', 70456), ('Prüfen', 71203),
           ('neu', 72390), ('neu', 72391), ('neu', 72392);

COMMIT;
