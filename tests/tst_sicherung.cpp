/*
 * Checks backing up a database file and packing its journal, first through direct calls on
 * DatenbankSicherung and JournalArchiv, then through the actions of the main window. The direct
 * tests work on small files in a temporary folder or on a fixture database, and compare result
 * code, file content and often the whole folder listing, so that leftovers show up. The window
 * tests queue file dialog answers in TestFenster before they trigger the action, then read the
 * suggestions, warnings and hints it recorded. An empty answer queue counts as a cancel. The
 * failure tests lower the file size limit of the process for a short block and judge the outcome
 * after it is lifted.
 */
#include "datenbanksicherung.h"
#include "einstellungen.h"
#include "journalarchiv.h"
#include "testfenster.h"
#include "testsupport.h"

#include <QDate>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

#include <csignal>
#include <sys/resource.h>

namespace {

using TestSupport::dateiLesen;
using TestSupport::dateiSchreiben;

// The seed is fixed, so calls with the same size give the same bytes and a failure can be
// repeated. The content hardly compresses, which the journal tests rely on to get a large archive.
QByteArray zufallsBytes(int size)
{
    // The buffer may start uninitialised because the loop below writes all its bytes; size 0 skips
    // the loop and gives an empty array.
    QByteArray bytes(size, Qt::Uninitialized);
    QRandomGenerator generator(4711);
    for (int i = 0; i < size; ++i)
        bytes[i] = char(generator.bounded(256));
    return bytes;
}

// Hidden entries are listed too, so a temporary file with a leading dot cannot escape the
// comparison. Sorting by name lets callers compare with a fixed list, and leaving out "." and ".."
// makes an empty folder give an empty list.
QStringList dateien(const QString &folder)
{
    return QDir(folder).entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden,
                                  QDir::Name);
}

// While it lives, this process cannot write a file beyond the given size: a
// write past it fails as on a full disk.
class DateigroessenGrenze
{
public:
    // The limit holds for the whole process, not just for the code under test. Keep an instance in
    // a narrow block and prepare larger input files before it.
    explicit DateigroessenGrenze(rlim_t bytes)
    {
        getrlimit(RLIMIT_FSIZE, &m_vorher);
        // The default action of SIGXFSZ ends the process. With the signal ignored, the write
        // returns an error instead, which the tested code can handle.
        m_signal = std::signal(SIGXFSZ, SIG_IGN);
        // Starting from the old values leaves the hard limit as it was. Just the soft limit is
        // lowered, so an unprivileged process can raise it again in the destructor.
        rlimit grenze = m_vorher;
        grenze.rlim_cur = bytes;
        setrlimit(RLIMIT_FSIZE, &grenze);
    }
    ~DateigroessenGrenze()
    {
        // The limit goes back first, while the signal is still ignored. The other way round, a
        // write between the two calls could end the process.
        setrlimit(RLIMIT_FSIZE, &m_vorher);
        std::signal(SIGXFSZ, m_signal);
    }

private:
    rlimit m_vorher {};
    void (*m_signal)(int) = nullptr;
};

} // namespace

// Qt Test runs the private slots as tests in the order of declaration. A slot ending in _data
// fills the table for the test of the same name, which then runs once per row.
class TestSicherung : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::initEnvironment(); }
    void init();
    void cleanup();

    void vorschlag_data();
    void vorschlag();
    void kopieIstByteGleich_data();
    void kopieIstByteGleich();
    void vorhandenesZielWirdErsetzt();
    void datenbankSelbstWirdAbgelehnt_data();
    void datenbankSelbstWirdAbgelehnt();
    void ordnerAlsZielIstNichtLoeschbar();
    void abgebrocheneKopieHinterlaesstNichts();
    void fehlenderZielordner();

    void aktionSchlaegtDatiertenNamenVor();
    void aktionKopiertDatenbank();
    void aktionAbbrechenKopiertNichts();
    void aktionNichtLoeschbarFragtErneut();
    void aktionLehntDatenbankSelbstAb();
    void aktionMeldetFehlgeschlageneKopie();

    void journalArchiv_data();
    void journalArchiv();
    void leeresJournalGibtVierNullBytes();
    void ohneJournalKeinArchiv();
    void ohneDatenbankpfadKeinArchiv();
    void gescheitertesArchivLaesstAltesStehen();
    void aktionPacktJournal();
};

