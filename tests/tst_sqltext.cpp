/*
 * Checks the free functions that build SQL text and '#'-separated id lists, with a table of inputs
 * and expected results for each. For quoting and numbers the text is not the last word: evaluate()
 * lets SQLite read the literal back and reports value and storage class, so a literal that looks
 * right but means something else fails. initTestCase() opens an in-memory database for this, which
 * m_db holds until cleanupTestCase() gives the handle up and removes the connection.
 */
#include "sqltext.h"
#include "testsupport.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QtTest>

// The SQL text helpers, checked both as text and by what SQLite makes of it.
class TestSqlText : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void cleanupTestCase();

    void quote_data();
    void quote();
    void number_data();
    void number();
    void literal_data();
    void literal();
    void fill_data();
    void fill();
    void fillSearchTextReachesSql();
    void splitIds_data();
    void splitIds();
    void joinIds_data();
    void joinIds();
    void contains_data();
    void contains();

private:
    // What SQLite reads from a literal: its value and storage class.
    QPair<QVariant, QString> evaluate(const QString &literal);
    QSqlDatabase m_db;
};

void TestSqlText::initTestCase()
{
    TestSupport::initEnvironment();
    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("SqlText"));
    m_db.setDatabaseName(QStringLiteral(":memory:"));
    QVERIFY(m_db.open());
}

void TestSqlText::cleanupTestCase()
{
    m_db.close();
    // removeDatabase() warns about a connection still in use as long as a QSqlDatabase refers to
    // it, so m_db is replaced by an empty handle first.
    m_db = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("SqlText"));
}

QPair<QVariant, QString> TestSqlText::evaluate(const QString &literal)
{
    QSqlQuery query(m_db);
    // One arg() call fills both places, and a "%1" within the literal is not filled again. For
    // "12" the statement is SELECT 12, typeof(12) and the result is the pair 12 and "integer".
    const QString sql = QStringLiteral("SELECT %1, typeof(%1)").arg(literal);
    if (!query.exec(sql) || !query.next()) {
        qWarning("%s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
        // "error" is no storage class of SQLite, so the comparison in the calling test fails
        // instead of reading a value that is not there.
        return qMakePair(QVariant(), QStringLiteral("error"));
    }
    return qMakePair(query.value(0), query.value(1).toString());
}

void TestSqlText::quote_data()
{
    QTest::addColumn<QString>("text");
    QTest::addColumn<QString>("expected");
    QTest::newRow("plain") << "Nennlast" << "'Nennlast'";
    QTest::newRow("empty") << "" << "''";
    QTest::newRow("one quote") << "O'Brien" << "'O''Brien'";
    // Each quote is doubled and the whole is framed: 2 * 2 + 2 gives six.
    QTest::newRow("quotes only") << "''" << "''''''";
    QTest::newRow("statement inside") << "x'); DROP TABLE Werte; --"
                                      << "'x''); DROP TABLE Werte; --'";
    QTest::newRow("placeholder stays") << "%1" << "'%1'";
    QTest::newRow("umlaut") << QString::fromUtf8("W\u00E4rme") << QString::fromUtf8("'W\u00E4rme'");
    QTest::newRow("line break") << "a\nb" << "'a\nb'";
}

void TestSqlText::quote()
{
    QFETCH(QString, text);
    QFETCH(QString, expected);
    const QString quoted = sqlQuote(text);
    QCOMPARE(quoted, expected);
    // SQLite reads it back as exactly the text.
    const auto back = evaluate(quoted);
    // An empty text has to come back as text as well, not as null.
    QCOMPARE(back.second, QStringLiteral("text"));
    QCOMPARE(back.first.toString(), text);
}

// The third column is the storage class SQLite gives the literal. What reads as a number is
// written plainly in a normal form; anything else, apart from null, ends up as a quoted text and
// thereby stays one value.
void TestSqlText::number_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    QTest::addColumn<QString>("storage");
    QTest::newRow("int") << QVariant(70000) << "70000" << "integer";
    QTest::newRow("negative int") << QVariant(-7) << "-7" << "integer";
    QTest::newRow("long long") << QVariant(qlonglong(5000000000LL)) << "5000000000" << "integer";
    QTest::newRow("double") << QVariant(1.5) << "1.5" << "real";
    QTest::newRow("double 0.1") << QVariant(0.1) << "0.1" << "real";
    // The literal has no decimal point, so SQLite sees an integer although the value came as a
    // double. "1e3" below becomes 1000 in the same way.
    QTest::newRow("whole double") << QVariant(300.0) << "300" << "integer";
    QTest::newRow("text int") << QVariant("12") << "12" << "integer";
    QTest::newRow("text int with blanks") << QVariant(" 12 ") << "12" << "integer";
    QTest::newRow("text decimal") << QVariant("8.25") << "8.25" << "real";
    QTest::newRow("text exponent") << QVariant("1e3") << "1000" << "integer";
    QTest::newRow("text leading zeros") << QVariant("007") << "7" << "integer";
    QTest::newRow("text negative") << QVariant("-0.5") << "-0.5" << "real";
    QTest::newRow("null") << QVariant() << "NULL" << "null";
    // Null and empty differ: a null QString gives NULL, an empty one the text ''.
    QTest::newRow("null text") << QVariant(QString()) << "NULL" << "null";
    QTest::newRow("empty text") << QVariant("") << "''" << "text";
    QTest::newRow("decimal comma") << QVariant("1,5") << "'1,5'" << "text";
    QTest::newRow("word") << QVariant("abc") << "'abc'" << "text";
    QTest::newRow("condition") << QVariant("1 OR 1=1") << "'1 OR 1=1'" << "text";
    QTest::newRow("statement") << QVariant("1; DROP TABLE Werte")
                               << "'1; DROP TABLE Werte'" << "text";
    QTest::newRow("quote") << QVariant("5'") << "'5'''" << "text";
    QTest::newRow("hex") << QVariant("0x10") << "'0x10'" << "text";
    QTest::newRow("inf") << QVariant("inf") << "'inf'" << "text";
    QTest::newRow("nan") << QVariant("nan") << "'nan'" << "text";
    QTest::newRow("placeholder") << QVariant("%1") << "'%1'" << "text";
}

