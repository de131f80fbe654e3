/*
 * Tests the manufacturer list model on a fresh fixture database, from editing a cell to deleting
 * and pasting whole records through slots. A test creates a model after init has filled the
 * database, acts through setData, dropMimeData or a slot called by name, and then compares the
 * stored rows, the journal of executed statements and the signals sent. The list is sorted by
 * name, so renames and inserts move rows and the tests look them up by id. The copied appliances
 * reach the model through the shared Einstellungen object and must be set before the menu role or
 * slot that reads them.
 */
#include "einstellungen.h"
#include "herstellermodel.h"
#include "testsupport.h"

#include <QAbstractItemModelTester>
#include <QDate>
#include <QMimeData>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

using TestSupport::FixtureDatabase;

namespace {

// Rows whose Tirso is 0 or NULL drop out, which is why four of the five manufacturers show. The
// order by lower(Name) fixes the row numbers the tests expect: Hafner 0, Kaminwerk 1, Leerwerk 2,
// Ofenbau 3, and the new-record row behind them at 4.
const char *listQuery = "SELECT Id, Name FROM Hersteller WHERE Tirso<>0 ORDER BY lower(Name)";

// Stands in for the table view's selection keeping: remembers the id of the
// selected row on saveSelection and finds that id again on loadSelection.
// It also records the list as each signal saw it, to show that the first
// comes before and the second after the list is read again.
struct SelectionKeeper
{
    // The lambdas capture this and have no context object, so the connections last as long as the
    // model does. The keeper must stay where it is and outlive the last signal; the tests see to
    // that by declaring it after the model and keeping it to the end.
    explicit SelectionKeeper(HerstellerModel &model)
    {
        QObject::connect(&model, &EditableSqlQueryModel::saveSelection, [this, &model] {
            // Reads the id through the model, so after an insert the model must already know the
            // new id when it emits saveSelection.
            savedId = model.data(model.index(selectedRow, 0), Qt::EditRole);
            listAtSave = names(model);
        });
        QObject::connect(&model, &EditableSqlQueryModel::loadSelection, [this, &model] {
            listAtLoad = names(model);
            // Cleared first, so a selected record that has left the list ends as -1 and not as a
            // stale row number.
            selectedRow = -1;
            for (int row = 0; row < model.queryRowCount(); ++row) {
                if (model.data(model.index(row, 0), Qt::EditRole) == savedId)
                    selectedRow = row;
            }
        });
    }
    // Counts up to queryRowCount and not rowCount, which keeps the new-record row out of the
    // result. The text is the displayed one, so it includes an edit that has not been read back
    // from the database yet.
    static QStringList names(const HerstellerModel &model)
    {
        QStringList result;
        for (int row = 0; row < model.queryRowCount(); ++row)
            result << model.data(model.index(row, 1)).toString();
        return result;
    }

    int selectedRow = -1;
    QVariant savedId;
    QStringList listAtSave;
    QStringList listAtLoad;
};

} // namespace

// Every test function, and every row of a _data table, gets its own database through init and
// cleanup. A test may therefore delete records or add triggers without any effect on the next one.
class TestHerstellerModel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::initEnvironment(); }
    void init();
    void cleanup();

    void listsManufacturers();
    void contextEntries_data();
    void contextEntries();
    void renameKeepsSelection();
    void renameToSameNameRefreshes();
    void emptyNameRefused();
    void otherColumnEditStaysPending();
    void newManufacturer_data();
    void newManufacturer();
    void newManufacturerNullRefused();
    void failingRenameIsReverted();
    void failingInsertIsReported();
    void deleteRemovesAppliancesAndValueRows();
    void pasteAppliancesWithValueRows();
    void pasteIntoTwoManufacturers();
    void pasteSkipsMissingAppliance();
    void dbtableIdDropChangesNothing();
    void failedRecordOperationsAreReported_data();
    void failedRecordOperationsAreReported();

private:
    std::unique_ptr<HerstellerModel> listModel();
    static int rowOf(const HerstellerModel &model, int id);
    QStringList journalLines() const;
    static bool invoke(HerstellerModel &model, const char *slot, const QList<int> &rows);

    // The settings object handed out by freshEinstellungen. It is fetched again before each test
    // and not deleted here.
    Einstellungen *e = nullptr;
    std::unique_ptr<FixtureDatabase> db;
};

