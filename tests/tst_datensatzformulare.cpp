/*
 * Tests the record forms that open when a row header of the appliance or value table is clicked. A
 * field set in Einstellungen decides which columns the form shows, the click fills a QGridLayout
 * with labels and editors, and a button leads back to the table page. The helpers turn such a grid
 * into strings or find an editor by its label, so the tests can check layout, shown values and
 * written values. The tests set the field list before the click, since the form is built from it
 * then. Slots are mostly called by name through aufrufen, while a few tests use real clicks.
 */
#include "combospinwgt.h"
#include "editablesqlquerymodel.h"
#include "einstellungen.h"
#include "testfenster.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTableView>
#include <QtTest>

#include <algorithm>

namespace {

// Every editor of a form grid in the order of its cells, as
// "NAME label-row,column editor-row,column"; a check box has no label ("-").
QStringList raster(const QGridLayout *grid)
{
    // Labels are keyed by their buddy, so a label finds its editor whatever the order of the grid
    // items. For TYP1 the entry is "TYP1 0,0", and the editor's own cell is added later to give
    // "TYP1 0,0 0,1".
    QMap<QWidget *, QString> labels;
    QList<QPair<QPair<int, int>, QWidget *>> editoren;
    for (int i = 0; i < grid->count(); ++i) {
        int r = 0, c = 0, rs = 0, cs = 0;
        grid->getItemPosition(i, &r, &c, &rs, &cs);
        QWidget *widget = grid->itemAt(i)->widget();
        if (auto *label = qobject_cast<QLabel *>(widget))
            labels.insert(label->buddy(),
                          QStringLiteral("%1 %2,%3").arg(label->text()).arg(r).arg(c));
        else
            editoren.append({ { r, c }, widget });
    }
    // Item order in a QGridLayout need not match the position on screen, hence the sort by row and
    // then column.
    std::sort(editoren.begin(), editoren.end(),
              [](const auto &a, const auto &b) { return a.first < b.first; });
    QStringList result;
    for (const auto &editor : editoren) {
        const QString ort = QStringLiteral("%1,%2").arg(editor.first.first).arg(editor.first.second);
        // A check box carries its own text and so has no label cell. Any other editor without a
        // label comes out as "? ?" plus its cell, which matches no expected entry.
        if (auto *check = qobject_cast<QCheckBox *>(editor.second))
            result.append(check->text() + QStringLiteral(" - ") + ort);
        else
            result.append(labels.value(editor.second, QStringLiteral("? ?")) + QLatin1Char(' ')
                          + ort);
    }
    return result;
}

// QPointer turns null when its widget is destroyed, so a list taken earlier shows later whether
// the editors were kept or deleted.
QList<QPointer<QWidget>> widgets(const QGridLayout *grid)
{
    QList<QPointer<QWidget>> result;
    for (int i = 0; i < grid->count(); ++i)
        result.append(grid->itemAt(i)->widget());
    return result;
}

// The editor that a label names, or the check box of that name.
template<typename T>
T *editor(const QGridLayout *grid, const QString &name)
{
    // Returns null when the name is not found and also when the widget is not a T, so a plain
    // QVERIFY on the result checks the editor's type as well.
    for (int i = 0; i < grid->count(); ++i) {
        QWidget *widget = grid->itemAt(i)->widget();
        if (auto *label = qobject_cast<QLabel *>(widget); label && label->text() == name)
            return qobject_cast<T *>(label->buddy());
        if (auto *check = qobject_cast<QCheckBox *>(widget); check && check->text() == name)
            return qobject_cast<T *>(check);
    }
    return nullptr;
}

// Looks the record up by the id in column 0, so tests don't depend on the sort order. Returns -1
// if the id is absent.
int zeileVon(const QAbstractItemModel *model, int id)
{
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data().toInt() == id)
            return row;
    }
    return -1;
}

