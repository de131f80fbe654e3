-- A small product database: every table the program works on, with column
-- declarations of every kind (BOOL..., INTEGER, REAL, NUMERIC and a look-up
-- through REFERENCES), some spread over several lines as real schemas are.
CREATE TABLE Hersteller (
    Id INTEGER PRIMARY KEY,
    Name TEXT,
    Tirso INTEGER,
    VonWas INTEGER
);
INSERT INTO Hersteller VALUES (58, 'Ofenbau Nord GmbH', 1, 1);
INSERT INTO Hersteller VALUES (550, 'Kaminwerk Süd', 1, 1);
INSERT INTO Hersteller VALUES (7, 'Hafner & Söhne', 1, 1);
INSERT INTO Hersteller VALUES (9, 'Alter Lieferant', 0, 1);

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
INSERT INTO Geraete (TirsoId, HRSTID, TYP1, TYP2, TYP3, VARIANTE, TYP, FLAG_M, DINPLUS, BREITE, TIEFE, HOEHE, DHA, TirsoAlt, hand, ArtNr)
VALUES (25000, 58, 'Aura', '', '', 'A', 'Kaminofen', 1, 1, 60, 45, 110.5, 150, 0, 0, 100);
INSERT INTO Geraete (TirsoId, HRSTID, TYP1, TYP2, TYP3, VARIANTE, TYP, FLAG_M, DINPLUS, BREITE, TIEFE, HOEHE, DHA, TirsoAlt, hand, ArtNr)
VALUES (25001, 58, 'Boreas', '', '', 'B', 'Kaminofen', 0, 0, 55, 40, 100, 130, NULL, 0, 101);
INSERT INTO Geraete (TirsoId, HRSTID, TYP1, TYP2, TYP3, VARIANTE, TYP, FLAG_M, DINPLUS, BREITE, TIEFE, HOEHE, DHA, TirsoAlt, hand, ArtNr)
VALUES (25002, 58, 'Ceres', '', '', '', 'Kamineinsatz', 0, 0, 70, 50, 90, 180, 1, 0, 102);
INSERT INTO Geraete (TirsoId, HRSTID, TYP1, TYP2, TYP3, VARIANTE, TYP, FLAG_M, DINPLUS, BREITE, TIEFE, HOEHE, DHA, TirsoAlt, hand, ArtNr)
VALUES (100, 58, 'Dione''s', '', '', '', 'Herd 100%', 0, 0, 80, 60, 85, 130, 0, 1, 103);
INSERT INTO Geraete (TirsoId, HRSTID, TYP1, TYP2, TYP3, VARIANTE, TYP, FLAG_M, DINPLUS, BREITE, TIEFE, HOEHE, DHA, TirsoAlt, hand, ArtNr)
VALUES (20000, 550, 'Etna', '', '', '', 'Kaminofen', 0, 0, 50, 40, 95, 120, 0, 0, 200);
INSERT INTO Geraete (TirsoId, HRSTID, TYP1, TYP2, TYP3, VARIANTE, TYP, FLAG_M, DINPLUS, BREITE, TIEFE, HOEHE, DHA, TirsoAlt, hand, ArtNr)
VALUES (300, 7, 'Fjord', '', '', '', 'Kachelofen', 0, 0, 90, 70, 160, 200, 0, 0, 300);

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
INSERT INTO Werte (WerteId, Geraet, Bemerkung, ERFASSDAT, BILDID, OPT_KAT, BEMERKUNGID, AUSATZRINGEID, BRST, DBGESCH, M, TW, PW, CO2, DHNHF, STUTZENLISTE, QN, QF, dinplus, hand)
VALUES (70000, 25000, 'Nennlast', '01.02.2020', 3, 1, 0, NULL, 'Holz', 1, 6.5, 300, 12, 9.5, 0.15, '150', 8, 9, 1, 0);
INSERT INTO Werte (WerteId, Geraet, Bemerkung, ERFASSDAT, BILDID, OPT_KAT, BEMERKUNGID, AUSATZRINGEID, BRST, DBGESCH, M, TW, PW, CO2, DHNHF, STUTZENLISTE, QN, QF, dinplus, hand)
VALUES (70001, 25000, 'Teillast 100%', '01.02.2020', 12, 1, NULL, NULL, 'Holz', 0, 4.2, 250, 10, 8, 0.15, '150', 4, 5, 0, 0);
-- Derived from 70000 through attachment 1.
INSERT INTO Werte (WerteId, Geraet, Bemerkung, ERFASSDAT, BILDID, OPT_KAT, BEMERKUNGID, AUSATZRINGEID, BRST, DBGESCH, M, TW, PW, CO2, DHNHF, STUTZENLISTE, QN, QF, dinplus, hand)
VALUES (70002, 25000, 'Aufsatz Speicher', '01.02.2020', 7, 2, 70000, 1, 'Holz', 1, 6.5, 280, 14, 9.5, 0.18, '180', 7.5, 9, 0, 0);
INSERT INTO Werte (WerteId, Geraet, Bemerkung, ERFASSDAT, BILDID, OPT_KAT, BEMERKUNGID, AUSATZRINGEID, BRST, DBGESCH, M, TW, PW, CO2, DHNHF, STUTZENLISTE, QN, QF, dinplus, hand)
VALUES (70003, 25001, 'Nennlast O''Brien', '15.03.2021', 3, 2, 0, NULL, 'Braunkohle', 0, 5, 320, 11, 10, 0.13, '130', 6, 7, 0, 1);
INSERT INTO Werte (WerteId, Geraet, Bemerkung, ERFASSDAT, BILDID, OPT_KAT, BEMERKUNGID, AUSATZRINGEID, BRST, DBGESCH, M, TW, PW, CO2, DHNHF, STUTZENLISTE, QN, QF, dinplus, hand)
VALUES (70004, 25002, 'Nennlast', '15.03.2021', NULL, NULL, 0, NULL, 'Holz', 0, 7, 310, 12, 9, 0.18, '180', 9, 10, 0, 0);
INSERT INTO Werte (WerteId, Geraet, Bemerkung, ERFASSDAT, BILDID, OPT_KAT, BEMERKUNGID, AUSATZRINGEID, BRST, DBGESCH, M, TW, PW, CO2, DHNHF, STUTZENLISTE, QN, QF, dinplus, hand)
VALUES (500, 100, 'Kochbetrieb', '20.05.2019', 1, NULL, 0, NULL, 'Holz', 0, 3, 200, 8, 7, 0.13, NULL, 5, 6, 0, 1);
INSERT INTO Werte (WerteId, Geraet, Bemerkung, ERFASSDAT, BILDID, OPT_KAT, BEMERKUNGID, AUSATZRINGEID, BRST, DBGESCH, M, TW, PW, CO2, DHNHF, STUTZENLISTE, QN, QF, dinplus, hand)
VALUES (60000, 20000, 'Nennlast', '10.10.2022', 3, NULL, 0, NULL, 'Holz', 0, 6, 290, 12, 9, 0.15, '150', 7, 8, 0, 0);
INSERT INTO Werte (WerteId, Geraet, Bemerkung, ERFASSDAT, BILDID, OPT_KAT, BEMERKUNGID, AUSATZRINGEID, BRST, DBGESCH, M, TW, PW, CO2, DHNHF, STUTZENLISTE, QN, QF, dinplus, hand)
VALUES (900, 300, 'Nennlast', '10.10.2022', NULL, NULL, 0, NULL, 'Holz', 0, 8, 270, 10, 8, 0.2, '200', 10, 11, 0, 0);

