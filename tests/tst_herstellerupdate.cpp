/*
 * Tests the export of one manufacturer's appliances and value rows from a picked database into an
 * SQL extract beside the product database. Most tests copy the fixture, run HerstellerUpdate on
 * the copy, load the extract into an empty schema with the real sqlite3 shell and compare rows;
 * the last three go through the main window's action. Some prepared ids lie outside the
 * manufacturer's range, so the expected rows carry new ids and references that follow them.
 * Failure cases put small scripts in the shell's place and check the message and that nothing is
 * left behind.
 */
#include "einstellungen.h"
#include "herstellerupdate.h"
#include "mainwindow.h"
#include "sqliteshell.h"
#include "testfenster.h"
#include "testsupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QMenu>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

using TestSupport::dateiLesen;

// Writes the content and, if asked, adds the owner's execute right. The search for the shell
// passes over a file without that right.
bool schreiben(const QString &path, const QByteArray &inhalt, bool ausfuehrbar = false)
{
    if (!TestSupport::dateiSchreiben(path, inhalt))
        return false;
    if (ausfuehrbar)
        QFile::setPermissions(path, QFile::permissions(path) | QFile::ExeOwner | QFile::ExeUser);
    return true;
}

// Runs the real shell on a file, with the script on its standard input.
bool shell(const QStringList &args, const QString &eingabeDatei = QString())
{
    QProcess p;
    // Without an input file the SQL has to be among the arguments.
    if (!eingabeDatei.isEmpty())
        p.setStandardInputFile(eingabeDatei);
    p.start(TestSupport::sqliteShell(), args);
    // A timeout, a crash and an exit code other than 0 all count as failure, so callers need a
    // single check.
    if (!p.waitForFinished(60000) || p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        qWarning("sqlite3 failed: %s", p.readAllStandardError().constData());
        return false;
    }
    return true;
}

// Sets PATH for the life of the object, so that the shell on the search path
// can be taken away or replaced.
class Suchpfad
{
public:
    // The old value is read in the initialiser, before the body overwrites PATH.
    explicit Suchpfad(const QString &pfad) : m_alt(qgetenv("PATH"))
    {
        qputenv("PATH", pfad.toLocal8Bit());
    }
    // Restoring in the destructor also covers a test that ends early, since a failed QVERIFY or
    // QCOMPARE returns from the function.
    ~Suchpfad() { qputenv("PATH", m_alt); }

private:
    QByteArray m_alt;
};

// A hand of 0 or NULL puts a row into the extract and 1 keeps it out. W70008 is kept out, so its
// id is free and goes to W600. The expected ids in nearly all tests rest on these rows; a new row
// here can shift them.
const QStringList ausgangsZeilen = {
    // Appliances of 58 outside the range, one with an empty flag, and an
    // appliance left out by its flag whose value row is in the extract.
    QStringLiteral("INSERT INTO Geraete (TirsoId, HRSTID, TYP1, hand) VALUES (101, 58, 'G101', 0)"),
    QStringLiteral(
            "INSERT INTO Geraete (TirsoId, HRSTID, TYP1, hand) VALUES (30000, 58, 'G30000', NULL)"),
    QStringLiteral(
            "INSERT INTO Geraete (TirsoId, HRSTID, TYP1, hand) VALUES (25003, 58, 'G25003', 1)"),
    QStringLiteral("INSERT INTO Werte (WerteId, Geraet, Bemerkung, BEMERKUNGID, hand) VALUES "
                   "(80000, 101, 'W80000', 0, 0)"),
    QStringLiteral("INSERT INTO Werte (WerteId, Geraet, Bemerkung, BEMERKUNGID, hand) VALUES "
                   "(80001, 101, 'W80001', 80000, NULL)"),
    QStringLiteral("INSERT INTO Werte (WerteId, Geraet, Bemerkung, BEMERKUNGID, hand) VALUES (600, "
                   "30000, 'W600', 70001, 0)"),
    QStringLiteral("INSERT INTO Werte (WerteId, Geraet, Bemerkung, BEMERKUNGID, hand) VALUES "
                   "(70005, 30000, 'W70005', 600, 0)"),
    QStringLiteral("INSERT INTO Werte (WerteId, Geraet, Bemerkung, BEMERKUNGID, hand) VALUES "
                   "(70006, 25003, 'W70006', NULL, 0)"),
    // Derived from a row that the extract leaves out: its id stays taken.
    QStringLiteral("INSERT INTO Werte (WerteId, Geraet, Bemerkung, BEMERKUNGID, hand) VALUES "
                   "(70007, 25000, 'W70007', 70003, 0)"),
    QStringLiteral("INSERT INTO Werte (WerteId, Geraet, Bemerkung, BEMERKUNGID, hand) VALUES "
                   "(70008, 25001, 'W70008', 0, 1)"),
};

// Value rows on every id from 70009 up to 100000 not taken yet.
const QString werteBisHunderttausend = QStringLiteral(
        "WITH RECURSIVE n(i) AS (SELECT 70009 UNION ALL SELECT i+1 FROM n WHERE i<100000) "
        "INSERT INTO Werte (WerteId, Geraet, hand) SELECT i, 25000, 0 FROM n "
        "WHERE i NOT IN (80000, 80001);");

} // namespace