// A value read from a database file on a connection of its own.
QVariant ausDatei(const QString &path, const QString &sql)
{
    // Stays an invalid QVariant if opening, executing or fetching fails.
    QVariant value;
    {
        // The inner block ends the life of the query and the connection object before
        // removeDatabase, which complains about a connection still in use otherwise.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("pruefen"));
        db.setDatabaseName(path);
        if (db.open()) {
            QSqlQuery query(db);
            if (query.exec(sql) && query.next())
                value = query.value(0);
        }
    }
    QSqlDatabase::removeDatabase(QStringLiteral("pruefen"));
    return value;
}

} // namespace

// Each test works on its own FixtureDatabase and window. Records are named by fixed ids such as
// 70000 and 70001, whose values the expectations rely on.
class TestDatensatzformulare : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::initEnvironment(); }
    void init();
    void cleanup();

    void rasterRegel_data();
    void rasterRegel();
    void editorenDesFormDelegates();
    void zeigtDenGeklicktenDatensatz();
    void gleicherSatzBehaeltEditoren();
    void geaenderterSatzBautNeu();
    void neueZeileOeffnetNichts_data();
    void neueZeileOeffnetNichts();
    void aenderungImWerteformular();
    void zurueck_data();
    void zurueck();
    void klickAufZeilenkopf();
    void spaeteresOeffnenBautNeu();

private:
    QGridLayout *geraeteRaster(TestFenster &f) { return f.kind<QGridLayout>("gridLayoutGeraeteForm"); }
    QGridLayout *werteRaster(TestFenster &f) { return f.kind<QGridLayout>("gridLayoutWerteForm"); }
    QTableView *werteTabelle(TestFenster &f) { return f.kind<QTableView>("tableAGWerte"); }
    // The page on show tells whether a click opened a form or left the tables in view.
    QWidget *seite(TestFenster &f) { return f.kind<QStackedWidget>("stackedWidget")->currentWidget(); }
};

void TestDatensatzformulare::init()
{
    TestSupport::freshEinzelHersteller();
}

// Closes the connections after each test, also after a failed one, so the next test doesn't meet
// an open connection to an earlier file.
void TestDatensatzformulare::cleanup()
{
    TestSupport::closeConnections();
}

