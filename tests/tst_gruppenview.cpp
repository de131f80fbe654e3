/*
 * Exercises the group list view by sending synthetic drag, drop, key and context menu events to
 * it, then checking the view, its model and the database table against each other. Before a test a
 * new fixture database, model and view are built; most tests then call showGruppen() to load two
 * groups from the table. Modal questions and menus block inside the event that opens them, so an
 * Answerer has to exist before that event is sent; its timer answers from within the nested event
 * loop. The last test covers how DragListView treats Return inside a dialog.
 */
#include "draglistview.h"
#include "einstellungen.h"
#include "gruppenmodel.h"
#include "gruppenview.h"
#include "sqltext.h"
#include "testsupport.h"

#include <QApplication>
#include <QDialog>
#include <QDrag>
#include <QFrame>
#include <QMap>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPushButton>
#include <QScopeGuard>
#include <QSqlQuery>
#include <QStandardItemModel>
#include <QStringListModel>
#include <QTableView>
#include <QTimer>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

namespace {

// Answers whatever modal question or popup menu shows up, without blocking
// the test: a message box with the given button, a menu with its first entry.
class Answerer : public QObject
{
public:
    // Polls every 5 ms for as long as the object lives. Connecting by member pointer works without
    // Q_OBJECT, so this local class needs no moc run of its own.
    explicit Answerer(QMessageBox::StandardButton answer)
        : answer(answer)
    {
        timer.setInterval(5);
        connect(&timer, &QTimer::timeout, this, &Answerer::look);
        timer.start();
    }

    // Counters and copies of what was last seen. They outlive the box or menu, which may already
    // be gone when the test compares them.
    int boxes = 0;
    int menus = 0;
    QString title;
    QString text;
    QStringList menuTexts;
    QVariant menuData;

private:
    // Handles at most one popup or box per tick. A menu entry that opens a question is therefore
    // answered in two steps: the menu on one tick, the box on a later one.
    void look()
    {
        if (auto *menu = qobject_cast<QMenu *>(QApplication::activePopupWidget())) {
            ++menus;
            menuTexts.clear();
            for (QAction *action : menu->actions())
                menuTexts.append(action->text());
            if (!menu->actions().isEmpty()) {
                menuData = menu->actions().constFirst()->data();
                // Return triggers the active action, so the first entry has to be made active
                // before the key is sent.
                menu->setActiveAction(menu->actions().constFirst());
            }
            QTest::keyClick(menu, Qt::Key_Return);
            return;
        }
        const QWidgetList widgets = QApplication::topLevelWidgets();
        for (QWidget *widget : widgets) {
            auto *box = qobject_cast<QMessageBox *>(widget);
            if (!box || !box->isVisible())
                continue;
            ++boxes;
            title = box->windowTitle();
            text = box->text();
            // The box must offer the chosen button, because button() returns null for one it does
            // not have.
            box->button(answer)->click();
            return;
        }
    }

    QMessageBox::StandardButton answer;
    QTimer timer;
};

// Lets the test start a drag as the view does.
class OpenGruppenView : public GruppenView
{
public:
    using GruppenView::GruppenView;
    using GruppenView::startDrag;
};

} // namespace

// Qt Test runs the private slots as tests, with init() and cleanup() around every data row as
// well. A slot ending in _data supplies the rows for the slot of the same name.
class TestGruppenView : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void dragHighlightsRowOrLine();
    void dragWithoutCsvIsRefused();
    void drop_data();
    void drop();
    void dropOnEmptyView();
    void deleteAsks_data();
    void deleteAsks();
    void deleteShortcutOnlyWithFocus();
    void contextMenu();
    void startDragCarriesGroups();
    void dragListViewReturn_data();
    void dragListViewReturn();

