#include "ableitungen.h"
#include "editablesqlquerymodel.h"
#include "einstellungen.h"
#include "geraetemodel.h"
#include "mitschrift.h"
#include "testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using TestSupport::FixtureDatabase;
using TestSupport::Mitschrift;

namespace {

QList<QVariant> spalte(const QSqlDatabase &db, const QString &sql)
{
    QList<QVariant> werte;
    QSqlQuery query(db);
    if (!query.exec(sql))
        qWarning() << sql << query.lastError().text();
    while (query.next())
        werte.append(query.value(0));
    return werte;
}

} // namespace

// Opening and listing read large tables in fewer, cheaper passes. These
// tests hold the results against the plain definitions: the value ids of an
// appliance row as its own statement finds them, the free id as a filled
// id table finds it, the column names as the statement's own result names
// them. They also count the statements that run, so that a change that
// brings back the repeated passes fails here.
class TestListenErgebnisse : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::initEnvironment(); }
    void init();
    void cleanup();

    void werteIdsAsPerRowStatements_data();
    void werteIdsAsPerRowStatements();
    void werteIdsOfThePendingId();
    void werteIdsOnTheDemoDatabase();
    void werteIdsInOneStatement();
    void werteIdsOnAConnectionOfTheirOwn();
    void writesWhileThePassRuns();
    void passStartsFromTheEventLoopOrAtFirstUse();
    void idPoolHoldsTheSameIds();
    void freeIdsAsFromAFilledPool_data();
    void freeIdsAsFromAFilledPool();
    void idPoolIsWrittenOnceAtTheFirstLookup();
    void columnNamesAsTheResultNamesThem_data();
    void columnNamesAsTheResultNamesThem();
    void listStatementRunsOnce();
    void failingGlobalConditionStillKeepsTheModel();

private:
    // The value ids of each row of model as the definition reads them: one
    // statement per row for the id the row shows.
    QStringList werteIdsJeZeile(GeraeteModel &model) const;
    std::unique_ptr<GeraeteModel> geraeteVon(int hersteller);

    Einstellungen *e = nullptr;
    std::unique_ptr<FixtureDatabase> db;
};

void TestListenErgebnisse::init()
{
    e = TestSupport::freshEinstellungen();
    db = std::make_unique<FixtureDatabase>();
    e->herstellerId = 58;
}

void TestListenErgebnisse::cleanup()
{
    db.reset();
}

QStringList TestListenErgebnisse::werteIdsJeZeile(GeraeteModel &model) const
{
    QStringList listen;
    const QString muster = QLatin1Char('%') + e->filterWerte + QLatin1Char('%');
    for (int row = 0; row < model.rowCount(); ++row) {
        const int id = model.data(model.index(row, 0), Qt::DisplayRole).toInt();
        QSqlQuery query(model.database());
        query.prepare(QStringLiteral("SELECT werteid FROM werte WHERE Geraet=%1 AND "
                                     "Bemerkung LIKE ?").arg(id));
        query.addBindValue(muster);
        QStringList ids;
        if (query.exec()) {
            while (query.next())
                ids.append(query.value(0).toString());
        }
        listen.append(ids.join(QLatin1Char('#')));
    }
    return listen;
}

std::unique_ptr<GeraeteModel> TestListenErgebnisse::geraeteVon(int hersteller)
{
    e->herstellerId = hersteller;
    auto model = std::make_unique<GeraeteModel>();
    model->select();
    return model;
}

void TestListenErgebnisse::werteIdsAsPerRowStatements_data()
{
    QTest::addColumn<QString>("werteSuche");
    QTest::addColumn<int>("hersteller");
    QTest::newRow("no search, 58") << QString() << 58;
    QTest::newRow("no search, 550") << QString() << 550;
    QTest::newRow("search Nenn") << QStringLiteral("Nenn") << 58;
    QTest::newRow("search with quote") << QStringLiteral("O'C") << 58;
    QTest::newRow("search wildcard") << QStringLiteral("e_l") << 58;
    QTest::newRow("manufacturer 7") << QString() << 7;
}

