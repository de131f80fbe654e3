/*
 * Checks the named column sets of the two tables: how a set is stored as text, how the header menu
 * offers the sets, and what choosing or customising one changes. The first tests call Spaltensets
 * and the menu builder directly; the others open a window on a fixture database. There, Fenster
 * replaces the functions that would run a menu or dialog, so a test sets its choice beforehand and
 * nothing waits for a user. Afterwards the tests compare up to three places that must agree: the
 * list in Einstellungen, the value in QSettings and the columns of the table.
 */
#include "dlgviewcustomise.h"
#include "draglistview.h"
#include "einstellungen.h"
#include "mainwindow.h"
#include "spaltensets.h"
#include "testfenster.h"
#include "testsupport.h"

#include <QAction>
#include <QContextMenuEvent>
#include <QHeaderView>
#include <QListWidget>
#include <QMenu>
#include <QSettings>
#include <QTableView>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// A window on the fixture whose menus and dialogs answer from the test.
struct Fenster : TestFenster
{
    QString wahl;                  // text of the menu entry to choose
    QMenu *letztesMenue = nullptr; // valid while the menu runs
    QStringList menueTexte;        // "text" per entry, "+mark" for an icon
    // Menus and dialogs are counted over the life of the window and not reset, so a second menu in
    // the same test gives 2.
    int menues = 0;
    int maskenDialoge = 0;
    QString maskenTitel;
    // Works the dialog and answers its result; Cancel by default.
    std::function<int(dlgViewCustomise *)> maskenArbeit = [](dlgViewCustomise *) {
        return int(QDialog::Rejected);
    };

    Fenster()
    {
        // The lambda captures this, so the object must stay where it was built; a copy would still
        // report to the first one.
        w->menueAusfuehren = [this](QMenu *menu, const QPoint &) -> QAction * {
            ++menues;
            // Cleared for each menu, so the list describes the latest one and not a history.
            menueTexte.clear();
            QAction *gewaehlt = nullptr;
            for (QAction *a : menu->actions()) {
                if (a->isSeparator()) {
                    menueTexte.append(QStringLiteral("-"));
                    continue;
                }
                // The text is recorded as the action holds it, with its "&" marks. The suffix
                // makes the icon of the current set visible in a plain string comparison.
                menueTexte.append(a->text() + (a->icon().isNull() ? "" : "+mark"));
                // The comparison is exact, so wahl needs the "&" marks too, and the first of
                // several equal texts wins. An empty wahl matches no entry that has a text.
                if (!gewaehlt && a->text() == wahl)
                    gewaehlt = a;
            }
            // As QMenu::exec does, the chosen action is triggered.
            if (gewaehlt)
                gewaehlt->trigger();
            // A null result stands for a menu closed without a choice.
            return gewaehlt;
        };
        w->spaltensetDialogAusfuehren = [this](QDialog *dialog) {
            ++maskenDialoge;
            maskenTitel = dialog->windowTitle();
            auto *d = qobject_cast<dlgViewCustomise *>(dialog);
            // A dialog of another type is counted but answered with Rejected, without calling
            // maskenArbeit.
            return d ? maskenArbeit(d) : int(QDialog::Rejected);
        };
    }
};

// The column names a table shows, hidden id columns included.
QStringList spalten(const QTableView *view)
{
    QStringList namen;
    const QAbstractItemModel *m = view->model();
    // A view without a model gives an empty list. Names are turned to upper case so that they can
    // be compared with the stored lists however the model spells them.
    for (int j = 0; m && j < m->columnCount(); ++j)
        namen.append(m->headerData(j, Qt::Horizontal).toString().toUpper());
    return namen;
}

void kopfmenueOeffnen(QTableView *view)
{
    // As a right click on the header does: the event reaches its viewport.
    QWidget *kopf = view->horizontalHeader()->viewport();
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            kopf->mapToGlobal(QPoint(5, 5)));
    // sendEvent delivers at once, so the menu has run and its effects are in place when this
    // function returns. The event may therefore live on the stack.
    QApplication::sendEvent(kopf, &event);
}

// Reads through a new QSettings object instead of the values held in Einstellungen. A key that was
// never written gives an invalid QVariant, which the tests use to show that nothing was stored.
QVariant gespeichert(const QString &key)
{
    return QSettings().value(key);
}

} // namespace