void TestHerstellerModel::init()
{
    e = TestSupport::freshEinstellungen();
    // reset builds the new fixture before it deletes the old one. cleanup has emptied the pointer
    // by then, so two fixtures do not exist side by side.
    db.reset(new FixtureDatabase);
    e->einzelHerstellerModus = false;
    // Pasted appliances take their ids from the range of this manufacturer and not from that of
    // the paste target. This is why copies given to 550 or 8 are numbered from 25003.
    e->herstellerId = 58;
    // A manufacturer without appliances.
    QVERIFY(db->exec("INSERT INTO Hersteller VALUES (8, 'Leerwerk', 1, 1)"));
}

void TestHerstellerModel::cleanup()
{
    // The test function has returned by now, so its model and queries, which are locals, are gone
    // before the database they use.
    db.reset();
}

std::unique_ptr<HerstellerModel> TestHerstellerModel::listModel()
{
    auto model = std::make_unique<HerstellerModel>();
    // Attached before the query is set, so that the reset caused by the query is checked as well.
    // The model is the tester's parent and deletes it.
    new QAbstractItemModelTester(model.get(),
                                 QAbstractItemModelTester::FailureReportingMode::QtTest,
                                 model.get());
    model->setQuery(listQuery, db->db());
    return model;
}

// Searches by id because a name's row changes with the sorting. An id that is not listed gives -1,
// and an index built from that is invalid.
int TestHerstellerModel::rowOf(const HerstellerModel &model, int id)
{
    for (int row = 0; row < model.queryRowCount(); ++row) {
        if (model.data(model.index(row, 0), Qt::EditRole).toInt() == id)
            return row;
    }
    return -1;
}

