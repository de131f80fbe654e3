/*
 * Checks how EditableSqlQueryModel sorts columns into kinds, displays and keeps edits, passes
 * values by drag and drop, and writes to the database. The tests run it over the fixture's own
 * tables, or over the table Probe from setProbe(), whose columns cover many forms of declaration.
 * The base model only holds edits in pendingEdits; WritingModel and CellModel add the statements,
 * so that stored values, the writeFailed signal and the journal can be compared afterwards. Kinds
 * are found when a query is set, so setQuery() has to come before questions about columns. init()
 * renews the shared settings before each test.
 */
#include "editablesqlquerymodel.h"
#include "einstellungen.h"
#include "sqltext.h"
#include "testsupport.h"

#include <QAbstractItemModelTester>
#include <QColor>
#include <QDataStream>
#include <QFont>
#include <QMimeData>
#include <QSignalSpy>
#include <QSqlError>
#include <QSize>
#include <QtTest>

using TestSupport::FixtureDatabase;

namespace {

// A subclass that writes its edits the way the table models do: the base
// records the edit, then the statement runs through writeStatement.
class WritingModel : public EditableSqlQueryModel
{
public:
    using EditableSqlQueryModel::EditableSqlQueryModel;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        // False comes back for a value equal to the present one too, so an unchanged cell sends no
        // statement.
        if (!EditableSqlQueryModel::setData(index, value, role))
            return false;
        // The id is read through QSqlQueryModel, past the pending edits, so the WHERE finds the
        // stored record even if the id cell itself was edited.
        const QString statement = fillSql(
            QStringLiteral("UPDATE Baustoffe SET %1=%2 WHERE Id=%3"),
            { columnName(index), sqlNumber(value),
              sqlNumber(QSqlQueryModel::data(this->index(index.row(), 0))) });
        // With the index given, a failed statement also takes back the edit just recorded for this
        // cell.
        return writeStatement(statement, index);
    }
};

// A subclass that writes a cell as the table models do, through writeCell,
// and runs a change of several statements.
class CellModel : public EditableSqlQueryModel
{
public:
    using EditableSqlQueryModel::EditableSqlQueryModel;
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        if (!EditableSqlQueryModel::setData(index, value, role))
            return false;
        // Gets the table, its key column and the id of the row as stored, from which the UPDATE is
        // built, run and journaled. If no record is hit, the edit does not stay behind.
        return writeCell(QStringLiteral("Baustoffe"), QStringLiteral("Id"), storedId(index.row()),
                         index, value);
    }
    // Brackets the statements between beginChange() and endChange(), which gives the result for
    // all of them. The single results are not looked at: the loop runs on after a failure, so a
    // test can see that later statements leave no trace either.
    bool change(const QStringList &statements)
    {
        beginChange();
        for (const QString &statement : statements)
            writeAndJournal(statement);
        return endChange();
    }
};

// Declarations over several lines, as real schemas are written.
const char *probeTable =
    "CREATE TABLE Probe (Id INTEGER PRIMARY KEY,\n"
    "    RefBlank INTEGER REFERENCES Hersteller (Id),\n"
    "    RefPlain integer\n      REFERENCES Hersteller,\n"
    "    RefParen INTEGER REFERENCES Hersteller(Id),\n"
    "    RefNotNull INTEGER NOT NULL DEFAULT 0 REFERENCES Hersteller,\n"
    "    RefEmpty INTEGER REFERENCES Leer,\n"
    "    RefMissing NUMERIC REFERENCES GibtEsNicht,\n"
    "    Zahl Int,\n"
    "    Numerisch NUMERIC,\n"
    "    Schalter boolean,\n"
    "    Reell real,\n"
    "    Doppelt double,\n"
    "    Text TEXT,\n"
    "    Ohne\n"
    ")";

} // namespace

class TestEditableSqlQueryModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();

    void columnKinds_data();
    void columnKinds();
    void kindsOfTheApplianceTable();
    void kindQuestionsOnInvalidIndexes();
    void fieldIndexIgnoresCase();
    void kindsFollowTheLists();
    void displayByKind_data();
    void displayByKind();
    void boolRoles();
    void numberAndPlainRoles();
    void lookupDisplay();
    void trialRunKeepsOldRowsUnderFailingCondition();
    void failingStatementWithoutConditionIsSetAnyway();
    void sameSelectListKeepsKindsButClearsEdits();
    void refreshClearsEditsAndKeepsKinds();
    void pendingEdits();
    void unchangedValuesAreNotEdits_data();
    void unchangedValuesAreNotEdits();
    void verticalHeader();
    void flagsOfRows();
    void boolClickToggles();
    void currentGroupRepaintsEverything();
    void mimeDataFormat();
    void mimeDataOfNoIndexes();
    void valuesRoundTrip();
    void dropPastesDownTheColumn();
    void dropBesideTheItems();
    void strayTextDropChangesNothing();
    void partlyReadableDropTakesOnlyCleanStrings();
    void failedWriteDropsPendingEditAndReports();
    void successfulWriteKeepsPendingEdit();
    void writeOfVanishedRecordFails();
    void failedWriteIsNotJournaled();
    void valueWithNulIsRefused();
    void changeIsAllOrNothing();
    void dropIntoNumberColumnTakesNumbers();

private:
    void setProbe(EditableSqlQueryModel &model, const FixtureDatabase &fixture);
};

void TestEditableSqlQueryModel::initTestCase()
{
    TestSupport::initEnvironment();
}

void TestEditableSqlQueryModel::init()
{
    Einstellungen *e = TestSupport::freshEinstellungen();
    // With a condition in filterAll, setQuery() tries a statement out first and keeps the old rows
    // if it fails. Empty is the plain case; a test that needs the trial sets its own text.
    e->filterAll.clear();
}

// Builds Probe with three rows and leaves the model with row 3 as the new-record row. The display
// tests address these rows by number, so their order and values are part of the expectations.
void TestEditableSqlQueryModel::setProbe(EditableSqlQueryModel &model,
                                         const FixtureDatabase &fixture)
{
    // SQLite accepts references to tables that do not exist, so Probe can be made before Leer and
    // can name GibtEsNicht, which is not created here at all.
    QVERIFY(fixture.exec(QString::fromLatin1(probeTable)));
    // Present but without a row: there is nothing to look up, so RefEmpty must fall back to a
    // number column.
    QVERIFY(fixture.exec(QStringLiteral("CREATE TABLE Leer (Id INTEGER, Name TEXT)")));
    // Row 0: a known reference, zeros in both notations, a set flag.
    QVERIFY(fixture.exec(QStringLiteral(
        "INSERT INTO Probe (Id, RefBlank, Zahl, Numerisch, Schalter, Reell, Text) "
        "VALUES (1, 58, 0, 0.0, 1, 2.5, 'a')")));
    // Row 1: an id no manufacturer has, a NULL number, and text in a NUMERIC column, which SQLite
    // stores as text when it cannot convert it.
    QVERIFY(fixture.exec(QStringLiteral(
        "INSERT INTO Probe (Id, RefBlank, Zahl, Numerisch, Schalter, Reell, Text) "
        "VALUES (2, 12345, NULL, 'abc', 0, 0, NULL)")));
    // Row 2: NULL in the reference and the flag, and empty texts, one of them in a NUMERIC column.
    QVERIFY(fixture.exec(QStringLiteral(
        "INSERT INTO Probe (Id, RefBlank, Zahl, Numerisch, Schalter, Reell, Text) "
        "VALUES (3, NULL, 7, '', NULL, -1, '')")));
    model.setQuery(QStringLiteral("SELECT * FROM Probe ORDER BY Id"), fixture.db());
    QCOMPARE(model.queryRowCount(), 3);
}

