/*
 * Drives a main window through its three edit modes and checks what each does to the edit triggers
 * of the tables, to the icon of the mode action and to the group pane. Fenster sets a mode
 * directly or hands out the action; the tests then read the state back from the views or send
 * mouse and key events. Events need the window shown first, and tests that work on rows open the
 * fixture's database before that. init() builds a new fixture for each run and cleanup() drops it.
 */
#include "einstellungen.h"
#include "mainwindow.h"
#include "testfenster.h"
#include "testsupport.h"

#include <QAction>
#include <QTableView>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include <memory>


namespace {

using Modus = MainWindow::EditierModus;

// QIcon has no comparison of its own, so icons are compared as the 16 x 16 images they render.
// Both sides of a comparison must come through here to have the same size.
QImage bild(const QIcon &icon)
{
    return icon.pixmap(16, 16).toImage();
}

QImage bild(const char *datei)
{
    return bild(QIcon(QString::fromLatin1(datei)));
}

// The test window with the edit-mode switch at hand.
struct Fenster : TestFenster
{
    QAction *modusAktion() const { return aktion("actionEditiermodus"); }
    void modusSetzen(Modus modus) const
    {
        // The call goes by name through the meta-object, so the compiler checks neither the name
        // nor the argument. The type in Q_ARG must be spelled as the slot declares it: otherwise
        // the call fails at run time with a warning, and the mode stays as it was.
        QMetaObject::invokeMethod(w.get(), "setEditierModus",
                                  Q_ARG(MainWindow::EditierModus, modus));
    }
};

// The rows of the first data column marked as members of the current group.
QList<int> gruppenMarken(const QAbstractItemModel *model)
{
    // A null model ends the loop at once and gives an empty list. A cell without a mark counts as
    // 0, since toInt() of an invalid variant is 0.
    QList<int> marken;
    for (int row = 0; model && row < model->rowCount(); ++row)
        marken.append(model->index(row, 2).data(Qt::UserRole).toInt());
    return marken;
}

} // namespace

class TestEditiermodus : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::initEnvironment(); }
    void init();
    void cleanup();

    void modes_data();
    void modes();
    void actionCyclesThroughModes();
    void shortcutCyclesThroughModes();
    void browseModeOpensNoEditor();
    void immediateModeTogglesYesNoOnClick();
    void groupPaneButton_data();
    void groupPaneButton();
    void hidingGroupPaneClearsGroupMarks();

private:
    std::unique_ptr<TestSupport::FixtureDatabase> fixture;
};

// Qt Test calls this before each test function, and again for each data row, so changes made to
// one database do not reach the next run.
void TestEditiermodus::init()
{
    TestSupport::freshEinzelHersteller();
    fixture.reset(new TestSupport::FixtureDatabase);
}

void TestEditiermodus::cleanup()
{
    fixture.reset();
    TestSupport::closeConnections();
}

// The numbers are sums of QAbstractItemView::EditTrigger flags: 22 is double click 2, click on a
// selected cell 4 and any key 16; 31 adds current changed 1 and the edit key 8; 0 opens nothing.
// Mode 2 gives 31 to the data tables but 22 to the manufacturer lists, hence two columns.
void TestEditiermodus::modes_data()
{
    QTest::addColumn<Modus>("modus");
    QTest::addColumn<int>("daten");
    QTest::addColumn<int>("listen");
    QTest::addColumn<QAbstractItemView::DragDropMode>("ziehen");
    QTest::addColumn<QString>("icon");

    // The tables start their own drags, so a drag mode of 3 shows as
    // "accepts drops" in the view.
    QTest::newRow("0 browse") << Modus(0) << 0 << 0 << QAbstractItemView::DropOnly
                              << ":/images/editclear0.png";
    QTest::newRow("1 edit") << Modus(1) << 22 << 22 << QAbstractItemView::DropOnly
                            << ":/images/editclear1.png";
    QTest::newRow("2 edit at once") << Modus(2) << 31 << 22 << QAbstractItemView::NoDragDrop
                                    << ":/images/editclear2.png";
    QTest::newRow("other value as 0") << Modus(7) << 0 << 0 << QAbstractItemView::DropOnly
                                      << ":/images/editclear0.png";
}