// The journal holds one statement per line. Skipping empty parts drops the one after a final line
// break, and an empty journal gives an empty list.
QStringList TestHerstellerModel::journalLines() const
{
    return db->journal().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The result says whether a matching slot was found and called, not whether its database work
// succeeded; it is true even for a delete that a trigger stops. With the direct connection the
// slot has finished when this returns.
bool TestHerstellerModel::invoke(HerstellerModel &model, const char *slot, const QList<int> &rows)
{
    return QMetaObject::invokeMethod(&model, slot, Qt::DirectConnection,
                                     Q_ARG(QList<int>, rows));
}

void TestHerstellerModel::listsManufacturers()
{
    auto model = listModel();
    QCOMPARE(SelectionKeeper::names(*model),
             (QStringList{ "Hafner & Söhne", "Kaminwerk Süd", "Leerwerk", "Ofenbau Nord GmbH" }));
    // The new-record row is always there.
    QCOMPARE(model->rowCount(), 5);
    QVERIFY(model->isNewRecordRow(4));
    QCOMPARE(model->headerData(4, Qt::Vertical).toString(), QString("*"));
}

void TestHerstellerModel::contextEntries_data()
{
    QTest::addColumn<int>("hersteller");
    QTest::addColumn<QString>("kopierteGeraete");
    QTest::addColumn<QStringList>("expected");
    // The middle part of an entry is the slot's name, the same one the later tests hand to invoke.
    const QString paste = "Kopierten Feuerstätten EINFÜGEN#datenEinfuegen#2";
    const QString del = "Hersteller LÖSCHEN#datenLoeschen#3";
    // An empty copy buffer takes away the paste entry, and existing appliances take away the
    // delete entry. Manufacturer 58 with nothing copied is left with no entry at all.
    QTest::newRow("with appliances") << 58 << "" << QStringList{};
    QTest::newRow("with appliances, copied ones") << 58 << "25000" << QStringList{ paste };
    QTest::newRow("without appliances") << 8 << "" << QStringList{ del };
    QTest::newRow("without appliances, copied ones")
            << 8 << "25000#25001" << QStringList{ paste, del };
}

void TestHerstellerModel::contextEntries()
{
    QFETCH(int, hersteller);
    QFETCH(QString, kopierteGeraete);
    QFETCH(QStringList, expected);
    auto model = listModel();
    // Set after the model has read its list: the menu role looks at the buffer when it is asked,
    // so no new query is needed.
    e->kopierteGeraete = kopierteGeraete;
    const QModelIndex row = model->index(rowOf(*model, hersteller), 0);
    QCOMPARE(model->data(row, ContextMenuRole).toStringList(), expected);
    // The last row is the new-record row. It offers nothing, not even pasting while appliances are
    // copied.
    QVERIFY(model->data(model->index(model->rowCount() - 1, 0), ContextMenuRole)
                    .toStringList()
                    .isEmpty());
    // The count is asked anew: a manufacturer that gets an appliance is no
    // longer offered for deletion.
    QVERIFY(db->exec("INSERT INTO Geraete (TirsoId, HRSTID) VALUES (1, 8)"));
    QVERIFY(!model->data(model->index(rowOf(*model, 8), 0), ContextMenuRole)
                     .toStringList()
                     .contains(QStringLiteral("Hersteller LÖSCHEN#datenLoeschen#3")));
}

void TestHerstellerModel::renameKeepsSelection()
{
    auto model = listModel();
    SelectionKeeper keeper(*model);
    keeper.selectedRow = rowOf(*model, 58);
    QCOMPARE(keeper.selectedRow, 3);

    // The new name sorts before all others and contains quotes, so one edit covers both the move
    // from row 3 to row 0 and the doubling of quotes in the journal.
    QVERIFY(model->setData(model->index(3, 1), "Aal 'Ofen' & Co"));
    QCOMPARE(db->scalar("SELECT Name FROM Hersteller WHERE Id=58").toString(),
             QString("Aal 'Ofen' & Co"));
    QCOMPARE(journalLines(),
             QStringList{ "UPDATE Hersteller SET NAME='Aal ''Ofen'' & Co' WHERE id=58;" });
    // Saved while the list was still the old one, restored on the new one,
    // where the renamed manufacturer has moved to the top.
    QCOMPARE(keeper.savedId.toInt(), 58);
    // The order is still the old one, but row 3 already shows the new name, because the model lays
    // the edit over the query result until the list is read again.
    QCOMPARE(keeper.listAtSave,
             (QStringList{ "Hafner & Söhne", "Kaminwerk Süd", "Leerwerk", "Aal 'Ofen' & Co" }));
    QCOMPARE(keeper.listAtLoad,
             (QStringList{ "Aal 'Ofen' & Co", "Hafner & Söhne", "Kaminwerk Süd", "Leerwerk" }));
    QCOMPARE(keeper.selectedRow, 0);
    QVERIFY(model->pendingEdits.isEmpty());
}

void TestHerstellerModel::renameToSameNameRefreshes()
{
    auto model = listModel();
    QSignalSpy saved(model.get(), &EditableSqlQueryModel::saveSelection);
    QSignalSpy loaded(model.get(), &EditableSqlQueryModel::loadSelection);
    QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
    // Nothing is written, hence the false and the empty journal. The selection signals and the
    // reset still come, so a view sees the same sequence as after a real rename.
    QVERIFY(!model->setData(model->index(rowOf(*model, 58), 1), "Ofenbau Nord GmbH"));
    QCOMPARE(saved.count(), 1);
    QCOMPARE(loaded.count(), 1);
    // Reading the list again may reset the model more than once, so the test asks for at least one
    // reset.
    QVERIFY(reset.count() >= 1);
    QCOMPARE(db->journal(), QString());
}

void TestHerstellerModel::emptyNameRefused()
{
    auto model = listModel();
    QSignalSpy saved(model.get(), &EditableSqlQueryModel::saveSelection);
    const QModelIndex name = model->index(rowOf(*model, 58), 1);
    // The empty text and the null value are both turned down before saveSelection is sent, so a
    // view has nothing to restore.
    QVERIFY(!model->setData(name, ""));
    QVERIFY(!model->setData(name, QVariant()));
    QCOMPARE(saved.count(), 0);
    QCOMPARE(db->scalar("SELECT Name FROM Hersteller WHERE Id=58").toString(),
             QString("Ofenbau Nord GmbH"));
    QCOMPARE(db->journal(), QString());
    // Blanks are not empty.
    QVERIFY(model->setData(name, "  "));
    QCOMPARE(db->scalar("SELECT Name FROM Hersteller WHERE Id=58").toString(), QString("  "));
}

void TestHerstellerModel::otherColumnEditStaysPending()
{
    auto model = std::make_unique<HerstellerModel>();
    // Adds VonWas as column 2, which the common list query does not have.
    model->setQuery("SELECT Id, Name, VonWas FROM Hersteller WHERE Tirso<>0 ORDER BY lower(Name)",
                    db->db());
    QSignalSpy saved(model.get(), &EditableSqlQueryModel::saveSelection);
    const QModelIndex vonWas = model->index(rowOf(*model, 7), 2);
    // VonWas plays no part in the sorting, so the edit goes to the database at once and the list
    // is not read again. The cell must show the 3 all the same.
    QVERIFY(model->setData(vonWas, "3"));
    QCOMPARE(db->scalar("SELECT VonWas FROM Hersteller WHERE Id=7").toInt(), 3);
    QCOMPARE(journalLines(), QStringList{ "UPDATE Hersteller SET VONWAS='3' WHERE id=7;" });
    QCOMPARE(saved.count(), 0);
    QCOMPARE(model->data(vonWas, Qt::EditRole).toString(), QString("3"));
}

void TestHerstellerModel::newManufacturer_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("expectedRow");
    // The blank after Kamin sorts before the w of Kaminwerk, which puts the name at row 1, behind
    // Hafner. The %1 has to arrive in the database as it is and must not be taken for a
    // placeholder.
    QTest::newRow("sorted in the middle") << "Kamin %1 'Zeta'" << 1;
    // Sorts behind the four listed names, so it gets row 4 and the new-record row moves to 5.
    QTest::newRow("at the end") << "Zeta" << 4;
    // The empty-name rule covers existing manufacturers only.
    QTest::newRow("empty name") << "" << 0;
}

