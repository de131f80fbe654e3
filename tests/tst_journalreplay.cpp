/*
 * Checks that the SQL journal written while table models edit a fixture database gives the same
 * data when run on another file. A test copies the untouched file with keepOriginal, edits through
 * the models, lets replay feed the journal to the sqlite3 shell on that copy, and has
 * compareAllTables read both files. The order is fixed, because a copy taken after an edit would
 * receive that edit twice. The helpers share the fixture and the path in original, which init sets
 * up anew for each test and data row.
 */
#include "einstellungen.h"
#include "geraetemodel.h"
#include "testsupport.h"
#include "wertemodel.h"

#include <QFile>
#include <QMimeData>
#include <QProcess>
#include <QSignalSpy>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

using TestSupport::FixtureDatabase;

// The journal is replayed with the SQLite shell on a copy of the file as it
// was before the edits, to prepare updates elsewhere: the copy must then hold
// exactly what the edits left in the edited file, table by table.
class TestJournalReplay : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::initEnvironment(); }
    void init();
    void cleanup();

    void replayGivesTheEditedTables();
    void lineBreaksSurviveTheShell_data();
    void lineBreaksSurviveTheShell();

private:
    // Copies the fixture file as it is now, before any edit.
    void keepOriginal();
    // Feeds the journal to the sqlite3 shell on the copy of the original.
    void replay();
    // Every row of a table as quoted SQL values, in rowid order.
    static QStringList rows(const QSqlDatabase &db, const QString &table);
    void compareAllTables();
    QModelIndex cell(const EditableSqlQueryModel &model, int id, const QString &column) const;
    QModelIndex newRecordCell(const EditableSqlQueryModel &model, const QString &column) const;

    Einstellungen *e = nullptr;
    std::unique_ptr<FixtureDatabase> fixture;
    QTemporaryDir copyDir;
    QString original;
};

void TestJournalReplay::init()
{
    e = TestSupport::freshEinstellungen();
    fixture = std::make_unique<FixtureDatabase>();
    e->einzelHerstellerModus = false;
    e->herstellerId = 58;
    e->geraetId = 25000;
    e->erfassdatumAuto = true;
    original = copyDir.filePath(QStringLiteral("original.glo"));
    // QFile::copy does not overwrite, and copyDir lasts for the whole run, so a copy left by the
    // previous test or data row would make keepOriginal fail.
    QFile::remove(original);
}

void TestJournalReplay::cleanup()
{
    fixture.reset();
    // Needed when a failed check leaves compareAllTables early, and after
    // lineBreaksSurviveTheShell, which leaves its connection registered. Removing an unknown name
    // does nothing.
    QSqlDatabase::removeDatabase(QStringLiteral("Replay"));
}

void TestJournalReplay::keepOriginal()
{
    QVERIFY(QFile::copy(fixture->path(), original));
}

void TestJournalReplay::replay()
{
    const QString journal = fixture->folder() + QStringLiteral("/journal.sql");
    QVERIFY(QFile::exists(journal));
    QProcess shell;
    shell.setStandardInputFile(journal);
    shell.start(TestSupport::sqliteShell(), { original });
    QVERIFY2(shell.waitForFinished(30000), qPrintable(shell.errorString()));
    // Without -bail the shell goes on after a failed statement, so its error output is what shows
    // the failure. It is checked before the exit code so that the test message carries the shell's
    // own text.
    const QString errors = QString::fromLocal8Bit(shell.readAllStandardError());
    QVERIFY2(errors.isEmpty(), qPrintable(errors));
    QCOMPARE(shell.exitCode(), 0);
}

// Quoting keeps types apart: the number 5 gives 5, the text 5 gives '5'. A row of 70001, O'Neil
// and NULL becomes 70001|'O''Neil'|NULL. A failed query gives a single message entry, so a table
// readable in only one of the files counts as a difference.
QStringList TestJournalReplay::rows(const QSqlDatabase &db, const QString &table)
{
    QStringList columns;
    {
        QSqlQuery info(db);
        if (!info.exec(QStringLiteral("PRAGMA table_info(%1)").arg(table)))
            return { QStringLiteral("no table ") + table };
        while (info.next())
            columns << QStringLiteral("quote(%1)").arg(info.value(1).toString());
    }
    QStringList result;
    QSqlQuery query(db);
    // quote() turns NULL into the word NULL. With bare columns a single NULL would make the whole
    // concatenated row NULL and hide its other values.
    if (!query.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY rowid")
                            .arg(columns.join(QStringLiteral(" || '|' || ")), table)))
        return { QStringLiteral("unreadable ") + table };
    while (query.next())
        result << query.value(0).toString();
    return result;
}

