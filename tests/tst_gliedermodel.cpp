/*
 * Runs GliederModel, a tree of components read from the table Glieder, and ProxyGliederModel,
 * which narrows that tree to a search, against a fixture database. Each test fills the model with
 * leseGlieder after setting the manufacturer in the shared Einstellungen object, then compares the
 * whole tree as one text or checks single rows found by id. Writes are checked in four places: the
 * return value, the row, the table and the journal. The proxy tests put search texts into the same
 * settings object and call leseArtNr, since neither model follows a settings change by itself.
 */
#include "einstellungen.h"
#include "gliedermodel.h"
#include "proxygliedermodel.h"
#include "testsupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

namespace {

// A tree as "Name(id)[child, child]" in the model's order.
QString baum(const QAbstractItemModel *model, const QModelIndex &parent = QModelIndex())
{
    // Walks depth first over column 0, so the text shows nesting and sibling order as well as
    // names. A model without rows gives an empty string, which the search tests use as the
    // expected text for no hits.
    QStringList teile;
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        QString teil = QStringLiteral("%1(%2)").arg(index.data().toString(),
                                                    index.data(Qt::UserRole).toString());
        // Only a row with children gets brackets, so a leaf reads "Rost(111)" and never
        // "Rost(111)[]".
        if (model->rowCount(index) > 0)
            teil += QLatin1Char('[') + baum(model, index) + QLatin1Char(']');
        teile.append(teil);
    }
    return teile.join(QStringLiteral(", "));
}

// Looks through a row's whole subtree before its next sibling and returns the first hit, or an
// invalid index if the id is absent. Where an id occurs twice on one path, this is the upper row.
QModelIndex finden(const QAbstractItemModel *model, int id,
                   const QModelIndex &parent = QModelIndex())
{
    for (int row = 0; row < model->rowCount(parent); ++row) {
        const QModelIndex index = model->index(row, 0, parent);
        if (index.data(Qt::UserRole).toInt() == id)
            return index;
        const QModelIndex tiefer = finden(model, id, index);
        if (tiefer.isValid())
            return tiefer;
    }
    return QModelIndex();
}

// Siblings stand in order of name, not id: Aschekasten(112) comes before Rost(111). The row 112 is
// not part of the fixture but is inserted by init, so this text only fits after init has run.
const QString standardBaum = QStringLiteral(
        "Kaminofen Aura(100)[Brennraum(110)[Aschekasten(112), Rost(111)]], Kaminofen Boreas(101)");

} // namespace

class TestGliederModel : public QObject
{
    Q_OBJECT

private slots:
    // QtTest calls these three by name: initTestCase once before all tests, init and cleanup
    // around each test function and around each of its data rows.
    void initTestCase();
    void init();
    void cleanup();

    void listsTreeOfCurrentManufacturer();
    void toolTipAndIdRoles();
    void headerAndFlags();
    // A slot ending in _data is not run as a test; it supplies the rows for the slot of the same
    // name without the ending.
    void rename_data();
    void rename();
    void failedRenameKeepsName();
    void cyclesAreNotExpandedAgain_data();
    void cyclesAreNotExpandedAgain();
    void narrowsToSearch_data();
    void narrowsToSearch();
    void setArtNrsOnlyReplacesTheSet();

private:
    // Declared before the model so that the model, destroyed in reverse order, goes before the
    // database it reads.
    std::unique_ptr<TestSupport::FixtureDatabase> fixture;
    std::unique_ptr<GliederModel> model;
};

void TestGliederModel::initTestCase()
{
    TestSupport::initEnvironment();
    TestSupport::freshEinstellungen();
}

void TestGliederModel::init()
{
    // A new database for each data row keeps renames, inserted cycles and a renamed table from
    // reaching the next test.
    fixture = std::make_unique<TestSupport::FixtureDatabase>();
    // A child of another manufacturer is found by its parent alone; the
    // other manufacturers' top-level components are not shown.
    QVERIFY(fixture->exec(
            QStringLiteral("INSERT INTO Glieder VALUES (112, 'Aschekasten', 550, 110)")));
    // Parent 0 marks a top-level component. This one belongs to manufacturer 7 and must therefore
    // stay out of the tree for 58.
    QVERIFY(fixture->exec(QStringLiteral("INSERT INTO Glieder VALUES (120, 'Zubehör', 7, 0)")));
    // The settings object outlives the single test, so each value the tests change is set back
    // here; a search left over would narrow the next tree.
    Einstellungen *e = Einstellungen::instance();
    e->einzelHerstellerModus = false;
    e->herstellerId = 58;
    e->filterAll.clear();
    e->filterGeraete.clear();
    model = std::make_unique<GliederModel>();
}