void TestListenErgebnisse::werteIdsAsPerRowStatements()
{
    QFETCH(QString, werteSuche);
    QFETCH(int, hersteller);
    // Rows that the one pass must tell apart as the per-row statements do:
    // a row of an appliance stored before its others, one without a remark,
    // one whose Geraet is NULL, one with Geraet 0 (the id the new-record row
    // shows), texts and a fraction where a number belongs, ids of zero and
    // below, remarks that are a number, a blob or empty.
    QVERIFY(db->exec("INSERT INTO Werte (WerteId, Geraet, Bemerkung) VALUES "
                     "(3, 25001, 'Nennlast früh'), (4, 25001, NULL), (5, NULL, 'Nennlast'), "
                     "(6, 0, 'Nennlast ohne'), (7, 'x', 'Nennlast'), (8, 25000.5, 'Nennlast'), "
                     "(9, 20000, 'Teillast O''Connor'), (80000, 25000, 'Ofen O''Connor'), "
                     "(-12, 25001, 'Nennlast negativ'), (0, 25001, 'Nennlast null'), "
                     "(10, 25001, 42), (11, 25001, x'4e656e6e'), (12, 25001, '')"));
    e->filterWerte = werteSuche;
    auto model = geraeteVon(hersteller);
    QVERIFY(model->rowCount() > 0);
    QCOMPARE(model->werteIdListen(), werteIdsJeZeile(*model));
}

void TestListenErgebnisse::werteIdsOfThePendingId()
{
    // The row's shown id counts, so a pending edit of column 0 moves the row's
    // list to the appliance it now names.
    auto model = geraeteVon(58);
    const int row = 0;
    const int other = model->data(model->index(1, 0), Qt::DisplayRole).toInt();
    model->pendingEdits.insert(qMakePair(row, 0), other);
    model->updateWerteIds();
    QCOMPARE(model->werteIdListen().at(row), model->werteIdListen().at(1));
    QCOMPARE(model->werteIdListen(), werteIdsJeZeile(*model));
}

void TestListenErgebnisse::werteIdsOnTheDemoDatabase()
{
    // Many appliances with many rows each, several manufacturers.
    QTemporaryDir ordner;
    const QString datei = ordner.filePath(QStringLiteral("demo.glo"));
    QProcess shell;
    shell.setStandardInputFile(QFileInfo(QStringLiteral(FIXTURE_SQL))
                                       .dir()
                                       .absoluteFilePath(QStringLiteral("../data/demo.sql")));
    shell.start(TestSupport::sqliteShell(), { QStringLiteral("-bail"), datei });
    QVERIFY(shell.waitForFinished(60000));
    QCOMPARE(shell.exitCode(), 0);
    {
        QSqlDatabase demo = QSqlDatabase::database(QStringLiteral("Korvat"));
        demo.close();
        demo.setDatabaseName(datei);
        QVERIFY(demo.open());
    }
    for (const QString &suche : { QString(), QStringLiteral("Teillast") }) {
        e->filterWerte = suche;
        for (int hersteller : { 58, 550, 7 }) {
            auto model = geraeteVon(hersteller);
            QVERIFY(model->rowCount() > 1);
            QCOMPARE(model->werteIdListen(), werteIdsJeZeile(*model));
        }
    }
}

void TestListenErgebnisse::werteIdsInOneStatement()
{
    auto model = geraeteVon(58);
    QVERIFY(model->rowCount() > 3);
    Mitschrift mitschrift(model->database());
    QVERIFY(mitschrift.aktiv());
    // Inside a transaction only the connection itself sees its changes, so
    // the pass runs there: once, and it finds the row not yet committed.
    QVERIFY(db->exec("BEGIN"));
    QVERIFY(db->exec("INSERT INTO Werte (WerteId, Geraet, Bemerkung) "
                     "VALUES (80001, 25001, 'Nennlast neu')"));
    model->refresh();
    QCOMPARE(mitschrift.mit(QStringLiteral("from werte")).size(), 1);
    e->filterWerte = QStringLiteral("Nenn");
    model->select();
    QCOMPARE(mitschrift.mit(QStringLiteral("from werte")).size(), 3); // the list's own subquery too
    QCOMPARE(model->werteIdListen(), werteIdsJeZeile(*model));
    QVERIFY(model->werteIdListen().at(1).endsWith(QLatin1String("#80001")));
    QVERIFY(db->exec("ROLLBACK"));
}

void TestListenErgebnisse::werteIdsOnAConnectionOfTheirOwn()
{
    // Outside a transaction the pass reads on a connection of its own, and
    // finds what was committed before it started.
    auto model = geraeteVon(58);
    QVERIFY(db->exec("INSERT INTO Werte (WerteId, Geraet, Bemerkung) "
                     "VALUES (80001, 25001, 'Nennlast neu')"));
    Mitschrift mitschrift(model->database());
    model->refresh();
    QCOMPARE(mitschrift.mit(QStringLiteral("from werte")).size(), 0);
    QCOMPARE(model->werteIdListen(), werteIdsJeZeile(*model));
    QVERIFY(model->werteIdListen().at(1).endsWith(QLatin1String("#80001")));
}

