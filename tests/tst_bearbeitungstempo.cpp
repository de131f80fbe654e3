#include "einstellungen.h"
#include "geraetemodel.h"
#include "mitschrift.h"
#include "testsupport.h"
#include "wertemodel.h"

#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

using TestSupport::FixtureDatabase;
using TestSupport::Mitschrift;

namespace {

// The statement that looks for the rows derived from a row.
const QString ableitungsSuche =
        QStringLiteral("SELECT WerteId, AUSATZRINGEID FROM Werte WHERE BEMERKUNGID=");

} // namespace

// An edit of a source row finds its derived rows in the notes that the
// appliance list's pass over Werte took, instead of scanning the value
// table once more. These tests hold an edit with the notes against the same
// edit that asks the database (a value model without the notes): the same
// statements into the database and the journal, the same cells shown. They
// also hold that outdated notes are never used.
class TestBearbeitungsTempo : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::initEnvironment(); }
    void init();
    void cleanup();

    void editAsWithoutTheNotes_data();
    void editAsWithoutTheNotes();
    void validNotesRunNoScan();
    void changeOnTheConnectionOutdatesTheNotes();
    void commitOfAnotherConnectionOutdatesTheNotes();
    void valueTableWithoutDerivationColumns();

private:
    // What one edit of the source row's column does: the journal it
    // writes, the values of that column in Werte afterwards, the cells of
    // the column as the model shows them and how many statements it ran
    // that look for derived rows.
    struct Ergebnis
    {
        QString journal;
        QStringList tabelle;
        QStringList zellen;
        int suchen = -1;
    };
    // On a fresh copy of the fixture: runs the setup statements, lists the
    // appliances of 58 (the pass) and edits the column of row 70000 to wert.
    Ergebnis bearbeiten(const QStringList &vorher, const QString &spalte, const QVariant &wert,
                        const QString &wertSuche, bool mitNotizen);
    void modelleAnlegen(bool mitNotizen);
    QModelIndex zelle(int werteId, const QString &spalte) const;

    Einstellungen *e = nullptr;
    std::unique_ptr<FixtureDatabase> db;
    std::unique_ptr<GeraeteModel> geraete;
    std::unique_ptr<WerteModel> werte;
};

void TestBearbeitungsTempo::init()
{
    e = TestSupport::freshEinstellungen();
    db = std::make_unique<FixtureDatabase>();
    e->herstellerId = 58;
    e->geraetId = 25000;
    e->einzelHerstellerModus = false;
    e->erfassdatumAuto = false;
}

void TestBearbeitungsTempo::cleanup()
{
    werte.reset();
    geraete.reset();
    db.reset();
}

void TestBearbeitungsTempo::modelleAnlegen(bool mitNotizen)
{
    geraete = std::make_unique<GeraeteModel>();
    geraete->select();
    werte = std::make_unique<WerteModel>();
    if (mitNotizen)
        werte->setAbleitungen(geraete->ableitungen());
    werte->select();
}

QModelIndex TestBearbeitungsTempo::zelle(int werteId, const QString &spalte) const
{
    for (int row = 0; row < werte->queryRowCount(); ++row) {
        if (werte->index(row, 0).data(Qt::EditRole).toInt() == werteId)
            return werte->index(row, werte->fieldIndex(spalte));
    }
    return QModelIndex();
}

TestBearbeitungsTempo::Ergebnis TestBearbeitungsTempo::bearbeiten(const QStringList &vorher,
                                                                  const QString &spalte,
                                                                  const QVariant &wert,
                                                                  const QString &wertSuche,
                                                                  bool mitNotizen)
{
    cleanup();
    init();
    for (const QString &sql : vorher)
        db->exec(sql);
    e->filterWerte = wertSuche;
    modelleAnlegen(mitNotizen);
    Ergebnis ergebnis;
    const QModelIndex quelle = zelle(70000, spalte);
    {
        const Mitschrift mitschrift(db->db());
        if (!quelle.isValid() || !werte->setData(quelle, wert, Qt::EditRole))
            return ergebnis;
        ergebnis.suchen = mitschrift.mit(ableitungsSuche).size();
    }
    ergebnis.journal = db->journal();
    QSqlQuery query(db->db());
    query.exec(QStringLiteral("SELECT WerteId || '=' || coalesce(%1, 'NULL') FROM Werte "
                              "ORDER BY WerteId").arg(spalte));
    while (query.next())
        ergebnis.tabelle.append(query.value(0).toString());
    const int column = werte->fieldIndex(spalte);
    for (int row = 0; row < werte->rowCount(); ++row)
        ergebnis.zellen.append(werte->index(row, column).data(Qt::DisplayRole).toString());
    return ergebnis;
}

