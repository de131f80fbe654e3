/*
 * Drives the window's font action and its switch for old devices by finding each QAction by name
 * and triggering it, with the font choice answered from preset fields on TestFenster. Results are
 * read back from the application font, QSettings, the Einstellungen singleton and the table
 * models. Most of that state is shared by the whole process, so init() prepares it before each
 * test or data row and cleanup() puts the font back and closes the connections afterwards.
 */
#include "einstellungen.h"
#include "testfenster.h"
#include "testsupport.h"

#include <QAction>
#include <QApplication>
#include <QHeaderView>
#include <QSettings>
#include <QTableView>
#include <QtTest>

using TestSupport::ids;

class TestFensteraktionen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void schriftWirdGespeichertUndAngewendet();
    void schriftAbbrechenAendertNichts();
    void schriftPasstHerstellerlisteAn();
    void altGeraeteZweimalUmschalten();
    void altGeraeteTextBeimStart_data();
    void altGeraeteTextBeimStart();

private:
    // Application font captured once, before a test can change it; it serves as both the expected
    // start value and the value to restore.
    QFont m_schrift;
};

void TestFensteraktionen::initTestCase()
{
    TestSupport::initEnvironment();
    m_schrift = QApplication::font();
}

void TestFensteraktionen::init()
{
    TestSupport::freshEinzelHersteller();
}

void TestFensteraktionen::cleanup()
{
    // QCOMPARE and QVERIFY leave a test function early on failure, so the font is restored here,
    // where Qt Test still gets to it.
    QApplication::setFont(m_schrift);
    TestSupport::closeConnections();
}

void TestFensteraktionen::schriftWirdGespeichertUndAngewendet()
{
    QFont gewaehlt(QStringLiteral("Sans Serif"), 23);
    gewaehlt.setItalic(true);
    // If both fonts were equal, the checks below would pass even when the action did nothing.
    QVERIFY(gewaehlt.toString() != QApplication::font().toString());
    {
        // The inner scope destroys this window before the font is reset and a second window is
        // built.
        TestFenster f;
        f.schriftBestaetigen = true;
        f.schriftAntwort = gewaehlt;
        f.kind<QAction>("actionSchrift")->trigger();
        QCOMPARE(f.schriftStarts.size(), 1);
        QCOMPARE(f.schriftStarts.first().toString(), m_schrift.toString());
        QCOMPARE(QApplication::font().toString(), gewaehlt.toString());
        QCOMPARE(QSettings().value("Font").toString(), gewaehlt.toString());
    }
    // The next start applies the stored font.
    QApplication::setFont(m_schrift);
    TestFenster neu;
    QCOMPARE(QApplication::font().toString(), gewaehlt.toString());
    // Applying the stored font at start must not ask for a font again.
    QVERIFY(neu.schriftStarts.isEmpty());
}

void TestFensteraktionen::schriftAbbrechenAendertNichts()
{
    TestFenster f;
    f.schriftBestaetigen = false;
    f.schriftAntwort = QFont(QStringLiteral("Sans Serif"), 31);
    f.kind<QAction>("actionSchrift")->trigger();
    QCOMPARE(f.schriftStarts.size(), 1);
    QCOMPARE(QApplication::font().toString(), m_schrift.toString());
    // Cancelling must leave the key absent, not write the unchanged font.
    QVERIFY(!QSettings().contains("Font"));
}

void TestFensteraktionen::schriftPasstHerstellerlisteAn()
{
    Einstellungen::instance()->einzelHerstellerModus = false;
    TestSupport::FixtureDatabase fx;
    TestFenster f;
    QVERIFY(f.oeffnen(fx.path()));
    auto *liste = f.kind<QTableView>("tableHersteller");
    const int vorher = liste->width();

    f.schriftBestaetigen = true;
    f.schriftAntwort = QFont(QStringLiteral("Sans Serif"), 30);
    f.kind<QAction>("actionSchrift")->trigger();

    const int spalte = liste->columnWidth(1);
    QVERIFY2(liste->width() > vorher, qPrintable(QString::number(liste->width())));
    // The list is sized exactly: a column of 200 and a header of 20 would require a width of 245.
    QCOMPARE(liste->width(), spalte + liste->verticalHeader()->width() + 25);
    // The column already fits its contents in the new font.
    liste->resizeColumnToContents(1);
    QCOMPARE(liste->columnWidth(1), spalte);
    QVERIFY(liste->isColumnHidden(0));
}

void TestFensteraktionen::altGeraeteZweimalUmschalten()
{
    TestSupport::FixtureDatabase fx;
    TestFenster f;
    QVERIFY(f.oeffnen(fx.path()));
    auto *aktion = f.kind<QAction>("actionAltGeraeteAnzeigen");
    auto *tabelle = f.kind<QTableView>("tableGeraete");
    // The comparison covers row order too; 25002 is the one entry that hiding removes.
    const QList<int> alle = { 25000, 25001, 25002, 100, 0 };
    QCOMPARE(ids(tabelle->model()), alle);
    QCOMPARE(aktion->text(), QStringLiteral("Alte Feuerst. verstecken"));

    aktion->trigger();
    QVERIFY(!Einstellungen::instance()->altGeraeteAnzeigen);
    QCOMPARE(ids(tabelle->model()), QList<int>({ 25000, 25001, 100, 0 }));
    QCOMPARE(aktion->text(), QStringLiteral("Alte Feuerst. anzeigen"));
    // 25000 is listed in both states, so it must be the current id after the switch.
    QCOMPARE(Einstellungen::instance()->geraetId, 25000);

    aktion->trigger();
    QVERIFY(Einstellungen::instance()->altGeraeteAnzeigen);
    QCOMPARE(ids(tabelle->model()), alle);
    QCOMPARE(aktion->text(), QStringLiteral("Alte Feuerst. verstecken"));
    // The switch is not stored.
    QVERIFY(QSettings().allKeys().filter("alt", Qt::CaseInsensitive).isEmpty());
}

void TestFensteraktionen::altGeraeteTextBeimStart_data()
{
    QTest::addColumn<bool>("anzeigen");
    QTest::addColumn<QString>("text");
    // The text names what the next trigger does, so a true flag goes with "verstecken".
    QTest::newRow("shown") << true << "Alte Feuerst. verstecken";
    QTest::newRow("hidden") << false << "Alte Feuerst. anzeigen";
}

void TestFensteraktionen::altGeraeteTextBeimStart()
{
    QFETCH(bool, anzeigen);
    QFETCH(QString, text);
    // Set before the window is constructed, because the text is checked without any trigger.
    Einstellungen::instance()->altGeraeteAnzeigen = anzeigen;
    TestFenster f;
    QCOMPARE(f.kind<QAction>("actionAltGeraeteAnzeigen")->text(), text);
}

QTEST_MAIN(TestFensteraktionen)
#include "tst_fensteraktionen.moc"