// Runs before each test function and again before each data row, so a row does not depend on what
// an earlier one left in the settings.
void TestSicherung::init()
{
    TestSupport::freshEinzelHersteller();
}

// Runs after a failed test as well. A failed QVERIFY or QCOMPARE just returns from the test
// function, so connections have to be closed here and not at the end of a test.
void TestSicherung::cleanup()
{
    TestSupport::closeConnections();
}

// The expected name puts the date as yyyyMMdd directly before the file name and keeps the folder:
// /daten/db.glo on 17 December 2026 becomes /daten/20261217db.glo.
void TestSicherung::vorschlag_data()
{
    QTest::addColumn<QString>("datenbank");
    QTest::addColumn<QDate>("datum");
    QTest::addColumn<QString>("erwartet");
    QTest::newRow("daten") << "/daten/db.glo" << QDate(2026, 12, 17)
                           << "/daten/20261217db.glo";
    // Month 1 and day 5 must be padded to 0105, otherwise the names would not sort by date.
    QTest::newRow("january") << "/a/b/korvatDB3.glo" << QDate(2027, 1, 5)
                             << "/a/b/20270105korvatDB3.glo";
    // A relative database path comes back absolute, resolved against the current folder of the
    // process.
    QTest::newRow("relative") << "sub/x.glo" << QDate(2026, 3, 9)
                              << QDir::currentPath() + "/sub/20260309x.glo";
}

void TestSicherung::vorschlag()
{
    QFETCH(QString, datenbank);
    QFETCH(QDate, datum);
    QFETCH(QString, erwartet);
    QCOMPARE(DatenbankSicherung::vorschlag(datenbank, datum), erwartet);
}

// The largest row has 5 * 524288 + 17 = 2621457 bytes. The odd 17 bytes make a copy in
// power-of-two blocks end with a short block, where a wrong length would show.
void TestSicherung::kopieIstByteGleich_data()
{
    QTest::addColumn<int>("groesse");
    QTest::newRow("empty") << 0;
    QTest::newRow("small") << 1000;
    // More than one read block.
    QTest::newRow("large") << (5 << 19) + 17;
}

void TestSicherung::kopieIstByteGleich()
{
    QFETCH(int, groesse);
    QTemporaryDir dir;
    const QString quelle = dir.filePath("db.glo");
    const QByteArray inhalt = zufallsBytes(groesse);
    QVERIFY(dateiSchreiben(quelle, inhalt));
    const QString ziel = dir.filePath("kopie.glo");
    QCOMPARE(DatenbankSicherung::erstellen(quelle, ziel), DatenbankSicherung::Erstellt);
    QCOMPARE(dateiLesen(ziel), inhalt);
    QCOMPARE(dateiLesen(quelle), inhalt);
    // The full listing shows that no temporary file stays beside the copy.
    QCOMPARE(dateien(dir.path()), QStringList({ "db.glo", "kopie.glo" }));
}

void TestSicherung::vorhandenesZielWirdErsetzt()
{
    TestSupport::FixtureDatabase fx;
    const QString ziel = fx.folder() + "/alt.glo";
    // The old content is well over 100000 bytes. Wherever it is longer than the database, writing
    // over it without truncating would leave its tail behind, and the comparison would fail.
    QVERIFY(dateiSchreiben(ziel, QByteArray("eine ältere, längere Sicherung").repeated(5000)));
    QCOMPARE(DatenbankSicherung::erstellen(fx.path(), ziel), DatenbankSicherung::Erstellt);
    QCOMPARE(dateiLesen(ziel), dateiLesen(fx.path()));
}

// The column holds a keyword, not a path, because the fixture folder is not known until the test
// itself creates it.
void TestSicherung::datenbankSelbstWirdAbgelehnt_data()
{
    QTest::addColumn<QString>("weg");
    QTest::newRow("same path") << "direct";
    QTest::newRow("dot-dot") << "dotdot";
    QTest::newRow("symlink") << "link";
}