void TestJournalReplay::compareAllTables()
{
    QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                  QStringLiteral("Replay"));
    copy.setDatabaseName(original);
    QVERIFY(copy.open());
    // The list is fixed, so a further table is compared only once it is added here.
    for (const char *table : { "Hersteller", "Geraete", "Werte", "gruppen", "Aufsatz",
                               "Gkostand", "Baustoffe", "Glieder" }) {
        const QString name = QString::fromLatin1(table);
        const QStringList edited = rows(fixture->db(), name);
        const QStringList replayed = rows(copy, name);
        if (edited != replayed) {
            // value(i) past the end gives an empty string, so rows that only one side has are
            // printed too.
            for (int i = 0; i < qMax(edited.size(), replayed.size()); ++i) {
                if (edited.value(i) != replayed.value(i))
                    qWarning("%s row %d\n  edited:   %s\n  replayed: %s", table, i,
                             qPrintable(edited.value(i)), qPrintable(replayed.value(i)));
            }
        }
        QVERIFY2(edited == replayed, table);
    }
    copy.close();
    // Qt expects no handle on a connection when it is removed. Clearing copy first lets the name
    // Replay be registered again later.
    copy = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("Replay"));
}

// Looks for the id in column 0 of the queried rows and gives an invalid index if none matches.
QModelIndex TestJournalReplay::cell(const EditableSqlQueryModel &model, int id,
                                    const QString &column) const
{
    for (int row = 0; row < model.queryRowCount(); ++row) {
        if (model.index(row, 0).data(Qt::EditRole).toInt() == id)
            return model.index(row, model.fieldIndex(column));
    }
    return QModelIndex();
}

QModelIndex TestJournalReplay::newRecordCell(const EditableSqlQueryModel &model,
                                             const QString &column) const
{
    return model.index(model.rowCount() - 1, model.fieldIndex(column));
}