private:
    void showGruppen();
    QStringList tableRows(const QString &name) const;
    QPoint rowCenter(int row) const;
    QPoint belowRows() const;
    // Looks the line up by object name among the view's children, so that name is part of what the
    // tests rely on.
    QFrame *dropLine() const { return view->findChild<QFrame *>(QStringLiteral("dropLine")); }
    QBrush background(int row) const
    {
        // The highlight is read from the model's background role, not from painted pixels. A row
        // without a stored brush gives a default-constructed QBrush, which differs from the
        // palette's Base brush.
        return model->index(row, 0).data(Qt::BackgroundRole).value<QBrush>();
    }

    std::unique_ptr<TestSupport::FixtureDatabase> fixture;
    std::unique_ptr<GruppenModel> model;
    std::unique_ptr<OpenGruppenView> view;
};

void TestGruppenView::initTestCase()
{
    TestSupport::initEnvironment();
    TestSupport::freshEinstellungen();
}

void TestGruppenView::init()
{
    fixture = std::make_unique<TestSupport::FixtureDatabase>();
    // The settings object is shared by all tests and outlives the fixture, so these values are set
    // again each time. The 58 matches the hrstid that showGruppen() filters on.
    Einstellungen::instance()->herstellerId = 58;
    Einstellungen::instance()->einzelHerstellerModus = false;
    model = std::make_unique<GruppenModel>();
    view = std::make_unique<OpenGruppenView>();
    view->setModel(model.get());
    view->resize(200, 300);
    view->show();
    // The tests compute positions from visualRect(), so the window has to be on screen and laid
    // out first.
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
}

void TestGruppenView::cleanup()
{
    // Tears down against the order of creation: the view refers to the model, and the model's
    // groups are backed by the fixture's database.
    view.reset();
    model.reset();
    fixture.reset();
}

// Fills the model with one row per group name, its member ids joined by '#'. The join keeps just
// the ids belonging to hrstid 58, so 60000, which the table also holds under "neu", does not
// appear in the model.
void TestGruppenView::showGruppen()
{
    model->clear();
    model->setHorizontalHeaderLabels({ QStringLiteral("Gruppe") });
    QSqlQuery query(fixture->db());
    QVERIFY(query.exec(QStringLiteral(
            "SELECT gruppen.bezeichnung, gruppen.werteid FROM geraete INNER JOIN werte "
            "ON geraete.tirsoid=werte.geraet INNER JOIN gruppen ON "
            "werte.werteid=gruppen.werteid WHERE geraete.hrstid=58")));
    // QMap sorts its keys by character code, and capitals come before small letters. That fixes
    // "Speicher" as row 0 and "neu" as row 1, which the tests use as literal row numbers.
    QMap<QString, QStringList> gruppen;
    while (query.next())
        gruppen[query.value(0).toString()].append(query.value(1).toString());
    for (auto it = gruppen.cbegin(); it != gruppen.cend(); ++it) {
        QString name = it.key();
        model->gruppeHinzufuegen(name, it.value().join(QLatin1Char('#')), false);
    }
    QCOMPARE(model->rowCount(), 2); // Speicher, neu
}

// Reads the stored ids of a group without the hrstid filter, so it also returns ids the view
// leaves out. Ordering by rowid gives insertion order, which shows whether rows were kept or
// written again.
QStringList TestGruppenView::tableRows(const QString &name) const
{
    QSqlQuery query(fixture->db());
    query.exec(fillSql(QStringLiteral("SELECT werteid FROM gruppen WHERE BEZEICHNUNG=%1 "
                                      "ORDER BY rowid"),
                       { sqlQuote(name) }));
    QStringList ids;
    while (query.next())
        ids.append(query.value(0).toString());
    return ids;
}

QPoint TestGruppenView::rowCenter(int row) const
{
    return view->visualRect(model->index(row, 0)).center();
}

// A point in viewport coordinates 30 pixels under the last row, where indexAt() finds no item. The
// model must have at least one row.
QPoint TestGruppenView::belowRows() const
{
    const QRect last = view->visualRect(model->index(model->rowCount() - 1, 0));
    return QPoint(10, last.bottom() + 30);
}