class TestSpaltensets : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::initEnvironment(); }
    void init();
    void cleanup();

    void storedForm_data();
    void storedForm();
    void formSet_data();
    void formSet();
    void headerMenuEntries();
    void headerMenuWithoutSets();
    void choosingSetWithoutIdColumnsKeepsThemFirst();
    void choosingSetChangesColumns_data();
    void choosingSetChangesColumns();
    void choosingCurrentSetQueriesNothing();
    void customiseFromHeaderMenu();
    void customiseAcceptedStoresAndRefreshes_data();
    void customiseAcceptedStoresAndRefreshes();
    void customiseCancelledChangesNothing();

private:
    // Held by pointer so that init can create a new database for each test and data row, and
    // cleanup can release it even after a failed check.
    std::unique_ptr<TestSupport::FixtureDatabase> fixture;
};

void TestSpaltensets::init()
{
    TestSupport::freshEinzelHersteller();
    // Created after the settings are fresh and before the test body, so each window opens an
    // unmodified fixture.
    fixture.reset(new TestSupport::FixtureDatabase);
}

void TestSpaltensets::cleanup()
{
    fixture.reset();
    TestSupport::closeConnections();
}

// An entry is split at "#": the first part is the name, the second the column list, further parts
// are ignored. Without a "#" the list is empty, and the name may be empty too.
void TestSpaltensets::storedForm_data()
{
    QTest::addColumn<QString>("eintrag");
    QTest::addColumn<QString>("name");
    QTest::addColumn<QString>("definition");

    QTest::newRow("plain") << "Kurz#TIRSOID,HRSTID,TYP" << "Kurz" << "TIRSOID,HRSTID,TYP";
    QTest::newRow("third part ignored") << "Kurz#TIRSOID,HRSTID#alt" << "Kurz" << "TIRSOID,HRSTID";
    QTest::newRow("no list") << "Kurz" << "Kurz" << "";
    QTest::newRow("empty name") << "#TIRSOID,HRSTID" << "" << "TIRSOID,HRSTID";
}

void TestSpaltensets::storedForm()
{
    QFETCH(QString, eintrag);
    QFETCH(QString, name);
    QFETCH(QString, definition);
    QCOMPARE(Spaltensets::name(eintrag), name);
    QCOMPARE(Spaltensets::definition(eintrag), definition);
    QVERIFY(Spaltensets::istAktuell(eintrag, definition));
    // The added "x" makes the list differ from the stored one even if case were ignored. In the
    // row without a list, "x" is compared with an empty definition.
    QVERIFY(!Spaltensets::istAktuell(eintrag, definition.toLower() + QStringLiteral("x")));
    // A name with "#" is stored without it, so it reads back whole.
    const QString neu = Spaltensets::eintrag(QStringLiteral("na#me"), definition);
    QCOMPARE(Spaltensets::name(neu), QStringLiteral("name"));
    QCOMPARE(Spaltensets::definition(neu), definition);
}

// The set named "Form" supplies the fields. Its name is matched whole and without regard to case,
// the first match wins, and without a match the result is "*", which selects all columns in SQL.
void TestSpaltensets::formSet_data()
{
    QTest::addColumn<QStringList>("sets");
    QTest::addColumn<QString>("felder");

    QTest::newRow("none") << QStringList({ "Standard#TIRSOID,HRSTID,TYP" }) << "*";
    QTest::newRow("empty") << QStringList() << "*";
    QTest::newRow("Form") << QStringList({ "Standard#A,B,C", "Form#A,B,D" }) << "A,B,D";
    QTest::newRow("lower case") << QStringList({ "form#A,B,E" }) << "A,B,E";
    QTest::newRow("upper case, first wins")
            << QStringList({ "FORM#A,B,F", "Form#A,B,G" }) << "A,B,F";
    QTest::newRow("name must match whole") << QStringList({ "Formular#A,B,H" }) << "*";
}

void TestSpaltensets::formSet()
{
    QFETCH(QStringList, sets);
    QFETCH(QString, felder);
    QCOMPARE(Spaltensets::formFelder(sets), felder);
}