// Three spellings of one file must be recognised as the database. Since an existing target gets
// replaced, accepting one of them would destroy the source before it is copied.
void TestSicherung::datenbankSelbstWirdAbgelehnt()
{
    QFETCH(QString, weg);
    TestSupport::FixtureDatabase fx;
    const QByteArray vorher = dateiLesen(fx.path());
    QString ziel = fx.path();
    if (weg == "dotdot") {
        // The folder has to exist, because the file system resolves "unter/.." by walking through
        // it.
        QVERIFY(QDir(fx.folder()).mkdir("unter"));
        ziel = fx.folder() + "/unter/../korvatDB3.glo";
    } else if (weg == "link") {
        ziel = fx.folder() + "/verweis.glo";
        QVERIFY(QFile::link(fx.path(), ziel));
    }
    QVERIFY(DatenbankSicherung::dieselbeDatei(fx.path(), ziel));
    QCOMPARE(DatenbankSicherung::erstellen(fx.path(), ziel),
             DatenbankSicherung::ZielIstDatenbank);
    // The refusal must come before anything is deleted: the file is still there, its bytes are
    // unchanged, and SQL still finds the 6 rows.
    QVERIFY(QFileInfo(fx.path()).isFile());
    QCOMPARE(dateiLesen(fx.path()), vorher);
    QCOMPARE(fx.scalar("SELECT count(*) FROM Geraete").toInt(), 6);
}

void TestSicherung::ordnerAlsZielIstNichtLoeschbar()
{
    TestSupport::FixtureDatabase fx;
    const QString ziel = fx.folder() + "/ordner";
    // The inner folder makes the target non-empty, so neither removing it as a file nor removing
    // it as an empty folder can succeed.
    QVERIFY(QDir(fx.folder()).mkpath("ordner/inhalt"));
    QCOMPARE(DatenbankSicherung::erstellen(fx.path(), ziel),
             DatenbankSicherung::ZielNichtLoeschbar);
    QVERIFY(QFileInfo(ziel + "/inhalt").isDir());
}

// The source has 3 MiB and the limit is 1 MiB, so both copies break off part way. One goes to a
// new name and one to an existing backup, which must survive.
void TestSicherung::abgebrocheneKopieHinterlaesstNichts()
{
    QTemporaryDir dir;
    const QString quelle = dir.filePath("db.glo");
    const QByteArray inhalt = zufallsBytes(3 << 20);
    QVERIFY(dateiSchreiben(quelle, inhalt));
    const QString neu = dir.filePath("neu.glo");
    const QString alt = dir.filePath("alt.glo");
    const QByteArray altInhalt("die Sicherung von gestern");
    QVERIFY(dateiSchreiben(alt, altInhalt));

    QString fehlerNeu;
    QString fehlerAlt;
    // Results and error texts live outside the block, so the checks run with the limit lifted.
    // Inside it, the output of a failing check could hit the limit as well.
    DatenbankSicherung::Ergebnis ergebnisNeu;
    DatenbankSicherung::Ergebnis ergebnisAlt;
    {
        DateigroessenGrenze grenze(1 << 20);
        ergebnisNeu = DatenbankSicherung::erstellen(quelle, neu, &fehlerNeu);
        ergebnisAlt = DatenbankSicherung::erstellen(quelle, alt, &fehlerAlt);
    }
    QCOMPARE(ergebnisNeu, DatenbankSicherung::Fehlgeschlagen);
    QCOMPARE(ergebnisAlt, DatenbankSicherung::Fehlgeschlagen);
    QVERIFY(!fehlerNeu.isEmpty());
    QVERIFY(!fehlerAlt.isEmpty());
    // No partial copy under either name, no leftover temporary file, and the
    // earlier backup is still whole.
    QCOMPARE(dateien(dir.path()), QStringList({ "alt.glo", "db.glo" }));
    QCOMPARE(dateiLesen(alt), altInhalt);
    QCOMPARE(dateiLesen(quelle), inhalt);
}

// A missing folder is reported as a failed copy with an error text, unlike a target that exists
// but cannot be removed, which has its own result code.
void TestSicherung::fehlenderZielordner()
{
    TestSupport::FixtureDatabase fx;
    const QString ziel = fx.folder() + "/gibtesnicht/kopie.glo";
    QString fehler;
    QCOMPARE(DatenbankSicherung::erstellen(fx.path(), ziel, &fehler),
             DatenbankSicherung::Fehlgeschlagen);
    QVERIFY(!fehler.isEmpty());
    QVERIFY(!QFileInfo::exists(ziel));
}

