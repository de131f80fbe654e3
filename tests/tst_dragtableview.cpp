/*
 * Drives a DragTableView with synthetic mouse, key and context-menu events and checks what reaches
 * the model. MenuModel supplies rows and menu entries from a fixture database and records the
 * calls made on it, while TestView records drags and answers menus instead of opening them, so
 * nothing blocks. Tests that need rows create fixture, model and view in that order, so on leaving
 * the view goes first and the database last. setUp() waits until the window is exposed, because
 * cell positions are read from the live layout. View, model and tests share the Einstellungen
 * singleton, which init() renews.
 */
#include "dragtableview.h"
#include "editablesqlquerymodel.h"
#include "einstellungen.h"
#include "testsupport.h"

#include <QAbstractItemModelTester>
#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QScrollBar>
#include <QSignalSpy>
#include <QtTest>

using TestSupport::FixtureDatabase;

// A table model that offers context-menu entries per row and records the
// calls the view makes by name.
class MenuModel : public EditableSqlQueryModel
{
    Q_OBJECT

public:
    using EditableSqlQueryModel::EditableSqlQueryModel;

    // Menu entries by row, each a string of parts split by '#': text, slot name, then optional
    // parts that the tests vary. A row without a key yields an empty list.
    QMap<int, QStringList> entries;
    QList<QList<int>> deleteCalls;
    QList<QList<int>> deriveCalls;
    // The attachment id as it stood while the slot ran, one value per call of either slot. It
    // shows whether the view stored the choice before calling, which a check after the event could
    // not tell.
    QList<int> aufsatzAtCall;
    QList<QModelIndex> clicks;
    QList<QAbstractItemView *> clickViews;
    // -1 matches no real column, so nothing is locked until a test sets it.
    int lockedColumn = -1;

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override
    {
        // Entries hang on column 0 alone, so the view has to ask there whatever column is
        // selected. The tests select cells in columns 1 and 2 and still expect a menu.
        if (role == ContextMenuRole)
            return index.column() == 0 ? QVariant(entries.value(index.row())) : QVariant();
        return EditableSqlQueryModel::data(index, role);
    }

    Qt::ItemFlags flags(const QModelIndex &index) const override
    {
        Qt::ItemFlags result = EditableSqlQueryModel::flags(index);
        if (index.column() == lockedColumn && index.row() == 0)
            result &= ~Qt::ItemIsEditable;
        return result;
    }

    // Re-runs the statement as the manufacturer model does.
    void requery()
    {
        // The order matters: the selection must be noted while the old rows still stand, and it
        // can be put back only after refresh() has loaded the new ones.
        emit saveSelection();
        refresh();
        emit loadSelection();
    }

public slots:
    // Called by name through the meta-object, so the name must match the second part of an entry
    // and the method must stay a slot.
    void datenLoeschen(QList<int> rows)
    {
        deleteCalls.append(rows);
        aufsatzAtCall.append(Einstellungen::instance()->aufsatzId);
    }
    // Qt normalizes a const reference to the plain type when it looks up a slot, so this signature
    // is found with the same QList<int> argument as datenLoeschen().
    void datenVererben(const QList<int> &rows)
    {
        deriveCalls.append(rows);
        aufsatzAtCall.append(Einstellungen::instance()->aufsatzId);
    }
    bool indexClicked(QModelIndex index, QAbstractItemView *view) override
    {
        clicks.append(index);
        clickViews.append(view);
        return EditableSqlQueryModel::indexClicked(index, view);
    }
};

// Records drags instead of running them (real drags block offscreen) and
// answers the context menu by the text of an action.
class TestView : public DragTableView
{
    Q_OBJECT

public:
    using DragTableView::DragTableView;
    using DragTableView::dragOn;
    using DragTableView::dragDelay;
    using DragTableView::myTimer;

    int drags = 0;
    Qt::DropActions dragActions;
    int menusShown = 0;
    QStringList shownTexts;   // "text" or "submenu/text", icons marked "+icon"
    QString choice;           // same form as shownTexts without the icon mark