CREATE TABLE Aufsatz (Id INTEGER PRIMARY KEY, HrstId INTEGER, Bezeichnung TEXT,
    BildId INTEGER, DeltaTemp REAL, DeltaDruck REAL, DeltaQN REAL,
    DHNHF REAL, StutzenListe TEXT);
INSERT INTO Aufsatz VALUES (1, 58, 'Aufsatz Speicher', 7, -20, 2, -0.5, 0.18, '180');
INSERT INTO Aufsatz VALUES (2, 58, 'Nachheizkasten', 8, -40, 3, -1, 0, '  ');
INSERT INTO Aufsatz VALUES (3, 550, 'Keramikzug', 9, -30, 1.5, -0.8, 0.2, '200');

CREATE TABLE gruppen (BEZEICHNUNG TEXT, werteid INTEGER);
INSERT INTO gruppen VALUES ('neu', 70000);
INSERT INTO gruppen VALUES ('neu', 70003);
INSERT INTO gruppen VALUES ('Speicher', 70002);
INSERT INTO gruppen VALUES ('neu', 60000);

CREATE TABLE Gkostand (Id INTEGER PRIMARY KEY,
    HrstId INTEGER,
    Typ TEXT,
    Breite REAL,
    Hoehe REAL,
    Tiefe REAL,
    Bemerkung TEXT);
INSERT INTO Gkostand VALUES (1, 58, 'FR 50', 50, 40, 35, 'Standard');
INSERT INTO Gkostand VALUES (2, 58, 'FR 60', 60, 45, 40, NULL);
INSERT INTO Gkostand VALUES (4, 550, 'FR 70', 70, 50, 45, 'gross');

CREATE TABLE Baustoffe (
    Id INTEGER PRIMARY KEY,
    Bezeichnung TEXT,
    Lambda REAL,
    LambdaBer TEXT,
    Dichte NUMERIC
);
INSERT INTO Baustoffe VALUES (1, 'Schamotte', 0.9, NULL, 1900);
INSERT INTO Baustoffe VALUES (2, 'Mineralwolle', 0.04, 'temperaturabhängig', 100);
INSERT INTO Baustoffe VALUES (3, 'Vermiculite', 0.15, '  ', 600);

CREATE TABLE Glieder (Id INTEGER, Bezeichnung TEXT, hrstid INTEGER, parentid INTEGER);
INSERT INTO Glieder VALUES (100, 'Kaminofen Aura', 58, 0);
INSERT INTO Glieder VALUES (110, 'Brennraum', 58, 100);
INSERT INTO Glieder VALUES (111, 'Rost', 58, 110);
INSERT INTO Glieder VALUES (101, 'Kaminofen Boreas', 58, 0);
INSERT INTO Glieder VALUES (200, 'Etna Bausatz', 550, 0);
