/*
 * Drives the main window of a database maintenance program through Qt Test and checks widgets,
 * settings and SQLite content from the outside. init() puts fresh settings in place, and a test
 * then prepares fixture files, builds a window through TestFenster and mostly calls openDataBase()
 * or addConnection() on it. Selecting a manufacturer fills the appliance list, whose current row
 * fills the value list, so many expectations follow the chain manufacturer, appliance, values. The
 * settings object and the named SQL connections are global to the process, so they have to be
 * reset between tests. Settings must be changed before the step that reads them, in most cases
 * before the database is opened.
 */
#include "combospinwgt.h"
#include "editablesqlquerymodel.h"
#include "einstellungen.h"
#include "gruppenmodel.h"
#include "mainwindow.h"
#include "testfenster.h"
#include "testsupport.h"

#include <QAction>
#include <QActionGroup>
#include <QCompleter>
#include <QDir>
#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QShortcut>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QStatusBar>
#include <QStringListModel>
#include <QTableView>
#include <QTemporaryDir>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QtTest>

#include <memory>

namespace {

using Fenster = TestFenster;

using TestSupport::ids;
using TestSupport::texte;

// Sends a real left click to the middle of a cell. Rows and columns count in the model, not on the
// screen, so the column must be a visible one: a hidden cell has no valid rectangle.
void klicken(QTableView *view, int row, int column)
{
    const QRect rect = view->visualRect(view->model()->index(row, column));
    // A failing QVERIFY returns from this helper and not from the calling test, which goes on and
    // usually fails again at its next comparison.
    QVERIFY(rect.isValid());
    // visualRect() is given in viewport coordinates, so the click has to go to the viewport and
    // not to the table itself.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, rect.center());
}

// Returns the file behind a named connection, or an empty string if no connection has that name.
QString databaseName(const QString &connection)
{
    // The false keeps the lookup from opening a closed connection, so asking for the name does not
    // change the state under test.
    return QSqlDatabase::database(connection, false).databaseName();
}

} // namespace

// Qt Test runs the private slots in the order of their declaration. initTestCase() runs once at
// the start, init() and cleanup() run around the test functions, and a slot ending in _data
// supplies the rows for the test of the same name. A new test has to be declared here among the
// slots to be run.
class TestMainWindow : public QObject
{
    Q_OBJECT
private slots:
    // Runs before the first init(), so the environment is set up before any settings object or
    // window is made.
    void initTestCase() { TestSupport::initEnvironment(); }
    void init();
    void cleanup();

    void constructionState();
    void pageActionsAreExclusive();
    void f12TogglesEntryDate();
    void f12NoticeLastsFiveSeconds();
    void secondOpenKeepsSecondFile();
    void failedMainFile_data();
    void failedMainFile();
    void missingSentroxFileIsCreated();
    void unopenableSentroxFileIsReported();
    void addConnectionUsesSetting();
    void addConnectionFallsBackToDialog();
    void addConnectionDialogCancelled();
    void singleManufacturerModeHides();
    void modeOffBuildsUpdateMenu_data();
    void modeOffBuildsUpdateMenu();
    void secondOpenReplacesUpdateMenu();
    void idPoolAndCacheAtEveryOpen();
    void geometryAndHistoriesSurvive();
    void singleModeShowsAppliancesOf58();
    void clickingThroughTheChain();
    void manufacturerWithoutAppliances();
    void groupSelectionMarksRows();
    void pagesCreateModelsOnce();
    void sentroxPage();
    void columnWidthsSurvive();
    void storedWidthListsOfOtherLengths();
    void failedWriteShowsWarning();
    void doubleClickEditsValueThroughNumberField();
    void editModeDragAndTriggers();
};

// Starts each test in single manufacturer mode with manufacturer 58. Tests that need the full
// manufacturer list switch the mode off themselves before they open a file.
void TestMainWindow::init()
{
    Einstellungen *e = TestSupport::freshEinstellungen();
    e->einzelHerstellerModus = true;
    e->herstellerId = 58;
}

// Drops the connections a test has left behind, because their names are shared by the whole
// process and the next test looks at connectionNames(). The windows are locals of the tests and
// are already destroyed at this point.
void TestMainWindow::cleanup()
{
    // connectionNames() returns a copy, so removing connections inside the loop does not disturb
    // the iteration.
    for (const QString &name : QSqlDatabase::connectionNames()) {
        // The QSqlDatabase handle is a temporary that dies at the end of this statement. A handle
        // still alive during removeDatabase() would make Qt warn that the connection is in use.
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
}

// Pins down what the window looks like before a database is opened: sizes, page order, hidden
// parts, edit triggers and empty search histories.
void TestMainWindow::constructionState()
{
    Fenster f;
    QCOMPARE(f->windowTitle(), QStringLiteral("Korvat DatenBank Pflege"));
    QCOMPARE(f->size(), QSize(995, 794));
    QCOMPARE(f->minimumSize(), QSize(900, 750));
    auto *stack = f.kind<QStackedWidget>("stackedWidget");
    QCOMPARE(stack->count(), 6);
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("pageKorvat"));
    // The position in this list is the index in the stack, so moving a page in the form makes the
    // loop below fail even if no page was lost.
    const QStringList seiten = { "pageKorvat",  "pageSentrox",     "pageFeuerraume",
                                 "pageBaustoffe", "pageGeraeteForm", "pageWerteForm" };
    for (int i = 0; i < seiten.size(); ++i)
        QCOMPARE(stack->widget(i)->objectName(), seiten.at(i));
    // The window is never shown here, so isVisible() would be false for all its children.
    // isHidden() tells whether the widget itself was hidden, whatever the state of its parents.
    QVERIFY(f.kind<QWidget>("suchleiste")->isHidden());
    QVERIFY(f.kind<QWidget>("gruppenView")->isHidden());
    QVERIFY(!f.kind<QAction>("actionUpdate_vorbereiten")->isVisible());
    QCOMPARE(f.kind<QAction>("actionAltGeraeteAnzeigen")->text(),
             QStringLiteral("Alte Feuerst. verstecken"));
    for (const char *knopf : { "toolButtonFilterGeraete", "toolButtonFilterWerte",
                               "toolButtonFilterAll" })
        QVERIFY(!f.kind<QToolButton>(knopf)->isEnabled());
    // Edit mode 1: double click, click on a selected cell, any key.
    QCOMPARE(int(f.kind<QTableView>("tableAGWerte")->editTriggers()), 22);
    QCOMPARE(int(f.kind<QTableView>("tableHersteller")->editTriggers()), 22);
    QCOMPARE(f.kind<QAction>("actionEditiermodus")->shortcut(),
             QKeySequence(QStringLiteral("Alt+Shift+F2")));
    QCOMPARE(f.kind<QMenu>("menuEinstellungen")->title(), QStringLiteral("Haupmenü"));
    QCOMPARE(f.kind<QMenu>("menuAnsicht")->title(), QStringLiteral("Ansicht"));
    // Empty histories: the completers offer nothing.
    for (const char *feld : { "lineEditFilterGeraete", "lineEditFilterWerte", "lineEditFilterAll" }) {
        QCompleter *completer = f.kind<QLineEdit>(feld)->completer();
        QVERIFY(completer);
        QCOMPARE(completer->caseSensitivity(), Qt::CaseInsensitive);
        QCOMPARE(completer->model()->rowCount(), 0);
    }
    // Building the window must not register a connection; that is left to openDataBase() and
    // addConnection().
    QVERIFY(QSqlDatabase::connectionNames().isEmpty());
}