void TestEditableSqlQueryModel::columnKinds_data()
{
    // A kind is one of lookup, number, bool or none. A lookup needs REFERENCES directly after the
    // type, the table name standing free of a bracket, and a table that has rows; where one of
    // these is missing, the column counts by its type, so the INTEGER column RefParen becomes a
    // number.
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("kind");
    QTest::newRow("references, table and blank") << "RefBlank" << "lookup";
    QTest::newRow("references over a line end") << "RefPlain" << "lookup";
    QTest::newRow("references glued to (Id)") << "RefParen" << "number";
    QTest::newRow("references not right after type") << "RefNotNull" << "number";
    QTest::newRow("references an empty table") << "RefEmpty" << "number";
    QTest::newRow("references a missing table") << "RefMissing" << "number";
    QTest::newRow("primary key") << "Id" << "number";
    QTest::newRow("Int") << "Zahl" << "number";
    QTest::newRow("NUMERIC") << "Numerisch" << "number";
    QTest::newRow("boolean") << "Schalter" << "bool";
    QTest::newRow("real") << "Reell" << "number";
    QTest::newRow("double") << "Doppelt" << "none";
    QTest::newRow("TEXT") << "Text" << "none";
    QTest::newRow("no type") << "Ohne" << "none";
}

void TestEditableSqlQueryModel::columnKinds()
{
    QFETCH(QString, column);
    QFETCH(QString, kind);
    FixtureDatabase fixture;
    EditableSqlQueryModel model;
    setProbe(model, fixture);

    const int c = model.fieldIndex(column);
    QVERIFY(c >= 0);
    const QModelIndex index = model.index(0, c);
    // Each data row checks all three questions, so a column that answers to two kinds at once
    // fails too.
    QCOMPARE(model.isLookupColumn(index), kind == QLatin1String("lookup"));
    QCOMPARE(model.isNumberColumn(index), kind == QLatin1String("number"));
    QCOMPARE(model.isBoolColumn(index), kind == QLatin1String("bool"));
    // The maps are keyed by the upper-case name, and only a lookup column has one.
    QCOMPARE(model.lookupMaps.contains(column.toUpper()), kind == QLatin1String("lookup"));
}

void TestEditableSqlQueryModel::kindsOfTheApplianceTable()
{
    FixtureDatabase fixture;
    EditableSqlQueryModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setQuery(QStringLiteral("SELECT TirsoId, HRSTID, TYP1, FLAG_M, BREITE, DHA\n"
                                  "FROM Geraete\nWHERE HRSTID=58 ORDER BY TirsoId"),
                   fixture.db());
    // Names are kept in upper case whatever the SELECT writes, which lets the kind lists be
    // searched without regard to case.
    QCOMPARE(model.columns, QStringList({ "TIRSOID", "HRSTID", "TYP1", "FLAG_M", "BREITE",
                                          "DHA" }));
    QVERIFY(model.lookupColumns.contains("HRSTID"));
    QVERIFY(model.boolColumns.contains("RAUMLUFTUNABHENGIG")); // declared, not selected
    QVERIFY(model.numberColumns.contains("ARTNR"));
    QCOMPARE(model.lookupMaps.value("HRSTID").value(550), QStringLiteral("Kaminwerk Süd"));
    QCOMPARE(model.queryRowCount(), 4);
    QCOMPARE(model.rowCount(), 5);
    QCOMPARE(model.columnCount(), 6);
    // One cell, two answers: the name found for display, the id 58 for editing.
    QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("Ofenbau Nord GmbH"));
    QCOMPARE(model.data(model.index(0, 1), Qt::EditRole).toInt(), 58);
    QCOMPARE(model.sql.left(15), QStringLiteral("SELECT TirsoId,"));
    QCOMPARE(model.connectionName, QStringLiteral("Korvat"));
    QCOMPARE(model.database().databaseName(), fixture.path());
}

void TestEditableSqlQueryModel::kindQuestionsOnInvalidIndexes()
{
    FixtureDatabase fixture;
    EditableSqlQueryModel model;
    // The third column is an expression, so its alias DICK appears in no table declaration and has
    // no kind, though it still has a name.
    model.setQuery(QStringLiteral("SELECT Id, Lambda, Lambda > 0.1 AS dick FROM Baustoffe"),
                   fixture.db());
    QVERIFY(model.isNumberColumn(model.index(0, 1)));
    // An invalid index has no column name, which has to lead to a plain no.
    for (const QModelIndex &index : { QModelIndex(), model.index(0, 2) }) {
        QVERIFY(!model.isNumberColumn(index));
        QVERIFY(!model.isBoolColumn(index));
        QVERIFY(!model.isLookupColumn(index));
    }
    QCOMPARE(model.columnName(QModelIndex()), QString());
    QCOMPARE(model.columnName(model.index(0, 2)), QStringLiteral("DICK"));
    // A column beyond the known names is plain.
    model.columns = QStringList({ "ID" });
    QCOMPARE(model.columnName(model.index(0, 1)), QString());
    QVERIFY(!model.isNumberColumn(model.index(0, 1)));
}

void TestEditableSqlQueryModel::fieldIndexIgnoresCase()
{
    FixtureDatabase fixture;
    EditableSqlQueryModel model;
    model.setQuery(QStringLiteral("SELECT WerteId, Geraet, dinplus FROM Werte"), fixture.db());
    QCOMPARE(model.fieldIndex("werteid"), 0);
    QCOMPARE(model.fieldIndex("WERTEID"), 0);
    QCOMPARE(model.fieldIndex("DinPlus"), 2);
    QCOMPARE(model.fieldIndex("XXXDINPLUS"), -1);
    // dinplusColumn() looks for a column named XXXDINPLUS; a bare dinplus does not count. The
    // alias in the next query supplies it.
    QCOMPARE(model.dinplusColumn(), -1);
    model.setQuery(QStringLiteral("SELECT WerteId, dinplus AS xxxDinplus FROM Werte"),
                   fixture.db());
    QCOMPARE(model.dinplusColumn(), 1);
}