// The expected cells spell out the layout rule: a row has six cells, a label with its editor takes
// two neighbouring ones and a check box takes one. A pair is never split across rows; if only the
// sixth cell is free, it stays empty and the pair starts the next row.
void TestDatensatzformulare::rasterRegel_data()
{
    QTest::addColumn<bool>("geraete");
    QTest::addColumn<QStringList>("sets");
    QTest::addColumn<QStringList>("erwartet");

    // Without any field set the form shows the columns in table order. Row 3 shows the rule at
    // work: three check boxes fill cells 0 to 2, BREITE takes 3 and 4, and TIEFE, needing two
    // cells, moves on to 4,0.
    QTest::newRow("appliance, every column") << true << QStringList()
        << QStringList({ "TYP1 0,0 0,1", "TYP2 0,2 0,3", "TYP3 0,4 0,5",
                         "VARIANTE 1,0 1,1", "TYP 1,2 1,3", "TYPZUSATZ 1,4 1,5",
                         "FLAG_M - 2,0", "FLAG_R - 2,1", "AACHEN - 2,2", "DUSSELDORF - 2,3",
                         "O_15A - 2,4", "CH_LRV11 - 2,5", "CEZEICHEN - 3,0", "DINPLUS - 3,1",
                         "RAUMLUFTUNABHENGIG - 3,2", "BREITE 3,3 3,4", "TIEFE 4,0 4,1",
                         "HOEHE 4,2 4,3", "DHA 4,4 4,5", "NORMTYPPR 5,0 5,1",
                         "PRUEFSTELLE 5,2 5,3", "PRUEFSTELLENR 5,4 5,5", "DINPLUSREGNR 6,0 6,1",
                         "A_FR 6,2 6,3", "TIRSOALT - 6,4", "HAND - 6,5", "ARTNR 7,0 7,1" });
    // The set named Form is used although another stands before it. WERTEID and GERAET are listed
    // in it but get no editor.
    QTest::newRow("eight pairs") << false
        << QStringList({ "Standard#WERTEID,GERAET,M",
                         "Form#WERTEID,GERAET,BEMERKUNG,ERFASSDAT,BRST,M,TW,PW,CO2,DHNHF" })
        << QStringList({ "BEMERKUNG 0,0 0,1", "ERFASSDAT 0,2 0,3", "BRST 0,4 0,5",
                         "M 1,0 1,1", "TW 1,2 1,3", "PW 1,4 1,5", "CO2 2,0 2,1",
                         "DHNHF 2,2 2,3" });
    // Two pairs and DBGESCH use cells 0 to 4, so BRST can't fit and starts row 1. The set name is
    // in lower case here and still counts.
    QTest::newRow("check box in the fifth cell, pair starts a row") << false
        << QStringList({ "form#WERTEID,GERAET,BEMERKUNG,ERFASSDAT,DBGESCH,BRST" })
        << QStringList({ "BEMERKUNG 0,0 0,1", "ERFASSDAT 0,2 0,3", "DBGESCH - 0,4",
                         "BRST 1,0 1,1" });
    // DBOFFEN fits into the single cell left over, so this row is full. The part after the second
    // # adds no field.
    QTest::newRow("check box fills the sixth cell") << false
        << QStringList({ "FORM#WERTEID,GERAET,BEMERKUNG,ERFASSDAT,DBGESCH,DBOFFEN,BRST#alt" })
        << QStringList({ "BEMERKUNG 0,0 0,1", "ERFASSDAT 0,2 0,3", "DBGESCH - 0,4",
                         "DBOFFEN - 0,5", "BRST 1,0 1,1" });
    // Seven check boxes: six fill row 0 and the seventh goes to 1,0.
    QTest::newRow("only check boxes") << false
        << QStringList({ "Form#WERTEID,GERAET,DBGESCH,DBTEILLAST,DBOFFEN,KEINKZ,WLO,WLO2G,ZWSH" })
        << QStringList({ "DBGESCH - 0,0", "DBTEILLAST - 0,1", "DBOFFEN - 0,2", "KEINKZ - 0,3",
                         "WLO - 0,4", "WLO2G - 0,5", "ZWSH - 1,0" });
    // Formular must not be taken for Form, and of two sets whose names differ only in case the
    // first one wins. TW starts at column 3, so pairs need not begin at an even column.
    QTest::newRow("pair after a check box") << false
        << QStringList({ "Formular#WERTEID,GERAET,BEMERKUNG", "Form#WERTEID,GERAET,M,DBGESCH,TW",
                         "form#WERTEID,GERAET,BRST" })
        << QStringList({ "M 0,0 0,1", "DBGESCH - 0,2", "TW 0,3 0,4" });
    // An empty grid is a valid result; the test still expects the form page to open.
    QTest::newRow("only id columns") << false << QStringList({ "Form#WERTEID,GERAET" })
                                     << QStringList();
}

void TestDatensatzformulare::rasterRegel()
{
    QFETCH(bool, geraete);
    QFETCH(QStringList, sets);
    QFETCH(QStringList, erwartet);
    // The conditional yields the member itself, not a copy, so the assignment changes the chosen
    // list in the settings object.
    Einstellungen *e = Einstellungen::instance();
    (geraete ? e->geraeteFelderList : e->werteFelderList) = sets;
    TestSupport::FixtureDatabase fx;
    TestFenster f;
    QVERIFY(f.oeffnen(fx.path()));
    QVERIFY(f.aufrufen(geraete ? "rowHeaderGeraeteClicked" : "rowHeaderAGWerteClicked", 0));

    QGridLayout *grid = geraete ? geraeteRaster(f) : werteRaster(f);
    QCOMPARE(raster(grid), erwartet);
    QCOMPARE(seite(f)->objectName(), QString(geraete ? "pageGeraeteForm" : "pageWerteForm"));
    // Even columns get stretch 1 and odd ones 2, regardless of what stands in them. In a row made
    // of pairs alone this gives editors twice the share of their labels.
    for (int spalte = 0; spalte < grid->columnCount(); ++spalte)
        QCOMPARE(grid->columnStretch(spalte), spalte % 2 == 0 ? 1 : 2);
}