// Checks the four page actions as one exclusive group: after one is checked, the other three must
// be off.
void TestMainWindow::pageActionsAreExclusive()
{
    Fenster f;
    auto *korvat = f.kind<QAction>("actionKorvat_Datenbank");
    auto *sentrox = f.kind<QAction>("actionSentrox_Datenbank");
    auto *feuer = f.kind<QAction>("actionFeuerraume_Datenbank");
    auto *bau = f.kind<QAction>("actionBaustoffe_Datenbank");
    QVERIFY(korvat->isChecked());
    QVERIFY(korvat->actionGroup() && korvat->actionGroup()->isExclusive());
    // The first page's action comes last because it is already checked at the start. In this order
    // each of the four steps is a real change of state.
    for (QAction *a : { sentrox, feuer, bau, korvat }) {
        a->setChecked(true);
        for (QAction *b : { korvat, sentrox, feuer, bau })
            QCOMPARE(b->isChecked(), a == b);
    }
}

// F12 switches the automatic entry date off and on again, and the status bar names the new state
// both times.
void TestMainWindow::f12TogglesEntryDate()
{
    Fenster f;
    f->show();
    // Shortcuts are matched for the active window, so a key sent before the window is active would
    // not reach the F12 shortcut and the flag would stay as it was.
    QApplication::setActiveWindow(f.w.get());
    QVERIFY(QTest::qWaitForWindowActive(f.w.get()));
    Einstellungen *e = Einstellungen::instance();
    QVERIFY(e->erfassdatumAuto);
    QTest::keyClick(f.w.get(), Qt::Key_F12);
    QVERIFY(!e->erfassdatumAuto);
    QCOMPARE(f->statusBar()->currentMessage(),
             QStringLiteral("Erfassdatum wird nicht automatisch geändert"));
    QTest::keyClick(f.w.get(), Qt::Key_F12);
    QVERIFY(e->erfassdatumAuto);
    QCOMPARE(f->statusBar()->currentMessage(),
             QStringLiteral("Erfassdatum wird automatisch geändert"));
}

// Checks how long the F12 notice stays: still there after 4.5 seconds, gone before 6.5 seconds.
// The margins around five seconds leave room for a slow machine.
void TestMainWindow::f12NoticeLastsFiveSeconds()
{
    Fenster f;
    // findChild() without a name takes the first QShortcut it meets, so the key is compared before
    // the shortcut is used.
    auto *shortcut = f->findChild<QShortcut *>();
    QVERIFY(shortcut);
    QCOMPARE(shortcut->key(), QKeySequence(Qt::Key_F12));
    QElapsedTimer timer;
    timer.start();
    // Emitting the signal directly spares the test from showing and activating the window, which
    // would cost time on the running clock.
    emit shortcut->activated();
    QVERIFY(!f->statusBar()->currentMessage().isEmpty());
    // qWait() keeps the event loop running, which the timer behind the status bar message needs to
    // fire. A plain sleep would block it.
    QTest::qWait(4500);
    QVERIFY(!f->statusBar()->currentMessage().isEmpty());
    QTRY_VERIFY_WITH_TIMEOUT(f->statusBar()->currentMessage().isEmpty(), 2500);
    // The two waits above could add up to 7000 ms (4500 + 2500), so this bound is the stricter
    // one.
    QVERIFY(timer.elapsed() < 6500);
}

// Opening a second file in the same window must replace the first one everywhere: in both
// connections, in the settings, in the status bar and in the models.
void TestMainWindow::secondOpenKeepsSecondFile()
{
    TestSupport::FixtureDatabase erste;
    TestSupport::FixtureDatabase zweite;
    Fenster f;
    QCOMPARE(f->openDataBase(erste.path()).type(), QSqlError::NoError);
    QCOMPARE(databaseName("Korvat"), erste.path());
    QCOMPARE(f->openDataBase(zweite.path()).type(), QSqlError::NoError);
    // The order of connectionNames() is not defined, so the list is sorted before it is compared.
    QStringList namen = QSqlDatabase::connectionNames();
    namen.sort();
    QCOMPARE(namen, QStringList({ "Korvat", "SentroxDB" }));
    QCOMPARE(databaseName("Korvat"), zweite.path());
    // The second connection's file is looked for in the folder of the main file, so it has to move
    // along when another main file is opened.
    QCOMPARE(databaseName("SentroxDB"), zweite.folder() + QStringLiteral("/korvat3.glo"));
    QCOMPARE(korvatDb().databaseName(), zweite.path());
    QVERIFY(korvatDb().isOpen());
    QVERIFY(sentroxDb().isOpen());
    QCOMPARE(f->statusBar()->currentMessage(), zweite.path());
    QCOMPARE(Einstellungen::instance()->dbDatei, zweite.path());
    // The chain ran for manufacturer 58 on the second file: its first appliance.
    QCOMPARE(Einstellungen::instance()->geraetId, 25000);
    // The first file's models are gone; only the second's remain, shown.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    // Objects released with deleteLater() remain children of the window until their deferred
    // delete is delivered. Without the explicit delivery above, such leftovers of the first open
    // would still be counted here.
    QCOMPARE(f->findChildren<EditableSqlQueryModel *>().size(), 5);
    QCOMPARE(f->findChildren<GruppenModel *>().size(), 2);
}

// The first column says what is put at the path of the main file, the second is a part of the
// error text that has to come back.
void TestMainWindow::failedMainFile_data()
{
    QTest::addColumn<QString>("art");
    QTest::addColumn<QString>("textTeil");
    QTest::newRow("missing") << "missing" << "existiert nicht";
    QTest::newRow("folder") << "folder" << "keine Datenbankdatei";
    QTest::newRow("not sqlite") << "text" << "keine SQLite-Datenbank";
}