// The lists are open to change; the answers about columns follow them.
void TestEditableSqlQueryModel::kindsFollowTheLists()
{
    FixtureDatabase fixture;
    EditableSqlQueryModel model;
    model.setQuery(QStringLiteral("SELECT Id, Lambda, Bezeichnung FROM Baustoffe"), fixture.db());
    const QModelIndex lambda = model.index(0, 1);
    const QModelIndex bezeichnung = model.index(0, 2);
    QVERIFY(model.isNumberColumn(lambda));
    QVERIFY(!model.isBoolColumn(bezeichnung));
    QCOMPARE(model.fieldIndex("bezeichnung"), 2);

    // Changed by hand after the kinds were read. If an answer were kept per column, the checks
    // below would still give the old one. The entries are in upper case, as the model itself
    // writes them.
    model.numberColumns.removeAll(QStringLiteral("LAMBDA"));
    model.boolColumns.append(QStringLiteral("BEZEICHNUNG"));
    model.lookupColumns.append(QStringLiteral("LAMBDA"));
    QVERIFY(!model.isNumberColumn(lambda));
    QVERIFY(model.isLookupColumn(lambda));
    QVERIFY(model.isBoolColumn(bezeichnung));

    // The names are matched by position: column 1 now goes by BEZEICHNUNG and turns into a BOOL
    // column, while column 2 lies beyond the two names and has no kind, although the query still
    // returns three columns.
    model.columns = QStringList({ QStringLiteral("ID"), QStringLiteral("BEZEICHNUNG") });
    QCOMPARE(model.fieldIndex("bezeichnung"), 1);
    QCOMPARE(model.fieldIndex("Lambda"), -1);
    QVERIFY(model.isBoolColumn(model.index(0, 1)));
    QVERIFY(!model.isBoolColumn(bezeichnung));
}

void TestEditableSqlQueryModel::displayByKind_data()
{
    // Display and edit value differ by kind: a number shows blank for zero, NULL and text that is
    // no number, a flag shows a sign or nothing, a lookup the name. The edit value stays what is
    // stored.
    QTest::addColumn<int>("row");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("display");
    QTest::addColumn<QVariant>("edit");
    QTest::newRow("bool 1") << 0 << "Schalter" << "\u00d7" << QVariant(1);
    QTest::newRow("bool 0") << 1 << "Schalter" << "" << QVariant(0);
    QTest::newRow("bool NULL") << 2 << "Schalter" << "" << QVariant();
    QTest::newRow("number 0") << 0 << "Zahl" << "" << QVariant(0);
    // NUMERIC turns 0.0 into the integer 0 on storing, so the edit value reads as 0.
    QTest::newRow("number 0.0") << 0 << "Numerisch" << "" << QVariant(0);
    QTest::newRow("number NULL") << 1 << "Zahl" << "" << QVariant();
    QTest::newRow("number abc") << 1 << "Numerisch" << "" << QVariant("abc");
    QTest::newRow("number empty") << 2 << "Numerisch" << "" << QVariant("");
    QTest::newRow("number 7") << 2 << "Zahl" << "7" << QVariant(7);
    QTest::newRow("number -1") << 2 << "Reell" << "-1" << QVariant(-1);
    QTest::newRow("lookup known") << 0 << "RefBlank" << "Ofenbau Nord GmbH" << QVariant(58);
    QTest::newRow("lookup unknown") << 1 << "RefBlank" << "" << QVariant(12345);
    QTest::newRow("plain text") << 0 << "Text" << "a" << QVariant("a");
    // Row 3 is the new-record row: nothing is stored, so both values are empty.
    QTest::newRow("new-record row") << 3 << "Text" << "" << QVariant();
    QTest::newRow("new-record row, number") << 3 << "Zahl" << "" << QVariant();
}

void TestEditableSqlQueryModel::displayByKind()
{
    QFETCH(int, row);
    QFETCH(QString, column);
    QFETCH(QString, display);
    QFETCH(QVariant, edit);
    FixtureDatabase fixture;
    EditableSqlQueryModel model;
    setProbe(model, fixture);
    const QModelIndex index = model.index(row, model.fieldIndex(column));
    QCOMPARE(model.data(index, Qt::DisplayRole).toString(), display);
    const QVariant editValue = model.data(index, Qt::EditRole);
    // Null is compared apart, since a NULL and an empty text both turn into an empty string. The
    // values are then compared as text, because the REAL column returns -1 as a double where the
    // data row gives an int.
    QCOMPARE(editValue.isNull(), edit.isNull());
    if (!edit.isNull())
        QCOMPARE(editValue.toString(), edit.toString());
}

void TestEditableSqlQueryModel::boolRoles()
{
    FixtureDatabase fixture;
    EditableSqlQueryModel model;
    setProbe(model, fixture);
    const QModelIndex index = model.index(0, model.fieldIndex("Schalter"));
    const QFont font = model.data(index, Qt::FontRole).value<QFont>();
    QCOMPARE(font.family(), QStringLiteral("Sans"));
    QCOMPARE(font.pointSize(), 14);
    // 132 is AlignVCenter (128) plus AlignHCenter (4).
    QCOMPARE(model.data(index, Qt::TextAlignmentRole).toInt(), 132);
    QCOMPARE(model.data(index, Qt::ForegroundRole).value<QColor>(), QColor(Qt::darkGreen));
    QVERIFY(!model.data(index, Qt::SizeHintRole).isValid());
    QVERIFY(!model.data(index, Qt::BackgroundRole).isValid());
    QCOMPARE(model.data(index, Qt::UserRole).toInt(), 0);
    QVERIFY(!model.data(index, ContextMenuRole).isValid());
    // 256, the value of Qt::UserRole, plus 5.
    QCOMPARE(int(EditableSqlQueryModel::ContextMenuRole), 261);
}

void TestEditableSqlQueryModel::numberAndPlainRoles()
{
    FixtureDatabase fixture;
    EditableSqlQueryModel model;
    setProbe(model, fixture);
    const QModelIndex number = model.index(0, model.fieldIndex("Reell"));
    // AlignVCenter (128) plus AlignRight (2), so the numbers stand at the right edge.
    QCOMPARE(model.data(number, Qt::TextAlignmentRole).toInt(), 130);
    QCOMPARE(model.data(number, Qt::SizeHintRole).toSize(), QSize(60, 0));
    QVERIFY(!model.data(number, Qt::FontRole).isValid());
    QVERIFY(!model.data(number, Qt::ForegroundRole).isValid());
    const QModelIndex plain = model.index(0, model.fieldIndex("Text"));
    // A plain column leaves each of these roles unset, so the view's own defaults apply.
    for (int role : { int(Qt::TextAlignmentRole), int(Qt::SizeHintRole), int(Qt::FontRole),
                      int(Qt::ForegroundRole), int(Qt::BackgroundRole) })
        QVERIFY(!model.data(plain, role).isValid());
    QVERIFY(!model.data(QModelIndex()).isValid());
}