void TestSpaltensets::headerMenuEntries()
{
    // The action has no parent and lives on the stack. It is declared before the menu, so the menu
    // is destroyed first.
    QAction anpassen(QStringLiteral("&Feuerstättenmaske anpassen"), nullptr);
    // The first and third set share one column list under different names, so more than one entry
    // can be current at a time.
    const QStringList sets = { "Kurz#TIRSOID,HRSTID,TYP", "A&B#TIRSOID,HRSTID,DHA",
                               "Gleich#TIRSOID,HRSTID,TYP" };
    const std::unique_ptr<QMenu> menu(
            MainWindow::spaltensetMenue(&anpassen, sets, QStringLiteral("TIRSOID,HRSTID,TYP")));
    // Without a parent the menu belongs to the caller alone, here the unique_ptr.
    QVERIFY(!menu->parent());
    const QList<QAction *> eintraege = menu->actions();
    // One customise action, one separator and three sets.
    QCOMPARE(eintraege.size(), 5);
    QCOMPARE(eintraege.at(0), &anpassen);
    QVERIFY(eintraege.at(1)->isSeparator());
    // "&" is shown as typed, not read as a shortcut mark.
    QCOMPARE(eintraege.at(3)->text(), QStringLiteral("A&&B"));
    // Qt derives iconText from the text with the shortcut marks removed, so the doubled "&" comes
    // back as the single one of the stored name.
    QCOMPARE(eintraege.at(3)->iconText(), QStringLiteral("A&B"));
    const QStringList namen = { "Kurz", "A&B", "Gleich" };
    for (int i = 0; i < 3; ++i) {
        // The sets start at position 2, after the customise action and the separator. Each entry
        // carries its column list as data, which tells what to apply without looking up the name.
        const QAction *a = eintraege.at(i + 2);
        QCOMPARE(a->iconText(), namen.at(i));
        QCOMPARE(a->data().toString(), Spaltensets::definition(sets.at(i)));
        QCOMPARE(a->toolTip(), Spaltensets::definition(sets.at(i)));
        // Both sets with the current list are marked.
        QCOMPARE(!a->icon().isNull(), i != 1);
    }
    // QIcon has no comparison operator, so both icons are drawn at the same size and compared as
    // images.
    const QImage mark = eintraege.at(2)->icon().pixmap(16, 16).toImage();
    QCOMPARE(mark, QIcon(QStringLiteral(":/images/endturn.png")).pixmap(16, 16).toImage());
}

void TestSpaltensets::headerMenuWithoutSets()
{
    Fenster f;
    QVERIFY(f.oeffnen(fixture->path()));
    // The list is emptied after the window has opened, so the menu has to read it when it is
    // shown. With no sets there must be no dangling separator either.
    Einstellungen::instance()->geraeteFelderList.clear();
    kopfmenueOeffnen(f.tabelle("tableGeraete"));
    QCOMPARE(f.menues, 1);
    QCOMPARE(f.menueTexte, QStringList({ "&Feuerstättenmaske anpassen" }));
}

// Both new lists keep the two id columns in front and change what follows, so the same checks for
// hidden columns fit both tables.
void TestSpaltensets::choosingSetChangesColumns_data()
{
    QTest::addColumn<QString>("tabelle");
    QTest::addColumn<QString>("schluessel");
    QTest::addColumn<QString>("anpassen");
    QTest::addColumn<QString>("neu");

    QTest::newRow("appliances") << "tableGeraete" << "geraeteFelder"
                                << "&Feuerstättenmaske anpassen" << "TIRSOID,HRSTID,TYP,BREITE";
    QTest::newRow("values") << "tableAGWerte" << "werteFelder" << "&Kenndatenmaske anpassen"
                            << "WERTEID,GERAET,BEMERKUNG,TW";
}

void TestSpaltensets::choosingSetChangesColumns()
{
    QFETCH(QString, tabelle);
    QFETCH(QString, schluessel);
    QFETCH(QString, anpassen);
    QFETCH(QString, neu);
    Einstellungen *e = Einstellungen::instance();
    const bool geraete = schluessel == QLatin1String("geraeteFelder");
    // These are references into the settings object, so appending changes the real list, and later
    // reads of aktuell see what the window has stored.
    QStringList &sets = geraete ? e->geraeteFelderList : e->werteFelderList;
    QString &aktuell = geraete ? e->geraeteFelder : e->werteFelder;
    const QString vorher = aktuell;
    // The name contains an "&", so this test also takes the escaping through a real menu, where
    // the entry reads "Schmal && kurz".
    sets.append(QStringLiteral("Schmal & kurz#") + neu);

    Fenster f;
    QVERIFY(f.oeffnen(fixture->path()));
    QTableView *view = f.tabelle(tabelle);
    // Confirms the starting point: the table shows the current list before anything is chosen.
    QCOMPARE(spalten(view).join(QLatin1Char(',')), vorher);

    f.wahl = QStringLiteral("Schmal && kurz");
    kopfmenueOeffnen(view);
    QCOMPARE(f.menues, 1);
    QCOMPARE(f.menueTexte,
             QStringList({ anpassen, "-", "Standard+mark", "Schmal && kurz" }));
    // The choice has to reach the settings in memory, the stored value and the table. If one were
    // left out, the columns would be wrong now or after the next start.
    QCOMPARE(aktuell, neu);
    QCOMPARE(gespeichert(schluessel).toString(), neu);
    QCOMPARE(spalten(view).join(QLatin1Char(',')), neu);
    // Columns 0 and 1 are the ids. They must be hidden again after the change, because a new query
    // can bring new columns, while the first real column stays visible.
    QVERIFY(view->isColumnHidden(0));
    QVERIFY(view->isColumnHidden(1));
    QVERIFY(!view->isColumnHidden(2));
    QVERIFY(view->model()->rowCount() > 1);

    // The mark follows the current set; the way back works the same.
    f.wahl = QStringLiteral("Standard");
    kopfmenueOeffnen(view);
    QCOMPARE(f.menueTexte, QStringList({ anpassen, "-", "Standard", "Schmal && kurz+mark" }));
    QCOMPARE(aktuell, vorher);
    QCOMPARE(gespeichert(schluessel).toString(), vorher);
    QCOMPARE(spalten(view).join(QLatin1Char(',')), vorher);
    // Choosing a set must not open the customise dialog.
    QCOMPARE(f.maskenDialoge, 0);
}