void TestGruppenView::dragHighlightsRowOrLine()
{
    showGruppen();
    QMimeData mime;
    mime.setData(QStringLiteral("text/csv"), "70001");
    QWidget *viewport = view->viewport();

    QDragEnterEvent enter(rowCenter(0), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &enter);
    QVERIFY(enter.isAccepted());

    QDragMoveEvent overRow(rowCenter(1), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &overRow);
    QVERIFY(overRow.isAccepted());
    QCOMPARE(background(1).color(), QColor(Qt::blue));
    // The row not under the pointer must hold the Base brush itself; having no brush set would
    // fail this comparison.
    QCOMPARE(background(0), QApplication::palette().brush(QPalette::Base));
    QVERIFY(!dropLine()->isVisible());

    QDragMoveEvent below(belowRows(), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &below);
    QVERIFY(below.isAccepted());
    QVERIFY(dropLine()->isVisible());
    // The line is a child of the view and not of the viewport, so the row's corner has to be
    // mapped into view coordinates before the geometries can be compared.
    const QPoint corner =
            viewport->mapTo(view.get(), view->visualRect(model->index(1, 0)).bottomLeft());
    QCOMPARE(dropLine()->geometry(), QRect(corner, QSize(viewport->width(), 2)));
    QCOMPARE(background(1), QApplication::palette().brush(QPalette::Base));

    QDragMoveEvent back(rowCenter(0), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(viewport, &back);
    QVERIFY(!dropLine()->isVisible());
    QCOMPARE(background(0).color(), QColor(Qt::blue));

    // Leaving must undo both kinds of marking, since no drop follows that could do it.
    QDragLeaveEvent leave;
    QApplication::sendEvent(viewport, &leave);
    QVERIFY(!dropLine()->isVisible());
    for (int row = 0; row < model->rowCount(); ++row)
        QCOMPARE(background(row), QApplication::palette().brush(QPalette::Base));
    // Highlighting writes nothing.
    QCOMPARE(tableRows(QStringLiteral("neu")), QStringList({ "70000", "70003", "60000" }));
}

void TestGruppenView::dragWithoutCsvIsRefused()
{
    showGruppen();
    QMimeData mime;
    // The same kind of id, but offered as plain text: acceptance depends on the text/csv format
    // and not on the content.
    mime.setText(QStringLiteral("70001"));
    QDragEnterEvent enter(rowCenter(0), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &enter);
    QVERIFY(!enter.isAccepted());
    QDragMoveEvent move(rowCenter(0), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    QVERIFY(!move.isAccepted());
    QVERIFY(!background(0).color().isValid() || background(0).color() != QColor(Qt::blue));
    QDropEvent drop(rowCenter(0), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &drop);
    QVERIFY(!drop.isAccepted());
    QCOMPARE(model->rowCount(), 2);
    // Row 0 still has its single member, so the refused drop added nothing to the group under the
    // pointer.
    QCOMPARE(model->index(0, 0).data(Qt::UserRole).toString(), QStringLiteral("70002"));
}

void TestGruppenView::drop_data()
{
    // Here members is the '#' list expected in the model and rows the ids expected in the table.
    // belowBy is the distance in pixels under the last row and has no effect when onGroup is true.
    QTest::addColumn<bool>("onGroup");
    QTest::addColumn<QByteArray>("bytes");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QString>("members");
    QTest::addColumn<QStringList>("rows");
    QTest::addColumn<int>("belowBy");
    // The name "neu" is already shown, so the new group becomes "neu1". A new group keeps repeated
    // ids: 70001 is stored twice.
    QTest::newRow("below the rows") << false << QByteArray("70001#70004#70001") << "neu1"
                                    << "70001#70004#70001"
                                    << QStringList { "70001", "70004", "70001" } << 30;
    // Where the new group's row then appears: it must not become selected.
    QTest::newRow("just below the rows") << false << QByteArray("70001") << "neu1" << "70001"
                                         << QStringList { "70001" } << 4;
    // The group shows 70000 and 70003. Of the dropped ids 70000 is already there and is skipped,
    // while 70001 and 70004 are appended. In the table 60000 comes first, because its row stays
    // and the shown members are written again after it.
    QTest::newRow("on a group") << true << QByteArray("70001#70000#70004") << "neu"
                                << "70000#70003#70001#70004"
                                << QStringList { "60000", "70000", "70003", "70001", "70004" }
                                << 0;
    // The length 13 is given explicitly, since the constructor would otherwise stop at the zero
    // byte. Of the data 70001 counts, the empty piece after its '#' adds no member, and 70004
    // behind the zero byte is ignored.
    QTest::newRow("up to a zero byte") << true << QByteArray("70001#\0#70004", 13) << "neu"
                                       << "70000#70003#70001"
                                       << QStringList { "60000", "70000", "70003", "70001" }
                                       << 0;
}

void TestGruppenView::drop()
{
    QFETCH(bool, onGroup);
    QFETCH(QByteArray, bytes);
    QFETCH(QString, group);
    QFETCH(QString, members);
    QFETCH(QStringList, rows);
    QFETCH(int, belowBy);
    showGruppen();
    // Starts with row 0 current so that the final checks mean something: a drop on a group must
    // move the current index to row 1, and a drop below must clear it.
    view->setCurrentIndex(model->index(0, 0));
    QMimeData mime;
    mime.setData(QStringLiteral("text/csv"), bytes);
    const QRect last = view->visualRect(model->index(model->rowCount() - 1, 0));
    const QPoint pos = onGroup ? rowCenter(1) : QPoint(10, last.bottom() + belowBy);
    // Makes sure the point really misses the rows, above all for the 4 pixel case.
    QVERIFY(onGroup || !view->indexAt(pos).isValid());
    QDragEnterEvent enter(pos, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &enter);
    QDropEvent drop(pos, Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &drop);
    QVERIFY(drop.isAccepted());

    QCOMPARE(model->rowCount(), onGroup ? 2 : 3);
    const int row = onGroup ? 1 : 2;
    QCOMPARE(model->index(row, 0).data().toString(), group);
    // The window shows the group with its members as stored.
    QCOMPARE(model->index(row, 0).data(Qt::UserRole).toString(), members);
    QCOMPARE(tableRows(group), rows);
    if (onGroup) {
        QCOMPARE(view->currentIndex(), model->index(1, 0));
        QVERIFY(view->selectionModel()->isSelected(model->index(1, 0)));
    } else {
        QVERIFY(!view->currentIndex().isValid());
        QVERIFY(view->selectionModel()->selectedIndexes().isEmpty());
    }
    QVERIFY(!dropLine()->isVisible());
}

void TestGruppenView::dropOnEmptyView()
{
    // A model as a database open leaves it: no rows, no columns.
    QCOMPARE(model->columnCount(), 0);
    QMimeData mime;
    mime.setData(QStringLiteral("text/csv"), "70000#70001");
    QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton,
                          Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &enter);
    QVERIFY(enter.isAccepted());
    QDragMoveEvent move(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &move);
    QVERIFY(move.isAccepted());
    QDropEvent drop(QPoint(10, 10), Qt::CopyAction, &mime, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(view->viewport(), &drop);
    QVERIFY(drop.isAccepted());
    QCOMPARE(model->rowCount(), 1);
    // The name is free in the empty model although the table already has rows under "neu". The new
    // ids therefore join the stored ones, and 70000 ends up there twice.
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("neu"));
    // The new group now lies under the drop position; it is not selected.
    QVERIFY(!view->currentIndex().isValid());
    QVERIFY(view->selectionModel()->selectedIndexes().isEmpty());
    QCOMPARE(tableRows(QStringLiteral("neu")), QStringList({ "70000", "70003", "60000", "70000",
                                                             "70001" }));
}

void TestGruppenView::deleteAsks_data()
{
    QTest::addColumn<int>("answer");
    QTest::addColumn<bool>("deleted");
    QTest::newRow("yes") << int(QMessageBox::Yes) << true;
    QTest::newRow("no") << int(QMessageBox::No) << false;
}

void TestGruppenView::deleteAsks()
{
    QFETCH(int, answer);
    QFETCH(bool, deleted);
    showGruppen();
    view->setFocus();
    view->activateWindow();
    // Keyboard focus takes effect only in the active window, so the key must not be sent earlier.
    QVERIFY(QTest::qWaitForWindowActive(view.get()));
    view->setCurrentIndex(model->index(1, 0)); // neu
    Answerer answerer(static_cast<QMessageBox::StandardButton>(answer));
    // Returns after the question has been answered, so the counters and the table can be checked
    // at once.
    QTest::keyClick(view.get(), Qt::Key_Delete);
    QCOMPARE(answerer.boxes, 1);
    QCOMPARE(answerer.title, QStringLiteral("Nachfrage"));
    QCOMPARE(answerer.text, QStringLiteral("Soll die Gruppe unwiderruflich gelöscht werden?"));
    QCOMPARE(model->rowCount(), deleted ? 1 : 2);
    // Confirming removes 70000 and 70003, the members shown, while 60000 stays in the table under
    // the same name.
    QCOMPARE(tableRows(QStringLiteral("neu")),
             deleted ? QStringList({ "60000" }) : QStringList({ "70000", "70003", "60000" }));
    QCOMPARE(tableRows(QStringLiteral("Speicher")), QStringList({ "70002" }));
    QCOMPARE(fixture->journal(), QString());

    // Without a current group nothing is asked.
    view->selectionModel()->clear();
    QTest::keyClick(view.get(), Qt::Key_Delete);
    QCOMPARE(answerer.boxes, 1);
}

void TestGruppenView::deleteShortcutOnlyWithFocus()
{
    showGruppen();
    QWidget window;
    auto *layout = new QVBoxLayout(&window);
    auto *table = new QTableView;
    QStandardItemModel tableModel(3, 2);
    table->setModel(&tableModel);
    layout->addWidget(table);
    // From here the window owns the view as its Qt parent while the unique_ptr owns it too. Locals
    // are destroyed in reverse order, so the guard below detaches the view before the window
    // deletes its children.
    view->setParent(&window);
    // The view must leave the window before the window goes, also on failure.
    const auto giveBack = qScopeGuard([this] { view->setParent(nullptr); });
    layout->addWidget(view.get());
    view->setCurrentIndex(model->index(1, 0));
    window.show();
    window.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&window));

    Answerer answerer(QMessageBox::Yes);
    // Both widgets share one active window, so a Delete handled for the whole window would already
    // ask here. The same key is repeated below with the focus on the view.
    table->setFocus();
    QVERIFY(table->hasFocus());
    QTest::keyClick(table, Qt::Key_Delete);
    QCOMPARE(answerer.boxes, 0);
    QCOMPARE(model->rowCount(), 2);

    view->setFocus();
    QVERIFY(view->hasFocus());
    QTest::keyClick(view.get(), Qt::Key_Delete);
    QCOMPARE(answerer.boxes, 1);
    QCOMPARE(model->rowCount(), 1);
}

