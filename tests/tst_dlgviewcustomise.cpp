/*
 * Tests the dialog that edits named column sets of the "Geraete" table, driving real widgets and
 * comparing what they show and store. Each test builds a Dialog helper on its own copies of the
 * current column list and the set list, then changes items, field rows or menu choices through it.
 * Sets are strings of the form name#COL,COL. Edits stay in the dialog's list items and field model
 * until accept() writes them to the two caller variables, so tests check both places. Expected
 * field rows come from one constant column list, rearranged by small helpers.
 */
#include "dlgviewcustomise.h"
#include "draglistview.h"
#include "einstellungen.h"
#include "feldermodel.h"
#include "testsupport.h"

#include <QAction>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QtTest>

#include <memory>

namespace {

// These two columns start every stored list but never appear as field rows, so they are missing
// from alleGeraeteSpalten too.
const QStringList geraeteFest = { QStringLiteral("TIRSOID"), QStringLiteral("HRSTID") };

// Every column of the fixture's Geraete table but the fixed ones, in the
// case-sensitive order of the hidden section.
const QStringList alleGeraeteSpalten = {
    "AACHEN",       "ARTNR",        "A_FR",          "BREITE",        "CEZEICHEN",
    "CH_LRV11",     "DHA",          "DINPLUS",       "DINPLUSREGNR",  "DUSSELDORF",
    "FLAG_M",       "FLAG_R",       "HAND",          "HOEHE",         "NORMTYPPR",
    "O_15A",        "PRUEFSTELLE",  "PRUEFSTELLENR", "RAUMLUFTUNABHENGIG", "TIEFE",
    "TIRSOALT",     "TYP",          "TYP1",          "TYP2",          "TYP3",
    "TYPZUSATZ",    "VARIANTE"
};

// Takes the list by value, so the shared constant stays intact. The order of the rest is kept, and
// names that are absent, compared with case, are ignored.
QStringList ohne(QStringList liste, const QStringList &weg)
{
    for (const QString &s : weg)
        liste.removeAll(s);
    return liste;
}

// The dialog on the caller's lists, its menus answered by the test.
struct Dialog
{
    // The dialog receives pointers to aktuell and sets, so both are declared before d: members are
    // destroyed in reverse order, and the dialog goes first. Those pointers and the menu lambda's
    // captured this also mean that a Dialog must stay where it was built.
    QString aktuell;
    QStringList sets;
    std::unique_ptr<dlgViewCustomise> d;
    // Counts the menus requested. Zero shows that the slot returned before it came to a menu.
    int menues = 0;
    QStringList menueTexte;
    int wahl = 0; // data of the entry to choose, 0 = none