void TestListenErgebnisse::passStartsFromTheEventLoopOrAtFirstUse()
{
    // Reading the notes before the event loop has run lets the pass run and
    // end first: they hold the derived row, never an empty beginning.
    auto model = geraeteVon(58);
    const std::shared_ptr<const Ableitungen> notizen = model->ableitungen();
    QVERIFY(notizen->gueltig(model->database()));
    QCOMPARE(notizen->abgeleitete(70000), (QList<QPair<int, int>>{ qMakePair(70002, 1) }));
    QCOMPARE(model->werteIdListen(), werteIdsJeZeile(*model));

    // Started by the event loop, the pass finds what its first use expects.
    QVERIFY(db->exec("INSERT INTO Werte (WerteId, Geraet, Bemerkung, BEMERKUNGID, AUSATZRINGEID) "
                     "VALUES (80001, 25001, 'Nennlast Aufsatz', 70000, 2)"));
    model->refresh();
    QCoreApplication::sendPostedEvents();
    QCoreApplication::processEvents();
    QCOMPARE(notizen->abgeleitete(70000),
             (QList<QPair<int, int>>{ qMakePair(70002, 1), qMakePair(80001, 2) }));
    QCOMPARE(model->werteIdListen(), werteIdsJeZeile(*model));

    // A pass replaced, or gone with its model, before the event loop ran
    // never starts, and its notes are not taken for the database's.
    model->refresh();
    model->refresh();
    model.reset();
    QCoreApplication::sendPostedEvents();
    QVERIFY(!notizen->gueltig(db->db()));
}

void TestListenErgebnisse::writesWhileThePassRuns()
{
    // A large table, so that the pass is still reading when the connection
    // writes: the write waits for it rather than failing, and the notes of
    // the pass no longer count.
    QVERIFY(db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n "
                     "WHERE i < 200000) INSERT INTO Werte (WerteId, Geraet, Bemerkung) "
                     "SELECT 100000 + i, 90000 + i % 1000, 'Nennlast' FROM n"));
    auto model = geraeteVon(58);
    model->refresh();
    QVERIFY(db->exec("DELETE FROM Werte WHERE Geraet=25001"));
    QVERIFY(!model->ableitungen()->gueltig(model->database()));
    model->refresh();
    QVERIFY(model->ableitungen()->gueltig(model->database()));
    QCOMPARE(model->werteIdListen(), werteIdsJeZeile(*model));
    QVERIFY(model->werteIdListen().at(1).isEmpty());

    // A model that goes while its pass runs breaks the pass off and leaves
    // the file free for writing.
    model->refresh();
    model.reset();
    QVERIFY(db->exec("DELETE FROM Werte WHERE Geraet=25000"));
}

void TestListenErgebnisse::idPoolHoldsTheSameIds()
{
    const QSqlDatabase verbindung = db->db();
    QList<QVariant> erwartet;
    for (int id = 1; id <= 100000; ++id)
        erwartet.append(id);
    // As the open leaves it, and as the first lookup turns it into a table.
    QCOMPARE(spalte(verbindung, QStringLiteral("SELECT id FROM seqidxs")), erwartet);
    QVERIFY(e->freieId(QStringLiteral("Gkostand"), QStringLiteral("Id"), verbindung) > 0);
    QCOMPARE(spalte(verbindung, QStringLiteral("SELECT type FROM sqlite_temp_master WHERE "
                                               "name='seqidxs'")),
             QList<QVariant>({ QStringLiteral("table") }));
    QCOMPARE(spalte(verbindung, QStringLiteral("SELECT id FROM seqidxs")), erwartet);
    QCOMPARE(spalte(verbindung, QStringLiteral("SELECT sql FROM sqlite_temp_master WHERE "
                                               "name='seqidxs'")),
             QList<QVariant>({ QStringLiteral("CREATE TABLE seqidxs (id INTEGER PRIMARY KEY ASC)") }));
}

