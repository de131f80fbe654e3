/*
 * Tests GeraeteModel against a small SQLite database: selection with its filters, group
 * highlighting, context entries, dragging, marks, editing and the record operations. init() gives
 * each test fresh settings with manufacturer 58 chosen and a new database; the tests change the
 * settings, build a model and compare its rows, its signals, the tables and the journal of written
 * SQL. Settings that shape the query must be set before select(), while the context entries follow
 * the settings at the time they are asked for. Appliances own value rows, and lists of ids travel
 * as text joined by '#' in the copy buffers, the current group and the drag data.
 */
#include "einstellungen.h"
#include "geraetemodel.h"
#include "testsupport.h"

#include <QAbstractItemModelTester>
#include <QDate>
#include <QMimeData>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

using TestSupport::FixtureDatabase;

// A slot ending in _data supplies the rows for the test of the same name. Qt Test runs init() and
// cleanup() around each of these rows, so changes to the database in one row cannot reach the
// next.
class TestGeraeteModel : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::initEnvironment(); }
    void init();
    void cleanup();

    void select_data();
    void select();
    void failingGlobalConditionKeepsRows();
    void werteIdListen();
    void groupHighlighting_data();
    void groupHighlighting();
    void contextEntries_data();
    void contextEntries();
    void contextEntriesWithoutManufacturer();
    void dragCarriesValueRowIds();
    void dinplusMarks();
    void editWritesOneUpdate_data();
    void editWritesOneUpdate();
    void unchangedEditWritesNothing();
    void newAppliance_data();
    void newAppliance();
    void newApplianceRefusedWithoutFreeId();
    void failingUpdateIsReverted();
    void failingInsertIsReported();
    void copy();
    void duplicate();
    void deleteRemovesValueRows();
    void pasteValueRow();
    void pasteValueRowsIntoSeveralAppliances();
    void removeFromGroup_data();
    void removeFromGroup();
    void dbtableIdDropChangesNothing();
    void failedRecordOperationsAreReported_data();
    void failedRecordOperationsAreReported();

private:
    // A model of manufacturer 58's appliances, selected, watched by the tester.
    std::unique_ptr<GeraeteModel> selectedModel();
    static QList<int> ids(const GeraeteModel &model);
    static int rowOf(const GeraeteModel &model, int id);
    static QStringList journalLines(const FixtureDatabase &db);
    bool invoke(GeraeteModel &model, const char *slot, const QList<int> &rows);

    Einstellungen *e = nullptr;
    std::unique_ptr<FixtureDatabase> db;
};

void TestGeraeteModel::init()
{
    e = TestSupport::freshEinstellungen();
    db.reset(new FixtureDatabase);
    e->einzelHerstellerModus = false;
    e->herstellerId = 58;
}

void TestGeraeteModel::cleanup()
{
    // The models are local to the test functions and are already destroyed here, so no query is
    // open on the database when it closes.
    db.reset();
}

std::unique_ptr<GeraeteModel> TestGeraeteModel::selectedModel()
{
    auto model = std::make_unique<GeraeteModel>();
    // The model is the tester's parent and deletes it, so callers need to hold only the model.
    // Creating the tester before select() lets it check the reset caused by the first query as
    // well.
    new QAbstractItemModelTester(model.get(),
                                 QAbstractItemModelTester::FailureReportingMode::QtTest,
                                 model.get());
    model->select();
    return model;
}

// Reads the appliance ids from column 0, so any field list used with it must start with TIRSOID.
// Counting by queryRowCount() leaves out the row for a new record, which has no id.
QList<int> TestGeraeteModel::ids(const GeraeteModel &model)
{
    QList<int> result;
    for (int row = 0; row < model.queryRowCount(); ++row)
        result.append(model.data(model.index(row, 0), Qt::EditRole).toInt());
    return result;
}

// The position in ids() is also the model row. An appliance that is filtered out gives -1, which
// makes an invalid index, so ask only for ids the model should hold.
int TestGeraeteModel::rowOf(const GeraeteModel &model, int id)
{
    return ids(model).indexOf(id);
}