void TestGruppenView::contextMenu()
{
    showGruppen();
    Answerer answerer(QMessageBox::Yes);
    // Empty space below the rows: no menu, nothing asked.
    QContextMenuEvent empty(QContextMenuEvent::Mouse, belowRows(),
                            view->viewport()->mapToGlobal(belowRows()));
    QApplication::sendEvent(view->viewport(), &empty);
    QCOMPARE(answerer.menus, 0);
    QCOMPARE(answerer.boxes, 0);

    // The event is sent directly, without the mouse press that would normally make the row
    // current.
    view->setCurrentIndex(model->index(0, 0)); // Speicher
    QContextMenuEvent onItem(QContextMenuEvent::Mouse, rowCenter(0),
                             view->viewport()->mapToGlobal(rowCenter(0)));
    // Runs through two nested loops before it returns: first the menu, then the question its entry
    // opens.
    QApplication::sendEvent(view->viewport(), &onItem);
    QCOMPARE(answerer.menus, 1);
    QCOMPARE(answerer.menuTexts, QStringList({ "Gruppe entfernen" }));
    QCOMPARE(answerer.menuData, QVariant(1));
    QCOMPARE(answerer.boxes, 1);
    QCOMPARE(model->rowCount(), 1);
    // "neu" has moved up from row 1 to row 0.
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("neu"));
    QVERIFY(tableRows(QStringLiteral("Speicher")).isEmpty());
}

