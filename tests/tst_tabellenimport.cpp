#include "tabellenimport.h"
#include "testsupport.h"
#include "texttabelle.h"

#include <QFile>
#include <QSignalSpy>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QTextCodec>
#include <QtTest>

#include <limits>
#include <memory>

namespace {

const QString verbindung = QStringLiteral("sentroxtest");

QSqlDatabase db()
{
    return QSqlDatabase::database(verbindung);
}

bool ausfuehren(const QString &sql)
{
    QSqlQuery q(db());
    if (q.exec(sql))
        return true;
    qWarning("%s: %s", qPrintable(sql), qPrintable(q.lastError().text()));
    return false;
}

// Every row of a query, each as its values joined with "|" and the SQLite
// kind of each value after a colon ("1:integer|Ofen:text").
QStringList zeilenMitArt(const QString &tabelle)
{
    QSqlQuery spalten(db());
    QStringList ausdruecke;
    spalten.exec(QStringLiteral("SELECT * FROM %1 LIMIT 0").arg(tabelle));
    const QSqlRecord record = spalten.record();
    for (int i = 0; i < record.count(); ++i)
        ausdruecke.append(QStringLiteral("quote(%1)||':'||typeof(%1)").arg(record.fieldName(i)));
    QSqlQuery q(db());
    QStringList result;
    if (!q.exec(QStringLiteral("SELECT %1 FROM %2 ORDER BY NR")
                        .arg(ausdruecke.join(QStringLiteral("||'|'||")), tabelle)))
        return { q.lastError().text() };
    while (q.next())
        result.append(q.value(0).toString());
    return result;
}

QVariant wert(const QString &sql)
{
    QSqlQuery q(db());
    if (!q.exec(sql) || !q.next())
        return QVariant();
    return q.value(0);
}

QStringList spaltenNamen(const QString &tabelle)
{
    QSqlQuery q(db());
    q.exec(QStringLiteral("PRAGMA table_info(%1)").arg(tabelle));
    QStringList namen;
    while (q.next())
        namen.append(q.value(1).toString());
    return namen;
}

// Collects what an import reports.
struct Protokoll
{
    explicit Protokoll(TabellenImport &import)
    {
        QObject::connect(&import, &TabellenImport::fehlerGemeldet,
                         [this](const QString &absatz) { fehler.append(absatz); });
        QObject::connect(&import, &TabellenImport::fortschritt, [this](int anzahl, int prozent) {
            meldungen.append(QStringLiteral("%1/%2").arg(anzahl).arg(prozent));
        });
    }
    QStringList fehler;
    QStringList meldungen;
};

} // namespace

class TestTabellenImport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void feldLiteralUndWert_data();
    void feldLiteralUndWert();
    void namen_data();
    void namen();
    void encodings_data();
    void encodings();
    void lineEnds_data();
    void lineEnds();

    void tableIsCreatedWithTheKindsOfValues();
    void failedRecordsAreListedAndSkipped();
    void progressComesFirstAndLast();
    void headerOnlyGivesAnEmptyTable();
    void numbersBeyondDoublesKeepTheirLiteral();
    void failingCreateKeepsTheOldTable_data();
    void failingCreateKeepsTheOldTable();
    void unreadableFileLeavesTheTableEmpty();
    void failedCommitIsRolledBackAndListed();
    void fieldsCannotChangeTheStatement();

    void manufacturersGetNumbersWithoutCollisions();
    void manufacturersWithoutOldListCountAboveTheirOwn();
    void fullTextTableFollowsTheAppliances();
    void finishingIndexesAndComputesCrossSectionsOnce();

private:
    QString datei(const QString &name, const QByteArray &inhalt);
    std::unique_ptr<QTemporaryDir> m_dir;
};

void TestTabellenImport::initTestCase()
{
    TestSupport::initEnvironment();
    // A fixed local 8-bit encoding, whatever this machine's locale is.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
}

void TestTabellenImport::init()
{
    m_dir.reset(new QTemporaryDir);
    QSqlDatabase d = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), verbindung);
    // A locked file fails at once instead of after the default wait.
    d.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT=0"));
    d.setDatabaseName(m_dir->filePath(QStringLiteral("korvat3.glo")));
    QVERIFY(d.open());
}