void TestListenErgebnisse::freeIdsAsFromAFilledPool_data()
{
    QTest::addColumn<int>("hersteller");
    QTest::addColumn<QString>("tabelle");
    QTest::addColumn<QString>("spalte");
    QTest::addColumn<QString>("vorher");
    QTest::newRow("Werte of 58") << 58 << "Werte" << "WerteId" << "";
    QTest::newRow("werte of 58, range start taken")
            << 58 << "werte" << "WerteId"
            << "INSERT OR IGNORE INTO Werte (WerteId, Geraet) VALUES (70000, 1), (70001, 1), (70003, 1)";
    QTest::newRow("Geraete of 58") << 58 << "Geraete" << "TirsoId" << "";
    QTest::newRow("Geraete of 550, taken")
            << 550 << "GERAETE" << "tirsoid"
            << "INSERT OR IGNORE INTO Geraete (TirsoId) VALUES (20000), (20001)";
    QTest::newRow("Gkostand, no range") << 58 << "Gkostand" << "Id"
                                        << "INSERT INTO Gkostand (Id) VALUES (3), (5)";
    QTest::newRow("Werte, no manufacturer") << -1 << "Werte" << "WerteId" << "";
    QTest::newRow("Werte of 58, all taken")
            << 58 << "Werte" << "WerteId"
            << "INSERT INTO Werte (WerteId) WITH RECURSIVE n(i) AS (SELECT 70000 UNION ALL "
               "SELECT i + 1 FROM n WHERE i < 100000) SELECT i FROM n WHERE i NOT IN (SELECT "
               "WerteId FROM Werte)";
    QTest::newRow("Glieder, no key") << 58 << "Glieder" << "Id" << "";
}

void TestListenErgebnisse::freeIdsAsFromAFilledPool()
{
    QFETCH(int, hersteller);
    QFETCH(QString, tabelle);
    QFETCH(QString, spalte);
    QFETCH(QString, vorher);
    if (!vorher.isEmpty())
        QVERIFY(db->exec(vorher));
    e->herstellerId = hersteller;
    const QSqlDatabase verbindung = db->db();

    // The reference: a pool table written row by row, as it used to be.
    QVERIFY(db->exec("CREATE TEMP TABLE refpool (id INTEGER PRIMARY KEY ASC)"));
    QVERIFY(db->exec("WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE "
                     "i < 100000) INSERT INTO refpool SELECT i FROM n"));
    QString extra;
    if (e->idBereichVon.contains(hersteller)) {
        if (tabelle.compare(QLatin1String("Werte"), Qt::CaseInsensitive) == 0)
            extra = QStringLiteral(" AND refpool.id>=%1").arg(e->idBereichVon[hersteller].second);
        else if (tabelle.compare(QLatin1String("Geraete"), Qt::CaseInsensitive) == 0)
            extra = QStringLiteral(" AND refpool.id>=%1").arg(e->idBereichVon[hersteller].first);
    }
    const QList<QVariant> ref = ::spalte(
            verbindung, QStringLiteral("SELECT refpool.id FROM refpool LEFT JOIN %2 ON "
                                       "refpool.id=%2.%1 WHERE %2.%1 IS NULL%3 LIMIT 1")
                                .arg(spalte, tabelle, extra));
    const int erwartet = ref.isEmpty() ? -1 : ref.first().toInt();

    // While the pool is still the view, once it is the table, and again.
    QCOMPARE(e->freieId(tabelle, spalte, verbindung), erwartet);
    QCOMPARE(e->freieId(tabelle, spalte, verbindung), erwartet);
    QVERIFY(db->exec("DROP TABLE temp.seqidxs"));
    Einstellungen::idPoolAnlegen(verbindung);
    QCOMPARE(e->freieId(tabelle, spalte, verbindung), erwartet);
}

void TestListenErgebnisse::idPoolIsWrittenOnceAtTheFirstLookup()
{
    const QSqlDatabase verbindung = db->db();
    Mitschrift mitschrift(verbindung);
    QVERIFY(mitschrift.aktiv());
    QVERIFY(db->exec("DROP VIEW temp.seqidxs"));
    Einstellungen::idPoolAnlegen(verbindung);
    QCOMPARE(mitschrift.mit(QStringLiteral("seqidxs")).size(), 2); // the drop and one statement
    QVERIFY(mitschrift.mit(QStringLiteral("insert")).isEmpty());
    for (int i = 0; i < 3; ++i)
        QVERIFY(e->freieId(QStringLiteral("Werte"), QStringLiteral("WerteId"), verbindung) > 0);
    QCOMPARE(mitschrift.mit(QStringLiteral("INSERT INTO seqidxs")).size(), 1);
    QCOMPARE(mitschrift.mit(QStringLiteral("left join Werte")).size(), 3);
}