void TestSicherung::aktionSchlaegtDatiertenNamenVor()
{
    TestSupport::FixtureDatabase fx;
    TestFenster f;
    QVERIFY(f.oeffnen(fx.path()));
    // The date is taken before and after the action, and both names are accepted, so the test also
    // passes when midnight falls in between.
    const QDate vorher = QDate::currentDate();
    f.kind<QAction>("actionSicherungErstellen")->trigger();
    const QDate nachher = QDate::currentDate();
    QCOMPARE(f.sicherungsVorschlaege.size(), 1);
    const QStringList erlaubt = {
        fx.folder() + "/" + vorher.toString("yyyyMMdd") + "korvatDB3.glo",
        fx.folder() + "/" + nachher.toString("yyyyMMdd") + "korvatDB3.glo",
    };
    QVERIFY2(erlaubt.contains(f.sicherungsVorschlaege.first()),
             qPrintable(f.sicherungsVorschlaege.first()));
}

void TestSicherung::aktionKopiertDatenbank()
{
    TestSupport::FixtureDatabase fx;
    TestFenster f;
    QVERIFY(f.oeffnen(fx.path()));
    const QString ziel = fx.folder() + "/sicherung.glo";
    f.sicherungsAntworten = QStringList({ ziel });
    f.kind<QAction>("actionSicherungErstellen")->trigger();
    QCOMPARE(f.sicherungsVorschlaege.size(), 1);
    QCOMPARE(dateiLesen(ziel), dateiLesen(fx.path()));
    // Without this, two failed reads that both return nothing would compare as equal.
    QVERIFY(!dateiLesen(ziel).isEmpty());
    QVERIFY(f.warnungen.isEmpty());
    QVERIFY(f.hinweise.isEmpty());
}

// No answer is queued, so the file dialog is cancelled. The action still asks once, but creates no
// file and reports nothing.
void TestSicherung::aktionAbbrechenKopiertNichts()
{
    TestSupport::FixtureDatabase fx;
    TestFenster f;
    QVERIFY(f.oeffnen(fx.path()));
    const QStringList vorher = dateien(fx.folder());
    f.kind<QAction>("actionSicherungErstellen")->trigger();
    QCOMPARE(f.sicherungsVorschlaege.size(), 1);
    QCOMPARE(dateien(fx.folder()), vorher);
    QVERIFY(f.warnungen.isEmpty());
    QVERIFY(f.hinweise.isEmpty());
}

// The first answer is a folder that cannot be deleted, the second a usable name. The action has to
// report the first, ask again with it as the suggestion, and then finish the copy with the second.
void TestSicherung::aktionNichtLoeschbarFragtErneut()
{
    TestSupport::FixtureDatabase fx;
    TestFenster f;
    QVERIFY(f.oeffnen(fx.path()));
    const QString gesperrt = fx.folder() + "/gesperrt.glo";
    QVERIFY(QDir(fx.folder()).mkpath("gesperrt.glo/inhalt"));
    const QString ziel = fx.folder() + "/zweiter.glo";
    f.sicherungsAntworten = QStringList({ gesperrt, ziel });
    f.kind<QAction>("actionSicherungErstellen")->trigger();

    // TestFenster records a message as title and text joined by "|", so this compares both at
    // once.
    QCOMPARE(f.hinweise,
             QStringList({ "Löschen|Datei <b>" + gesperrt + "</b> konnte nicht gelöscht werden!" }));
    QCOMPARE(f.sicherungsVorschlaege.size(), 2);
    QCOMPARE(f.sicherungsVorschlaege.at(1), gesperrt);
    QVERIFY(QFileInfo(gesperrt + "/inhalt").isDir());
    QCOMPARE(dateiLesen(ziel), dateiLesen(fx.path()));
    QVERIFY(f.warnungen.isEmpty());
}