// Column 0 is the record id: a stored set without the id columns would make
// an edit write into another record.
void TestSpaltensets::choosingSetWithoutIdColumnsKeepsThemFirst()
{
    Einstellungen *e = Einstellungen::instance();
    e->werteFelderList.append(QStringLiteral("Ohne Id#BEMERKUNG,TW"));

    Fenster f;
    QVERIFY(f.oeffnen(fixture->path()));
    QTableView *view = f.tabelle("tableAGWerte");
    f.wahl = QStringLiteral("Ohne Id");
    kopfmenueOeffnen(view);
    // The set lists just BEMERKUNG and TW. WERTEID and GERAET are put in front before the list is
    // used, and the completed list is also what gets stored.
    const QString erwartet = QStringLiteral("WERTEID,GERAET,BEMERKUNG,TW");
    QCOMPARE(e->werteFelder, erwartet);
    QCOMPARE(gespeichert(QStringLiteral("werteFelder")).toString(), erwartet);
    QCOMPARE(spalten(view).join(QLatin1Char(',')), erwartet);
}

void TestSpaltensets::choosingCurrentSetQueriesNothing()
{
    Einstellungen *e = Einstellungen::instance();
    // A second name for the current list: choosing it changes nothing about the columns.
    e->geraeteFelderList.append(QStringLiteral("Doppelt#") + e->geraeteFelder);
    Fenster f;
    QVERIFY(f.oeffnen(fixture->path()));
    QTableView *view = f.tabelle("tableGeraete");
    const int zeilen = view->model()->rowCount();
    // The row is added behind the window's back. A new query would raise the row count, so an
    // unchanged count below shows that none was run.
    QVERIFY(fixture->exec(QStringLiteral(
            "INSERT INTO Geraete (TirsoId, HRSTID, TYP1) VALUES (25010, 58, 'Zeus')")));

    f.wahl = QStringLiteral("Doppelt");
    kopfmenueOeffnen(view);
    // mid(2) skips the customise action and the separator.
    QCOMPARE(f.menueTexte.mid(2), QStringList({ "Standard+mark", "Doppelt+mark" }));
    QCOMPARE(view->model()->rowCount(), zeilen);
    // The key was never written in this test, so an invalid value shows that the choice did not
    // store anything.
    QVERIFY(!gespeichert(QStringLiteral("geraeteFelder")).isValid());

    // Nothing chosen: nothing happens either.
    f.wahl.clear();
    kopfmenueOeffnen(view);
    QCOMPARE(f.menues, 2);
    QCOMPARE(view->model()->rowCount(), zeilen);
}

// maskenArbeit keeps its default here, so the dialog is opened and cancelled. The entry must lead
// to the dialog of this table, which its title shows, and leave the list alone.
void TestSpaltensets::customiseFromHeaderMenu()
{
    Fenster f;
    QVERIFY(f.oeffnen(fixture->path()));
    const QString vorher = Einstellungen::instance()->werteFelder;
    f.wahl = QStringLiteral("&Kenndatenmaske anpassen");
    kopfmenueOeffnen(f.tabelle("tableAGWerte"));
    QCOMPARE(f.maskenDialoge, 1);
    QCOMPARE(f.maskenTitel, QStringLiteral("Kenndatenmaske anpassen"));
    QCOMPARE(Einstellungen::instance()->werteFelder, vorher);
}