// Opens a working file first and then a path that cannot be used, to see what a failed open leaves
// behind. Depending on the row, that path is empty, a folder or a text file.
void TestMainWindow::failedMainFile()
{
    QFETCH(QString, art);
    QFETCH(QString, textTeil);
    TestSupport::FixtureDatabase vorher;
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("korvatDB3.glo"));
    // The row "missing" matches neither branch on purpose, so nothing exists at the path when it
    // is opened.
    if (art == QLatin1String("folder")) {
        QVERIFY(QDir(dir.path()).mkdir(QStringLiteral("korvatDB3.glo")));
    } else if (art == QLatin1String("text")) {
        QFile datei(path);
        QVERIFY(datei.open(QIODevice::WriteOnly));
        // 200 copies of the 46-byte line give 9200 bytes, far more than the 100-byte header of an
        // SQLite file, so the file is refused for its content and not for being too short. It is
        // closed when the block ends, before the window reads it.
        datei.write(QByteArray("Dies ist keine Datenbank, sondern eine Notiz.\n").repeated(200));
    }
    Fenster f;
    QCOMPARE(f->openDataBase(vorher.path()).type(), QSqlError::NoError);
    const int aufsaetze = Einstellungen::instance()->aufsatzCache.size();
    // Without entries in the cache, the comparison at the end would pass even if the failed open
    // had cleared it.
    QVERIFY(aufsaetze > 0);

    const QSqlError fehler = f->openDataBase(path);
    QVERIFY(fehler.type() != QSqlError::NoError);
    QVERIFY2(fehler.text().contains(textTeil), qPrintable(fehler.text()));
    QVERIFY(fehler.text().contains(path));
    // The earlier connection is gone as well: after a failed open the window does not fall back to
    // the file that was open before.
    QVERIFY(!QSqlDatabase::connectionNames().contains(QStringLiteral("Korvat")));
    // Nothing is created in place of a missing main file.
    QCOMPARE(QFileInfo::exists(path), art != QLatin1String("missing"));
    // Status bar and settings already name the path that failed, while the cache still holds the
    // entries of the file opened before.
    QCOMPARE(f->statusBar()->currentMessage(), path);
    QCOMPARE(Einstellungen::instance()->dbDatei, path);
    QCOMPARE(Einstellungen::instance()->aufsatzCache.size(), aufsaetze);
}

// The second file may be absent. In contrast to the main file it is created, and the open counts
// as a success.
void TestMainWindow::missingSentroxFileIsCreated()
{
    TestSupport::FixtureDatabase fx;
    const QString sentrox = fx.folder() + QStringLiteral("/korvat3.glo");
    QVERIFY(!QFileInfo::exists(sentrox));
    Fenster f;
    QCOMPARE(f->openDataBase(fx.path()).type(), QSqlError::NoError);
    QVERIFY(QFileInfo::exists(sentrox));
    QVERIFY(sentroxDb().isOpen());
}

// A folder with the name of the second file cannot be opened as a database. The call then reports
// an error although the main file was opened and stays usable, so callers cannot conclude from an
// error that no connection exists.
void TestMainWindow::unopenableSentroxFileIsReported()
{
    TestSupport::FixtureDatabase fx;
    QVERIFY(QDir(fx.folder()).mkdir(QStringLiteral("korvat3.glo")));
    Fenster f;
    const QSqlError fehler = f->openDataBase(fx.path());
    QVERIFY(fehler.type() != QSqlError::NoError);
    QVERIFY(!QSqlDatabase::connectionNames().contains(QStringLiteral("SentroxDB")));
    QVERIFY(korvatDb().isOpen());
    QCOMPARE(korvatDb().databaseName(), fx.path());
}

// A stored path that works is used as it is: the file dialog is not shown and no warning appears.
void TestMainWindow::addConnectionUsesSetting()
{
    TestSupport::FixtureDatabase fx;
    QSettings().setValue(QStringLiteral("DBFile"), fx.path());
    Fenster f;
    f->addConnection();
    QCOMPARE(f.dialoge, 0);
    QVERIFY(f.warnungen.isEmpty());
    QCOMPARE(korvatDb().databaseName(), fx.path());
}

// If the stored path does not exist, the user is asked once for a file. The chosen path is opened
// and replaces the stored one, and no warning is shown for the failed first attempt.
void TestMainWindow::addConnectionFallsBackToDialog()
{
    TestSupport::FixtureDatabase fx;
    QTemporaryDir dir;
    const QString fehlt = dir.filePath(QStringLiteral("vertippt.glo"));
    QSettings().setValue(QStringLiteral("DBFile"), fehlt);
    Fenster f;
    f.dialogAntwort = fx.path();
    f->addConnection();
    QCOMPARE(f.dialoge, 1);
    QVERIFY2(f.warnungen.isEmpty(), qPrintable(f.warnungen.join('\n')));
    QCOMPARE(korvatDb().databaseName(), fx.path());
    QCOMPARE(QSettings().value(QStringLiteral("DBFile")).toString(), fx.path());
    // SQLite creates missing files on opening by default. This makes sure that a mistyped path
    // does not leave an empty database behind.
    QVERIFY(!QFileInfo::exists(fehlt));
}

// If the dialog is left without a choice, the error of the first attempt is shown and the stored
// path stays, so the next start tries the same file again.
void TestMainWindow::addConnectionDialogCancelled()
{
    QTemporaryDir dir;
    const QString fehlt = dir.filePath(QStringLiteral("vertippt.glo"));
    QSettings().setValue(QStringLiteral("DBFile"), fehlt);
    Fenster f;
    f.dialogAntwort.clear();
    f->addConnection();
    QCOMPARE(f.dialoge, 1);
    QCOMPARE(f.warnungen.size(), 1);
    // TestFenster records a warning as title and text joined by a bar, so one comparison covers
    // both.
    const QString erwartet = QStringLiteral("Datenbank Fehler|Datenbank konnte nicht geöffnet werden: ");
    QVERIFY2(f.warnungen.first().startsWith(erwartet), qPrintable(f.warnungen.first()));
    QVERIFY(f.warnungen.first().contains(fehlt));
    QVERIFY(f.warnungen.first().contains(QStringLiteral("existiert nicht")));
    QCOMPARE(QSettings().value(QStringLiteral("DBFile")).toString(), fehlt);
    QVERIFY(!QSqlDatabase::connectionNames().contains(QStringLiteral("Korvat")));
}

// In single manufacturer mode the open hides what serves to change the manufacturer or the group,
// together with menu bar and tool bar. The appliance and value tables and their filter fields
// stay.
void TestMainWindow::singleManufacturerModeHides()
{
    TestSupport::FixtureDatabase fx;
    Fenster f;
    QCOMPARE(f->openDataBase(fx.path()).type(), QSqlError::NoError);
    const QStringList versteckt = { "tableHersteller", "toolButtonShowGruppen", "gruppenView2",
                                    "gruppenView",     "toolBar",               "menubar",
                                    "gliederView",     "suchleiste" };
    const QStringList sichtbar = { "tableGeraete",  "tableAGWerte",  "suchleisteGeraete",
                                   "suchleisteWerte", "lineEditFilterGeraete",
                                   "lineEditFilterWerte", "splitter", "stackedWidget" };
    // The name is passed as the failure message because the line number alone would not tell which
    // widget of the list is wrong.
    for (const QString &name : versteckt)
        QVERIFY2(f->findChild<QWidget *>(name)->isHidden(), qPrintable(name));
    for (const QString &name : sichtbar)
        QVERIFY2(!f->findChild<QWidget *>(name)->isHidden(), qPrintable(name));
    QCOMPARE(f.updateMenueAnzahl(), 0);
    QCOMPARE(Einstellungen::instance()->herstellerId, 58);
}