void TestTabellenImport::cleanup()
{
    db().close();
    QSqlDatabase::removeDatabase(verbindung);
}

QString TestTabellenImport::datei(const QString &name, const QByteArray &inhalt)
{
    const QString pfad = m_dir->filePath(name);
    QFile f(pfad);
    if (!f.open(QIODevice::WriteOnly) || f.write(inhalt) != inhalt.size())
        qWarning("cannot write %s", qPrintable(pfad));
    return pfad;
}

void TestTabellenImport::feldLiteralUndWert_data()
{
    QTest::addColumn<QString>("feld");
    QTest::addColumn<QString>("literal");
    QTest::addColumn<QVariant>("wert");

    const QVariant keiner;
    QTest::newRow("empty") << "" << "''" << QVariant(QStringLiteral(""));
    QTest::newRow("decimal comma") << "12,5" << "12.5" << QVariant(12.5);
    QTest::newRow("integer with blanks") << " 7 " << " 7 " << QVariant(qlonglong(7));
    QTest::newRow("signs") << "-3" << "-3" << QVariant(qlonglong(-3));
    QTest::newRow("plus") << "+4" << "+4" << QVariant(qlonglong(4));
    QTest::newRow("exponent") << "1,5E3" << "1.5E3" << QVariant(1500.0);
    QTest::newRow("point only at the end") << "5," << "5." << QVariant(5.0);
    QTest::newRow("point first") << ",25" << ".25" << QVariant(0.25);
    QTest::newRow("signed exponent") << "-2,5e-2" << "-2.5e-2" << QVariant(-0.025);
    QTest::newRow("smallest integer") << "-9223372036854775808" << "-9223372036854775808"
                                      << QVariant(std::numeric_limits<qlonglong>::min());
    QTest::newRow("huge integer is real") << "99999999999999999999" << "99999999999999999999"
                                          << QVariant(1e20);
    QTest::newRow("text") << "\"Ofen A\"" << "'Ofen A'" << QVariant(QStringLiteral("Ofen A"));
    QTest::newRow("blanks outside quotes") << "  \" x \" " << "  ' x ' "
                                           << QVariant(QStringLiteral(" x "));
    QTest::newRow("apostrophe becomes blank")
            << "\"O'Neill\"" << "'O Neill'" << QVariant(QStringLiteral("O Neill"));
    QTest::newRow("two double quotes are an apostrophe")
            << "\"5\"\" Rohr\"" << "'5'' Rohr'" << QVariant(QStringLiteral("5' Rohr"));
    QTest::newRow("only an apostrophe") << "\"\"\"\"" << "''''" << QVariant(QStringLiteral("'"));
    QTest::newRow("empty quoted text") << "\"\"" << "''" << QVariant(QStringLiteral(""));
    QTest::newRow("markup is text") << "\"<b>fett</b>\"" << "'<b>fett</b>'"
                                    << QVariant(QStringLiteral("<b>fett</b>"));
    QTest::newRow("thousands point") << "1.234,5" << "1.234.5" << keiner;
    QTest::newRow("bare word") << "abc" << "abc" << keiner;
    QTest::newRow("unquoted apostrophes") << "'abc'" << "'abc'" << keiner;
    QTest::newRow("two texts") << "\"a\" \"b\"" << "'a' 'b'" << keiner;
    QTest::newRow("odd quotes") << "\"a\"\"" << "'a''" << keiner;
    QTest::newRow("number and text") << "12abc" << "12abc" << keiner;
    QTest::newRow("exponent without digits") << "1e" << "1e" << keiner;
    QTest::newRow("point alone") << "," << "." << keiner;
    QTest::newRow("blank") << " " << " " << keiner;
    QTest::newRow("statement in a number") << "1);DROP TABLE T;--" << "1);DROP TABLE T;--"
                                           << keiner;
}

void TestTabellenImport::feldLiteralUndWert()
{
    QFETCH(QString, feld);
    QFETCH(QString, literal);
    QFETCH(QVariant, wert);
    QCOMPARE(TextTabelle::feldLiteral(feld), literal);
    QCOMPARE(TextTabelle::feldWohlgeformt(feld), wert.isValid());
    const QVariant ist = TextTabelle::feldWert(feld);
    QCOMPARE(ist.isValid(), wert.isValid());
    if (!wert.isValid())
        return;
    QCOMPARE(int(ist.type()), int(wert.type()));
    QCOMPARE(ist, wert);
    QVERIFY(!ist.isNull());
}