    Dialog(const QString &aktuellesSet, const QStringList &setListe)
        : aktuell(aktuellesSet), sets(setListe)
    {
        d.reset(new dlgViewCustomise(QStringLiteral("Geraete"), &aktuell, &sets, geraeteFest));
        // Stands in for showing the menu, which would wait for a user. The texts are cleared on
        // each call, so menueTexte describes the latest menu only. An entry without integer data
        // reads as 0 and would match wahl 0, so "none" relies on the entries having nonzero data.
        d->menueAusfuehren = [this](QMenu *menu, const QPoint &) -> QAction * {
            ++menues;
            menueTexte.clear();
            QAction *gewaehlt = nullptr;
            for (QAction *a : menu->actions()) {
                menueTexte.append(a->text());
                if (a->data().toInt() == wahl)
                    gewaehlt = a;
            }
            return gewaehlt;
        };
        // Item rectangles and key events need a laid out, visible window. If it is not exposed in
        // time there is only a warning, and the test runs on.
        d->show();
        if (!QTest::qWaitForWindowExposed(d.get()))
            qWarning("dialog not exposed");
    }
    QListWidget *liste() const { return d->listWidget; }
    // Null if the view has no model or one of another class. zeilen() copes with that, while the
    // other callers use the pointer directly.
    FelderModel *felder() const { return qobject_cast<FelderModel *>(d->listView->model()); }
    QStringList namen() const
    {
        QStringList result;
        for (int i = 0; i < liste()->count(); ++i)
            result.append(liste()->item(i)->text());
        return result;
    }
    QStringList zeilen() const
    {
        QStringList result;
        for (int row = 0; felder() && row < felder()->rowCount(); ++row)
            result.append(felder()->index(row, 0).data().toString());
        return result;
    }
    // Makes the row current, which saves the fields of the set being left and loads those of the
    // new one.
    void waehlen(int row) const { liste()->setCurrentRow(row); }
    // Activates a field row as Return in the field list does.
    void aktivieren(int row) const
    {
        // The key press acts on the current index, so the row must become current first.
        d->listView->setCurrentIndex(felder()->index(row, 0));
        QTest::keyClick(d->listView, Qt::Key_Return);
    }
    // Calls the slot by its name at run time, so renaming the slot still compiles but nothing is
    // invoked. The position is the centre of the item in viewport coordinates. The current row is
    // not touched, so the menu can be asked for on a set other than the one being edited.
    void kontextmenue(int row, int eintrag)
    {
        wahl = eintrag;
        const QRect rect = liste()->visualItemRect(liste()->item(row));
        QMetaObject::invokeMethod(d.get(), "on_listWidget_customContextMenuRequested",
                                  Q_ARG(QPoint, rect.center()));
    }
};

// Both headings are present even when a section is empty: with nothing visible they stand in rows
// 0 and 1, followed by the 27 hidden columns, 29 rows in all.
QStringList mitKopf(const QStringList &sichtbar, const QStringList &versteckt)
{
    return QStringList({ "Sichtbare Felder" }) + sichtbar + QStringList({ "Versteckte Felder" })
            + versteckt;
}

} // namespace

// Qt Test runs the private slots in the order of declaration, with initTestCase() once at the
// start and init() and cleanup() around every test function and every data row. A slot ending in
// _data supplies the rows for the slot of the same name.
class TestDlgViewCustomise : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::initEnvironment(); }
    void init();
    // The Dialog is local to the test function, so it is already destroyed when the database goes.
    void cleanup() { fixture.reset(); }

    void formAndTitle();
    void openingChoosesMatchingSet_data();
    void openingChoosesMatchingSet();
    void fieldRowsOfASet();
    void unknownColumnListsEverythingHidden();
    void activationMovesBetweenSections_data();
    void activationMovesBetweenSections();
    void returnInFieldListKeepsDialogOpen();
    void renamingPlaceholderAddsNewOne();
    void hashIsDroppedFromNames_data();
    void hashIsDroppedFromNames();
    void newSetWithoutFieldsIsNotStored();
    void duplicateCopiesStoredList();
    void deleteRemovesSet();
    void placeholderHasNoMenu();
    void switchingSetSavesFields();
    void okWritesCurrentListAndSets();
    void emptiedSetIsDroppedAndCurrentKept();
    void cancelLeavesListsUnchanged();
    void focusDoesNotChooseASet();
    void dropAboveFirstHeadingRefused();
    void dropBetweenFieldsStoredAsShown();

private:
    std::unique_ptr<TestSupport::FixtureDatabase> fixture;
};

// New settings and a new database for each data row keep one row's changes from reaching the next.
void TestDlgViewCustomise::init()
{
    TestSupport::freshEinstellungen();
    fixture.reset(new TestSupport::FixtureDatabase);
}

