/*
 * Drives the search fields of a main window on a fixture database: text is put in, Return pressed,
 * a proposal or menu entry chosen, and the ids listed, the selection, the history and the message
 * boxes are compared. Fenster replaces the window's menu call, so a context menu answers at once.
 * Selection, filters and histories lie in the Einstellungen singleton, which window and tests
 * share; init() therefore prepares settings and database before each test, and oeffnen() sets the
 * mode before it builds the window. A history that a test starts with is written before oeffnen().
 */
#include "einstellungen.h"
#include "mainwindow.h"
#include "testfenster.h"
#include "testsupport.h"

#include <QAction>
#include <QCompleter>
#include <QLineEdit>
#include <QMenu>
#include <QStringListModel>
#include <QTableView>
#include <QToolButton>
#include <QtTest>

#include <memory>

namespace {

// A window whose boxes and menus answer from the test.
struct Fenster : TestFenster
{
    QString wahl;           // entry to choose: "text" or "submenu/text"
    QStringList menueTexte; // the entries of the last menu, same form
    // Counts on over the life of the window, unlike menueTexte, which is cleared for each menu.
    int menues = 0;

    Fenster()
    {
        // Stands in for running the menu, so nothing blocks. As with QMenu::exec(), the chosen
        // action is triggered and returned, and null means the menu was closed without a choice.
        // The lambda holds this, so a Fenster must stay at its address; oeffnen() hands it out by
        // pointer.
        w->menueAusfuehren = [this](QMenu *menu, const QPoint &) {
            ++menues;
            menueTexte.clear();
            QAction *gewaehlt = nullptr;
            sammeln(menu, QString(), gewaehlt);
            if (gewaehlt)
                gewaehlt->trigger();
            return gewaehlt;
        };
    }
    // Walks the menu depth first and writes each entry down before its submenu. gewaehlt stays
    // null unless an entry without a submenu has exactly the path in wahl; with two equal paths
    // the later one is taken. For "Suchbegriffliste/Ceres" the prefix "Suchbegriffliste/" comes
    // from the outer call.
    void sammeln(QMenu *menu, const QString &vorne, QAction *&gewaehlt)
    {
        for (QAction *a : menu->actions()) {
            const QString name = vorne + (a->isSeparator() ? QStringLiteral("-") : a->text());
            menueTexte.append(name);
            if (a->menu())
                sammeln(a->menu(), name + QStringLiteral("/"), gewaehlt);
            else if (!a->isSeparator() && name == wahl)
                gewaehlt = a;
        }
    }
    QLineEdit *feld(const QString &name) const { return kind<QLineEdit>(name); }
    // Sets the text as a paste would and presses Return in the field.
    void suchen(const QString &name, const QString &text) const
    {
        feld(name)->setText(text);
        QTest::keyClick(feld(name), Qt::Key_Return);
    }
    void kontextmenue(const QString &name, const QString &eintrag)
    {
        // wahl has to be set before the call: the slot runs directly in this thread and the menu
        // is answered within it. An empty eintrag matches no entry with a text, so the menu is
        // opened and left.
        wahl = eintrag;
        QMetaObject::invokeMethod(w.get(),
                                  qPrintable(QStringLiteral("on_%1_customContextMenuRequested")
                                                     .arg(name)),
                                  Q_ARG(QPoint, QPoint(3, 3)));
    }
    QStringList vorschlaege(const QString &name) const
    {
        // Reads the list behind the completer, not the proposals filtered by the typed text.
        // Another kind of model gives "no model", so the comparison fails with a readable text.
        auto *model = qobject_cast<QStringListModel *>(feld(name)->completer()->model());
        return model ? model->stringList() : QStringList({ "no model" });
    }
};

using TestSupport::ids;

// Returns the list itself, so a test can also assign to it. Any name other than the two table
// fields gives the history of the global field. The reference dies with the settings object.
QStringList &historie(const QString &feld)
{
    Einstellungen *e = Einstellungen::instance();
    if (feld == QLatin1String("lineEditFilterGeraete"))
        return e->suchBegriffeGeraete;
    if (feld == QLatin1String("lineEditFilterWerte"))
        return e->suchBegriffeWerte;
    return e->suchBegriffeAll;
}

const QString herstellerSql = QStringLiteral(
        "SELECT Id, Name from Hersteller WHERE Tirso<>0 AND Id IN (SELECT DISTINCT HRSTID FROM "
        "Geraete INNER JOIN Werte ON Geraete.TirsoId=Werte.Geraet WHERE %1) ORDER BY lower(Name)");

} // namespace

