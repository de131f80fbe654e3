/*
 * Checks GruppenModel, a list of named groups whose member ids are held in the user role as one
 * text joined by "#", and the table gruppen, which stores one row per member. Most tests load the
 * current manufacturer's groups with showGruppen, change them through the model and then compare
 * the user role with the rows in the table. Two manufacturers share the group name "neu" in the
 * fixture, so the tests keep checking that a write touches only the current manufacturer's
 * members. Failed writes must leave both model and table as they were, and group changes must not
 * reach the journal.
 */
#include "einstellungen.h"
#include "gruppenmodel.h"
#include "sqltext.h"
#include "testsupport.h"

#include <QAbstractItemModelTester>
#include <QMap>
#include <QMimeData>
#include <QSignalSpy>
#include <QSqlQuery>
#include <QtTest>

#include <memory>

// Each test and each data row gets its own database and an empty model from init; what the model
// shows is up to the test, usually by way of showGruppen.
class TestGruppenModel : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void automaticNames_data();
    void automaticNames();
    void newGroupIsStored();
    void rename_data();
    void rename();
    void dropWithRepeatsAndStrayText();
    void strayTextCannotChangeStatement();
    void setGruppenWerte();
    void werteEntfernen();
    void deleteKeepsOtherManufacturersGroup();
    void mimeData_data();
    void mimeData();
    void failedWriteChangesNothing();
    void writesWhileAnotherQueryReads();
    void nothingIsJournaled();

private:
    // Fills the model as the window shows the current manufacturer's groups.
    void showGruppen();
    // Returns -1 if no group has exactly this name, with upper and lower case kept apart.
    int row(const QString &name) const;
    // The members of a group in table gruppen as texts, in row order.
    QStringList tableRows(const QString &name) const;
    // The whole table as "name|id" texts, for comparing it before and after a step that must not
    // write.
    QStringList tableDump() const;

    // The order matters for destruction, which runs backwards: tester, then model, then database.
    std::unique_ptr<TestSupport::FixtureDatabase> fixture;
    std::unique_ptr<GruppenModel> model;
    std::unique_ptr<QAbstractItemModelTester> tester;
};

void TestGruppenModel::initTestCase()
{
    TestSupport::initEnvironment();
    TestSupport::freshEinstellungen();
}

void TestGruppenModel::init()
{
    fixture = std::make_unique<TestSupport::FixtureDatabase>();
    Einstellungen *e = Einstellungen::instance();
    // With this mode off, herstellerId decides whose groups are shown; one test switches it to 550
    // halfway.
    e->einzelHerstellerModus = false;
    e->herstellerId = 58;
    model = std::make_unique<GruppenModel>();
    // Attached to the empty model, so that each later insertion, removal and change is checked for
    // consistent signals.
    tester = std::make_unique<QAbstractItemModelTester>(
            model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest);
}

void TestGruppenModel::cleanup()
{
    // The tester still points to the model, so it goes first; the database goes last.
    tester.reset();
    model.reset();
    fixture.reset();
}

void TestGruppenModel::showGruppen()
{
    // Clearing first allows a second call in the same test, as after a change of manufacturer.
    model->clear();
    model->setHorizontalHeaderLabels({ QStringLiteral("Gruppe") });
    QSqlQuery query(fixture->db());
    // A group has no manufacturer of its own; it belongs to one through its members, by way of
    // werte and geraete. The inner joins also drop members without a row in werte, so stray texts
    // would not come back on reading the groups again.
    QVERIFY(query.exec(fillSql(
            QStringLiteral("SELECT gruppen.bezeichnung, gruppen.werteid  FROM hersteller "
                           "INNER JOIN geraete ON hersteller.id=geraete.hrstid  INNER JOIN werte "
                           "ON geraete.tirsoid=werte.geraet  INNER JOIN gruppen ON "
                           "werte.werteid=gruppen.werteid  WHERE hersteller.id=%1"),
            { QString::number(Einstellungen::instance()->herstellerId) })));
    // QMap sorts by plain string comparison, which fixes the row order: "Speicher" before "neu",
    // as capitals sort before small letters.
    QMap<QString, QStringList> gruppen;
    while (query.next())
        gruppen[query.value(0).toString()].append(query.value(1).toString());
    for (auto it = gruppen.cbegin(); it != gruppen.cend(); ++it) {
        // A copy that can be changed, because gruppeHinzufuegen takes the name by reference and
        // fills it in when it is empty.
        QString name = it.key();
        // The last argument false only adds the row to the model. With true the rows just read
        // would be written a second time.
        model->gruppeHinzufuegen(name, it.value().join(QLatin1Char('#')), false);
    }
}