void TestDlgViewCustomise::formAndTitle()
{
    Dialog f(QString(), {});
    QCOMPARE(f.d->objectName(), QStringLiteral("dlgViewCustomise"));
    QCOMPARE(f.d->size(), QSize(495, 505));
    QCOMPARE(f.d->windowTitle(), QStringLiteral("Dialog"));
    QCOMPARE(f.d->pushButtonOK->text(), QStringLiteral("OK"));
    QCOMPARE(f.d->pushButtonAbbrechen->text(), QStringLiteral("Abbrechen"));
    QCOMPARE(f.liste()->spacing(), 3);
    QVERIFY(f.liste()->isSelectionRectVisible());
    QCOMPARE(f.d->listView->spacing(), 2);
    QCOMPARE(f.d->listView->dragDropMode(), QAbstractItemView::InternalMove);
    QCOMPARE(f.d->listView->selectionMode(), QAbstractItemView::ExtendedSelection);
    // returnInFieldListKeepsDialogOpen() tests the behaviour that goes with this switch.
    QVERIFY(f.d->listView->swallowReturn);
    QCOMPARE(f.liste()->contextMenuPolicy(), Qt::CustomContextMenu);
    // Without any stored set the list still holds the placeholder "*", which is renamed to create
    // a set.
    QCOMPARE(f.namen(), QStringList({ "*" }));
    QVERIFY(f.liste()->item(0)->flags() & Qt::ItemIsEditable);
}

void TestDlgViewCustomise::openingChoosesMatchingSet_data()
{
    QTest::addColumn<QString>("aktuell");
    QTest::addColumn<QStringList>("sets");
    QTest::addColumn<int>("gewaehlt");

    const QStringList sets = { "Kurz#TIRSOID,HRSTID,TYP", "Mass#TIRSOID,HRSTID,BREITE,TIEFE",
                               "Auch kurz#TIRSOID,HRSTID,TYP" };
    QTest::newRow("match") << "TIRSOID,HRSTID,BREITE,TIEFE" << sets << 1;
    // Rows 0 and 2 hold the same list, and the later one is expected to win.
    QTest::newRow("later of two") << "TIRSOID,HRSTID,TYP" << sets << 2;
    // Choosing the set compares the text exactly, although the columns themselves are found
    // regardless of case, as fieldRowsOfASet() shows.
    QTest::newRow("case counts") << "TIRSOID,HRSTID,typ" << sets << -1;
    QTest::newRow("none") << "TIRSOID,HRSTID,HOEHE" << sets << -1;
}

void TestDlgViewCustomise::openingChoosesMatchingSet()
{
    QFETCH(QString, aktuell);
    QFETCH(QStringList, sets);
    QFETCH(int, gewaehlt);
    Dialog f(aktuell, sets);
    QCOMPARE(f.namen(), QStringList({ "Kurz", "Mass", "Auch kurz", "*" }));
    QCOMPARE(f.liste()->currentRow(), gewaehlt);
    // With no matching set the field list is completely empty, without even the headings.
    if (gewaehlt < 0) {
        QCOMPARE(f.felder()->rowCount(), 0);
        return;
    }
    QVERIFY(f.liste()->item(gewaehlt)->isSelected());
    // The item's user role holds only the column list, the part after the '#' of the stored
    // string.
    QCOMPARE(f.liste()->item(gewaehlt)->data(Qt::UserRole).toString(), aktuell);
    QCOMPARE(f.zeilen().at(0), QStringLiteral("Sichtbare Felder"));
}

// "typ" and "Breite" are found as TYP and BREITE and shown with the table's spelling. Visible
// fields keep the order of the set, while hidden ones are sorted.
void TestDlgViewCustomise::fieldRowsOfASet()
{
    Dialog f("TIRSOID,HRSTID,typ,Breite", { "Eins#TIRSOID,HRSTID,typ,Breite" });
    QCOMPARE(f.zeilen(),
             mitKopf({ "TYP", "BREITE" }, ohne(alleGeraeteSpalten, { "TYP", "BREITE" })));
    FelderModel *m = f.felder();
    QCOMPARE(m->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Fieldname"));
    // The second heading follows the first heading and the two visible fields: 1 + 2 = 3.
    const int versteckt = 3;
    for (int row = 0; row < m->rowCount(); ++row) {
        const QModelIndex index = m->index(row, 0);
        const bool kopf = row == 0 || row == versteckt;
        // This role tells the row kinds apart: 0 for a heading, 1 for a field.
        QCOMPARE(index.data(Qt::UserRole + 1).toInt(), kopf ? 0 : 1);
        const Qt::ItemFlags flags = m->flags(index);
        QVERIFY(!(flags & Qt::ItemIsEditable));
        // No row accepts a drop onto itself, so a dragged field can only land between rows.
        // Headings cannot be dragged either, which keeps the two sections in place.
        QVERIFY(!(flags & Qt::ItemIsDropEnabled));
        QCOMPARE(bool(flags & Qt::ItemIsDragEnabled), !kopf);
        if (kopf) {
            QCOMPARE(index.data(Qt::TextAlignmentRole).toInt(), int(Qt::AlignCenter));
            QCOMPARE(index.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::lightGray));
            QCOMPARE(index.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::blue));
        }
    }
}