QStringList TestGeraeteModel::journalLines(const FixtureDatabase &fixture)
{
    return fixture.journal().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

// The direct connection runs the slot before this returns, so its effects can be checked at once.
// The result only says whether a slot with this name and argument type was found and called, not
// whether its work succeeded; failures show through writeFailed.
bool TestGeraeteModel::invoke(GeraeteModel &model, const char *slot, const QList<int> &rows)
{
    // The table view calls the context-menu slots by name, and so do we.
    return QMetaObject::invokeMethod(&model, slot, Qt::DirectConnection,
                                     Q_ARG(QList<int>, rows));
}

void TestGeraeteModel::select_data()
{
    QTest::addColumn<int>("hersteller");
    QTest::addColumn<bool>("altAnzeigen");
    QTest::addColumn<QString>("geraeteText");
    QTest::addColumn<QString>("werteText");
    QTest::addColumn<QString>("globalCondition");
    QTest::addColumn<QList<int>>("expected");

    // Besides the fixture, appliance 25010 "Modell 5" (type "Herd") of 58
    // with one value row "Nenn-Test" and no values.
    using L = QList<int>;
    // The order follows TYP1, not the id: Aura, Boreas, Ceres, Dione's, Modell 5. That is why id
    // 100 stands fourth.
    QTest::newRow("all of 58, sorted by type")
            << 58 << true << "" << "" << "" << L{ 25000, 25001, 25002, 100, 25010 };
    // Appliance 25002 is the old one, so it is missing from each expectation that hides old
    // appliances.
    QTest::newRow("old ones hidden")
            << 58 << false << "" << "" << "" << L{ 25000, 25001, 100, 25010 };
    QTest::newRow("another manufacturer") << 550 << true << "" << "" << "" << L{ 20000 };
    QTest::newRow("no manufacturer") << -1 << true << "" << "" << "" << L{};

    QTest::newRow("appliance text")
            << 58 << true << "kamin" << "" << "" << L{ 25000, 25001, 25002 };
    QTest::newRow("appliance text, old hidden")
            << 58 << false << "kamin" << "" << "" << L{ 25000, 25001 };
    QTest::newRow("appliance text, one letter") << 58 << true << "b" << "" << "" << L{ 25001 };
    QTest::newRow("appliance text with quote") << 58 << true << "Dione's" << "" << "" << L{ 100 };
    QTest::newRow("appliance text with %") << 58 << true << "100%" << "" << "" << L{ 100 };
    // The underscore acts as the LIKE wildcard for one character, so "B_reas" finds Boreas.
    // Escaping wildcards in the search text would change this result.
    QTest::newRow("appliance text with _") << 58 << true << "B_reas" << "" << "" << L{ 25001 };
    // Text such as %1 looks like a QString::arg() placeholder. If the statement were filled in
    // several passes, a later pass would replace it and the search would look for something else.
    QTest::newRow("appliance text %1") << 58 << true << "%1" << "" << "" << L{ 100 };
    QTest::newRow("appliance text of another manufacturer")
            << 58 << true << "Etna" << "" << "" << L{};

    // The value search looks at the remarks of the value rows and yields the appliances owning
    // them. "Nenn-Test" of 25010 does not contain "Nennlast", so that appliance stays out.
    QTest::newRow("value text") << 58 << true << "" << "Nennlast" << "" << L{ 25000, 25001, 25002 };
    QTest::newRow("value text, old hidden")
            << 58 << false << "" << "Nennlast" << "" << L{ 25000, 25001 };
    QTest::newRow("value text with quote") << 58 << true << "" << "O'Brien" << "" << L{ 25001 };
    QTest::newRow("value text with %") << 58 << true << "" << "100%" << "" << L{ 25000 };
    QTest::newRow("value text %1") << 58 << true << "" << "%1" << "" << L{ 25000 };

    // Both texts must fit the same appliance. Ceres exists and Teillast exists, but on different
    // appliances, so that pair further down finds nothing.
    QTest::newRow("both texts") << 58 << true << "Kaminofen" << "Teillast" << "" << L{ 25000 };
    QTest::newRow("both texts with quotes")
            << 58 << true << "Boreas" << "O'Brien" << "" << L{ 25001 };
    QTest::newRow("both texts, none fits") << 58 << true << "Ceres" << "Teillast" << "" << L{};
    // A placeholder typed into the appliance search must reach SQL as typed,
    // not be filled with the value search: only "Modell 5" holds a 5.
    QTest::newRow("appliance text %5 with value text")
            << 58 << true << "%5" << "Nenn" << "" << L{ 25010 };

    // The global condition is an SQL fragment that goes into the statement as written and may name
    // columns of Werte. It arrives with its quotes already doubled, so it must not be quoted a
    // second time.
    QTest::newRow("global condition")
            << 58 << true << "" << "" << "Werte.TW > 305" << L{ 25001, 25002 };
    QTest::newRow("global condition with quotes")
            << 58 << true << "" << "" << "Bemerkung LIKE '%O''Brien%'" << L{ 25001 };
    // The condition contains %5 while a value text is set. Were the value text filled in after the
    // condition, it would land inside the LIKE pattern and 25010 would not be found.
    QTest::newRow("global condition holding %5")
            << 58 << true << "" << "Teillast" << "Typ1 LIKE '%5'" << L{ 25010 };
    QTest::newRow("global condition, old hidden")
            << 58 << false << "" << "" << "TW > 305" << L{ 25001 };
    // Aura with Teillast alone would give 25000. Getting 25001 and 25002 instead shows that the
    // texts are ignored while a global condition is set.
    QTest::newRow("global condition wins over the texts")
            << 58 << true << "Aura" << "Teillast" << "TW > 305" << L{ 25001, 25002 };
    // The condition does not lift the choice of manufacturer: 25000 also has a value row with TW
    // 300, yet it belongs to 58 and stays out.
    QTest::newRow("global condition, other manufacturer")
            << 550 << true << "" << "" << "TW >= 290" << L{ 20000 };
}

void TestGeraeteModel::select()
{
    QFETCH(int, hersteller);
    QFETCH(bool, altAnzeigen);
    QFETCH(QString, geraeteText);
    QFETCH(QString, werteText);
    QFETCH(QString, globalCondition);
    QFETCH(QList<int>, expected);

    // Added here and not in init(), because other tests rely on ids and counts without it. Its
    // value row has no TW, so comparisons on TW cannot match it: NULL > 305 is not true in SQL.
    QVERIFY(db->exec("INSERT INTO Geraete (TirsoId, HRSTID, TYP1, TYP2, TYP3, VARIANTE, TYP) "
                     "VALUES (25010, 58, 'Modell 5', '', '', '', 'Herd')"));
    QVERIFY(db->exec("INSERT INTO Werte (WerteId, Geraet, Bemerkung) "
                     "VALUES (70010, 25010, 'Nenn-Test')"));

    e->herstellerId = hersteller;
    e->altGeraeteAnzeigen = altAnzeigen;
    e->filterGeraete = geraeteText;
    e->filterWerte = werteText;
    e->filterAll = globalCondition;
    GeraeteModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.select();

    // Checked before the rows, so that a statement the database rejects is reported with its text
    // and not just as a wrong list of ids.
    QVERIFY2(!e->sqlFehler, qPrintable(model.sql));
    QCOMPARE(ids(model), expected);
    // The new-record row follows only while a manufacturer is chosen.
    QCOMPARE(model.rowCount(), expected.size() + (hersteller > 0 ? 1 : 0));
    // The lists run parallel to the rows, including an entry for the new-record row, so a row
    // number can index them directly.
    QCOMPARE(model.werteIdListen().size(), model.rowCount());
}

void TestGeraeteModel::failingGlobalConditionKeepsRows()
{
    auto model = selectedModel();
    const QList<int> before = ids(*model);
    e->filterAll = QStringLiteral("no such column = 1");
    // The first select() succeeded, so there are rows to lose. A condition that SQLite rejects
    // must set the error flag and keep the statement for display, while the model goes on showing
    // the earlier result.
    model->select();
    QVERIFY(e->sqlFehler);
    QVERIFY(e->fehlerSql.contains(QLatin1String("no such column = 1")));
    QCOMPARE(ids(*model), before);
}

void TestGeraeteModel::werteIdListen()
{
    // A value row without a remark is never listed.
    QVERIFY(db->exec("INSERT INTO Werte (WerteId, Geraet, Bemerkung) VALUES (70010, 25001, NULL)"));
    auto model = selectedModel();
    QCOMPARE(model->werteIdListen().size(), model->rowCount());
    QCOMPARE(model->werteIdListen().at(rowOf(*model, 25000)), QString("70000#70001#70002"));
    QCOMPARE(model->werteIdListen().at(rowOf(*model, 25001)), QString("70003"));
    QCOMPARE(model->werteIdListen().at(rowOf(*model, 100)), QString("500"));
    QCOMPARE(model->werteIdListen().last(), QString()); // the new-record row

    // The value search narrows the lists as it narrows the appliances.
    e->filterWerte = QStringLiteral("Nenn");
    model->select();
    QCOMPARE(ids(*model), (QList<int>{ 25000, 25001, 25002 }));
    // With "Nenn" as search text, 25000 lists only 70000; its rows 70001 and 70002 have other
    // remarks. Dragging then carries just the value rows that fit the search.
    QCOMPARE(model->werteIdListen(),
             (QStringList{ "70000", "70003", "70004", QString() }));

    // A refresh reads them anew.
    QVERIFY(db->exec("INSERT INTO Werte (WerteId, Geraet, Bemerkung) "
                     "VALUES (70011, 25001, 'Nenn 2')"));
    model->refresh();
    // Row 1 is 25001. The added remark "Nenn 2" fits the search still in force, so refresh()
    // appends its id; had it not fitted, the list would be unchanged.
    QCOMPARE(model->werteIdListen().at(1), QString("70003#70011"));
}

void TestGeraeteModel::groupHighlighting_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<QList<int>>("inGroup");
    QTest::newRow("one value row") << "123#70003" << QList<int>{ 25001 };
    QTest::newRow("rows of two appliances") << "70002#500" << QList<int>{ 25000, 100 };
    // These numbers are parts of real ids, or contain one: 7000 is the start of 70000, and 5000
    // begins with 500. A plain substring search would highlight appliances here, so ids must be
    // compared whole.
    QTest::newRow("whole ids only") << "7000#70#0#5000" << QList<int>{};
    QTest::newRow("empty group") << "" << QList<int>{};
}

