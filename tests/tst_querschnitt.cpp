/*
 * Checks cross-section geometry and the pass over the flue rows of an SQLite database against
 * worked-out numbers. The geometry test calls one function directly and also watches which outputs
 * it leaves alone. For the pass, init() builds a fresh database file before each test or data row,
 * zugAnlegen() puts in the rows, Wandwiderstaende::berechnen() works through them and wert() reads
 * the result back. These steps share nothing but one named connection, which cleanup() removes
 * again. Rows must go in before the first pass, because the pass adds four columns to the table
 * and the inserts rely on its first layout.
 */
#include "querschnitt.h"
#include "testsupport.h"
#include "wandwiderstaende.h"

#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <cmath>
#include <limits>

namespace {

// Marks an output that must stay as it was.
const double unberuehrt = -7.0;
// The helpers look the connection up by this name at each use and keep no handle, so that none is
// left when cleanup() removes it.
const char *verbindung = "querschnitt";

// Gives the first column of the first result row. A failed statement, an empty result and a stored
// NULL all come back as a null variant, so isNull() does not tell them apart.
QVariant wert(const QString &sql)
{
    QSqlQuery q(QSqlDatabase::database(QLatin1String(verbindung)));
    if (!q.exec(sql) || !q.next())
        return QVariant();
    return q.value(0);
}

// One flue row: QUERSCHN row with NR = nr and its BAUART row (NR 500 + nr, so
// that taking BAUART's NR shows).
struct Zug
{
    // The defaults describe a row that the pass selects: a circle of 200 inside a square of 300. A
    // test then sets just what it is about; material 1 with thickness 20 on top of the defaults
    // gives 36.4643.
    explicit Zug(int n) : nr(n) {}
    int nr;
    int qform = 0;
    double weite1 = 200, weite2 = 0;
    // Shape outside, with the same codes as qform: 0 circle, 1 square, 2 rectangle, 3 ellipse, 4
    // ring.
    int qformS = 1;
    double w1S = 300, w2S = 0;
    // Material numbers from the inside outwards, paired by index with the thicknesses in w. 0
    // fills unused places, and 40 ends the inner shell so that what follows counts as the outer
    // one.
    QList<int> s;
    QList<double> w;
    // One value other than 0 is enough for the row to be selected.
    int lasHl = 1, lasNhl = 0;
};

// Writes the row pair for one flue. A failed check leaves this helper but not the calling test,
// which runs on with the failure recorded.
void zugAnlegen(const Zug &z)
{
    QSqlQuery q(QSqlDatabase::database(QLatin1String(verbindung)));
    // The order must match the columns of QUERSCHN as init() creates them, since the insert names
    // none. QString::number() keeps six significant digits of a double, so finer test values would
    // be rounded here.
    QStringList werte = { QString::number(z.nr), QString::number(z.nr),
                          QString::number(z.qform), QString::number(z.weite1),
                          QString::number(z.weite2), QString::number(z.qformS),
                          QString::number(z.w1S), QString::number(z.w2S) };
    // Shorter lists are filled up with 0 to five places, and entries beyond the fifth are dropped.
    for (int k = 0; k < 5; ++k)
        werte.append(QString::number(k < z.s.size() ? z.s.at(k) : 0));
    for (int k = 0; k < 5; ++k)
        werte.append(QString::number(k < z.w.size() ? z.w.at(k) : 0));
    // 8 + 5 + 5 values fit the 18 columns of the new table. After a pass the table has 22, and
    // SQLite would refuse this insert.
    QVERIFY2(q.exec(QStringLiteral("INSERT INTO QUERSCHN VALUES (%1)").arg(werte.join(','))),
             qPrintable(q.lastError().text()));
    QVERIFY(q.exec(QStringLiteral("INSERT INTO BAUART VALUES (%1, %2, 'Ofen', %3, %4)")
                           .arg(500 + z.nr)
                           .arg(z.nr)
                           .arg(z.lasHl)
                           .arg(z.lasNhl)));
}

} // namespace

class TestQuerschnitt : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::initEnvironment(); }
    void init();
    void cleanup();

    void querschnitt_data();
    void querschnitt();

    void passWritesWorkedOutValues_data();
    void passWritesWorkedOutValues();
    void passSkipsRowsWithMessages_data();
    void passSkipsRowsWithMessages();
    void conductivityIsTheMiddleRowInQueryOrder();
    void unusableMaterialGivesOneMessagePerRow();
    void rowsOutsideTheSelectionAreNotWritten();
    void resultThatIsNoNumberIsNotWritten();
    void existingColumnsStayAndRowsAreWrittenAgain();