int TestGruppenModel::row(const QString &name) const
{
    for (int r = 0; r < model->rowCount(); ++r) {
        if (model->index(r, 0).data().toString() == name)
            return r;
    }
    return -1;
}

QStringList TestGruppenModel::tableRows(const QString &name) const
{
    QSqlQuery query(fixture->db());
    // Not limited to a manufacturer, so for "neu" the result also holds 60000, the member of
    // manufacturer 550. sqlQuote is needed for names such as O'Brien.
    query.exec(fillSql(QStringLiteral("SELECT werteid FROM gruppen WHERE BEZEICHNUNG=%1 "
                                      "ORDER BY rowid"),
                       { sqlQuote(name) }));
    QStringList ids;
    while (query.next())
        ids.append(query.value(0).toString());
    return ids;
}

QStringList TestGruppenModel::tableDump() const
{
    // The columns are named instead of using *, so the result stays comparable after a test adds a
    // third column.
    QSqlQuery query(fixture->db());
    query.exec(QStringLiteral("SELECT BEZEICHNUNG, werteid FROM gruppen ORDER BY rowid"));
    QStringList rows;
    while (query.next())
        rows.append(query.value(0).toString() + QLatin1Char('|') + query.value(1).toString());
    return rows;
}

void TestGruppenModel::automaticNames_data()
{
    QTest::addColumn<QStringList>("existing");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << QStringList() << "neu";
    // The comparison minds case: "Neu5" does not count as an automatic name, and plain "neu" is
    // still free.
    QTest::newRow("no neu") << QStringList { "Kamine", "Neu5" } << "neu";
    QTest::newRow("neu") << QStringList { "neu" } << "neu1";
    // The next number follows the highest one and fills no gaps: "neu" counts as 0 and "neu3" as
    // 3, so the result is "neu4", not "neu1".
    QTest::newRow("neu and neu3") << QStringList { "neu", "neu3" } << "neu4";
    QTest::newRow("neu7") << QStringList { "Kamine", "neu7" } << "neu8";
    // Any name starting with "neu" takes part. What follows here is not a number and counts as 0,
    // so the next name is "neu1".
    QTest::newRow("neuer Name counts 0") << QStringList { "neuer Name" } << "neu1";
    // Numbers are compared as numbers: as text "neu2" would come after "neu12" and lead to "neu3".
    QTest::newRow("highest wins") << QStringList { "neu12", "neu2" } << "neu13";
}

void TestGruppenModel::automaticNames()
{
    QFETCH(QStringList, existing);
    QFETCH(QString, expected);
    const QStringList before = tableDump();
    for (QString name : existing)
        model->gruppeHinzufuegen(name, QString(), false);
    // An empty name asks for an automatic one, which comes back in the same variable.
    QString name;
    model->gruppeHinzufuegen(name, QStringLiteral("70004"), false);
    QCOMPARE(name, expected);
    QCOMPARE(model->rowCount(), existing.size() + 1);
    // A new group is appended, so it is found in the last row without knowing its name.
    const QModelIndex neu = model->index(model->rowCount() - 1, 0);
    QCOMPARE(neu.data(Qt::DisplayRole).toString(), expected);
    QCOMPARE(neu.data(Qt::UserRole).toString(), QStringLiteral("70004"));
    // Groups shown from the table are not written.
    QCOMPARE(tableDump(), before);
}