void TestBearbeitungsTempo::editAsWithoutTheNotes_data()
{
    QTest::addColumn<QStringList>("vorher");
    QTest::addColumn<QString>("spalte");
    QTest::addColumn<QVariant>("wert");
    QTest::addColumn<QString>("wertSuche");

    // Derived rows in the same and in other appliances, of other
    // manufacturers too, out of id order in the table, one with an
    // attachment that is not cached and one without any.
    const QStringList weitere = {
        QStringLiteral("INSERT INTO Werte (WerteId, Geraet, Bemerkung, BEMERKUNGID, "
                       "AUSATZRINGEID, TW, PW, QN, DHNHF, STUTZENLISTE, M) VALUES "
                       "(80000, 25002, 'Nachheizkasten', 70000, 2, 260, 15, 7, 0.15, '150', 1)"),
        QStringLiteral("INSERT INTO Werte (WerteId, Geraet, Bemerkung, BEMERKUNGID, "
                       "AUSATZRINGEID, TW, PW, QN, DHNHF, STUTZENLISTE, M) VALUES "
                       "(69990, 25001, 'Keramikzug', 70000, 3, 270, 13, 6, 0.2, '200', 1)"),
        QStringLiteral("INSERT INTO Werte (WerteId, Geraet, Bemerkung, BEMERKUNGID, "
                       "AUSATZRINGEID, TW, PW, QN, DHNHF, STUTZENLISTE, M) VALUES "
                       "(80001, 25000, 'Unbekannt', 70000, 99, 250, 12, 8, 0.1, '100', 1)"),
        QStringLiteral("INSERT INTO Werte (WerteId, Geraet, Bemerkung, BEMERKUNGID, "
                       "AUSATZRINGEID, TW, PW, QN, DHNHF, STUTZENLISTE, M) VALUES "
                       "(80002, 25000, 'Ohne Aufsatz', 70000, NULL, 250, 12, 8, 0.1, '100', 1)"),
        // Derived from another row: never touched by an edit of 70000.
        QStringLiteral("INSERT INTO Werte (WerteId, Geraet, Bemerkung, BEMERKUNGID, "
                       "AUSATZRINGEID, TW, M) VALUES (80003, 25000, 'Anderer', 70001, 1, 240, 1)"),
    };
    const QString keine;
    QTest::newRow("fixture, shifted value") << QStringList() << "TW" << QVariant(310) << keine;
    QTest::newRow("fixture, plain column") << QStringList() << "M" << QVariant(7.5) << keine;
    QTest::newRow("fixture, DHNHF") << QStringList() << "DHNHF" << QVariant(0.3) << keine;
    QTest::newRow("more rows, shifted value") << weitere << "TW" << QVariant(310) << keine;
    QTest::newRow("more rows, PW") << weitere << "PW" << QVariant(16) << keine;
    QTest::newRow("more rows, cleared QN")
            << weitere << "QN" << QVariant(QVariant::Double) << keine;
    QTest::newRow("more rows, plain column") << weitere << "M" << QVariant(7.5) << keine;
    QTest::newRow("more rows, STUTZENLISTE")
            << weitere << "STUTZENLISTE" << QVariant("130") << keine;
    // The value search narrows the value ids of the pass, not its notes.
    QTest::newRow("more rows, value search")
            << weitere << "TW" << QVariant(305) << QStringLiteral("Nennlast");
}

void TestBearbeitungsTempo::editAsWithoutTheNotes()
{
    QFETCH(QStringList, vorher);
    QFETCH(QString, spalte);
    QFETCH(QVariant, wert);
    QFETCH(QString, wertSuche);

    const Ergebnis ohne = bearbeiten(vorher, spalte, wert, wertSuche, false);
    QCOMPARE(ohne.suchen, 1);
    QVERIFY(!ohne.journal.isEmpty());
    const Ergebnis mit = bearbeiten(vorher, spalte, wert, wertSuche, true);
    QCOMPARE(mit.suchen, 0);
    QCOMPARE(mit.journal, ohne.journal);
    QCOMPARE(mit.tabelle, ohne.tabelle);
    QCOMPARE(mit.zellen, ohne.zellen);
}