void TestSqlText::number()
{
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    QFETCH(QString, storage);
    const QString literal = sqlNumber(value);
    QCOMPARE(literal, expected);
    const auto back = evaluate(literal);
    QCOMPARE(back.second, storage);
    // Texts must come back untouched, so they are compared untrimmed. Numbers are compared by
    // value: " 12 " is trimmed to 12.0 and equals the integer 12. For null the storage class has
    // said it all.
    if (storage == QLatin1String("text"))
        QCOMPARE(back.first.toString(), value.toString());
    else if (storage != QLatin1String("null"))
        QCOMPARE(back.first.toDouble(), value.toString().trimmed().toDouble());
}

void TestSqlText::literal_data()
{
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("expected");
    QTest::newRow("null") << QVariant() << "NULL";
    QTest::newRow("null int") << QVariant(QVariant::Int) << "NULL";
    QTest::newRow("null text") << QVariant(QString()) << "NULL";
    QTest::newRow("empty text") << QVariant("") << "''";
    QTest::newRow("text with quote") << QVariant("Dione's") << "'Dione''s'";
    // Unlike sqlNumber(), which writes 70000 bare, sqlLiteral() puts numbers in quotes too.
    QTest::newRow("int") << QVariant(58) << "'58'";
    QTest::newRow("double") << QVariant(6.5) << "'6.5'";
}

void TestSqlText::literal()
{
    QFETCH(QVariant, value);
    QFETCH(QString, expected);
    QCOMPARE(sqlLiteral(value), expected);
}

void TestSqlText::fill_data()
{
    QTest::addColumn<QString>("sqlTemplate");
    QTest::addColumn<QStringList>("args");
    QTest::addColumn<QString>("expected");
    QTest::newRow("in order") << "%1 %2" << QStringList { "a", "b" } << "a b";
    QTest::newRow("out of order") << "select * from %2 where %2.%1 is NULL"
                                  << QStringList { "WerteId", "Werte" }
                                  << "select * from Werte where Werte.WerteId is NULL";
    // Chained QString::arg() calls would give "x x" here, as the second call would fill the
    // inserted "%2". The template is read once, and text from an argument is not searched again.
    QTest::newRow("%1 inside an argument is not filled")
            << "%1 %2" << QStringList { "%2", "x" } << "%2 x";
    QTest::newRow("argument is its own placeholder") << "A %1" << QStringList { "%1" } << "A %1";
    QTest::newRow("later argument holds %1")
            << "WHERE a=%1 AND b=%2" << QStringList { "'5'", "'%1%'" }
            << "WHERE a='5' AND b='%1%'";
    // The first percent sign is not followed by a digit and stays, "%1" is filled, and the last
    // one stays: '%', Nenn, '%'.
    QTest::newRow("like with percents") << "Bemerkung LIKE '%%1%'" << QStringList { "Nenn" }
                                        << "Bemerkung LIKE '%Nenn%'";
    QTest::newRow("adjacent") << "%1%2" << QStringList { "a", "b" } << "ab";
    QTest::newRow("used twice") << "%1,%1" << QStringList { "x" } << "x,x";
    QTest::newRow("missing argument stays") << "%1 %3" << QStringList { "a", "b" } << "a %3";
    QTest::newRow("%0 stays") << "%0 %1" << QStringList { "a" } << "%0 a";
    QTest::newRow("trailing percent") << "100% %1" << QStringList { "a" } << "100% a";
    QTest::newRow("lone percent at end") << "%1 %" << QStringList { "a" } << "a %";
    // Two digits count just as far as there are arguments: with one argument "%10" is "%1"
    // followed by a 0, with ten it names the tenth.
    QTest::newRow("%10 with one argument") << "%10" << QStringList { "a" } << "a0";
    QTest::newRow("%10 with ten arguments")
            << "%10-%1" << QStringList { "1", "2", "3", "4", "5", "6", "7", "8", "9", "zehn" }
            << "zehn-1";
    QTest::newRow("no arguments") << "select %1" << QStringList() << "select %1";
    QTest::newRow("empty argument") << "a%1b" << QStringList { "" } << "ab";
}