void TestSicherung::aktionLehntDatenbankSelbstAb()
{
    TestSupport::FixtureDatabase fx;
    TestFenster f;
    QVERIFY(f.oeffnen(fx.path()));
    const QByteArray vorher = dateiLesen(fx.path());
    // The "/./" makes the path differ as text from the opened one. A plain string comparison would
    // miss that it is the same file.
    const QString umweg = fx.folder() + "/./korvatDB3.glo";
    f.sicherungsAntworten = QStringList({ umweg });
    f.kind<QAction>("actionSicherungErstellen")->trigger();

    QCOMPARE(f.warnungen.size(), 1);
    QVERIFY2(f.warnungen.first().contains(umweg), qPrintable(f.warnungen.first()));
    QVERIFY(f.warnungen.first().contains("geöffnete Datenbank"));
    // Asked again, at the refused name; the answer then is a cancel.
    QCOMPARE(f.sicherungsVorschlaege.size(), 2);
    QCOMPARE(f.sicherungsVorschlaege.at(1), umweg);
    QCOMPARE(dateiLesen(fx.path()), vorher);
    // The live connection still works on the same file.
    QSqlQuery query(korvatDb());
    QVERIFY(query.exec("SELECT count(*) FROM Werte") && query.next());
    QCOMPARE(query.value(0).toInt(), 8);
    QVERIFY(f.hinweise.isEmpty());
}

void TestSicherung::aktionMeldetFehlgeschlageneKopie()
{
    TestSupport::FixtureDatabase fx;
    TestFenster f;
    QVERIFY(f.oeffnen(fx.path()));
    const QString ziel = fx.folder() + "/fehlt/sicherung.glo";
    // The second answer is bait. A failed copy ends the action, in contrast to a refused or
    // undeletable target, so this name must not be asked for or written.
    f.sicherungsAntworten = QStringList({ ziel, fx.folder() + "/nicht gefragt.glo" });
    f.kind<QAction>("actionSicherungErstellen")->trigger();

    QCOMPARE(f.warnungen.size(), 1);
    QVERIFY(f.warnungen.first().startsWith("Sicherung erstellen|"));
    QVERIFY2(f.warnungen.first().contains(ziel), qPrintable(f.warnungen.first()));
    QVERIFY(f.warnungen.first().contains("nicht erstellt"));
    QCOMPARE(f.sicherungsVorschlaege.size(), 1);
    QVERIFY(!QFileInfo::exists(ziel));
    QVERIFY(!QFileInfo::exists(fx.folder() + "/nicht gefragt.glo"));
}

// The rows differ in how well they compress: a single short line, 300 repeated lines, and random
// bytes that hardly shrink.
void TestSicherung::journalArchiv_data()
{
    QTest::addColumn<QByteArray>("journal");
    QTest::newRow("one line") << QByteArray("UPDATE werte SET dinplus=1 WHERE werteid=70000;\n");
    QTest::newRow("text") << QByteArray("INSERT INTO Werte VALUES (1,'Grüße');\n").repeated(300);
    QTest::newRow("random") << zufallsBytes(70000);
}

void TestSicherung::journalArchiv()
{
    QFETCH(QByteArray, journal);
    QTemporaryDir dir;
    const QString db = dir.filePath("korvatDB3.glo");
    QVERIFY(dateiSchreiben(dir.filePath("journal.sql"), journal));
    // An older archive is put in place first, so the test also covers its replacement.
    QVERIFY(dateiSchreiben(dir.filePath("journal.zip"), QByteArray("ein altes, anderes Archiv")));
    QVERIFY(JournalArchiv::packen(db));

    const QByteArray archiv = dateiLesen(dir.filePath("journal.zip"));
    // The checks below read a four-byte length and then the start of the stream, so a shorter
    // archive has to stop the test here.
    QVERIFY(archiv.size() > 4);
    // qCompress puts the uncompressed length in front as a big-endian 32-bit number. For the 70000
    // random bytes that is 00 01 11 70 in hexadecimal.
    QCOMPARE(qFromBigEndian<quint32>(archiv.constData()), quint32(journal.size()));
    // One zlib stream: the header says deflate, level 9 marks the best compression.
    QCOMPARE(quint8(archiv.at(4)), quint8(0x78));
    QCOMPARE(quint8(archiv.at(5)), quint8(0xda));
    QCOMPARE(qUncompress(archiv), journal);
    QCOMPARE(archiv, qCompress(journal, 9));
    // Packing reads the journal but leaves it in place.
    QCOMPARE(dateiLesen(dir.filePath("journal.sql")), journal);
}

