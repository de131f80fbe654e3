/*
 * Runs FeuerraumModel against a test database rebuilt for each test and checks three things side
 * by side: what the cells show, what the table holds and which SQL lands in the journal. init()
 * resets the shared Einstellungen object, then builds database, model and model tester in that
 * order and runs the first query. The tests edit cells or call the record operations with row
 * numbers. The manufacturer id in Einstellungen feeds the query and also decides whether the model
 * adds an empty row for a new record.
 */
#include "einstellungen.h"
#include "feuerraummodel.h"
#include "testsupport.h"

#include <QAbstractItemModelTester>
#include <QSignalSpy>
#include <QtTest>

#include <memory>

class TestFeuerraumModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void newRecordRowOnlyWithManufacturer_data();
    void newRecordRowOnlyWithManufacturer();
    void editExistingRow();
    void unchangedValueWritesNothing();
    void newFireChamber();
    void nullValueCreatesNothing();
    void duplicateInOrder();
    void deleteRows();
    void copyFillsBufferOnly();
    void failedWriteIsReported();

private:
    void select();
    QStringList journalLines() const;

    std::unique_ptr<TestSupport::FixtureDatabase> fixture;
    std::unique_ptr<FeuerraumModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

void TestFeuerraumModel::initTestCase()
{
    TestSupport::initEnvironment();
    TestSupport::freshEinstellungen();
}