// The fixture plays the open product database, while the picked file is a separate copy of it in
// another folder. This lets a test tell what the run wrote from what it read.
class TestHerstellerUpdate : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void extractReloadsWithRenumberedRows_data();
    void extractReloadsWithRenumberedRows();
    void extractKeepsUnmovedRowsAsTheyAre();
    void freeIdsAreTakenInOrder_data();
    void freeIdsAreTakenInOrder();
    void pickedFileStaysUnchanged_data();
    void pickedFileStaysUnchanged();
    void walFileIsReadWhole();
    void fileNameCarriesNameAndDate_data();
    void fileNameCarriesNameAndDate();
    void failuresAreReportedAndLeaveNoExtract_data();
    void failuresAreReportedAndLeaveNoExtract();
    void failedRunKeepsEarlierExtract();
    void successReplacesEarlierExtract();
    void shellIsFound_data();
    void shellIsFound();

    void actionWritesExtractOfPickedFile();
    void actionCancelWritesNothing();
    void actionShowsFailure();

private:
    // A copy of the fixture (with the rows above) outside the product folder.
    QString gewaehlteDatei(const QString &name = QStringLiteral("update.glo"));
    // Runs the export with a fixed date and gives back its result. The object stays in update, so
    // that the test can ask for the message or the file name afterwards.
    bool einlesen(const QString &quelle, int hrstId = 58,
                  const QString &name = QStringLiteral("Ofenbau_Nord_GmbH"));
    // Loads the extract into an empty product schema and opens it as "Pruefung".
    QSqlDatabase neuLaden(const QString &extract);
    QStringList zeilen(const QString &sql, const QSqlDatabase &db) const;
    QStringList sqlDateien() const;
    // A failed QCOMPARE in here returns from this helper alone. The test is marked as failed, but
    // the calling function goes on.
    void nichtsUebrig();

    std::unique_ptr<TestSupport::FixtureDatabase> fixture;
    // Folder of the product database: the extract appears here, and scripts standing in for the
    // shell are put here.
    std::unique_ptr<QTemporaryDir> produkt;
    // Holds the picked file and the reloaded database, so that neither shows up in the listings of
    // the product folder.
    std::unique_ptr<QTemporaryDir> ablage;
    std::unique_ptr<HerstellerUpdate> update;
    QString dbPfad;
    int herstellerVorher = 0;
    // Copy of the id ranges from the shared settings: for each manufacturer the lowest appliance
    // id and the lowest value id.
    QMap<int, QPair<int, int>> bereichVorher;
};

void TestHerstellerUpdate::initTestCase()
{
    TestSupport::initEnvironment();
    TestSupport::freshEinstellungen();
}

void TestHerstellerUpdate::init()
{
    Einstellungen *e = Einstellungen::instance();
    e->einzelHerstellerModus = false;
    // Differs from the manufacturers the tests extract, 58 and 550. A run that switches the
    // current manufacturer and does not switch back is noticed by nichtsUebrig.
    e->herstellerId = 7;
    herstellerVorher = e->herstellerId;
    // freeIdsAreTakenInOrder changes a range in the shared settings, and cleanup puts this copy
    // back.
    bereichVorher = e->idBereichVon;
    fixture = std::make_unique<TestSupport::FixtureDatabase>();
    for (const QString &sql : ausgangsZeilen)
        QVERIFY(fixture->exec(sql));
    produkt = std::make_unique<QTemporaryDir>();
    ablage = std::make_unique<QTemporaryDir>();
    // The tests do not create this file. The run needs the path for its folder, where it looks for
    // the shell and writes the extract.
    dbPfad = produkt->filePath(QStringLiteral("korvatDB3.glo"));
}

void TestHerstellerUpdate::cleanup()
{
    Einstellungen::instance()->idBereichVon = bereichVorher;
    update.reset();
    // The connection goes before ablage, because the file it has open lies in that folder. The
    // database handles in the tests are locals and are gone by now, and without such a connection
    // the call does nothing.
    QSqlDatabase::removeDatabase(QStringLiteral("Pruefung"));
    fixture.reset();
    produkt.reset();
    ablage.reset();
}

QString TestHerstellerUpdate::gewaehlteDatei(const QString &name)
{
    const QString path = ablage->filePath(name);
    // QFile::copy does not overwrite, so an earlier file of this name has to go first.
    QFile::remove(path);
    if (!QFile::copy(fixture->path(), path))
        qWarning("copy failed");
    // The copy takes over the rights of its source. Several tests change it before the run and
    // need to write to it.
    QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
    return path;
}

bool TestHerstellerUpdate::einlesen(const QString &quelle, int hrstId, const QString &name)
{
    update = std::make_unique<HerstellerUpdate>(dbPfad, hrstId, name);
    // Fixed so that the file name does not depend on the day: 5 March 2024 gives the ending
    // _20240305.sql.
    update->setDatum(QDate(2024, 3, 5));
    return update->einlesen(quelle);
}