void TestGeraeteModel::groupHighlighting()
{
    QFETCH(QString, group);
    QFETCH(QList<int>, inGroup);
    auto model = selectedModel();
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    model->setCurrentGroup(group);
    // One signal covers the change of group; the view is not told row by row.
    QCOMPARE(changed.count(), 1);
    for (int row = 0; row < model->rowCount(); ++row) {
        // The new-record row is never part of a group, so only query rows are looked up.
        // Highlighting belongs to the whole row: column 3 is tested although the id stands in
        // column 0.
        const bool expected = row < model->queryRowCount()
                && inGroup.contains(model->data(model->index(row, 0), Qt::EditRole).toInt());
        const QModelIndex cell = model->index(row, 3);
        QCOMPARE(model->isInCurrentGroup(cell), expected);
        QCOMPARE(model->data(cell, Qt::UserRole).toInt(), expected ? 1 : 0);
        QCOMPARE(model->data(cell, Qt::BackgroundRole).isValid(), expected);
    }
}

void TestGeraeteModel::contextEntries_data()
{
    QTest::addColumn<bool>("einzelHersteller");
    QTest::addColumn<QString>("kopierteWerte");
    QTest::addColumn<QString>("group");
    QTest::addColumn<QStringList>("expected");

    const QString remove = "Von der Gruppe entfernen#removeFromGroup";
    const QString duplicate = "Feuerstätte(n) DUPLIZIEREN#datenDuplizieren#4";
    const QString copy = "Feuerstätte(n) KOPIEREN#datenKopieren#1";
    const QString del = "Feuerstätte(n) LÖSCHEN#datenLoeschen#3";
    const QString paste = "Kopierten Kenndaten EINFÜGEN#datenEinfuegen#2";
    QTest::newRow("mode off") << false << "" << "" << QStringList{ duplicate, copy, del };
    // With a single manufacturer the copy entry is left out. The paste entry depends only on the
    // buffer of copied value rows, so both modes offer it once that is filled.
    QTest::newRow("single manufacturer: no copy")
            << true << "" << "" << QStringList{ duplicate, del };
    QTest::newRow("copied value rows")
            << false << "70001" << "" << QStringList{ duplicate, copy, del, paste };
    QTest::newRow("single manufacturer, copied value rows")
            << true << "70001" << "" << QStringList{ duplicate, del, paste };
    // The row under test is 25001, which owns 70003, so the group holding that id adds the remove
    // entry, in first place. The next case uses 70000, which belongs to 25000, and the entry is
    // absent.
    QTest::newRow("in the current group")
            << false << "70001" << "70003" << QStringList{ remove, duplicate, copy, del, paste };
    QTest::newRow("group of another appliance")
            << true << "" << "70000" << QStringList{ duplicate, del };
}