private:
    // Lives as long as the test object; the database file in it is replaced for each test.
    QTemporaryDir m_dir;
};

void TestQuerschnitt::init()
{
    // Removing the old file brings back the table without the result columns and restarts the row
    // numbers.
    QFile::remove(m_dir.filePath(QStringLiteral("s.glo")));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QLatin1String(verbindung));
    db.setDatabaseName(m_dir.filePath(QStringLiteral("s.glo")));
    QVERIFY(db.open());
    QSqlQuery q(db);
    QVERIFY(q.exec("CREATE TABLE QUERSCHN(NR INTEGER PRIMARY KEY, SYSNR, QFORM, WEITE1, WEITE2, "
                   "QFORM_S, W1_S, W2_S, S1, S2, S3, S4, S5, W1, W2, W3, W4, W5)"));
    QVERIFY(q.exec("CREATE TABLE BAUART(NR INTEGER PRIMARY KEY, SYSNR, BEZEICHNUN, LAS_HL, "
                   "LAS_NHL)"));
    // MATNR is not unique, so one material can have several rows. NR is left out of the inserts
    // and SQLite counts it up, which keeps the rows of material 3 in the order 0.3, 0.9, 0.5.
    QVERIFY(q.exec("CREATE TABLE MATKENNW(NR INTEGER PRIMARY KEY, MATNR, WDW, WLZ)"));
    // 1 conducts (0.5), 2 has a resistance (0.7), 3 three conductivities,
    // 4 neither.
    for (const char *sql : { "INSERT INTO MATKENNW(MATNR, WDW, WLZ) VALUES (1, 0, 0.5)",
                             "INSERT INTO MATKENNW(MATNR, WDW, WLZ) VALUES (2, 0.7, 0)",
                             "INSERT INTO MATKENNW(MATNR, WDW, WLZ) VALUES (3, 0, 0.3)",
                             "INSERT INTO MATKENNW(MATNR, WDW, WLZ) VALUES (3, 0, 0.9)",
                             "INSERT INTO MATKENNW(MATNR, WDW, WLZ) VALUES (3, 0, 0.5)",
                             "INSERT INTO MATKENNW(MATNR, WDW, WLZ) VALUES (4, 0, 0)" })
        QVERIFY(q.exec(QLatin1String(sql)));
}

// The handle used for closing is a temporary that is gone by the next line. Qt warns that a
// connection is still in use if a handle or query outlives removeDatabase(), so tests must keep
// theirs local.
void TestQuerschnitt::cleanup()
{
    QSqlDatabase::database(QLatin1String(verbindung)).close();
    QSqlDatabase::removeDatabase(QLatin1String(verbindung));
}

void TestQuerschnitt::querschnitt_data()
{
    QTest::addColumn<int>("form");
    QTest::addColumn<double>("a");
    QTest::addColumn<double>("b");
    QTest::addColumn<bool>("brauchbar");
    QTest::addColumn<double>("F");
    QTest::addColumn<double>("U");
    QTest::addColumn<double>("dh");

    const double u = unberuehrt;
    // Circle and square use the first width only; the second values 5 and 9 below must make no
    // difference.
    QTest::newRow("circle 200") << 0 << 200.0 << 0.0 << true << 31415.926535897932
                                << 628.3185307179587 << 200.0;
    // Unusable measures return false and set the area to 0, while perimeter and hydraulic diameter
    // keep their old values.
    QTest::newRow("circle 0") << 0 << 0.0 << 5.0 << false << 0.0 << u << u;
    QTest::newRow("square 300") << 1 << 300.0 << 9.0 << true << 90000.0 << 1200.0 << 300.0;
    QTest::newRow("square 0") << 1 << 0.0 << 9.0 << false << 0.0 << u << u;
    // Hydraulic diameter is 4 * F / U: 4 * 20000 / 600 = 133.33.
    QTest::newRow("rectangle 200x100") << 2 << 200.0 << 100.0 << true << 20000.0 << 600.0
                                       << 400.0 / 3;
    QTest::newRow("rectangle 0x100") << 2 << 0.0 << 100.0 << false << 0.0 << u << u;
    // The perimeter is taken as pi times the mean axis: pi * (200 + 100) / 2 = 471.24.
    QTest::newRow("ellipse 200x100") << 3 << 200.0 << 100.0 << true << 15707.963267948966
                                     << 471.23889803846896 << 400.0 / 3;
    // The first width is the inner diameter, the second the outer. The perimeter counts both
    // circles, pi * 300, so the hydraulic diameter comes to 200 - 100 = 100.
    QTest::newRow("ring 100 in 200") << 4 << 100.0 << 200.0 << true << 23561.94490192345
                                     << 942.4777960769379 << 100.0;
    QTest::newRow("ring inner 300 outer 200") << 4 << 300.0 << 200.0 << false << 0.0 << u << u;
    QTest::newRow("ring without wall") << 4 << 200.0 << 200.0 << false << 0.0 << u << u;
    // Codes 5 and 6 yield an area only, 10 * 4 / 2 and 10 * 4. They return true although the
    // hydraulic diameter is not set, so a caller that needs it can't go by the return value alone.
    QTest::newRow("half 10x4") << 5 << 10.0 << 4.0 << true << 20.0 << u << u;
    QTest::newRow("half 0x4") << 5 << 0.0 << 4.0 << false << 0.0 << u << u;
    QTest::newRow("area 10x4") << 6 << 10.0 << 4.0 << true << 40.0 << u << u;
    QTest::newRow("area 10x0") << 6 << 10.0 << 0.0 << false << 0.0 << u << u;
    // Unknown codes also return true, but touch no output at all.
    QTest::newRow("code 7") << 7 << 10.0 << 4.0 << true << u << u << u;
    QTest::newRow("code -1") << -1 << 10.0 << 4.0 << true << u << u << u;
}

