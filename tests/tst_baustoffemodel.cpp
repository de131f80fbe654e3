/*
 * Checks how the material model locks, edits, inserts, duplicates and deletes rows of the table
 * Baustoffe, comparing the model's answers with the stored values and the journal text. init()
 * gives each test function, and each data row of lambdaLock(), its own database copy and a model
 * sorted by Bezeichnung, so changes do not carry over. Tests that need a certain material look up
 * its row with row(), because the position depends on the sort order.
 */
#include "baustoffemodel.h"
#include "einstellungen.h"
#include "testsupport.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QGuiApplication>
#include <QPalette>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

class TestBaustoffeModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void lambdaLock_data();
    void lambdaLock();
    void lockedCellTakesNoValue();
    void lockFollowsStoredLambdaBer();
    void withoutLambdaBerNothingIsLocked();
    void contextEntries();
    void newMaterialFromLambdaCell();
    void editStoresValueAsTyped();
    void unchangedValueWritesNothing();
    void duplicateThree();
    void deleteRows();
    void failedInsertIsReported();

private:
    void select();
    int row(const QString &bezeichnung) const;
    QStringList journalLines() const;

    // The order of these three matters: the model works on the fixture's connection and the tester
    // points to the model, so each must go before the one above it.
    std::unique_ptr<TestSupport::FixtureDatabase> fixture;
    std::unique_ptr<BaustoffeModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
    int lambda = -1;
};

void TestBaustoffeModel::initTestCase()
{
    TestSupport::initEnvironment();
    TestSupport::freshEinstellungen();
}