void TestSqlText::fill()
{
    QFETCH(QString, sqlTemplate);
    QFETCH(QStringList, args);
    QFETCH(QString, expected);
    QCOMPARE(fillSql(sqlTemplate, args), expected);
}

// A search text with "%1" in it reaches the database as typed.
void TestSqlText::fillSearchTextReachesSql()
{
    QSqlQuery query(m_db);
    QVERIFY(query.exec(QStringLiteral("CREATE TABLE T (Id INTEGER, Bemerkung TEXT)")));
    QVERIFY(query.exec(QStringLiteral("INSERT INTO T VALUES (1, 'Rabatt %1 O''Neil'), "
                                      "(2, 'Rabatt 58 O''Neil')")));
    // Both inserted rows satisfy Id<5, so the text alone decides. It carries a placeholder and a
    // quote, and only row 1 has the same text.
    const QString sql = fillSql(QStringLiteral("SELECT Id FROM T WHERE Bemerkung = %1 AND Id<%2"),
                                { sqlQuote(QStringLiteral("Rabatt %1 O'Neil")),
                                  sqlNumber(QStringLiteral("5")) });
    QVERIFY2(query.exec(sql), qPrintable(sql));
    QVERIFY(query.next());
    QCOMPARE(query.value(0).toInt(), 1);
    QVERIFY(!query.next());
}

void TestSqlText::splitIds_data()
{
    QTest::addColumn<QString>("ids");
    QTest::addColumn<QList<int>>("expected");
    QTest::newRow("three") << "1#2#3" << QList<int> { 1, 2, 3 };
    QTest::newRow("one") << "70000" << QList<int> { 70000 };
    QTest::newRow("empty") << "" << QList<int>();
    // Splits into "", "12", "", "7" and ""; the empty parts yield no id.
    QTest::newRow("empty parts dropped") << "#12##7#" << QList<int> { 12, 7 };
    QTest::newRow("only separators") << "###" << QList<int>();
    QTest::newRow("order and repeats kept") << "5#3#5" << QList<int> { 5, 3, 5 };
    QTest::newRow("blanks") << " 4 # 5" << QList<int> { 4, 5 };
    // "1.5" is dropped as a whole, not cut to 1.
    QTest::newRow("not a number dropped") << "a#5#1.5" << QList<int> { 5 };
}

void TestSqlText::splitIds()
{
    QFETCH(QString, ids);
    QFETCH(QList<int>, expected);
    // The test slot has the same name and hides the function inside the class, hence the leading
    // ::.
    QCOMPARE(::splitIds(ids), expected);
}

void TestSqlText::joinIds_data()
{
    QTest::addColumn<QList<int>>("ids");
    QTest::addColumn<QString>("expected");
    QTest::newRow("none") << QList<int>() << "";
    QTest::newRow("one") << QList<int> { 7 } << "7";
    QTest::newRow("three") << QList<int> { 1, 22, 333 } << "1#22#333";
}

void TestSqlText::joinIds()
{
    QFETCH(QList<int>, ids);
    QFETCH(QString, expected);
    QCOMPARE(::joinIds(ids), expected);
    // Splitting undoes joining, for the empty list too: it becomes "" and then an empty list
    // again.
    QCOMPARE(::splitIds(::joinIds(ids)), ids);
}

void TestSqlText::contains_data()
{
    QTest::addColumn<QString>("ids");
    QTest::addColumn<int>("id");
    QTest::addColumn<bool>("expected");
    // Whole ids are compared, not pieces of text: "123" contains "12" as characters but not as an
    // id.
    QTest::newRow("12 not in 123") << "123" << 12 << false;
    QTest::newRow("123 in 123") << "123" << 123 << true;
    QTest::newRow("23 not in 123") << "123" << 23 << false;
    QTest::newRow("12 not in 512#1") << "512#1" << 12 << false;
    QTest::newRow("12 in the middle") << "1#12#123" << 12 << true;
    QTest::newRow("last") << "1#12#123" << 123 << true;
    QTest::newRow("framed by separators") << "#12#" << 12 << true;
    // An empty list holds no id, not even 0, which an empty part converted to a number would give.
    QTest::newRow("empty list") << "" << 0 << false;
    QTest::newRow("0 in 0") << "0" << 0 << true;
    QTest::newRow("1 not in 10#100") << "10#100" << 1 << false;
}

void TestSqlText::contains()
{
    QFETCH(QString, ids);
    QFETCH(int, id);
    QFETCH(bool, expected);
    QCOMPARE(idListContains(ids, id), expected);
}

QTEST_GUILESS_MAIN(TestSqlText)
#include "tst_sqltext.moc"