// An empty name leaves the fixture's name as it is, and "-" deletes manufacturer 550. The expected
// texts show how names are turned into menu entries: a run of other characters becomes a single
// underscore, so "Muster & Sohn" gives "Muster_Sohn", while umlauts are kept.
void TestMainWindow::modeOffBuildsUpdateMenu_data()
{
    QTest::addColumn<QString>("name58");
    QTest::addColumn<QString>("name550");
    QTest::addColumn<QStringList>("texte");
    QTest::newRow("fixture names")
            << QString() << QString()
            << QStringList({ "Update vom Ofenbau_Nord_GmbH einlesen",
                             "Update vom Kaminwerk_Süd einlesen" });
    QTest::newRow("ampersand and hyphen")
            << "Muster & Sohn" << "X-Y"
            << QStringList({ "Update vom Muster_Sohn einlesen", "Update vom X_Y einlesen" });
    QTest::newRow("quote in name") << "O'Neill Öfen" << QString()
                                   << QStringList({ "Update vom O_Neill_Öfen einlesen",
                                                    "Update vom Kaminwerk_Süd einlesen" });
    QTest::newRow("550 missing") << QString() << "-" 
                                 << QStringList({ "Update vom Ofenbau_Nord_GmbH einlesen" });
}

// With the mode off, the open builds a submenu with one entry each for manufacturers 58 and 550,
// in this order, as far as they exist in the file.
void TestMainWindow::modeOffBuildsUpdateMenu()
{
    QFETCH(QString, name58);
    QFETCH(QString, name550);
    QFETCH(QStringList, texte);
    TestSupport::FixtureDatabase fx;
    if (!name58.isEmpty())
        QVERIFY(fx.exec(QStringLiteral("UPDATE Hersteller SET Name='%1' WHERE Id=58")
                                .arg(QString(name58).replace('\'', "''"))));
    if (name550 == QLatin1String("-"))
        QVERIFY(fx.exec(QStringLiteral("DELETE FROM Hersteller WHERE Id=550")));
    else if (!name550.isEmpty())
        QVERIFY(fx.exec(QStringLiteral("UPDATE Hersteller SET Name='%1' WHERE Id=550").arg(name550)));
    // Has to be set before the open, because that is when the mode is read and the submenu is
    // built.
    Einstellungen::instance()->einzelHerstellerModus = false;
    Fenster f;
    QCOMPARE(f->openDataBase(fx.path()).type(), QSqlError::NoError);
    QMenu *menue = f.updateMenue();
    QVERIFY(menue);
    QStringList gefunden;
    for (QAction *a : menue->actions())
        gefunden.append(a->text());
    QCOMPARE(gefunden, texte);
    // The manufacturer list's first row (by name) is current.
    QCOMPARE(Einstellungen::instance()->herstellerId, 7);
    // The group button and the second group pane stay hidden in this mode too, while the
    // manufacturer table and both bars are back.
    QVERIFY(f.kind<QWidget>("toolButtonShowGruppen")->isHidden());
    QVERIFY(f.kind<QWidget>("gruppenView2")->isHidden());
    QVERIFY(!f.kind<QWidget>("tableHersteller")->isHidden());
    QVERIFY(!f.kind<QWidget>("menubar")->isHidden());
    QVERIFY(!f.kind<QWidget>("toolBar")->isHidden());
    // Cancelling the extract's file choice is harmless.
    f->updateDateiWaehlen = [](const QString &) { return QString(); };
    // trigger() runs the connected slot at once, so the replacement for the file choice has to be
    // in place before this line.
    menue->actions().first()->trigger();
    QVERIFY(f.warnungen.isEmpty());
}

// Opening again must not pile up submenus or separators, and the entries must carry the names from
// the file opened last.
void TestMainWindow::secondOpenReplacesUpdateMenu()
{
    TestSupport::FixtureDatabase erste;
    TestSupport::FixtureDatabase zweite;
    QVERIFY(zweite.exec(QStringLiteral("UPDATE Hersteller SET Name='Zweite' WHERE Id=58")));
    Einstellungen::instance()->einzelHerstellerModus = false;
    Fenster f;
    QCOMPARE(f->openDataBase(erste.path()).type(), QSqlError::NoError);
    QCOMPARE(f->openDataBase(zweite.path()).type(), QSqlError::NoError);
    QCOMPARE(f.updateMenueAnzahl(), 1);
    QCOMPARE(f.updateMenue()->actions().first()->text(), QStringLiteral("Update vom Zweite einlesen"));
    // Separators: the two of the form and one before the submenu.
    int trenner = 0;
    for (QAction *a : f.kind<QMenu>("menuEinstellungen")->actions())
        trenner += a->isSeparator() ? 1 : 0;
    // A separator left over from the first open would give 4 here, so this also shows that it is
    // removed together with its submenu.
    QCOMPARE(trenner, 3);
    // Switching the mode on removes the submenu at the next open.
    Einstellungen::instance()->einzelHerstellerModus = true;
    QCOMPARE(f->openDataBase(zweite.path()).type(), QSqlError::NoError);
    QCOMPARE(f.updateMenueAnzahl(), 0);
}

// The cache and the table seqidxs have to be set up at each open, not just at the first one of the
// process.
void TestMainWindow::idPoolAndCacheAtEveryOpen()
{
    TestSupport::FixtureDatabase erste;
    TestSupport::FixtureDatabase zweite;
    QVERIFY(zweite.exec(QStringLiteral("INSERT INTO Aufsatz VALUES (9, 58, 'Neu', 1, 0, 0, 0, 0, '')")));
    Fenster f;
    Einstellungen *e = Einstellungen::instance();
    // Emptied so that the 3 entries below can have come only from this open.
    e->aufsatzCache.clear();
    QCOMPARE(f->openDataBase(erste.path()).type(), QSqlError::NoError);
    QCOMPARE(e->aufsatzCache.size(), 3);
    QCOMPARE(f->openDataBase(zweite.path()).type(), QSqlError::NoError);
    // Three fixture rows plus the inserted row 9. A cache that was not refilled would still hold
    // 3, one that was filled twice without clearing could not be told apart by row 9 alone.
    QCOMPARE(e->aufsatzCache.size(), 4);
    QCOMPARE(e->aufsatzWert(9, QStringLiteral("Bezeichnung")).toString(), QStringLiteral("Neu"));
    QSqlQuery query(korvatDb());
    QVERIFY(query.exec(QStringLiteral("SELECT count(*), min(id), max(id) FROM seqidxs")));
    QVERIFY(query.next());
    // 100000 rows with ids from 1 to 100000 mean a pool without gaps, as long as the ids are
    // unique.
    QCOMPARE(query.value(0).toInt(), 100000);
    QCOMPARE(query.value(1).toInt(), 1);
    QCOMPARE(query.value(2).toInt(), 100000);
}