void TestGruppenModel::newGroupIsStored()
{
    showGruppen();
    QCOMPARE(model->rowCount(), 2);
    // Plain string order: capitals first.
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("Speicher"));
    QCOMPARE(model->index(1, 0).data().toString(), QStringLiteral("neu"));
    QString name;
    // The name is counted on from the fixture's "neu". The model keeps the member text exactly as
    // passed, while the table gets rows only for the two pieces that are not empty.
    model->gruppeHinzufuegen(name, QStringLiteral("70001##70004#"), true);
    QCOMPARE(name, QStringLiteral("neu1"));
    QCOMPARE(model->rowCount(), 3);
    QCOMPARE(model->index(2, 0).data(Qt::UserRole).toString(), QStringLiteral("70001##70004#"));
    QCOMPARE(tableRows(QStringLiteral("neu1")), QStringList({ "70001", "70004" }));

    // A name given by the caller is kept as it is.
    QString eigener = QStringLiteral("O'Brien");
    model->gruppeHinzufuegen(eigener, QStringLiteral("70000"), true);
    QCOMPARE(eigener, QStringLiteral("O'Brien"));
    QCOMPARE(tableRows(QStringLiteral("O'Brien")), QStringList({ "70000" }));
}

void TestGruppenModel::rename_data()
{
    QTest::addColumn<QString>("newName");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<QString>("shown");
    QTest::newRow("trimmed") << "  Kamine \t" << true << "Kamine";
    // The name holds a quote and the text %1, which is also the form of a placeholder in the SQL
    // patterns. Both must arrive in the table unchanged.
    QTest::newRow("quote") << "Kamin's 100%1" << true << "Kamin's 100%1";
    QTest::newRow("empty") << "" << false << "neu";
    QTest::newRow("blanks") << "   " << false << "neu";
    QTest::newRow("taken") << "Speicher" << false << "neu";
    // Trimming comes before the check for an existing name, otherwise " Speicher " would slip past
    // it and produce a second Speicher.
    QTest::newRow("taken after trim") << " Speicher " << false << "neu";
    // Keeping the name is refused like a taken one, with no write.
    QTest::newRow("own name") << "neu" << false << "neu";
}

void TestGruppenModel::rename()
{
    QFETCH(QString, newName);
    QFETCH(bool, accepted);
    QFETCH(QString, shown);
    showGruppen();
    const QStringList before = tableDump();
    // Looked up once and used again after the rename, which changes the text of the row but not
    // its position.
    const QModelIndex neu = model->index(row(QStringLiteral("neu")), 0);
    QCOMPARE(model->setData(neu, newName, Qt::EditRole), accepted);
    QCOMPARE(neu.data(Qt::DisplayRole).toString(), shown);
    if (!accepted) {
        QCOMPARE(tableDump(), before);
        return;
    }
    // Only the rows of this manufacturer's members move to the new name, found by their ids and
    // not by the old name alone.
    QCOMPARE(tableRows(shown), QStringList({ "70000", "70003" }));
    // The other manufacturer's group of the same name keeps its name.
    QCOMPARE(tableRows(QStringLiteral("neu")), QStringList({ "60000" }));
    QCOMPARE(tableRows(QStringLiteral("Speicher")), QStringList({ "70002" }));
}

