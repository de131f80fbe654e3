/*
 * Clicks the headers of the appliance and value tables in the main window and checks what that
 * does to the marks on screen, the dinplus flags in the Werte table and the SQL lines in the
 * journal. init sets field lists that put the mark at index 3 of both tables before a window is
 * opened. A test then creates its fixture, usually opens it through oeffnen, takes the flags as
 * they stand and compares them with those after the click.
 */
#include "einstellungen.h"
#include "testfenster.h"
#include "testsupport.h"

#include <QHeaderView>
#include <QSqlQuery>
#include <QTableView>
#include <QtTest>

namespace {

// The mark column of the appliances is a constant 0, shown as an empty cell, until the program
// fills it from their value rows: empty for none flagged, × for some, ×× for all.
const QString geraeteMitMarke = QStringLiteral("TIRSOID,HRSTID,TYP1,0 AS XXXDINPLUS");
const QString werteMitFlag = QStringLiteral("WERTEID,GERAET,BEMERKUNG,dinplus AS XXXDINPLUS");
const int markenSpalte = 3;

// WerteId to dinplus flag of every value row.
QMap<int, int> flags(const TestSupport::FixtureDatabase &fx)
{
    // The whole table is read, so comparing two of these maps also catches a change to a row that
    // should have stayed as it was. A NULL flag reads as 0.
    QMap<int, int> result;
    QSqlQuery query(fx.db());
    query.exec(QStringLiteral("SELECT WerteId, dinplus FROM Werte"));
    while (query.next())
        result.insert(query.value(0).toInt(), query.value(1).toInt());
    return result;
}

QStringList spalte(const QAbstractItemModel *model, int column, bool mitNeuerZeile = false)
{
    QStringList result;
    // The tables end in an empty row for a new entry, which is left out unless asked for: four
    // appliances give a row count of 5.
    const int rows = model->rowCount() - (mitNeuerZeile ? 0 : 1);
    for (int row = 0; row < rows; ++row)
        result.append(model->index(row, column).data().toString());
    return result;
}

QStringList wiederholt(int anzahl, const QString &text)
{
    QStringList result;
    for (int i = 0; i < anzahl; ++i)
        result.append(text);
    return result;
}

QStringList journalZeilen(const TestSupport::FixtureDatabase &fx)
{
    return fx.journal().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString geraeteSql(int on, int id, const QString &muster)
{
    // The percent signs without a digit are wildcards and stay: an empty pattern gives LIKE '%%',
    // which matches any text but not NULL, and O''Brien gives LIKE '%O''Brien%'. Quotes must
    // already be doubled by the caller.
    return QStringLiteral("UPDATE werte SET dinplus=%1 WHERE Geraet=%2 AND Bemerkung LIKE '%%3%';")
            .arg(on)
            .arg(id)
            .arg(muster);
}

} // namespace

class TestDinplus : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::initEnvironment(); }
    void init();
    void cleanup();

    void geraeteKopfSetztUndLoeschtAlle();
    void geraeteKopfMitSuchtext();
    void werteKopfSetztUndLoeschtDasAktuelle();
    void andererKopfAendertNichts_data();
    void andererKopfAendertNichts();
    void kopfKlickBehaeltAktuellesGeraet();
    void ohneJournalNurDieDatenbank();
    void markenAusDerDatenbank_data();
    void markenAusDerDatenbank();

private:
    // Opens the fixture with the journal on (single-manufacturer mode off)
    // and manufacturer 58 chosen, as a user would.
    void oeffnen(TestFenster &f, const TestSupport::FixtureDatabase &fx);
    QTableView *geraete(TestFenster &f) { return f.kind<QTableView>("tableGeraete"); }
    QTableView *werte(TestFenster &f) { return f.kind<QTableView>("tableAGWerte"); }
};

// Runs before each test and each data row. The journal is written while einzelHerstellerModus is
// off; ohneJournalNurDieDatenbank turns it on.
void TestDinplus::init()
{
    Einstellungen *e = TestSupport::freshEinstellungen();
    e->einzelHerstellerModus = false;
    e->geraeteFelder = geraeteMitMarke;
    e->werteFelder = werteMitFlag;
}

// Called when the test function has returned, so its window and fixture are already gone when the
// connections are closed.
void TestDinplus::cleanup()
{
    TestSupport::closeConnections();
}