class TestSuchleisten : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase() { TestSupport::initEnvironment(); }
    void init();
    void cleanup();

    void tableSearchNarrows_data();
    void tableSearchNarrows();
    void historyRules_data();
    void historyRules();
    void historiesSurviveNewWindow();
    void completerProposalSearches();
    void globalConditionNarrowsChain();
    void globalSearchEmptiesTableFields();
    void failedGlobalConditionKeepsEverything();
    void conditionOnlyApplianceQueryRejects();
    void globalSearchOnMaterialPage();
    void clearButtons_data();
    void clearButtons();
    void globalBarToggle();
    void globalBarToggleOnOtherPage();
    void pageActionHidesGlobalBar();
    void contextMenuEntries_data();
    void contextMenuEntries();
    void contextMenuChoosesTerm_data();
    void contextMenuChoosesTerm();
    void contextMenuDeletesTerm_data();
    void contextMenuDeletesTerm();
    void contextMenuNothingChosen();

private:
    // A window on the fixture; single-manufacturer mode as started.
    std::unique_ptr<Fenster> oeffnen(bool einzelHersteller = true);
    std::unique_ptr<TestSupport::FixtureDatabase> fixture;
};

void TestSuchleisten::init()
{
    TestSupport::freshEinzelHersteller();
    // Qt Test runs init() and cleanup() around each data row as well, so no row works on a
    // database object that another has used.
    fixture.reset(new TestSupport::FixtureDatabase);
}

void TestSuchleisten::cleanup()
{
    fixture.reset();
    TestSupport::closeConnections();
}

std::unique_ptr<Fenster> TestSuchleisten::oeffnen(bool einzelHersteller)
{
    // Mode and manufacturer are set before the window exists and before the file is opened. With
    // several manufacturers herstellerId becomes -1, so nothing chosen earlier is carried over; in
    // single-manufacturer mode it is left alone, and the tests find 58 there.
    Einstellungen *e = Einstellungen::instance();
    e->einzelHerstellerModus = einzelHersteller;
    if (!einzelHersteller)
        e->herstellerId = -1;
    std::unique_ptr<Fenster> f(new Fenster);
    f->oeffnen(fixture->path());
    return f;
}

void TestSuchleisten::tableSearchNarrows_data()
{
    QTest::addColumn<QString>("geraeteText");
    QTest::addColumn<QString>("werteText");
    QTest::addColumn<QList<int>>("geraete");
    QTest::addColumn<QList<int>>("werte");

    const QList<int> alle = { 25000, 25001, 25002, 100, 0 };
    QTest::newRow("none") << "" << "" << alle << QList<int>({ 70002, 70000, 70001, 0 });
    QTest::newRow("blanks only") << "   " << "  " << alle
                                 << QList<int>({ 70002, 70000, 70001, 0 });
    QTest::newRow("appliance type") << "kaminofen" << "" << QList<int>({ 25000, 25001, 0 })
                                    << QList<int>({ 70002, 70000, 70001, 0 });
    // The text is trimmed and found inside a word: "eres" hits Ceres, appliance 25002. That is now
    // the first in the list, so the value list changes to its value 70004.
    QTest::newRow("appliance name") << " eres " << "" << QList<int>({ 25002, 0 })
                                    << QList<int>({ 70004, 0 });
    // A value text narrows both lists: an appliance stays if one of its values matches, and of its
    // values just the matching ones are shown.
    QTest::newRow("value text") << "" << "Teillast" << QList<int>({ 25000, 0 })
                                << QList<int>({ 70001, 0 });
    // Both texts have to hold together: 25001 has Nennlast but no Teillast, so the next row finds
    // nothing. With no appliance left the value list is empty altogether.
    QTest::newRow("both") << "Boreas" << "Nennlast" << QList<int>({ 25001, 0 })
                          << QList<int>({ 70003, 0 });
    QTest::newRow("both, no match") << "Boreas" << "Teillast" << QList<int>({ 0 })
                                    << QList<int>();
    QTest::newRow("quote in appliance text") << "Dione's" << "" << QList<int>({ 100, 0 })
                                             << QList<int>({ 500, 0 });
    QTest::newRow("quote alone") << "'" << "" << QList<int>({ 100, 0 }) << QList<int>({ 500, 0 });
    QTest::newRow("quote in value text") << "" << "O'Brien" << QList<int>({ 25001, 0 })
                                         << QList<int>({ 70003, 0 });
    // Put into the query without doubling its quotes, this text would close the literal and add a
    // condition that is true for each row; the expected result is no hit.
    QTest::newRow("closing quote and SQL")
            << "x' OR '1'='1" << "" << QList<int>({ 0 }) << QList<int>();
    QTest::newRow("placeholder text") << "%1" << "" << QList<int>({ 100, 0 })
                                      << QList<int>({ 500, 0 });
    QTest::newRow("percent is a wildcard") << "" << "100%" << QList<int>({ 25000, 0 })
                                           << QList<int>({ 70001, 0 });
}