void TestGeraeteModel::contextEntries()
{
    QFETCH(bool, einzelHersteller);
    QFETCH(QString, kopierteWerte);
    QFETCH(QString, group);
    QFETCH(QStringList, expected);
    auto model = selectedModel();
    // These settings change after the model was selected, and the entries must still follow them.
    // Caching the entries at select() would break this.
    e->einzelHerstellerModus = einzelHersteller;
    e->kopierteWerte = kopierteWerte;
    model->setCurrentGroup(group);

    const int row = rowOf(*model, 25001);
    QCOMPARE(model->data(model->index(row, 0), ContextMenuRole).toStringList(), expected);
    // The new-record row offers nothing.
    const int last = model->rowCount() - 1;
    QVERIFY(model->isNewRecordRow(last));
    QVERIFY(model->data(model->index(last, 0), ContextMenuRole).toStringList().isEmpty());
}

void TestGeraeteModel::contextEntriesWithoutManufacturer()
{
    // Without a manufacturer there is no new-record row: the last row is an
    // ordinary appliance with its entries and its values.
    e->herstellerId = -1;
    GeraeteModel model;
    // select() finds no rows without a manufacturer, so the test sets its own query over all six
    // appliances. The last by id is 25002, Ceres.
    model.setQuery("SELECT TirsoId, Typ1 FROM Geraete ORDER BY TirsoId", db->db());
    QCOMPARE(model.rowCount(), 6);
    const QModelIndex last = model.index(5, 1);
    QCOMPARE(model.data(last).toString(), QString("Ceres"));
    // Three entries are duplicate, copy and delete: the mode is off, nothing has been copied and
    // no group is set.
    QCOMPARE(model.data(model.index(5, 0), ContextMenuRole).toStringList().size(), 3);
    QVERIFY(model.flags(last) & Qt::ItemIsDragEnabled);
}

void TestGeraeteModel::dragCarriesValueRowIds()
{
    QVERIFY(db->exec("INSERT INTO Geraete (TirsoId, HRSTID, TYP1) VALUES (25010, 58, 'zzz')"));
    auto model = selectedModel();
    QCOMPARE(model->mimeTypes(), (QStringList{ "text/plain", "text/csv", "dbtable/id" }));

    const int aura = rowOf(*model, 25000);
    const int dione = rowOf(*model, 100);
    const int leer = rowOf(*model, 25010);
    // The caller owns the returned data. The list of value ids is added once per index, not once
    // per row, so three cells of Aura give her three ids three times.
    std::unique_ptr<QMimeData> three(model->mimeData(
            { model->index(aura, 0), model->index(aura, 2), model->index(aura, 3) }));
    QVERIFY(three->hasFormat("text/plain"));
    QCOMPARE(three->data("text/csv"),
             QByteArray("70000#70001#70002#70000#70001#70002#70000#70001#70002"));

    // An appliance without value rows adds an empty part.
    std::unique_ptr<QMimeData> mixed(model->mimeData(
            { model->index(dione, 1), model->index(leer, 1), model->index(aura, 1) }));
    // The parts follow the order of the indexes passed in: "500", then nothing, then Aura's list.
    // Joined by '#' this gives two separators in a row, which a reader of such a list has to skip.
    QCOMPARE(mixed->data("text/csv"), QByteArray("500##70000#70001#70002"));
}

void TestGeraeteModel::dinplusMarks()
{
    // The field list is replaced so that the alias column exists and stands at index 2. TIRSOID
    // stays first because ids() reads it from there.
    e->geraeteFelder = QStringLiteral("TIRSOID,TYP1,DINPLUS AS XXXDINPLUS");
    auto model = selectedModel();
    const int column = model->fieldIndex("XXXDINPLUS");
    QCOMPARE(column, 2);
    const int aura = rowOf(*model, 25000);
    const int last = model->rowCount() - 1;

    // Before the window marks anything the query's column speaks, and the
    // cells show nothing.
    QCOMPARE(model->dinplusMark(aura), 1);
    QCOMPARE(model->dinplusMark(rowOf(*model, 25001)), 0);
    QCOMPARE(model->dinplusMark(last), 0);
    QVERIFY(!model->isDinplusMarkAll());
    QCOMPARE(model->data(model->index(aura, column)).toString(), QString());

    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    model->setDinplusMarkAll(true);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model->index(0, column));
    // The announced range runs down to the new-record row, although that row keeps an empty cell.
    QCOMPARE(changed.at(0).at(1).toModelIndex(), model->index(last, column));
    for (int row = 0; row < model->queryRowCount(); ++row)
        QCOMPARE(model->data(model->index(row, column)).toString(), QString("\u00D7\u00D7"));
    QCOMPARE(model->data(model->index(last, column)).toString(), QString());
    QVERIFY(model->isDinplusMarkAll());

    // Marking everything shows two crosses, a mark of 1 shows one. A single row that differs is
    // enough for isDinplusMarkAll() to turn false.
    model->setDinplusMark(1, 1);
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(1).at(0).toModelIndex(), model->index(1, column));
    QCOMPARE(model->data(model->index(1, column)).toString(), QString("\u00D7"));
    QVERIFY(!model->isDinplusMarkAll());

    // A refresh keeps the marks; a new query drops them.
    model->refresh();
    QCOMPARE(model->dinplusMark(1), 1);
    // Marks are kept by row, and a new query may put other appliances on those rows, so select()
    // must clear them. Aura then reports the query's own value of 1 again.
    model->select();
    QVERIFY(model->dinplusMarks.isEmpty());
    QCOMPARE(model->dinplusMark(aura), 1);

    model->setDinplusMarkAll(false);
    QCOMPARE(model->data(model->index(aura, column)).toString(), QString());
    QVERIFY(!model->isDinplusMarkAll());

    // No appliance rows: every row carries the mark.
    e->herstellerId = 4711;
    model->select();
    QCOMPARE(model->queryRowCount(), 0);
    // True for zero appliances, because no row lacks the mark; the new-record row does not count.
    QVERIFY(model->isDinplusMarkAll());
}