// The set is still chosen because its text equals the current list. Its only name besides the
// fixed ones matches no column, so the visible section is empty.
void TestDlgViewCustomise::unknownColumnListsEverythingHidden()
{
    Dialog f("TIRSOID,HRSTID,GIBTESNICHT", { "Kaputt#TIRSOID,HRSTID,GIBTESNICHT" });
    QCOMPARE(f.liste()->currentRow(), 0);
    QCOMPARE(f.zeilen(), mitKopf({}, alleGeraeteSpalten));
}

void TestDlgViewCustomise::activationMovesBetweenSections_data()
{
    QTest::addColumn<int>("zeile");
    QTest::addColumn<QStringList>("danach");

    // The rows before activation are 0 heading, 1 TYP, 2 BREITE, 3 heading, and 4 AACHEN to 28
    // VARIANTE.
    QTest::newRow("visible to its hidden place") << 1 << QStringList({ "BREITE" });
    QTest::newRow("last visible to its hidden place") << 2 << QStringList({ "TYP" });
    QTest::newRow("first hidden to end of visible")
            << 4 << QStringList({ "TYP", "BREITE", "AACHEN" });
    QTest::newRow("last hidden to end of visible")
            << 28 << QStringList({ "TYP", "BREITE", "VARIANTE" });
    QTest::newRow("heading does nothing") << 0 << QStringList({ "TYP", "BREITE" });
    QTest::newRow("second heading does nothing") << 3 << QStringList({ "TYP", "BREITE" });
}

void TestDlgViewCustomise::activationMovesBetweenSections()
{
    QFETCH(int, zeile);
    QFETCH(QStringList, danach);
    Dialog f("TIRSOID,HRSTID,TYP,BREITE", { "Eins#TIRSOID,HRSTID,TYP,BREITE" });
    // 27 columns and two headings.
    QCOMPARE(f.felder()->rowCount(), 29);
    f.aktivieren(zeile);
    QCOMPARE(f.felder()->sichtbareFelder(), danach);
    // Also checks the sorted place of a field that was hidden: TYP goes back between TIRSOALT and
    // TYP1.
    QCOMPARE(f.zeilen(),
             mitKopf(danach, ohne(alleGeraeteSpalten, danach)));
    // The activated place is current and selected, now holding a neighbour.
    QCOMPARE(f.d->listView->currentIndex().row(), zeile);
    // The place may now hold a heading, for which the selection is not compared. Hiding BREITE
    // from row 2 moves the second heading up to row 2, and showing AACHEN from row 4 moves it down
    // to row 4. Row 1 then holds BREITE and row 28 TYPZUSATZ, so those two cases check the
    // selection.
    if (f.felder()->index(zeile, 0).data(Qt::UserRole + 1).toInt() == 1) {
        QCOMPARE(f.d->listView->selectionModel()->selectedIndexes(),
                 QModelIndexList({ f.felder()->index(zeile, 0) }));
    }
}

void TestDlgViewCustomise::returnInFieldListKeepsDialogOpen()
{
    Dialog f("TIRSOID,HRSTID,TYP", { "Eins#TIRSOID,HRSTID,TYP" });
    f.aktivieren(1);
    // Visibility is the telling check, since Rejected is also the result of a dialog that was
    // never closed.
    QVERIFY(f.d->isVisible());
    QCOMPARE(f.d->result(), int(QDialog::Rejected));
    QCOMPARE(f.aktuell, QStringLiteral("TIRSOID,HRSTID,TYP"));
}