QSqlDatabase TestHerstellerUpdate::neuLaden(const QString &extract)
{
    const QString ziel = ablage->filePath(QStringLiteral("geladen.glo"));
    QFile::remove(ziel);
    // Three runs of the shell: create the schema from the fixture script, empty the two tables,
    // then load the extract. With -bail the last one stops at the first failing statement, so a
    // partly loaded extract is not taken for a good one. On failure the returned database is
    // invalid and isOpen is false.
    if (!shell({ ziel }, QStringLiteral(FIXTURE_SQL))
        || !shell({ ziel, QStringLiteral("DELETE FROM Geraete; DELETE FROM Werte;") })
        || !shell({ QStringLiteral("-bail"), ziel }, extract))
        return QSqlDatabase();
    // The connection name is fixed and freed in cleanup, so a test can load one extract.
    QSqlDatabase db
            = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("Pruefung"));
    db.setDatabaseName(ziel);
    db.open();
    return db;
}

QStringList TestHerstellerUpdate::zeilen(const QString &sql, const QSqlDatabase &db) const
{
    QStringList result;
    QSqlQuery query(db);
    // A failed query leaves a warning and an empty list, and the comparison in the test then fails
    // on the missing rows.
    if (!query.exec(sql))
        qWarning("query failed: %s", qPrintable(sql));
    while (query.next()) {
        QStringList werte;
        // Writes NULL as a word, so that a missing value is told apart from an empty text and from
        // 0.
        for (int i = 0; i < query.record().count(); ++i)
            werte.append(query.value(i).isNull() ? QStringLiteral("NULL")
                                                 : query.value(i).toString());
        result.append(werte.join(QLatin1Char(' ')));
    }
    return result;
}

QStringList TestHerstellerUpdate::sqlDateien() const
{
    return QDir(produkt->path()).entryList({ QStringLiteral("*.sql") }, QDir::Files);
}

// What every run leaves behind: no connection of its own, no working folder,
// the current manufacturer as it was.
void TestHerstellerUpdate::nichtsUebrig()
{
    QVERIFY(!QSqlDatabase::contains(QStringLiteral("UpdateDB")));
    // The working folder's name starts with a dot, so the listing has to ask for hidden entries to
    // see it.
    QCOMPARE(QDir(QFileInfo(dbPfad).absolutePath())
                     .entryList({ QStringLiteral(".herstellerupdate*") },
                                QDir::AllEntries | QDir::Hidden),
             QStringList());
    QCOMPARE(Einstellungen::instance()->herstellerId, herstellerVorher);
}

void TestHerstellerUpdate::extractReloadsWithRenumberedRows_data()
{
    QTest::addColumn<bool>("ohneRowid");
    QTest::newRow("value table with row ids") << false;
    QTest::newRow("value table without row ids") << true;
}

void TestHerstellerUpdate::extractReloadsWithRenumberedRows()
{
    QFETCH(bool, ohneRowid);
    const QString quelle = gewaehlteDatei();
    if (ohneRowid) {
        // The table is rebuilt from its own definition with WITHOUT ROWID added. A table of this
        // kind has no rowid column, so the export passes here if it does not count on one.
        const QString definition
                = fixture->scalar(
                                 QStringLiteral("SELECT sql FROM sqlite_master WHERE name='Werte'"))
                          .toString();
        QVERIFY(!definition.isEmpty());
        QVERIFY(shell({ quelle,
                        QStringLiteral("ALTER TABLE Werte RENAME TO WerteAlt; ") + definition
                                + QStringLiteral(" WITHOUT ROWID; INSERT INTO Werte SELECT * FROM "
                                                 "WerteAlt; DROP TABLE WerteAlt;") }));
    }
    QVERIFY2(einlesen(quelle), qPrintable(update->fehler()));
    nichtsUebrig();
    QCOMPARE(update->ausgabeDatei(),
             produkt->filePath(QStringLiteral("Ofenbau_Nord_GmbH_20240305.sql")));
    QCOMPARE(sqlDateien(), QStringList { QStringLiteral("Ofenbau_Nord_GmbH_20240305.sql") });

    QSqlDatabase db = neuLaden(update->ausgabeDatei());
    QVERIFY(db.isOpen());
    // 101 and 30000 take the lowest ids from 25000 up that neither an
    // extracted appliance nor an extracted value row (25003) carries.
    QCOMPARE(zeilen(QStringLiteral("SELECT TirsoId, HRSTID, TYP1 FROM Geraete ORDER BY TirsoId"),
                    db),
             QStringList({ QStringLiteral("25000 58 Aura"), QStringLiteral("25001 58 Boreas"),
                           QStringLiteral("25002 58 Ceres"), QStringLiteral("25004 58 G101"),
                           QStringLiteral("25005 58 G30000") }));
    // 600, 80000 and 80001 take 70008.. (70003 is named as a source), and
    // the rows derived from them point at their new ids.
    QCOMPARE(zeilen(QStringLiteral("SELECT WerteId, Geraet, BEMERKUNGID, Bemerkung FROM Werte "
                                   "ORDER BY WerteId"),
                    db),
             QStringList({ QStringLiteral("70000 25000 0 Nennlast"),
                           QStringLiteral("70001 25000 NULL Teillast 100%"),
                           QStringLiteral("70002 25000 70000 Aufsatz Speicher"),
                           QStringLiteral("70004 25002 0 Nennlast"),
                           QStringLiteral("70005 25005 70008 W70005"),
                           QStringLiteral("70006 25003 NULL W70006"),
                           QStringLiteral("70007 25000 70003 W70007"),
                           QStringLiteral("70008 25005 70001 W600"),
                           QStringLiteral("70009 25004 0 W80000"),
                           QStringLiteral("70010 25004 70009 W80001") }));
}