// Qt Test calls this before each test and before each data row. Einstellungen is one object for
// the whole run, so filters, copy buffer and ids left by an earlier test must be reset here. The
// tester is attached before select(), so it also watches the first query arrive.
void TestFeuerraumModel::init()
{
    fixture = std::make_unique<TestSupport::FixtureDatabase>();
    Einstellungen *e = Einstellungen::instance();
    e->einzelHerstellerModus = false;
    e->herstellerId = 58;
    e->frHerstellerId = 58;
    e->filterAll.clear();
    e->kopierteFeuerraeume.clear();
    model = std::make_unique<FeuerraumModel>();
    tester = std::make_unique<QAbstractItemModelTester>(
            model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
    select();
}

void TestFeuerraumModel::cleanup()
{
    // Tear down in reverse order: the tester watches the model, and the model's query still uses
    // the fixture's connection, so the database has to go last.
    tester.reset();
    model.reset();
    fixture.reset();
}

// The page's statement for the chosen manufacturer.
void TestFeuerraumModel::select()
{
    // The order by Typ gives the row numbers used in the tests their meaning: for manufacturer 58,
    // row 0 is FR 50 with id 1 and row 1 is FR 60 with id 2.
    model->setQuery(QStringLiteral("Select * from Gkostand where HrstId=%1 order by Typ")
                            .arg(Einstellungen::instance()->frHerstellerId),
                    fixture->db());
}

QStringList TestFeuerraumModel::journalLines() const
{
    // The journal is one string with a statement per line. Dropping empty parts means a trailing
    // line break adds no entry and an empty journal gives an empty list.
    return fixture->journal().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

void TestFeuerraumModel::newRecordRowOnlyWithManufacturer_data()
{
    QTest::addColumn<int>("hersteller");
    QTest::addColumn<int>("queryRows");
    QTest::addColumn<bool>("newRecordRow");
    QTest::newRow("chosen") << 58 << 2 << true;
    // Both -1 and 0 count as no manufacturer, so the query finds nothing and the model must not
    // offer a row for a new record either.
    QTest::newRow("none") << -1 << 0 << false;
    QTest::newRow("zero") << 0 << 0 << false;
}

void TestFeuerraumModel::newRecordRowOnlyWithManufacturer()
{
    QFETCH(int, hersteller);
    QFETCH(int, queryRows);
    QFETCH(bool, newRecordRow);
    Einstellungen::instance()->frHerstellerId = hersteller;
    select();
    QCOMPARE(model->queryRowCount(), queryRows);
    QCOMPARE(model->rowCount(), queryRows + (newRecordRow ? 1 : 0));

    // Without a manufacturer, show all fire chambers: every row is ordinary.
    if (!newRecordRow) {
        model->setQuery(QStringLiteral("Select * from Gkostand order by Typ"), fixture->db());
        QCOMPARE(model->rowCount(), 3);
        // The last row is the one a model would wrongly treat as the new record if it added that
        // row regardless of the manufacturer. It must be draggable, show its own value and be
        // numbered 3, not marked with a star.
        const QModelIndex last = model->index(2, 3);
        QVERIFY(model->flags(last) & Qt::ItemIsDragEnabled);
        QCOMPARE(last.data().toDouble(), 70.0);
        QCOMPARE(model->headerData(2, Qt::Vertical).toString(), QStringLiteral("3"));
    } else {
        const int neu = model->rowCount() - 1;
        QCOMPARE(model->headerData(neu, Qt::Vertical).toString(), QStringLiteral("*"));
        QVERIFY(model->index(neu, 0).data(ContextMenuRole).toStringList().isEmpty());
    }
    // An entry joins its text, the name of the slot to call and a number with '#'. Renaming a slot
    // in the model therefore means changing its entry too.
    const QStringList entries = { "Feuerraum DUPLIZIEREN#datenDuplizieren#4",
                                  "Feuerraum KOPIEREN#datenKopieren#1",
                                  "Feuerraum LÖSCHEN#datenLoeschen#3" };
    for (int row = 0; row < model->queryRowCount(); ++row)
        QCOMPARE(model->index(row, 0).data(ContextMenuRole).toStringList(), entries);
}

void TestFeuerraumModel::editExistingRow()
{
    const int typ = model->fieldIndex(QStringLiteral("Typ"));
    const int bemerkung = model->fieldIndex(QStringLiteral("Bemerkung"));
    const QModelIndex cell = model->index(0, bemerkung);
    QCOMPARE(cell.data().toString(), QStringLiteral("Standard"));
    // The value holds a quote and a %1 on purpose. The quote must be doubled in the SQL, and the
    // %1 must survive when the statement is put together from a template.
    QVERIFY(model->setData(cell, QStringLiteral("Kamin's 100%1"), Qt::EditRole));
    // Not queried again: the cell shows the pending value.
    QCOMPARE(cell.data().toString(), QStringLiteral("Kamin's 100%1"));
    QCOMPARE(fixture->scalar(QStringLiteral("SELECT Bemerkung FROM Gkostand WHERE Id=1")),
             QVariant(QStringLiteral("Kamin's 100%1")));
    QCOMPARE(journalLines(),
             QStringList({ "UPDATE Gkostand SET BEMERKUNG='Kamin''s 100%1' WHERE id=1;" }));

    // Row 1 must be written under its own id 2. Checking id 1 as well shows that the statement did
    // not reach the neighbouring record.
    QVERIFY(model->setData(model->index(1, typ), QStringLiteral("FR 65"), Qt::EditRole));
    QCOMPARE(fixture->scalar(QStringLiteral("SELECT Typ FROM Gkostand WHERE Id=2")),
             QVariant(QStringLiteral("FR 65")));
    QCOMPARE(fixture->scalar(QStringLiteral("SELECT Typ FROM Gkostand WHERE Id=1")),
             QVariant(QStringLiteral("FR 50")));
}

void TestFeuerraumModel::unchangedValueWritesNothing()
{
    const QModelIndex breite = model->index(0, model->fieldIndex(QStringLiteral("Breite")));
    // The stored width is 50. Neither the text "50", as an editor would deliver it, nor the number
    // 50.0 counts as a change, so setData() returns false and no UPDATE is written.
    QVERIFY(!model->setData(breite, QStringLiteral("50"), Qt::EditRole));
    QVERIFY(!model->setData(breite, 50.0, Qt::EditRole));
    QCOMPARE(fixture->journal(), QString());
}

void TestFeuerraumModel::newFireChamber()
{
    const int neu = model->rowCount() - 1;
    const int typ = model->fieldIndex(QStringLiteral("Typ"));
    // Filling one cell of the last row is enough to create the record. The model adds the chosen
    // manufacturer itself; without it the new record would not match the page's query.
    QVERIFY(model->setData(model->index(neu, typ), QStringLiteral("FR 0'5"), Qt::EditRole));
    QCOMPARE(journalLines(),
             QStringList({ "INSERT INTO Gkostand (TYP, Hrstid) VALUES ('FR 0''5',58);" }));
    QCOMPARE(fixture->scalar(QStringLiteral("SELECT HrstId FROM Gkostand WHERE Typ='FR 0''5'")),
             QVariant(58));
    // Refreshed at once, in the page's order, with a new empty row below.
    QCOMPARE(model->queryRowCount(), 3);
    QCOMPARE(model->rowCount(), 4);
    // "FR 0'5" sorts before "FR 50" because '0' comes before '5', so the new record is now row 0
    // and the empty row has moved to 3.
    QCOMPARE(model->index(0, typ).data().toString(), QStringLiteral("FR 0'5"));
    QVERIFY(model->index(3, typ).data().isNull());
}

void TestFeuerraumModel::nullValueCreatesNothing()
{
    const int neu = model->rowCount() - 1;
    QVERIFY(!model->setData(model->index(neu, 2), QVariant(), Qt::EditRole));
    QCOMPARE(fixture->scalar(QStringLiteral("SELECT count(*) FROM Gkostand")).toInt(), 3);
    QCOMPARE(fixture->journal(), QString());
}

void TestFeuerraumModel::duplicateInOrder()
{
    // The rows are passed in reverse to prove that the copies follow the order of the list, not
    // that of the table. Row 1 is copied first and gets id 3, row 0 gets id 5.
    model->datenDuplizieren({ 1, 0 });
    const QStringList lines = journalLines();
    QCOMPARE(lines.size(), 2);
    // Row 1 is FR 60 (id 2), row 0 FR 50 (id 1); free ids from the pool.
    QVERIFY2(lines.at(0).contains(QLatin1String("'FR 60'")), qPrintable(lines.at(0)));
    QVERIFY2(lines.at(1).contains(QLatin1String("'FR 50'")), qPrintable(lines.at(1)));
    QVERIFY(lines.at(0).startsWith(QLatin1String("insert into Gkostand")));
    QCOMPARE(fixture->scalar(QStringLiteral("SELECT Typ FROM Gkostand WHERE Id=3")),
             QVariant(QStringLiteral("FR 60")));
    QCOMPARE(fixture->scalar(QStringLiteral("SELECT Typ FROM Gkostand WHERE Id=5")),
             QVariant(QStringLiteral("FR 50")));
    QCOMPARE(model->queryRowCount(), 4);
}

void TestFeuerraumModel::deleteRows()
{
    model->datenLoeschen({ 1, 0 });
    QCOMPARE(journalLines(), QStringList({ "DELETE FROM Gkostand WHERE Id=2;",
                                           "DELETE FROM Gkostand WHERE Id=1;" }));
    QCOMPARE(model->queryRowCount(), 0);
    // The one row left is the empty one for a new record, since a manufacturer is still chosen.
    QCOMPARE(model->rowCount(), 1);
    // The other manufacturer's fire chamber stays.
    QCOMPARE(fixture->scalar(QStringLiteral("SELECT count(*) FROM Gkostand")).toInt(), 1);
}

void TestFeuerraumModel::copyFillsBufferOnly()
{
    model->datenKopieren({ 1, 0 });
    // The buffer holds record ids, not row numbers: rows 1 and 0 become "2#1". It therefore stays
    // valid when the model is sorted or queried again.
    QCOMPARE(Einstellungen::instance()->kopierteFeuerraeume, QStringLiteral("2#1"));
    QCOMPARE(model->queryRowCount(), 2);
    QCOMPARE(fixture->journal(), QString());
}

void TestFeuerraumModel::failedWriteIsReported()
{
    // The trigger makes SQLite refuse each UPDATE on the table with a known message, which must
    // come through in the signal's first argument.
    QVERIFY(fixture->exec(QStringLiteral(
            "CREATE TRIGGER sperre BEFORE UPDATE ON Gkostand "
            "BEGIN SELECT RAISE(ABORT, 'gesperrt'); END")));
    QSignalSpy failed(model.get(), &EditableSqlQueryModel::writeFailed);
    const QModelIndex cell = model->index(0, model->fieldIndex(QStringLiteral("Bemerkung")));
    QVERIFY(!model->setData(cell, QStringLiteral("neu"), Qt::EditRole));
    QCOMPARE(failed.count(), 1);
    QVERIFY(failed.at(0).at(0).toString().contains(QLatin1String("gesperrt")));
    // The cell shows what the database holds, not the lost edit.
    QCOMPARE(cell.data().toString(), QStringLiteral("Standard"));
}

// The class is declared in a .cpp file, so the moc output has to be included after it.
QTEST_MAIN(TestFeuerraumModel)
#include "tst_feuerraummodel.moc"