void TestGruppenView::startDragCarriesGroups()
{
    showGruppen();
    view->selectionModel()->select(model->index(0, 0), QItemSelectionModel::Select);
    view->selectionModel()->select(model->index(1, 0), QItemSelectionModel::Select);
    // Move is offered as well, to show that the drag still supports copying alone.
    view->startDrag(Qt::CopyAction | Qt::MoveAction);
    // The drag is found because it is a child of the view that started it.
    QDrag *drag = view->findChild<QDrag *>();
    QVERIFY(drag);
    // Members of both selected groups in row order, joined into one '#' list: 70002 from
    // "Speicher", then 70000 and 70003 from "neu".
    QCOMPARE(drag->mimeData()->data(QStringLiteral("text/csv")), QByteArray("70002#70000#70003"));
    QCOMPARE(drag->supportedActions(), Qt::DropActions(Qt::CopyAction));
    QCOMPARE(drag->pixmap().size(), QSize(20, 10));
    QCOMPARE(drag->pixmap().toImage().pixelColor(5, 5), QColor(Qt::red));
}

void TestGruppenView::dragListViewReturn_data()
{
    QTest::addColumn<bool>("swallow");
    QTest::newRow("swallowed") << true;
    QTest::newRow("passed on") << false;
}

// In a dialog, a Return that the focused widget does not consume clicks the default button.
// Depending on swallowReturn, the list must stop the key or let it through to OK.
void TestGruppenView::dragListViewReturn()
{
    QFETCH(bool, swallow);
    QDialog dialog;
    auto *layout = new QVBoxLayout(&dialog);
    auto *list = new DragListView;
    QCOMPARE(list->swallowReturn, false);
    QStringListModel fields({ QStringLiteral("TYP1"), QStringLiteral("TYP2") });
    list->setModel(&fields);
    list->swallowReturn = swallow;
    layout->addWidget(list);
    auto *ok = new QPushButton(QStringLiteral("OK"));
    ok->setDefault(true);
    QObject::connect(ok, &QPushButton::clicked, &dialog, &QDialog::accept);
    layout->addWidget(ok);
    dialog.show();
    dialog.activateWindow();
    QVERIFY(QTest::qWaitForWindowActive(&dialog));
    list->setFocus();
    list->setCurrentIndex(fields.index(0, 0));
    QTest::keyClick(list, Qt::Key_Return);
    // The keypad's Enter is a separate key code and needs its own check. In the "passed on" case
    // the first Return has already accepted the dialog, and the result stays Accepted.
    QTest::keyClick(list, Qt::Key_Enter, Qt::KeypadModifier);
    QCOMPARE(dialog.result(), swallow ? int(QDialog::Rejected) : int(QDialog::Accepted));
    // Rejected is also the result of a dialog that was never finished, so only the visibility
    // proves that it stayed open.
    QCOMPARE(dialog.isVisible(), swallow);
    // Other keys still move through the list.
    if (swallow) {
        QTest::keyClick(list, Qt::Key_Down);
        QCOMPARE(list->currentIndex(), fields.index(1, 0));
    }
}

// Creates the QApplication and runs the test object. The moc output is included below because a
// Q_OBJECT class defined in a .cpp file needs its meta-object code in the same translation unit.
QTEST_MAIN(TestGruppenView)
#include "tst_gruppenview.moc"