void TestDatensatzformulare::editorenDesFormDelegates()
{
    // One column for each kind of editor: line edit, combo box, number with unit and check box.
    Einstellungen::instance()->werteFelderList =
            QStringList({ "Form#WERTEID,GERAET,BEMERKUNG,BILDID,M,DBGESCH" });
    TestSupport::FixtureDatabase fx;
    TestFenster f;
    QVERIFY(f.oeffnen(fx.path()));
    QVERIFY(f.aufrufen("rowHeaderAGWerteClicked", 0));
    QGridLayout *grid = werteRaster(f);
    QVERIFY(editor<QLineEdit>(grid, "BEMERKUNG"));
    QVERIFY(editor<QComboBox>(grid, "BILDID"));
    auto *m = editor<combospinWgt>(grid, "M");
    QVERIFY(m);
    QVERIFY(m->showEinheit());
    QVERIFY(editor<QCheckBox>(grid, "DBGESCH"));
}

void TestDatensatzformulare::zeigtDenGeklicktenDatensatz()
{
    Einstellungen::instance()->werteFelderList =
            QStringList({ "Form#WERTEID,GERAET,BEMERKUNG,M,DBGESCH" });
    TestSupport::FixtureDatabase fx;
    TestFenster f;
    QVERIFY(f.oeffnen(fx.path()));
    QAbstractItemModel *tabelle = werteTabelle(f)->model();
    // The row is looked up by id each time, also after the return to the table, because that
    // return queries the value table again.
    QVERIFY(f.aufrufen("rowHeaderAGWerteClicked", zeileVon(tabelle, 70000)));
    QGridLayout *grid = werteRaster(f);
    QCOMPARE(editor<QLineEdit>(grid, "BEMERKUNG")->text(), QStringLiteral("Nennlast"));
    QCOMPARE(editor<combospinWgt>(grid, "M")->wert(), 6.5);
    QVERIFY(editor<QCheckBox>(grid, "DBGESCH")->isChecked());
    QVERIFY(f.aufrufen("on_pbWerteShowTable_clicked"));
    QVERIFY(f.aufrufen("rowHeaderAGWerteClicked", zeileVon(tabelle, 70001)));
    // The second record differs from the first in all three fields, so a value left over from the
    // first would show.
    QCOMPARE(editor<QLineEdit>(grid, "BEMERKUNG")->text(), QStringLiteral("Teillast 100%"));
    QCOMPARE(editor<combospinWgt>(grid, "M")->wert(), 4.2);
    QVERIFY(!editor<QCheckBox>(grid, "DBGESCH")->isChecked());
    // Showing records wrote nothing.
    QCOMPARE(fx.scalar("SELECT DBGESCH FROM Werte WHERE WerteId=70000").toInt(), 1);
    QCOMPARE(fx.scalar("SELECT DBGESCH FROM Werte WHERE WerteId=70001").toInt(), 0);
}

void TestDatensatzformulare::gleicherSatzBehaeltEditoren()
{
    TestSupport::FixtureDatabase fx;
    TestFenster f;
    QVERIFY(f.oeffnen(fx.path()));
    QVERIFY(f.aufrufen("rowHeaderGeraeteClicked", 0));
    QGridLayout *grid = geraeteRaster(f);
    const QList<QPointer<QWidget>> vorher = widgets(grid);
    // With every appliance column shown there are 27 editors, 16 of them with a label, which makes
    // 43 widgets. More than 27 therefore means that labels are included.
    QVERIFY(vorher.size() > 27);
    QCOMPARE(editor<QLineEdit>(grid, "TYP1")->text(), QStringLiteral("Aura"));
    QVERIFY(f.aufrufen("on_pbGeraeteShowTable_clicked"));

    QVERIFY(f.aufrufen("rowHeaderGeraeteClicked", 1));
    // Compares the widget pointers, not their contents: the same objects have to stand in the same
    // order.
    QCOMPARE(widgets(grid), vorher);
    // A deleted editor would be null in the old list, so this confirms that the originals are
    // still alive.
    QVERIFY(std::all_of(vorher.begin(), vorher.end(), [](const auto &w) { return !w.isNull(); }));
    QCOMPARE(editor<QLineEdit>(grid, "TYP1")->text(), QStringLiteral("Boreas"));
    QVERIFY(!editor<QCheckBox>(grid, "FLAG_M")->isChecked());
    QCOMPARE(seite(f)->objectName(), QStringLiteral("pageGeraeteForm"));
}