void TestQuerschnitt::querschnitt()
{
    QFETCH(int, form);
    QFETCH(double, a);
    QFETCH(double, b);
    QFETCH(bool, brauchbar);
    QFETCH(double, F);
    QFETCH(double, U);
    QFETCH(double, dh);
    double f = unberuehrt, umfang = unberuehrt, d = unberuehrt;
    // The outputs come as diameter, area, perimeter, which is not the order of the data columns.
    QCOMPARE(querschnittBerechnen(form, a, b, &d, &f, &umfang), brauchbar);
    QCOMPARE(f, F);
    QCOMPARE(umfang, U);
    QCOMPARE(d, dh);
}

void TestQuerschnitt::passWritesWorkedOutValues_data()
{
    QTest::addColumn<int>("qform");
    QTest::addColumn<double>("weite1");
    QTest::addColumn<double>("weite");
    QTest::addColumn<QList<int>>("s");
    QTest::addColumn<QList<double>>("w");
    QTest::addColumn<QStringList>("erwartet");

    // Circle 200 inside, square 300 outside: 200/(2*0.5)*ln(240/200).
    QTest::newRow("conduction inside, resistance outside")
            << 0 << 200.0 << 300.0 << QList<int>({ 1, 40, 2, 0 })
            << QList<double>({ 20, 0, 30, 0 })
            << QStringList({ "36.4643", "0.7", "20", "30" });
    // A square takes the shape factor 1.1.
    QTest::newRow("square inside") << 1 << 200.0 << 300.0 << QList<int>({ 1, 40, 2 })
                                   << QList<double>({ 20, 0, 30 })
                                   << QStringList({ "40.1107", "0.7", "20", "30" });
    // 1.1*300/(2*0.5)*ln(340/300) on the outer shell.
    QTest::newRow("all layers outside") << 0 << 200.0 << 300.0 << QList<int>({ 40, 1 })
                                        << QList<double>({ 0, 20 })
                                        << QStringList({ "0", "41.3038", "0", "20" });
    // A layer with a resistance of its own sets the shell's value instead of adding to it: 0.7,
    // not 36.4643 + 0.7. The thicknesses still add up, 20 + 10 = 30.
    QTest::newRow("resistance replaces conduction")
            << 0 << 200.0 << 300.0 << QList<int>({ 1, 2 }) << QList<double>({ 20, 10 })
            << QStringList({ "0.7", "0", "30", "0" });
    // Each layer is computed with its own inner diameter in front of the logarithm: 200 *
    // ln(220/200) + 220 * ln(240/220) and so on up to 280 * ln(300/280) gives 96.0009. One
    // logarithm over the whole wall, 200 * ln(300/200), would give 81.093.
    QTest::newRow("five layers") << 0 << 200.0 << 400.0 << QList<int>({ 1, 1, 1, 1, 1 })
                                 << QList<double>({ 10, 10, 10, 10, 10 })
                                 << QStringList({ "96.0009", "0", "50", "0" });
    QTest::newRow("ellipse takes no factor") << 3 << 200.0 << 300.0 << QList<int>({ 1, 40, 2 })
                                             << QList<double>({ 20, 0, 30 })
                                             << QStringList({ "36.4643", "0.7", "20", "30" });
    // 300 is not above 20 + 240 + 50: nothing is written.
    QTest::newRow("outer shell too small") << 0 << 200.0 << 250.0 << QList<int>({ 1, 40, 2 })
                                           << QList<double>({ 20, 0, 30 })
                                           << QStringList({ "", "", "", "" });
}