void TestHerstellerUpdate::extractKeepsUnmovedRowsAsTheyAre()
{
    const QString quelle = gewaehlteDatei();
    QVERIFY2(einlesen(quelle), qPrintable(update->fehler()));
    QSqlDatabase db = neuLaden(update->ausgabeDatei());
    QVERIFY(db.isOpen());
    // Every column of the rows whose ids stay, as the picked file holds them.
    const QString geraete = QStringLiteral(
            "SELECT * FROM Geraete WHERE TirsoId IN (25000, 25001, 25002) ORDER BY TirsoId");
    const QString werte = QStringLiteral("SELECT * FROM Werte WHERE WerteId IN (70000, 70001, "
                                         "70002, 70004, 70006, 70007) ORDER BY WerteId");
    // The fixture holds the same rows as the picked copy and is still open, so it serves as the
    // expected side.
    QCOMPARE(zeilen(geraete, db), zeilen(geraete, fixture->db()));
    QCOMPARE(zeilen(werte, db), zeilen(werte, fixture->db()));
    // Two empty lists would compare as equal, so the number of rows is checked as well.
    QCOMPARE(zeilen(werte, db).size(), 6);
}

void TestHerstellerUpdate::freeIdsAreTakenInOrder_data()
{
    QTest::addColumn<int>("werteVon");
    QTest::addColumn<QStringList>("weitereZeilen");
    QTest::addColumn<QStringList>("erwartet");
    // The moved rows W600, W80000, W80001 as WerteId and BEMERKUNGID, and
    // W70005, which names W600 as its source.
    QTest::newRow("free ids from the lower bound up")
            << 69990 << QStringList()
            << QStringList({ QStringLiteral("69990 70001 W600"),
                             QStringLiteral("70005 69990 W70005"), QStringLiteral("69991 0 W80000"),
                             QStringLiteral("69992 69991 W80001") });
    // From 70000 up, 70008 is the first free id and goes to W600. 70009 and 70010 are in use, so
    // W80000 gets 70011. 70012 is named as a source by W70010 and stays taken, so W80001 gets
    // 70013.
    QTest::newRow("free ids between ids in use")
            << 70000
            << QStringList({ QStringLiteral("INSERT INTO Werte (WerteId, Geraet, Bemerkung, "
                                            "BEMERKUNGID, hand) VALUES (70009, 25000, 'W70009', "
                                            "NULL, 0)"),
                             QStringLiteral("INSERT INTO Werte (WerteId, Geraet, Bemerkung, "
                                            "BEMERKUNGID, hand) VALUES (70010, 25000, 'W70010', "
                                            "70012, 0)") })
            << QStringList({ QStringLiteral("70008 70001 W600"),
                             QStringLiteral("70005 70008 W70005"), QStringLiteral("70011 0 W80000"),
                             QStringLiteral("70013 70011 W80001") });
}

void TestHerstellerUpdate::freeIdsAreTakenInOrder()
{
    QFETCH(int, werteVon);
    QFETCH(QStringList, weitereZeilen);
    QFETCH(QStringList, erwartet);
    for (const QString &sql : weitereZeilen)
        QVERIFY(fixture->exec(sql));
    // The second number is the lowest value id for manufacturer 58. Lowered to 69990, it opens ten
    // free ids below the ones in use, and the three moved rows take 69990, 69991 and 69992.
    Einstellungen::instance()->idBereichVon[58].second = werteVon;
    QVERIFY2(einlesen(gewaehlteDatei()), qPrintable(update->fehler()));
    QSqlDatabase db = neuLaden(update->ausgabeDatei());
    QVERIFY(db.isOpen());
    QCOMPARE(zeilen(QStringLiteral("SELECT WerteId, BEMERKUNGID, Bemerkung FROM Werte WHERE "
                                   "Bemerkung IN ('W600', 'W70005', 'W80000', 'W80001') ORDER BY "
                                   "Bemerkung"),
                    db),
             erwartet);
}

void TestHerstellerUpdate::pickedFileStaysUnchanged_data()
{
    QTest::addColumn<QString>("fall");
    QTest::newRow("plain file") << "plain";
    QTest::newRow("leftover save tables") << "save";
    QTest::newRow("the open product database") << "open";
    QTest::newRow("failing shell") << "shellfehler";
    QTest::newRow("no free id") << "voll";
}