void TestHerstellerModel::newManufacturer()
{
    QFETCH(QString, name);
    QFETCH(int, expectedRow);
    auto model = listModel();
    SelectionKeeper keeper(*model);
    const int newRow = model->rowCount() - 1;
    keeper.selectedRow = newRow;

    QVERIFY(model->setData(model->index(newRow, 1), name));
    QSqlQuery row(db->db());
    // The prepared manufacturers have ids up to 550, so this finds the inserted one alone. The
    // second next() further down proves that one edit made one record.
    QVERIFY(row.exec("SELECT Id, Name, VonWas, Tirso FROM Hersteller WHERE Id > 550"));
    QVERIFY(row.next());
    const int id = row.value(0).toInt();
    QCOMPARE(row.value(1).toString(), name);
    // VonWas and Tirso are not typed in; the insert sets both to 1. With a Tirso of 0 the list
    // query would leave the new manufacturer out.
    QCOMPARE(row.value(2).toInt(), 1);
    QCOMPARE(row.value(3).toInt(), 1);
    QVERIFY(!row.next());
    QString quoted = name;
    quoted.replace("'", "''");
    QCOMPARE(journalLines(), QStringList{ "INSERT INTO Hersteller (NAME, VonWas, Tirso) VALUES ('"
                                          + quoted + "',1,1);" });
    // The view's saved selection named the new manufacturer, which it then
    // finds at its sorted place.
    QCOMPARE(keeper.savedId.toInt(), id);
    QCOMPARE(keeper.selectedRow, expectedRow);
    QCOMPARE(model->data(model->index(expectedRow, 1)).toString(), name);
    QCOMPARE(model->rowCount(), 6);
    QVERIFY(model->isNewRecordRow(5));
}

void TestHerstellerModel::newManufacturerNullRefused()
{
    auto model = listModel();
    QVERIFY(!model->setData(model->index(model->rowCount() - 1, 1), QVariant()));
    // Four listed manufacturers plus the one hidden by its Tirso make five, so no record was
    // added.
    QCOMPARE(db->scalar("SELECT count(*) FROM Hersteller").toInt(), 5);
    QCOMPARE(db->journal(), QString());
}

void TestHerstellerModel::failingRenameIsReverted()
{
    // The trigger makes the database refuse every update of the table, with a text that can be
    // recognised in the signal's argument.
    QVERIFY(db->exec("CREATE TRIGGER gesperrt BEFORE UPDATE ON Hersteller "
                     "BEGIN SELECT RAISE(ABORT, 'Hersteller gesperrt'); END"));
    auto model = std::make_unique<HerstellerModel>();
    model->setQuery("SELECT Id, Name, VonWas FROM Hersteller WHERE Tirso<>0 ORDER BY lower(Name)",
                    db->db());
    QSignalSpy failed(model.get(), &EditableSqlQueryModel::writeFailed);

    QVERIFY(!model->setData(model->index(rowOf(*model, 58), 1), "Neu"));
    QCOMPARE(failed.count(), 1);
    QVERIFY(failed.at(0).at(0).toString().contains("Hersteller gesperrt"));
    QCOMPARE(model->data(model->index(rowOf(*model, 58), 1)).toString(),
             QString("Ofenbau Nord GmbH"));

    // Another column: the pending edit goes and the stored value shows again.
    const QModelIndex vonWas = model->index(rowOf(*model, 7), 2);
    QVERIFY(!model->setData(vonWas, "3"));
    QCOMPARE(failed.count(), 2);
    QVERIFY(model->pendingEdits.isEmpty());
    QCOMPARE(model->data(vonWas, Qt::EditRole).toInt(), 1);
    QCOMPARE(db->scalar("SELECT VonWas FROM Hersteller WHERE Id=7").toInt(), 1);
}