void TestEditableSqlQueryModel::lookupDisplay()
{
    FixtureDatabase fixture;
    EditableSqlQueryModel model;
    setProbe(model, fixture);
    const int c = model.fieldIndex("RefBlank");
    // A NULL id reads as 0, which no manufacturer has.
    QCOMPARE(model.data(model.index(2, c)).toString(), QString());
    // The edit is only pending, yet the name follows: the display looks up the edited id 7 and not
    // the stored NULL.
    QVERIFY(model.setData(model.index(2, c), 7));
    QCOMPARE(model.data(model.index(2, c)).toString(), QStringLiteral("Hafner & Söhne"));
    QCOMPARE(model.data(model.index(2, c), Qt::EditRole).toInt(), 7);
}

void TestEditableSqlQueryModel::trialRunKeepsOldRowsUnderFailingCondition()
{
    FixtureDatabase fixture;
    EditableSqlQueryModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    Einstellungen *e = Einstellungen::instance();
    // Turns on the trial run. The first statement passes it, the second breaks off after the >
    // sign and fails.
    e->filterAll = QStringLiteral("Lambda >");
    model.setQuery(QStringLiteral("SELECT Id, Bezeichnung, Lambda FROM Baustoffe"),
                   fixture.db());
    QVERIFY(!e->sqlFehler);
    QCOMPARE(model.queryRowCount(), 3);
    // An edit from before the failure, to see that the failed attempt leaves pending edits alone
    // as well.
    QVERIFY(model.setData(model.index(0, 1), QStringLiteral("Schamotte neu")));

    const QString failing = QStringLiteral("SELECT Id FROM Baustoffe WHERE Lambda > ");
    model.setQuery(failing, fixture.db());
    QVERIFY(e->sqlFehler);
    QCOMPARE(e->fehlerSql, failing);
    // From here on everything stands as before the attempt: rows, columns, statement text, edit
    // and kinds. Only sqlFehler and fehlerSql record the failure.
    QCOMPARE(model.queryRowCount(), 3);
    QCOMPARE(model.columnCount(), 3);
    QCOMPARE(model.sql, QStringLiteral("SELECT Id, Bezeichnung, Lambda FROM Baustoffe"));
    QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("Schamotte neu"));
    QVERIFY(model.isNumberColumn(model.index(0, 2)));

    // The next good statement clears the flag again.
    model.setQuery(QStringLiteral("SELECT Id, Bezeichnung, Lambda FROM Baustoffe WHERE Id=1"),
                   fixture.db());
    QVERIFY(!e->sqlFehler);
    QCOMPARE(model.queryRowCount(), 1);
}

void TestEditableSqlQueryModel::failingStatementWithoutConditionIsSetAnyway()
{
    FixtureDatabase fixture;
    EditableSqlQueryModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setQuery(QStringLiteral("SELECT Id FROM Baustoffe"), fixture.db());
    // Without a condition in filterAll there is no trial, so the failing statement replaces the
    // good one: the rows go, and the error is found in lastError() and not in sqlFehler.
    model.setQuery(QStringLiteral("SELECT Id FROM GibtEsNicht"), fixture.db());
    QVERIFY(!Einstellungen::instance()->sqlFehler);
    QVERIFY(model.lastError().isValid());
    QCOMPARE(model.queryRowCount(), 0);
    QCOMPARE(model.rowCount(), 1); // only the new-record row
}

void TestEditableSqlQueryModel::sameSelectListKeepsKindsButClearsEdits()
{
    FixtureDatabase fixture;
    EditableSqlQueryModel model;
    model.setQuery(QStringLiteral("SELECT Id, Lambda FROM Baustoffe"), fixture.db());
    QVERIFY(model.setData(model.index(0, 1), 5));
    QCOMPARE(model.pendingEdits.size(), 1);

    // Same select list, other table: the kinds are not read again.
    model.setQuery(QStringLiteral("SELECT Id, Lambda FROM Gkostand"), fixture.db());
    // Edits are keyed by row and column, so they would land on other records if a new statement
    // kept them.
    QVERIFY(model.pendingEdits.isEmpty());
    QVERIFY(model.numberColumns.contains("LAMBDA"));
    // Gkostand declares BREITE, as the next query shows, so its absence here proves that the
    // declarations were not read again.
    QVERIFY(!model.numberColumns.contains("BREITE"));

    // Another select list reads them anew, over a multi-line statement.
    model.setQuery(QStringLiteral("SELECT Id,\n  Breite\nFROM Gkostand"), fixture.db());
    QVERIFY(model.numberColumns.contains("BREITE"));
    QVERIFY(!model.numberColumns.contains("LAMBDA"));
    QVERIFY(model.isNumberColumn(model.index(0, 1)));
}

void TestEditableSqlQueryModel::refreshClearsEditsAndKeepsKinds()
{
    FixtureDatabase fixture;
    EditableSqlQueryModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setQuery(QStringLiteral("SELECT Id, Bezeichnung, Lambda FROM Baustoffe ORDER BY Id"),
                   fixture.db());
    QVERIFY(model.setData(model.index(0, 1), QStringLiteral("geändert")));
    // Written past the model, so only a new run of the statement can bring the fourth row.
    QVERIFY(fixture.exec(QStringLiteral("INSERT INTO Baustoffe VALUES (9, 'Neu', 1, NULL, 1)")));
    // Preset to true so that a refresh which cleared the flag would be noticed.
    Einstellungen::instance()->sqlFehler = true;
    model.refresh();
    QVERIFY(Einstellungen::instance()->sqlFehler); // refresh leaves the flag alone
    QVERIFY(model.pendingEdits.isEmpty());
    // The base model wrote nothing, so with the edit gone the stored text shows again.
    QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("Schamotte"));
    QCOMPARE(model.queryRowCount(), 4);
    QVERIFY(model.isNumberColumn(model.index(0, 2)));
}

void TestEditableSqlQueryModel::pendingEdits()
{
    FixtureDatabase fixture;
    EditableSqlQueryModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setQuery(QStringLiteral("SELECT Id, Bezeichnung, Lambda FROM Baustoffe ORDER BY Id"),
                   fixture.db());
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const QModelIndex cell = model.index(1, 2);
    QVERIFY(model.setData(cell, QStringLiteral("0.05")));
    // One signal for one edit, with the cell as both corners, so a view need not repaint more than
    // that cell.
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), cell);
    QCOMPARE(changed.at(0).at(1).toModelIndex(), cell);
    QCOMPARE(model.data(cell).toString(), QStringLiteral("0.05"));
    QCOMPARE(model.data(cell, Qt::EditRole).toString(), QStringLiteral("0.05"));
    // The database is untouched by the base model.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT Lambda FROM Baustoffe WHERE Id=2")).toDouble(),
             0.04);
    // A second edit of the cell replaces the first.
    QVERIFY(model.setData(cell, 0.06));
    QCOMPARE(model.pendingEdits.size(), 1);
    // Edits are keyed by (row, column), 1 and 2 here; that is why a second value takes the place
    // of the first.
    QCOMPARE(model.pendingEdits.value(qMakePair(1, 2)).toDouble(), 0.06);
    // The new-record row takes values too.
    const QModelIndex fresh = model.index(3, 1);
    QVERIFY(model.isNewRecordRow(3));
    QVERIFY(model.setData(fresh, QStringLiteral("Neu")));
    QCOMPARE(model.data(fresh).toString(), QStringLiteral("Neu"));
    QVERIFY(!model.setData(QModelIndex(), 1));
}