void TestBearbeitungsTempo::validNotesRunNoScan()
{
    modelleAnlegen(true);
    const Mitschrift mitschrift(db->db());
    QVERIFY(werte->setData(zelle(70000, QStringLiteral("TW")), 310, Qt::EditRole));
    QCOMPARE(mitschrift.mit(ableitungsSuche), QStringList());
    // The derived row followed its source, shifted by its attachment.
    QCOMPARE(db->scalar(QStringLiteral("SELECT TW FROM Werte WHERE WerteId=70002")).toDouble(),
             290.0);
    // A second list of the appliances notes the rows again.
    geraete->select();
    werte->select();
    QVERIFY(werte->setData(zelle(70000, QStringLiteral("TW")), 320, Qt::EditRole));
    QCOMPARE(mitschrift.mit(ableitungsSuche), QStringList());
    QCOMPARE(db->scalar(QStringLiteral("SELECT TW FROM Werte WHERE WerteId=70002")).toDouble(),
             300.0);
}

void TestBearbeitungsTempo::changeOnTheConnectionOutdatesTheNotes()
{
    modelleAnlegen(true);
    // After the pass, 70001 becomes a derived row of 70000 as well.
    QVERIFY(db->exec(QStringLiteral(
            "UPDATE Werte SET BEMERKUNGID=70000, AUSATZRINGEID=2 WHERE WerteId=70001")));
    werte->select();
    const Mitschrift mitschrift(db->db());
    QVERIFY(werte->setData(zelle(70000, QStringLiteral("TW")), 310, Qt::EditRole));
    QCOMPARE(mitschrift.mit(ableitungsSuche).size(), 1);
    QCOMPARE(db->scalar(QStringLiteral("SELECT TW FROM Werte WHERE WerteId=70001")).toDouble(),
             270.0);
    QCOMPARE(db->scalar(QStringLiteral("SELECT TW FROM Werte WHERE WerteId=70002")).toDouble(),
             290.0);
}

void TestBearbeitungsTempo::commitOfAnotherConnectionOutdatesTheNotes()
{
    modelleAnlegen(true);
    {
        QSqlDatabase andere = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                        QStringLiteral("andere"));
        andere.setDatabaseName(db->path());
        QVERIFY(andere.open());
        QSqlQuery query(andere);
        // 70002 is no longer derived; 70004 (another appliance) is.
        QVERIFY(query.exec(QStringLiteral("UPDATE Werte SET BEMERKUNGID=0 WHERE WerteId=70002")));
        QVERIFY(query.exec(QStringLiteral(
                "UPDATE Werte SET BEMERKUNGID=70000, AUSATZRINGEID=1 WHERE WerteId=70004")));
        andere.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("andere"));
    werte->select();
    QVERIFY(werte->setData(zelle(70000, QStringLiteral("TW")), 310, Qt::EditRole));
    QCOMPARE(db->scalar(QStringLiteral("SELECT TW FROM Werte WHERE WerteId=70002")).toDouble(),
             280.0);
    QCOMPARE(db->scalar(QStringLiteral("SELECT TW FROM Werte WHERE WerteId=70004")).toDouble(),
             290.0);
}

void TestBearbeitungsTempo::valueTableWithoutDerivationColumns()
{
    // An older value table: the pass still reads the value ids, and an edit
    // neither fails nor carries anything over.
    QVERIFY(db->exec(QStringLiteral("ALTER TABLE Werte DROP COLUMN AUSATZRINGEID")));
    e->werteFelder = QStringLiteral("WERTEID,GERAET,BEMERKUNG,TW");
    modelleAnlegen(true);
    QStringList erwartet;
    for (int row = 0; row < geraete->queryRowCount(); ++row) {
        QSqlQuery query(db->db());
        QVERIFY(query.exec(QStringLiteral("SELECT WerteId FROM Werte WHERE Geraet=%1")
                                   .arg(geraete->index(row, 0).data(Qt::EditRole).toInt())));
        QStringList ids;
        while (query.next())
            ids.append(query.value(0).toString());
        erwartet.append(ids.join(QLatin1Char('#')));
    }
    QVERIFY(erwartet.contains(QStringLiteral("70000#70001#70002")));
    QCOMPARE(geraete->werteIdListen().mid(0, erwartet.size()), erwartet);
    QVERIFY(werte->setData(zelle(70000, QStringLiteral("TW")), 310, Qt::EditRole));
    QCOMPARE(db->scalar(QStringLiteral("SELECT TW FROM Werte WHERE WerteId=70002")).toDouble(),
             280.0);
}

QTEST_MAIN(TestBearbeitungsTempo)
#include "tst_bearbeitungstempo.moc"