void TestDlgViewCustomise::renamingPlaceholderAddsNewOne()
{
    Dialog f(QString(), { "Eins#TIRSOID,HRSTID,TYP" });
    // With one stored set, row 1 is the placeholder. Changing its text makes it a set and appends
    // a fresh "*", so further sets can be added the same way.
    f.liste()->item(1)->setText(QStringLiteral("Neu"));
    QCOMPARE(f.namen(), QStringList({ "Eins", "Neu", "*" }));
    QVERIFY(f.liste()->item(2)->flags() & Qt::ItemIsEditable);
    // Renaming another set adds nothing.
    f.liste()->item(0)->setText(QStringLiteral("Erstes"));
    QCOMPARE(f.namen(), QStringList({ "Erstes", "Neu", "*" }));
}

void TestDlgViewCustomise::hashIsDroppedFromNames_data()
{
    QTest::addColumn<int>("zeile");
    QTest::addColumn<QString>("eingabe");
    QTest::addColumn<QStringList>("namen");
    QTest::addColumn<QStringList>("gespeichert");

    // '#' separates name and columns in the stored string, so one inside a name would move the
    // split. "na#me#list" becomes "namelist".
    QTest::newRow("existing set") << 0 << "na#me#list" << QStringList({ "namelist", "*" })
                                  << QStringList({ "namelist#TIRSOID,HRSTID,TYP" });
    // The renamed placeholder has no fields yet, so it shows in the list but is not stored.
    QTest::newRow("placeholder") << 1 << "ne#u" << QStringList({ "Eins", "neu", "*" })
                                 << QStringList({ "Eins#TIRSOID,HRSTID,TYP" });
    QTest::newRow("other characters kept")
            << 0 << "A&B, *x*" << QStringList({ "A&B, *x*", "*" })
            << QStringList({ "A&B, *x*#TIRSOID,HRSTID,TYP" });
}

void TestDlgViewCustomise::hashIsDroppedFromNames()
{
    QFETCH(int, zeile);
    QFETCH(QString, eingabe);
    QFETCH(QStringList, namen);
    QFETCH(QStringList, gespeichert);
    Dialog f("TIRSOID,HRSTID,TYP", { "Eins#TIRSOID,HRSTID,TYP" });
    f.liste()->item(zeile)->setText(eingabe);
    // Checked before accept(), because the '#' is removed as soon as the text changes.
    QCOMPARE(f.namen(), namen);
    f.d->accept();
    QCOMPARE(f.sets, gespeichert);
}

void TestDlgViewCustomise::newSetWithoutFieldsIsNotStored()
{
    Dialog f("TIRSOID,HRSTID,TYP", { "Eins#TIRSOID,HRSTID,TYP" });
    // Renaming row 1 appends a new placeholder as row 2, which the next line renames in turn.
    f.liste()->item(1)->setText(QStringLiteral("Leer"));
    f.liste()->item(2)->setText(QStringLiteral("Voll"));
    f.waehlen(1); // Leer: all columns hidden, nothing moved
    QCOMPARE(f.zeilen(), mitKopf({}, alleGeraeteSpalten));
    f.waehlen(2); // Voll
    // HOEHE is looked up by name because its row depends on how many fields are visible.
    f.aktivieren(f.zeilen().indexOf(QStringLiteral("HOEHE")));
    f.d->accept();
    QCOMPARE(f.sets, QStringList({ "Eins#TIRSOID,HRSTID,TYP", "Voll#TIRSOID,HRSTID,HOEHE" }));
    // The set that is current on OK, here Voll, supplies the caller's current list, with the fixed
    // columns put in front.
    QCOMPARE(f.aktuell, QStringLiteral("TIRSOID,HRSTID,HOEHE"));
}