void TestHerstellerModel::failingInsertIsReported()
{
    QVERIFY(db->exec("CREATE TRIGGER gesperrt BEFORE INSERT ON Hersteller "
                     "BEGIN SELECT RAISE(ABORT, 'keine neuen Hersteller'); END"));
    auto model = listModel();
    QSignalSpy failed(model.get(), &EditableSqlQueryModel::writeFailed);
    QSignalSpy saved(model.get(), &EditableSqlQueryModel::saveSelection);
    QVERIFY(!model->setData(model->index(model->rowCount() - 1, 1), "Zeta"));
    QCOMPARE(failed.count(), 1);
    QVERIFY(failed.at(0).at(0).toString().contains("keine neuen Hersteller"));
    // The insert is tried before the view is asked to save its selection, so a refused one leaves
    // the view alone.
    QCOMPARE(saved.count(), 0);
    QCOMPARE(model->rowCount(), 5);
    QVERIFY(model->pendingEdits.isEmpty());
}

void TestHerstellerModel::deleteRemovesAppliancesAndValueRows()
{
    // The fixture already gives manufacturer 7 the appliance 300. With 301 the slot has to clear
    // the value rows of more than one appliance.
    QVERIFY(db->exec("INSERT INTO Geraete (TirsoId, HRSTID, TYP1) VALUES (301, 7, 'Gletscher')"));
    QVERIFY(db->exec("INSERT INTO Werte (WerteId, Geraet, Bemerkung) VALUES (901, 301, 'x')"));
    auto model = listModel();
    SelectionKeeper keeper(*model);
    keeper.selectedRow = rowOf(*model, 58);

    // The menu does not offer this for a manufacturer with appliances. Called directly, the slot
    // takes the dependent rows along.
    QVERIFY(invoke(*model, "datenLoeschen", { rowOf(*model, 7) }));
    QCOMPARE(db->scalar("SELECT count(*) FROM Hersteller WHERE Id=7").toInt(), 0);
    QCOMPARE(db->scalar("SELECT count(*) FROM Geraete WHERE HRSTID=7").toInt(), 0);
    QCOMPARE(db->scalar("SELECT count(*) FROM Werte WHERE WerteId IN (900, 901)").toInt(), 0);
    // Everything of the other manufacturers stays.
    QCOMPARE(db->scalar("SELECT count(*) FROM Geraete").toInt(), 5);
    QCOMPARE(db->scalar("SELECT count(*) FROM Werte").toInt(), 7);
    // Value rows are tied to an appliance and not to a manufacturer, which is why there is one
    // statement for each appliance, followed by a single one for the appliances themselves.
    QCOMPARE(journalLines(), (QStringList{ "DELETE FROM Hersteller WHERE id=7;",
                                           "DELETE FROM Werte WHERE geraet=300;",
                                           "DELETE FROM Werte WHERE geraet=301;",
                                           "DELETE FROM Geraete WHERE HrstId=7;" }));
    QCOMPARE(SelectionKeeper::names(*model),
             (QStringList{ "Kaminwerk Süd", "Leerwerk", "Ofenbau Nord GmbH" }));
    // Manufacturer 58 was at row 3 and moved up when the row of 7 went.
    QCOMPARE(keeper.selectedRow, 2);
}