void TestListenErgebnisse::columnNamesAsTheResultNamesThem_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("appliances sorted")
            << "SELECT TirsoId, HRSTID, Typ1, Typ, BREITE, DINPLUS FROM Geraete WHERE "
               "hrstid=58 ORDER BY lower(Typ1 || Typ2 || Typ3 || Typ || Variante)";
    QTest::newRow("all columns") << "SELECT * FROM Werte ORDER BY Bemerkung";
    QTest::newRow("aliases and expressions")
            << "SELECT TirsoId AS Nr, Typ || ' ' || Typ1, count(*) FROM Geraete GROUP BY 1";
    QTest::newRow("same name twice") << "SELECT Id, Name, Id FROM Hersteller";
    QTest::newRow("no rows") << "SELECT WerteId, TW FROM Werte WHERE 0";
    QTest::newRow("failing") << "SELECT nosuchcolumn FROM Werte";
}

void TestListenErgebnisse::columnNamesAsTheResultNamesThem()
{
    QFETCH(QString, sql);
    QStringList erwartet;
    {
        QSqlQuery query(db->db());
        query.exec(sql);
        const QSqlRecord record = query.record();
        for (int i = 0; i < record.count(); ++i)
            erwartet.append(record.fieldName(i).toUpper());
    }
    EditableSqlQueryModel model;
    model.setQuery(sql, db->db());
    QCOMPARE(model.columns, erwartet);
    QCOMPARE(model.columnCount(), erwartet.size());
    // The kinds come from the declarations as before.
    if (erwartet.contains(QLatin1String("DINPLUS")))
        QVERIFY(model.boolColumns.contains(QLatin1String("DINPLUS")));
    if (erwartet.contains(QLatin1String("HRSTID")))
        QVERIFY(model.lookupColumns.contains(QLatin1String("HRSTID")));
    if (erwartet.contains(QLatin1String("TW")))
        QVERIFY(model.numberColumns.contains(QLatin1String("TW")));
}

void TestListenErgebnisse::listStatementRunsOnce()
{
    const QString erste = QStringLiteral("SELECT TirsoId, Typ1 FROM Geraete ORDER BY Typ1");
    const QString zweite = QStringLiteral("SELECT TirsoId, Typ FROM Geraete ORDER BY Typ");
    EditableSqlQueryModel model;
    Mitschrift mitschrift(db->db());
    QVERIFY(mitschrift.aktiv());
    model.setQuery(erste, db->db());
    QCOMPARE(mitschrift.anzahl(erste), 1);
    QCOMPARE(model.columns, QStringList({ "TIRSOID", "TYP1" }));
    // A new select list: read once, names and kinds anew.
    model.setQuery(zweite, db->db());
    QCOMPARE(mitschrift.anzahl(zweite), 1);
    QCOMPARE(model.columns, QStringList({ "TIRSOID", "TYP" }));
    // Under a global search the trial run is the run.
    e->filterAll = QStringLiteral("1");
    model.setQuery(erste, db->db());
    QCOMPARE(mitschrift.anzahl(erste), 2);
    QCOMPARE(model.columns, QStringList({ "TIRSOID", "TYP1" }));
    QCOMPARE(model.queryRowCount(),
             db->scalar(QStringLiteral("SELECT count(*) FROM Geraete")).toInt());
}

void TestListenErgebnisse::failingGlobalConditionStillKeepsTheModel()
{
    EditableSqlQueryModel model;
    const QString gut = QStringLiteral("SELECT Id, Name FROM Hersteller ORDER BY Id");
    model.setQuery(gut, db->db());
    const int zeilen = model.queryRowCount();
    model.pendingEdits.insert(qMakePair(0, 1), QStringLiteral("offen"));
    e->filterAll = QStringLiteral("nosuch = 1");
    model.setQuery(QStringLiteral("SELECT Id, Name FROM Hersteller WHERE nosuch = 1"), db->db());
    QVERIFY(e->sqlFehler);
    QCOMPARE(model.sql, gut);
    QCOMPARE(model.queryRowCount(), zeilen);
    QCOMPARE(model.pendingEdits.size(), 1);
    // Without a global search the failing statement is set and shows no rows.
    e->filterAll.clear();
    model.setQuery(QStringLiteral("SELECT Id, Name, nosuch FROM Hersteller"), db->db());
    QVERIFY(!e->sqlFehler);
    QCOMPARE(model.queryRowCount(), 0);
    QVERIFY(model.columns.isEmpty());
}

QTEST_MAIN(TestListenErgebnisse)
#include "tst_listenergebnisse.moc"