void TestHerstellerUpdate::pickedFileStaysUnchanged()
{
    QFETCH(QString, fall);
    QString quelle = gewaehlteDatei();
    if (fall == QLatin1String("save")) {
        // Remains of an interrupted run of the old way: other rows entirely.
        QVERIFY(shell(
                { quelle,
                  QStringLiteral("CREATE TABLE GeraeteSave AS SELECT * FROM Geraete WHERE 0;"
                                 "INSERT INTO GeraeteSave (TirsoId, HRSTID, TYP1, hand) VALUES "
                                 "(26000, 58, 'Alt', 0);"
                                 "CREATE TABLE WerteSave AS SELECT * FROM Werte WHERE 0;") }));
    } else if (fall == QLatin1String("open")) {
        // The picked file is now the product database itself, still open in the fixture, and the
        // extract lands in the same folder.
        quelle = fixture->path();
        dbPfad = quelle;
    } else if (fall == QLatin1String("shellfehler")) {
#ifdef Q_OS_WIN
        QSKIP("The stand-in shell is a POSIX script.");
#endif
        // A shell beside the database comes before the one on the search path, so the run uses
        // this script, which fails with code 3.
        QVERIFY(schreiben(produkt->filePath(QStringLiteral("sqlite3")), "#!/bin/sh\nexit 3\n",
                          true));
    } else if (fall == QLatin1String("voll")) {
        // Between 70000 and 100000 this leaves 70008 as the one id to give away, which is not
        // enough for the rows that have to move.
        QVERIFY(shell({ quelle, werteBisHunderttausend }));
    }
    // Compared byte by byte, so that even a write which leaves the rows alike would show.
    const QByteArray vorher = dateiLesen(quelle);
    QVERIFY(!vorher.isEmpty());
    const QStringList dateienVorher = QDir(QFileInfo(quelle).absolutePath()).entryList(QDir::Files);

    const bool ok = einlesen(quelle);
    // The two remaining cases, the failing shell and the missing free ids, must report failure,
    // and the picked file has to stay unchanged there too.
    QCOMPARE(ok,
             fall == QLatin1String("plain") || fall == QLatin1String("save")
                     || fall == QLatin1String("open"));
    QVERIFY(dateiLesen(quelle) == vorher);
    nichtsUebrig();
    if (fall == QLatin1String("open")) {
        // Beside the open database only the extract appeared.
        QStringList erwartet = dateienVorher;
        erwartet.append(QStringLiteral("Ofenbau_Nord_GmbH_20240305.sql"));
        erwartet.sort();
        QCOMPARE(QDir(QFileInfo(quelle).absolutePath()).entryList(QDir::Files, QDir::Name),
                 erwartet);
        // Asked through the connection that was open during the run. Seven of the 15 rows come
        // from ausgangsZeilen.
        QCOMPARE(fixture->scalar(QStringLiteral("SELECT count(*) FROM Werte")).toInt(), 15);
    } else {
        QCOMPARE(QDir(ablage->path()).entryList(QDir::Files), dateienVorher);
    }
    if (fall == QLatin1String("save")) {
        QSqlDatabase db = neuLaden(update->ausgabeDatei());
        // The 26000 from the leftover GeraeteSave is absent, so the rows were taken from Geraete
        // and not from the old save table.
        QCOMPARE(zeilen(QStringLiteral("SELECT TirsoId FROM Geraete ORDER BY TirsoId"), db),
                 QStringList({ QStringLiteral("25000"), QStringLiteral("25001"),
                               QStringLiteral("25002"), QStringLiteral("25004"),
                               QStringLiteral("25005") }));
    }
}

void TestHerstellerUpdate::walFileIsReadWhole()
{
    const QString quelle = gewaehlteDatei();
    QByteArray vorher;
    {
        // The block ends the life of the connection object and its query before removeDatabase is
        // called, which expects neither to be in use.
        QSqlDatabase schreiber
                = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("Schreiber"));
        schreiber.setDatabaseName(quelle);
        QVERIFY(schreiber.open());
        QSqlQuery query(schreiber);
        QVERIFY(query.exec(QStringLiteral("PRAGMA journal_mode=WAL")));
        // Without automatic checkpoints the new rows stay in the -wal file. An export that read a
        // copy of the main file alone would miss them.
        QVERIFY(query.exec(QStringLiteral("PRAGMA wal_autocheckpoint=0")));
        // Only in the log while the writer stays open.
        QVERIFY(query.exec(QStringLiteral("INSERT INTO Geraete (TirsoId, HRSTID, TYP1, hand) "
                                          "VALUES (25010, 58, 'NurImLog', 0)")));
        QVERIFY(query.exec(QStringLiteral("INSERT INTO Werte (WerteId, Geraet, Bemerkung, hand) "
                                          "VALUES (70020, 25010, 'LogWert', 0)")));
        // Both files are read, and later compared, while the writer is open. Closing the last
        // connection moves the log into the main file and would change them.
        vorher = dateiLesen(quelle);
        const QByteArray logVorher = dateiLesen(quelle + QStringLiteral("-wal"));
        QVERIFY(!logVorher.isEmpty());

        QVERIFY2(einlesen(quelle), qPrintable(update->fehler()));
        QVERIFY(dateiLesen(quelle) == vorher);
        // The unchanged log shows that the run did not move its content into the main file either.
        QVERIFY(dateiLesen(quelle + QStringLiteral("-wal")) == logVorher);
        QVERIFY(query.exec(QStringLiteral("SELECT count(*) FROM Geraete WHERE TirsoId=25010")));
        QVERIFY(query.next());
        QCOMPARE(query.value(0).toInt(), 1);
        schreiber.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("Schreiber"));
    nichtsUebrig();
    QSqlDatabase db = neuLaden(update->ausgabeDatei());
    QCOMPARE(zeilen(QStringLiteral("SELECT TirsoId, TYP1 FROM Geraete WHERE TirsoId=25010"), db),
             QStringList { QStringLiteral("25010 NurImLog") });
    // 25010 and 70020 lie inside the ranges of manufacturer 58, so both keep their ids.
    QCOMPARE(zeilen(QStringLiteral("SELECT WerteId, Geraet FROM Werte WHERE Bemerkung='LogWert'"),
                    db),
             QStringList { QStringLiteral("70020 25010") });
}