void TestDatensatzformulare::geaenderterSatzBautNeu()
{
    Einstellungen *e = Einstellungen::instance();
    e->werteFelderList = QStringList({ "Form#WERTEID,GERAET,BEMERKUNG,DBGESCH,M" });
    TestSupport::FixtureDatabase fx;
    TestFenster f;
    QVERIFY(f.oeffnen(fx.path()));
    QVERIFY(f.aufrufen("rowHeaderAGWerteClicked", 1));
    QGridLayout *grid = werteRaster(f);
    const QList<QPointer<QWidget>> vorher = widgets(grid);
    // Two widgets each for BEMERKUNG and M plus the check box DBGESCH.
    QCOMPARE(vorher.size(), 5);

    // The list changes while the form is open, and the next click on the same row has to notice
    // it.
    e->werteFelderList = QStringList({ "Form#WERTEID,GERAET,M,BRST" });
    QVERIFY(f.aufrufen("rowHeaderAGWerteClicked", 1));
    QCOMPARE(raster(grid), QStringList({ "M 0,0 0,1", "BRST 0,2 0,3" }));
    // All five old widgets must be destroyed; taking them out of the grid without deleting them
    // would fail here.
    QVERIFY(std::all_of(vorher.begin(), vorher.end(), [](const auto &w) { return w.isNull(); }));
    QCOMPARE(editor<QLineEdit>(grid, "BRST")->text(), QStringLiteral("Holz"));
    // Searches the whole form widget, not just the grid, so a check box left behind outside the
    // layout would be found too.
    QCOMPARE(f.kind<QWidget>("formWerte")->findChildren<QCheckBox *>().size(), 0);
}

// The fixture shows four appliances and three values. Row numbers start at 0, so the new-record
// rows are 4 and 3; the other rows lie outside the model.
void TestDatensatzformulare::neueZeileOeffnetNichts_data()
{
    QTest::addColumn<bool>("geraete");
    QTest::addColumn<int>("zeile");
    QTest::newRow("appliance new-record row") << true << 4;
    QTest::newRow("appliance beyond") << true << 5;
    QTest::newRow("value new-record row") << false << 3;
    QTest::newRow("value beyond") << false << 17;
    QTest::newRow("value negative") << false << -1;
}

void TestDatensatzformulare::neueZeileOeffnetNichts()
{
    QFETCH(bool, geraete);
    QFETCH(int, zeile);
    TestSupport::FixtureDatabase fx;
    TestFenster f;
    QVERIFY(f.oeffnen(fx.path()));
    QAbstractItemModel *model = f.kind<QTableView>(geraete ? "tableGeraete" : "tableAGWerte")->model();
    // The star in the row header marks the new-record row, and the row count confirms that it is
    // the last one. If the fixture gained records, these checks would fail before the click is
    // tested.
    QCOMPARE(model->headerData(geraete ? 4 : 3, Qt::Vertical).toString(), QStringLiteral("*"));
    QCOMPARE(model->rowCount(), geraete ? 5 : 4);

    QVERIFY(f.aufrufen(geraete ? "rowHeaderGeraeteClicked" : "rowHeaderAGWerteClicked", zeile));
    QCOMPARE(seite(f)->objectName(), QStringLiteral("pageKorvat"));
    // Staying on the table page is not enough: no editors may have been built in the background
    // either.
    QCOMPARE((geraete ? geraeteRaster(f) : werteRaster(f))->count(), 0);
}