    void startDrag(Qt::DropActions supportedActions) override
    {
        ++drags;
        dragActions = supportedActions;
    }

    // Returns null when choice matches no action, as a menu closed without a choice would.
    // shownTexts is emptied first, so it describes the last menu only, while menusShown counts
    // them all.
    QAction *execContextMenu(QMenu *menu, const QPoint &) override
    {
        ++menusShown;
        shownTexts.clear();
        QAction *chosen = nullptr;
        collect(menu, QString(), chosen);
        return chosen;
    }

private:
    // Walks the menu depth first and passes the path down as prefix, so the entry "Haube" below
    // "Vererben" becomes "Vererben/Haube". chosen is a reference shared by all levels, which lets
    // a match in a submenu reach the caller.
    void collect(QMenu *menu, const QString &prefix, QAction *&chosen)
    {
        const QList<QAction *> actions = menu->actions();
        for (QAction *action : actions) {
            const QString name = prefix + action->text();
            shownTexts.append(name + (action->icon().isNull() ? "" : "+icon"));
            // An entry that opens a submenu is listed but cannot be chosen itself.
            if (action->menu())
                collect(action->menu(), name + "/", chosen);
            else if (name == choice)
                chosen = action;
        }
    }
};

// Counts the paints of a widget.
class Anstriche : public QObject
{
public:
    int anzahl = 0;

protected:
    // Passes the event on after counting; returning true here would swallow the paint and leave
    // the widget undrawn.
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::Paint)
            ++anzahl;
        return QObject::eventFilter(watched, event);
    }
};

// Handling one event can post further ones, for example a layout that asks for a repaint, so one
// round may not bring the widgets to rest. A fixed number of rounds also keeps the wait bounded.
static void allesAbarbeiten()
{
    for (int i = 0; i < 3; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
}

class TestDragTableView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void dragModes_data();
    void dragModes();
    void pressOnUnselectedCellSelects();
    void earlyReleaseIsAClick();
    void holdingStartsTheDrag();
    void movingFarEnoughStartsTheDrag();
    void noDragWhileDraggingIsOff();
    void menuOffersOnlyCommonEntries();
    void menuWithoutCommonEntriesIsNotShown();
    void submenuListsAttachmentsAndStoresTheChoice();
    void submenuWithoutAttachmentsIsLeftOut();
    void unknownSlotOnlyWarns();
    void clickForwarding_data();
    void clickForwarding();
    void clickTogglesBoolCellInFullEditMode();
    void deleteClearsOnlyEditableShownCells();
    void selectionFollowsTheRecord();
    void selectionStaysAtThePositionOfADeletedRecord();
    void replacedModelNoLongerDrivesTheSelection();
    void columnChangesPaintOnce();

private:
    void setUp(TestView &view, MenuModel &model, const FixtureDatabase &fixture);
    QPoint cellCentre(TestView &view, int row, int column);
    void sendMouse(TestView &view, QEvent::Type type, const QPoint &pos,
                   Qt::MouseButtons buttons);
};

void TestDragTableView::initTestCase()
{
    TestSupport::initEnvironment();
}

// Runs before every test function and every data row. Manufacturer 58 is the one whose records
// setUp() loads and whose attachments the submenu offers; -1 lets a test see whether an attachment
// was stored.
void TestDragTableView::init()
{
    Einstellungen *e = TestSupport::freshEinstellungen();
    e->herstellerId = 58;
    e->aufsatzId = -1;
}

// Brings up the view over the four records of manufacturer 58. The model adds a new-record row
// below them, so rows 0 to 3 are records and row 4 is the empty one.
void TestDragTableView::setUp(TestView &view, MenuModel &model, const FixtureDatabase &fixture)
{
    model.setQuery(QStringLiteral("SELECT TirsoId, TYP1, FLAG_M, BREITE FROM Geraete "
                                  "WHERE HRSTID=58 ORDER BY TirsoId"),
                   fixture.db());
    QCOMPARE(model.queryRowCount(), 4);
    view.setModel(&model);
    view.setSelectionMode(QAbstractItemView::ExtendedSelection);
    view.resize(600, 400);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
}