void TestGruppenModel::dropWithRepeatsAndStrayText()
{
    showGruppen();
    const QModelIndex neu = model->index(row(QStringLiteral("neu")), 0);
    QCOMPARE(neu.data(Qt::UserRole).toString(), QStringLiteral("70000#70003"));
    // Taken piece by piece: 70001 is new, 70003 is already a member, the second 70001 repeats, the
    // empty piece is skipped and ab'c is new. So 70001 and ab'c are appended in that order.
    model->werteHinzufuegen(neu, QStringLiteral("70001#70003#70001##ab'c#"));
    QCOMPARE(neu.data(Qt::UserRole).toString(), QStringLiteral("70000#70003#70001#ab'c"));
    // 60000 stands first because its row was not touched, while the group's own rows were deleted
    // and inserted again behind it.
    QCOMPARE(tableRows(QStringLiteral("neu")),
             QStringList({ "60000", "70000", "70003", "70001", "ab'c" }));

    // Rewriting again replaces the stray row instead of piling up copies.
    model->werteHinzufuegen(neu, QStringLiteral("70004"));
    // The stray text has no row in Werte to tie it to a manufacturer, so the rewrite has to find
    // it through the member list held by the model.
    QCOMPARE(neu.data(Qt::UserRole).toString(), QStringLiteral("70000#70003#70001#ab'c#70004"));
    QCOMPARE(tableRows(QStringLiteral("neu")),
             QStringList({ "60000", "70000", "70003", "70001", "ab'c", "70004" }));
    QCOMPARE(tableRows(QStringLiteral("Speicher")), QStringList({ "70002" }));

    // The example of a group holding 7#9.
    QString name = QStringLiteral("Sieben");
    model->gruppeHinzufuegen(name, QStringLiteral("7#9"), true);
    // 7 is already a member and is skipped, 5 goes to the end: existing members keep their order
    // and nothing is sorted.
    model->werteHinzufuegen(model->index(model->rowCount() - 1, 0), QStringLiteral("5#7"));
    QCOMPARE(model->index(model->rowCount() - 1, 0).data(Qt::UserRole).toString(),
             QStringLiteral("7#9#5"));
    QCOMPARE(tableRows(name), QStringList({ "7", "9", "5" }));
}

void TestGruppenModel::strayTextCannotChangeStatement()
{
    showGruppen();
    // Put into the statement without quoting, this text would close the list of values and start a
    // DELETE. It must be stored as an ordinary member text.
    const QString boese = QStringLiteral("1); DELETE FROM Werte; --");
    model->werteHinzufuegen(model->index(row(QStringLiteral("Speicher")), 0), boese);
    // All eight rows of the fixture are still there.
    QCOMPARE(fixture->scalar(QStringLiteral("SELECT count(*) FROM Werte")).toInt(), 8);
    QCOMPARE(tableRows(QStringLiteral("Speicher")), QStringList({ "70002", boese }));
}

void TestGruppenModel::setGruppenWerte()
{
    showGruppen();
    const QModelIndex speicher = model->index(row(QStringLiteral("Speicher")), 0);
    // Replaces the members instead of adding to them. Empty pieces are dropped but repeats stay,
    // unlike in werteHinzufuegen: "12##13#12" becomes "12#13#12" with three rows.
    model->setGruppenWerte(speicher, QStringLiteral("12##13#12"));
    QCOMPARE(speicher.data(Qt::UserRole).toString(), QStringLiteral("12#13#12"));
    QCOMPARE(tableRows(QStringLiteral("Speicher")), QStringList({ "12", "13", "12" }));
    model->setGruppenWerte(speicher, QStringLiteral("12##13#"));
    QCOMPARE(speicher.data(Qt::UserRole).toString(), QStringLiteral("12#13"));
    QCOMPARE(tableRows(QStringLiteral("Speicher")), QStringList({ "12", "13" }));
    model->setGruppenWerte(speicher, QStringLiteral("70004"));
    QCOMPARE(tableRows(QStringLiteral("Speicher")), QStringList({ "70004" }));
    // Rows of a group of another manufacturer named alike stay.
    QVERIFY(fixture->exec(QStringLiteral("INSERT INTO gruppen VALUES ('Speicher', 60000)")));
    // An empty text removes the last own member, 70004, while the row 60000 inserted just before
    // under the same name remains.
    model->setGruppenWerte(speicher, QString());
    QCOMPARE(speicher.data(Qt::UserRole).toString(), QString());
    QCOMPARE(tableRows(QStringLiteral("Speicher")), QStringList({ "60000" }));
}