void TestBaustoffeModel::init()
{
    fixture = std::make_unique<TestSupport::FixtureDatabase>();
    // The settings object is built once in initTestCase() and outlives a single test, so the
    // values set here are put back before each one.
    Einstellungen *e = Einstellungen::instance();
    e->einzelHerstellerModus = false;
    e->filterAll.clear();
    model = std::make_unique<BaustoffeModel>();
    // Attached before the first select(), so the tester also watches the model change from empty
    // to filled; what it finds is reported as a test failure.
    tester = std::make_unique<QAbstractItemModelTester>(
            model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    select();
    lambda = model->fieldIndex(QStringLiteral("lambda"));
    // The query selects every column, so the position comes from the table. A moved column stops
    // the test here instead of letting it check the wrong cells.
    QCOMPARE(lambda, 2);
}

void TestBaustoffeModel::cleanup()
{
    tester.reset();
    model.reset();
    fixture.reset();
}

void TestBaustoffeModel::select()
{
    model->setQuery(QStringLiteral("Select * from Baustoffe order by Bezeichnung"),
                    fixture->db());
}

int TestBaustoffeModel::row(const QString &bezeichnung) const
{
    // Only query rows are searched, so the new-record row at the end cannot match. With no match
    // the result is -1, which deleteRows() uses as proof that a row is gone.
    for (int r = 0; r < model->queryRowCount(); ++r) {
        if (model->index(r, 1).data().toString() == bezeichnung)
            return r;
    }
    return -1;
}

QStringList TestBaustoffeModel::journalLines() const
{
    // The line break after the last statement would otherwise add an empty entry and upset the
    // comparisons with exact lists.
    return fixture->journal().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TestBaustoffeModel::lambdaLock_data()
{
    QTest::addColumn<QString>("material");
    QTest::addColumn<bool>("locked");
    QTest::addColumn<double>("stored");
    // Only real text in LambdaBer locks the cell; NULL and blanks leave it free. The last column
    // is the Lambda value in the fixture, which the edit role must return in either case.
    QTest::newRow("LambdaBer NULL") << "Schamotte" << false << 0.9;
    QTest::newRow("LambdaBer text") << "Mineralwolle" << true << 0.04;
    QTest::newRow("LambdaBer blanks") << "Vermiculite" << false << 0.15;
}

void TestBaustoffeModel::lambdaLock()
{
    QFETCH(QString, material);
    QFETCH(bool, locked);
    QFETCH(double, stored);
    const int r = row(material);
    QVERIFY(r >= 0);
    const QModelIndex cell = model->index(r, lambda);
    QCOMPARE(bool(model->flags(cell) & Qt::ItemIsEditable), !locked);
    // Locking hides the number without losing it: Mineralwolle shows an empty text, yet its edit
    // role still gives 0.04.
    QCOMPARE(cell.data(Qt::EditRole).toDouble(), stored);
    if (locked) {
        QCOMPARE(cell.data(Qt::DisplayRole), QVariant(QString(QLatin1String(""))));
        QCOMPARE(cell.data(Qt::BackgroundRole).value<QColor>(),
                 QGuiApplication::palette().color(QPalette::Disabled, QPalette::Base));
    } else {
        QCOMPARE(cell.data(Qt::DisplayRole).toDouble(), stored);
        QVERIFY(!cell.data(Qt::BackgroundRole).isValid());
    }
    // Only the Lambda cell is locked.
    const QModelIndex dichte = model->index(r, model->fieldIndex(QStringLiteral("Dichte")));
    QVERIFY(model->flags(dichte) & Qt::ItemIsEditable);
    QVERIFY(!dichte.data(Qt::BackgroundRole).isValid());
}

void TestBaustoffeModel::lockedCellTakesNoValue()
{
    const QModelIndex cell = model->index(row(QStringLiteral("Mineralwolle")), lambda);
    // setData() is called directly, past the flags an editor would respect, so the model has to
    // refuse the value itself.
    QVERIFY(!model->setData(cell, QStringLiteral("0.5"), Qt::EditRole));
    QCOMPARE(fixture->scalar(QStringLiteral("SELECT Lambda FROM Baustoffe WHERE Id=2")).toDouble(),
             0.04);
    QCOMPARE(fixture->journal(), QString());
}

void TestBaustoffeModel::lockFollowsStoredLambdaBer()
{
    const int r = row(QStringLiteral("Schamotte"));
    const QModelIndex ber = model->index(r, model->fieldIndex(QStringLiteral("LambdaBer")));
    QVERIFY(model->setData(ber, QStringLiteral("nach Tabelle"), Qt::EditRole));
    // The pending text does not lock the cell yet ...
    QVERIFY(model->flags(model->index(r, lambda)) & Qt::ItemIsEditable);
    // ... the next query does.
    select();
    // The index is built anew because the query replaced the rows. Row r still means Schamotte, as
    // the edit left Bezeichnung, the sort key, unchanged.
    QVERIFY(!(model->flags(model->index(r, lambda)) & Qt::ItemIsEditable));
    QCOMPARE(model->index(r, lambda).data().toString(), QString());
}

void TestBaustoffeModel::withoutLambdaBerNothingIsLocked()
{
    // This replaces the query from init() with one that lacks LambdaBer. Mineralwolle, locked in
    // the full query, must now be editable and show its number; Lambda is column 2 here as well.
    model->setQuery(QStringLiteral("Select Id, Bezeichnung, Lambda from Baustoffe order by Id"),
                    fixture->db());
    for (int r = 0; r < model->queryRowCount(); ++r) {
        const QModelIndex cell = model->index(r, 2);
        QVERIFY(model->flags(cell) & Qt::ItemIsEditable);
        QVERIFY(cell.data().toDouble() > 0.0);
    }
}

void TestBaustoffeModel::contextEntries()
{
    for (int r = 0; r < model->queryRowCount(); ++r)
        QCOMPARE(model->index(r, 0).data(ContextMenuRole).toStringList(),
                 QStringList({ "Baustoff DUPLIZIEREN#datenDuplizieren#4" }));
    // Three query rows take 0 to 2, so the new-record row is 3; it has nothing to duplicate and
    // offers no entry.
    const int neu = model->rowCount() - 1;
    QCOMPARE(neu, 3);
    QVERIFY(model->index(neu, 0).data(ContextMenuRole).toStringList().isEmpty());
}

void TestBaustoffeModel::newMaterialFromLambdaCell()
{
    const int neu = model->rowCount() - 1;
    // An empty value in the new-record row must not create a record.
    QVERIFY(!model->setData(model->index(neu, lambda), QVariant(), Qt::EditRole));
    QCOMPARE(fixture->journal(), QString());

    QVERIFY(model->setData(model->index(neu, lambda), QStringLiteral("0.5"), Qt::EditRole));
    QCOMPARE(journalLines(), QStringList({ "INSERT INTO Baustoffe (LAMBDA) VALUES ('0.5');" }));
    // The insert has brought the rows up to date: three records became four, and the new-record
    // row makes five.
    QCOMPARE(model->queryRowCount(), 4);
    QCOMPARE(model->rowCount(), 5);
    // A NULL Bezeichnung sorts first.
    QVERIFY(model->index(0, 1).data(Qt::EditRole).isNull());
    QCOMPARE(model->index(0, lambda).data().toDouble(), 0.5);
    // The INSERT names no Id, so the database assigns the next one after 1 to 3.
    QCOMPARE(fixture->scalar(QStringLiteral("SELECT Id FROM Baustoffe WHERE Lambda=0.5")),
             QVariant(4));
}

void TestBaustoffeModel::editStoresValueAsTyped()
{
    const int r = row(QStringLiteral("Schamotte"));
    // The apostrophe must be doubled inside the SQL literal, and %1 must survive any placeholder
    // replacement while the statement is built. The journal shows the doubled form, the table the
    // text as typed.
    QVERIFY(model->setData(model->index(r, 1), QStringLiteral("Schamotte's 100%1"),
                           Qt::EditRole));
    QCOMPARE(fixture->scalar(QStringLiteral("SELECT Bezeichnung FROM Baustoffe WHERE Id=1")),
             QVariant(QStringLiteral("Schamotte's 100%1")));
    QVERIFY(model->setData(model->index(r, lambda), QStringLiteral("1.1"), Qt::EditRole));
    QCOMPARE(fixture->scalar(QStringLiteral("SELECT Lambda FROM Baustoffe WHERE Id=1")),
             QVariant(1.1));
    QCOMPARE(journalLines(),
             QStringList({ "UPDATE Baustoffe SET BEZEICHNUNG='Schamotte''s 100%1' WHERE id=1;",
                           "UPDATE Baustoffe SET LAMBDA='1.1' WHERE id=1;" }));
    QCOMPARE(model->index(r, 1).data().toString(), QStringLiteral("Schamotte's 100%1"));
}

void TestBaustoffeModel::unchangedValueWritesNothing()
{
    const int r = row(QStringLiteral("Schamotte"));
    // The typed text 0.9 counts as equal to the stored number 0.9. False means here that nothing
    // was written, not that a write failed.
    QVERIFY(!model->setData(model->index(r, lambda), QStringLiteral("0.9"), Qt::EditRole));
    QVERIFY(!model->setData(model->index(r, 1), QStringLiteral("Schamotte"), Qt::EditRole));
    QCOMPARE(fixture->journal(), QString());
}

void TestBaustoffeModel::duplicateThree()
{
    model->datenDuplizieren({ 0, 1, 2 });
    const QStringList lines = journalLines();
    QCOMPARE(lines.size(), 3);
    for (const QString &line : lines)
        QVERIFY(line.startsWith(QLatin1String("insert into Baustoffe")));
    QCOMPARE(model->queryRowCount(), 6);
    // Six distinct ids show that each copy got its own. The count of two for Mineralwolle shows
    // that its copy also carries LambdaBer.
    QCOMPARE(fixture->scalar(QStringLiteral("SELECT count(DISTINCT Id) FROM Baustoffe")).toInt(),
             6);
    QCOMPARE(fixture->scalar(QStringLiteral("SELECT count(*) FROM Baustoffe "
                                            "WHERE Bezeichnung='Mineralwolle' "
                                            "AND LambdaBer='temperaturabhängig'"))
                     .toInt(),
             2);
}

void TestBaustoffeModel::deleteRows()
{
    const int r = row(QStringLiteral("Vermiculite"));
    model->datenLoeschen({ r });
    // The row number is translated into the record's Id: row 2 in the sorted view is Id 3 in the
    // statement.
    QCOMPARE(journalLines(), QStringList({ "DELETE FROM Baustoffe WHERE Id=3;" }));
    QCOMPARE(model->queryRowCount(), 2);
    QCOMPARE(row(QStringLiteral("Vermiculite")), -1);
}

void TestBaustoffeModel::failedInsertIsReported()
{
    // The trigger makes the database itself refuse each insert into the table. It lives in this
    // test's copy of the file and disappears with it.
    QVERIFY(fixture->exec(QStringLiteral(
            "CREATE TRIGGER sperre BEFORE INSERT ON Baustoffe "
            "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END")));
    QSignalSpy failed(model.get(), &EditableSqlQueryModel::writeFailed);
    QVERIFY(!model->setData(model->index(model->rowCount() - 1, 1), QStringLiteral("Lehm"),
                            Qt::EditRole));
    // One refused insert gives exactly one signal, and the three query rows stay as they were.
    QCOMPARE(failed.count(), 1);
    QCOMPARE(model->queryRowCount(), 3);
}

// The macro supplies the application object that the palette lookup in lambdaLock() needs. The
// class with Q_OBJECT is defined in a .cpp file, so its moc code has to be included after it.
QTEST_MAIN(TestBaustoffeModel)
#include "tst_baustoffemodel.moc"