// Window size and search histories are written when the window is destroyed and read back by a new
// settings object and a new window.
void TestMainWindow::geometryAndHistoriesSurvive()
{
    Einstellungen *e = Einstellungen::instance();
    e->suchBegriffeGeraete = QStringList({ "Aura", "Bor" });
    e->suchBegriffeWerte = QStringList({ "Nenn" });
    e->suchBegriffeAll = QStringList({ "M>5", "TW<300" });
    // Kept outside the block because the window it describes is gone when the values are compared.
    QRect geometrie;
    {
        Fenster f;
        // Larger than the minimum of 900 x 750 and different from the 995 x 794 of a new window,
        // so a restore that does nothing would be noticed.
        f->setGeometry(40, 50, 1010, 780);
        geometrie = f->geometry();
    }
    QSettings settings;
    QCOMPARE(settings.value(QStringLiteral("suchBegriffeAll")).toStringList(),
             QStringList({ "M>5", "TW<300" }));
    // Read back as a new process would.
    delete Einstellungen::instance();
    // The old pointer is dangling after the delete and must be fetched again. instance() then
    // builds a new object that has to load its lists from the stored settings.
    e = Einstellungen::instance();
    QCOMPARE(e->suchBegriffeGeraete, QStringList({ "Aura", "Bor" }));
    QCOMPARE(e->suchBegriffeWerte, QStringList({ "Nenn" }));
    Fenster f;
    // Only the size is compared. The position is left out, as window systems may move a window.
    QCOMPARE(f->geometry().size(), geometrie.size());
    QStringListModel *model = qobject_cast<QStringListModel *>(
            f.kind<QLineEdit>("lineEditFilterAll")->completer()->model());
    QVERIFY(model);
    QCOMPARE(model->stringList(), QStringList({ "M>5", "TW<300" }));
    QCOMPARE(qobject_cast<QStringListModel *>(
                     f.kind<QLineEdit>("lineEditFilterGeraete")->completer()->model())
                     ->stringList(),
             QStringList({ "Aura", "Bor" }));
}

// Checks both tables right after an open in the default mode, without a click: the first appliance
// is current and its values are already loaded.
void TestMainWindow::singleModeShowsAppliancesOf58()
{
    TestSupport::FixtureDatabase fx;
    Fenster f;
    QCOMPARE(f->openDataBase(fx.path()).type(), QSqlError::NoError);
    auto *geraete = f.kind<QTableView>("tableGeraete");
    auto *werte = f.kind<QTableView>("tableAGWerte");
    // The rows are not in id order, so tests must not derive a row from an id. The 0 at the end is
    // an additional last row without an id.
    QCOMPARE(ids(geraete->model()), QList<int>({ 25000, 25001, 25002, 100, 0 }));
    QVERIFY(geraete->isColumnHidden(0));
    QVERIFY(geraete->isColumnHidden(1));
    QVERIFY(!geraete->isColumnHidden(2));
    QCOMPARE(geraete->currentIndex().row(), 0);
    QCOMPARE(Einstellungen::instance()->geraetId, 25000);
    QCOMPARE(ids(werte->model()), QList<int>({ 70002, 70000, 70001, 0 }));
    QVERIFY(werte->isColumnHidden(0));
    QVERIFY(werte->isColumnHidden(1));
    QVERIFY(!werte->isColumnHidden(2));
    // The manufacturer list is hidden but its model was made and queried.
    QVERIFY(f.kind<QTableView>("tableHersteller")->model());
}

// Follows the chain with real mouse clicks. The manufacturers are sorted by name, so the rows 0, 1
// and 2 belong to the ids 7, 550 and 58.
void TestMainWindow::clickingThroughTheChain()
{
    TestSupport::FixtureDatabase fx;
    Einstellungen::instance()->einzelHerstellerModus = false;
    Fenster f;
    QCOMPARE(f->openDataBase(fx.path()).type(), QSqlError::NoError);
    f->show();
    // Clicks are aimed at cell rectangles, which need a window that is laid out and on the screen.
    QVERIFY(QTest::qWaitForWindowExposed(f.w.get()));
    auto *hersteller = f.kind<QTableView>("tableHersteller");
    auto *geraete = f.kind<QTableView>("tableGeraete");
    auto *werte = f.kind<QTableView>("tableAGWerte");
    Einstellungen *e = Einstellungen::instance();

    QCOMPARE(texte(hersteller->model(), 1),
             QStringList({ "Hafner & Söhne", "Kaminwerk Süd", "Ofenbau Nord GmbH", "" }));
    QVERIFY(hersteller->isColumnHidden(0));
    QCOMPARE(e->herstellerId, 7);
    QCOMPARE(ids(geraete->model()), QList<int>({ 300, 0 }));
    QCOMPARE(ids(werte->model()), QList<int>({ 900, 0 }));

    // Row 2 is manufacturer 58. One click has to renew both lists, because its first appliance
    // 25000 becomes current as well.
    klicken(hersteller, 2, 1);
    QCOMPARE(e->herstellerId, 58);
    QCOMPARE(ids(geraete->model()), QList<int>({ 25000, 25001, 25002, 100, 0 }));
    QCOMPARE(e->geraetId, 25000);
    QCOMPARE(ids(werte->model()), QList<int>({ 70002, 70000, 70001, 0 }));

    klicken(geraete, 1, 2);
    QCOMPARE(e->geraetId, 25001);
    QCOMPARE(ids(werte->model()), QList<int>({ 70003, 0 }));

    // The manufacturer that is already current: nothing is queried again.
    klicken(hersteller, 2, 1);
    // Querying again would have made the first appliance, 25000, current and lost the user's
    // selection.
    QCOMPARE(e->geraetId, 25001);
    QCOMPARE(geraete->currentIndex().row(), 1);

    klicken(hersteller, 1, 1);
    QCOMPARE(e->herstellerId, 550);
    QCOMPARE(ids(geraete->model()), QList<int>({ 20000, 0 }));
    QCOMPARE(ids(werte->model()), QList<int>({ 60000, 0 }));
}

