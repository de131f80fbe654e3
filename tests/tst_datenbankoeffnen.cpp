/*
 * Checks how the main window reacts to a database file it can't use. Two ways in are covered:
 * openDataBase, which takes a path and returns a QSqlError, and addConnection, which starts from
 * the path in the DBFile setting and may ask for another file. Each test gets its own TestFenster,
 * which supplies the dialog answer in advance, counts dialogs and collects warnings. An external
 * SQLite shell prepares odd schemas and holds the lock, so those conditions come from outside the
 * tested process.
 */
#include "einstellungen.h"
#include "mainwindow.h"
#include "testfenster.h"
#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

namespace {

// A file that can't be opened yields "fehlt" and an empty one yields an empty array, so comparing
// two calls also notices a file that has vanished.
QByteArray inhalt(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("fehlt");
}

} // namespace

// Opening files that are no product database: each is a failure with a
// German message naming what is wrong, and nothing is created or changed.
class TestDatenbankOeffnen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();

    void noProductDatabase_data();
    void noProductDatabase();
    void lockedDatabaseIsReportedAsLocked();
    void startUpOffersAnotherFileForAnEmptyOne();
    void unopenableSentroxKeepsTheProductDatabase();
};

void TestDatenbankOeffnen::initTestCase()
{
    TestSupport::initEnvironment();
}

void TestDatenbankOeffnen::init()
{
    TestSupport::freshEinzelHersteller();
}

void TestDatenbankOeffnen::noProductDatabase_data()
{
    QTest::addColumn<QString>("schema");
    QTest::addColumn<QString>("fehlend");
    // The null schema skips the shell run in the test, which leaves the file at zero bytes.
    QTest::newRow("empty file") << QString() << "Hersteller, Geraete, Werte";
    QTest::newRow("other tables") << "CREATE TABLE Notizen (Text TEXT);"
                                     "INSERT INTO Notizen VALUES ('x');"
                                  << "Hersteller, Geraete, Werte";
    // The two tables present are spelled hersteller and GERAETE, so the lookup has to ignore case;
    // Werte is the name expected in the message.
    QTest::newRow("values missing") << "CREATE TABLE hersteller (Id INTEGER);"
                                       "CREATE TABLE GERAETE (TirsoId INTEGER);"
                                    << "Werte";
}

void TestDatenbankOeffnen::noProductDatabase()
{
    QFETCH(QString, schema);
    QFETCH(QString, fehlend);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("korvatDB3.glo"));
    QVERIFY(TestSupport::dateiSchreiben(path));
    if (!schema.isEmpty()) {
        QProcess shell;
        shell.start(TestSupport::sqliteShell(), { path, schema });
        QVERIFY(shell.waitForFinished(30000));
        QCOMPARE(shell.exitCode(), 0);
    }
    const QByteArray vorher = inhalt(path);

    TestFenster f;
    const QSqlError fehler = f->openDataBase(path);
    QVERIFY(fehler.type() != QSqlError::NoError);
    QVERIFY2(fehler.text().contains(QStringLiteral("keine Produktdatenbank")),
             qPrintable(fehler.text()));
    QVERIFY2(fehler.text().contains(fehlend), qPrintable(fehler.text()));
    QVERIFY(fehler.text().contains(path));
    // A failed open must also take its named connection away again, not just report the error.
    QVERIFY(!QSqlDatabase::contains(QStringLiteral("Korvat")));
    // Nothing created or changed: not in the file, not beside it.
    QCOMPARE(inhalt(path), vorher);
    // The listing would also show a journal or a second database left next to the file.
    QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList { "korvatDB3.glo" });
}