void TestTabellenImport::namen_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<bool>("wohlgeformt");
    QTest::newRow("letters") << "BEZEICHNUN" << true;
    QTest::newRow("umlauts") << QString::fromUtf8("Größe") << true;
    QTest::newRow("underscore first") << "_a1" << true;
    QTest::newRow("digits inside") << "W1_S" << true;
    QTest::newRow("empty") << "" << false;
    QTest::newRow("digit first") << "1A" << false;
    QTest::newRow("blank") << "A B" << false;
    QTest::newRow("minus") << "A-B" << false;
    QTest::newRow("statement") << "A);DROP TABLE T;--" << false;
}

void TestTabellenImport::namen()
{
    QFETCH(QString, name);
    QFETCH(bool, wohlgeformt);
    QCOMPARE(TextTabelle::nameWohlgeformt(name), wohlgeformt);
}

void TestTabellenImport::encodings_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    const QString text = QString::fromUtf8("NAME\r\n\"Öfen\"\r\n");
    QTest::newRow("local 8-bit") << QTextCodec::codecForName("ISO-8859-1")->fromUnicode(text);
    QTest::newRow("UTF-8 mark") << QByteArray("\xEF\xBB\xBF") + text.toUtf8();
    QByteArray utf16("\xFF\xFE", 2);
    for (const QChar c : text) {
        utf16.append(char(c.unicode() & 0xFF));
        utf16.append(char(c.unicode() >> 8));
    }
    QTest::newRow("UTF-16 mark") << utf16;
}

void TestTabellenImport::encodings()
{
    QFETCH(QByteArray, inhalt);
    const QString pfad = datei(QStringLiteral("Kodiert.txt"), inhalt);
    QCOMPARE(TextTabelle::kopfzeile(pfad), QStringLiteral("NAME"));
    TabellenImport import(db());
    QCOMPARE(import.dateiImportieren(pfad, QStringLiteral("KODIERT")), TabellenImport::Importiert);
    QCOMPARE(spaltenNamen(QStringLiteral("KODIERT")), QStringList({ "NR", "NAME" }));
    QCOMPARE(wert("SELECT NAME FROM KODIERT").toString(), QString::fromUtf8("Öfen"));
}

void TestTabellenImport::lineEnds_data()
{
    QTest::addColumn<QByteArray>("inhalt");
    QTest::newRow("LF") << QByteArray("A|B\n1|2\n3|4\n5|6\n");
    QTest::newRow("CR LF") << QByteArray("A|B\r\n1|2\r\n3|4\r\n5|6\r\n");
    QTest::newRow("empty lines, no last line end")
            << QByteArray("\r\nA|B\r\n\r\n1|2\n\n3|4\r\n\r\n5|6");
}

void TestTabellenImport::lineEnds()
{
    QFETCH(QByteArray, inhalt);
    const QString pfad = datei(QStringLiteral("Zeilen.txt"), inhalt);
    TabellenImport import(db());
    QCOMPARE(import.tabelleImportieren(QStringLiteral("ZEILEN"), pfad, { "A", "B" }),
             TabellenImport::Importiert);
    QCOMPARE(import.anzahl(), 3);
    QCOMPARE(zeilenMitArt(QStringLiteral("ZEILEN")),
             QStringList({ "1:integer|1:integer|2:integer", "2:integer|3:integer|4:integer",
                           "3:integer|5:integer|6:integer" }));
}