void TestHerstellerUpdate::fileNameCarriesNameAndDate_data()
{
    QTest::addColumn<int>("hrstId");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QDate>("datum");
    QTest::addColumn<QString>("datei");
    QTest::addColumn<int>("geraete");
    // Name and id are separate arguments: the file is named after the text passed in, whatever the
    // Hersteller table says for 58. The 5 counts the appliances in the extract.
    QTest::newRow("plain name") << 58 << "Muster_Sohn" << QDate(2024, 3, 5)
                                << "Muster_Sohn_20240305.sql" << 5;
    // Has a single appliance, and the name must reach the file system with its umlaut intact.
    QTest::newRow("umlaut") << 550 << QString::fromUtf8("Kaminwerk_S\u00fcd") << QDate(2023, 12, 31)
                            << QString::fromUtf8("Kaminwerk_S\u00fcd_20231231.sql") << 1;
}

void TestHerstellerUpdate::fileNameCarriesNameAndDate()
{
    QFETCH(int, hrstId);
    QFETCH(QString, name);
    QFETCH(QDate, datum);
    QFETCH(QString, datei);
    QFETCH(int, geraete);
    update = std::make_unique<HerstellerUpdate>(dbPfad, hrstId, name);
    update->setDatum(datum);
    QVERIFY2(update->einlesen(gewaehlteDatei()), qPrintable(update->fehler()));
    QCOMPARE(sqlDateien(), QStringList { datei });
    QCOMPARE(update->ausgabeDatei(), produkt->filePath(datei));
    QSqlDatabase db = neuLaden(produkt->filePath(datei));
    QCOMPARE(zeilen(QStringLiteral("SELECT count(*) FROM Geraete"), db),
             QStringList { QString::number(geraete) });
    QCOMPARE(
            zeilen(QStringLiteral("SELECT count(*) FROM Geraete WHERE HRSTID<>%1").arg(hrstId), db),
            QStringList { QStringLiteral("0") });
}

void TestHerstellerUpdate::failuresAreReportedAndLeaveNoExtract_data()
{
    QTest::addColumn<QString>("fall");
    QTest::addColumn<QString>("meldung");
    QTest::newRow("missing file") << "fehlt"
                                  << "Datenbankdatei kann nicht geöffnet werden";
    QTest::newRow("not a database") << "text"
                                    << "Datenbankdatei kann nicht geöffnet werden";
    QTest::newRow("no product tables") << "leer"
                                       << "Geraete und Werte nicht";
    QTest::newRow("no shell") << "keineshell"
                              << "sqlite3 fehlt";
    QTest::newRow("failing shell") << "shellfehler"
                                   << "Rückgabewert 3";
    QTest::newRow("shell writing nothing") << "shellstumm"
                                           << "nicht vollständig";
    QTest::newRow("shell writing no file") << "shellohnedatei"
                                           << "keine Datei geschrieben";
    QTest::newRow("shell never ending") << "shellhaengt"
                                        << "wurde beendet";
    QTest::newRow("statement failing") << "ohnehand"
                                       << "Rückgabewert 1";
    QTest::newRow("appliance ids exhausted") << "geraetevoll"
                                             << "keine freie Id der Tabelle Geraete";
    QTest::newRow("value ids exhausted") << "wertevoll"
                                         << "keine freie Id der Tabelle Werte";
}