void TestHerstellerModel::pasteAppliancesWithValueRows()
{
    auto model = listModel();
    QSignalSpy added(model.get(), &HerstellerModel::geraeteHinzuaddiert);
    QSignalSpy reset(model.get(), &QAbstractItemModel::modelReset);
    const QString today = QDate::currentDate().toString("dd.MM.yyyy");
    // The buffer holds appliance ids joined by #. 25000 has three value rows and 25001 has one,
    // which makes four copied value rows below.
    e->kopierteGeraete = QStringLiteral("25000#25001");

    QVERIFY(invoke(*model, "datenEinfuegen", { rowOf(*model, 550) }));

    // Free ids of the current manufacturer's range, in buffer order.
    QCOMPARE(db->scalar("SELECT TYP1 || '/' || HRSTID FROM Geraete WHERE TirsoId=25003").toString(),
             QString("Aura/550"));
    QCOMPARE(db->scalar("SELECT TYP1 || '/' || HRSTID FROM Geraete WHERE TirsoId=25004").toString(),
             QString("Boreas/550"));
    QSqlQuery copies(db->db());
    // The prepared value ids end at 70004, so everything above is a copy.
    QVERIFY(copies.exec("SELECT WerteId, Geraet, Bemerkung, ERFASSDAT, BEMERKUNGID, AUSATZRINGEID "
                        "FROM Werte WHERE WerteId > 70004 ORDER BY WerteId"));
    // A copy keeps the text of its source, but takes today's date and 0 in both id fields instead
    // of the source's values.
    const QStringList expected = {
        "70005|25003|Nennlast|" + today + "|0|0",
        "70006|25003|Teillast 100%|" + today + "|0|0",
        "70007|25003|Aufsatz Speicher|" + today + "|0|0",
        "70008|25004|Nennlast O'Brien|" + today + "|0|0",
    };
    QStringList got;
    while (copies.next()) {
        QStringList fields;
        for (int i = 0; i < 6; ++i)
            fields << copies.value(i).toString();
        got << fields.join('|');
    }
    QCOMPARE(got, expected);
    // The sources stay with their manufacturer.
    QCOMPARE(db->scalar("SELECT count(*) FROM Geraete WHERE HRSTID=58").toInt(), 4);
    QCOMPARE(db->scalar("SELECT count(*) FROM Werte WHERE Geraet IN (25000, 25001)").toInt(), 4);

    QCOMPARE(added.count(), 1);
    // Pasting adds appliances and leaves the manufacturers as they are, so the list is not read
    // again. The buffer stays filled for a further paste.
    QCOMPARE(reset.count(), 0);
    QCOMPARE(e->kopierteGeraete, QString("25000#25001"));
    // Per appliance its copy and the move; per value row its copy and two updates.
    const QStringList lines = journalLines();
    QCOMPARE(lines.size(), 2 * 2 + 4 * 3);
    QCOMPARE(lines.at(1), QString("UPDATE Geraete SET HrstId=550 WHERE TirsoId=25003;"));
    QVERIFY(lines.contains("UPDATE Werte SET Geraet=25004 WHERE WerteId=70008;"));
    QVERIFY(lines.contains("UPDATE Werte SET ERFASSDAT='" + today
                           + "',AUSATZRINGEID=0,BEMERKUNGID=0 WHERE WerteId=70008;"));
}

void TestHerstellerModel::pasteIntoTwoManufacturers()
{
    auto model = listModel();
    e->kopierteGeraete = QStringLiteral("25001#100");
    // The targets are worked through one after the other, each with the whole buffer: 25003 and
    // 25004 go to 550, then 25005 and 25006 to 8. Appliance 100 is numbered outside the 25000
    // range, but its copies are numbered inside it.
    QVERIFY(invoke(*model, "datenEinfuegen", { rowOf(*model, 550), rowOf(*model, 8) }));
    QCOMPARE(db->scalar("SELECT group_concat(TirsoId || ':' || HRSTID || ':' || TYP1, ' ') FROM "
                        "(SELECT * FROM Geraete WHERE TirsoId >= 25003 ORDER BY TirsoId)")
                     .toString(),
             QString("25003:550:Boreas 25004:550:Dione's 25005:8:Boreas 25006:8:Dione's"));
    // Each copy carries copies of all value rows of its source.
    QCOMPARE(db->scalar("SELECT group_concat(Geraet || ':' || Bemerkung, ' ') FROM "
                        "(SELECT * FROM Werte WHERE WerteId >= 70005 ORDER BY WerteId)")
                     .toString(),
             QString("25003:Nennlast O'Brien 25004:Kochbetrieb 25005:Nennlast O'Brien "
                     "25006:Kochbetrieb"));
}