void TestTabellenImport::tableIsCreatedWithTheKindsOfValues()
{
    const QString pfad = datei(QStringLiteral("Ofen.txt"),
                               "ID|\"NAME\"|PREIS|LEER\r\n"
                               "1|\"Ofen A\"|12,5|\r\n"
                               "2|\"5\"\" Rohr\"|7|\"\"\r\n"
                               "3|\"O'Neill\"|-0,25|\r\n");
    TabellenImport import(db());
    Protokoll protokoll(import);
    QCOMPARE(import.dateiImportieren(pfad, QStringLiteral("OFEN")), TabellenImport::Importiert);
    QCOMPARE(protokoll.fehler, QStringList());
    QCOMPARE(import.definitionen(), QStringLiteral("NR INTEGER PRIMARY KEY,ID,NAME,PREIS,LEER"));
    QCOMPARE(spaltenNamen(QStringLiteral("OFEN")), QStringList({ "NR", "ID", "NAME", "PREIS", "LEER" }));
    QCOMPARE(wert("SELECT type FROM pragma_table_info('OFEN') WHERE name='NAME'").toString(),
             QString());
    QCOMPARE(zeilenMitArt(QStringLiteral("OFEN")),
             QStringList({ "1:integer|1:integer|'Ofen A':text|12.5:real|'':text",
                           "2:integer|2:integer|'5'' Rohr':text|7:integer|'':text",
                           "3:integer|3:integer|'O Neill':text|-0.25:real|'':text" }));
}

void TestTabellenImport::failedRecordsAreListedAndSkipped()
{
    const QString pfad = datei(QStringLiteral("T.txt"),
                               "A|B|C\n"
                               "1|\"x\"|2\n"
                               "1|\"zu wenig\"\n"
                               "1.234,5|\"y\"|3\n"
                               "4|\"<b>z</b>\"|5\n");
    TabellenImport import(db());
    Protokoll protokoll(import);
    QCOMPARE(import.dateiImportieren(pfad, QStringLiteral("T")), TabellenImport::Importiert);
    QCOMPARE(import.anzahl(), 2);
    QCOMPARE(protokoll.fehler.size(), 4);
    QCOMPARE(protokoll.fehler.at(0),
             QStringLiteral("Fehler in: INSERT INTO T(A,B,C) VALUES (1,'zu wenig');"));
    QVERIFY2(protokoll.fehler.at(1).startsWith(QStringLiteral("Fehler Text: ")),
             qPrintable(protokoll.fehler.at(1)));
    QVERIFY2(protokoll.fehler.at(1).contains(QStringLiteral("2 values for 3 columns")),
             qPrintable(protokoll.fehler.at(1)));
    QCOMPARE(protokoll.fehler.at(2),
             QStringLiteral("Fehler in: INSERT INTO T(A,B,C) VALUES (1.234.5,'y',3);"));
    QCOMPARE(protokoll.fehler.at(3),
             QStringLiteral("Fehler Text: Feld 1 ist kein gültiger Wert: 1.234,5"));
    QCOMPARE(zeilenMitArt(QStringLiteral("T")),
             QStringList({ "1:integer|1:integer|'x':text|2:integer",
                           "2:integer|4:integer|'<b>z</b>':text|5:integer" }));
    // Two of four lines: the count ends at 2, the bar at 50.
    QCOMPARE(protokoll.meldungen.last(), QStringLiteral("2/50"));
}

void TestTabellenImport::progressComesFirstAndLast()
{
    QByteArray inhalt("A|B\n");
    for (int i = 0; i < 3; ++i)
        inhalt += QByteArray::number(i) + "|\"x\"\n";
    inhalt.insert(inhalt.indexOf("1|"), "kaputt|1\n");
    const QString pfad = datei(QStringLiteral("P.txt"), inhalt);
    TabellenImport import(db());
    Protokoll protokoll(import);
    import.dateiImportieren(pfad, QStringLiteral("P"));
    // A header and 4 records of which the second fails: 3 rows, 75 percent;
    // the first row is reported at once.
    QCOMPARE(protokoll.meldungen.first(), QStringLiteral("1/25"));
    QCOMPARE(protokoll.meldungen.last(), QStringLiteral("3/75"));
    QCOMPARE(import.anzahl(), 3);
}

void TestTabellenImport::headerOnlyGivesAnEmptyTable()
{
    const QString pfad = datei(QStringLiteral("Leer.txt"), "A|B\r\n");
    TabellenImport import(db());
    Protokoll protokoll(import);
    QCOMPARE(import.dateiImportieren(pfad, QStringLiteral("LEER")), TabellenImport::Importiert);
    QCOMPARE(spaltenNamen(QStringLiteral("LEER")), QStringList({ "NR", "A", "B" }));
    QCOMPARE(wert("SELECT count(*) FROM LEER").toInt(), 0);
    QCOMPARE(protokoll.meldungen, QStringList({ "0/0" }));
}