void TestHerstellerUpdate::failuresAreReportedAndLeaveNoExtract()
{
    QFETCH(QString, fall);
    // A part of the expected message, searched for with contains, so the text around it may vary.
    QFETCH(QString, meldung);
#ifdef Q_OS_WIN
    if (fall.startsWith(QLatin1String("shell")) || fall == QLatin1String("keineshell"))
        QSKIP("The stand-in shells are POSIX scripts.");
#endif
    QString quelle = gewaehlteDatei();
    // Declared before suchpfad and so destroyed after it: PATH is restored before the folder it
    // names is removed.
    std::unique_ptr<QTemporaryDir> leererPfad;
    std::unique_ptr<Suchpfad> suchpfad;
    // Lies beside the product database and is therefore found before any shell on the search path.
    const QString fremdeShell = produkt->filePath(QStringLiteral("sqlite3"));
    if (fall == QLatin1String("fehlt")) {
        quelle = ablage->filePath(QStringLiteral("gibtsnicht.glo"));
    } else if (fall == QLatin1String("text")) {
        QVERIFY(schreiben(quelle, "Das ist keine Datenbank, nur ein langer Text.\n"));
    } else if (fall == QLatin1String("leer")) {
        quelle = ablage->filePath(QStringLiteral("leer.glo"));
        // A valid database without Geraete and Werte, so it can be opened and the run stops at the
        // missing tables.
        QVERIFY(shell({ quelle, QStringLiteral("CREATE TABLE Hersteller (Id INTEGER);") }));
    } else if (fall == QLatin1String("keineshell")) {
        leererPfad = std::make_unique<QTemporaryDir>();
        // The search path is now a single empty folder, and the product folder has no sqlite3
        // either.
        suchpfad = std::make_unique<Suchpfad>(leererPfad->path());
    } else if (fall == QLatin1String("shellfehler")) {
        // cat takes in all input before the script ends, so the exit code is the one thing that
        // goes wrong.
        QVERIFY(schreiben(fremdeShell, "#!/bin/sh\ncat >/dev/null\nexit 3\n", true));
    } else if (fall == QLatin1String("shellstumm")) {
        // An exit code of 0 is not enough: a shell that prints nothing counts as incomplete.
        QVERIFY(schreiben(fremdeShell, "#!/bin/sh\ncat >/dev/null\nexit 0\n", true));
    } else if (fall == QLatin1String("shellohnedatei")) {
        // Prints a line for each table and so gets past the check for completeness. What remains
        // to be noticed is the missing file.
        QVERIFY(schreiben(fremdeShell,
                          "#!/bin/sh\ncat >/dev/null\necho 'Geraete 0 0'\necho 'Werte 0 0'\n",
                          true));
    } else if (fall == QLatin1String("shellhaengt")) {
        // exec puts sleep in the place of sh, so ending the process ends the sleep too and leaves
        // no child running.
        QVERIFY(schreiben(fremdeShell, "#!/bin/sh\nexec sleep 60\n", true));
    } else if (fall == QLatin1String("ohnehand")) {
        // The export reads the column hand. With the column renamed its statement fails, and the
        // real shell ends with code 1.
        QVERIFY(shell(
                { quelle, QStringLiteral("ALTER TABLE Werte RENAME COLUMN hand TO handAlt;") }));
    } else if (fall == QLatin1String("geraetevoll")) {
        // 25004 and 25005 stay free, enough for 101 and 30000. The added ids above 30000 lie
        // outside the range as well and find nothing left.
        QVERIFY(shell({ quelle,
                        QStringLiteral("WITH RECURSIVE n(i) AS (SELECT 25006 UNION ALL SELECT i+1 "
                                       "FROM n WHERE i<100000) "
                                       "INSERT INTO Geraete (TirsoId, HRSTID, hand) SELECT i, 58, "
                                       "0 FROM n WHERE i<>30000;") }));
    } else if (fall == QLatin1String("wertevoll")) {
        QVERIFY(shell({ quelle, werteBisHunderttausend }));
    }

    update = std::make_unique<HerstellerUpdate>(dbPfad, 58, QStringLiteral("Ofenbau_Nord_GmbH"));
    update->setDatum(QDate(2024, 3, 5));
    // Lowered so that the run ends the sleeping shell itself and the test does not wait out the 60
    // seconds.
    if (fall == QLatin1String("shellhaengt"))
        update->setShellZeitLimit(500);
    QVERIFY(!update->einlesen(quelle));
    QVERIFY2(update->fehler().contains(meldung), qPrintable(update->fehler()));
    QCOMPARE(sqlDateien(), QStringList());
    nichtsUebrig();
}

void TestHerstellerUpdate::failedRunKeepsEarlierExtract()
{
    const QString frueher = produkt->filePath(QStringLiteral("Ofenbau_Nord_GmbH_20240305.sql"));
    QVERIFY(schreiben(frueher, "-- frueherer Lauf\n"));
    // This run stops at opening the picked file, the one below in the shell. In both cases the
    // extract already lying under the same name has to survive.
    QVERIFY(!einlesen(ablage->filePath(QStringLiteral("gibtsnicht.glo"))));
#ifndef Q_OS_WIN
    QVERIFY(schreiben(produkt->filePath(QStringLiteral("sqlite3")),
                      "#!/bin/sh\ncat >/dev/null\nexit 1\n", true));
    QVERIFY(!einlesen(gewaehlteDatei()));
#endif
    QCOMPARE(dateiLesen(frueher), QByteArray("-- frueherer Lauf\n"));
    QCOMPARE(sqlDateien(), QStringList { QStringLiteral("Ofenbau_Nord_GmbH_20240305.sql") });
}

void TestHerstellerUpdate::successReplacesEarlierExtract()
{
    const QString frueher = produkt->filePath(QStringLiteral("Ofenbau_Nord_GmbH_20240305.sql"));
    QVERIFY(schreiben(frueher, "-- frueherer Lauf\n"));
    QVERIFY2(einlesen(gewaehlteDatei()), qPrintable(update->fehler()));
    const QByteArray neu = dateiLesen(frueher);
    QVERIFY(!neu.contains("frueherer Lauf"));
    // Together with the line above, this shows that the old content was replaced and not just
    // removed.
    QVERIFY(neu.contains("INSERT INTO"));
    QCOMPARE(sqlDateien(), QStringList { QStringLiteral("Ofenbau_Nord_GmbH_20240305.sql") });
    nichtsUebrig();
}

void TestHerstellerUpdate::shellIsFound_data()
{
    QTest::addColumn<bool>("imOrdner");
    QTest::addColumn<bool>("ausfuehrbar");
    QTest::addColumn<bool>("imSuchpfad");
    QTest::addColumn<QString>("erwartet");
    QTest::newRow("beside the database first") << true << true << true << "ordner";
    QTest::newRow("only beside the database") << true << true << false << "ordner";
    // A file without the execute right does not count, so the search goes on to the search path.
    QTest::newRow("not executable beside") << true << false << true << "suchpfad";
    QTest::newRow("only on the search path") << false << false << true << "suchpfad";
    QTest::newRow("nowhere") << false << false << false << "";
}