void TestSuchleisten::tableSearchNarrows()
{
    QFETCH(QString, geraeteText);
    QFETCH(QString, werteText);
    QFETCH(QList<int>, geraete);
    QFETCH(QList<int>, werte);
    auto f = oeffnen();
    // The appliance text is set without Return: the search started in the value field has to apply
    // both fields.
    f->feld("lineEditFilterGeraete")->setText(geraeteText);
    f->suchen("lineEditFilterWerte", werteText);
    QCOMPARE(ids(f->kind<QTableView>("tableGeraete")->model()), geraete);
    QCOMPARE(ids(f->kind<QTableView>("tableAGWerte")->model()), werte);
    // Narrowing the lists leaves the manufacturer alone, even when no appliance is left.
    QCOMPARE(Einstellungen::instance()->herstellerId, 58);
    // Return in the appliance field runs the same search.
    f->suchen("lineEditFilterGeraete", geraeteText);
    QCOMPARE(ids(f->kind<QTableView>("tableGeraete")->model()), geraete);
    QCOMPARE(ids(f->kind<QTableView>("tableAGWerte")->model()), werte);
    QCOMPARE(f->hinweise, QStringList());
}

void TestSuchleisten::historyRules_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QStringList>("eingaben");
    QTest::addColumn<QStringList>("historie");

    for (const char *feld :
         { "lineEditFilterGeraete", "lineEditFilterWerte", "lineEditFilterAll" }) {
        // Cuts off the 14 letters of "lineEditFilter" and leaves Geraete, Werte or All for the row
        // name.
        const QString n = QString::fromLatin1(feld).mid(14);
        QTest::newRow(qPrintable(n + ": one")) << feld << QStringList({ "Aura" })
                                               << QStringList({ "Aura" });
        QTest::newRow(qPrintable(n + ": twice")) << feld << QStringList({ "Aura", "Aura" })
                                                 << QStringList({ "Aura" });
        QTest::newRow(qPrintable(n + ": latest first")) << feld << QStringList({ "a", "b", "c" })
                                                        << QStringList({ "c", "b", "a" });
        // A known term moves to the front instead of being entered twice: after a, b, a the list
        // is a, b.
        QTest::newRow(qPrintable(n + ": again to front")) << feld << QStringList({ "a", "b", "a" })
                                                          << QStringList({ "a", "b" });
        QTest::newRow(qPrintable(n + ": case counts")) << feld << QStringList({ "aura", "Aura" })
                                                       << QStringList({ "Aura", "aura" });
        QTest::newRow(qPrintable(n + ": trimmed")) << feld << QStringList({ "  Aura ", "Aura" })
                                                   << QStringList({ "Aura" });
        QTest::newRow(qPrintable(n + ": blanks record nothing"))
                << feld << QStringList({ "a", "   ", "" }) << QStringList({ "a" });
    }
    // viele becomes t39 down to t0, the order of a history with the latest first; reversed, it is
    // the order of typing, t0 to t39.
    QStringList viele;
    for (int i = 0; i < 40; ++i)
        viele.prepend(QStringLiteral("t%1").arg(i));
    QStringList eingaben = viele;
    std::reverse(eingaben.begin(), eingaben.end());
    QTest::newRow("no length limit") << "lineEditFilterWerte" << eingaben << viele;
}

void TestSuchleisten::historyRules()
{
    QFETCH(QString, feld);
    QFETCH(QStringList, eingaben);
    QFETCH(QStringList, historie);
    // The global field is used with several manufacturers, the table fields with one. Whether the
    // texts are valid conditions does not matter here, as a term is recorded even when its query
    // fails.
    auto f = oeffnen(feld != QLatin1String("lineEditFilterAll"));
    for (const QString &eingabe : eingaben)
        f->suchen(feld, eingabe);
    // The leading :: reaches the function, as the fetched variable has the same name. The
    // completer must hold the same list, already renewed by the search.
    QCOMPARE(::historie(feld), historie);
    QCOMPARE(f->vorschlaege(feld), historie);
}