void TestDlgViewCustomise::duplicateCopiesStoredList()
{
    Dialog f("TIRSOID,HRSTID,TYP", { "Eins#TIRSOID,HRSTID,TYP", "Zwei#TIRSOID,HRSTID,DHA" });
    // A change since the set became current is not yet in its item.
    f.aktivieren(f.zeilen().indexOf(QStringLiteral("BREITE")));
    // The copy is made from the item's stored list, so it lacks the BREITE just added. It is
    // inserted directly below its original.
    f.kontextmenue(0, 1);
    QCOMPARE(f.menues, 1);
    QCOMPARE(f.menueTexte, QStringList({ "Eintrag duplizieren", "Eintrag löschen" }));
    QCOMPARE(f.namen(), QStringList({ "Eins", "Eins", "Zwei", "*" }));
    QCOMPARE(f.liste()->item(1)->data(Qt::UserRole).toString(),
             QStringLiteral("TIRSOID,HRSTID,TYP"));
    // The same flags mean that the copy can be renamed like any other set.
    QCOMPARE(f.liste()->item(1)->flags(), f.liste()->item(0)->flags());
    f.d->accept();
    // The pending change belongs to the original, which stayed current, and is saved to it on
    // accept().
    QCOMPARE(f.sets, QStringList({ "Eins#TIRSOID,HRSTID,TYP,BREITE", "Eins#TIRSOID,HRSTID,TYP",
                                   "Zwei#TIRSOID,HRSTID,DHA" }));
}

void TestDlgViewCustomise::deleteRemovesSet()
{
    Dialog f("TIRSOID,HRSTID,TYP", { "Eins#TIRSOID,HRSTID,TYP", "Zwei#TIRSOID,HRSTID,DHA" });
    // Deletes Zwei while Eins is current, so the field list keeps its set.
    f.kontextmenue(1, 2);
    QCOMPARE(f.namen(), QStringList({ "Eins", "*" }));
    // Choosing nothing changes nothing.
    f.kontextmenue(0, 0);
    // The second menu was shown too, but no entry was chosen.
    QCOMPARE(f.menues, 2);
    QCOMPARE(f.namen(), QStringList({ "Eins", "*" }));
    f.d->accept();
    QCOMPARE(f.sets, QStringList({ "Eins#TIRSOID,HRSTID,TYP" }));
    QCOMPARE(f.aktuell, QStringLiteral("TIRSOID,HRSTID,TYP"));
}

void TestDlgViewCustomise::placeholderHasNoMenu()
{
    Dialog f(QString(), { "Eins#TIRSOID,HRSTID,TYP" });
    // Entry 1 would duplicate the row if a menu came up, so the unchanged names confirm that
    // nothing ran.
    f.kontextmenue(1, 1);
    QCOMPARE(f.menues, 0);
    QCOMPARE(f.namen(), QStringList({ "Eins", "*" }));
    // Below the entries there is no item either.
    QMetaObject::invokeMethod(f.d.get(), "on_listWidget_customContextMenuRequested",
                              Q_ARG(QPoint, QPoint(5, f.liste()->viewport()->height() - 2)));
    QCOMPARE(f.menues, 0);
}

void TestDlgViewCustomise::switchingSetSavesFields()
{
    Dialog f("TIRSOID,HRSTID,TYP", { "Eins#TIRSOID,HRSTID,TYP", "Zwei#TIRSOID,HRSTID,DHA" });
    f.aktivieren(f.zeilen().indexOf(QStringLiteral("BREITE")));
    // The item keeps its old list while its fields are edited. The new list is written to it when
    // another set becomes current.
    QCOMPARE(f.liste()->item(0)->data(Qt::UserRole).toString(),
             QStringLiteral("TIRSOID,HRSTID,TYP"));
    f.waehlen(1);
    QCOMPARE(f.liste()->item(0)->data(Qt::UserRole).toString(),
             QStringLiteral("TIRSOID,HRSTID,TYP,BREITE"));
    QCOMPARE(f.felder()->sichtbareFelder(), QStringList({ "DHA" }));
    f.waehlen(0);
    QCOMPARE(f.felder()->sichtbareFelder(), QStringList({ "TYP", "BREITE" }));
    // Nothing reaches the caller before OK.
    QCOMPARE(f.sets, QStringList({ "Eins#TIRSOID,HRSTID,TYP", "Zwei#TIRSOID,HRSTID,DHA" }));
}