QPoint TestDragTableView::cellCentre(TestView &view, int row, int column)
{
    return view.visualRect(view.model()->index(row, column)).center();
}

void TestDragTableView::sendMouse(TestView &view, QEvent::Type type, const QPoint &pos,
                                  Qt::MouseButtons buttons)
{
    QMouseEvent event(type, pos, view.viewport()->mapToGlobal(pos),
                      type == QEvent::MouseMove ? Qt::NoButton : Qt::LeftButton, buttons,
                      Qt::NoModifier);
    QApplication::sendEvent(view.viewport(), &event);
}

void TestDragTableView::dragModes_data()
{
    // The Qt mode states only the drop side: mode 1 leaves it at NoDragDrop although dragOn is
    // set, because the view starts its drags itself. Modes 3 and 4 give the same two results.
    QTest::addColumn<int>("mode");
    QTest::addColumn<bool>("dragOn");
    QTest::addColumn<int>("qtMode");
    QTest::newRow("none") << 0 << false << int(QAbstractItemView::NoDragDrop);
    QTest::newRow("drag only") << 1 << true << int(QAbstractItemView::NoDragDrop);
    QTest::newRow("drop only") << 2 << false << int(QAbstractItemView::DropOnly);
    QTest::newRow("drag and drop") << 3 << true << int(QAbstractItemView::DropOnly);
    QTest::newRow("internal move") << 4 << true << int(QAbstractItemView::DropOnly);
}

void TestDragTableView::dragModes()
{
    QFETCH(int, mode);
    QFETCH(bool, dragOn);
    QFETCH(int, qtMode);
    TestView view;
    QVERIFY(!view.dragOn);
    QCOMPARE(view.dragDropMode(), QAbstractItemView::NoDragDrop);
    view.setDragMode(mode, 250);
    QCOMPARE(view.dragOn, dragOn);
    QCOMPARE(int(view.dragDropMode()), qtMode);
    QCOMPARE(view.dragDelay, 250);
    QVERIFY(!view.dragEnabled()); // never Qt's own drag start
}

// With dragging on, a press on an unselected cell must not wait for the delay: the timer stays off
// and the press goes straight into the selection.
void TestDragTableView::pressOnUnselectedCellSelects()
{
    FixtureDatabase fixture;
    MenuModel model;
    TestView view;
    setUp(view, model, fixture);
    view.setDragMode(3, 500);
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cellCentre(view, 1, 1));
    QVERIFY(!view.myTimer.isActive());
    QVERIFY(view.selectionModel()->isSelected(model.index(1, 1)));
    QCOMPARE(view.drags, 0);
}

// A press on a selected cell is held back until it is known to be a click or a drag. Here the
// button comes up before the 500 ms are over, so it must turn out to be a click.
void TestDragTableView::earlyReleaseIsAClick()
{
    FixtureDatabase fixture;
    MenuModel model;
    TestView view;
    setUp(view, model, fixture);
    view.setDragMode(3, 500);
    // A single click reaches indexClicked() only with every trigger set, as clickForwarding()
    // shows, and the toggle below depends on it.
    view.setEditTriggers(QAbstractItemView::AllEditTriggers);
    QSignalSpy clicked(&view, &QAbstractItemView::clicked);
    // FLAG_M of appliances 25000 (set) and 25001 (not set).
    const QModelIndex flag = model.index(1, 2);
    const QPoint pos = cellCentre(view, 1, 2);
    view.selectionModel()->select(flag, QItemSelectionModel::ClearAndSelect);
    view.selectionModel()->select(model.index(2, 2), QItemSelectionModel::Select);

    sendMouse(view, QEvent::MouseButtonPress, pos, Qt::LeftButton);
    QVERIFY(view.myTimer.isActive());
    QCOMPARE(clicked.count(), 0); // the press was held back
    sendMouse(view, QEvent::MouseButtonRelease, pos, Qt::NoButton);
    QVERIFY(!view.myTimer.isActive());
    // Longer than the 500 ms delay: a timer left running would have started a drag by now.
    QTest::qWait(600);
    QCOMPARE(view.drags, 0);
    // The click reached the view as a press and a release: the click on the
    // selected cell narrowed the selection to it and the model toggled it.
    QCOMPARE(clicked.count(), 1);
    QCOMPARE(clicked.at(0).at(0).toModelIndex(), flag);
    QVERIFY(!view.selectionModel()->isSelected(model.index(2, 2)));
    QCOMPARE(model.clicks.size(), 1);
    QCOMPARE(model.clicks.at(0), flag);
    QCOMPARE(model.data(flag, Qt::EditRole).toInt(), 0);
}

