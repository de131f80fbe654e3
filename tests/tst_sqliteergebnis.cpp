/*
 * Runs the same SQL twice on one connection, through a plain QSqlQuery and through the query that
 * SqliteErgebnis::abfrage() returns, and compares both as lists of text. alles() turns a query
 * into such a list: state and error, fields, rows, then the answers to last, first and seek. The
 * expected side is thus computed in the same run and not written down. initTestCase() fills the
 * table Arten once for the whole class, so the statements of the test table and the transaction
 * test leave its rows as they found them.
 */
#include "sqliteergebnis.h"

#include "testsupport.h"

#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>
#include <QtTest>

using TestSupport::FixtureDatabase;

namespace {

// Type name, null flag and text are kept apart, so a null string ("QString NULL ") and an empty
// one ("QString = ") give different lines. An invalid QVariant has no type name and shows "-".
QString beschreibung(const QVariant &wert)
{
    return QStringLiteral("%1 %2 %3")
            .arg(QLatin1String(wert.typeName() ? wert.typeName() : "-"))
            .arg(wert.isNull() ? QStringLiteral("NULL") : QStringLiteral("="))
            .arg(wert.toString());
}

// Everything a reader of a query can see of it, row by row, as text.
QString fehlerText(const QSqlError &fehler)
{
    // The three texts go in through one arg() call: a "%3" inside a driver message is then left
    // alone and not filled by the next argument.
    return QStringLiteral("error %1 | %2 | %3 | %4")
            .arg(int(fehler.type()))
            .arg(fehler.driverText(), fehler.databaseText(), fehler.nativeErrorCode());
}

QStringList alles(QSqlQuery &query, bool ausgefuehrt)
{
    QStringList zeilen = { QStringLiteral("exec %1 active %2 select %3")
                                   .arg(ausgefuehrt)
                                   .arg(query.isActive())
                                   .arg(query.isSelect()),
                           fehlerText(query.lastError()) };
    const QSqlRecord record = query.record();
    for (int i = 0; i < record.count(); ++i) {
        const QSqlField feld = record.field(i);
        zeilen << QStringLiteral("field %1 %2 %3 %4")
                          .arg(feld.name())
                          .arg(int(feld.type()))
                          .arg(feld.tableName())
                          .arg(feld.typeID());
    }
    while (query.next()) {
        QStringList werte;
        // The "!" records QSqlQuery::isNull() beside the null flag of the QVariant, so a result
        // class that answers the two differently is noticed.
        for (int i = 0; i < record.count(); ++i)
            werte << beschreibung(query.value(i)) + (query.isNull(i) ? "!" : "");
        zeilen << werte.join(QLatin1String(" ; "));
    }
    zeilen << fehlerText(query.lastError());
    // The loop has left the query behind its last row. From there the moves backwards and by index
    // are compared too, return values and positions alike.
    zeilen << QStringLiteral("past the end at %1, last %2").arg(query.at()).arg(query.last());
    zeilen << QStringLiteral("at %1 first %2 at %3").arg(query.at()).arg(query.first())
                      .arg(query.at());
    zeilen << QStringLiteral("seek 1 %1 value %2").arg(query.seek(1))
                      .arg(beschreibung(query.value(0)));
    zeilen << QStringLiteral("seek 99 %1 at %2").arg(query.seek(99)).arg(query.at());
    return zeilen;
}

} // namespace

// The lists read their rows through a result of their own; it must give
// what the toolkit's SQLite driver gives for the same statement.
class TestSqliteErgebnis : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void asTheDriver_data();
    void asTheDriver();
    void seesTheOpenTransaction();

private:
    std::unique_ptr<FixtureDatabase> fixture;
};