// A manufacturer without appliances must not leave the previous one's appliance or values
// standing.
void TestMainWindow::manufacturerWithoutAppliances()
{
    TestSupport::FixtureDatabase fx;
    QVERIFY(fx.exec(QStringLiteral("INSERT INTO Hersteller VALUES (8, 'Leer GmbH', 1, 1)")));
    Einstellungen::instance()->einzelHerstellerModus = false;
    Fenster f;
    QCOMPARE(f->openDataBase(fx.path()).type(), QSqlError::NoError);
    auto *hersteller = f.kind<QTableView>("tableHersteller");
    // The new name sorts between those of 550 and 58, so it takes row 2 and moves 58 to row 3.
    QCOMPARE(texte(hersteller->model(), 1).at(2), QStringLiteral("Leer GmbH"));
    hersteller->selectionModel()->setCurrentIndex(hersteller->model()->index(2, 1),
                                                  QItemSelectionModel::ClearAndSelect);
    QCOMPARE(Einstellungen::instance()->herstellerId, 8);
    QCOMPARE(ids(f.kind<QTableView>("tableGeraete")->model()), QList<int>({ 0 }));
    // The appliance list has just its last row without an id, so the current appliance becomes 0.
    // The value list is then completely empty, without even such a row.
    QCOMPARE(Einstellungen::instance()->geraetId, 0);
    QCOMPARE(f.kind<QTableView>("tableAGWerte")->model()->rowCount(), 0);
}

// Selecting a group marks the appliances and values that belong to it. The mark is read through
// Qt::UserRole in column 2, the first visible column of both tables.
void TestMainWindow::groupSelectionMarksRows()
{
    TestSupport::FixtureDatabase fx;
    Einstellungen::instance()->einzelHerstellerModus = false;
    Fenster f;
    QCOMPARE(f->openDataBase(fx.path()).type(), QSqlError::NoError);
    auto *hersteller = f.kind<QTableView>("tableHersteller");
    hersteller->selectionModel()->setCurrentIndex(hersteller->model()->index(2, 1),
                                                  QItemSelectionModel::ClearAndSelect);
    auto *gruppen = f.kind<QTreeView>("gruppenView");
    QAbstractItemModel *gm = gruppen->model();
    QVERIFY(qobject_cast<GruppenModel *>(gm));
    QCOMPARE(gm->headerData(0, Qt::Horizontal).toString(), QStringLiteral("Gruppe"));
    // Plain string order: upper case before lower case.
    QCOMPARE(texte(gm, 0), QStringList({ "Speicher", "neu" }));
    // A group carries the ids of its values, joined by '#'. Value 70000 belongs to appliance 25000
    // and 70003 to 25001.
    QCOMPARE(gm->index(1, 0).data(Qt::UserRole).toString(), QStringLiteral("70000#70003"));
    // The second pane keeps what the open left in it: nothing.
    QCOMPARE(f.kind<QTreeView>("gruppenView2")->model()->rowCount(), 0);

    gruppen->selectionModel()->setCurrentIndex(gm->index(1, 0),
                                               QItemSelectionModel::ClearAndSelect);
    QAbstractItemModel *geraete = f.kind<QTableView>("tableGeraete")->model();
    QList<int> inGruppe;
    for (int row = 0; row < geraete->rowCount(); ++row)
        inGruppe.append(geraete->index(row, 2).data(Qt::UserRole).toInt());
    // The appliances 25000 and 25001 are rows 0 and 1, hence two marks followed by zeros for
    // 25002, 100 and the last row.
    QCOMPARE(inGruppe, QList<int>({ 1, 1, 0, 0, 0 }));
    QAbstractItemModel *werte = f.kind<QTableView>("tableAGWerte")->model();
    QCOMPARE(werte->index(1, 2).data(Qt::UserRole).toInt(), 1); // 70000
    QCOMPARE(werte->index(0, 2).data(Qt::UserRole).toInt(), 0); // 70002

    // Another manufacturer clears the group marks.
    hersteller->selectionModel()->setCurrentIndex(hersteller->model()->index(0, 1),
                                                  QItemSelectionModel::ClearAndSelect);
    hersteller->selectionModel()->setCurrentIndex(hersteller->model()->index(2, 1),
                                                  QItemSelectionModel::ClearAndSelect);
    // The selection went away from manufacturer 58 and back, so row 0 is appliance 25000 again.
    // The mark has to be gone although the row is the same as before.
    QCOMPARE(geraete->index(0, 2).data(Qt::UserRole).toInt(), 0);
}

// The models of the other pages are made at the first visit and kept from then on. Later visits
// only query them again, also after another file has been opened.
void TestMainWindow::pagesCreateModelsOnce()
{
    TestSupport::FixtureDatabase fx;
    Fenster f;
    QCOMPARE(f->openDataBase(fx.path()).type(), QSqlError::NoError);
    auto *stack = f.kind<QStackedWidget>("stackedWidget");
    auto *frHersteller = f.kind<QTableView>("tableFRHersteller");
    auto *frTypen = f.kind<QTableView>("tableFRTypen");
    auto *baustoffe = f.kind<QTableView>("tableBaustoffe");
    auto *maske = f.kind<QAction>("actionWertemaske_anpassen");
    // Opening a database is not enough to create the model; the page has to be shown first.
    QVERIFY(!frHersteller->model());

    f.kind<QAction>("actionFeuerraume_Datenbank")->trigger();
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("pageFeuerraume"));
    QCOMPARE(f->statusBar()->currentMessage(), fx.path());
    QVERIFY(!maske->isVisible());
    // Kept to compare the addresses at the end, which shows that the same objects are still in
    // use.
    QAbstractItemModel *frh = frHersteller->model();
    QAbstractItemModel *frt = frTypen->model();
    QVERIFY(frh && frt);
    QCOMPARE(texte(frh, 1), QStringList({ "Kaminwerk Süd", "Ofenbau Nord GmbH", "" }));
    // The first row becomes current on its own, and its types are loaded with it. Selecting row 1
    // below changes to manufacturer 58 with types 1 and 2.
    QCOMPARE(Einstellungen::instance()->frHerstellerId, 550);
    QCOMPARE(ids(frt), QList<int>({ 4, 0 }));
    for (int column : { 0, 1, 2 })
        QVERIFY(frTypen->isColumnHidden(column));
    QVERIFY(!frTypen->isColumnHidden(3));
    frHersteller->selectionModel()->setCurrentIndex(frh->index(1, 1),
                                                    QItemSelectionModel::ClearAndSelect);
    QCOMPARE(ids(frt), QList<int>({ 1, 2, 0 }));

    f.kind<QAction>("actionBaustoffe_Datenbank")->trigger();
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("pageBaustoffe"));
    QAbstractItemModel *bau = baustoffe->model();
    QVERIFY(bau);
    QCOMPARE(texte(bau, 1), QStringList({ "Mineralwolle", "Schamotte", "Vermiculite", "" }));
    QVERIFY(baustoffe->isColumnHidden(0));
    QVERIFY(baustoffe->isColumnHidden(1));

    f.kind<QAction>("actionKorvat_Datenbank")->trigger();
    QCOMPARE(stack->currentWidget()->objectName(), QStringLiteral("pageKorvat"));
    QVERIFY(maske->isVisible());

    // A new open keeps them; a visit queries them on the new connection.
    TestSupport::FixtureDatabase zweite;
    // Without rows in Gkostand, manufacturer 550 must drop out of this page's list. 58 then moves
    // to the first row, and its types 1 and 2 appear without a selection.
    QVERIFY(zweite.exec(QStringLiteral("DELETE FROM Gkostand WHERE HrstId=550")));
    QVERIFY(zweite.exec(QStringLiteral("INSERT INTO Baustoffe VALUES (9, 'Beton', 2.1, NULL, 2400)")));
    QCOMPARE(f->openDataBase(zweite.path()).type(), QSqlError::NoError);
    // The pages have to be visited again, since the lists are queried on the new connection at the
    // visit and not by the open.
    f.kind<QAction>("actionFeuerraume_Datenbank")->trigger();
    f.kind<QAction>("actionBaustoffe_Datenbank")->trigger();
    QCOMPARE(frHersteller->model(), frh);
    QCOMPARE(frTypen->model(), frt);
    QCOMPARE(baustoffe->model(), bau);
    QCOMPARE(texte(frh, 1), QStringList({ "Ofenbau Nord GmbH", "" }));
    QCOMPARE(ids(frt), QList<int>({ 1, 2, 0 }));
    QCOMPARE(texte(bau, 1).first(), QStringLiteral("Beton"));
    QCOMPARE(f->statusBar()->currentMessage(), zweite.path());
}