void TestEditableSqlQueryModel::unchangedValuesAreNotEdits_data()
{
    // Each value equals what the cell holds once number and text are brought together, so an
    // editor closed without a change leaves no edit. The last one is NULL on a row that holds
    // nothing.
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QVariant>("value");
    QTest::newRow("same text") << 0 << 1 << QVariant("Schamotte");
    QTest::newRow("number against its text") << 0 << 2 << QVariant(0.9);
    QTest::newRow("text against the number") << 0 << 2 << QVariant("0.9");
    QTest::newRow("2.0 against text 2") << 2 << 1 << QVariant(2.0);
    QTest::newRow("nothing on the new-record row") << 3 << 1 << QVariant();
}

void TestEditableSqlQueryModel::unchangedValuesAreNotEdits()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QVariant, value);
    FixtureDatabase fixture;
    QVERIFY(fixture.exec(QStringLiteral("UPDATE Baustoffe SET Bezeichnung='2' WHERE Id=3")));
    EditableSqlQueryModel model;
    model.setQuery(QStringLiteral("SELECT Id, Bezeichnung, Lambda FROM Baustoffe ORDER BY Id"),
                   fixture.db());
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // False tells a subclass to stop before it writes, as both setData() overrides above do.
    QVERIFY(!model.setData(model.index(row, column), value));
    QVERIFY(model.pendingEdits.isEmpty());
    QCOMPARE(changed.count(), 0);
}

void TestEditableSqlQueryModel::verticalHeader()
{
    FixtureDatabase fixture;
    EditableSqlQueryModel model;
    model.setQuery(QStringLiteral("SELECT Id, Bezeichnung FROM Baustoffe"), fixture.db());
    // Row 0 is headed 1: records count from 1, and the new-record row gets a star in place of 4.
    QCOMPARE(model.headerData(0, Qt::Vertical).toString(), QStringLiteral("1"));
    QCOMPARE(model.headerData(2, Qt::Vertical).toString(), QStringLiteral("3"));
    QCOMPARE(model.headerData(3, Qt::Vertical).toString(), QStringLiteral("*"));
    QCOMPARE(model.headerData(1, Qt::Horizontal).toString(), QStringLiteral("Bezeichnung"));

    // A subclass that leaves the new-record row out and has no rows.
    class NoNewRow : public EditableSqlQueryModel
    {
    public:
        // A flat model has no children, so a valid parent gives 0. Without the extra row, an empty
        // query leaves no row at all, and row 0 must then have neither a header nor count as the
        // new-record row.
        int rowCount(const QModelIndex &parent = QModelIndex()) const override
        {
            return parent.isValid() ? 0 : queryRowCount();
        }
    } empty;
    empty.setQuery(QStringLiteral("SELECT Id FROM Baustoffe WHERE Id < 0"), fixture.db());
    QCOMPARE(empty.rowCount(), 0);
    QCOMPARE(empty.headerData(0, Qt::Vertical).toString(), QString());
    QVERIFY(!empty.isNewRecordRow(0));
}

void TestEditableSqlQueryModel::flagsOfRows()
{
    FixtureDatabase fixture;
    EditableSqlQueryModel model;
    setProbe(model, fixture);
    const int text = model.fieldIndex("Text");
    const int flag = model.fieldIndex("Schalter");
    const Qt::ItemFlags base = Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDropEnabled;
    QCOMPARE(model.flags(model.index(0, text)),
             base | Qt::ItemIsDragEnabled | Qt::ItemIsEditable | Qt::ItemNeverHasChildren);
    // Not editable, since a BOOL cell is switched by a click and opens no editor.
    QCOMPARE(model.flags(model.index(0, flag)),
             base | Qt::ItemIsDragEnabled | Qt::ItemNeverHasChildren);
    // The new-record row: editable but not draggable.
    QCOMPARE(model.flags(model.index(3, text)),
             base | Qt::ItemIsEditable | Qt::ItemNeverHasChildren);
    QCOMPARE(model.flags(model.index(3, flag)), base | Qt::ItemNeverHasChildren);

    // Without the new-record row the last query row drags as any other.
    class NoNewRow : public EditableSqlQueryModel
    {
    public:
        int rowCount(const QModelIndex &parent = QModelIndex()) const override
        {
            return parent.isValid() ? 0 : queryRowCount();
        }
    } left;
    left.setQuery(QStringLiteral("SELECT Id, Bezeichnung FROM Baustoffe"), fixture.db());
    QCOMPARE(left.rowCount(), 3);
    // Row 2 is the last row here but still a record; being last alone must not cost it the drag
    // flag.
    QVERIFY(left.flags(left.index(2, 1)) & Qt::ItemIsDragEnabled);
    QCOMPARE(left.data(left.index(2, 1)).toString(), QStringLiteral("Vermiculite"));
}

void TestEditableSqlQueryModel::boolClickToggles()
{
    FixtureDatabase fixture;
    EditableSqlQueryModel model;
    setProbe(model, fixture);
    const int flag = model.fieldIndex("Schalter");
    const QModelIndex one = model.index(0, flag);
    // True means the click was handled. The second click must start from the edited 0 and not from
    // the stored 1, or it would give 0 again.
    QVERIFY(model.indexClicked(one, nullptr));
    QCOMPARE(model.data(one, Qt::EditRole).toInt(), 0);
    QCOMPARE(model.data(one).toString(), QString());
    QVERIFY(model.indexClicked(one, nullptr));
    QCOMPARE(model.data(one, Qt::EditRole).toInt(), 1);
    QCOMPARE(model.data(one).toString(), QStringLiteral("\u00d7"));
    // NULL becomes 1.
    const QModelIndex null = model.index(2, flag);
    QVERIFY(model.indexClicked(null, nullptr));
    QCOMPARE(model.data(null, Qt::EditRole), QVariant(1));
    // Other cells are left alone.
    const int pending = model.pendingEdits.size();
    QVERIFY(!model.indexClicked(model.index(0, model.fieldIndex("Zahl")), nullptr));
    QVERIFY(!model.indexClicked(QModelIndex(), nullptr));
    QCOMPARE(model.pendingEdits.size(), pending);
}