void TestHerstellerUpdate::shellIsFound()
{
#ifdef Q_OS_WIN
    QSKIP("On Windows only sqlite3.exe beside the database counts.");
#endif
    QFETCH(bool, imOrdner);
    QFETCH(bool, ausfuehrbar);
    QFETCH(bool, imSuchpfad);
    QFETCH(QString, erwartet);
    QTemporaryDir ordner;
    QTemporaryDir pfad;
    if (imOrdner)
        QVERIFY(schreiben(ordner.filePath(QStringLiteral("sqlite3")), "#!/bin/sh\n", ausfuehrbar));
    if (imSuchpfad)
        QVERIFY(schreiben(pfad.filePath(QStringLiteral("sqlite3")), "#!/bin/sh\n", true));
    // Makes this folder the whole search path, so that a sqlite3 installed on the machine cannot
    // be found by accident.
    Suchpfad suchpfad(pfad.path());
    const QString gefunden = SqliteShell::finden(ordner.path());
    if (erwartet == QLatin1String("ordner"))
        QCOMPARE(gefunden, QDir(ordner.path()).filePath(QStringLiteral("sqlite3")));
    else if (erwartet == QLatin1String("suchpfad"))
        QCOMPARE(gefunden, QDir(pfad.path()).filePath(QStringLiteral("sqlite3")));
    else
        QCOMPARE(gefunden, QString());
}

void TestHerstellerUpdate::actionWritesExtractOfPickedFile()
{
    TestFenster f;
    QVERIFY(f.oeffnen(fixture->path()));
    // Read after the database was opened, so a change made by opening does not count against the
    // action.
    const int vorher = Einstellungen::instance()->herstellerId;
    QAction *aktion = f.updateAktion(QStringLiteral("Update vom Ofenbau_Nord_GmbH einlesen"));
    QVERIFY(aktion);
    // Takes the place of the user's choice in the file dialog; the action does the rest as in
    // normal use.
    f.updateAntwort = gewaehlteDatei();
    aktion->trigger();
    QCOMPARE(f.warnungen, QStringList());
    // The dialog was asked for once and started in the folder of the open database.
    QCOMPARE(f.updateStartOrdner, QStringList { QFileInfo(fixture->path()).absolutePath() });
    // No date is fixed on this way through the window, so a wildcard stands for the date in the
    // name.
    const QStringList dateien
            = QDir(fixture->folder()).entryList({ QStringLiteral("Ofenbau_Nord_GmbH_*.sql") });
    QCOMPARE(dateien.size(), 1);
    QCOMPARE(Einstellungen::instance()->herstellerId, vorher);
    QVERIFY(!QSqlDatabase::contains(QStringLiteral("UpdateDB")));
    QSqlDatabase db = neuLaden(QDir(fixture->folder()).filePath(dateien.first()));
    // The same ten value rows that extractReloadsWithRenumberedRows lists one by one.
    QCOMPARE(zeilen(QStringLiteral("SELECT count(*) FROM Werte"), db),
             QStringList { QStringLiteral("10") });
}

void TestHerstellerUpdate::actionCancelWritesNothing()
{
    TestFenster f;
    QVERIFY(f.oeffnen(fixture->path()));
    // Taken after the window has opened the database, so files that opening creates are part of
    // it. Hidden entries are included because a working folder would be one.
    const QStringList vorher
            = QDir(fixture->folder())
                      .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot);
    const QByteArray inhalt = dateiLesen(fixture->path());
    QAction *aktion = f.updateAktion(QStringLiteral("Update vom Kaminwerk_S\u00fcd einlesen"));
    QVERIFY(aktion);
    // updateAntwort was not set, which stands for a dialog closed without a choice.
    aktion->trigger();
    // The dialog did appear, so the unchanged folder is due to the cancel and not to an action
    // that did nothing.
    QCOMPARE(f.updateStartOrdner.size(), 1);
    QCOMPARE(f.warnungen, QStringList());
    QCOMPARE(QDir(fixture->folder())
                     .entryList(QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot),
             vorher);
    QVERIFY(dateiLesen(fixture->path()) == inhalt);
}

void TestHerstellerUpdate::actionShowsFailure()
{
    TestFenster f;
    QVERIFY(f.oeffnen(fixture->path()));
    const int vorher = Einstellungen::instance()->herstellerId;
    QAction *aktion = f.updateAktion(QStringLiteral("Update vom Ofenbau_Nord_GmbH einlesen"));
    QVERIFY(aktion);
    f.updateAntwort = ablage->filePath(QStringLiteral("gibtsnicht.glo"));
    aktion->trigger();
    // A warning is recorded as title and text with a bar between them. The text is the message
    // that fehler() gives for a missing file.
    QCOMPARE(f.warnungen,
             QStringList { QStringLiteral("Fehler|Datenbankdatei kann nicht geöffnet werden") });
    QCOMPARE(QDir(fixture->folder()).entryList({ QStringLiteral("*.sql") }), QStringList());
    QCOMPARE(Einstellungen::instance()->herstellerId, vorher);
}

QTEST_MAIN(TestHerstellerUpdate)
#include "tst_herstellerupdate.moc"