void TestTabellenImport::numbersBeyondDoublesKeepTheirLiteral()
{
    // No bound double holds 1e999; the literal makes it what SQLite makes it.
    const QString pfad = datei(QStringLiteral("Gross.txt"), "A|B\n1e999|1\n2|3\n");
    QVERIFY(TextTabelle::feldWohlgeformt(QStringLiteral("1e999")));
    QVERIFY(!TextTabelle::feldWert(QStringLiteral("1e999")).isValid());
    TabellenImport import(db());
    Protokoll protokoll(import);
    import.dateiImportieren(pfad, QStringLiteral("GROSS"));
    QCOMPARE(protokoll.fehler, QStringList());
    QCOMPARE(zeilenMitArt(QStringLiteral("GROSS")),
             QStringList({ "1:integer|Inf:real|1:integer", "2:integer|2:integer|3:integer" }));
}

void TestTabellenImport::failingCreateKeepsTheOldTable_data()
{
    QTest::addColumn<QString>("tabelle");
    QTest::addColumn<QStringList>("kopf");
    QTest::newRow("key word") << "ALT" << QStringList({ "A", "ORDER" });
    QTest::newRow("same name in other case") << "ALT" << QStringList({ "a", "\"A\"" });
    QTest::newRow("column NR") << "ALT" << QStringList({ "NR", "B" });
    QTest::newRow("empty column") << "ALT" << QStringList({ "" });
    QTest::newRow("column not well formed") << "ALT" << QStringList({ "A);DROP TABLE ALT;--" });
    QTest::newRow("table not well formed") << "ALT;DROP TABLE ALT" << QStringList({ "A" });
}

void TestTabellenImport::failingCreateKeepsTheOldTable()
{
    QFETCH(QString, tabelle);
    QFETCH(QStringList, kopf);
    QVERIFY(ausfuehren("CREATE TABLE ALT(NR INTEGER PRIMARY KEY, A)"));
    QVERIFY(ausfuehren("INSERT INTO ALT(A) VALUES ('bleibt')"));
    const QString pfad = datei(QStringLiteral("Alt.txt"), "A|B\n1|2\n");
    TabellenImport import(db());
    QCOMPARE(import.tabelleImportieren(tabelle, pfad, kopf), TabellenImport::TabelleNichtErzeugt);
    QCOMPARE(wert("SELECT A FROM ALT").toString(), QStringLiteral("bleibt"));
    // Nothing is left open for the next table.
    QVERIFY(ausfuehren("BEGIN"));
    QVERIFY(ausfuehren("ROLLBACK"));
}

void TestTabellenImport::unreadableFileLeavesTheTableEmpty()
{
    QVERIFY(ausfuehren("CREATE TABLE ALT(NR INTEGER PRIMARY KEY, A)"));
    QVERIFY(ausfuehren("INSERT INTO ALT(A) VALUES ('weg')"));
    TabellenImport import(db());
    QCOMPARE(import.tabelleImportieren(QStringLiteral("ALT"), m_dir->filePath("fehlt.txt"),
                                       { "A", "B" }),
             TabellenImport::DateiNichtLesbar);
    QCOMPARE(spaltenNamen(QStringLiteral("ALT")), QStringList({ "NR", "A", "B" }));
    QCOMPARE(wert("SELECT count(*) FROM ALT").toInt(), 0);
}