void TestGeraeteModel::editWritesOneUpdate_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QVariant>("stored");
    QTest::newRow("text with quote")
            << "TYP1" << "Bor'eas" << "UPDATE Geraete SET TYP1='Bor''eas' WHERE tirsoid=25001;"
            << QVariant("Bor'eas");
    QTest::newRow("text with placeholders")
            << "TYP" << "Ofen %1 %2 100%"
            << "UPDATE Geraete SET TYP='Ofen %1 %2 100%' WHERE tirsoid=25001;"
            << QVariant("Ofen %1 %2 100%");
    // The number is written as quoted text, and the numeric column turns it back into a number,
    // which is why the stored value is compared with 61.5 and not with a string.
    QTest::newRow("number")
            << "BREITE" << "61.5" << "UPDATE Geraete SET BREITE='61.5' WHERE tirsoid=25001;"
            << QVariant(61.5);
    // The quote after x is doubled, so the rest stays inside the string. If it ended the string
    // instead, WHERE 1=1 would apply the UPDATE to every appliance; the count in the test below
    // would reveal that.
    QTest::newRow("sql in a value")
            << "TYP2" << "x' WHERE 1=1; --"
            << "UPDATE Geraete SET TYP2='x'' WHERE 1=1; --' WHERE tirsoid=25001;"
            << QVariant("x' WHERE 1=1; --");
}

void TestGeraeteModel::editWritesOneUpdate()
{
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(QString, statement);
    QFETCH(QVariant, stored);
    auto model = selectedModel();
    const int row = rowOf(*model, 25001);
    const QModelIndex cell = model->index(row, model->fieldIndex(column));

    QVERIFY(model->setData(cell, value));
    // Comparing the whole journal also proves that the edit wrote a single statement.
    QCOMPARE(journalLines(*db), QStringList{ statement });
    QCOMPARE(db->scalar("SELECT " + column + " FROM Geraete WHERE TirsoId=25001"), stored);
    // The other appliances keep their values.
    QCOMPARE(db->scalar("SELECT count(*) FROM Geraete WHERE TYP2='x'' WHERE 1=1; --'").toInt(),
             column == "TYP2" ? 1 : 0);
    // The row is not read again: the cell shows the pending value.
    QCOMPARE(model->data(cell, Qt::EditRole).toString(), value);
}

void TestGeraeteModel::unchangedEditWritesNothing()
{
    auto model = selectedModel();
    const int row = rowOf(*model, 25001);
    QVERIFY(!model->setData(model->index(row, model->fieldIndex("TYP1")), "Boreas"));
    // "55" is text while the column holds a number, yet the two count as equal. Without that,
    // leaving an editor untouched would write an UPDATE.
    QVERIFY(!model->setData(model->index(row, model->fieldIndex("BREITE")), "55"));
    QVERIFY(model->pendingEdits.isEmpty());
    QCOMPARE(db->journal(), QString());
}

void TestGeraeteModel::newAppliance_data()
{
    QTest::addColumn<QString>("taken");
    QTest::addColumn<int>("expectedId");
    // 58 already uses 25000 to 25002 here, so 25003 is the next. Its appliance 100 lies outside
    // the range and plays no part.
    QTest::newRow("lowest free id in 58's range") << "" << 25003;
    // Ids used by other manufacturers' appliances count as taken too.
    QTest::newRow("gap after a taken id") << "25003,25005" << 25004;
}

void TestGeraeteModel::newAppliance()
{
    QFETCH(QString, taken);
    QFETCH(int, expectedId);
    for (const QString &id : taken.split(',', Qt::SkipEmptyParts))
        QVERIFY(db->exec("INSERT INTO Geraete (TirsoId, HRSTID, TYP1) VALUES (" + id
                         + ", 7, 'x')"));
    auto model = selectedModel();
    const int newRow = model->rowCount() - 1;
    QVERIFY(model->isNewRecordRow(newRow));

    // A null value must be refused before an id is chosen or a statement is written; otherwise
    // merely leaving the empty row could create an appliance.
    QVERIFY(!model->setData(model->index(newRow, model->fieldIndex("TYP1")), QVariant()));
    QCOMPARE(db->journal(), QString());

    QVERIFY(model->setData(model->index(newRow, model->fieldIndex("TYP1")), "Zeus's"));
    QCOMPARE(db->scalar(QString("SELECT TYP1 || '/' || HRSTID FROM Geraete WHERE TirsoId=%1")
                                .arg(expectedId))
                     .toString(),
             QString("Zeus's/58"));
    // One filled cell gives one INSERT. The manufacturer and the id come from the model, and the
    // quote in the name is doubled.
    QCOMPARE(journalLines(*db),
             QStringList{ QString("INSERT INTO Geraete (TYP1, HRSTID, TIRSOID) VALUES "
                                  "('Zeus''s',58,%1);")
                                  .arg(expectedId) });
    // The model is read again: the new appliance is an ordinary row, followed
    // by a fresh new-record row.
    QVERIFY(ids(*model).contains(expectedId));
    QVERIFY(model->isNewRecordRow(model->rowCount() - 1));
    QVERIFY(!model->data(model->index(model->rowCount() - 1, 2), Qt::EditRole).isValid());
}