// Fills the second file before the window opens it and checks its page: filtering, sorting and the
// step from manufacturer to appliances by name.
void TestMainWindow::sentroxPage()
{
    TestSupport::FixtureDatabase fx;
    {
        // Uses a connection name of its own. Query and handle live in this block so that both are
        // gone when removeDatabase() is called after it.
        QSqlDatabase s = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("vorbereiten"));
        s.setDatabaseName(fx.folder() + QStringLiteral("/korvat3.glo"));
        QVERIFY(s.open());
        QSqlQuery q(s);
        // The rows are chosen for their effect: an apostrophe in a name, vonwas = 0 for a
        // manufacturer that must not appear, and T2 inserted before T1 to show that the types are
        // sorted.
        for (const char *sql :
             { "CREATE TABLE hersteller (hnr INTEGER, hersteller TEXT, vonwas INTEGER)",
               "INSERT INTO hersteller VALUES (1, 'O''Brien Öfen', 1)",
               "INSERT INTO hersteller VALUES (2, 'alpha', 1)",
               "INSERT INTO hersteller VALUES (3, 'Ausgeblendet', 0)",
               "CREATE TABLE Waermedb (Hersteller TEXT, Typ TEXT, Leistung REAL)",
               "INSERT INTO Waermedb VALUES ('O''Brien Öfen', 'T2', 5)",
               "INSERT INTO Waermedb VALUES ('O''Brien Öfen', 'T1', 6)",
               "INSERT INTO Waermedb VALUES ('alpha', 'A1', 7)" })
            QVERIFY2(q.exec(QString::fromUtf8(sql)), sql);
        s.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("vorbereiten"));
    Fenster f;
    QCOMPARE(f->openDataBase(fx.path()).type(), QSqlError::NoError);
    auto *hersteller = f.kind<QTableView>("tableViewSentroxHersteller");
    auto *geraete = f.kind<QTableView>("tableViewSentroxGeraete");
    f.kind<QAction>("actionSentrox_Datenbank")->trigger();
    QCOMPARE(f.kind<QStackedWidget>("stackedWidget")->currentWidget()->objectName(),
             QStringLiteral("pageSentrox"));
    QCOMPARE(f->statusBar()->currentMessage(), fx.folder() + QStringLiteral("/korvat3.glo"));
    // "alpha" comes first although it was inserted second and a lower case "a" follows "O" in
    // plain byte order, so the sorting ignores case.
    QCOMPARE(texte(hersteller->model(), 1), QStringList({ "alpha", "O'Brien Öfen" }));
    QVERIFY(hersteller->isColumnHidden(0));
    QCOMPARE(texte(geraete->model(), 1), QStringList({ "A1" }));
    hersteller->selectionModel()->setCurrentIndex(hersteller->model()->index(1, 1),
                                                  QItemSelectionModel::ClearAndSelect);
    // The appliances are found by the manufacturer's name, so the apostrophe has to survive the
    // query. An unescaped one would end the SQL literal early.
    QCOMPARE(texte(geraete->model(), 1), QStringList({ "T1", "T2" }));
    QAbstractItemModel *erstes = hersteller->model();
    f.kind<QAction>("actionSentrox_Datenbank")->trigger();
    // A second visit keeps the model instead of creating a new one.
    QCOMPARE(hersteller->model(), erstes);
}

// Column widths are stored when the window is destroyed and applied by the next window when it
// opens a file.
void TestMainWindow::columnWidthsSurvive()
{
    TestSupport::FixtureDatabase fx;
    int spalten = 0;
    {
        // The block destroys the first window, which is what writes the widths. Without it the
        // settings read below would still be empty.
        Fenster f;
        QCOMPARE(f->openDataBase(fx.path()).type(), QSqlError::NoError);
        auto *geraete = f.kind<QTableView>("tableGeraete");
        spalten = geraete->model()->columnCount();
        QVERIFY(spalten > 5);
        geraete->horizontalHeader()->resizeSection(3, 77);
        f.kind<QTableView>("tableAGWerte")->horizontalHeader()->resizeSection(4, 66);
    }
    QSettings settings;
    const QVariantList breiten = settings.value(QStringLiteral("tableGeraeteSS")).toList();
    // The list has an entry for each column, hidden ones included, so the position in the list is
    // the column number.
    QCOMPARE(breiten.size(), spalten);
    QCOMPARE(breiten.at(3).toInt(), 77);
    Fenster f;
    QCOMPARE(f->openDataBase(fx.path()).type(), QSqlError::NoError);
    QCOMPARE(f.kind<QTableView>("tableGeraete")->horizontalHeader()->sectionSize(3), 77);
    QCOMPARE(f.kind<QTableView>("tableAGWerte")->horizontalHeader()->sectionSize(4), 66);
    // The hidden id columns stay hidden.
    QVERIFY(f.kind<QTableView>("tableGeraete")->isColumnHidden(0));
}