void TestDatensatzformulare::aenderungImWerteformular()
{
    Einstellungen::instance()->werteFelderList =
            QStringList({ "Form#WERTEID,GERAET,BEMERKUNG,DBGESCH,M" });
    TestSupport::FixtureDatabase fx;
    TestFenster f;
    QVERIFY(f.oeffnen(fx.path()));
    QAbstractItemModel *tabelle = werteTabelle(f)->model();
    QVERIFY(f.aufrufen("rowHeaderAGWerteClicked", zeileVon(tabelle, 70001)));
    QGridLayout *grid = werteRaster(f);

    // A check box writes at once, without Return or leaving the form.
    editor<QCheckBox>(grid, "DBGESCH")->click();
    QCOMPARE(fx.scalar("SELECT DBGESCH FROM Werte WHERE WerteId=70001").toInt(), 1);

    auto *bemerkung = editor<QLineEdit>(grid, "BEMERKUNG");
    bemerkung->setText(QStringLiteral("Teillast geändert"));
    // The Return key commits the text. Processing events afterwards lets anything the key press
    // has queued finish before the database is read.
    QTest::keyClick(bemerkung, Qt::Key_Return);
    QCoreApplication::processEvents();
    QCOMPARE(fx.scalar("SELECT Bemerkung FROM Werte WHERE WerteId=70001").toString(),
             QStringLiteral("Teillast geändert"));
    // Exactly one match shows that the update was limited to this record and did not spread to
    // others.
    QCOMPARE(fx.scalar("SELECT count(*) FROM Werte WHERE Bemerkung='Teillast geändert'").toInt(), 1);
    QVERIFY(f.warnungen.isEmpty());

    f.kind<QPushButton>("pbWerteShowTable")->click();
    QCOMPARE(seite(f)->objectName(), QStringLiteral("pageKorvat"));
    // The table was queried again on the way back, so the record's row is determined anew.
    const int zeile = zeileVon(tabelle, 70001);
    QVERIFY(zeile >= 0);
    QCOMPARE(tabelle->index(zeile, 2).data().toString(), QStringLiteral("Teillast geändert"));
    const int dbgesch = qobject_cast<EditableSqlQueryModel *>(tabelle)->fieldIndex("DBGESCH");
    // The table shows a set flag as a cross, not as the stored 1.
    QCOMPARE(tabelle->index(zeile, dbgesch).data().toString(), QStringLiteral("×"));
}

void TestDatensatzformulare::zurueck_data()
{
    QTest::addColumn<bool>("geraete");
    QTest::addColumn<QString>("aenderung");
    QTest::addColumn<QString>("vorher");
    QTest::addColumn<QString>("danach");
    // The appliance table is not queried again; the value table is.
    QTest::newRow("appliance") << true << "UPDATE Geraete SET TYP1='Anders' WHERE TirsoId=25000"
                               << "Aura" << "Aura";
    QTest::newRow("value") << false << "UPDATE Werte SET Bemerkung='Anders' WHERE WerteId=70002"
                           << "Aufsatz Speicher" << "Anders";
}

void TestDatensatzformulare::zurueck()
{
    QFETCH(bool, geraete);
    QFETCH(QString, aenderung);
    QFETCH(QString, vorher);
    QFETCH(QString, danach);
    TestSupport::FixtureDatabase fx;
    TestFenster f;
    QVERIFY(f.oeffnen(fx.path()));
    QAbstractItemModel *model = f.kind<QTableView>(geraete ? "tableGeraete" : "tableAGWerte")->model();
    QCOMPARE(model->index(0, 2).data().toString(), vorher);
    QVERIFY(f.aufrufen(geraete ? "rowHeaderGeraeteClicked" : "rowHeaderAGWerteClicked", 0));
    // The change goes through the fixture while the form is open, so the table can only learn of
    // it by querying again on the way back. For the appliance the old "Aura" is expected to
    // remain.
    QVERIFY(fx.exec(aenderung));
    // Clicking the button itself also covers its connection to the slot, which a call by name
    // would bypass.
    f.kind<QPushButton>(geraete ? "pbGeraeteShowTable" : "pbWerteShowTable")->click();
    QCOMPARE(seite(f)->objectName(), QStringLiteral("pageKorvat"));
    QCOMPARE(model->index(0, 2).data().toString(), danach);
}

