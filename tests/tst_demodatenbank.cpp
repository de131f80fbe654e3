/*
 * Feeds two SQL scripts to the sqlite3 shell, which turns each into a database file, and then
 * checks the first with plain queries. initTestCase opens the files as connections Demo and Fix;
 * scalar runs a query on one of them and hands back its first cell. The checks compare table
 * definitions, row counts and references between tables. The last test hands the open database to
 * Einstellungen and asks for free ids; Qt Test runs the slots in declared order, so this comes
 * after the reading tests.
 */
#include "einstellungen.h"
#include "testsupport.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

// The demo database script builds a database that the program can work on:
// the fixture's tables, and enough rows of manufacturer 58 inside its ranges.
class TestDemoDatenbank : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();
    void sameTablesAsFixture();
    void rowsOfManufacturer58_data();
    void rowsOfManufacturer58();
    void derivedRowsMatchTheirSource();
    void everyValueRowHasItsAppliance();
    void freeIdsAfterTheDemoRows();

private:
    QVariant scalar(const QString &sql, const QString &connection = QStringLiteral("Demo"));
    static QString buildDatabase(const QString &script, const QString &target);
    // Holds both database files and deletes them with the test object, after cleanupTestCase has
    // closed the connections.
    QTemporaryDir m_dir;
};

// Returns an empty string on success and otherwise a message that initTestCase puts into its
// QVERIFY2.
QString TestDemoDatenbank::buildDatabase(const QString &script, const QString &target)
{
    QProcess shell;
    shell.setStandardInputFile(script);
    // The script arrives on standard input; -bail makes the shell stop at the first failing
    // statement instead of going on with the rest.
    shell.start(TestSupport::sqliteShell(), { QStringLiteral("-bail"), target });
    // Also false when the shell could not be started, not just after 60 seconds.
    if (!shell.waitForFinished(60000))
        return QStringLiteral("sqlite3 did not finish");
    const QString errors = QString::fromLocal8Bit(shell.readAllStandardError());
    if (shell.exitCode() != 0 || !errors.isEmpty())
        return QStringLiteral("sqlite3 failed: ") + errors;
    return QString();
}

void TestDemoDatenbank::initTestCase()
{
    TestSupport::initEnvironment();
    const QString demo = QFileInfo(QStringLiteral(FIXTURE_SQL)).dir().absoluteFilePath(
            QStringLiteral("../data/demo.sql"));
    QVERIFY2(QFileInfo(demo).size() < 1024 * 1024, "the demo script should stay small");
    QString error = buildDatabase(demo, m_dir.filePath(QStringLiteral("demo.glo")));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    error = buildDatabase(QStringLiteral(FIXTURE_SQL), m_dir.filePath(QStringLiteral("fix.glo")));
    QVERIFY2(error.isEmpty(), qPrintable(error));
    for (const QString &name : { QStringLiteral("Demo"), QStringLiteral("Fix") }) {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setDatabaseName(m_dir.filePath(name == QLatin1String("Demo")
                                                  ? QStringLiteral("demo.glo")
                                                  : QStringLiteral("fix.glo")));
        QVERIFY(db.open());
    }
}

void TestDemoDatenbank::cleanupTestCase()
{
    for (const QString &name : { QStringLiteral("Demo"), QStringLiteral("Fix") }) {
        // The handle returned by database() is a temporary that is gone at the end of this
        // statement; removeDatabase warns if one is still alive.
        QSqlDatabase::database(name).close();
        QSqlDatabase::removeDatabase(name);
    }
}