void TestSuchleisten::historiesSurviveNewWindow()
{
    {
        // The block destroys the first window before the settings object is deleted, so the window
        // does not outlive the object it wrote to.
        auto f = oeffnen();
        f->suchen("lineEditFilterGeraete", "Aura");
        f->suchen("lineEditFilterGeraete", "Boreas");
        f->suchen("lineEditFilterWerte", "Nennlast");
        f->suchen("lineEditFilterAll", "Bemerkung LIKE 'N%'");
    }
    // A new process: the settings object loads what the window wrote.
    delete Einstellungen::instance();
    Einstellungen *e = Einstellungen::instance();
    QCOMPARE(e->suchBegriffeGeraete, QStringList({ "Boreas", "Aura" }));
    QCOMPARE(e->suchBegriffeWerte, QStringList({ "Nennlast" }));
    QCOMPARE(e->suchBegriffeAll, QStringList({ "Bemerkung LIKE 'N%'" }));
    Fenster f;
    QCOMPARE(f.vorschlaege("lineEditFilterGeraete"), QStringList({ "Boreas", "Aura" }));
    QCOMPARE(f.vorschlaege("lineEditFilterWerte"), QStringList({ "Nennlast" }));
    QCOMPARE(f.vorschlaege("lineEditFilterAll"), QStringList({ "Bemerkung LIKE 'N%'" }));
}

void TestSuchleisten::completerProposalSearches()
{
    Einstellungen::instance()->suchBegriffeGeraete = QStringList({ "Ceres" });
    auto f = oeffnen();
    QLineEdit *feld = f->feld("lineEditFilterGeraete");
    feld->setText(QStringLiteral("Ceres"));
    // Emits the completer's signal as a click on a proposal does. activated has a second overload
    // for an index; the QString argument picks the one with the text. No Return follows, so the
    // signal alone has to start the search.
    QVERIFY(QMetaObject::invokeMethod(feld->completer(), "activated",
                                      Q_ARG(QString, QStringLiteral("Ceres"))));
    QCOMPARE(ids(f->kind<QTableView>("tableGeraete")->model()), QList<int>({ 25002, 0 }));
}

void TestSuchleisten::globalConditionNarrowsChain()
{
    auto f = oeffnen(false);
    f->kind<QAction>("actionSuchleisteAnzeigen")->setChecked(true);
    // One condition goes down the whole chain: 58 remains as manufacturer, 25000 as its appliance
    // and 70001 as its value. The selection in the settings follows.
    f->suchen("lineEditFilterAll", "Bemerkung LIKE 'Teillast%'");
    QCOMPARE(ids(f->kind<QTableView>("tableHersteller")->model()), QList<int>({ 58, 0 }));
    QCOMPARE(ids(f->kind<QTableView>("tableGeraete")->model()), QList<int>({ 25000, 0 }));
    QCOMPARE(ids(f->kind<QTableView>("tableAGWerte")->model()), QList<int>({ 70001, 0 }));
    QCOMPARE(Einstellungen::instance()->herstellerId, 58);
    QCOMPARE(Einstellungen::instance()->geraetId, 25000);
    QCOMPARE(f->hinweise, QStringList());
}

void TestSuchleisten::globalSearchEmptiesTableFields()
{
    auto f = oeffnen(false);
    // These texts would find 25001, not 25000. If the global search left them in force, no
    // appliance would remain.
    f->feld("lineEditFilterGeraete")->setText(QStringLiteral("Boreas"));
    f->feld("lineEditFilterWerte")->setText(QStringLiteral("Nennlast"));
    f->kind<QAction>("actionSuchleisteAnzeigen")->setChecked(true);
    f->suchen("lineEditFilterAll", "Bemerkung LIKE 'Teillast%'");
    QCOMPARE(f->feld("lineEditFilterGeraete")->text(), QString());
    QCOMPARE(f->feld("lineEditFilterWerte")->text(), QString());
    QCOMPARE(Einstellungen::instance()->filterGeraete, QString());
    QCOMPARE(Einstellungen::instance()->filterWerte, QString());
    QCOMPARE(ids(f->kind<QTableView>("tableGeraete")->model()), QList<int>({ 25000, 0 }));
    // Cleared, not searched: nothing is recorded for them.
    QCOMPARE(Einstellungen::instance()->suchBegriffeGeraete, QStringList());
}