void TestQuerschnitt::passWritesWorkedOutValues()
{
    QFETCH(int, qform);
    QFETCH(double, weite1);
    QFETCH(double, weite);
    QFETCH(QList<int>, s);
    QFETCH(QList<double>, w);
    QFETCH(QStringList, erwartet);
    Zug z(1);
    z.qform = qform;
    // An ellipse of equal axes has the circle's hydraulic diameter.
    z.weite1 = weite1;
    z.weite2 = weite1;
    z.w1S = weite;
    z.s = s;
    z.w = w;
    zugAnlegen(z);
    // The list is empty for the shell that is too small as well: that row is left out without a
    // message.
    QCOMPARE(Wandwiderstaende::berechnen(QSqlDatabase::database(QLatin1String(verbindung))),
             QStringList());
    QStringList ist;
    for (const char *spalte : { "WdwInnen", "WdwAussen", "DickeInnen", "DickeAussen" })
        ist.append(wert(QStringLiteral("SELECT %1 FROM QUERSCHN WHERE NR=1").arg(spalte))
                           .toString());
    // The comparison is on text, so it also fixes the rounding to six significant digits. A shell
    // without layers must hold "0", whereas "" stands for a value that was not written.
    QCOMPARE(ist, erwartet);
}

// Each case must give exactly one message and leave the row unwritten. The number in "Ofen77" is
// that of the flue, not the 577 of its BAUART row.
void TestQuerschnitt::passSkipsRowsWithMessages_data()
{
    QTest::addColumn<int>("qform");
    QTest::addColumn<double>("weite1");
    QTest::addColumn<double>("weite2");
    QTest::addColumn<int>("qformS");
    QTest::addColumn<QList<int>>("s");
    QTest::addColumn<QString>("meldung");

    QTest::newRow("ring inside, outer not above inner")
            << 4 << 300.0 << 200.0 << 1 << QList<int>({ 1 }) << "Fehler DhInnen: Ofen77";
    QTest::newRow("ring outside") << 0 << 200.0 << 0.0 << 4 << QList<int>({ 1 })
                                  << "Fehler DhAussen: Ofen77";
    // The geometry function returns true for this shape, yet the pass must report the missing
    // hydraulic diameter.
    QTest::newRow("area-only shape inside") << 5 << 200.0 << 200.0 << 1 << QList<int>({ 1 })
                                            << "Fehler DhInnen: Ofen77";
    QTest::newRow("unknown shape outside") << 0 << 200.0 << 0.0 << 9 << QList<int>({ 1 })
                                           << "Fehler DhAussen: Ofen77";
    // The first layer could be computed, but one missing material is enough to leave the whole row
    // unwritten.
    QTest::newRow("material missing") << 0 << 200.0 << 0.0 << 1 << QList<int>({ 1, 99 })
                                      << "Material fehlt 99";
    QTest::newRow("material without values") << 0 << 200.0 << 0.0 << 1 << QList<int>({ 4 })
                                             << "Weder Lambda noch Wdw für Material 4";
}

void TestQuerschnitt::passSkipsRowsWithMessages()
{
    QFETCH(int, qform);
    QFETCH(double, weite1);
    QFETCH(double, weite2);
    QFETCH(int, qformS);
    QFETCH(QList<int>, s);
    QFETCH(QString, meldung);
    Zug z(77);
    z.qform = qform;
    z.weite1 = weite1;
    z.weite2 = weite2;
    z.qformS = qformS;
    // A ring outside is 300 in 200: no wall.
    z.w1S = 300;
    z.w2S = 200;
    z.s = s;
    z.w = { 10, 10 };
    zugAnlegen(z);
    QCOMPARE(Wandwiderstaende::berechnen(QSqlDatabase::database(QLatin1String(verbindung))),
             QStringList({ meldung }));
    QVERIFY(wert("SELECT WdwInnen FROM QUERSCHN WHERE NR=77").isNull());
    QVERIFY(wert("SELECT DickeAussen FROM QUERSCHN WHERE NR=77").isNull());
}

void TestQuerschnitt::conductivityIsTheMiddleRowInQueryOrder()
{
    Zug z(1);
    // Neither the median 0.5, which would give 36.4643, nor the mean may be used: the position in
    // the query decides, not the size.
    z.s = { 3 };
    z.w = { 20 };
    zugAnlegen(z);
    QCOMPARE(Wandwiderstaende::berechnen(QSqlDatabase::database(QLatin1String(verbindung))),
             QStringList());
    // 200/(2*0.9)*ln(240/200): the second of 0.3, 0.9, 0.5.
    QCOMPARE(wert("SELECT WdwInnen FROM QUERSCHN WHERE NR=1").toString(), QStringLiteral("20.258"));
}