void TestDinplus::oeffnen(TestFenster &f, const TestSupport::FixtureDatabase &fx)
{
    QVERIFY(f.oeffnen(fx.path()));
    auto *hersteller = f.kind<QTableView>("tableHersteller");
    QAbstractItemModel *model = hersteller->model();
    for (int row = 0; row < model->rowCount(); ++row) {
        // Column 0 holds the manufacturer's id. Making a cell of that row current is what passes
        // the id on to Einstellungen, as checked below.
        if (model->index(row, 0).data().toInt() == 58)
            hersteller->selectionModel()->setCurrentIndex(model->index(row, 1),
                                                          QItemSelectionModel::ClearAndSelect);
    }
    QCOMPARE(Einstellungen::instance()->herstellerId, 58);
    // Starts the journal afresh, so that the lines read later stem from the test's own clicks.
    QFile::remove(fx.folder() + "/journal.sql");
}

void TestDinplus::geraeteKopfSetztUndLoeschtAlle()
{
    TestSupport::FixtureDatabase fx;
    // A value row without Bemerkung of another appliance is never touched.
    QVERIFY(fx.exec("INSERT INTO Werte (WerteId, Geraet, Bemerkung, dinplus) "
                    "VALUES (80001, 25000, NULL, 1)"));
    TestFenster f;
    oeffnen(f, fx);
    QAbstractItemModel *model = geraete(f)->model();
    QCOMPARE(spalte(model, 0), QStringList({ "25000", "25001", "25002", "100" }));
    // Makes the second appliance current, so the value table holds its row 70003 and not the rows
    // of the other appliances.
    geraete(f)->setCurrentIndex(model->index(1, 2));
    QCOMPARE(Einstellungen::instance()->geraetId, 25001);
    const QMap<int, int> vorher = flags(fx);

    QVERIFY(f.aufrufen("headerGeraeteClicked", markenSpalte));
    QCOMPARE(spalte(model, markenSpalte), wiederholt(4, "××"));
    QCOMPARE(model->index(4, markenSpalte).data().toString(), QString());
    QMap<int, int> erwartet = vorher;
    for (int id : { 70000, 70001, 70002, 70003, 70004, 500 })
        erwartet[id] = 1;
    QCOMPARE(flags(fx), erwartet);
    // The current appliance is written by the id of its value row, the others with one statement
    // each in the order of the table.
    QCOMPARE(journalZeilen(fx),
             QStringList({ "UPDATE werte SET dinplus=1 WHERE werteid=70003;",
                           geraeteSql(1, 25000, ""), geraeteSql(1, 25002, ""),
                           geraeteSql(1, 100, "") }));
    QCOMPARE(werte(f)->model()->index(0, markenSpalte).data().toString(), QStringLiteral("×"));
    QCOMPARE(geraete(f)->currentIndex().row(), 1);

    QFile::remove(fx.folder() + "/journal.sql");
    // All appliances are fully marked now, so the same click that set the flags clears them.
    QVERIFY(f.aufrufen("headerGeraeteClicked", markenSpalte));
    QCOMPARE(spalte(model, markenSpalte), wiederholt(4, ""));
    for (int id : { 70000, 70001, 70002, 70003, 70004, 500 })
        erwartet[id] = 0;
    QCOMPARE(flags(fx), erwartet);
    // Row 80001 kept its 1 through both clicks: its Bemerkung is NULL, and NULL LIKE '%%' is not
    // true.
    QCOMPARE(flags(fx).value(80001), 1);
    QCOMPARE(journalZeilen(fx),
             QStringList({ "UPDATE werte SET dinplus=0 WHERE werteid=70003;",
                           geraeteSql(0, 25000, ""), geraeteSql(0, 25002, ""),
                           geraeteSql(0, 100, "") }));
    QVERIFY(f.warnungen.isEmpty());
}

void TestDinplus::geraeteKopfMitSuchtext()
{
    TestSupport::FixtureDatabase fx;
    QVERIFY(fx.exec("INSERT INTO Werte (WerteId, Geraet, Bemerkung, dinplus) "
                    "VALUES (80002, 25000, 'Teil O''Brien', 0)"));
    QVERIFY(fx.exec("INSERT INTO Werte (WerteId, Geraet, Bemerkung, dinplus) "
                    "VALUES (80003, 25002, 'Rest O''Brien', 0)"));
    // Set before the window opens and with a single quote; in the SQL of the journal the quote has
    // to appear doubled.
    Einstellungen::instance()->filterWerte = QStringLiteral("O'Brien");
    TestFenster f;
    oeffnen(f, fx);
    QAbstractItemModel *model = geraete(f)->model();
    QCOMPARE(spalte(model, 0), QStringList({ "25000", "25001", "25002" }));
    geraete(f)->setCurrentIndex(model->index(1, 2));
    QCOMPARE(spalte(werte(f)->model(), 0), QStringList({ "70003" }));
    const QMap<int, int> vorher = flags(fx);

    QVERIFY(f.aufrufen("headerGeraeteClicked", markenSpalte));
    QCOMPARE(spalte(model, markenSpalte), wiederholt(3, "××"));
    QMap<int, int> erwartet = vorher;
    for (int id : { 80002, 80003, 70003 })
        erwartet[id] = 1;
    // The rows that do not contain the search text keep their flags,
    // although their appliances now show the full mark.
    QCOMPARE(flags(fx), erwartet);
    // 70001 belongs to 25000 and 70004 to 25002, which both got their mark through the rows
    // inserted above.
    QCOMPARE(flags(fx).value(70001), 0);
    QCOMPARE(flags(fx).value(70004), 0);
    QCOMPARE(journalZeilen(fx),
             QStringList({ "UPDATE werte SET dinplus=1 WHERE werteid=70003;",
                           geraeteSql(1, 25000, "O''Brien"), geraeteSql(1, 25002, "O''Brien") }));
}