void TestDragTableView::holdingStartsTheDrag()
{
    FixtureDatabase fixture;
    MenuModel model;
    TestView view;
    setUp(view, model, fixture);
    view.setDragMode(3, 500);
    view.selectionModel()->select(model.index(1, 1), QItemSelectionModel::ClearAndSelect);
    sendMouse(view, QEvent::MouseButtonPress, cellCentre(view, 1, 1), Qt::LeftButton);
    // At 250 ms, half the delay, nothing may have started. The second wait then allows up to 1000
    // ms for the rest, so a slow machine does not fail the test.
    QTest::qWait(250);
    QCOMPARE(view.drags, 0);
    QTRY_COMPARE_WITH_TIMEOUT(view.drags, 1, 1000);
    QCOMPARE(view.dragActions, Qt::DropActions(Qt::CopyAction));
    QVERIFY(!view.myTimer.isActive());
}

void TestDragTableView::movingFarEnoughStartsTheDrag()
{
    FixtureDatabase fixture;
    MenuModel model;
    TestView view;
    setUp(view, model, fixture);
    view.setDragMode(3, 500);
    view.selectionModel()->select(model.index(1, 1), QItemSelectionModel::ClearAndSelect);
    const QPoint start = cellCentre(view, 1, 1);
    sendMouse(view, QEvent::MouseButtonPress, start, Qt::LeftButton);
    // With a distance of 10, half is 5: the offset (5, 4) adds up to 9 and is short, (5, 5) makes
    // 10 and starts the drag. Neither axis reaches 10 alone, so the test tells the sum from the
    // longer axis.
    const int distance = QApplication::startDragDistance();
    // Short of the distance (counting both axes): nothing yet.
    const int half = distance / 2;
    sendMouse(view, QEvent::MouseMove, start + QPoint(half, distance - half - 1),
              Qt::LeftButton);
    QCOMPARE(view.drags, 0);
    QVERIFY(view.myTimer.isActive());
    sendMouse(view, QEvent::MouseMove, start + QPoint(half, distance - half), Qt::LeftButton);
    QCOMPARE(view.drags, 1);
    QCOMPARE(view.dragActions, Qt::DropActions(Qt::CopyAction));
    QVERIFY(!view.myTimer.isActive());
}

void TestDragTableView::noDragWhileDraggingIsOff()
{
    FixtureDatabase fixture;
    MenuModel model;
    TestView view;
    setUp(view, model, fixture);
    // The cell is selected, as a drag needs, so only mode 0 keeps the timer off; the wait outlasts
    // the 500 ms given.
    view.setDragMode(0, 500);
    view.selectionModel()->select(model.index(1, 1), QItemSelectionModel::ClearAndSelect);
    sendMouse(view, QEvent::MouseButtonPress, cellCentre(view, 1, 1), Qt::LeftButton);
    QVERIFY(!view.myTimer.isActive());
    QTest::qWait(600);
    sendMouse(view, QEvent::MouseButtonRelease, cellCentre(view, 1, 1), Qt::NoButton);
    QCOMPARE(view.drags, 0);
}