// A stored list need not fit the table, for example after columns were added or removed. Surplus
// entries are ignored, and columns without an entry keep their width.
void TestMainWindow::storedWidthListsOfOtherLengths()
{
    TestSupport::FixtureDatabase fx;
    QVariantList lang;
    // Width 40 + j for column j makes a shift by one visible: column 5 must get 45 and column 6
    // would get 46.
    for (int j = 0; j < 200; ++j)
        lang.append(40 + j);
    QSettings().setValue(QStringLiteral("tableGeraeteSS"), lang);
    // The first two widths fall on the hidden id columns, so 133 for column 2 is the one that can
    // be seen.
    QSettings().setValue(QStringLiteral("tableAGWerteSS"), QVariantList({ 110, 120, 133 }));
    Fenster f;
    QCOMPARE(f->openDataBase(fx.path()).type(), QSqlError::NoError);
    QHeaderView *geraete = f.kind<QTableView>("tableGeraete")->horizontalHeader();
    QCOMPARE(geraete->sectionSize(5), 45);
    QCOMPARE(geraete->sectionSize(geraete->count() - 1), 40 + geraete->count() - 1);
    QHeaderView *werte = f.kind<QTableView>("tableAGWerte")->horizontalHeader();
    QCOMPARE(werte->sectionSize(2), 133);
    // Beyond the short list the columns keep the width the page gave them.
    QVERIFY(werte->sectionSize(3) > 0);
    QVERIFY(werte->sectionSize(3) != 133);
}

// A write that the database refuses has to reach the user as one warning with the database's own
// text, and the stored value must stay.
void TestMainWindow::failedWriteShowsWarning()
{
    TestSupport::FixtureDatabase fx;
    // The trigger aborts each UPDATE on Werte, which makes the write fail while reading and
    // opening still work.
    QVERIFY(fx.exec(QStringLiteral("CREATE TRIGGER gesperrt BEFORE UPDATE ON Werte BEGIN "
                                   "SELECT RAISE(ABORT, 'Kenndaten gesperrt'); END")));
    Fenster f;
    QCOMPARE(f->openDataBase(fx.path()).type(), QSqlError::NoError);
    auto *werte = qobject_cast<EditableSqlQueryModel *>(f.kind<QTableView>("tableAGWerte")->model());
    QVERIFY(werte);
    // Row 1 is value 70000, as the list starts with 70002. The column is looked up by its field
    // name, so it does not depend on the column order.
    const QModelIndex tw = werte->index(1, werte->fieldIndex(QStringLiteral("TW")));
    QVERIFY(f.warnungen.isEmpty());
    werte->setData(tw, 123, Qt::EditRole);
    QCOMPARE(f.warnungen.size(), 1);
    QVERIFY2(f.warnungen.first().startsWith(QStringLiteral("Datenbank Fehler|")),
             qPrintable(f.warnungen.first()));
    QVERIFY(f.warnungen.first().contains(QStringLiteral("Kenndaten gesperrt")));
    // Read from the database and not from the model, since the stored value is what counts here.
    QCOMPARE(fx.scalar(QStringLiteral("SELECT TW FROM Werte WHERE WerteId=70000")).toInt(), 300);
}

// Takes a value through the whole path of an edit: double click, number field, loss of focus,
// write to the database and back into the model.
void TestMainWindow::doubleClickEditsValueThroughNumberField()
{
    TestSupport::FixtureDatabase fx;
    Fenster f;
    QCOMPARE(f->openDataBase(fx.path()).type(), QSqlError::NoError);
    f->show();
    QApplication::setActiveWindow(f.w.get());
    QVERIFY(QTest::qWaitForWindowActive(f.w.get()));
    auto *view = f.kind<QTableView>("tableAGWerte");
    auto *werte = qobject_cast<EditableSqlQueryModel *>(view->model());
    const int tw = werte->fieldIndex(QStringLiteral("TW"));
    QCOMPARE(werte->index(1, 0).data().toInt(), 70000);
    const QModelIndex index = werte->index(1, tw);
    // A column outside the visible part would give click coordinates beyond the viewport.
    view->scrollTo(index);
    const QPoint mitte = view->visualRect(index).center();
    QTest::mouseClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, mitte);
    QTest::mouseDClick(view->viewport(), Qt::LeftButton, Qt::NoModifier, mitte);
    combospinWgt *field = nullptr;
    // The editor may appear only after further events, so the test polls with the event loop
    // running. The cast also makes sure that the number field is used and not a plain line edit.
    QTRY_VERIFY((field = qobject_cast<combospinWgt *>(view->indexWidget(index))));
    auto *edit = field->findChild<QLineEdit *>(QStringLiteral("edit"));
    QVERIFY(edit);
    QTRY_VERIFY(edit->hasFocus());
    // With the old 300 selected, the typed digits replace it instead of being added to it.
    edit->selectAll();
    QTest::keyClicks(edit, QStringLiteral("321"));
    // Moving the focus to another field is what ends the edit; no Enter key is sent. The database
    // is read only after the editor has gone.
    f.kind<QLineEdit>("lineEditFilterWerte")->setFocus();
    QTRY_VERIFY(!view->indexWidget(index));
    QCOMPARE(fx.scalar(QStringLiteral("SELECT TW FROM Werte WHERE WerteId=70000")).toInt(), 321);
    QCOMPARE(werte->index(1, tw).data().toDouble(), 321.0);
    QVERIFY(f.warnungen.isEmpty());
}

// Follows the three edit modes: editing at a double click or key, editing at once, and viewing
// only. Dragging and immediate editing exclude each other in the value table.
void TestMainWindow::editModeDragAndTriggers()
{
    Fenster f;
    auto *werte = f.kind<QTableView>("tableAGWerte");
    // Mode 1 at start: cells can be dragged (the view starts its own drags and accepts drops).
    QCOMPARE(werte->dragDropMode(), QAbstractItemView::DropOnly);
    // The slot is called by its name, and the argument type in Q_ARG has to match its declaration.
    // If it does not, the call does nothing and the comparisons below fail.
    QMetaObject::invokeMethod(f.w.get(), "setEditierModus",
                              Q_ARG(MainWindow::EditierModus, MainWindow::SofortBearbeiten));
    QCOMPARE(werte->editTriggers(), QAbstractItemView::AllEditTriggers);
    // Immediate editing applies to the value table; the manufacturer table keeps the triggers of
    // mode 1.
    QCOMPARE(int(f.kind<QTableView>("tableHersteller")->editTriggers()), 22);
    QCOMPARE(werte->dragDropMode(), QAbstractItemView::NoDragDrop);
    QMetaObject::invokeMethod(f.w.get(), "setEditierModus",
                              Q_ARG(MainWindow::EditierModus, MainWindow::Ansehen));
    // Viewing turns editing off in the other tables as well, while the value table gets back the
    // drag setting it had at the start.
    QCOMPARE(int(werte->editTriggers()), 0);
    QCOMPARE(int(f.kind<QTableView>("tableFRHersteller")->editTriggers()), 0);
    QCOMPARE(werte->dragDropMode(), QAbstractItemView::DropOnly);
}

// Supplies main() with the application object that widgets need. The moc file is included after it
// because the class with Q_OBJECT is declared in this source file and not in a header.
QTEST_MAIN(TestMainWindow)
#include "tst_mainwindow.moc"