void TestGeraeteModel::newApplianceRefusedWithoutFreeId()
{
    // Fills each id from 25000 to 100000 that is still free, for another manufacturer. The NOT IN
    // keeps the insert from clashing with the appliances already there.
    QVERIFY(db->exec("WITH RECURSIVE n(x) AS (SELECT 25000 UNION ALL SELECT x + 1 FROM n "
                     "WHERE x < 100000) INSERT INTO Geraete (TirsoId, HRSTID) SELECT x, 7 FROM n "
                     "WHERE x NOT IN (SELECT TirsoId FROM Geraete)"));
    auto model = selectedModel();
    const int count = db->scalar("SELECT count(*) FROM Geraete").toInt();
    // With no free id the model must refuse the edit before it writes anything; falling back on an
    // id outside the range or on a used one would raise the count or leave a statement in the
    // journal.
    QVERIFY(!model->setData(model->index(model->rowCount() - 1, 2), "Zeus"));
    QCOMPARE(db->scalar("SELECT count(*) FROM Geraete").toInt(), count);
    QCOMPARE(db->journal(), QString());
}

void TestGeraeteModel::failingUpdateIsReverted()
{
    QVERIFY(db->exec("CREATE TRIGGER gesperrt BEFORE UPDATE ON Geraete "
                     "BEGIN SELECT RAISE(ABORT, 'Geraete gesperrt'); END"));
    auto model = selectedModel();
    QSignalSpy failed(model.get(), &EditableSqlQueryModel::writeFailed);
    const QModelIndex cell = model->index(rowOf(*model, 25001), model->fieldIndex("TYP1"));

    QVERIFY(!model->setData(cell, "Neu"));
    QCOMPARE(failed.count(), 1);
    QVERIFY(failed.at(0).at(0).toString().contains("Geraete gesperrt"));
    // The cell shows the stored value again, and the database still holds it.
    QCOMPARE(model->data(cell, Qt::EditRole).toString(), QString("Boreas"));
    QCOMPARE(model->data(cell).toString(), QString("Boreas"));
    // The rejected value must also leave pendingEdits, since that is what overrides the stored
    // value in the cell.
    QVERIFY(model->pendingEdits.isEmpty());
    QCOMPARE(db->scalar("SELECT TYP1 FROM Geraete WHERE TirsoId=25001").toString(),
             QString("Boreas"));
}

void TestGeraeteModel::failingInsertIsReported()
{
    QVERIFY(db->exec("CREATE TRIGGER gesperrt BEFORE INSERT ON Geraete "
                     "BEGIN SELECT RAISE(ABORT, 'keine neuen Geraete'); END"));
    auto model = selectedModel();
    QSignalSpy failed(model.get(), &EditableSqlQueryModel::writeFailed);
    const int rows = model->rowCount();
    const QModelIndex cell = model->index(rows - 1, model->fieldIndex("TYP1"));

    QVERIFY(!model->setData(cell, "Zeus"));
    QCOMPARE(failed.count(), 1);
    QVERIFY(failed.at(0).at(0).toString().contains("keine neuen Geraete"));
    // After a rejected INSERT the same row is still the new-record row and is empty again, so the
    // user can make another attempt.
    QCOMPARE(model->rowCount(), rows);
    QVERIFY(!model->data(cell, Qt::EditRole).isValid());
    QCOMPARE(db->scalar("SELECT count(*) FROM Geraete WHERE TYP1='Zeus'").toInt(), 0);
}

void TestGeraeteModel::copy()
{
    auto model = selectedModel();
    QVERIFY(invoke(*model, "datenKopieren", { rowOf(*model, 100), rowOf(*model, 25000) }));
    // The ids follow the order of the rows passed in, not the order in the table.
    QCOMPARE(e->kopierteGeraete, QString("100#25000"));
    // Copying an empty selection clears the buffer; the earlier ids do not stay behind.
    QVERIFY(invoke(*model, "datenKopieren", {}));
    QCOMPARE(e->kopierteGeraete, QString());
    QCOMPARE(db->journal(), QString());
}

void TestGeraeteModel::duplicate()
{
    QVERIFY(db->exec("INSERT INTO Geraete (TirsoId, HRSTID, TYP1) VALUES (25010, 58, 'Leer')"));
    auto model = selectedModel();
    QSignalSpy werte(model.get(), &GeraeteModel::werteAktualisieren);
    const QString today = QDate::currentDate().toString("dd.MM.yyyy");

    // 25000 has three value rows and 25010 has none, which covers both paths. The copies take the
    // lowest free ids, 25003 and 25004, in the order of the list.
    QVERIFY(invoke(*model, "datenDuplizieren", { rowOf(*model, 25000), rowOf(*model, 25010) }));

    // 25000 with its three value rows, the derived one no longer derived.
    QCOMPARE(db->scalar("SELECT TYP1 || HRSTID || VARIANTE FROM Geraete WHERE TirsoId=25003")
                     .toString(),
             QString("Aura58A"));
    QSqlQuery copies(db->db());
    QVERIFY(copies.exec("SELECT WerteId, Bemerkung, TW, ERFASSDAT, BEMERKUNGID, AUSATZRINGEID "
                        "FROM Werte WHERE Geraet=25003 ORDER BY WerteId"));
    // 70000 to 70004 are taken, so the copies start at 70005. They carry today's date, and both
    // link columns are 0, so a copy of a derived row does not point back to a row of the original
    // appliance.
    const QList<QVariantList> expected = {
        { 70005, "Nennlast", 300.0, today, 0, 0 },
        { 70006, "Teillast 100%", 250.0, today, 0, 0 },
        { 70007, "Aufsatz Speicher", 280.0, today, 0, 0 },
    };
    for (const QVariantList &row : expected) {
        QVERIFY(copies.next());
        // Compared as text, because the database may return a number in another type than the
        // literal here: 300.0 becomes "300" on both sides.
        for (int i = 0; i < row.size(); ++i)
            QCOMPARE(copies.value(i).toString(), row.at(i).toString());
    }
    QVERIFY(!copies.next());
    // The appliance without value rows is copied alone.
    QCOMPARE(db->scalar("SELECT TYP1 FROM Geraete WHERE TirsoId=25004").toString(),
             QString("Leer"));
    QCOMPARE(db->scalar("SELECT count(*) FROM Werte WHERE Geraet=25004").toInt(), 0);
    // The originals stay as they were.
    QCOMPARE(db->scalar("SELECT count(*) FROM Werte WHERE Geraet=25000").toInt(), 3);
    // The original 70002 still refers to 70000; only the copy lost its link.
    QCOMPARE(db->scalar("SELECT BEMERKUNGID FROM Werte WHERE WerteId=70002").toInt(), 70000);

    QVERIFY(ids(*model).contains(25003));
    QVERIFY(ids(*model).contains(25004));
    // Duplicating does not emit werteAktualisieren, whereas deleting and pasting emit it once
    // each.
    QCOMPARE(werte.count(), 0);
    // Two appliance copies, and per copied value row its copy and two updates.
    QCOMPARE(journalLines(*db).size(), 2 + 3 * 3);
    QVERIFY(journalLines(*db).contains("UPDATE Werte SET Geraet=25003 WHERE WerteId=70007;"));
    QVERIFY(journalLines(*db).contains(QString("UPDATE Werte SET ERFASSDAT='%1',AUSATZRINGEID=0,"
                                               "BEMERKUNGID=0 WHERE WerteId=70007;")
                                               .arg(today)));
}