void TestDatenbankOeffnen::lockedDatabaseIsReportedAsLocked()
{
    TestSupport::FixtureDatabase fx;
    const QString path = fx.path();
    // The fixture's own connection is closed first so that it can't get in the way of the shell's
    // exclusive lock.
    fx.db().close();
    // Another program holds the file in a write transaction until told otherwise.
    QProcess sperre;
    sperre.start(TestSupport::sqliteShell(), { path });
    QVERIFY(sperre.waitForStarted(10000));
    // The SELECT serves as a signal: its output can only appear after BEGIN EXCLUSIVE has run, so
    // reading "gesperrt" means the lock is held.
    sperre.write("BEGIN EXCLUSIVE;\nSELECT 'gesperrt';\n");
    QByteArray ausgabe;
    while (!ausgabe.contains("gesperrt") && sperre.waitForReadyRead(10000))
        ausgabe += sperre.readAllStandardOutput();
    QVERIFY2(ausgabe.contains("gesperrt"), sperre.readAllStandardError().constData());

    TestFenster f;
    const QSqlError fehler = f->openDataBase(path);
    // The lock is released before the result is checked, because a failing QVERIFY leaves the
    // function at once; the final open needs the file free as well.
    sperre.write("COMMIT;\n");
    sperre.closeWriteChannel();
    QVERIFY(sperre.waitForFinished(10000));

    QVERIFY(fehler.type() != QSqlError::NoError);
    QVERIFY2(fehler.text().startsWith(QStringLiteral("Datenbank ist gesperrt: ")),
             qPrintable(fehler.text()));
    QVERIFY(fehler.text().contains(path));
    QVERIFY(!fehler.text().contains(QStringLiteral("keine SQLite-Datenbank")));
    QVERIFY(!QSqlDatabase::contains(QStringLiteral("Korvat")));
    // Once the other program lets go, the file opens.
    QVERIFY(f.oeffnen(path));
}

void TestDatenbankOeffnen::startUpOffersAnotherFileForAnEmptyOne()
{
    TestSupport::FixtureDatabase fx;
    QTemporaryDir dir;
    const QString leer = dir.filePath(QStringLiteral("leer.glo"));
    QVERIFY(TestSupport::dateiSchreiben(leer));
    // addConnection takes its path from this setting, so it has to be written before the call.
    QSettings().setValue(QStringLiteral("DBFile"), leer);
    TestFenster f;
    f.dialogAntwort = fx.path();
    f->addConnection();
    QCOMPARE(f.dialoge, 1);
    QVERIFY2(f.warnungen.isEmpty(), qPrintable(f.warnungen.join('\n')));
    QCOMPARE(korvatDb().databaseName(), fx.path());
    // Still zero bytes: the rejected file was not turned into a database on the way.
    QCOMPARE(QFileInfo(leer).size(), 0);
}

void TestDatenbankOeffnen::unopenableSentroxKeepsTheProductDatabase()
{
    TestSupport::FixtureDatabase fx;
    // A folder in the way stands for any reason the file cannot be made.
    QVERIFY(QDir(fx.folder()).mkdir(QStringLiteral("korvat3.glo")));
    QSettings().setValue(QStringLiteral("DBFile"), fx.path());
    TestFenster f;
    // This path doesn't exist and would be of no use as an answer; the count of 0 below shows that
    // no dialog asked for it.
    f.dialogAntwort = QStringLiteral("/gibt/es/nicht.glo");
    f->addConnection();
    QCOMPARE(f.dialoge, 0);
    QCOMPARE(f.warnungen.size(), 1);
    const QString warnung = f.warnungen.first();
    QVERIFY2(warnung.startsWith(QStringLiteral("Datenbank Fehler|Die Sentrox-Datenbank")),
             qPrintable(warnung));
    QVERIFY(warnung.contains(fx.folder() + QStringLiteral("/korvat3.glo")));
    QVERIFY(!warnung.contains(QStringLiteral("Datenbank konnte nicht geöffnet werden")));
    QVERIFY(korvatDb().isOpen());
    QCOMPARE(korvatDb().databaseName(), fx.path());
    // The failure of the second database must not cost the user the remembered product database.
    QCOMPARE(QSettings().value(QStringLiteral("DBFile")).toString(), fx.path());
}

QTEST_MAIN(TestDatenbankOeffnen)
#include "tst_datenbankoeffnen.moc"