void TestSuchleisten::failedGlobalConditionKeepsEverything()
{
    auto f = oeffnen(false);
    auto *hersteller = f->kind<QTableView>("tableHersteller");
    auto *geraete = f->kind<QTableView>("tableGeraete");
    auto *werte = f->kind<QTableView>("tableAGWerte");
    // Row 2 of 7, 550, 58 and then row 1 of 25000, 25001: neither is the first row, so a reset of
    // the selection would be seen.
    hersteller->setCurrentIndex(hersteller->model()->index(2, 1)); // 58
    geraete->setCurrentIndex(geraete->model()->index(1, 2));       // 25001
    Einstellungen *e = Einstellungen::instance();
    QCOMPARE(e->herstellerId, 58);
    QCOMPARE(e->geraetId, 25001);

    f->kind<QAction>("actionSuchleisteAnzeigen")->setChecked(true);
    // The blank at the end is trimmed, so the expected message and the history have "Bemerkung =".
    // As a condition it is incomplete and SQLite rejects it.
    f->suchen("lineEditFilterAll", "Bemerkung = ");
    QCOMPARE(f->hinweise, QStringList({ QStringLiteral("Fehler|Abfrage '%1' ist fehlerhaft!")
                                             .arg(QString(herstellerSql).replace(
                                                     QStringLiteral("%1"),
                                                     QStringLiteral("Bemerkung =")))}));
    QCOMPARE(ids(hersteller->model()), QList<int>({ 7, 550, 58, 0 }));
    QCOMPARE(ids(geraete->model()), QList<int>({ 25000, 25001, 25002, 100, 0 }));
    QCOMPARE(ids(werte->model()), QList<int>({ 70003, 0 }));
    QCOMPARE(e->herstellerId, 58);
    QCOMPARE(e->geraetId, 25001);
    QCOMPARE(hersteller->currentIndex().row(), 2);
    QCOMPARE(geraete->currentIndex().row(), 1);
    // The term is kept in the history all the same; one box per Return.
    QCOMPARE(e->suchBegriffeAll, QStringList({ "Bemerkung =" }));
    // The text is unchanged and the same failure is reported again: one more box makes two.
    QTest::keyClick(f->feld("lineEditFilterAll"), Qt::Key_Return);
    QCOMPARE(f->hinweise.size(), 2);
}

void TestSuchleisten::conditionOnlyApplianceQueryRejects()
{
    // "Name" is a column of the manufacturers only: their list takes the
    // condition, the appliance query does not.
    auto f = oeffnen(false);
    auto *hersteller = f->kind<QTableView>("tableHersteller");
    hersteller->setCurrentIndex(hersteller->model()->index(1, 1)); // 550
    Einstellungen *e = Einstellungen::instance();
    QCOMPARE(e->herstellerId, 550);
    f->kind<QAction>("actionSuchleisteAnzeigen")->setChecked(true);
    f->suchen("lineEditFilterAll", "Name LIKE '%Nord%'");
    // The manufacturer query has passed and the appliance query failed; the message quotes the
    // latter, and no further box follows for the values.
    QCOMPARE(f->hinweise.size(), 1);
    QVERIFY2(f->hinweise.first().startsWith(QStringLiteral("Fehler|Abfrage 'SELECT TIRSOID,HRSTID,")),
             qPrintable(f->hinweise.first()));
    QCOMPARE(ids(hersteller->model()), QList<int>({ 58, 0 }));
    // The appliances and values listed are still those of 550, and so is
    // the manufacturer that record operations act for.
    QCOMPARE(ids(f->kind<QTableView>("tableGeraete")->model()), QList<int>({ 20000, 0 }));
    QCOMPARE(ids(f->kind<QTableView>("tableAGWerte")->model()), QList<int>({ 60000, 0 }));
    QCOMPARE(e->herstellerId, 550);
    QCOMPARE(e->geraetId, 20000);
}

void TestSuchleisten::globalSearchOnMaterialPage()
{
    auto f = oeffnen(false);
    f->kind<QAction>("actionBaustoffe_Datenbank")->trigger();
    f->kind<QAction>("actionSuchleisteAnzeigen")->setChecked(true);
    const QList<int> vorher = ids(f->kind<QTableView>("tableBaustoffe")->model());
    // As a condition this text would be a syntax error. On this page it is recorded but not run as
    // one: the list stays and no box appears.
    f->suchen("lineEditFilterAll", "kein SQL (");
    QCOMPARE(Einstellungen::instance()->suchBegriffeAll, QStringList({ "kein SQL (" }));
    QCOMPARE(ids(f->kind<QTableView>("tableBaustoffe")->model()), vorher);
    QCOMPARE(f->hinweise, QStringList());
}

void TestSuchleisten::clearButtons_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("knopf");
    QTest::addColumn<QString>("text");

    QTest::newRow("appliances") << "lineEditFilterGeraete" << "toolButtonFilterGeraete" << "Aura";
    QTest::newRow("values") << "lineEditFilterWerte" << "toolButtonFilterWerte" << "Teillast";
    QTest::newRow("global") << "lineEditFilterAll" << "toolButtonFilterAll"
                            << "Bemerkung LIKE 'Teillast%'";
}