void TestQuerschnitt::unusableMaterialGivesOneMessagePerRow()
{
    for (int nr : { 1, 2 }) {
        Zug z(nr);
        z.s = { 4 };
        z.w = { 20 };
        zugAnlegen(z);
    }
    Zug gut(3);
    gut.s = { 1 };
    gut.w = { 20 };
    zugAnlegen(gut);
    // The same text must appear twice, since messages are not merged across rows. The faulty rows
    // must not stop the pass either, so row 3 still gets its value.
    QCOMPARE(Wandwiderstaende::berechnen(QSqlDatabase::database(QLatin1String(verbindung))),
             QStringList({ "Weder Lambda noch Wdw für Material 4",
                           "Weder Lambda noch Wdw für Material 4" }));
    QVERIFY(wert("SELECT WdwInnen FROM QUERSCHN WHERE NR=1").isNull());
    QCOMPARE(wert("SELECT WdwInnen FROM QUERSCHN WHERE NR=3").toString(), QStringLiteral("36.4643"));
}

void TestQuerschnitt::rowsOutsideTheSelectionAreNotWritten()
{
    Zug ohneLast(1);
    ohneLast.lasHl = 0;
    ohneLast.lasNhl = 0;
    ohneLast.s = { 1 };
    ohneLast.w = { 20 };
    zugAnlegen(ohneLast);
    Zug ohneMantel(2);
    // An outer width of 0 keeps the row from being written even though its load is set.
    ohneMantel.w1S = 0;
    ohneMantel.s = { 1 };
    ohneMantel.w = { 20 };
    zugAnlegen(ohneMantel);
    Zug nurNhl(3);
    nurNhl.lasHl = 0;
    nurNhl.lasNhl = 1;
    nurNhl.s = { 1 };
    nurNhl.w = { 20 };
    zugAnlegen(nurNhl);
    Wandwiderstaende::berechnen(QSqlDatabase::database(QLatin1String(verbindung)));
    QVERIFY(wert("SELECT WdwInnen FROM QUERSCHN WHERE NR=1").isNull());
    QVERIFY(wert("SELECT WdwInnen FROM QUERSCHN WHERE NR=2").isNull());
    QCOMPARE(wert("SELECT WdwInnen FROM QUERSCHN WHERE NR=3").toString(), QStringLiteral("36.4643"));
}

void TestQuerschnitt::resultThatIsNoNumberIsNotWritten()
{
    // A negative diameter with a layer that closes it: ln(0).
    Zug z(1);
    // The layer counts on both sides: -200 + 2 * 100 = 0.
    z.weite1 = -200;
    z.s = { 1 };
    z.w = { 100 };
    zugAnlegen(z);
    Wandwiderstaende::berechnen(QSqlDatabase::database(QLatin1String(verbindung)));
    QVERIFY(wert("SELECT WdwInnen FROM QUERSCHN WHERE NR=1").isNull());
    QCOMPARE(wert("SELECT count(*) FROM QUERSCHN WHERE WdwInnen IS NOT NULL").toInt(), 0);
}

void TestQuerschnitt::existingColumnsStayAndRowsAreWrittenAgain()
{
    Zug z(1);
    z.s = { 1 };
    z.w = { 20 };
    zugAnlegen(z);
    const QSqlDatabase db = QSqlDatabase::database(QLatin1String(verbindung));
    Wandwiderstaende::berechnen(db);
    QSqlQuery q(db);
    // Changes the input along with the stored result. The second pass must then give the 0.7 of
    // material 2, which differs both from the 1 set here and from the 36.4643 of the first pass.
    QVERIFY(q.exec("UPDATE QUERSCHN SET WdwInnen=1, S1=2"));
    Wandwiderstaende::berechnen(db);
    QCOMPARE(wert("SELECT WdwInnen FROM QUERSCHN WHERE NR=1").toString(), QStringLiteral("0.7"));
    QVERIFY(q.exec("PRAGMA table_info(QUERSCHN)"));
    int spalten = 0;
    while (q.next())
        ++spalten;
    // 18 columns from init() and the four results; the second pass must not add them again.
    QCOMPARE(spalten, 18 + 4);
}

QTEST_GUILESS_MAIN(TestQuerschnitt)
#include "tst_querschnitt.moc"