void TestDragTableView::menuOffersOnlyCommonEntries()
{
    FixtureDatabase fixture;
    MenuModel model;
    TestView view;
    setUp(view, model, fixture);
    // The third part of an entry gives it an icon; plain has none and comes out without the mark.
    const QString copy = QStringLiteral("Feuerstätte(n) kopieren#datenKopieren#1");
    const QString remove = QStringLiteral("Feuerstätte(n) LÖSCHEN#datenLoeschen#3");
    const QString plain = QStringLiteral("Ohne Bild#datenLoeschen");
    // Row 2 lacks copy, so copy drops out for all. The entries are shown in the order of row 2,
    // the first row met, though row 3 lists them the other way round.
    model.entries.insert(0, { copy, remove, plain });
    model.entries.insert(2, { remove, plain });
    model.entries.insert(3, { plain, remove, copy });
    // Rows as first met in the selection: 2, 0, 3.
    view.selectionModel()->select(model.index(2, 1), QItemSelectionModel::ClearAndSelect);
    view.selectionModel()->select(model.index(0, 2), QItemSelectionModel::Select);
    // A second cell of row 2: the slot must still get each row once.
    view.selectionModel()->select(model.index(2, 2), QItemSelectionModel::Select);
    view.selectionModel()->select(model.index(3, 0), QItemSelectionModel::Select);
    view.choice = QStringLiteral("Feuerstätte(n) LÖSCHEN");
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5));
    QApplication::sendEvent(view.viewport(), &event);
    QCOMPARE(view.menusShown, 1);
    QCOMPARE(view.shownTexts, QStringList({ "Feuerstätte(n) LÖSCHEN+icon", "Ohne Bild" }));
    QCOMPARE(model.deleteCalls.size(), 1);
    QCOMPARE(model.deleteCalls.at(0), QList<int>({ 2, 0, 3 }));
    QCOMPARE(model.aufsatzAtCall.at(0), -1); // a plain entry leaves the attachment alone
}

void TestDragTableView::menuWithoutCommonEntriesIsNotShown()
{
    FixtureDatabase fixture;
    MenuModel model;
    TestView view;
    setUp(view, model, fixture);
    // Slot and icon agree but the text differs, which is enough to make the entries distinct.
    model.entries.insert(0, { "A#datenLoeschen#1" });
    model.entries.insert(1, { "B#datenLoeschen#1" });
    view.selectionModel()->select(model.index(0, 0), QItemSelectionModel::ClearAndSelect);
    view.selectionModel()->select(model.index(1, 0), QItemSelectionModel::Select);
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5));
    QApplication::sendEvent(view.viewport(), &event);
    // Nor without a selection, nor on a row that offers nothing.
    view.selectionModel()->clearSelection();
    QApplication::sendEvent(view.viewport(), &event);
    view.selectionModel()->select(model.index(4, 0), QItemSelectionModel::ClearAndSelect);
    QApplication::sendEvent(view.viewport(), &event);
    QCOMPARE(view.menusShown, 0);
    QVERIFY(model.deleteCalls.isEmpty());
}

void TestDragTableView::submenuListsAttachmentsAndStoresTheChoice()
{
    FixtureDatabase fixture;
    // A further attachment with an id of its own, so that the 14 expected below can come only from
    // this choice.
    QVERIFY(fixture.exec(QStringLiteral(
        "INSERT INTO Aufsatz (Id, HrstId, Bezeichnung) VALUES (14, 58, 'Haube')")));
    MenuModel model;
    TestView view;
    setUp(view, model, fixture);
    // The fourth part, 1, turns the entry into a submenu with the attachments of the current
    // manufacturer.
    const QString derive = QStringLiteral("Vererben#datenVererben#4#1");
    model.entries.insert(1, { derive, "Löschen#datenLoeschen#3" });
    view.selectionModel()->select(model.index(1, 1), QItemSelectionModel::ClearAndSelect);
    view.choice = QStringLiteral("Vererben/Haube");
    // The point lies near the top left corner, but the menu serves the selection, here row 1.
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5));
    QApplication::sendEvent(view.viewport(), &event);
    QCOMPARE(view.shownTexts,
             QStringList({ "Vererben+icon", "Vererben/Aufsatz Speicher", "Vererben/Nachheizkasten",
                           "Vererben/Haube", "Löschen+icon" }));
    QCOMPARE(model.deriveCalls.size(), 1);
    QCOMPARE(model.deriveCalls.at(0), QList<int>({ 1 }));
    // Already 14 while the slot ran: the choice has to be stored first, since the slot is given
    // only the rows.
    QCOMPARE(model.aufsatzAtCall.at(0), 14);
    QCOMPARE(Einstellungen::instance()->aufsatzId, 14);
}