// The field in each row must be missing from the current set, since the test expects it to be
// added at the end.
void TestSpaltensets::customiseAcceptedStoresAndRefreshes_data()
{
    QTest::addColumn<QString>("aktion");
    QTest::addColumn<QString>("tabelle");
    QTest::addColumn<QString>("titel");
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("prefix");

    QTest::newRow("appliances") << "actionGeraetemaske_anpassen" << "tableGeraete"
                                << "Feuerstättenmaske anpassen" << "ARTNR" << "Geraete";
    QTest::newRow("values") << "actionWertemaske_anpassen" << "tableAGWerte"
                            << "Kenndatenmaske anpassen" << "ERFASSDAT" << "Werte";
}

void TestSpaltensets::customiseAcceptedStoresAndRefreshes()
{
    QFETCH(QString, aktion);
    QFETCH(QString, tabelle);
    QFETCH(QString, titel);
    QFETCH(QString, feld);
    QFETCH(QString, prefix);
    Einstellungen *e = Einstellungen::instance();
    const bool geraete = prefix == QLatin1String("Geraete");
    QString &aktuell = geraete ? e->geraeteFelder : e->werteFelder;
    QStringList &sets = geraete ? e->geraeteFelderList : e->werteFelderList;
    const QString vorher = aktuell;
    const QString felderKey = geraete ? "geraeteFelder" : "werteFelder";

    Fenster f;
    QVERIFY(f.oeffnen(fixture->path()));
    // The lambda captures local variables by reference. That works because trigger runs the dialog
    // before this function goes on.
    f.maskenArbeit = [&](dlgViewCustomise *d) {
        // The current set is chosen; its hidden field goes to the end of
        // the visible ones.
        if (d->listWidget->currentRow() != 0)
            return int(QDialog::Rejected);
        // The model of the list view is searched by the displayed name, so the test does not
        // depend on the position of the field.
        const QAbstractItemModel *m = d->listView->model();
        for (int row = 0; row < m->rowCount(); ++row) {
            if (m->index(row, 0).data().toString() == feld)
                QMetaObject::invokeMethod(d, "on_listView_activated",
                                          Q_ARG(QModelIndex, m->index(row, 0)));
        }
        // accept sets the result to Accepted, and returning it makes the window treat the dialog
        // as confirmed.
        d->accept();
        return d->result();
    };
    f.aktion(aktion.toLatin1().constData())->trigger();
    QCOMPARE(f.maskenDialoge, 1);
    QCOMPARE(f.maskenTitel, titel);
    // For a current list A,B and the field C this gives A,B,C: the old order stays and the new
    // column comes last.
    const QString neu = vorher + QLatin1Char(',') + feld;
    QCOMPARE(aktuell, neu);
    // The set keeps its name and gets the new list. If just the current list were updated,
    // choosing "Standard" later would bring the old columns back.
    QCOMPARE(sets, QStringList({ QStringLiteral("Standard#") + neu }));
    QCOMPARE(gespeichert(felderKey).toString(), neu);
    // The sets are stored under the key of the current list with "List" added, for example
    // werteFelderList.
    QCOMPARE(gespeichert(felderKey + QStringLiteral("List")).toStringList(), sets);
    QCOMPARE(spalten(f.tabelle(tabelle)).last(), feld);
}

void TestSpaltensets::customiseCancelledChangesNothing()
{
    Einstellungen *e = Einstellungen::instance();
    const QString vorher = e->geraeteFelder;
    const QStringList setsVorher = e->geraeteFelderList;
    Fenster f;
    QVERIFY(f.oeffnen(fixture->path()));
    // The dialog is changed in two ways, a new set name and an activated field, before it is
    // rejected. Both changes must stay inside the dialog and not reach the settings.
    f.maskenArbeit = [](dlgViewCustomise *d) {
        d->listWidget->item(0)->setText(QStringLiteral("Umbenannt"));
        const QAbstractItemModel *m = d->listView->model();
        QMetaObject::invokeMethod(d, "on_listView_activated", Q_ARG(QModelIndex, m->index(1, 0)));
        d->reject();
        return d->result();
    };
    f.aktion("actionGeraetemaske_anpassen")->trigger();
    QCOMPARE(f.maskenDialoge, 1);
    QCOMPARE(e->geraeteFelder, vorher);
    QCOMPARE(e->geraeteFelderList, setsVorher);
    // Neither key may exist afterwards: cancelling must not even write the old values back.
    QVERIFY(!gespeichert(QStringLiteral("geraeteFelder")).isValid());
    QVERIFY(!gespeichert(QStringLiteral("geraeteFelderList")).isValid());
}

// Creates the QApplication that the menus and windows need and runs the private slots. The moc
// output has to follow the class, since it refers to its definition.
QTEST_MAIN(TestSpaltensets)
#include "tst_spaltensets.moc"