void TestEditableSqlQueryModel::currentGroupRepaintsEverything()
{
    FixtureDatabase fixture;
    EditableSqlQueryModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setQuery(QStringLiteral("SELECT WerteId, Geraet, M FROM Werte"), fixture.db());
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    // The group can concern rows anywhere in the table, so one signal spans it from (0, 0) to the
    // last cell.
    model.setCurrentGroup(QStringLiteral("70000#70003"));
    QCOMPARE(model.currentGroup, QStringLiteral("70000#70003"));
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(0, 0));
    QCOMPARE(changed.at(0).at(1).toModelIndex(),
             model.index(model.rowCount() - 1, model.columnCount() - 1));
    // The base class stores the group and asks for the repaint; no row gets a background from it.
    for (int row = 0; row < model.rowCount(); ++row) {
        QVERIFY(!model.data(model.index(row, 0), Qt::BackgroundRole).isValid());
        QCOMPARE(model.data(model.index(row, 0), Qt::UserRole).toInt(), 0);
    }
}

void TestEditableSqlQueryModel::mimeDataFormat()
{
    FixtureDatabase fixture;
    EditableSqlQueryModel model;
    setProbe(model, fixture);
    const int zahl = model.fieldIndex("Zahl");
    // An edit over the stored 0, to show that a drag carries the pending value.
    QVERIFY(model.setData(model.index(0, zahl), 5));
    std::unique_ptr<QMimeData> mime(
        model.mimeData({ model.index(0, zahl), model.index(1, zahl) }));
    QCOMPARE(mime->formats(), QStringList({ "text/plain" }));
    // The count 2, then per string its length in bytes and its UTF-16 characters: 2 bytes with
    // 0035 for the digit 5. The stored NULL of row 1 travels as length ffffffff, which marks a
    // null string in QDataStream.
    const QByteArray expected = QByteArray::fromHex("00000002" "00000002" "0035" "ffffffff");
    QCOMPARE(mime->data("text/plain"), expected);
    QCOMPARE(model.mimeTypes(), QStringList({ "text/plain" }));
}

void TestEditableSqlQueryModel::mimeDataOfNoIndexes()
{
    EditableSqlQueryModel model;
    std::unique_ptr<QMimeData> mime(model.mimeData({}));
    // An empty selection still gives an object, only without a format.
    QVERIFY(mime);
    QVERIFY(mime->formats().isEmpty());
}

void TestEditableSqlQueryModel::valuesRoundTrip()
{
    const QStringList values({ QStringLiteral("a'b"), QString(), QStringLiteral(""),
                               QStringLiteral("%1 und ü") });
    const QStringList back =
        EditableSqlQueryModel::decodeValues(EditableSqlQueryModel::encodeValues(values));
    QCOMPARE(back, values);
    // QString compares null and empty as equal, so the list comparison alone would miss a mix-up
    // of the two.
    QVERIFY(back.at(1).isNull());
    QVERIFY(!back.at(2).isNull());
}

void TestEditableSqlQueryModel::dropPastesDownTheColumn()
{
    FixtureDatabase fixture;
    EditableSqlQueryModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setQuery(QStringLiteral("SELECT Id, Bezeichnung FROM Baustoffe ORDER BY Id"),
                   fixture.db());
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    QMimeData mime;
    mime.setData("text/plain", EditableSqlQueryModel::encodeValues(
                                   { "eins", "zwei", "drei", "vier" }));
    // Dropped on the second-last query row: that row, the last query row and
    // the new-record row, in this order; the fourth value has no row.
    QVERIFY(model.dropMimeData(&mime, Qt::CopyAction, -1, -1, model.index(1, 1)));
    QCOMPARE(changed.count(), 3);
    QCOMPARE(changed.at(0).at(0).toModelIndex(), model.index(1, 1));
    QCOMPARE(changed.at(1).at(0).toModelIndex(), model.index(2, 1));
    QCOMPARE(changed.at(2).at(0).toModelIndex(), model.index(3, 1));
    QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("Schamotte"));
    QCOMPARE(model.data(model.index(1, 1)).toString(), QStringLiteral("eins"));
    QCOMPARE(model.data(model.index(2, 1)).toString(), QStringLiteral("zwei"));
    QCOMPARE(model.data(model.index(3, 1)).toString(), QStringLiteral("drei"));

    // A null string travels and clears the cell.
    QMimeData nullValue;
    nullValue.setData("text/plain", EditableSqlQueryModel::encodeValues({ QString() }));
    QVERIFY(model.dropMimeData(&nullValue, Qt::CopyAction, -1, -1, model.index(0, 1)));
    // The edit must be there and null: a missing edit would show the stored text again.
    QVERIFY(model.pendingEdits.contains(qMakePair(0, 1)));
    QVERIFY(model.data(model.index(0, 1), Qt::EditRole).toString().isNull());

    // Without "text/plain" nothing is taken.
    QMimeData other;
    other.setData("text/csv", "70000");
    QVERIFY(!model.dropMimeData(&other, Qt::CopyAction, -1, -1, model.index(0, 1)));
}

void TestEditableSqlQueryModel::dropBesideTheItems()
{
    FixtureDatabase fixture;
    EditableSqlQueryModel model;
    model.setQuery(QStringLiteral("SELECT Id, Bezeichnung FROM Baustoffe"), fixture.db());
    QMimeData mime;
    mime.setData("text/plain", EditableSqlQueryModel::encodeValues({ "eins" }));
    // True although nothing is written: with no target cell the drop is taken and has no effect.
    QVERIFY(model.dropMimeData(&mime, Qt::CopyAction, -1, -1, QModelIndex()));
    QVERIFY(model.pendingEdits.isEmpty());
}

void TestEditableSqlQueryModel::strayTextDropChangesNothing()
{
    FixtureDatabase fixture;
    EditableSqlQueryModel model;
    model.setQuery(QStringLiteral("SELECT Id, Bezeichnung FROM Baustoffe ORDER BY Id"),
                   fixture.db());
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    for (const char *text : { "Hello world", "Mineralwolle", "ab" }) {
        QMimeData mime;
        // setText() puts raw UTF-8 under text/plain, the format the model uses for its own lists.
        // The first four bytes are then read as a count, and what follows is no valid string; "ab"
        // is too short even for the count.
        mime.setText(QString::fromLatin1(text));
        QVERIFY(model.dropMimeData(&mime, Qt::CopyAction, -1, -1, model.index(0, 1)));
    }
    QMimeData binary;
    // The length is given because the data holds zero bytes: 4 for the count 5, 4 for the string
    // length 3, then 3 letters make 11. UTF-16 needs two bytes a unit, so a length of 3 cannot be
    // a string.
    binary.setData("text/plain", QByteArray("\0\0\0\x05\0\0\0\x03xyz", 11)); // odd length
    QVERIFY(model.dropMimeData(&binary, Qt::CopyAction, -1, -1, model.index(0, 1)));
    QCOMPARE(changed.count(), 0);
    QVERIFY(model.pendingEdits.isEmpty());
    QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("Schamotte"));
}