// Gives an invalid QVariant both for a failing query and for one without rows; a failing one is
// also logged.
QVariant TestDemoDatenbank::scalar(const QString &sql, const QString &connection)
{
    QSqlQuery query(QSqlDatabase::database(connection));
    if (!query.exec(sql)) {
        qWarning("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
        return QVariant();
    }
    return query.next() ? query.value(0) : QVariant();
}

void TestDemoDatenbank::sameTablesAsFixture()
{
    // Joins the tables' names and CREATE texts into one string, sorted by name so that the order
    // of creation does not count. A changed column order or spacing makes the texts differ;
    // indexes and views are left out.
    const QString tables = QStringLiteral(
            "SELECT group_concat(name || ': ' || sql, '\n') FROM "
            "(SELECT name, sql FROM sqlite_master WHERE type='table' ORDER BY name)");
    const QString fixture = scalar(tables, QStringLiteral("Fix")).toString();
    // Two failed queries would both give an empty string and compare as equal, so the fixture's
    // text is checked first.
    QVERIFY(fixture.contains(QStringLiteral("Werte: CREATE TABLE Werte")));
    QCOMPARE(scalar(tables).toString(), fixture);
}

void TestDemoDatenbank::rowsOfManufacturer58_data()
{
    QTest::addColumn<QString>("sql");
    QTest::addColumn<int>("atLeast");
    QTest::newRow("appliances in range")
            << "SELECT count(*) FROM Geraete WHERE HRSTID=58 AND TirsoId BETWEEN 25000 AND 27500"
            << 200;
    QTest::newRow("value rows in range")
            << "SELECT count(*) FROM Werte w JOIN Geraete g ON g.TirsoId=w.Geraet "
               "WHERE g.HRSTID=58 AND w.WerteId BETWEEN 70000 AND 75000"
            << 2000;
    QTest::newRow("derived rows") << "SELECT count(*) FROM Werte w JOIN Geraete g "
                                     "ON g.TirsoId=w.Geraet WHERE g.HRSTID=58 AND BEMERKUNGID>0"
                                  << 20;
    QTest::newRow("attachments") << "SELECT count(*) FROM Aufsatz WHERE HrstId=58" << 2;
    QTest::newRow("groups") << "SELECT count(DISTINCT BEZEICHNUNG) FROM gruppen" << 3;
    QTest::newRow("fire chambers") << "SELECT count(*) FROM Gkostand WHERE HrstId=58" << 10;
    QTest::newRow("building materials") << "SELECT count(*) FROM Baustoffe" << 10;
    QTest::newRow("other manufacturers")
            << "SELECT count(DISTINCT HRSTID) FROM Geraete WHERE HRSTID<>58" << 3;
    QTest::newRow("550 in its range")
            << "SELECT count(*) FROM Werte WHERE WerteId BETWEEN 60000 AND 65000" << 100;
    // The comparison yields 1 when no row lies outside the limits and 0 otherwise, so a minimum of
    // 1 demands that none does. BETWEEN includes its ends: TW 150 passes, TW 149 turns the result
    // to 0.
    QTest::newRow("temperatures plausible")
            << "SELECT count(*) = 0 FROM Werte WHERE WerteId BETWEEN 70000 AND 75000 "
               "AND (TW NOT BETWEEN 150 AND 400 OR PW NOT BETWEEN 5 AND 20 "
               "OR QN NOT BETWEEN 1 AND 15)"
            << 1;
}

void TestDemoDatenbank::rowsOfManufacturer58()
{
    QFETCH(QString, sql);
    QFETCH(int, atLeast);
    const QVariant count = scalar(sql);
    QVERIFY(count.isValid());
    QVERIFY2(count.toInt() >= atLeast, qPrintable(count.toString()));
}

// Counts the rows that break the rule. The left joins keep a derived row whose partner is missing,
// with NULL in its place, so it is counted too. With a source TW of 200 and a DeltaTemp of -10 the
// derived row needs 190; it must also belong to the source's appliance.
void TestDemoDatenbank::derivedRowsMatchTheirSource()
{
    // Every derived row has its source and attachment, and its TW is the
    // source's plus the attachment's delta.
    QCOMPARE(scalar("SELECT count(*) FROM Werte d LEFT JOIN Werte q ON q.WerteId=d.BEMERKUNGID "
                    "LEFT JOIN Aufsatz a ON a.Id=d.AUSATZRINGEID WHERE d.BEMERKUNGID>0 AND "
                    "(q.WerteId IS NULL OR a.Id IS NULL OR d.TW <> q.TW + a.DeltaTemp "
                    "OR d.Geraet <> q.Geraet)")
                     .toInt(),
             0);
}

// Follows three references with left joins that keep the rows without a partner: value row to
// appliance, group row to value row, appliance to manufacturer.
void TestDemoDatenbank::everyValueRowHasItsAppliance()
{
    QCOMPARE(scalar("SELECT count(*) FROM Werte w LEFT JOIN Geraete g ON g.TirsoId=w.Geraet "
                    "WHERE g.TirsoId IS NULL")
                     .toInt(),
             0);
    QCOMPARE(scalar("SELECT count(*) FROM gruppen m LEFT JOIN Werte w ON w.WerteId=m.werteid "
                    "WHERE w.WerteId IS NULL")
                     .toInt(),
             0);
    QCOMPARE(scalar("SELECT count(*) FROM Geraete g LEFT JOIN Hersteller h ON h.Id=g.HRSTID "
                    "WHERE h.Id IS NULL")
                     .toInt(),
             0);
}

void TestDemoDatenbank::freeIdsAfterTheDemoRows()
{
    QSqlDatabase db = QSqlDatabase::database(QStringLiteral("Demo"));
    Einstellungen::idPoolAnlegen(db);
    Einstellungen *e = TestSupport::freshEinstellungen();
    e->herstellerId = 58;
    const int geraet = e->freieId(QStringLiteral("Geraete"), QStringLiteral("TirsoId"), db);
    const int wert = e->freieId(QStringLiteral("Werte"), QStringLiteral("WerteId"), db);
    // The expected id is one above the highest below the range's end: 25230 in use gives 25231. A
    // gap further down would not count.
    QCOMPARE(geraet, scalar("SELECT max(TirsoId)+1 FROM Geraete WHERE TirsoId<27500").toInt());
    QCOMPARE(wert, scalar("SELECT max(WerteId)+1 FROM Werte WHERE WerteId<75000").toInt());
    // Above 25200 means that 25200 or a higher id is taken; the end of the range itself may still
    // be given out.
    QVERIFY(geraet > 25200 && geraet <= 27500);
    QVERIFY(wert > 72000 && wert <= 75000);
}

QTEST_GUILESS_MAIN(TestDemoDatenbank)
#include "tst_demodatenbank.moc"