void TestSuchleisten::clearButtons()
{
    QFETCH(QString, feld);
    QFETCH(QString, knopf);
    QFETCH(QString, text);
    const bool global = feld == QLatin1String("lineEditFilterAll");
    auto f = oeffnen(!global);
    if (global)
        f->kind<QAction>("actionSuchleisteAnzeigen")->setChecked(true);
    auto *button = f->kind<QToolButton>(knopf);
    auto *geraete = f->kind<QTableView>("tableGeraete");
    const QList<int> alle = ids(geraete->model());

    // Blanks count as an empty field: there is nothing to clear, so the button stays off.
    f->feld(feld)->setText(QStringLiteral("   "));
    QVERIFY(!button->isEnabled());
    f->suchen(feld, text);
    QVERIFY(button->isEnabled());
    QVERIFY(ids(geraete->model()) != alle);
    // A copy, as historie() returns a reference that would change along with the list.
    const QStringList verlauf = historie(feld);

    QTest::mouseClick(button, Qt::LeftButton);
    QCOMPARE(f->feld(feld)->text(), QString());
    QVERIFY(!button->isEnabled());
    // The appliance list depends on the manufacturer selected, which a global search can change,
    // so for the global field the manufacturers are compared.
    if (global)
        QCOMPARE(ids(f->kind<QTableView>("tableHersteller")->model()),
                 QList<int>({ 7, 550, 58, 0 }));
    else
        QCOMPARE(ids(geraete->model()), alle);
    QCOMPARE(historie(feld), verlauf);
}

void TestSuchleisten::globalBarToggle()
{
    auto f = oeffnen(false);
    auto *aktion = f->kind<QAction>("actionSuchleisteAnzeigen");
    auto *leiste = f->kind<QWidget>("suchleiste");
    auto *leisteGeraete = f->kind<QWidget>("suchleisteGeraete");
    auto *leisteWerte = f->kind<QWidget>("suchleisteWerte");
    QCOMPARE(aktion->text(), QStringLiteral("Suchleiste anzeigen"));
    // isHidden() tells whether the bar itself was hidden; isVisible() would depend on the window
    // being shown as well.
    QVERIFY(leiste->isHidden());

    aktion->setChecked(true);
    QCOMPARE(aktion->text(), QStringLiteral("Suchleiste verstecken"));
    QVERIFY(!leiste->isHidden());
    QVERIFY(leisteGeraete->isHidden());
    QVERIFY(leisteWerte->isHidden());
    f->suchen("lineEditFilterAll", "Bemerkung LIKE 'Teillast%'");
    QCOMPARE(ids(f->kind<QTableView>("tableHersteller")->model()), QList<int>({ 58, 0 }));

    // Hiding the bar also ends its search: the field is emptied and the manufacturers are complete
    // again. The two table bars are shown and hidden opposite to it.
    aktion->setChecked(false);
    QCOMPARE(aktion->text(), QStringLiteral("Suchleiste anzeigen"));
    QVERIFY(leiste->isHidden());
    QVERIFY(!leisteGeraete->isHidden());
    QVERIFY(!leisteWerte->isHidden());
    QCOMPARE(f->feld("lineEditFilterAll")->text(), QString());
    QCOMPARE(ids(f->kind<QTableView>("tableHersteller")->model()), QList<int>({ 7, 550, 58, 0 }));

    // Shown again with a text in the field: the search runs at once.
    f->feld("lineEditFilterAll")->setText(QStringLiteral("Bemerkung LIKE 'Teillast%'"));
    aktion->setChecked(true);
    QCOMPARE(ids(f->kind<QTableView>("tableHersteller")->model()), QList<int>({ 58, 0 }));
}

void TestSuchleisten::globalBarToggleOnOtherPage()
{
    auto f = oeffnen(false);
    auto *aktion = f->kind<QAction>("actionSuchleisteAnzeigen");
    auto *leisteGeraete = f->kind<QWidget>("suchleisteGeraete");
    auto *leisteWerte = f->kind<QWidget>("suchleisteWerte");
    f->kind<QAction>("actionFeuerraume_Datenbank")->trigger();
    // On another page, switching the bar off does not bring the table bars back. Returning to
    // their page does not show them either; it takes a further toggle there.
    aktion->setChecked(true);
    aktion->setChecked(false);
    QVERIFY(leisteGeraete->isHidden());
    QVERIFY(leisteWerte->isHidden());
    f->kind<QAction>("actionKorvat_Datenbank")->trigger();
    QVERIFY(leisteGeraete->isHidden());
    aktion->setChecked(true);
    aktion->setChecked(false);
    QVERIFY(!leisteGeraete->isHidden());
    QVERIFY(!leisteWerte->isHidden());
}