void TestTabellenImport::failedCommitIsRolledBackAndListed()
{
    QVERIFY(ausfuehren("CREATE TABLE ANDERE(X)"));
    QVERIFY(ausfuehren("INSERT INTO ANDERE VALUES (1), (2)"));
    const QString pfad = datei(QStringLiteral("G.txt"), "A\n1\n2\n");
    {
        // A reader on a second connection that starts while the rows go in
        // keeps the file from being written at the commit.
        QSqlDatabase leser = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                       QStringLiteral("leser"));
        leser.setDatabaseName(db().databaseName());
        QVERIFY(leser.open());
        QSqlQuery lesen(leser);
        TabellenImport import(db());
        Protokoll protokoll(import);
        QObject::connect(&import, &TabellenImport::fortschritt, [&lesen]() {
            if (!lesen.isActive()) {
                lesen.exec(QStringLiteral("SELECT X FROM ANDERE"));
                lesen.next();
            }
        });
        QCOMPARE(import.tabelleImportieren(QStringLiteral("G"), pfad, { "A" }),
                 TabellenImport::NichtGespeichert);
        QCOMPARE(protokoll.fehler.size(), 1);
        QVERIFY2(protokoll.fehler.first().contains(QStringLiteral("G")),
                 qPrintable(protokoll.fehler.first()));
        QVERIFY2(protokoll.fehler.first().contains(QStringLiteral("database is locked")),
                 qPrintable(protokoll.fehler.first()));
        lesen.finish();
        leser.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("leser"));
    QCOMPARE(wert("SELECT count(*) FROM G").toInt(), 0);
    // The next table starts a transaction of its own and is kept.
    TabellenImport weiter(db());
    QCOMPARE(weiter.tabelleImportieren(QStringLiteral("H"), pfad, { "A" }),
             TabellenImport::Importiert);
    db().close();
    QVERIFY(db().open());
    QCOMPARE(wert("SELECT count(*) FROM H").toInt(), 2);
}

void TestTabellenImport::fieldsCannotChangeTheStatement()
{
    QVERIFY(ausfuehren("CREATE TABLE OPFER(X)"));
    const QString pfad = datei(QStringLiteral("S.txt"),
                               "A|B\n"
                               "1);DROP TABLE OPFER;--|1\n"
                               "\"x'); DROP TABLE OPFER;--\"|2\n");
    TabellenImport import(db());
    import.dateiImportieren(pfad, QStringLiteral("S"));
    QCOMPARE(spaltenNamen(QStringLiteral("OPFER")), QStringList({ "X" }));
    QCOMPARE(zeilenMitArt(QStringLiteral("S")),
             QStringList({ "1:integer|'x ); DROP TABLE OPFER;--':text|2:integer" }));
}

void TestTabellenImport::manufacturersGetNumbersWithoutCollisions()
{
    QVERIFY(ausfuehren("CREATE TABLE Hersteller_alt(hnr, hersteller, vonwas)"));
    for (const char *sql : { "INSERT INTO Hersteller_alt VALUES (7, 'Alpha', 1)",
                             "INSERT INTO Hersteller_alt VALUES (9, 'Zeta', 2)",
                             "INSERT INTO Hersteller_alt VALUES (60, 'Drei', 3)",
                             "INSERT INTO Hersteller_alt VALUES ('', 'Ohne', 1)",
                             "INSERT INTO Hersteller_alt VALUES (8, 'O''Brien', 1)",
                             "INSERT INTO Hersteller_alt VALUES (0, 'Epsilon', 1)" })
        QVERIFY(ausfuehren(QLatin1String(sql)));
    const QString pfad = datei(QStringLiteral("Hersteller.txt"),
                               "id|hnr|\"hersteller\"|vonwas\r\n"
                               "1|12|\"Delta\"|1\r\n"
                               "2||\"Alpha\"|1\r\n"
                               "3||\"Beta\"|1\r\n"
                               "4|0|\"Gamma\"|1\r\n"
                               "5||\"O\"\"Brien\"|1\r\n"
                               "6||\"Epsilon\"|1\r\n"
                               "7|40|\"Kappa\"|3\r\n"
                               "8||\"-\"|1\r\n"
                               "0||\"Null\"|1\r\n");
    TabellenImport import(db());
    QCOMPARE(import.dateiImportieren(pfad, QStringLiteral("HERSTELLER")),
             TabellenImport::Importiert);
    QSqlQuery q(db());
    QVERIFY(q.exec("SELECT hersteller, hnr FROM HERSTELLER ORDER BY NR"));
    QStringList ist;
    while (q.next())
        ist.append(q.value(0).toString() + QLatin1Char('=') + q.value(1).toString());
    // Old numbers where the old list has one above 0, else above the highest
    // number in use (12 here; kind 3 does not count).
    QCOMPARE(ist, QStringList({ "Delta=12", "Alpha=7", "Beta=13", "Gamma=14", "O'Brien=8",
                                "Epsilon=15", "Kappa=40", "-=", "Null=" }));
}