void TestDlgViewCustomise::okWritesCurrentListAndSets()
{
    // The stored list ends at the second '#'. Otherwise the last name would be "dha#alt", which is
    // no column, and DHA would not be visible.
    Dialog f("TIRSOID,HRSTID,TYP", { "Eins#TIRSOID,HRSTID,TYP", "Zwei#TIRSOID,HRSTID,dha#alt" });
    f.waehlen(1);
    f.aktivieren(f.zeilen().indexOf(QStringLiteral("TIEFE")));
    QTest::mouseClick(f.d->pushButtonOK, Qt::LeftButton);
    QCOMPARE(f.d->result(), int(QDialog::Accepted));
    // The stored list is rebuilt from the field list: upper case, fixed first.
    QCOMPARE(f.aktuell, QStringLiteral("TIRSOID,HRSTID,DHA,TIEFE"));
    QCOMPARE(f.sets, QStringList({ "Eins#TIRSOID,HRSTID,TYP", "Zwei#TIRSOID,HRSTID,DHA,TIEFE" }));
}

void TestDlgViewCustomise::emptiedSetIsDroppedAndCurrentKept()
{
    Dialog f("TIRSOID,HRSTID,TYP", { "Eins#TIRSOID,HRSTID,TYP", "Zwei#TIRSOID,HRSTID,DHA" });
    // Row 1 is TYP, the only visible field of Eins, so the set is left without any.
    f.aktivieren(1);
    QCOMPARE(f.felder()->sichtbareFelder(), QStringList());
    f.d->accept();
    // An empty set does not replace the caller's list. That list now matches no stored set, so
    // opening the dialog on these values would choose none.
    QCOMPARE(f.aktuell, QStringLiteral("TIRSOID,HRSTID,TYP"));
    QCOMPARE(f.sets, QStringList({ "Zwei#TIRSOID,HRSTID,DHA" }));
}

void TestDlgViewCustomise::cancelLeavesListsUnchanged()
{
    const QStringList sets = { "Eins#TIRSOID,HRSTID,TYP", "Zwei#TIRSOID,HRSTID,DHA" };
    Dialog f("TIRSOID,HRSTID,TYP", sets);
    // Makes one change of each kind, a field, a deletion and a new name, and then checks that none
    // of them reaches the caller.
    f.aktivieren(f.zeilen().indexOf(QStringLiteral("BREITE")));
    f.kontextmenue(1, 2);
    f.liste()->item(0)->setText(QStringLiteral("Umbenannt"));
    QTest::mouseClick(f.d->pushButtonAbbrechen, Qt::LeftButton);
    QCOMPARE(f.d->result(), int(QDialog::Rejected));
    QCOMPARE(f.aktuell, QStringLiteral("TIRSOID,HRSTID,TYP"));
    QCOMPARE(f.sets, sets);
}

void TestDlgViewCustomise::focusDoesNotChooseASet()
{
    const QStringList sets = { "Eins#TIRSOID,HRSTID,TYP", "Zwei#TIRSOID,HRSTID,DHA" };
    // HOEHE matches neither set, so the dialog opens without a current item.
    Dialog f("TIRSOID,HRSTID,HOEHE", sets);
    f.d->activateWindow();
    // A widget has the focus only in the active window, so hasFocus() below depends on this.
    QVERIFY(QTest::qWaitForWindowActive(f.d.get()));
    // The focus is put elsewhere first, so that the list really receives a focus event.
    f.d->pushButtonOK->setFocus();
    f.liste()->setFocus(Qt::TabFocusReason);
    QVERIFY(f.liste()->hasFocus());
    // An item view normally makes its first item current when it gains the focus. Here that would
    // load Eins, and accept() would then replace the caller's list with that of Eins.
    QCOMPARE(f.liste()->currentItem(), nullptr);
    QCOMPARE(f.felder()->rowCount(), 0);
    f.d->accept();
    QCOMPARE(f.aktuell, QStringLiteral("TIRSOID,HRSTID,HOEHE"));
    QCOMPARE(f.sets, sets);
}