void TestSuchleisten::pageActionHidesGlobalBar()
{
    auto f = oeffnen(false);
    auto *aktion = f->kind<QAction>("actionSuchleisteAnzeigen");
    aktion->setChecked(true);
    f->suchen("lineEditFilterAll", "Typ LIKE 'FR 6%'");
    f->kind<QAction>("actionFeuerraume_Datenbank")->trigger();
    // Changing the page drops the bar, its text and the filter, so a condition written for the
    // columns of one page is not applied to another. It has to be typed again below.
    QVERIFY(!aktion->isChecked());
    QVERIFY(f->kind<QWidget>("suchleiste")->isHidden());
    QCOMPARE(f->feld("lineEditFilterAll")->text(), QString());
    QCOMPARE(Einstellungen::instance()->filterAll, QString());
    // On the fire-chamber page the condition narrows its lists.
    aktion->setChecked(true);
    f->suchen("lineEditFilterAll", "Typ LIKE 'FR 6%'");
    QCOMPARE(ids(f->kind<QTableView>("tableFRHersteller")->model()), QList<int>({ 58, 0 }));
    QCOMPARE(ids(f->kind<QTableView>("tableFRTypen")->model()), QList<int>({ 2, 0 }));
}

void TestSuchleisten::contextMenuEntries_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QStringList>("verlauf");
    QTest::addColumn<QString>("text");
    QTest::addColumn<QStringList>("oben");

    for (const char *feld :
         { "lineEditFilterGeraete", "lineEditFilterWerte", "lineEditFilterAll" }) {
        const QString n = QString::fromLatin1(feld).mid(14);
        // A single "&" in a menu text marks the shortcut letter, so the term "b&c" appears as
        // "b&&c". The entry for deletion is offered because the field holds "a", a term of the
        // history.
        QTest::newRow(qPrintable(n + ": term in history"))
                << feld << QStringList({ "b&c", "a" }) << "a"
                << QStringList({ "Suchbegriffliste", "Suchbegriffliste/b&&c",
                                 "Suchbegriffliste/a", "Von der Suchbegriffliste löschen", "-" });
        QTest::newRow(qPrintable(n + ": other text"))
                << feld << QStringList({ "b&c", "a" }) << "A"
                << QStringList({ "Suchbegriffliste", "Suchbegriffliste/b&&c",
                                 "Suchbegriffliste/a", "-" });
        QTest::newRow(qPrintable(n + ": empty history"))
                << feld << QStringList() << "" << QStringList({ "Suchbegriffliste", "-" });
    }
}

void TestSuchleisten::contextMenuEntries()
{
    QFETCH(QString, feld);
    QFETCH(QStringList, verlauf);
    QFETCH(QString, text);
    QFETCH(QStringList, oben);
    historie(feld) = verlauf;
    auto f = oeffnen();
    f->feld(feld)->setText(text);
    f->kontextmenue(feld, QString());
    QCOMPARE(f->menues, 1);
    // Just the front of the list is compared, as the standard entries of the line edit come after
    // it.
    QCOMPARE(f->menueTexte.mid(0, oben.size()), oben);
    // The field's own entries follow.
    QVERIFY(f->menueTexte.size() > oben.size() + 3);
    QVERIFY(f->menueTexte.join(QLatin1Char('|')).contains(QStringLiteral("&Paste")));
    // The builder shows "&" as typed.
    const std::unique_ptr<QMenu> menu(f->w->suchfeldMenue(f->feld(feld), verlauf));
    // The first entry is the submenu with the terms. iconText() gives a text without its shortcut
    // marks, so "b&&c" reads "b&c" and can be compared with the history.
    const QList<QAction *> begriffe = menu->actions().first()->menu()->actions();
    QCOMPARE(begriffe.size(), verlauf.size());
    for (int i = 0; i < begriffe.size(); ++i)
        QCOMPARE(begriffe.at(i)->iconText(), verlauf.at(i));
}

void TestSuchleisten::contextMenuChoosesTerm_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("begriff");
    QTest::addColumn<QList<int>>("geraete");

    QTest::newRow("appliances") << "lineEditFilterGeraete" << "Ceres" << QList<int>({ 25002, 0 });
    QTest::newRow("values") << "lineEditFilterWerte" << "Kochbetrieb" << QList<int>({ 100, 0 });
    QTest::newRow("global") << "lineEditFilterAll" << "Bemerkung = 'Kochbetrieb'"
                            << QList<int>({ 100, 0 });
}