void TestDragTableView::submenuWithoutAttachmentsIsLeftOut()
{
    FixtureDatabase fixture;
    Einstellungen::instance()->herstellerId = 7; // has no attachments
    MenuModel model;
    TestView view;
    setUp(view, model, fixture);
    // A fourth part of 0 gives an ordinary entry, as if it were absent.
    model.entries.insert(1, { "Vererben#datenVererben#4#1", "Löschen#datenLoeschen#3#0" });
    model.entries.insert(2, { "Vererben#datenVererben#4#1" });
    view.selectionModel()->select(model.index(1, 1), QItemSelectionModel::ClearAndSelect);
    view.choice = QStringLiteral("Löschen");
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5));
    QApplication::sendEvent(view.viewport(), &event);
    QCOMPARE(view.shownTexts, QStringList({ "Löschen+icon" }));
    QCOMPARE(model.deleteCalls.size(), 1);
    // A menu of nothing but the left-out entry is not shown.
    view.selectionModel()->select(model.index(2, 1), QItemSelectionModel::ClearAndSelect);
    QApplication::sendEvent(view.viewport(), &event);
    QCOMPARE(view.menusShown, 1);
}

void TestDragTableView::unknownSlotOnlyWarns()
{
    FixtureDatabase fixture;
    MenuModel model;
    TestView view;
    setUp(view, model, fixture);
    model.entries.insert(0, { "Gibt es nicht#gibtEsNicht" });
    view.selectionModel()->select(model.index(0, 1), QItemSelectionModel::ClearAndSelect);
    view.choice = QStringLiteral("Gibt es nicht");
    // The test also fails if this warning does not come, so it proves that the call was tried and
    // the name not found.
    QTest::ignoreMessage(QtWarningMsg, QRegularExpression("No such method.*gibtEsNicht"));
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5));
    QApplication::sendEvent(view.viewport(), &event);
    QCOMPARE(view.menusShown, 1);
    QVERIFY(model.deleteCalls.isEmpty());
}

void TestDragTableView::clickForwarding_data()
{
    // The counts are totals after each step, since clicks is not cleared between them. A negative
    // afterDoubleClick ends the row after the single click.
    QTest::addColumn<int>("triggers");
    QTest::addColumn<int>("afterClick");
    QTest::addColumn<int>("afterDoubleClick");
    QTest::newRow("no editing") << int(QAbstractItemView::NoEditTriggers) << 0 << 0;
    QTest::newRow("default editing")
        << int(QAbstractItemView::DoubleClicked | QAbstractItemView::SelectedClicked
               | QAbstractItemView::AnyKeyPressed)
        << 0 << 1;
    QTest::newRow("double click only") << int(QAbstractItemView::DoubleClicked) << 0 << 1;
    QTest::newRow("every trigger") << int(QAbstractItemView::AllEditTriggers) << 1 << -1;
}

void TestDragTableView::clickForwarding()
{
    QFETCH(int, triggers);
    QFETCH(int, afterClick);
    QFETCH(int, afterDoubleClick);
    FixtureDatabase fixture;
    MenuModel model;
    TestView view;
    setUp(view, model, fixture);
    view.setEditTriggers(QAbstractItemView::EditTriggers(triggers));
    const QPoint pos = cellCentre(view, 2, 2); // a BOOL cell opens no editor
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, pos);
    QCOMPARE(model.clicks.size(), afterClick);
    if (afterClick > 0) {
        QCOMPARE(model.clicks.at(0), model.index(2, 2));
        QCOMPARE(model.clickViews.at(0), static_cast<QAbstractItemView *>(&view));
    }
    if (afterDoubleClick < 0)
        return;
    QTest::mouseDClick(view.viewport(), Qt::LeftButton, {}, pos);
    QCOMPARE(model.clicks.size(), afterDoubleClick);
    if (afterDoubleClick > 0)
        QCOMPARE(model.clicks.at(0), model.index(2, 2));
}