void TestTabellenImport::manufacturersWithoutOldListCountAboveTheirOwn()
{
    const QString pfad = datei(QStringLiteral("Hersteller.txt"),
                               "id|hnr|hersteller|vonwas\n"
                               "1||\"Neu\"|1\n"
                               "2|5|\"Alt\"|1\n"
                               "3||\"Auch neu\"|1\n");
    TabellenImport import(db());
    QCOMPARE(import.dateiImportieren(pfad, QStringLiteral("HERSTELLER")),
             TabellenImport::Importiert);
    QCOMPARE(wert("SELECT group_concat(hnr, ',') FROM (SELECT hnr FROM HERSTELLER ORDER BY NR)")
                     .toString(),
             QStringLiteral("6,5,7"));
}

void TestTabellenImport::fullTextTableFollowsTheAppliances()
{
    QVERIFY(ausfuehren("CREATE TABLE waermedbfts(Hersteller, Typ)"));
    QVERIFY(ausfuehren("INSERT INTO waermedbfts VALUES ('Alt', 'weg')"));
    const QString pfad = datei(QStringLiteral("Waermedb.txt"),
                               "Hersteller|Typ|Leistung\n"
                               "\"Alpha\"|\"A1\"|7\n"
                               "\"Beta\"|\"B1\"|8,5\n");
    TabellenImport import(db());
    QCOMPARE(import.dateiImportieren(pfad, QStringLiteral("WAERMEDB")), TabellenImport::Importiert);
    QCOMPARE(wert("SELECT group_concat(Hersteller||'/'||Typ, ',') FROM waermedbfts").toString(),
             QStringLiteral("Alpha/A1,Beta/B1"));
}

void TestTabellenImport::finishingIndexesAndComputesCrossSectionsOnce()
{
    TabellenImport import(db());
    Protokoll protokoll(import);
    import.dateiImportieren(datei(QStringLiteral("Waermedb.txt"), "Hersteller|Typ\n\"A\"|\"1\"\n"),
                            QStringLiteral("WAERMEDB"));
    const QString bauart = datei(QStringLiteral("Bauart.txt"),
                                 "SYSNR|\"BEZEICHNUN\"|LAS_HL|LAS_NHL\n"
                                 "10|\"Zug\"|1|0\n"
                                 "11|\"Leer\"|1|0\n");
    import.dateiImportieren(bauart, QStringLiteral("BAUART"));
    import.dateiImportieren(datei(QStringLiteral("Matkennw.txt"),
                                  "MATNR|WDW|WLZ\n1|0|0,5\n2|0,7|0\n"),
                            QStringLiteral("MATKENNW"));
    import.dateiImportieren(
            datei(QStringLiteral("Querschn.txt"),
                  "SYSNR|QFORM|WEITE1|WEITE2|QFORM_S|W1_S|W2_S|S1|S2|S3|S4|S5|W1|W2|W3|W4|W5\n"
                  "10|0|200|0|1|300|0|1|40|2|0|0|20|0|30|0|0\n"
                  "11|4|300|200|1|300|0|1|0|0|0|0|20|0|0|0|0\n"),
            QStringLiteral("QUERSCHN"));
    QCOMPARE(protokoll.fehler, QStringList());
    import.abschliessen();
    QCOMPARE(wert("SELECT name FROM sqlite_master WHERE type='index' AND name='i1'").toString(),
             QStringLiteral("i1"));
    QCOMPARE(protokoll.fehler, QStringList({ "Fehler DhInnen: Leer2" }));
    QCOMPARE(wert("SELECT WdwInnen||' '||WdwAussen||' '||DickeInnen||' '||DickeAussen FROM "
                  "QUERSCHN WHERE NR=1")
                     .toString(),
             QStringLiteral("36.4643 0.7 20 30"));

    // Only BAUART again: QUERSCHN keeps its values and gets no second pass.
    QVERIFY(ausfuehren("UPDATE QUERSCHN SET WdwInnen=1"));
    import.dateiImportieren(bauart, QStringLiteral("BAUART"));
    import.abschliessen();
    QCOMPARE(wert("SELECT WdwInnen FROM QUERSCHN WHERE NR=1").toInt(), 1);
    QCOMPARE(protokoll.fehler.size(), 1);
}

QTEST_GUILESS_MAIN(TestTabellenImport)
#include "tst_tabellenimport.moc"