void TestEditiermodus::modes()
{
    QFETCH(Modus, modus);
    QFETCH(int, daten);
    QFETCH(int, listen);
    QFETCH(QAbstractItemView::DragDropMode, ziehen);
    QFETCH(QString, icon);
    Fenster f;
    // Start from another mode so that every value is really set.
    f.modusSetzen(modus == Modus(1) ? Modus(2) : Modus(1));
    f.modusSetzen(modus);
    for (const char *name : { "tableGeraete", "tableAGWerte", "tableFRTypen", "tableBaustoffe" })
        QCOMPARE(int(f.tabelle(name)->editTriggers()), daten);
    for (const char *name : { "tableHersteller", "tableFRHersteller" })
        QCOMPARE(int(f.tabelle(name)->editTriggers()), listen);
    for (const char *name : { "tableGeraete", "tableAGWerte" }) {
        QCOMPARE(f.tabelle(name)->dragDropMode(), ziehen);
        QCOMPARE(f.tabelle(name)->dragEnabled(), false);
    }
    // The Sentrox views are not touched.
    QCOMPARE(f.tabelle("tableViewSentroxGeraete")->editTriggers(),
             QTableView().editTriggers());
    QCOMPARE(bild(f.modusAktion()->icon()), bild(qPrintable(icon)));
}

// A new window stands in mode 1, so the triggers lead on to 2, 0, 1 and 2. The fourth step repeats
// the first and shows that the cycle closes.
void TestEditiermodus::actionCyclesThroughModes()
{
    Fenster f;
    QCOMPARE(bild(f.modusAktion()->icon()), bild(":/images/editclear1.png"));
    const struct
    {
        int daten;
        const char *icon;
    } folge[] = { { 31, ":/images/editclear2.png" },
                  { 0, ":/images/editclear0.png" },
                  { 22, ":/images/editclear1.png" },
                  { 31, ":/images/editclear2.png" } };
    for (const auto &schritt : folge) {
        f.modusAktion()->trigger();
        QCOMPARE(int(f.tabelle("tableAGWerte")->editTriggers()), schritt.daten);
        QCOMPARE(bild(f.modusAktion()->icon()), bild(schritt.icon));
    }
}

void TestEditiermodus::shortcutCyclesThroughModes()
{
    Fenster f;
    QCOMPARE(f.modusAktion()->shortcut(), QKeySequence(QStringLiteral("Alt+Shift+F2")));
    f->show();
    f->activateWindow();
    // Shortcuts work in the active window, so waiting for exposure alone would not be enough here.
    QVERIFY(QTest::qWaitForWindowActive(f.w.get()));
    const int erwartet[] = { 31, 0, 22 };
    for (int daten : erwartet) {
        QTest::keyClick(f.w.get(), Qt::Key_F2, Qt::AltModifier | Qt::ShiftModifier);
        QCOMPARE(int(f.tabelle("tableGeraete")->editTriggers()), daten);
    }
}

void TestEditiermodus::browseModeOpensNoEditor()
{
    Fenster f;
    QVERIFY(f.oeffnen(fixture->path()));
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
    f.modusSetzen(Modus(0));
    QTableView *werte = f.tabelle("tableAGWerte");
    const QModelIndex zelle = werte->model()->index(1, 2);
    // The same point serves both modes. The double click in mode 1 at the end therefore also
    // proves that the earlier events really hit this cell.
    const QPoint mitte = werte->visualRect(zelle).center();
    QTest::mouseClick(werte->viewport(), Qt::LeftButton, Qt::NoModifier, mitte);
    QTest::mouseDClick(werte->viewport(), Qt::LeftButton, Qt::NoModifier, mitte);
    // indexWidget() gives the open editor of a cell, or null when there is none.
    QVERIFY(!werte->indexWidget(zelle));
    // A digit tests the other way in: the any-key trigger of mode 1 would start an editor with it.
    QTest::keyClick(werte, Qt::Key_5);
    QVERIFY(!werte->indexWidget(zelle));

    // The same in mode 1 opens the editor.
    f.modusSetzen(Modus(1));
    QTest::mouseDClick(werte->viewport(), Qt::LeftButton, Qt::NoModifier, mitte);
    QVERIFY(werte->indexWidget(zelle));
}

void TestEditiermodus::immediateModeTogglesYesNoOnClick()
{
    Fenster f;
    QVERIFY(f.oeffnen(fixture->path()));
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
    QTableView *werte = f.tabelle("tableAGWerte");
    QAbstractItemModel *m = werte->model();
    int spalte = -1;
    for (int j = 0; j < m->columnCount(); ++j) {
        if (m->headerData(j, Qt::Horizontal).toString().toUpper() == QLatin1String("DBGESCH"))
            spalte = j;
    }
    // Fails for a column that was not found, left at -1, as well as for columns 0 and 1.
    QVERIFY(spalte > 1);
    // Ties row 1 of the view to the record the query reads. With another row order the later
    // checks would look at a record that was not clicked.
    QCOMPARE(m->index(1, 0).data().toInt(), 70000);
    // The value is read from the database and not from the model, so a toggle counts only once it
    // has been saved.
    const QString abfrage = QStringLiteral("SELECT DBGESCH FROM Werte WHERE WerteId=70000");
    QCOMPARE(fixture->scalar(abfrage).toInt(), 1);

    // Mode 1: a single click on a yes/no cell changes nothing.
    werte->scrollTo(m->index(1, spalte));
    // Computed after scrollTo(), because scrolling moves the cell and a point outside the viewport
    // would miss it.
    QPoint mitte = werte->visualRect(m->index(1, spalte)).center();
    QTest::mouseClick(werte->viewport(), Qt::LeftButton, Qt::NoModifier, mitte);
    QCOMPARE(fixture->scalar(abfrage).toInt(), 1);

    f.modusSetzen(Modus(2));
    QTest::mouseClick(werte->viewport(), Qt::LeftButton, Qt::NoModifier, mitte);
    QCOMPARE(fixture->scalar(abfrage).toInt(), 0);
}