void TestDragTableView::clickTogglesBoolCellInFullEditMode()
{
    FixtureDatabase fixture;
    MenuModel model;
    TestView view;
    setUp(view, model, fixture);
    view.setEditTriggers(QAbstractItemView::AllEditTriggers);
    view.setDragMode(0, 500);
    // Row 1 is appliance 25000 with FLAG_M 1.
    const QModelIndex flag = model.index(1, 2);
    QCOMPARE(model.data(flag).toString(), QStringLiteral("\u00d7"));
    QTest::mouseClick(view.viewport(), Qt::LeftButton, {}, cellCentre(view, 1, 2));
    QCOMPARE(model.data(flag, Qt::EditRole).toInt(), 0);
    QCOMPARE(model.data(flag).toString(), QString());
}

void TestDragTableView::deleteClearsOnlyEditableShownCells()
{
    FixtureDatabase fixture;
    MenuModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    TestView view;
    setUp(view, model, fixture);
    model.lockedColumn = 3; // BREITE of row 0 is locked
    view.setColumnHidden(0, true);
    // Rows 0 and 1 entirely: the id (hidden), TYP1, FLAG_M (BOOL) and BREITE.
    view.selectionModel()->select(QItemSelection(model.index(0, 0), model.index(1, 3)),
                                  QItemSelectionModel::ClearAndSelect);
    // The new-record row has nothing to clear.
    QVERIFY(model.isNewRecordRow(4));
    view.selectionModel()->select(model.index(4, 1), QItemSelectionModel::Select);
    view.setFocus();
    QTest::keyClick(&view, Qt::Key_Delete);
    using Cell = QPair<int, int>;
    // Left out are column 0, which is hidden, the BOOL cells in column 2, which are not editable,
    // and (0, 3), which is locked. Row 4 adds nothing, since it is empty already.
    const QList<Cell> cleared({ qMakePair(0, 1), qMakePair(1, 1), qMakePair(1, 3) });
    QCOMPARE(model.pendingEdits.keys(), cleared);
    QVERIFY(!model.data(model.index(0, 1), Qt::EditRole).isValid());
    QCOMPARE(model.data(model.index(1, 1)).toString(), QString());
    QCOMPARE(model.data(model.index(1, 3)).toString(), QString());
    QCOMPARE(model.data(model.index(0, 3), Qt::EditRole).toInt(), 80);
    QCOMPARE(model.data(model.index(0, 0), Qt::EditRole).toInt(), 100);
    QCOMPARE(model.data(model.index(1, 2)).toString(), QStringLiteral("\u00d7"));
    // Delete clears cells and must not remove records: still four and the new-record row.
    QCOMPARE(model.rowCount(), 5);
    // Other keys still reach the view.
    view.selectionModel()->setCurrentIndex(model.index(1, 1), QItemSelectionModel::NoUpdate);
    QTest::keyClick(&view, Qt::Key_Down);
    QCOMPARE(view.currentIndex(), model.index(2, 1));
}

void TestDragTableView::selectionFollowsTheRecord()
{
    FixtureDatabase fixture;
    MenuModel model;
    TestView view;
    model.setQuery(QStringLiteral("SELECT Id, Name FROM Hersteller ORDER BY Name"),
                   fixture.db());
    view.setModel(&model);
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    // Row 1 is manufacturer 7, row 2 manufacturer 550.
    QCOMPARE(model.data(model.index(2, 0)).toInt(), 550);
    view.selectionModel()->select(model.index(1, 1), QItemSelectionModel::ClearAndSelect);
    // Selects the cell in addition to the one in row 1 and makes it current, so that both the
    // selection and the current index are followed.
    view.selectionModel()->setCurrentIndex(model.index(2, 1), QItemSelectionModel::Select);

    // The new name sorts first and pushes the records down by one: 7 moves from row 1 to 2, 550
    // from row 2 to 3.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO Hersteller VALUES (60, 'Aaa Neu', 1, 1)")));
    model.requery();
    QCOMPARE(model.data(model.index(3, 0)).toInt(), 550);
    const QModelIndexList selected = view.selectionModel()->selectedIndexes();
    QCOMPARE(selected.size(), 2);
    QVERIFY(view.selectionModel()->isSelected(model.index(2, 1)));
    QVERIFY(view.selectionModel()->isSelected(model.index(3, 1)));
    QCOMPARE(view.currentIndex(), model.index(3, 1));
}