void TestHerstellerModel::pasteSkipsMissingAppliance()
{
    auto model = listModel();
    // There is no appliance 4711. It is passed over and uses up no id, so the copy of 25001 still
    // gets 25003, the first free one.
    e->kopierteGeraete = QStringLiteral("4711#25001");
    QVERIFY(invoke(*model, "datenEinfuegen", { rowOf(*model, 8) }));
    QCOMPARE(db->scalar("SELECT group_concat(TirsoId) FROM Geraete WHERE HRSTID=8").toString(),
             QString("25003"));
    QCOMPARE(db->scalar("SELECT count(*) FROM Werte WHERE Geraet=25003").toInt(), 1);
}

void TestHerstellerModel::failedRecordOperationsAreReported_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("slot");
    // For both slots one trigger stops the first statement and another stops a later one, after
    // part of the work has been done.
    QTest::newRow("delete") << "BEFORE DELETE ON Hersteller" << "datenLoeschen";
    QTest::newRow("delete of the values") << "BEFORE DELETE ON Werte" << "datenLoeschen";
    QTest::newRow("paste") << "BEFORE INSERT ON Geraete" << "datenEinfuegen";
    QTest::newRow("paste of the values") << "BEFORE INSERT ON Werte" << "datenEinfuegen";
}

void TestHerstellerModel::failedRecordOperationsAreReported()
{
    QFETCH(QString, trigger);
    QFETCH(QString, slot);
    QVERIFY(db->exec("INSERT INTO Hersteller VALUES (11, 'Zweitwerk', 1, 1)"));
    // These triggers fire for each affected row. Without an appliance and a value row, the delete
    // on Werte would touch nothing and succeed.
    QVERIFY(db->exec("INSERT INTO Geraete (TirsoId, HRSTID, TYP1) VALUES (400, 11, 'X')"));
    QVERIFY(db->exec("INSERT INTO Werte (WerteId, Geraet) VALUES (950, 400)"));
    QVERIFY(db->exec(QStringLiteral("CREATE TRIGGER gesperrt %1 BEGIN "
                                    "SELECT RAISE(ABORT, 'schreibgeschützt'); END")
                             .arg(trigger)));
    e->kopierteGeraete = QStringLiteral("25001#100");
    auto model = listModel();
    QSignalSpy failed(model.get(), &EditableSqlQueryModel::writeFailed);
    const int zeile = rowOf(*model, 11);
    // The row is passed twice, yet one call gives one report. The temporary made by toLatin1 lives
    // until the call is over, which is long enough because the slot runs directly.
    QVERIFY(invoke(*model, slot.toLatin1().constData(), { zeile, zeile }));
    QCOMPARE(failed.count(), 1);
    QVERIFY(failed.at(0).at(0).toString().contains(QStringLiteral("schreibgeschützt")));
    // Word 1 of the trigger text is the operation and word 3 the table, so "BEFORE INSERT ON
    // Werte" gives "INSERT INTO Werte". A statement the database refused must not stand in the
    // journal.
    const QString verboten = trigger.section(QLatin1Char(' '), 1, 1) + QStringLiteral(" ")
            + (trigger.contains(QStringLiteral("DELETE")) ? QStringLiteral("FROM ")
                                                          : QStringLiteral("INTO "))
            + trigger.section(QLatin1Char(' '), 3, 3);
    for (const QString &line : journalLines())
        QVERIFY2(!line.contains(verboten, Qt::CaseInsensitive), qPrintable(line));
}

void TestHerstellerModel::dbtableIdDropChangesNothing()
{
    auto model = listModel();
    QMimeData mime;
    mime.setData("dbtable/id", "7");
    // Row and column -1 with a valid parent mean a drop onto that cell, here the name in row 0.
    // The drop is reported as handled although nothing changes.
    QVERIFY(model->dropMimeData(&mime, Qt::CopyAction, -1, -1, model->index(0, 1)));
    QCOMPARE(model->data(model->index(0, 1)).toString(), QString("Hafner & Söhne"));
    QVERIFY(model->pendingEdits.isEmpty());
    QCOMPARE(db->journal(), QString());

    // A "text/plain" drop is a rename through the base model.
    QMimeData plain;
    plain.setData("text/plain", EditableSqlQueryModel::encodeValues({ "Hafner & Enkel" }));
    QVERIFY(model->dropMimeData(&plain, Qt::CopyAction, -1, -1, model->index(0, 1)));
    QCOMPARE(db->scalar("SELECT Name FROM Hersteller WHERE Id=7").toString(),
             QString("Hafner & Enkel"));
}

// The test class is declared in this source file, so its moc output has to be included here, after
// the declaration.
QTEST_MAIN(TestHerstellerModel)
#include "tst_herstellermodel.moc"