void TestJournalReplay::replayGivesTheEditedTables()
{
    keepOriginal();
    // Refusals of this file only: the copy knows nothing of them, so what
    // they refused must not reach the journal.
    QVERIFY(fixture->exec(QStringLiteral("CREATE TRIGGER keinLoeschen BEFORE DELETE ON Werte "
                                         "WHEN OLD.WerteId=70001 BEGIN "
                                         "SELECT RAISE(ABORT, 'hier gesperrt'); END")));
    QVERIFY(fixture->exec(QStringLiteral("CREATE TRIGGER keinGrosses BEFORE UPDATE OF M ON Werte "
                                         "WHEN NEW.M > 100 BEGIN "
                                         "SELECT RAISE(ABORT, 'zu gross'); END")));

    WerteModel werte;
    werte.select();
    QSignalSpy failed(&werte, &EditableSqlQueryModel::writeFailed);
    const QString bemerkung = QStringLiteral("Teillast \"O'Neil\"; 5% - W\u00E4rme, Gr\u00F6\u00DFe");
    QVERIFY(werte.setData(cell(werte, 70001, QStringLiteral("BEMERKUNG")), bemerkung));
    QVERIFY(werte.setData(cell(werte, 70000, QStringLiteral("BRST")),
                          QStringLiteral("Zeile 1\r\nZeile 2\nZeile 3\r")));
    // Carried over to the derived row 70002 with the attachment's delta.
    QVERIFY(werte.setData(cell(werte, 70000, QStringLiteral("TW")), 312.5));
    QMimeData mime;
    mime.setData("text/plain", EditableSqlQueryModel::encodeValues({ "7,25", "Holz" }));
    // Row and column -1 with a valid parent is how Qt reports a drop directly on an item, here the
    // QN cell.
    QVERIFY(werte.dropMimeData(&mime, Qt::CopyAction, -1, -1,
                               cell(werte, 70000, QStringLiteral("QN"))));
    // The spy counts from its creation: one failure by now although dropMimeData returned true, 3
    // after the two refused setData calls, 4 after the refused delete.
    QCOMPARE(failed.count(), 1);

    // Refused here: not written, not journaled.
    QVERIFY(!werte.setData(cell(werte, 70000, QStringLiteral("M")), 500));
    QVERIFY(!werte.setData(cell(werte, 70000, QStringLiteral("BEMERKUNG")),
                           QStringLiteral("ab") + QChar(0) + QStringLiteral("'; DELETE FROM Werte;")));
    QCOMPARE(failed.count(), 3);

    // Put into a statement without doubling its quote, this text would end the literal, drop Werte
    // and hide the rest of the line behind the dashes. The tables match only if the journal keeps
    // it as one value.
    QVERIFY(werte.setData(newRecordCell(werte, QStringLiteral("BEMERKUNG")),
                          QStringLiteral("Neu'; DROP TABLE Werte; --\nzwei")));
    werte.datenDuplizieren({ cell(werte, 70000, QStringLiteral("BEMERKUNG")).row() });
    werte.datenLoeschen({ cell(werte, 70001, QStringLiteral("BEMERKUNG")).row() });
    QCOMPARE(failed.count(), 4);
    QCOMPARE(fixture->scalar(QStringLiteral("SELECT count(*) FROM Werte WHERE WerteId=70001"))
                     .toInt(),
             1);

    GeraeteModel geraete;
    geraete.select();
    QVERIFY(geraete.setData(cell(geraete, 25001, QStringLiteral("TYP")),
                            QStringLiteral("Ofen\nmit Sichtfenster")));
    // The context-menu slots, called by name as the table view calls them.
    QVERIFY(QMetaObject::invokeMethod(
            &geraete, "datenDuplizieren",
            Q_ARG(QList<int>, { cell(geraete, 25002, QStringLiteral("TYP")).row() })));
    e->kopierteWerte = QStringLiteral("70003");
    // invokeMethod returns false if no slot has this name and argument type, so a renamed slot
    // fails here at run time, not when compiling.
    QVERIFY(QMetaObject::invokeMethod(
            &geraete, "datenEinfuegen",
            Q_ARG(QList<int>, { cell(geraete, 25001, QStringLiteral("TYP")).row() })));

    // Both models still exist here, so the journal has to be complete on disk without waiting for
    // them to be destroyed.
    replay();
    compareAllTables();
    // The edits did arrive, so the comparison compared something.
    QCOMPARE(fixture->scalar(QStringLiteral("SELECT Bemerkung FROM Werte WHERE WerteId=70001"))
                     .toString(),
             bemerkung);
    // The 312.5 written to row 70000 arrives here less 20.
    QCOMPARE(fixture->scalar(QStringLiteral("SELECT TW FROM Werte WHERE WerteId=70002")).toDouble(),
             292.5);
}

// The shell reads its input line by line and can drop a CR before an LF, so a raw CR LF inside a
// literal may come back as a plain LF. The rows put breaks in the middle, at the end, alone and
// right after a quote.
void TestJournalReplay::lineBreaksSurviveTheShell_data()
{
    QTest::addColumn<QString>("text");
    QTest::newRow("CR LF") << QStringLiteral("a\r\nb");
    QTest::newRow("LF") << QStringLiteral("a\nb");
    QTest::newRow("CR alone at the end") << QStringLiteral("a\r");
    QTest::newRow("breaks only") << QStringLiteral("\n\r\n");
    QTest::newRow("quote before the break") << QStringLiteral("O'\r\nNeil;");
}

void TestJournalReplay::lineBreaksSurviveTheShell()
{
    QFETCH(QString, text);
    keepOriginal();
    WerteModel werte;
    werte.select();
    QVERIFY(werte.setData(cell(werte, 70001, QStringLiteral("BEMERKUNG")), text));
    replay();
    compareAllTables();
    // Equal tables do not prove the text intact, since a change made before the write would be in
    // both files. The copy is therefore read once more and held against the input.
    // compareAllTables has released the name Replay by now, and cleanup removes this second
    // connection.
    QSqlDatabase copy = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                  QStringLiteral("Replay"));
    copy.setDatabaseName(original);
    QVERIFY(copy.open());
    QSqlQuery query(copy);
    QVERIFY(query.exec(QStringLiteral("SELECT Bemerkung FROM Werte WHERE WerteId=70001")));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toString(), text);
}

QTEST_MAIN(TestJournalReplay)
#include "tst_journalreplay.moc"