void TestEditableSqlQueryModel::partlyReadableDropTakesOnlyCleanStrings()
{
    // Count 3, two whole strings, then a string that runs into the end.
    QByteArray bytes = EditableSqlQueryModel::encodeValues({ "a", "b", "cdef" });
    // "cdef" takes 8 bytes, of which 6 remain, so its stated length runs past the end. The string
    // is dropped whole and not taken as "cde".
    bytes.chop(2);
    QCOMPARE(EditableSqlQueryModel::decodeValues(bytes), QStringList({ "a", "b" }));

    FixtureDatabase fixture;
    EditableSqlQueryModel model;
    model.setQuery(QStringLiteral("SELECT Id, Bezeichnung FROM Baustoffe ORDER BY Id"),
                   fixture.db());
    QMimeData mime;
    mime.setData("text/plain", bytes);
    QVERIFY(model.dropMimeData(&mime, Qt::CopyAction, -1, -1, model.index(0, 1)));
    QCOMPARE(model.data(model.index(0, 1)).toString(), QStringLiteral("a"));
    QCOMPARE(model.data(model.index(1, 1)).toString(), QStringLiteral("b"));
    QCOMPARE(model.data(model.index(2, 1)).toString(), QStringLiteral("Vermiculite"));
    QCOMPARE(model.pendingEdits.size(), 2);

    // A huge count with nothing behind it reads nothing.
    QCOMPARE(EditableSqlQueryModel::decodeValues(QByteArray::fromHex("7fffffff")),
             QStringList());
}

void TestEditableSqlQueryModel::failedWriteDropsPendingEditAndReports()
{
    FixtureDatabase fixture;
    // Makes the database refuse the UPDATE with a text of its own, which has to turn up in the
    // message of writeFailed.
    QVERIFY(fixture.exec(QStringLiteral(
        "CREATE TRIGGER keinLambda BEFORE UPDATE OF Lambda ON Baustoffe "
        "BEGIN SELECT RAISE(ABORT, 'Lambda ist gesperrt'); END")));
    WritingModel model;
    QAbstractItemModelTester tester(&model, QAbstractItemModelTester::FailureReportingMode::QtTest);
    model.setQuery(QStringLiteral("SELECT Id, Bezeichnung, Lambda FROM Baustoffe ORDER BY Id"),
                   fixture.db());
    QSignalSpy failed(&model, &EditableSqlQueryModel::writeFailed);
    QSignalSpy changed(&model, &QAbstractItemModel::dataChanged);
    const QModelIndex cell = model.index(0, 2);
    // False, since a refused value must not count as set, even though the base had already
    // recorded it.
    QVERIFY(!model.setData(cell, 1.5, Qt::EditRole));
    QCOMPARE(failed.count(), 1);
    QVERIFY(failed.at(0).at(0).toString().contains(QStringLiteral("Lambda ist gesperrt")));
    QVERIFY(model.pendingEdits.isEmpty());
    QCOMPARE(model.data(cell).toString(), QStringLiteral("0.9"));
    // Repainted once for the edit and once for the stored value.
    QCOMPARE(changed.count(), 2);
    QCOMPARE(changed.at(1).at(0).toModelIndex(), cell);
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT Lambda FROM Baustoffe WHERE Id=1")).toDouble(),
             0.9);
}

void TestEditableSqlQueryModel::successfulWriteKeepsPendingEdit()
{
    FixtureDatabase fixture;
    WritingModel model;
    model.setQuery(QStringLiteral("SELECT Id, Bezeichnung, Lambda FROM Baustoffe ORDER BY Id"),
                   fixture.db());
    QSignalSpy failed(&model, &EditableSqlQueryModel::writeFailed);
    QVERIFY(model.setData(model.index(0, 2), 1.5, Qt::EditRole));
    QCOMPARE(failed.count(), 0);
    // The edit stays because the query is not run again: the rows in the model still hold 0.9, and
    // without the edit the cell would fall back to it.
    QCOMPARE(model.data(model.index(0, 2)).toDouble(), 1.5);
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT Lambda FROM Baustoffe WHERE Id=1")).toDouble(),
             1.5);
    // A statement run without a cell reports as well, and touches no edit.
    QVERIFY(!model.writeStatement(QStringLiteral("UPDATE GibtEsNicht SET a=1")));
    QCOMPARE(failed.count(), 1);
    QCOMPARE(model.pendingEdits.size(), 1);
}

void TestEditableSqlQueryModel::writeOfVanishedRecordFails()
{
    FixtureDatabase fixture;
    // The tests that read the journal all switch this off first.
    Einstellungen::instance()->einzelHerstellerModus = false;
    CellModel model;
    model.setQuery(QStringLiteral("SELECT Id, Bezeichnung, Lambda FROM Baustoffe ORDER BY Id"),
                   fixture.db());
    QSignalSpy failed(&model, &EditableSqlQueryModel::writeFailed);
    // Another program deleted the record meanwhile: the UPDATE finds no row.
    QVERIFY(fixture.exec(QStringLiteral("DELETE FROM Baustoffe WHERE Id=1")));
    const QModelIndex cell = model.index(0, 1);
    // An UPDATE that matches no row is no SQL error, so the write has to notice by itself that
    // nothing was changed and report it as a failure.
    QVERIFY(!model.setData(cell, QStringLiteral("Ziegel"), Qt::EditRole));
    QCOMPARE(failed.count(), 1);
    QVERIFY(model.pendingEdits.isEmpty());
    QCOMPARE(model.data(cell).toString(), QStringLiteral("Schamotte"));
    QCOMPARE(fixture.journal(), QString());

    QVERIFY(model.setData(model.index(1, 1), QStringLiteral("Ziegel"), Qt::EditRole));
    QCOMPARE(failed.count(), 1);
    // The journal holds the statement with the column name in upper case, as the model keeps it,
    // ended by a semicolon and a line end. The failed write before has left nothing in it.
    QCOMPARE(fixture.journal(),
             QStringLiteral("UPDATE Baustoffe SET BEZEICHNUNG='Ziegel' WHERE Id=2;\n"));
}