void TestDatensatzformulare::klickAufZeilenkopf()
{
    Einstellungen::instance()->werteFelderList = QStringList({ "Form#WERTEID,GERAET,BEMERKUNG" });
    TestSupport::FixtureDatabase fx;
    TestFenster f;
    QVERIFY(f.oeffnen(fx.path()));
    f->show();
    // The header needs a laid-out, visible window before its section positions can be used for a
    // click.
    QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
    QHeaderView *kopf = werteTabelle(f)->verticalHeader();
    const int zeile = zeileVon(werteTabelle(f)->model(), 70000);
    // Aims at the middle of the row's header section, in the coordinates of the viewport that
    // receives the mouse event. This tests the signal connection that the calls by name leave out.
    QTest::mouseClick(kopf->viewport(), Qt::LeftButton, Qt::NoModifier,
                      QPoint(kopf->width() / 2,
                             kopf->sectionViewportPosition(zeile) + kopf->sectionSize(zeile) / 2));
    QCOMPARE(seite(f)->objectName(), QStringLiteral("pageWerteForm"));
    QCOMPARE(editor<QLineEdit>(werteRaster(f), "BEMERKUNG")->text(), QStringLiteral("Nennlast"));
}

void TestDatensatzformulare::spaeteresOeffnenBautNeu()
{
    Einstellungen::instance()->werteFelderList =
            QStringList({ "Form#WERTEID,GERAET,BEMERKUNG,DBGESCH" });
    TestSupport::FixtureDatabase erste;
    TestSupport::FixtureDatabase zweite;
    // The same record gets a different text in the second file, so the form reveals which of the
    // two it reads.
    QVERIFY(zweite.exec("UPDATE Werte SET Bemerkung='Zweite Datei' WHERE WerteId=70000"));
    TestFenster f;
    QVERIFY(f.oeffnen(erste.path()));
    QVERIFY(f.aufrufen("rowHeaderAGWerteClicked", zeileVon(werteTabelle(f)->model(), 70000)));
    QCOMPARE(editor<QLineEdit>(werteRaster(f), "BEMERKUNG")->text(), QStringLiteral("Nennlast"));
    QVERIFY(f.aufrufen("on_pbWerteShowTable_clicked"));

    QVERIFY(f.oeffnen(zweite.path()));
    // Delivers pending deleteLater requests, which would otherwise wait for the event loop.
    // Objects from the first opening are thus really gone before the form is used again.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    QVERIFY(f.aufrufen("rowHeaderAGWerteClicked", zeileVon(werteTabelle(f)->model(), 70000)));
    QGridLayout *grid = werteRaster(f);
    // Exactly one set of editors is expected, with nothing left from the first file's form.
    QCOMPARE(raster(grid), QStringList({ "BEMERKUNG 0,0 0,1", "DBGESCH - 0,2" }));
    QCOMPARE(editor<QLineEdit>(grid, "BEMERKUNG")->text(), QStringLiteral("Zweite Datei"));
    auto *check = editor<QCheckBox>(grid, "DBGESCH");
    QVERIFY(check->isChecked());
    // DBGESCH is 1 in both files at this point. After the click the second must hold 0 and the
    // first still 1; an editor bound to the old connection would change the wrong one.
    check->click();
    QCOMPARE(ausDatei(zweite.path(), "SELECT DBGESCH FROM Werte WHERE WerteId=70000").toInt(), 0);
    QCOMPARE(ausDatei(erste.path(), "SELECT DBGESCH FROM Werte WHERE WerteId=70000").toInt(), 1);
}

QTEST_MAIN(TestDatensatzformulare)
#include "tst_datensatzformulare.moc"