void TestDlgViewCustomise::dropAboveFirstHeadingRefused()
{
    Dialog f("TIRSOID,HRSTID,TYP,BREITE", { "Eins#TIRSOID,HRSTID,TYP,BREITE" });
    FelderModel *m = f.felder();
    const QStringList vorher = f.zeilen();
    // mimeData() hands the object to the caller, hence the unique_ptr. Row 2 is BREITE.
    const std::unique_ptr<QMimeData> mime(m->mimeData({ m->index(2, 0) }));
    // A field above the first heading would belong to neither section.
    QVERIFY(!m->canDropMimeData(mime.get(), Qt::MoveAction, 0, 0, QModelIndex()));
    QVERIFY(!m->dropMimeData(mime.get(), Qt::MoveAction, 0, 0, QModelIndex()));
    // Onto an item would make a child row that the list does not show.
    QVERIFY(!m->canDropMimeData(mime.get(), Qt::MoveAction, -1, -1, m->index(1, 0)));
    QVERIFY(!m->dropMimeData(mime.get(), Qt::MoveAction, -1, -1, m->index(1, 0)));
    QCOMPARE(f.zeilen(), vorher);
    QVERIFY(m->canDropMimeData(mime.get(), Qt::MoveAction, 1, 0, QModelIndex()));
    // Row -1 without a parent is a drop on the empty area below the rows, which is allowed.
    QVERIFY(m->canDropMimeData(mime.get(), Qt::MoveAction, -1, -1, QModelIndex()));
    f.d->accept();
    QCOMPARE(f.aktuell, QStringLiteral("TIRSOID,HRSTID,TYP,BREITE"));
}

void TestDlgViewCustomise::dropBetweenFieldsStoredAsShown()
{
    Dialog f("TIRSOID,HRSTID,TYP,BREITE", { "Eins#TIRSOID,HRSTID,TYP,BREITE" });
    FelderModel *m = f.felder();
    // BREITE to the top of the visible section, then the original row goes,
    // as the field list does after a move.
    const std::unique_ptr<QMimeData> mime(m->mimeData({ m->index(2, 0) }));
    QVERIFY(m->dropMimeData(mime.get(), Qt::MoveAction, 1, 0, QModelIndex()));
    // Inserting at row 1 pushed the original BREITE from row 2 to row 3.
    QVERIFY(m->removeRow(3));
    QCOMPARE(f.zeilen(),
             mitKopf({ "BREITE", "TYP" }, ohne(alleGeraeteSpalten, { "TYP", "BREITE" })));
    // The dropped row is a field like before.
    QCOMPARE(m->index(1, 0).data(Qt::UserRole + 1).toInt(), 1);
    QCOMPARE(m->flags(m->index(1, 0)), m->flags(m->index(2, 0)));
    // A hidden field dropped into the visible section becomes visible.
    const int hoehe = f.zeilen().indexOf(QStringLiteral("HOEHE"));
    // The row number was taken before the drop. Inserting at row 2, above it, moves the original
    // HOEHE down by one, from 16 to 17, hence hoehe + 1 below.
    const std::unique_ptr<QMimeData> mime2(m->mimeData({ m->index(hoehe, 0) }));
    QVERIFY(m->dropMimeData(mime2.get(), Qt::MoveAction, 2, 0, QModelIndex()));
    QVERIFY(m->removeRow(hoehe + 1));
    f.d->accept();
    // The stored order is the order of the rows: BREITE, then HOEHE dropped at row 2, then TYP.
    QCOMPARE(f.aktuell, QStringLiteral("TIRSOID,HRSTID,BREITE,HOEHE,TYP"));
    QCOMPARE(f.sets, QStringList({ "Eins#TIRSOID,HRSTID,BREITE,HOEHE,TYP" }));
}

// Supplies main() with the application object that widgets need. The .moc include must follow
// because the Q_OBJECT class is defined in a source file, not in a header.
QTEST_MAIN(TestDlgViewCustomise)
#include "tst_dlgviewcustomise.moc"