void TestDinplus::werteKopfSetztUndLoeschtDasAktuelle()
{
    TestSupport::FixtureDatabase fx;
    TestFenster f;
    oeffnen(f, fx);
    QAbstractItemModel *model = geraete(f)->model();
    QCOMPARE(geraete(f)->currentIndex().row(), 0);
    QCOMPARE(spalte(werte(f)->model(), 0), QStringList({ "70002", "70000", "70001" }));
    // 70000, in the middle, is the one flagged row of three, so the first click fills up the marks
    // instead of clearing them.
    QCOMPARE(spalte(werte(f)->model(), markenSpalte), QStringList({ "", "×", "" }));
    const QMap<int, int> vorher = flags(fx);

    QVERIFY(f.aufrufen("headerAGWerteClicked", markenSpalte));
    QCOMPARE(spalte(werte(f)->model(), markenSpalte), wiederholt(3, "×"));
    // The appliance's own mark follows its value rows at once: three of three flagged gives ××.
    QCOMPARE(spalte(model, markenSpalte), QStringList({ "××", "", "", "" }));
    QMap<int, int> erwartet = vorher;
    for (int id : { 70000, 70001, 70002 })
        erwartet[id] = 1;
    QCOMPARE(flags(fx), erwartet);
    // Three lines for three rows, though 70000 had the flag before.
    QCOMPARE(journalZeilen(fx).size(), 3);

    QVERIFY(f.aufrufen("headerAGWerteClicked", markenSpalte));
    QCOMPARE(spalte(werte(f)->model(), markenSpalte), wiederholt(3, ""));
    QCOMPARE(spalte(model, markenSpalte), wiederholt(4, ""));
    for (int id : { 70000, 70001, 70002 })
        erwartet[id] = 0;
    QCOMPARE(flags(fx), erwartet);
}

// A click must change nothing when it hits another column, an index outside the table such as 7 or
// -1, or a table whose field list has no mark.
void TestDinplus::andererKopfAendertNichts_data()
{
    QTest::addColumn<bool>("mitMarke");
    QTest::addColumn<QString>("slot");
    QTest::addColumn<int>("section");
    QTest::newRow("appliance TYP1") << true << "headerGeraeteClicked" << 2;
    QTest::newRow("value BEMERKUNG") << true << "headerAGWerteClicked" << 2;
    QTest::newRow("appliance id") << true << "headerGeraeteClicked" << 0;
    QTest::newRow("appliance beyond") << true << "headerGeraeteClicked" << 7;
    QTest::newRow("value beyond") << true << "headerAGWerteClicked" << -1;
    QTest::newRow("appliance without mark column") << false << "headerGeraeteClicked" << 3;
    QTest::newRow("value without mark column") << false << "headerAGWerteClicked" << 3;
}

void TestDinplus::andererKopfAendertNichts()
{
    QFETCH(bool, mitMarke);
    QFETCH(QString, slot);
    QFETCH(int, section);
    // With the default field lists index 3 is not the mark, and the click must not take it for
    // one. They have to be in place before the window opens.
    if (!mitMarke) {
        Einstellungen::instance()->geraeteFelder = Einstellungen::defaultGeraeteFelder;
        Einstellungen::instance()->werteFelder = Einstellungen::defaultWerteFelder;
    }
    TestSupport::FixtureDatabase fx;
    TestFenster f;
    oeffnen(f, fx);
    const QMap<int, int> vorher = flags(fx);
    const QStringList geraeteVorher = spalte(geraete(f)->model(), markenSpalte);
    const QStringList werteVorher = spalte(werte(f)->model(), markenSpalte);

    QVERIFY(f.aufrufen(slot.toLatin1().constData(), section));
    QCOMPARE(flags(fx), vorher);
    QCOMPARE(fx.journal(), QString());
    QCOMPARE(spalte(geraete(f)->model(), markenSpalte), geraeteVorher);
    QCOMPARE(spalte(werte(f)->model(), markenSpalte), werteVorher);
}