void TestGruppenModel::werteEntfernen()
{
    showGruppen();
    const QModelIndex neu = model->index(row(QStringLiteral("neu")), 0);
    model->werteHinzufuegen(neu, QStringLiteral("70001"));
    // 70003 came from the table and 70001 was added just now; both go. 123 is not a member and is
    // passed over without an error.
    model->werteEntfernen(neu, QStringLiteral("70003#70001#123"));
    QCOMPARE(neu.data(Qt::UserRole).toString(), QStringLiteral("70000"));
    QCOMPARE(tableRows(QStringLiteral("neu")), QStringList({ "60000", "70000" }));
}

void TestGruppenModel::deleteKeepsOtherManufacturersGroup()
{
    showGruppen();
    // Deletes by the ids of the members, so the row of the same name with 60000 survives in the
    // table although the group leaves the model.
    QVERIFY(model->gruppeLoeschen(row(QStringLiteral("neu")), QModelIndex()));
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("Speicher"));
    QCOMPARE(tableDump(), QStringList({ "Speicher|70002", "neu|60000" }));

    // The other manufacturer still sees its group.
    Einstellungen::instance()->herstellerId = 550;
    showGruppen();
    QCOMPARE(model->rowCount(), 1);
    QCOMPARE(model->index(0, 0).data().toString(), QStringLiteral("neu"));
    QCOMPARE(model->index(0, 0).data(Qt::UserRole).toString(), QStringLiteral("60000"));

    // A row beyond the end is refused and removes nothing.
    QVERIFY(!model->gruppeLoeschen(5, QModelIndex()));
    QCOMPARE(model->rowCount(), 1);
}

void TestGruppenModel::mimeData_data()
{
    QTest::addColumn<QStringList>("members");
    QTest::addColumn<QByteArray>("expected");
    // Members of several groups are merged in order of first appearance, so the 2 held by both
    // groups is listed once.
    QTest::newRow("union") << QStringList { "1#2", "2#3" } << QByteArray("1#2#3");
    QTest::newRow("empty pieces") << QStringList { "#5##6#", "6" } << QByteArray("5#6");
    QTest::newRow("one") << QStringList { "70000#70003" } << QByteArray("70000#70003");
    // A group without members still gives a data object that offers text/csv, only with no
    // content.
    QTest::newRow("empty group") << QStringList { "" } << QByteArray();
}

void TestGruppenModel::mimeData()
{
    QFETCH(QStringList, members);
    QFETCH(QByteArray, expected);
    QCOMPARE(model->mimeTypes(), QStringList({ "text/csv" }));
    QModelIndexList indexes;
    for (const QString &ids : members) {
        // Empty again on each pass, so each group gets an automatic name of its own.
        QString name;
        model->gruppeHinzufuegen(name, ids, false);
        // Later groups are added behind this one, so the indexes collected so far keep pointing to
        // the right rows.
        indexes.append(model->index(model->rowCount() - 1, 0));
    }
    // The caller owns the object returned by mimeData.
    std::unique_ptr<QMimeData> mime(model->mimeData(indexes));
    QVERIFY(mime);
    QVERIFY(mime->hasFormat(QStringLiteral("text/csv")));
    QCOMPARE(mime->data(QStringLiteral("text/csv")), expected);
}

