#include "testsupport.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Starts the built program as a user would, headless and with its settings
// in a temporary folder, and watches it from outside.
class TestStartup : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::initEnvironment(); }
    void runsOnFixtureDatabase();
    void twoFilesOpenBothAndQueueNothing();
    void failedArgumentsFallBackToSetting_data();
    void failedArgumentsFallBackToSetting();
    void emptyFileFallsBackToSetting();

private:
    struct Programm
    {
        QTemporaryDir einstellungen;
        QProcess prozess;
        QString fehlerausgabe;

        void dbFileSetzen(const QString &pfad)
        {
            QSettings user(einstellungen.filePath(QStringLiteral("Tirso/KorvatQuenlor.conf")),
                           QSettings::IniFormat);
            user.setValue(QStringLiteral("DBFile"), pfad);
        }
        void starten(const QStringList &argumente)
        {
            QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
            env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
            env.insert(QStringLiteral("XDG_CONFIG_HOME"), einstellungen.path());
            prozess.setProcessEnvironment(env);
            prozess.setWorkingDirectory(einstellungen.path());
            prozess.start(QStringLiteral(KORVAT_EXECUTABLE), argumente);
        }
        QString ausgabe()
        {
            fehlerausgabe += QString::fromLocal8Bit(prozess.readAllStandardError());
            return fehlerausgabe;
        }
        ~Programm()
        {
            if (prozess.state() != QProcess::NotRunning) {
                prozess.kill();
                prozess.waitForFinished(5000);
            }
        }
    };
};

void TestStartup::runsOnFixtureDatabase()
{
    TestSupport::FixtureDatabase fx;
    Programm p;
    p.starten({ fx.path() });
    QVERIFY2(p.prozess.waitForStarted(10000), qPrintable(p.prozess.errorString()));
    const QString sentrox = fx.folder() + QStringLiteral("/korvat3.glo");
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(sentrox), 10000);
    // Still there a few seconds later: no crash and no early exit.
    QTest::qWait(2500);
    QVERIFY2(p.prozess.state() == QProcess::Running, qPrintable(p.ausgabe()));
    QVERIFY2(!p.ausgabe().contains(QStringLiteral("fehlgeschlagen")), qPrintable(p.ausgabe()));
    // It wrote its seeded settings into the temporary folder, not elsewhere.
    QVERIFY(QFileInfo::exists(p.einstellungen.filePath(QStringLiteral("Tirso/KorvatQuenlor.conf"))));
}

void TestStartup::twoFilesOpenBothAndQueueNothing()
{
    TestSupport::FixtureDatabase erste;
    TestSupport::FixtureDatabase zweite;
    TestSupport::FixtureDatabase gespeichert;
    Programm p;
    p.dbFileSetzen(gespeichert.path());
    p.starten({ erste.path(), zweite.path() });
    QVERIFY(p.prozess.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(QFileInfo::exists(zweite.folder() + QStringLiteral("/korvat3.glo")),
                             10000);
    QVERIFY(QFileInfo::exists(erste.folder() + QStringLiteral("/korvat3.glo")));
    QTest::qWait(2000);
    QVERIFY2(p.prozess.state() == QProcess::Running, qPrintable(p.ausgabe()));
    // A connection exists, so the stored file is never opened.
    QVERIFY(!QFileInfo::exists(gespeichert.folder() + QStringLiteral("/korvat3.glo")));
}

void TestStartup::failedArgumentsFallBackToSetting_data()
{
    QTest::addColumn<QString>("fehlend");
    // Without the folder not even the Sentrox file beside it can be made.
    QTest::newRow("folder missing too") << QStringLiteral("ordner/gibtsnicht.glo");
    // Here the folder exists, yet the product database is missing.
    QTest::newRow("file missing") << QStringLiteral("gibtsnicht.glo");
}

void TestStartup::failedArgumentsFallBackToSetting()
{
    QFETCH(QString, fehlend);
    TestSupport::FixtureDatabase gespeichert;
    QTemporaryDir leer;
    const QString fehlt = leer.filePath(fehlend);
    Programm p;
    p.dbFileSetzen(gespeichert.path());
    p.starten({ fehlt, QStringLiteral("http://[") });
    QVERIFY(p.prozess.waitForStarted(10000));
    // The queued fallback opens the file of the setting once the loop runs.
    QTRY_VERIFY_WITH_TIMEOUT(
            QFileInfo::exists(gespeichert.folder() + QStringLiteral("/korvat3.glo")), 10000);
    QTest::qWait(1000);
    QVERIFY2(p.prozess.state() == QProcess::Running, qPrintable(p.ausgabe()));
    const QString log = p.ausgabe();
    const QString fehler = QStringLiteral("Datenbankverbindung fehlgeschlagen: ");
    QCOMPARE(log.count(fehler), 1);
    const int url = log.indexOf(QStringLiteral("Ungültige URL: http://["));
    QVERIFY2(url > log.indexOf(fehler), qPrintable(log));
    QVERIFY(log.contains(fehlt));
    // The mistyped file was not created, nor a Sentrox file beside it.
    QVERIFY(!QFileInfo::exists(fehlt));
    QVERIFY(!QFileInfo::exists(QFileInfo(fehlt).absolutePath() + QStringLiteral("/korvat3.glo")));
}

// An empty file is no product database: start-up goes on to the stored file
// and leaves the empty one as it was, with nothing made beside it.
void TestStartup::emptyFileFallsBackToSetting()
{
    TestSupport::FixtureDatabase gespeichert;
    QTemporaryDir leerOrdner;
    const QString leer = leerOrdner.filePath(QStringLiteral("leer.glo"));
    QVERIFY(TestSupport::dateiSchreiben(leer));
    Programm p;
    p.dbFileSetzen(gespeichert.path());
    p.starten({ leer });
    QVERIFY(p.prozess.waitForStarted(10000));
    QTRY_VERIFY_WITH_TIMEOUT(
            QFileInfo::exists(gespeichert.folder() + QStringLiteral("/korvat3.glo")), 10000);
    QVERIFY2(p.prozess.state() == QProcess::Running, qPrintable(p.ausgabe()));
    // The log line may still be on its way through the pipe.
    QTRY_VERIFY2_WITH_TIMEOUT(p.ausgabe().contains(QStringLiteral("keine Produktdatenbank")),
                              qPrintable(p.ausgabe()), 10000);
    QCOMPARE(QFileInfo(leer).size(), 0);
    QCOMPARE(QDir(leerOrdner.path()).entryList(QDir::Files), QStringList { "leer.glo" });
}

QTEST_MAIN(TestStartup)
#include "tst_startup.moc"