void TestGeraeteModel::deleteRemovesValueRows()
{
    // Value rows hidden by the value search go as well.
    e->filterWerte = QStringLiteral("Nennlast");
    auto model = selectedModel();
    QSignalSpy werte(model.get(), &GeraeteModel::werteAktualisieren);
    QVERIFY(invoke(*model, "datenLoeschen", { rowOf(*model, 25000) }));

    QCOMPARE(db->scalar("SELECT count(*) FROM Geraete WHERE TirsoId=25000").toInt(), 0);
    QCOMPARE(db->scalar("SELECT count(*) FROM Werte WHERE Geraet=25000").toInt(), 0);
    QCOMPARE(db->scalar("SELECT count(*) FROM Werte").toInt(), 5);
    QCOMPARE(db->scalar("SELECT count(*) FROM gruppen").toInt(), 4);
    // The appliance goes first, then its value rows in one statement. The four rows in gruppen are
    // left alone.
    QCOMPARE(journalLines(*db), (QStringList{ "DELETE FROM Geraete WHERE tirsoid=25000;",
                                              "DELETE FROM Werte WHERE geraet=25000;" }));
    // The value search is still set, so the refreshed model shows only the remaining appliances
    // with a "Nennlast" row.
    QCOMPARE(ids(*model), (QList<int>{ 25001, 25002 }));
    QCOMPARE(werte.count(), 1);
}

void TestGeraeteModel::pasteValueRow()
{
    auto model = selectedModel();
    QSignalSpy werte(model.get(), &GeraeteModel::werteAktualisieren);
    e->kopierteWerte = QStringLiteral("70003");
    QVERIFY(invoke(*model, "datenEinfuegen", { rowOf(*model, 25000) }));

    // The lowest free value id of 58's range.
    QCOMPARE(db->scalar("SELECT Geraet || '/' || Bemerkung || '/' || BEMERKUNGID || '/' || "
                        "AUSATZRINGEID || '/' || ERFASSDAT FROM Werte WHERE WerteId=70005")
                     .toString(),
             QString("25000/Nennlast O'Brien/0/0/15.03.2021"));
    QCOMPARE(db->scalar("SELECT Geraet FROM Werte WHERE WerteId=70003").toInt(), 25001);
    // A value row is copied through a temporary table: fetch the source row, give it the new id
    // and appliance, insert it, drop the table. The drop is needed because the next copy creates a
    // table of the same name.
    QCOMPARE(journalLines(*db),
             (QStringList{ "CREATE TEMP TABLE TBL  AS SELECT * FROM Werte WHERE WerteId=70003;",
                           "UPDATE TBL  SET WerteId=70005, Geraet=25000, "
                           "AUSATZRINGEID=0,BEMERKUNGID=0;",
                           "INSERT INTO Werte SELECT * FROM TBL;", "DROP TABLE TBL;" }));
    QCOMPARE(werte.count(), 1);
    // The buffer is kept, so the same value rows can be pasted again elsewhere.
    QCOMPARE(e->kopierteWerte, QString("70003"));

    // A copied id that no longer exists creates nothing.
    const int count = db->scalar("SELECT count(*) FROM Werte").toInt();
    e->kopierteWerte = QStringLiteral("99999");
    QVERIFY(invoke(*model, "datenEinfuegen", { rowOf(*model, 25000) }));
    QCOMPARE(db->scalar("SELECT count(*) FROM Werte").toInt(), count);
}

void TestGeraeteModel::pasteValueRowsIntoSeveralAppliances()
{
    auto model = selectedModel();
    // The empty part between the two separators must be skipped. Three ids remain, and 500 lies
    // outside 58's value range, yet its copies get ids from that range.
    e->kopierteWerte = QStringLiteral("70000#70002##500");
    QVERIFY(invoke(*model, "datenEinfuegen", { rowOf(*model, 25001), rowOf(*model, 100) }));

    // Appliance by appliance, copied id by copied id, each with its own id.
    QSqlQuery pasted(db->db());
    // 70005 is the first free value id, so this condition picks out just the pasted rows.
    QVERIFY(pasted.exec("SELECT WerteId, Geraet, Bemerkung, BEMERKUNGID FROM Werte "
                        "WHERE WerteId >= 70005 ORDER BY WerteId"));
    const QStringList expected = {
        "70005 25001 Nennlast 0",          "70006 25001 Aufsatz Speicher 0",
        "70007 25001 Kochbetrieb 0",       "70008 100 Nennlast 0",
        "70009 100 Aufsatz Speicher 0",    "70010 100 Kochbetrieb 0",
    };
    QStringList got;
    while (pasted.next())
        got << QString("%1 %2 %3 %4").arg(pasted.value(0).toString(), pasted.value(1).toString(),
                                          pasted.value(2).toString(), pasted.value(3).toString());
    QCOMPARE(got, expected);
    // Two appliances times three ids make six copies, each with four statements: create, update,
    // insert and drop.
    QCOMPARE(journalLines(*db).size(), 6 * 4);
}