// For an empty journal the archive is just the length field, 0 in four bytes, with no zlib stream
// after it. This counts as success, whereas a missing journal gives false.
void TestSicherung::leeresJournalGibtVierNullBytes()
{
    QTemporaryDir dir;
    QVERIFY(dateiSchreiben(dir.filePath("journal.sql"), QByteArray()));
    QVERIFY(JournalArchiv::packen(dir.filePath("db.glo")));
    QCOMPARE(dateiLesen(dir.filePath("journal.zip")), QByteArray(4, '\0'));
    QVERIFY(QFileInfo::exists(dir.filePath("journal.sql")));
}

void TestSicherung::ohneJournalKeinArchiv()
{
    QTemporaryDir dir;
    QVERIFY(!JournalArchiv::packen(dir.filePath("db.glo")));
    QCOMPARE(dateien(dir.path()), QStringList());
    // An earlier archive is not touched either.
    QVERIFY(dateiSchreiben(dir.filePath("journal.zip"), QByteArray("alt")));
    QVERIFY(!JournalArchiv::packen(dir.filePath("db.glo")));
    QCOMPARE(dateiLesen(dir.filePath("journal.zip")), QByteArray("alt"));
}

void TestSicherung::ohneDatenbankpfadKeinArchiv()
{
    // An empty path must not be taken as the current folder.
    QTemporaryDir dir;
    const QString vorher = QDir::currentPath();
    // The current folder is made one that does contain a journal. If an empty path were resolved
    // against it, packing would succeed and the test would notice.
    QVERIFY(QDir::setCurrent(dir.path()));
    QVERIFY(dateiSchreiben(dir.filePath("journal.sql"), QByteArray("x;\n")));
    const bool gepackt = JournalArchiv::packen(QString());
    // The old folder is restored before the checks, because a failing one returns at once and
    // would leave later tests in a deleted folder.
    QDir::setCurrent(vorher);
    QVERIFY(!gepackt);
    QVERIFY(!QFileInfo::exists(dir.filePath("journal.zip")));
}

void TestSicherung::gescheitertesArchivLaesstAltesStehen()
{
    QTemporaryDir dir;
    // Random bytes do not compress: the archive outgrows the limit.
    QVERIFY(dateiSchreiben(dir.filePath("journal.sql"), zufallsBytes(2 << 20)));
    const QByteArray alt = qCompress(QByteArray("UPDATE a SET b=1;\n"), 9);
    QVERIFY(dateiSchreiben(dir.filePath("journal.zip"), alt));
    // Starting with true means the check below can only pass if packen really returned false.
    bool gepackt = true;
    {
        DateigroessenGrenze grenze(1 << 20);
        gepackt = JournalArchiv::packen(dir.filePath("db.glo"));
    }
    QVERIFY(!gepackt);
    QCOMPARE(dateiLesen(dir.filePath("journal.zip")), alt);
    // The listing also rules out a partly written temporary archive.
    QCOMPARE(dateien(dir.path()), QStringList({ "journal.sql", "journal.zip" }));
}

void TestSicherung::aktionPacktJournal()
{
    TestSupport::FixtureDatabase fx;
    TestFenster f;
    QVERIFY(f.oeffnen(fx.path()));
    const QByteArray journal("DELETE FROM Werte WHERE WerteId=500;\n");
    // The journal is written after the window has opened, directly beside the database, where the
    // action looks for it.
    QVERIFY(dateiSchreiben(fx.folder() + "/journal.sql", journal));
    QVERIFY(f.aufrufen("on_actionUpdate_vorbereiten_triggered"));
    QCOMPARE(qUncompress(dateiLesen(fx.folder() + "/journal.zip")), journal);
    QCOMPARE(dateiLesen(fx.folder() + "/journal.sql"), journal);
    QVERIFY(f.warnungen.isEmpty());
}

// Provides main with a QApplication, which the window tests need. The moc output is included below
// because the Q_OBJECT class is defined in this source file and not in a header.
QTEST_MAIN(TestSicherung)
#include "tst_sicherung.moc"