// The second column is the trigger sum expected once the pane is open. Opening changes mode 2
// alone, from 31 to 0.
void TestEditiermodus::groupPaneButton_data()
{
    QTest::addColumn<Modus>("vorher");
    QTest::addColumn<int>("danach");

    QTest::newRow("mode 0 kept") << Modus(0) << 0;
    QTest::newRow("mode 1 kept") << Modus(1) << 22;
    QTest::newRow("mode 2 becomes 0") << Modus(2) << 0;
}

void TestEditiermodus::groupPaneButton()
{
    QFETCH(Modus, vorher);
    QFETCH(int, danach);
    Fenster f;
    auto *knopf = f.kind<QToolButton>("toolButtonShowGruppen");
    auto *gruppen = f.kind<QTreeView>("gruppenView");
    QCOMPARE(knopf->text(), QStringLiteral(">\n>\n>"));
    QVERIFY(gruppen->isHidden());
    f.modusSetzen(vorher);

    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
    QTest::mouseClick(knopf, Qt::LeftButton);
    QVERIFY(gruppen->isVisible());
    QCOMPARE(knopf->text(), QStringLiteral("<\n<\n<"));
    QCOMPARE(int(f.tabelle("tableAGWerte")->editTriggers()), danach);
    if (vorher == Modus(2))
        QCOMPARE(bild(f.modusAktion()->icon()), bild(":/images/editclear0.png"));

    QTest::mouseClick(knopf, Qt::LeftButton);
    QVERIFY(gruppen->isHidden());
    QCOMPARE(knopf->text(), QStringLiteral(">\n>\n>"));
    // Hiding it leaves the mode alone.
    QCOMPARE(int(f.tabelle("tableAGWerte")->editTriggers()), danach);
}

void TestEditiermodus::hidingGroupPaneClearsGroupMarks()
{
    // The manufacturer is picked from the list below, so single-manufacturer mode is switched off
    // before the window is built.
    Einstellungen::instance()->einzelHerstellerModus = false;
    Fenster f;
    QVERIFY(f.oeffnen(fixture->path()));
    auto *hersteller = f.tabelle("tableHersteller");
    hersteller->selectionModel()->setCurrentIndex(hersteller->model()->index(2, 1),
                                                  QItemSelectionModel::ClearAndSelect);
    QCOMPARE(Einstellungen::instance()->herstellerId, 58);
    f->show();
    QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
    auto *knopf = f.kind<QToolButton>("toolButtonShowGruppen");
    knopf->show(); // an open hides it
    QTest::mouseClick(knopf, Qt::LeftButton);
    auto *gruppen = f.kind<QTreeView>("gruppenView");
    QVERIFY(gruppen->isVisible());
    gruppen->selectionModel()->setCurrentIndex(gruppen->model()->index(1, 0), // "neu"
                                               QItemSelectionModel::ClearAndSelect);
    QAbstractItemModel *geraete = f.tabelle("tableGeraete")->model();
    QAbstractItemModel *werte = f.tabelle("tableAGWerte")->model();
    // Appliance rows 0 and 1 and value row 1 belong to the chosen group. After hiding, the lists
    // still have 5 and 4 entries, so the marks go but no row does.
    QCOMPARE(gruppenMarken(geraete), QList<int>({ 1, 1, 0, 0, 0 }));
    QCOMPARE(gruppenMarken(werte), QList<int>({ 0, 1, 0, 0 }));

    QTest::mouseClick(knopf, Qt::LeftButton);
    QVERIFY(!gruppen->selectionModel()->currentIndex().isValid());
    QVERIFY(!gruppen->selectionModel()->hasSelection());
    QCOMPARE(gruppenMarken(geraete), QList<int>({ 0, 0, 0, 0, 0 }));
    QCOMPARE(gruppenMarken(werte), QList<int>({ 0, 0, 0, 0 }));
}

QTEST_MAIN(TestEditiermodus)
#include "tst_editiermodus.moc"