void TestGeraeteModel::removeFromGroup_data()
{
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("appliance");
    QTest::addColumn<QString>("expected");
    QTest::newRow("all rows of one appliance")
            << "5#70001#123#70000#70003" << 25000 << "5#123#70003";
    // Appliance 25010 owns value row 12. Cutting that text out of the string would damage 123, so
    // the list has to be split at '#' first.
    QTest::newRow("whole ids only") << "5#12#123" << 25010 << "5#123";
    QTest::newRow("nothing to remove") << "5#123" << 25001 << "5#123";
}

void TestGeraeteModel::removeFromGroup()
{
    QFETCH(QString, group);
    QFETCH(int, appliance);
    QFETCH(QString, expected);
    QVERIFY(db->exec("INSERT INTO Geraete (TirsoId, HRSTID, TYP1) VALUES (25010, 58, 'zzz')"));
    QVERIFY(db->exec("INSERT INTO Werte (WerteId, Geraet, Bemerkung) VALUES (12, 25010, 'x')"));
    auto model = selectedModel();
    // The group is set before the spies exist, so its own signal is not counted below.
    model->setCurrentGroup(group);
    QSignalSpy changedTo(model.get(), &EditableSqlQueryModel::currentGroupChangedTo);
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    const int row = rowOf(*model, appliance);

    QVERIFY(invoke(*model, "removeFromGroup", { row }));
    QCOMPARE(model->currentGroup, expected);
    // The signal is expected even when the group had nothing to remove, as in the last data row.
    QCOMPARE(changedTo.count(), 1);
    QCOMPARE(changedTo.at(0).at(0).toString(), expected);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model->index(row, 0));
    // The highlighting colours the whole row, so the announced range must reach from the first
    // column to the last.
    QCOMPARE(changed.at(0).at(1).toModelIndex(), model->index(row, model->columnCount() - 1));
    QVERIFY(!model->isInCurrentGroup(model->index(row, 0)));
    QCOMPARE(db->journal(), QString());
}

void TestGeraeteModel::dbtableIdDropChangesNothing()
{
    GeraeteModel model;
    model.select();
    QMimeData mime;
    mime.setData("dbtable/id", "25000");
    // A row and column of -1 with a valid index is how Qt reports a drop directly on an item. The
    // drop is accepted, but it writes nothing.
    QVERIFY(model.dropMimeData(&mime, Qt::CopyAction, -1, -1, model.index(1, 2)));
    QCOMPARE(db->scalar("SELECT count(*) FROM Geraete").toInt(), 6);
    QCOMPARE(db->journal(), QString());
    // A drop beside the items announces nothing.
    QVERIFY(model.dropMimeData(&mime, Qt::CopyAction, -1, -1, QModelIndex()));
}

void TestGeraeteModel::failedRecordOperationsAreReported_data()
{
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("slot");
    // Holds the text that must not appear in the journal. When the second step fails, the first
    // has already happened and may be listed: a failed delete of value rows leaves the appliance's
    // DELETE there, but no "DELETE FROM Werte".
    QTest::addColumn<QString>("nichtImJournal");
    QTest::newRow("delete") << "BEFORE DELETE ON Geraete" << "datenLoeschen" << "DELETE";
    QTest::newRow("delete of the value rows") << "BEFORE DELETE ON Werte" << "datenLoeschen"
                                              << "DELETE FROM Werte";
    QTest::newRow("duplicate") << "BEFORE INSERT ON Geraete" << "datenDuplizieren" << "INSERT";
    QTest::newRow("duplicate of the value rows") << "BEFORE INSERT ON Werte"
                                                 << "datenDuplizieren" << "into Werte";
    QTest::newRow("paste") << "BEFORE INSERT ON Werte" << "datenEinfuegen" << "INTO Werte";
}

// As a read-only database would: a record operation that fails says so once,
// stops, and journals nothing that did not happen.
void TestGeraeteModel::failedRecordOperationsAreReported()
{
    QFETCH(QString, trigger);
    QFETCH(QString, slot);
    QFETCH(QString, nichtImJournal);
    QVERIFY(db->exec(QStringLiteral("CREATE TRIGGER gesperrt %1 BEGIN "
                                    "SELECT RAISE(ABORT, 'schreibgeschützt'); END")
                             .arg(trigger)));
    // Two copied ids and two appliances would allow four failed pastes. One signal proves that the
    // operation stops at the first failure instead of going on to the next row.
    e->kopierteWerte = QStringLiteral("70003#70004");
    auto model = selectedModel();
    QSignalSpy failed(model.get(), &EditableSqlQueryModel::writeFailed);
    QVERIFY(invoke(*model, slot.toLatin1().constData(),
                   { rowOf(*model, 25000), rowOf(*model, 25001) }));
    QCOMPARE(failed.count(), 1);
    QVERIFY(failed.at(0).at(0).toString().contains(QStringLiteral("schreibgeschützt")));
    for (const QString &line : journalLines(*db))
        QVERIFY2(!line.contains(nichtImJournal, Qt::CaseInsensitive), qPrintable(line));
    // The temporary table of a paste is gone again, so the next paste works.
    QVERIFY(db->exec(QStringLiteral("CREATE TEMP TABLE TBL (x)")));
}

QTEST_MAIN(TestGeraeteModel)
#include "tst_geraetemodel.moc"