void TestSuchleisten::contextMenuChoosesTerm()
{
    QFETCH(QString, feld);
    QFETCH(QString, begriff);
    QFETCH(QList<int>, geraete);
    // The term stands second, so its move to the front can be seen.
    historie(feld) = QStringList({ "Aura", begriff });
    auto f = oeffnen(feld != QLatin1String("lineEditFilterAll"));
    if (feld == QLatin1String("lineEditFilterAll")) {
        f->kind<QAction>("actionSuchleisteAnzeigen")->setChecked(true);
        // Appliance 100 is one of 58, so that manufacturer is selected in row 2 before the term is
        // chosen.
        auto *hersteller = f->kind<QTableView>("tableHersteller");
        hersteller->setCurrentIndex(hersteller->model()->index(2, 1)); // 58
    }
    f->kontextmenue(feld, QStringLiteral("Suchbegriffliste/") + begriff);
    // Choosing a term does the whole search: text, list, history and completer change without
    // Return.
    QCOMPARE(f->feld(feld)->text(), begriff);
    QCOMPARE(ids(f->kind<QTableView>("tableGeraete")->model()), geraete);
    QCOMPARE(historie(feld), QStringList({ begriff, "Aura" }));
    QCOMPARE(f->vorschlaege(feld), QStringList({ begriff, "Aura" }));
    QCOMPARE(f->hinweise, QStringList());
}

void TestSuchleisten::contextMenuDeletesTerm_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("begriff");

    QTest::newRow("appliances") << "lineEditFilterGeraete" << "Ceres";
    QTest::newRow("values") << "lineEditFilterWerte" << "Kochbetrieb";
    QTest::newRow("global") << "lineEditFilterAll" << "Bemerkung = 'Kochbetrieb'";
}

void TestSuchleisten::contextMenuDeletesTerm()
{
    QFETCH(QString, feld);
    QFETCH(QString, begriff);
    // The search moves the term from the middle to the front, so the history is term, Aura, Boreas
    // before it is deleted.
    historie(feld) = QStringList({ "Aura", begriff, "Boreas" });
    auto f = oeffnen(feld != QLatin1String("lineEditFilterAll"));
    if (feld == QLatin1String("lineEditFilterAll"))
        f->kind<QAction>("actionSuchleisteAnzeigen")->setChecked(true);
    f->suchen(feld, begriff);
    // One hit and the entry 0 at the most: the list is narrowed before the deletion has to undo
    // it.
    QVERIFY(ids(f->kind<QTableView>("tableGeraete")->model()).size() <= 2);

    f->kontextmenue(feld, QStringLiteral("Von der Suchbegriffliste löschen"));
    QCOMPARE(f->feld(feld)->text(), QString());
    QCOMPARE(historie(feld), QStringList({ "Aura", "Boreas" }));
    // The proposals are refreshed by the next search that records a term.
    QCOMPARE(f->vorschlaege(feld), QStringList({ begriff, "Aura", "Boreas" }));
    // Refreshed without the term.
    if (feld == QLatin1String("lineEditFilterAll"))
        QCOMPARE(ids(f->kind<QTableView>("tableHersteller")->model()),
                 QList<int>({ 7, 550, 58, 0 }));
    else
        QCOMPARE(ids(f->kind<QTableView>("tableGeraete")->model()),
                 QList<int>({ 25000, 25001, 25002, 100, 0 }));
    // No longer in the history: no longer offered for deletion.
    f->feld(feld)->setText(begriff);
    f->kontextmenue(feld, QString());
    QVERIFY(!f->menueTexte.contains(QStringLiteral("Von der Suchbegriffliste löschen")));
}

void TestSuchleisten::contextMenuNothingChosen()
{
    historie("lineEditFilterGeraete") = QStringList({ "Ceres" });
    auto f = oeffnen();
    f->suchen("lineEditFilterGeraete", "Ceres");
    // The empty choice makes the menu call return null; text, history and the narrowed list must
    // stay as the search left them.
    f->kontextmenue("lineEditFilterGeraete", QString());
    QCOMPARE(f->feld("lineEditFilterGeraete")->text(), QStringLiteral("Ceres"));
    QCOMPARE(historie("lineEditFilterGeraete"), QStringList({ "Ceres" }));
    QCOMPARE(ids(f->kind<QTableView>("tableGeraete")->model()), QList<int>({ 25002, 0 }));
}

QTEST_MAIN(TestSuchleisten)
#include "tst_suchleisten.moc"