void TestGruppenModel::failedWriteChangesNothing()
{
    showGruppen();
    // The counts below add up over the whole test: each of the four failing calls must send
    // exactly one signal.
    QSignalSpy failed(model.get(), &GruppenModel::writeFailed);
    // A third column makes every insert of two values fail.
    QVERIFY(fixture->exec(QStringLiteral("ALTER TABLE gruppen ADD COLUMN extra TEXT")));
    const QStringList before = tableDump();

    const QModelIndex neu = model->index(row(QStringLiteral("neu")), 0);
    // The DELETE of the old rows still works with the third column and only the INSERT fails, so
    // the loss of members depends on both being undone together.
    model->werteHinzufuegen(neu, QStringLiteral("70001"));
    QCOMPARE(failed.count(), 1);
    QVERIFY(!failed.at(0).at(0).toString().isEmpty());
    QCOMPARE(neu.data(Qt::UserRole).toString(), QStringLiteral("70000#70003"));
    // The DELETE before the failed INSERT is undone: no member is lost.
    QCOMPARE(tableDump(), before);

    QString name;
    model->gruppeHinzufuegen(name, QStringLiteral("70001"), true);
    QCOMPARE(failed.count(), 2);
    // The group that could not be stored must not appear in the model either.
    QCOMPARE(model->rowCount(), 2);
    QCOMPARE(tableDump(), before);

    // The additional column does not hinder UPDATE or DELETE. Without the table, renaming and
    // deleting fail as well.
    QVERIFY(fixture->exec(QStringLiteral("DROP TABLE gruppen")));
    QVERIFY(!model->setData(neu, QStringLiteral("Kamine"), Qt::EditRole));
    QCOMPARE(failed.count(), 3);
    QCOMPARE(neu.data().toString(), QStringLiteral("neu"));
    // The group stays visible when its deletion fails, so the model does not lose what the table
    // could not drop.
    QVERIFY(!model->gruppeLoeschen(neu.row(), QModelIndex()));
    QCOMPARE(failed.count(), 4);
    QCOMPARE(model->rowCount(), 2);
}

void TestGruppenModel::writesWhileAnotherQueryReads()
{
    showGruppen();
    QSignalSpy failed(model.get(), &GruppenModel::writeFailed);
    // A table model of the window keeps its statement open on the connection.
    QSqlQuery reading(fixture->db());
    QVERIFY(reading.exec(QStringLiteral("SELECT WerteId FROM Werte ORDER BY WerteId")));
    // Standing on a row with more to come keeps the statement active while the group is rewritten.
    QVERIFY(reading.next());
    model->werteHinzufuegen(model->index(row(QStringLiteral("neu")), 0), QStringLiteral("70004"));
    QCOMPARE(failed.count(), 0);
    // The open query must also survive the write and go on to its next row.
    QVERIFY(reading.next());
    reading.finish();
    QCOMPARE(tableRows(QStringLiteral("neu")), QStringList({ "60000", "70000", "70003", "70004" }));
}

void TestGruppenModel::nothingIsJournaled()
{
    showGruppen();
    QString name;
    model->gruppeHinzufuegen(name, QStringLiteral("70001"), true);
    // Looked up after the new group was added; the exact comparison in row keeps "neu" apart from
    // "neu1".
    const QModelIndex neu = model->index(row(QStringLiteral("neu")), 0);
    model->werteHinzufuegen(neu, QStringLiteral("70004"));
    QVERIFY(model->setData(neu, QStringLiteral("Kamine"), Qt::EditRole));
    QVERIFY(model->gruppeLoeschen(neu.row(), QModelIndex()));
    // These two checks prove that the writes took place, so the journal is not empty merely
    // because nothing happened.
    QCOMPARE(tableRows(QStringLiteral("neu1")), QStringList({ "70001" }));
    QVERIFY(tableRows(QStringLiteral("Kamine")).isEmpty());
    QCOMPARE(fixture->journal(), QString());
    // The journal itself works here, so the empty journal means something.
    Einstellungen::instance()->journalSchreiben(QStringLiteral("SELECT 1"));
    QVERIFY(fixture->journal().contains(QStringLiteral("SELECT 1")));
}

QTEST_MAIN(TestGruppenModel)
#include "tst_gruppenmodel.moc"