// Uses a real mouse click instead of calling the slot, since a table view by default also selects
// the column whose header is pressed, which could move the current cell and with it the chosen
// appliance.
void TestDinplus::kopfKlickBehaeltAktuellesGeraet()
{
    TestSupport::FixtureDatabase fx;
    TestFenster f;
    oeffnen(f, fx);
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
    QTableView *tabelle = geraete(f);
    tabelle->setCurrentIndex(tabelle->model()->index(1, 2));
    QCOMPARE(Einstellungen::instance()->geraetId, 25001);

    QHeaderView *kopf = tabelle->horizontalHeader();
    // Middle of the section in viewport coordinates: a section at 200 with a width of 60 gives
    // 230.
    const QPoint stelle(kopf->sectionViewportPosition(markenSpalte)
                                + kopf->sectionSize(markenSpalte) / 2,
                        kopf->height() / 2);
    QCOMPARE(kopf->logicalIndexAt(stelle), markenSpalte);
    QTest::mouseClick(kopf->viewport(), Qt::LeftButton, Qt::NoModifier, stelle);

    QCOMPARE(tabelle->currentIndex().row(), 1);
    QCOMPARE(Einstellungen::instance()->geraetId, 25001);
    QCOMPARE(spalte(werte(f)->model(), 0), QStringList({ "70003" }));
    QCOMPARE(spalte(tabelle->model(), markenSpalte), wiederholt(4, "××"));
    // The shown appliance through the value model, the others through the
    // database: all of them flagged.
    for (int id : { 70000, 70001, 70002, 70003, 70004, 500 })
        QCOMPARE(flags(fx).value(id), 1);
    QCOMPARE(journalZeilen(fx).first(), QStringLiteral("UPDATE werte SET dinplus=1 WHERE werteid=70003;"));

    // Dragging the pressed mouse over the other headers does not move it either.
    emit kopf->sectionPressed(markenSpalte);
    // Both signals are sent by hand, in the order in which a drag from the mark column to column 2
    // would send them.
    emit kopf->sectionEntered(2);
    QCOMPARE(tabelle->currentIndex().row(), 1);
    QCOMPARE(Einstellungen::instance()->geraetId, 25001);
}

// With einzelHerstellerModus on, the same click changes the flags in the database but leaves no
// journal file. The manufacturer is set before opening, so the window is opened directly and no
// row of the manufacturer table is chosen.
void TestDinplus::ohneJournalNurDieDatenbank()
{
    Einstellungen *e = Einstellungen::instance();
    e->einzelHerstellerModus = true;
    e->herstellerId = 58;
    TestSupport::FixtureDatabase fx;
    TestFenster f;
    QVERIFY(f.oeffnen(fx.path()));
    QVERIFY(f.aufrufen("headerGeraeteClicked", markenSpalte));
    for (int id : { 70000, 70001, 70002, 70003, 70004, 500 })
        QCOMPARE(flags(fx).value(id), 1);
    QVERIFY(!QFileInfo::exists(fx.folder() + "/journal.sql"));
}

void TestDinplus::markenAusDerDatenbank_data()
{
    QTest::addColumn<QString>("suchtext");
    QTest::addColumn<QStringList>("marken");
    // Aura: one of three flagged; Ceres: its only row flagged.
    QTest::newRow("no search") << "" << QStringList({ "×", "", "××", "" });
    // Just the rows with the search text count: Aura's flagged row is the one that matches, so its
    // mark rises from × to ××. The fourth appliance is no longer listed.
    QTest::newRow("Nennlast") << "Nennlast" << QStringList({ "××", "", "××" });
    QTest::newRow("quote") << "O'Brien" << QStringList({ "" });
}

void TestDinplus::markenAusDerDatenbank()
{
    QFETCH(QString, suchtext);
    QFETCH(QStringList, marken);
    TestSupport::FixtureDatabase fx;
    QVERIFY(fx.exec("UPDATE Werte SET dinplus=1 WHERE WerteId=70004"));
    Einstellungen::instance()->filterWerte = suchtext;
    TestFenster f;
    oeffnen(f, fx);
    QAbstractItemModel *model = geraete(f)->model();
    // The constant 0 of the field list still shows as empty; the next call works out the marks.
    QCOMPARE(spalte(model, markenSpalte), wiederholt(marken.size(), ""));
    f->updateDinplusCheckStates();
    QCOMPARE(spalte(model, markenSpalte), marken);
    QCOMPARE(model->index(model->rowCount() - 1, markenSpalte).data().toString(), QString());
    QCOMPARE(fx.journal(), QString());
}

QTEST_MAIN(TestDinplus)
#include "tst_dinplus.moc"