void TestDragTableView::selectionStaysAtThePositionOfADeletedRecord()
{
    FixtureDatabase fixture;
    MenuModel model;
    TestView view;
    model.setQuery(QStringLiteral("SELECT Id, Name FROM Hersteller ORDER BY Name"),
                   fixture.db());
    view.setModel(&model);
    view.resize(400, 300);
    view.show();
    QVERIFY(QTest::qWaitForWindowExposed(&view));
    view.selectionModel()->setCurrentIndex(model.index(2, 1),
                                           QItemSelectionModel::ClearAndSelect);
    QVERIFY(fixture.exec(QStringLiteral("DELETE FROM Hersteller WHERE Id=550")));
    model.requery();
    // Manufacturer 58 now stands where 550 stood.
    QCOMPARE(view.currentIndex(), model.index(2, 1));
    QCOMPARE(model.data(view.currentIndex().siblingAtColumn(0)).toInt(), 58);
    QVERIFY(view.selectionModel()->isSelected(model.index(2, 1)));
}

void TestDragTableView::replacedModelNoLongerDrivesTheSelection()
{
    FixtureDatabase fixture;
    MenuModel first;
    MenuModel second;
    TestView view;
    first.setQuery(QStringLiteral("SELECT Id, Name FROM Hersteller ORDER BY Name"), fixture.db());
    second.setQuery(QStringLiteral("SELECT Id, Name FROM Hersteller ORDER BY Id"), fixture.db());
    view.setModel(&first);
    // The first model lives on and can still emit, so the view has to drop its connections to it
    // here.
    view.setModel(&second);
    view.selectionModel()->setCurrentIndex(second.index(1, 1),
                                           QItemSelectionModel::ClearAndSelect);
    emit first.loadSelection(); // would clear the selection if still connected
    QVERIFY(view.selectionModel()->isSelected(second.index(1, 1)));
    // The other half of the check: the second model's own signals must still carry the selection
    // over a refresh.
    second.requery();
    QCOMPARE(view.currentIndex(), second.index(1, 1));
}

void TestDragTableView::columnChangesPaintOnce()
{
    // Columns hidden and fitted after a new query: the view repaints once,
    // and its columns and scroll range come out as the plain calls make them.
    FixtureDatabase fixture;
    MenuModel model;
    TestView view;
    setUp(view, model, fixture);
    QTableView vergleich;
    vergleich.setModel(&model);
    vergleich.resize(view.size());
    vergleich.show();
    QVERIFY(QTest::qWaitForWindowExposed(&vergleich));
    // Uses up the paints of showing both windows before counting starts.
    allesAbarbeiten();

    Anstriche anstriche;
    view.viewport()->installEventFilter(&anstriche);
    // The refresh is part of the count: its repaint and those of the column calls must fall
    // together into one.
    model.refresh();
    view.spaltenAendern([&view]() {
        view.hideColumn(0);
        view.resizeColumnsToContents();
    });
    vergleich.hideColumn(0);
    vergleich.resizeColumnsToContents();
    allesAbarbeiten();

    QCOMPARE(anstriche.anzahl, 1);
    for (int column = 0; column < model.columnCount(); ++column) {
        QCOMPARE(view.isColumnHidden(column), vergleich.isColumnHidden(column));
        QCOMPARE(view.columnWidth(column), vergleich.columnWidth(column));
    }
    QCOMPARE(view.horizontalScrollBar()->maximum(), vergleich.horizontalScrollBar()->maximum());
}

QTEST_MAIN(TestDragTableView)
#include "tst_dragtableview.moc"