void TestEditableSqlQueryModel::failedWriteIsNotJournaled()
{
    FixtureDatabase fixture;
    Einstellungen::instance()->einzelHerstellerModus = false;
    // Blocks DELETE only: the UPDATE further down passes, which shows that the journal as such
    // works.
    QVERIFY(fixture.exec(QStringLiteral(
        "CREATE TRIGGER keinLoeschen BEFORE DELETE ON Baustoffe "
        "BEGIN SELECT RAISE(ABORT, 'nicht loeschen'); END")));
    CellModel model;
    model.setQuery(QStringLiteral("SELECT Id, Bezeichnung FROM Baustoffe ORDER BY Id"),
                   fixture.db());
    QSignalSpy failed(&model, &EditableSqlQueryModel::writeFailed);
    // A replay elsewhere would delete what was never deleted here.
    QVERIFY(!model.writeAndJournal(QStringLiteral("DELETE FROM Baustoffe WHERE Id=1")));
    QCOMPARE(failed.count(), 1);
    QCOMPARE(fixture.journal(), QString());
    // Dichte is not in the SELECT; writeAndJournal() takes a finished statement and needs no cell.
    QVERIFY(model.writeAndJournal(QStringLiteral("UPDATE Baustoffe SET Dichte=5 WHERE Id=1")));
    QCOMPARE(fixture.journal(), QStringLiteral("UPDATE Baustoffe SET Dichte=5 WHERE Id=1;\n"));
}

void TestEditableSqlQueryModel::valueWithNulIsRefused()
{
    FixtureDatabase fixture;
    Einstellungen::instance()->einzelHerstellerModus = false;
    CellModel model;
    model.setQuery(QStringLiteral("SELECT Id, Bezeichnung FROM Baustoffe ORDER BY Id"),
                   fixture.db());
    QSignalSpy failed(&model, &EditableSqlQueryModel::writeFailed);
    const QModelIndex cell = model.index(0, 1);
    // Built in pieces, with the NUL character in the middle of the text. The value must be refused
    // whole, neither stored in part nor run.
    const QString wert = QStringLiteral("Scha") + QChar(0) + QStringLiteral("motte'; DELETE FROM "
                                                                           "Baustoffe; --");
    QVERIFY(!model.setData(cell, wert, Qt::EditRole));
    QCOMPARE(failed.count(), 1);
    QVERIFY2(failed.at(0).at(0).toString().contains(QStringLiteral("NUL")),
             qPrintable(failed.at(0).at(0).toString()));
    QCOMPARE(model.data(cell).toString(), QStringLiteral("Schamotte"));
    // group_concat() puts the whole column into one value, so a change to any of the three records
    // shows.
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT group_concat(Bezeichnung) FROM Baustoffe"))
                     .toString(),
             QStringLiteral("Schamotte,Mineralwolle,Vermiculite"));
    QCOMPARE(fixture.journal(), QString());
}

void TestEditableSqlQueryModel::changeIsAllOrNothing()
{
    FixtureDatabase fixture;
    Einstellungen::instance()->einzelHerstellerModus = false;
    CellModel model;
    model.setQuery(QStringLiteral("SELECT Id, Bezeichnung FROM Baustoffe ORDER BY Id"),
                   fixture.db());
    QSignalSpy failed(&model, &EditableSqlQueryModel::writeFailed);
    // The first statement is good, the second names a missing table, the third is good again. The
    // first must be undone and the third must leave nothing, so the densities stay 1900, 100 and
    // 600.
    QVERIFY(!model.change({ QStringLiteral("UPDATE Baustoffe SET Dichte=1 WHERE Id=1"),
                            QStringLiteral("UPDATE GibtEsNicht SET a=1"),
                            QStringLiteral("UPDATE Baustoffe SET Dichte=3 WHERE Id=3") }));
    // One report for the whole change: after the failure the third statement adds none.
    QCOMPARE(failed.count(), 1);
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT group_concat(Dichte) FROM Baustoffe"))
                     .toString(),
             QStringLiteral("1900,100,600"));
    QCOMPARE(fixture.journal(), QString());

    // The same two good statements without the broken one: the failure before leaves no lasting
    // state, and both reach the journal in the order they ran.
    QVERIFY(model.change({ QStringLiteral("UPDATE Baustoffe SET Dichte=1 WHERE Id=1"),
                           QStringLiteral("UPDATE Baustoffe SET Dichte=3 WHERE Id=3") }));
    QCOMPARE(failed.count(), 1);
    QCOMPARE(fixture.scalar(QStringLiteral("SELECT group_concat(Dichte) FROM Baustoffe"))
                     .toString(),
             QStringLiteral("1,100,3"));
    QCOMPARE(fixture.journal(), QStringLiteral("UPDATE Baustoffe SET Dichte=1 WHERE Id=1;\n"
                                               "UPDATE Baustoffe SET Dichte=3 WHERE Id=3;\n"));
}

void TestEditableSqlQueryModel::dropIntoNumberColumnTakesNumbers()
{
    FixtureDatabase fixture;
    EditableSqlQueryModel model;
    model.setQuery(QStringLiteral("SELECT Id, Bezeichnung, Lambda FROM Baustoffe ORDER BY Id"),
                   fixture.db());
    QSignalSpy failed(&model, &EditableSqlQueryModel::writeFailed);
    QMimeData mime;
    // Three cases for a column of numbers: a decimal comma, a word, and a number with blanks
    // around it.
    mime.setData("text/plain", EditableSqlQueryModel::encodeValues({ "12,5", "Holz", " 3 " }));
    QVERIFY(model.dropMimeData(&mime, Qt::CopyAction, -1, -1, model.index(0, 2)));
    // A decimal comma reads as a point; the text that is no number is refused.
    QCOMPARE(model.data(model.index(0, 2), Qt::EditRole), QVariant(12.5));
    // Row 1 keeps its stored 0.04, and the refusal does not stop the paste: row 2 still gets its
    // 3.
    QCOMPARE(model.data(model.index(1, 2), Qt::EditRole).toDouble(), 0.04);
    QVERIFY(!model.pendingEdits.contains(qMakePair(1, 2)));
    QCOMPARE(model.data(model.index(2, 2), Qt::EditRole), QVariant(3.0));
    QCOMPARE(failed.count(), 1);
    QVERIFY2(failed.at(0).at(0).toString().contains(QStringLiteral("Holz")),
             qPrintable(failed.at(0).at(0).toString()));

    // An empty text clears the number cell; a text column takes any text.
    QMimeData leer;
    leer.setData("text/plain", EditableSqlQueryModel::encodeValues({ "" }));
    QVERIFY(model.dropMimeData(&leer, Qt::CopyAction, -1, -1, model.index(2, 2)));
    // The edit has to exist and be null: the cell is cleared and does not become the number 0.
    QVERIFY(model.pendingEdits.contains(qMakePair(2, 2)));
    QVERIFY(model.data(model.index(2, 2), Qt::EditRole).isNull());
    QVERIFY(model.dropMimeData(&mime, Qt::CopyAction, -1, -1, model.index(0, 1)));
    QCOMPARE(model.data(model.index(1, 1)).toString(), QStringLiteral("Holz"));
    // Still the one from before: the same word is no failure in a text column.
    QCOMPARE(failed.count(), 1);
}

QTEST_MAIN(TestEditableSqlQueryModel)
#include "tst_editablesqlquerymodel.moc"