void TestGliederModel::cleanup()
{
    // The model is released while its database still exists.
    model.reset();
    fixture.reset();
    Einstellungen *e = Einstellungen::instance();
    e->filterAll.clear();
    e->filterGeraete.clear();
}

void TestGliederModel::listsTreeOfCurrentManufacturer()
{
    // Attached while the model is still empty, so that it also watches the signals sent while
    // leseGlieder fills and refills the tree.
    QAbstractItemModelTester tester(model.get(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    // Constructing the model reads nothing; rows appear only with leseGlieder.
    QCOMPARE(model->rowCount(), 0);
    model->leseGlieder();
    QCOMPARE(baum(model.get()), standardBaum);

    // The second read must replace the first tree, not add to it. Aschekasten belongs to 550 too
    // but has parent 110, so it does not show up at the top level here.
    Einstellungen::instance()->herstellerId = 550;
    model->leseGlieder();
    QCOMPARE(baum(model.get()), QStringLiteral("Etna Bausatz(200)"));
}

void TestGliederModel::toolTipAndIdRoles()
{
    model->leseGlieder();
    const QModelIndex aura = finden(model.get(), 100);
    QVERIFY(aura.isValid());
    // The tooltip lists the component's own id and then all ids below it, depth first in display
    // order: 100, its child 110, then 112 and 111. A leaf such as 111 gives just its own id.
    QCOMPARE(aura.data(Qt::ToolTipRole).toString(), QStringLiteral("100-110-112-111"));
    QCOMPARE(aura.data(Qt::UserRole).toInt(), 100);
    QCOMPARE(aura.data(Qt::EditRole).toString(), QStringLiteral("Kaminofen Aura"));
    QCOMPARE(finden(model.get(), 111).data(Qt::ToolTipRole).toString(), QStringLiteral("111"));
    QVERIFY(!aura.data(Qt::DecorationRole).isValid());
    // Both sides come from separate lookups, so this holds only if the model gives the same row
    // the same internal id or pointer each time.
    QCOMPARE(model->parent(finden(model.get(), 111)), finden(model.get(), 110));
    QVERIFY(!model->parent(aura).isValid());
}

void TestGliederModel::headerAndFlags()
{
    model->leseGlieder();
    const QVariant kopf = model->headerData(0, Qt::Horizontal, Qt::DisplayRole);
    // The type is checked as well as the text, because an invalid QVariant would also convert to
    // an empty string. The header must be a real empty text, not a missing value.
    QCOMPARE(kopf.userType(), int(QMetaType::QString));
    QCOMPARE(kopf.toString(), QString());
    QVERIFY(!model->headerData(0, Qt::Vertical, Qt::DisplayRole).isValid());
    QVERIFY(!model->headerData(0, Qt::Horizontal, Qt::ToolTipRole).isValid());
    QVERIFY(model->flags(finden(model.get(), 111)) & Qt::ItemIsEditable);
    QVERIFY(model->flags(finden(model.get(), 111)) & Qt::ItemIsSelectable);
    QCOMPARE(model->flags(QModelIndex()), Qt::ItemFlags(Qt::NoItemFlags));
}

void TestGliederModel::rename_data()
{
    // The column geaendert is both the expected return value of setData and the switch between the
    // two sets of checks in rename.
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("geaendert");
    QTest::newRow("new name with a quote") << QString::fromUtf8("O'Brien Tür") << true;
    // Entering the name already shown counts as no change: setData returns false, yet row and
    // table still hold that name.
    QTest::newRow("same name") << "Brennraum" << false;
}

void TestGliederModel::rename()
{
    QFETCH(QString, name);
    QFETCH(bool, geaendert);
    model->leseGlieder();
    const QModelIndex index = finden(model.get(), 110);
    // Created after leseGlieder so that only signals from setData are counted.
    QSignalSpy geaendertSpy(model.get(), &QAbstractItemModel::dataChanged);
    QCOMPARE(model->setData(index, name), geaendert);
    QCOMPARE(index.data().toString(), name);
    // Read back from the table, since the model could show the new name without having stored it.
    QCOMPARE(fixture->scalar(QStringLiteral("SELECT Bezeichnung FROM Glieder WHERE Id=110"))
                     .toString(),
             name);
    if (geaendert) {
        QCOMPARE(geaendertSpy.count(), 1);
        QCOMPARE(geaendertSpy.first().at(0).toModelIndex(), index);
        // The journal holds the statement as complete SQL text with a line end, so the quote in
        // O'Brien must appear doubled there as well.
        QCOMPARE(
                fixture->journal(),
                QString::fromUtf8("UPDATE Glieder SET Bezeichnung='O''Brien Tür' WHERE Id=110;\n"));
    } else {
        QCOMPARE(geaendertSpy.count(), 0);
        QCOMPARE(fixture->journal(), QString());
    }
    QVERIFY(!model->setData(QModelIndex(), QStringLiteral("x")));
}

void TestGliederModel::failedRenameKeepsName()
{
    model->leseGlieder();
    const QModelIndex index = finden(model.get(), 111);
    // Done after the tree is read: the index stays usable while the UPDATE no longer finds its
    // table.
    QVERIFY(fixture->exec(QStringLiteral("ALTER TABLE Glieder RENAME TO GliederWeg")));
    QSignalSpy fehlerSpy(model.get(), &GliederModel::writeFailed);
    QSignalSpy geaendertSpy(model.get(), &QAbstractItemModel::dataChanged);
    QVERIFY(!model->setData(index, QStringLiteral("Gussrost")));
    QCOMPARE(index.data().toString(), QStringLiteral("Rost"));
    QCOMPARE(fehlerSpy.count(), 1);
    // The signal must carry a message as its first argument, not just report that something
    // failed.
    QVERIFY(!fehlerSpy.first().at(0).toString().isEmpty());
    QCOMPARE(geaendertSpy.count(), 0);
    // A rename that did not happen must not replay elsewhere.
    QCOMPARE(fixture->journal(), QString());
}

void TestGliederModel::cyclesAreNotExpandedAgain_data()
{
    QTest::addColumn<QStringList>("zeilen");
    QTest::addColumn<QString>("erwartet");
    // The insert gives id 100 a second row below 111. Going down 100, 110, 111, the model meets
    // 100 again and lists it as Doppelt without children; expanding it would start over at 110
    // without end.
    QTest::newRow("repeated id below its namesake")
            << QStringList { QStringLiteral("(100, 'Doppelt', 58, 111)") }
            << QStringLiteral("Kaminofen Aura(100)[Brennraum(110)[Aschekasten(112), "
                              "Rost(111)[Doppelt(100)]]], Kaminofen Boreas(101)");
    // Since top-level rows have parent 0, a component with id 0 would have the whole top level as
    // its children. It is listed as a leaf instead.
    QTest::newRow("id 0 below a component")
            << QStringList { QStringLiteral("(0, 'Null', 58, 110)") }
            << QStringLiteral("Kaminofen Aura(100)[Brennraum(110)[Aschekasten(112), Null(0), "
                              "Rost(111)]], Kaminofen Boreas(101)");
    // Selbst(130) is top level and Schleife carries the same id with parent 130. Schleife appears
    // once below Selbst and is not opened, although by its id it would contain itself.
    QTest::newRow("own parent") << QStringList { QStringLiteral("(130, 'Selbst', 58, 0)"),
                                                 QStringLiteral("(130, 'Schleife', 58, 130)") }
                                << standardBaum + QStringLiteral(", Selbst(130)[Schleife(130)]");
    // The repeat is found across a step in between: A(140) holds B(141), which holds A2(140), and
    // there the descent ends.
    QTest::newRow("two-step cycle") << QStringList { QStringLiteral("(140, 'A', 58, 0)"),
                                                     QStringLiteral("(141, 'B', 58, 140)"),
                                                     QStringLiteral("(140, 'A2', 58, 141)") }
                                    << QStringLiteral("A(140)[B(141)[A2(140)]], ") + standardBaum;
}

void TestGliederModel::cyclesAreNotExpandedAgain()
{
    QFETCH(QStringList, zeilen);
    QFETCH(QString, erwartet);
    for (const QString &zeile : zeilen)
        QVERIFY(fixture->exec(QStringLiteral("INSERT INTO Glieder VALUES ") + zeile));
    QAbstractItemModelTester tester(model.get(),
                                    QAbstractItemModelTester::FailureReportingMode::QtTest);
    model->leseGlieder();
    QCOMPARE(baum(model.get()), erwartet);
}

void TestGliederModel::narrowsToSearch_data()
{
    // vorher is an SQL statement run before the tree is read, geraete a text searched in the
    // appliances, global an SQL condition, erwartet the tree left in the proxy.
    QTest::addColumn<QString>("vorher");
    QTest::addColumn<QString>("geraete");
    QTest::addColumn<QString>("global");
    QTest::addColumn<QString>("erwartet");
    QTest::newRow("no search") << ""
                               << ""
                               << "" << standardBaum;
    QTest::newRow("appliance text, top level") << ""
                                               << "Aura"
                                               << ""
                                               << "Kaminofen Aura(100)";
    // A hit deep in the tree keeps its ancestors, or it could not be reached. Its sibling
    // Aschekasten has no hit and disappears.
    QTest::newRow("appliance text, deep component")
            << "UPDATE Geraete SET ArtNr=111 WHERE TirsoId=25002"
            << "Ceres"
            << ""
            << "Kaminofen Aura(100)[Brennraum(110)[Rost(111)]]";
    QTest::newRow("appliance text in Typ")
            << "UPDATE Geraete SET ArtNr=112 WHERE TirsoId=25002"
            << "einsatz"
            << ""
            << "Kaminofen Aura(100)[Brennraum(110)[Aschekasten(112)]]";
    QTest::newRow("appliance text with a quote")
            << "INSERT INTO Glieder VALUES (103, 'Herd Dione', 58, 0)"
            << "Dione's"
            << ""
            << "Herd Dione(103)";
    // The condition goes into the query as SQL and names its column with the table, unlike the
    // appliance text, which is matched as plain text.
    QTest::newRow("global condition") << "UPDATE Geraete SET ArtNr=101 WHERE TirsoId=25002"
                                      << ""
                                      << "Werte.QN > 8.5"
                                      << "Kaminofen Boreas(101)";
    // With both set, only the condition counts: the text Aura would lead to component 100, but the
    // result is 101 alone.
    QTest::newRow("global condition before appliance text")
            << "UPDATE Geraete SET ArtNr=101 WHERE TirsoId=25002"
            << "Aura"
            << "Werte.QN > 8.5"
            << "Kaminofen Boreas(101)";
    QTest::newRow("other manufacturer's appliance") << ""
                                                    << "Etna"
                                                    << ""
                                                    << "";
    // A search without hits must leave an empty tree, unlike the first row, where no search shows
    // everything.
    QTest::newRow("nothing found") << ""
                                   << "Zzz"
                                   << ""
                                   << "";
    // A condition that is not valid SQL ends like a search without hits and does not fall back to
    // the full tree.
    QTest::newRow("failing condition") << ""
                                       << ""
                                       << "QN >>> ("
                                       << "";
}

void TestGliederModel::narrowsToSearch()
{
    QFETCH(QString, vorher);
    QFETCH(QString, geraete);
    QFETCH(QString, global);
    QFETCH(QString, erwartet);
    // Must precede leseGlieder, because one row inserts a component that the source model has to
    // read.
    if (!vorher.isEmpty())
        QVERIFY(fixture->exec(vorher));
    model->leseGlieder();
    ProxyGliederModel proxy(model.get());
    QAbstractItemModelTester tester(&proxy, QAbstractItemModelTester::FailureReportingMode::QtTest);
    // The proxy belongs to the source model.
    QCOMPARE(proxy.parent(), model.get());
    // Before the first leseArtNr the proxy passes the whole tree through.
    QCOMPARE(baum(&proxy), baum(model.get()));

    Einstellungen *e = Einstellungen::instance();
    e->filterGeraete = geraete;
    e->filterAll = global;
    proxy.leseArtNr();
    QCOMPARE(baum(&proxy), erwartet);

    // A search change reaches the proxy only through leseArtNr.
    e->filterGeraete.clear();
    e->filterAll.clear();
    QCOMPARE(baum(&proxy), erwartet);
    proxy.leseArtNr();
    // With both filters empty the set of numbers is empty too, and here that goes with all
    // top-level rows showing again.
    QVERIFY(proxy.artNrs().isEmpty());
    QCOMPARE(proxy.rowCount(), model->rowCount());
}

void TestGliederModel::setArtNrsOnlyReplacesTheSet()
{
    model->leseGlieder();
    ProxyGliederModel proxy(model.get());
    // The number 7 matches no row of the tree but is kept in the set. Replacing the set leaves the
    // visible rows as they were, even though 101 alone would hide Aura.
    proxy.setArtNrs({ 101, 7 });
    QCOMPARE(proxy.artNrs(), QSet<int>({ 101, 7 }));
    QCOMPARE(baum(&proxy), standardBaum);
    Einstellungen::instance()->filterGeraete = QStringLiteral("Boreas");
    proxy.leseArtNr();
    // The search replaces the set instead of adding to it, so 7 is gone.
    QCOMPARE(proxy.artNrs(), QSet<int>({ 101 }));
    QCOMPARE(baum(&proxy), QStringLiteral("Kaminofen Boreas(101)"));
}

QTEST_MAIN(TestGliederModel)
#include "tst_gliedermodel.moc"