void TestSqliteErgebnis::initTestCase()
{
    TestSupport::initEnvironment();
    fixture = std::make_unique<FixtureDatabase>();
    // Every kind of value a file can hold, texts that are no UTF-8 among them.
    QVERIFY(fixture->exec(QStringLiteral(
            "CREATE TABLE Arten (Ganz INTEGER, Zahl REAL, Num NUMERIC(8,2), Text TEXT, "
            "Schalter BOOL, Daten BLOB, Frei, \"Mit Anfuehrung\" VARCHAR(20))")));
    // Frei has no declared type, and NUMERIC and BOOL keep text that is no number, so one column
    // delivers several storage classes. The cast of a blob to TEXT stores its bytes unchanged,
    // which a quoted literal in a QString could not do for bytes outside UTF-8.
    QVERIFY(fixture->exec(QStringLiteral(
            "INSERT INTO Arten VALUES (1, 2.5, 3, 'Holz', 1, x'00ff', 'frei', 'a\"b'), "
            "(-9223372036854775808, 1e300, 12.75, 'Kaminöfen für Räume', 0, NULL, 7, NULL), "
            "(NULL, 235.0, NULL, CAST(x'e4' AS TEXT), NULL, x'', 2.0, ''), "
            "(42, -0.1, 'keine Zahl', CAST(x'80c3' AS TEXT), 'ja', x'41', x'42', 'z'), "
            "(7, 0.30000000000000004, 1e-7, '', 2, NULL, NULL, 'Ende')")));
    // UTF-8 that SQLite reads apart from the usual way, and some it reads alike.
    const char *const bytes[] = { "f09f94a5", "e282ac20c3a4", "efbfbe", "efbfbf", "eda080",
                                  "c0af", "e08080", "f4908080", "c3", "e4412b", "f4", "ce" };
    for (const char *text : bytes) {
        QVERIFY(fixture->exec(QStringLiteral("INSERT INTO Arten (Ganz, Text) "
                                             "VALUES (100, CAST(x'%1' AS TEXT))")
                                      .arg(QLatin1String(text))));
    }
}

void TestSqliteErgebnis::cleanupTestCase()
{
    fixture.reset();
    TestSupport::closeConnections();
}

void TestSqliteErgebnis::asTheDriver_data()
{
    QTest::addColumn<QString>("sql");
    QTest::newRow("every kind of value") << "SELECT * FROM Arten";
    QTest::newRow("expressions without a declared type")
            << "SELECT Ganz + 1, Text || '!', Zahl * 2, NULL, 1.0 AS eins FROM Arten";
    QTest::newRow("no rows") << "SELECT * FROM Arten WHERE 0";
    QTest::newRow("no rows, expressions") << "SELECT 1 + Ganz AS x FROM Arten WHERE 0";
    QTest::newRow("appliances of 58")
            << "SELECT * FROM Geraete WHERE hrstid=58 ORDER BY lower(Typ1 || Typ2)";
    QTest::newRow("values with a join")
            << "SELECT w.*, g.Typ1 FROM Werte w JOIN Geraete g ON g.TirsoId=w.Geraet";
    QTest::newRow("aliases in quotes") << "SELECT Ganz AS \"Die Zahl\", 'x' AS [y] FROM Arten";
    QTest::newRow("trailing blanks and semicolon") << "SELECT Text FROM Arten ;  ";
    QTest::newRow("no such table") << "SELECT * FROM Nirgends";
    QTest::newRow("no such column") << "SELECT Nichts FROM Arten";
    QTest::newRow("two statements") << "SELECT 1; SELECT 2";
    QTest::newRow("error at the first row") << "SELECT abs(-9223372036854775807 - 1)";
    // Ganz is 42 in the fourth row: three rows can be delivered before abs() overflows, so the
    // error has to appear after the loop and not in exec().
    QTest::newRow("error at a later row")
            << "SELECT CASE WHEN Ganz = 42 THEN abs(-9223372036854775807 - 1) ELSE Ganz END "
               "FROM Arten ORDER BY rowid";
    QTest::newRow("not a select") << "UPDATE Arten SET Frei = Frei WHERE 0";
}

void TestSqliteErgebnis::asTheDriver()
{
    QFETCH(QString, sql);
    QSqlQuery driver(fixture->db());
    const bool driverAusgefuehrt = driver.exec(sql);
    QSqlQuery eigene = SqliteErgebnis::abfrage(fixture->db());
    const bool eigeneAusgefuehrt = eigene.exec(sql);
    const QStringList erwartet = alles(driver, driverAusgefuehrt);
    QCOMPARE(alles(eigene, eigeneAusgefuehrt), erwartet);
}

void TestSqliteErgebnis::seesTheOpenTransaction()
{
    QSqlDatabase db = fixture->db();
    QVERIFY(db.transaction());
    QVERIFY(fixture->exec(QStringLiteral("INSERT INTO Arten (Ganz, Text) VALUES (99, 'neu')")));
    // The row is not committed yet. A result that read through a second connection to the file
    // would not see it, so the statement has to run on the connection of db.
    QSqlQuery eigene = SqliteErgebnis::abfrage(db);
    QVERIFY(eigene.exec(QStringLiteral("SELECT Text FROM Arten WHERE Ganz = 99")));
    QVERIFY(eigene.next());
    QCOMPARE(eigene.value(0).toString(), QStringLiteral("neu"));
    QVERIFY(db.rollback());
}

QTEST_MAIN(TestSqliteErgebnis)
#include "tst_sqliteergebnis.moc"
