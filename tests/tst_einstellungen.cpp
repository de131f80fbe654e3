/*
 * Checks the shared settings object and the helpers around it: loading from three stores, seeding
 * of editor parameters, the SQL journal, free ids, copying of records, number formatting and
 * icons. Settings tests empty the stores, write some keys, restart the object and compare its
 * fields. Database tests make fresh settings first and then a FixtureDatabase, whose folder also
 * receives the journal. The object is one per process and carries state such as the manufacturer
 * id from call to call, so tests that depend on it build their own starting point.
 */
#include "einstellungen.h"
#include "hilfsfunktionen.h"
#include "sqltext.h"
#include "testsupport.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QImage>
#include <QSettings>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// The expected default column lists are written out here instead of being taken from the settings
// code, so a changed default makes a test fail.
const QString kWerteFelder = QStringLiteral(
        "WERTEID,GERAET,BEMERKUNG,BILDID,OPT_KAT,BRST,DBGESCH,DBTEILLAST,DBOFFEN,KEINKZ,WLO,"
        "WLO2G,ZWSH,HYP,MEHRFACHBELEG,M,TW,PW,CO2,DHNHF,STUTZENLISTE,QN,QF,QHE,QW,QFR,V_LUFT,"
        "PWMAX,ABSTANDHK,ABSTANDSTB,ULGITTERVBL,ZUGITTER");
const QString kGeraeteFelder = QStringLiteral(
        "TIRSOID,HRSTID,TYP1,TYP2,TYP3,VARIANTE,TYP,TYPZUSATZ,FLAG_M,FLAG_R,AACHEN,DUSSELDORF,"
        "O_15A,CH_LRV11,CEZEICHEN,DINPLUS,RAUMLUFTUNABHENGIG,BREITE,TIEFE,HOEHE,DHA,NORMTYPPR,"
        "PRUEFSTELLE,PRUEFSTELLENR,DINPLUSREGNR,A_FR");

// A file opened in text mode gets CR LF for each line feed on Windows and a plain LF elsewhere.
// Tests that read the journal as raw bytes need the matching form.
QString lineEnd()
{
#ifdef Q_OS_WIN
    return QStringLiteral("\r\n");
#else
    return QStringLiteral("\n");
#endif
}

// The three stores as the settings object opens them.
QSettings *systemStore()
{
    return new QSettings(QSettings::SystemScope, QStringLiteral("Tirso"),
                         QStringLiteral("KorvatQuenlor"));
}
QSettings *productStore()
{
    return new QSettings(QSettings::SystemScope, QStringLiteral("Tirso"),
                         QStringLiteral("korvat"));
}
// With fallbacks on, as here, a key missing from the user store is also looked up in the system
// store of the same two names. A value read through this object can therefore come from there.
QSettings *userStore()
{
    return new QSettings(QSettings::UserScope, QStringLiteral("Tirso"),
                         QStringLiteral("KorvatQuenlor"));
}

// No settings object and no stored settings: what a first start finds.
void emptyStores()
{
    // instance() builds the object if there is none, and building it seeds the user store. The
    // folders are therefore removed after the delete; the other way round, fresh seeds could be
    // left behind.
    delete Einstellungen::instance();
    QDir(TestSupport::settingsFolder() + QStringLiteral("/user")).removeRecursively();
    QDir(TestSupport::settingsFolder() + QStringLiteral("/system")).removeRecursively();
}

// A new settings object built from whatever the stores hold now.
Einstellungen *restart()
{
    delete Einstellungen::instance();
    return Einstellungen::instance();
}

// Opens the store anew on each call, so the result shows what is stored at that moment and not
// what the settings object remembers.
QStringList combospinKeys()
{
    QScopedPointer<QSettings> user(userStore());
    user->beginGroup(QStringLiteral("Combospins"));
    return user->childKeys();
}

// A missing key gives an invalid QVariant, which lets a test tell a removed parameter from an
// empty one.
QVariant combospin(const QString &key)
{
    QScopedPointer<QSettings> user(userStore());
    user->beginGroup(QStringLiteral("Combospins"));
    return user->value(key);
}

} // namespace

// There is no init() or cleanup() here. Tests that need a known state call emptyStores() or
// TestSupport::freshEinstellungen() themselves, and those that touch global state such as the
// locale or the current folder put it back.
class TestEinstellungen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::initEnvironment(); }

    void defaultsOfEmptyStores();
    void filledStores();
    void picturesFolderFollowsKorvatPfad();
    void columnListsBeginWithFixedColumns_data();
    void columnListsBeginWithFixedColumns();
    void standardEntry_data();
    void standardEntry();
    void instanceIsOne();
    void idRanges();

    void seedsOnFirstStart_data();
    void seedsOnFirstStart();
    void seedsOnlyOnce();
    void seedsReplaceTunedFieldsWhenMarkerMissing();
    void markerAloneStopsSeeding();

    void journalEntry_data();
    void journalEntry();
    void journalRefusesNul();
    void journalAppendsInOrder();
    void journalEncoding();
    void journalSilentCases_data();
    void journalSilentCases();

    void idPool();
    void freieId_data();
    void freieId();
    void freieIdWithoutPool();
    void duplicateKeepsEveryValue_data();
    void duplicateKeepsEveryValue();
    void duplicateJournalsInsert();
    void duplicateNullStaysNull();
    void duplicateFailures();
    void aufsatzCache();

    void formatDouble_data();
    void formatDouble();
    void formatDoubleIgnoresLocale();
    void contextMenuIcon_data();
    void contextMenuIcon();
    void iconsInResources_data();
    void iconsInResources();
};

// ---- settings --------------------------------------------------------------

void TestEinstellungen::defaultsOfEmptyStores()
{
    emptyStores();
    Einstellungen *e = Einstellungen::instance();
    // With no product folder stored, the paths start from a fixed folder. filledStores() shows the
    // same "images4" ending below a stored "Pfad".
    QCOMPARE(e->bilderPfad, QStringLiteral("C:/KORVAT/images4"));
    QCOMPARE(e->translatorDatei, QStringLiteral("C:/KORVAT/qt_de.qm"));
    QCOMPARE(e->styleSheet, QStringLiteral("QAbstractItemView {selection-color: black; "
                                           "selection-background-color: lightBlue}"));
    QCOMPARE(e->dbDatei, QStringLiteral("C:/Users/Public/Tirso/Korvat/korvatDB3.glo"));
    QCOMPARE(e->werteFelder, kWerteFelder);
    QCOMPARE(e->geraeteFelder, kGeraeteFelder);
    // An entry of these lists is a name, a "#" and the columns. As nothing is stored, the list
    // holds just the "Standard" entry made from the default columns.
    QCOMPARE(e->werteFelderList, QStringList { QStringLiteral("Standard#") + kWerteFelder });
    QCOMPARE(e->geraeteFelderList, QStringList { QStringLiteral("Standard#") + kGeraeteFelder });
    QVERIFY(e->suchBegriffeGeraete.isEmpty());
    QVERIFY(e->suchBegriffeWerte.isEmpty());
    QVERIFY(e->suchBegriffeAll.isEmpty());

    // -1 stands for "nothing chosen" in these ids. freieId() treats it like a manufacturer without
    // an id range and searches from 1.
    QCOMPARE(e->herstellerId, -1);
    QCOMPARE(e->geraetId, -1);
    QCOMPARE(e->frHerstellerId, -1);
    QCOMPARE(e->gliedId, -1);
    QCOMPARE(e->nhfQuelleWerteId, -1);
    QCOMPARE(e->sqlFehler, false);
    QCOMPARE(e->einzelHerstellerModus, false);
    QCOMPARE(e->erfassdatumAuto, true);
    QCOMPARE(e->altGeraeteAnzeigen, true);
    QVERIFY(e->kopierteWerte.isEmpty());
    QVERIFY(e->kopierteGeraete.isEmpty());
    QVERIFY(e->kopierteFeuerraeume.isEmpty());
    QVERIFY(e->filterWerte.isEmpty());
    QVERIFY(e->filterGeraete.isEmpty());
    QVERIFY(e->filterAll.isEmpty());
    QVERIFY(e->fehlerSql.isEmpty());
    QVERIFY(e->aufsatzCache.isEmpty());
}

void TestEinstellungen::filledStores()
{
    emptyStores();
    {
        // The three stores are filled inside a block so that they are written and closed before
        // restart() reads them.
        QScopedPointer<QSettings> product(productStore());
        product->setValue(QStringLiteral("Pfad"), QStringLiteral("/opt/korvat"));
        // The data folder gives the database path as long as the system store has no "DBFile":
        // "/daten" becomes "/daten/korvatDB3.glo".
        product->setValue(QStringLiteral("Einstellungen/WDBDir"), QStringLiteral("/daten"));
        QScopedPointer<QSettings> system(systemStore());
        // A stored translator file wins over the one derived from the product folder, which would
        // be "/opt/korvat/qt_de.qm".
        system->setValue(QStringLiteral("Translator"), QStringLiteral("/opt/tr/de.qm"));
        system->setValue(QStringLiteral("StyleSheet"), QStringLiteral("QWidget {color: red}"));
        QScopedPointer<QSettings> user(userStore());
        user->setValue(QStringLiteral("werteFelder"), QStringLiteral("WERTEID,GERAET,TW"));
        user->setValue(QStringLiteral("werteFelderList"),
                       QStringList { QStringLiteral("Kurz#WERTEID,GERAET,TW"),
                                     QStringLiteral("Lang#WERTEID,GERAET,TW,PW") });
        user->setValue(QStringLiteral("geraeteFelder"), QStringLiteral("TIRSOID,HRSTID,TYP"));
        user->setValue(QStringLiteral("geraeteFelderList"),
                       QStringList { QStringLiteral("Typen#TIRSOID,HRSTID,TYP1") });
        user->setValue(QStringLiteral("suchBegriffeGeraete"),
                       QStringList { QStringLiteral("Aura"), QStringLiteral("Boreas") });
        user->setValue(QStringLiteral("suchBegriffeWerte"), QStringList { QStringLiteral("Nenn") });
        user->setValue(QStringLiteral("suchBegriffeAll"),
                       QStringList { QStringLiteral("TW>300"), QStringLiteral("QN<5") });
    }
    Einstellungen *e = restart();
    QCOMPARE(e->bilderPfad, QStringLiteral("/opt/korvat/images4"));
    QCOMPARE(e->translatorDatei, QStringLiteral("/opt/tr/de.qm"));
    QCOMPARE(e->styleSheet, QStringLiteral("QWidget {color: red}"));
    // Without "DBFile" in the system store the data folder names the file.
    QCOMPARE(e->dbDatei, QStringLiteral("/daten/korvatDB3.glo"));
    QCOMPARE(e->werteFelder, QStringLiteral("WERTEID,GERAET,TW"));
    // "Kurz" already holds exactly the loaded columns, so no "Standard" entry is added. The
    // appliance list below has no such entry, since TYP1 is not TYP, and therefore gets one at its
    // end.
    QCOMPARE(e->werteFelderList, (QStringList { QStringLiteral("Kurz#WERTEID,GERAET,TW"),
                                               QStringLiteral("Lang#WERTEID,GERAET,TW,PW") }));
    QCOMPARE(e->geraeteFelder, QStringLiteral("TIRSOID,HRSTID,TYP"));
    QCOMPARE(e->geraeteFelderList,
             (QStringList { QStringLiteral("Typen#TIRSOID,HRSTID,TYP1"),
                            QStringLiteral("Standard#TIRSOID,HRSTID,TYP") }));
    QCOMPARE(e->suchBegriffeGeraete,
             (QStringList { QStringLiteral("Aura"), QStringLiteral("Boreas") }));
    QCOMPARE(e->suchBegriffeWerte, QStringList { QStringLiteral("Nenn") });
    QCOMPARE(e->suchBegriffeAll,
             (QStringList { QStringLiteral("TW>300"), QStringLiteral("QN<5") }));

    {
        QScopedPointer<QSettings> system(systemStore());
        // With both sources present, "DBFile" of the system store beats the data folder that is
        // still stored from the first part.
        system->setValue(QStringLiteral("DBFile"), QStringLiteral("/anders/produkt.glo"));
    }
    e = restart();
    QCOMPARE(e->dbDatei, QStringLiteral("/anders/produkt.glo"));
    // "DBFile" of the user store is the window's business, not the object's.
    {
        QScopedPointer<QSettings> system(systemStore());
        // The system key has to go first. If it stayed, the object would still report
        // "/anders/produkt.glo" and the test could not tell whether the user key is ignored.
        system->remove(QStringLiteral("DBFile"));
        QScopedPointer<QSettings> user(userStore());
        user->setValue(QStringLiteral("DBFile"), QStringLiteral("/user/eigen.glo"));
    }
    e = restart();
    QCOMPARE(e->dbDatei, QStringLiteral("/daten/korvatDB3.glo"));
}

// Each row gives a stored list and the list after loading, for values and appliances. The two
// fixed columns move to the front in their fixed order, and the other columns keep theirs:
// "BILDID,WERTEID,GERAET,TW" becomes "WERTEID,GERAET,BILDID,TW".
void TestEinstellungen::columnListsBeginWithFixedColumns_data()
{
    QTest::addColumn<QString>("werte");
    QTest::addColumn<QString>("werteRepariert");
    QTest::addColumn<QString>("geraete");
    QTest::addColumn<QString>("geraeteRepariert");
    QTest::newRow("picture first") << "BILDID,WERTEID,GERAET,TW" << "WERTEID,GERAET,BILDID,TW"
                                   << "TYP1,TIRSOID,HRSTID" << "TIRSOID,HRSTID,TYP1";
    QTest::newRow("fixed columns missing") << "TW,PW" << "WERTEID,GERAET,TW,PW"
                                           << "TYP" << "TIRSOID,HRSTID,TYP";
    QTest::newRow("second fixed column missing") << "WERTEID,TW" << "WERTEID,GERAET,TW"
                                                 << "TIRSOID,TYP" << "TIRSOID,HRSTID,TYP";
    // Repeats are dropped whatever their case. From "GERAET,WERTEID,TW,werteid" all three fixed
    // names are taken out, TW is left, and the pair goes in front of it.
    QTest::newRow("swapped, once each") << "GERAET,WERTEID,TW,werteid" << "WERTEID,GERAET,TW"
                                        << "HRSTID,TIRSOID" << "TIRSOID,HRSTID";
    // A list that already begins properly is kept as it is spelled; the names are not turned into
    // upper case.
    QTest::newRow("other case is fine") << "werteid,Geraet,TW" << "werteid,Geraet,TW"
                                        << "tirsoid,hrstid,TYP" << "tirsoid,hrstid,TYP";
    // A stored empty list is not the same as a missing one. It yields just the two fixed columns,
    // while a missing key gives the long default list.
    QTest::newRow("empty") << "" << "WERTEID,GERAET" << "" << "TIRSOID,HRSTID";
}

// Every model takes column 0 as the record id: a stored list that begins
// otherwise would send edits into other records.
void TestEinstellungen::columnListsBeginWithFixedColumns()
{
    QFETCH(QString, werte);
    QFETCH(QString, werteRepariert);
    QFETCH(QString, geraete);
    QFETCH(QString, geraeteRepariert);
    emptyStores();
    {
        QScopedPointer<QSettings> user(userStore());
        user->setValue(QStringLiteral("werteFelder"), werte);
        user->setValue(QStringLiteral("geraeteFelder"), geraete);
    }
    Einstellungen *e = restart();
    QCOMPARE(e->werteFelder, werteRepariert);
    QCOMPARE(e->geraeteFelder, geraeteRepariert);
    // No named lists are stored here, so the "Standard" entry is made on loading. It has to carry
    // the repaired columns, or choosing it would bring the bad order back.
    QCOMPARE(e->werteFelderList, QStringList { QStringLiteral("Standard#") + werteRepariert });
    QCOMPARE(e->geraeteFelderList,
             QStringList { QStringLiteral("Standard#") + geraeteRepariert });
}

void TestEinstellungen::picturesFolderFollowsKorvatPfad()
{
    emptyStores();
    {
        QScopedPointer<QSettings> product(productStore());
        product->setValue(QStringLiteral("Pfad"), QStringLiteral("/opt/korvat"));
        QScopedPointer<QSettings> system(systemStore());
        system->setValue(QStringLiteral("korvatPfad"), QStringLiteral("/srv/bilder"));
    }
    Einstellungen *e = restart();
    // "korvatPfad" takes precedence over the product folder and also changes the last part: the
    // pictures are then in "images" and not in "images4".
    QCOMPARE(e->bilderPfad, QStringLiteral("/srv/bilder/images"));
    // The translation file still lies in the product folder.
    QCOMPARE(e->translatorDatei, QStringLiteral("/opt/korvat/qt_de.qm"));
}

// An entry matches when the text between its first and second "#" equals the loaded column list.
// Without any match, "Standard#" plus that list is appended at the end and the stored entries stay
// where they are.
void TestEinstellungen::standardEntry_data()
{
    QTest::addColumn<QString>("felder");
    QTest::addColumn<QStringList>("stored");
    QTest::addColumn<QStringList>("expected");
    // The list begins with the two fixed columns, so the repair on loading leaves it alone and the
    // rows test nothing but the matching.
    const QString two = QStringLiteral("WERTEID,GERAET");
    QTest::newRow("entry holds the list") << two << QStringList { "Mein#WERTEID,GERAET" }
                                          << QStringList { "Mein#WERTEID,GERAET" };
    QTest::newRow("entry holds less")
            << two << QStringList { "Mein#WERTEID" }
            << QStringList { "Mein#WERTEID", "Standard#WERTEID,GERAET" };
    QTest::newRow("match in a later entry")
            << two << QStringList { "A#WERTEID", "B#WERTEID,GERAET", "C#TW" }
            << QStringList { "A#WERTEID", "B#WERTEID,GERAET", "C#TW" };
    // Text without a "#" has no second section, so it cannot match even though it equals the
    // column list.
    QTest::newRow("name alone is no match")
            << two << QStringList { "WERTEID,GERAET" }
            << QStringList { "WERTEID,GERAET", "Standard#WERTEID,GERAET" };
    QTest::newRow("only the second section counts")
            << two << QStringList { "X#WERTEID,GERAET#rest" }
            << QStringList { "X#WERTEID,GERAET#rest" };
    QTest::newRow("compared exactly")
            << two << QStringList { "X#werteid,geraet" }
            << QStringList { "X#werteid,geraet", "Standard#WERTEID,GERAET" };
    QTest::newRow("empty list") << two << QStringList()
                                << QStringList { "Standard#WERTEID,GERAET" };
}

// The rule holds for both tables, each against its own loaded column list
// (for the appliances the same rows with the appliance table's fixed columns).
void TestEinstellungen::standardEntry()
{
    QFETCH(QString, felder);
    QFETCH(QStringList, stored);
    QFETCH(QStringList, expected);
    // Takes the list by value because replaceInStrings() changes it in place. The replacement is
    // case-sensitive, so the lower-case names of the "compared exactly" row need their own two
    // calls.
    auto alsGeraete = [](QStringList list) {
        list.replaceInStrings(QStringLiteral("WERTEID"), QStringLiteral("TIRSOID"));
        list.replaceInStrings(QStringLiteral("GERAET"), QStringLiteral("HRSTID"));
        list.replaceInStrings(QStringLiteral("werteid"), QStringLiteral("tirsoid"));
        list.replaceInStrings(QStringLiteral("geraet"), QStringLiteral("hrstid"));
        return list;
    };
    emptyStores();
    {
        QScopedPointer<QSettings> user(userStore());
        user->setValue(QStringLiteral("werteFelder"), felder);
        user->setValue(QStringLiteral("werteFelderList"), stored);
        // The single text is wrapped into a list to use the same conversion, and first() takes it
        // out again.
        user->setValue(QStringLiteral("geraeteFelder"), alsGeraete({ felder }).first());
        user->setValue(QStringLiteral("geraeteFelderList"), alsGeraete(stored));
    }
    Einstellungen *e = restart();
    QCOMPARE(e->werteFelderList, expected);
    QCOMPARE(e->geraeteFelderList, alsGeraete(expected));
    // Only in memory: the store keeps what it held.
    QScopedPointer<QSettings> user(userStore());
    // Loading may add an entry, but it must not write it back. Otherwise a later start would find
    // the extra entry as if the user had stored it.
    QCOMPARE(user->value(QStringLiteral("werteFelderList")).toStringList(), stored);
}

void TestEinstellungen::instanceIsOne()
{
    Einstellungen *first = Einstellungen::instance();
    // Changed through one pointer and read through a second call, which shows one shared object
    // and not two equal ones. The filter is cleared at the end because the object outlives the
    // test.
    first->filterAll = QStringLiteral("TW>1");
    QCOMPARE(Einstellungen::instance(), first);
    QCOMPARE(Einstellungen::instance()->filterAll, QStringLiteral("TW>1"));
    first->filterAll.clear();
}

void TestEinstellungen::idRanges()
{
    Einstellungen *e = TestSupport::freshEinstellungen();
    QCOMPARE(e->idBereichVon.keys(), (QList<int> { 58, 550 }));
    QCOMPARE(e->idBereichBis.keys(), (QList<int> { 58, 550 }));
    // In each pair the first number belongs to the ids of Geraete and the second to those of
    // Werte. For manufacturer 58, appliance ids start at 25000 and value ids at 70000, as the rows
    // of freieId_data() confirm.
    QCOMPARE(e->idBereichVon.value(58), qMakePair(25000, 70000));
    QCOMPARE(e->idBereichBis.value(58), qMakePair(27500, 75000));
    QCOMPARE(e->idBereichVon.value(550), qMakePair(20000, 60000));
    QCOMPARE(e->idBereichBis.value(550), qMakePair(22500, 65000));
    // A manufacturer without a range has no entry at all. Looking it up with value() would give a
    // pair of zeros, so contains() is the test that tells the two apart.
    QVERIFY(!e->idBereichVon.contains(7));
}

// ---- seeds -----------------------------------------------------------------

void TestEinstellungen::seedsOnFirstStart_data()
{
    QTest::addColumn<QString>("einheit");
    QTest::addColumn<QString>("step");
    QTest::addColumn<QString>("max");
    QTest::addColumn<int>("maxDec");
    const QString d = QString::fromUtf8("\u00B0C");
    const QString m3 = QString::fromUtf8("m\u00B3/h");
    QTest::newRow("DHNHF") << "m" << "0.01" << "0.35" << 3;
    QTest::newRow("M") << "g/s" << "0.1" << "1500" << 2;
    QTest::newRow("BREITE") << "" << "0.5" << "1500" << 3;
    QTest::newRow("DHW") << "" << "0.5" << "1500" << 2;
    QTest::newRow("HOEHE") << "" << "0.5" << "1500" << 3;
    QTest::newRow("TIEFE") << "" << "0.5" << "1500" << 3;
    QTest::newRow("DHA") << "" << "0.5" << "1500" << 3;
    QTest::newRow("FGHOEHE") << "" << "0.5" << "1500" << 3;
    QTest::newRow("FGBREITE") << "" << "0.5" << "1500" << 3;
    QTest::newRow("L1") << "m" << "0.5" << "1500" << 1;
    QTest::newRow("PW") << "Pa" << "0.5" << "1500" << 1;
    QTest::newRow("QHE") << "kW" << "0.1" << "1500" << 2;
    QTest::newRow("QN_NHF") << "kW" << "0.5" << "1500" << 1;
    QTest::newRow("BETA") << "#" << "0.5" << "1500" << 1;
    QTest::newRow("QN") << "kW" << "0.5" << "1500" << 1;
    QTest::newRow("QW") << "kW" << "0.5" << "1500" << 2;
    QTest::newRow("ABSTANDHK") << "mm" << "0.5" << "1500" << 1;
    QTest::newRow("CO2") << "%" << "0.1" << "45" << 2;
    QTest::newRow("TW") << d << "0.5" << "1500" << 1;
    QTest::newRow("QF") << "kW" << "0.5" << "1500" << 2;
    QTest::newRow("QFR") << "#" << "0.1" << "1500" << 3;
    QTest::newRow("ABSTANDSTB") << "mm" << "0.5" << "1500" << 1;
    QTest::newRow("V_LUFT") << m3 << "0.5" << "1500" << 1;
    QTest::newRow("ULGITTERAUL") << "" << "0.5" << "5000" << 1;
    QTest::newRow("ZUGITTER") << "" << "0.5" << "5000" << 1;
    QTest::newRow("ULGITTERVBL") << "" << "0.5" << "5000" << 1;
    QTest::newRow("MBS") << "" << "0.5" << "1500" << 2;
    QTest::newRow("MAB") << "" << "0.5" << "1500" << 2;
}

void TestEinstellungen::seedsOnFirstStart()
{
    QFETCH(QString, einheit);
    QFETCH(QString, step);
    QFETCH(QString, max);
    QFETCH(int, maxDec);
    emptyStores();
    Einstellungen::instance();
    const QStringList keys = combospinKeys();
    // 28 columns with six parameters each make 168 keys. A column seeded without a row in the data
    // table would show up here.
    QCOMPARE(keys.size(), 168);

    const QString column = QString::fromLatin1(QTest::currentDataTag());
    const QString key = QStringLiteral("WerteModel_Editor_%1_").arg(column);
    QCOMPARE(combospin(key + "Einheit").toString(), einheit);
    // CO2 is the one column with its own choice list; the other rows share the longer one.
    QCOMPARE(combospin(key + "Combo").toString(),
             column == QLatin1String("CO2") ? QStringLiteral("6:20:0.5")
                                            : QStringLiteral("1:5:0.5;6:20:1;22:34:2;35:200:5"));
    QCOMPARE(combospin(key + "SpinStep").toString(), step);
    QCOMPARE(combospin(key + "Min").toString(), QStringLiteral("0"));
    QCOMPARE(combospin(key + "Max").toString(), max);
    // toInt() also gives 0 for a missing or unreadable value. The flag makes sure that a number is
    // really stored.
    bool isInt = false;
    QCOMPARE(combospin(key + "MaxDec").toInt(&isInt), maxDec);
    QVERIFY(isInt);
}

void TestEinstellungen::seedsOnlyOnce()
{
    emptyStores();
    Einstellungen::instance();
    // The first start has to have seeded everything, or the count of 167 after the restart would
    // prove nothing.
    QCOMPARE(combospinKeys().size(), 168);
    {
        QScopedPointer<QSettings> user(userStore());
        user->beginGroup(QStringLiteral("Combospins"));
        user->setValue(QStringLiteral("WerteModel_Editor_TW_Max"), QStringLiteral("900"));
        // One key is changed and another removed, so both ways of seeding again would be noticed:
        // overwriting a value and filling a gap. The marker key stays in place.
        user->remove(QStringLiteral("WerteModel_Editor_QN_Einheit"));
    }
    restart();
    // Neither the tuned value nor the removed key came back.
    QCOMPARE(combospinKeys().size(), 167);
    QCOMPARE(combospin("WerteModel_Editor_TW_Max").toString(), QStringLiteral("900"));
    QVERIFY(!combospin("WerteModel_Editor_QN_Einheit").isValid());
}

// Seeding depends on one marker key, "WerteModel_Editor_DHNHF_Combo". When it is missing, all
// seeds are written, even over values that were already set.
void TestEinstellungen::seedsReplaceTunedFieldsWhenMarkerMissing()
{
    emptyStores();
    {
        QScopedPointer<QSettings> user(userStore());
        user->beginGroup(QStringLiteral("Combospins"));
        user->setValue(QStringLiteral("WerteModel_Editor_TW_Combo"), QStringLiteral("100:300:10"));
        user->setValue(QStringLiteral("WerteModel_Editor_TW_Max"), QStringLiteral("400"));
        user->setValue(QStringLiteral("WerteModel_Editor_TW_MaxDec"), 0);
        user->setValue(QStringLiteral("WerteModel_Editor_XYZ_Max"), QStringLiteral("7"));
    }
    Einstellungen::instance();
    // The three TW keys are among the 168 seeds and are merely overwritten. XYZ has no seed and
    // adds one, which makes 169.
    QCOMPARE(combospinKeys().size(), 169);
    QCOMPARE(combospin("WerteModel_Editor_TW_Combo").toString(),
             QStringLiteral("1:5:0.5;6:20:1;22:34:2;35:200:5"));
    QCOMPARE(combospin("WerteModel_Editor_TW_Max").toString(), QStringLiteral("1500"));
    QCOMPARE(combospin("WerteModel_Editor_TW_MaxDec").toInt(), 1);
    // A field that has no seed keeps its own parameters.
    QCOMPARE(combospin("WerteModel_Editor_XYZ_Max").toString(), QStringLiteral("7"));
}

void TestEinstellungen::markerAloneStopsSeeding()
{
    emptyStores();
    {
        QScopedPointer<QSettings> user(userStore());
        user->beginGroup(QStringLiteral("Combospins"));
        user->setValue(QStringLiteral("WerteModel_Editor_DHNHF_Combo"), QStringLiteral("1:2:1"));
    }
    Einstellungen::instance();
    // Nothing else was added, so the check looks at the marker alone and not at whether the set is
    // complete. The marker also keeps its own value.
    QCOMPARE(combospinKeys(), QStringList { QStringLiteral("WerteModel_Editor_DHNHF_Combo") });
    QCOMPARE(combospin("WerteModel_Editor_DHNHF_Combo").toString(), QStringLiteral("1:2:1"));
}

// ---- journal ---------------------------------------------------------------

void TestEinstellungen::journalEntry_data()
{
    QTest::addColumn<QString>("statement");
    QTest::addColumn<QString>("entry");
    QTest::newRow("blanks around") << "  UPDATE Werte SET TW=5 WHERE WerteId=7  "
                                   << "UPDATE Werte SET TW=5 WHERE WerteId=7;";
    // The closing ";" is recognised after trimming, so blanks or line breaks behind it do not lead
    // to a second one.
    QTest::newRow("has its ;") << "DELETE FROM Werte WHERE WerteId=7;"
                               << "DELETE FROM Werte WHERE WerteId=7;";
    QTest::newRow("; then blanks") << "DELETE FROM Werte WHERE WerteId=7;   "
                                   << "DELETE FROM Werte WHERE WerteId=7;";
    QTest::newRow("; then line break") << "DELETE FROM Werte WHERE WerteId=7;\n\t"
                                       << "DELETE FROM Werte WHERE WerteId=7;";
    QTest::newRow("tabs and line ends") << "\t\nINSERT INTO Gkostand (Id) VALUES (3)\r\n"
                                        << "INSERT INTO Gkostand (Id) VALUES (3);";
    QTest::newRow("inner line break kept") << "UPDATE Werte\nSET TW=5"
                                           << "UPDATE Werte\nSET TW=5;";
    // A ";" within a text does not count as the end of the statement, so one is still added after
    // the closing quote.
    QTest::newRow("; inside a text") << "UPDATE Werte SET Bemerkung='a;b'"
                                     << "UPDATE Werte SET Bemerkung='a;b';";
    QTest::newRow("quote doubled") << "UPDATE Werte SET Bemerkung='O''Brien' WHERE WerteId=1"
                                   << "UPDATE Werte SET Bemerkung='O''Brien' WHERE WerteId=1;";
    // Line breaks inside a value: a line-based reader keeps them only as char().
    QTest::newRow("CR LF inside a text")
            << "UPDATE Werte SET Bemerkung='a\r\nb' WHERE WerteId=1"
            << "UPDATE Werte SET Bemerkung='a' || char(13,10) || 'b' WHERE WerteId=1;";
    // A break at either edge leaves an empty text '' beside the char() call, which adds nothing to
    // the value.
    QTest::newRow("LF at the start, CR at the end")
            << "INSERT INTO Gkostand (Typ, Bemerkung) VALUES ('\nx', 'y\r')"
            << "INSERT INTO Gkostand (Typ, Bemerkung) VALUES ('' || char(10) || 'x', "
               "'y' || char(13) || '');";
    // Two quotes in a row are one quote inside the text and do not end it. The doubled quote stays
    // before the cut, and then the added quote closes the part: 'O'''.
    QTest::newRow("break beside a doubled quote")
            << "UPDATE Werte SET Bemerkung='O''\n\nBrien'"
            << "UPDATE Werte SET Bemerkung='O''' || char(10,10) || 'Brien';";
    // A single quote inside a double-quoted name does not open a text. If it were counted, inside
    // and outside would be swapped for the rest of the statement and the break in 'a\nb' would be
    // missed.
    QTest::newRow("quote inside a quoted name")
            << "UPDATE \"Wer'te\" SET Bemerkung='a\nb'"
            << "UPDATE \"Wer'te\" SET Bemerkung='a' || char(10) || 'b';";
    QTest::newRow("break in a text and outside")
            << "UPDATE Werte\nSET Bemerkung='a\nb'"
            << "UPDATE Werte\nSET Bemerkung='a' || char(10) || 'b';";
}

void TestEinstellungen::journalEntry()
{
    QFETCH(QString, statement);
    QFETCH(QString, entry);
    // Fresh settings come before the fixture in the database tests. The journal is then found in
    // the fixture's folder.
    TestSupport::freshEinstellungen();
    TestSupport::FixtureDatabase fixture;
    Einstellungen::instance()->journalSchreiben(statement);
    QCOMPARE(fixture.journal(), entry + QStringLiteral("\n"));
    // Byte for byte: the platform's line end after the entry.
    QFile file(fixture.folder() + QStringLiteral("/journal.sql"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    QString expected = entry;
    // Text mode also changes the line feeds kept inside a statement, not just the last one, so the
    // expected text is converted as a whole.
    expected.replace(QLatin1String("\n"), lineEnd());
    QCOMPARE(file.readAll(), (expected + lineEnd()).toLocal8Bit());
}

void TestEinstellungen::journalRefusesNul()
{
    TestSupport::freshEinstellungen();
    TestSupport::FixtureDatabase fixture;
    Einstellungen *e = Einstellungen::instance();
    // QChar(0) is joined in separately because a NUL inside a plain literal would end the text
    // when it is read as a C string.
    e->journalSchreiben(QStringLiteral("UPDATE Werte SET Bemerkung='a") + QChar(0)
                        + QStringLiteral("b' WHERE WerteId=1"));
    // The whole statement is dropped and not cut off at the NUL, where it would lose its WHERE
    // clause. The second call shows that the refusal does not block later entries.
    QCOMPARE(fixture.journal(), QString());
    e->journalSchreiben(QStringLiteral("DELETE FROM Werte WHERE WerteId=2"));
    QCOMPARE(fixture.journal(), QStringLiteral("DELETE FROM Werte WHERE WerteId=2;\n"));
}

void TestEinstellungen::journalAppendsInOrder()
{
    TestSupport::freshEinstellungen();
    TestSupport::FixtureDatabase fixture;
    {
        // Older content is put into the journal first, so opening it in a way that empties the
        // file would be noticed. The block closes the file before the journal writes to it.
        QFile file(fixture.folder() + QStringLiteral("/journal.sql"));
        QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Text));
        file.write("UPDATE Alt SET x=1;\n");
    }
    Einstellungen *e = Einstellungen::instance();
    e->journalSchreiben(QStringLiteral("UPDATE Werte SET TW=1 WHERE WerteId=70000"));
    e->journalSchreiben(QStringLiteral("UPDATE Werte SET TW=2 WHERE WerteId=70000"));
    QCOMPARE(fixture.journal(), QStringLiteral("UPDATE Alt SET x=1;\n"
                                               "UPDATE Werte SET TW=1 WHERE WerteId=70000;\n"
                                               "UPDATE Werte SET TW=2 WHERE WerteId=70000;\n"));
}

void TestEinstellungen::journalEncoding()
{
    TestSupport::freshEinstellungen();
    TestSupport::FixtureDatabase fixture;
    const QString statement = QString::fromUtf8("UPDATE Werte SET Bemerkung='W\u00E4rme' "
                                                "WHERE WerteId=70000");
    Einstellungen::instance()->journalSchreiben(statement);
    QFile file(fixture.folder() + QStringLiteral("/journal.sql"));
    QVERIFY(file.open(QIODevice::ReadOnly));
    // The bytes follow the local 8-bit encoding of the machine, so the expected bytes are made the
    // same way and not fixed to one encoding.
    QCOMPARE(file.readAll(), (statement + QStringLiteral(";") + lineEnd()).toLocal8Bit());
}

// In these cases the journal is left alone without a message: single-manufacturer mode, no
// database path, and a database folder that does not exist.
void TestEinstellungen::journalSilentCases_data()
{
    QTest::addColumn<int>("which");
    QTest::newRow("single-manufacturer mode") << 0;
    QTest::newRow("no database file") << 1;
    QTest::newRow("folder missing") << 2;
}

void TestEinstellungen::journalSilentCases()
{
    QFETCH(int, which);
    Einstellungen *e = TestSupport::freshEinstellungen();
    QTemporaryDir folder;
    const QString journal = folder.filePath(QStringLiteral("journal.sql"));
    e->dbDatei = folder.filePath(QStringLiteral("korvatDB3.glo"));
    const QString oldCurrent = QDir::currentPath();
    // With an empty database path, a journal name built from it could end up relative to the
    // current folder. Moving into the empty temporary folder makes such a stray file visible to
    // the checks below.
    QDir::setCurrent(folder.path());
    if (which == 0)
        e->einzelHerstellerModus = true;
    else if (which == 1)
        e->dbDatei.clear();
    else
        e->dbDatei = folder.filePath(QStringLiteral("fehlt/korvatDB3.glo"));
    e->journalSchreiben(QStringLiteral("UPDATE Werte SET TW=5 WHERE WerteId=7"));
    // Restored before the checks, since a failing QVERIFY leaves the function at once and later
    // tests would be left standing in a folder that is being deleted.
    QDir::setCurrent(oldCurrent);
    QVERIFY(!QFile::exists(journal));
    QVERIFY(!QFile::exists(folder.filePath(QStringLiteral("fehlt/journal.sql"))));
    // Looks at the whole folder, so a newly created "fehlt" folder or a file of another name also
    // fails the test.
    QCOMPARE(QDir(folder.path()).entryList(QDir::AllEntries | QDir::NoDotAndDotDot),
             QStringList());
}

// ---- id pool, free ids, duplication ----------------------------------------

void TestEinstellungen::idPool()
{
    TestSupport::freshEinstellungen();
    TestSupport::FixtureDatabase fixture;
    // Together the four queries prove that the pool holds each id from 1 to 100000 exactly once:
    // the count and the distinct count agree with the span from lowest to highest.
    QCOMPARE(fixture.scalar("SELECT count(*) FROM seqidxs").toInt(), 100000);
    QCOMPARE(fixture.scalar("SELECT min(id) FROM seqidxs").toInt(), 1);
    QCOMPARE(fixture.scalar("SELECT max(id) FROM seqidxs").toInt(), 100000);
    QCOMPARE(fixture.scalar("SELECT count(DISTINCT id) FROM seqidxs").toInt(), 100000);
    // Temporary: not part of the database file.
    QCOMPARE(fixture.scalar("SELECT count(*) FROM sqlite_master WHERE name='seqidxs'").toInt(),
             0);

    // A second connection gets its own pool, quickly.
    QSqlDatabase other = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                   QStringLiteral("UpdateDB"));
    other.setDatabaseName(fixture.path());
    QVERIFY(other.open());
    QElapsedTimer timer;
    timer.start();
    // A temporary table in SQLite belongs to one connection. Each connection on which ids are
    // searched therefore needs its own call, even for the same file.
    Einstellungen::idPoolAnlegen(other);
    // The limit of five seconds is generous, but it would catch a fill that commits each of the
    // 100000 rows on its own.
    QVERIFY2(timer.elapsed() < 5000, qPrintable(QString::number(timer.elapsed())));
    {
        // The query lives in its own block because it has to be gone before the connection is
        // removed.
        QSqlQuery query(other);
        QVERIFY(query.exec(QStringLiteral("SELECT count(*) FROM seqidxs")) && query.next());
        QCOMPARE(query.value(0).toInt(), 100000);
    }
    other.close();
    // Drops the last handle. removeDatabase() warns and leaves queries unusable while a
    // QSqlDatabase still refers to the connection.
    other = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("UpdateDB"));
}

// The rule behind the rows: take the lowest id of the pool that is not in use, starting at the
// manufacturer's range for Geraete and Werte and at 1 otherwise. For manufacturer 58, value ids
// 70000 to 70004 are taken, so the result is 70005. -1 means that no id can be given.
void TestEinstellungen::freieId_data()
{
    QTest::addColumn<int>("hersteller");
    QTest::addColumn<QString>("tabelle");
    QTest::addColumn<QString>("spalte");
    QTest::addColumn<QString>("vorher");
    QTest::addColumn<int>("expected");
    const QString none;
    QTest::newRow("58 Werte") << 58 << "Werte" << "WerteId" << none << 70005;
    // Table names are matched without regard to case when the range is chosen. An exact comparison
    // would start the search at 1 for "werte" and hand out an id outside the range.
    QTest::newRow("58 werte, other case") << 58 << "werte" << "WERTEID" << none << 70005;
    QTest::newRow("58 Geraete") << 58 << "Geraete" << "TirsoId" << none << 25003;
    QTest::newRow("58 GERAETE, other case") << 58 << "GERAETE" << "tirsoid" << none << 25003;
    // The groups still name 70000, 70002 and 70003 of the deleted rows.
    QTest::newRow("58 Werte, none in range")
            << 58 << "Werte" << "WerteId" << "DELETE FROM Werte WHERE WerteId>=70000" << 70001;
    // With both the rows and the groups gone, nothing names an id in the range any more and its
    // very first id is given.
    QTest::newRow("58 Werte, none in range, no groups")
            << 58 << "Werte" << "WerteId"
            << "DELETE FROM Werte WHERE WerteId>=70000; DELETE FROM gruppen" << 70000;
    // A deleted row that derived rows or groups still name keeps its id.
    QTest::newRow("58 deleted source named by its derived row")
            << 58 << "Werte" << "WerteId"
            << "DELETE FROM Werte WHERE WerteId IN (70000, 70001); "
               "DELETE FROM gruppen WHERE werteid=70000"
            << 70001;
    // Setting BEMERKUNGID to 0 removes the other kind of reference, so here the groups alone hold
    // 70000 and 70003. The search passes them and the existing rows and ends at 70005.
    QTest::newRow("58 deleted rows named by groups")
            << 58 << "Werte" << "WerteId"
            << "DELETE FROM Werte WHERE WerteId IN (70000, 70003); UPDATE Werte SET BEMERKUNGID=0"
            << 70005;
    // In SQL, NOT IN against a list that contains NULL is not true for any value, so an unfiltered
    // NULL would make the whole pool look used.
    QTest::newRow("58 NULL in the references names nothing")
            << 58 << "Werte" << "WerteId"
            << "DELETE FROM Werte WHERE WerteId=70001; INSERT INTO gruppen VALUES ('x', NULL)"
            << 70001;
    // The group table may be missing from a database. Then no group holds the deleted 70003, and
    // the search must still work and not fail with -1.
    QTest::newRow("58 without a group table")
            << 58 << "Werte" << "WerteId"
            << "DROP TABLE gruppen; DELETE FROM Werte WHERE WerteId=70003" << 70003;
    // References to value ids do not hold appliance ids, although the same number occurs in both
    // places.
    QTest::newRow("58 Geraete, value references do not count")
            << 58 << "Geraete" << "TirsoId"
            << "INSERT INTO gruppen VALUES ('x', 25003); UPDATE Werte SET BEMERKUNGID=25003 "
               "WHERE WerteId=70002"
            << 25003;
    QTest::newRow("58 Geraete, none in range")
            << 58 << "Geraete" << "TirsoId" << "DELETE FROM Geraete WHERE TirsoId>=25000"
            << 25000;
    QTest::newRow("58 lowest gap") << 58 << "Werte" << "WerteId"
                                   << "DELETE FROM Werte WHERE WerteId IN (70001, 70003)"
                                   << 70001;
    // The upper bound of the range does not stop the search. With 70000 to 75000 in use, the next
    // id is 75001.
    QTest::newRow("58 range full, above the upper bound")
            << 58 << "Werte" << "WerteId"
            << "WITH RECURSIVE s(i) AS (SELECT 70005 UNION ALL SELECT i+1 FROM s WHERE i<75000) "
               "INSERT INTO Werte (WerteId) SELECT i FROM s"
            << 75001;
    // The pool ends at 100000. Free ids below 70000 still exist, as the rows without a range show,
    // but the search does not go back to them.
    QTest::newRow("58 pool used up")
            << 58 << "Werte" << "WerteId"
            << "WITH RECURSIVE s(i) AS (SELECT 70005 UNION ALL SELECT i+1 FROM s WHERE i<100000) "
               "INSERT INTO Werte (WerteId) SELECT i FROM s"
            << -1;
    // An id above the pool must not lead to a highest id plus one, which would be 100002 here.
    QTest::newRow("58 ids beyond the pool do not count")
            << 58 << "Werte" << "WerteId"
            << "WITH RECURSIVE s(i) AS (SELECT 70005 UNION ALL SELECT i+1 FROM s WHERE i<100000) "
               "INSERT INTO Werte (WerteId) SELECT i FROM s UNION ALL SELECT 100001"
            << -1;
    QTest::newRow("550 Werte") << 550 << "Werte" << "WerteId" << none << 60001;
    QTest::newRow("550 Geraete") << 550 << "Geraete" << "TirsoId" << none << 20001;
    // Manufacturer 7 has no range, so the search starts at 1. The next row shows the same for no
    // manufacturer at all.
    QTest::newRow("no range Werte") << 7 << "Werte" << "WerteId" << none << 1;
    QTest::newRow("no manufacturer Geraete") << -1 << "Geraete" << "TirsoId" << none << 1;
    QTest::newRow("no range, 1 used") << 7 << "Werte" << "WerteId"
                                      << "INSERT INTO Werte (WerteId) VALUES (1)" << 2;
    // Ranges are for Geraete and Werte. Gkostand uses 1, 2 and 4, so its gap at 3 is found even
    // with manufacturer 58 set.
    QTest::newRow("other table, range ignored") << 58 << "Gkostand" << "Id" << none << 3;
    QTest::newRow("Baustoffe") << 550 << "Baustoffe" << "Id" << none << 4;
    QTest::newRow("Hersteller") << 58 << "Hersteller" << "Id" << none << 1;
    QTest::newRow("other table full")
            << 7 << "Gkostand" << "Id"
            << "WITH RECURSIVE s(i) AS (SELECT 5 UNION ALL SELECT i+1 FROM s WHERE i<100000) "
               "INSERT INTO Gkostand (Id) SELECT i FROM s UNION ALL SELECT 3"
            << -1;
    // A query that fails gives -1 as well, so callers cannot tell a wrong name from a used-up pool
    // by the result.
    QTest::newRow("unknown table") << 58 << "Gibtsnicht" << "Id" << none << -1;
    QTest::newRow("unknown column") << 58 << "Werte" << "Gibtsnicht" << none << -1;
}

void TestEinstellungen::freieId()
{
    QFETCH(int, hersteller);
    QFETCH(QString, tabelle);
    QFETCH(QString, spalte);
    QFETCH(QString, vorher);
    QFETCH(int, expected);
    Einstellungen *e = TestSupport::freshEinstellungen();
    TestSupport::FixtureDatabase fixture;
    // The preparing statements are cut at each ";", so none of them may contain one inside a text.
    for (const QString &statement : vorher.split(QLatin1Char(';'), Qt::SkipEmptyParts))
        QVERIFY(fixture.exec(statement));
    // freieId() takes the manufacturer from the settings object and not from an argument. It has
    // to be set before the call.
    e->herstellerId = hersteller;
    QCOMPARE(e->freieId(tabelle, spalte, fixture.db()), expected);
    // Nothing is reserved: asking again gives the same id.
    QCOMPARE(e->freieId(tabelle, spalte, fixture.db()), expected);
}

void TestEinstellungen::freieIdWithoutPool()
{
    Einstellungen *e = TestSupport::freshEinstellungen();
    TestSupport::FixtureDatabase fixture;
    QSqlDatabase plain = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                   QStringLiteral("OhnePool"));
    plain.setDatabaseName(fixture.path());
    // Same file as the fixture, but no pool was made on this connection, so the table of ids does
    // not exist for it.
    QVERIFY(plain.open());
    e->herstellerId = 58;
    QCOMPARE(e->freieId(QStringLiteral("Werte"), QStringLiteral("WerteId"), plain), -1);
    // Copying needs a free id first, so it fails in the same way, and the empty journal below
    // shows that no INSERT was recorded.
    QCOMPARE(e->datensatzDuplizieren(QStringLiteral("Werte"), QStringLiteral("WerteId"), 70000,
                                     plain),
             -1);
    plain.close();
    plain = QSqlDatabase();
    QSqlDatabase::removeDatabase(QStringLiteral("OhnePool"));
    QCOMPARE(fixture.journal(), QString());
    // A connection that is not open at all.
    QCOMPARE(e->freieId(QStringLiteral("Werte"), QStringLiteral("WerteId"), QSqlDatabase()), -1);
}

// The last number of each row is the id the copy must get, the same as freieId() gives for that
// table: 70005, 25003, 3 or 4.
void TestEinstellungen::duplicateKeepsEveryValue_data()
{
    QTest::addColumn<QString>("tabelle");
    QTest::addColumn<QString>("spalte");
    QTest::addColumn<int>("id");
    QTest::addColumn<int>("expected");
    QTest::newRow("value row with quote and NULLs") << "Werte" << "WerteId" << 70003 << 70005;
    QTest::newRow("value row, NULL BEMERKUNGID") << "Werte" << "WerteId" << 70001 << 70005;
    QTest::newRow("derived value row") << "Werte" << "WerteId" << 70002 << 70005;
    QTest::newRow("appliance with quote and %") << "Geraete" << "TirsoId" << 100 << 25003;
    // The id column must be recognised whatever its case. Otherwise it would be copied like the
    // rest, and the INSERT would clash with the original's id.
    QTest::newRow("id column in other case") << "Gkostand" << "ID" << 2 << 3;
    QTest::newRow("table in other case") << "werte" << "werteid" << 70000 << 70005;
    QTest::newRow("material with NULL") << "Baustoffe" << "Id" << 1 << 4;
}

// The copy has every column of the original, value and storage class alike,
// except the id.
void TestEinstellungen::duplicateKeepsEveryValue()
{
    QFETCH(QString, tabelle);
    QFETCH(QString, spalte);
    QFETCH(int, id);
    QFETCH(int, expected);
    Einstellungen *e = TestSupport::freshEinstellungen();
    // The journal is off in this mode, see journalSilentCases(). Copying must work without it.
    e->einzelHerstellerModus = true;
    TestSupport::FixtureDatabase fixture;
    e->herstellerId = 58;
    const int before = fixture.scalar("SELECT count(*) FROM " + tabelle).toInt();
    QCOMPARE(e->datensatzDuplizieren(tabelle, spalte, id, fixture.db()), expected);
    QCOMPARE(fixture.scalar("SELECT count(*) FROM " + tabelle).toInt(), before + 1);

    QSqlQuery query(fixture.db());
    QVERIFY(query.exec(QStringLiteral("SELECT * FROM %1 WHERE %2=%3").arg(tabelle, spalte)
                               .arg(id)));
    QVERIFY(query.next());
    // The column names come from the table itself, so a column added to the fixture later is
    // compared without a change here.
    const QSqlRecord record = query.record();
    int compared = 0;
    for (int i = 0; i < record.count(); ++i) {
        const QString column = record.fieldName(i);
        // The two-argument arg() fills %1 and %2 and leaves %3, which is set later once for the
        // original and once for the copy.
        const QString where = QStringLiteral(" FROM %1 WHERE %2=%3").arg(tabelle, spalte);
        const QVariant copyId = fixture.scalar(QStringLiteral("SELECT %1").arg(column)
                                               + where.arg(expected));
        if (column.compare(spalte, Qt::CaseInsensitive) == 0) {
            QCOMPARE(copyId.toInt(), expected);
            continue;
        }
        // quote() turns a value into an SQL literal, so NULL, 5 and '5' all look different.
        // Reading the values as text would make the last two equal.
        const QString original = fixture.scalar(
                QStringLiteral("SELECT quote(%1)").arg(column) + where.arg(id)).toString();
        const QString copy = fixture.scalar(
                QStringLiteral("SELECT quote(%1)").arg(column) + where.arg(expected)).toString();
        QVERIFY2(original == copy, qPrintable(column + ": " + original + " vs " + copy));
        ++compared;
    }
    // Guards against a loop that skips too much: exactly one column, the id, may be left out.
    QCOMPARE(compared, record.count() - 1);
}

void TestEinstellungen::duplicateJournalsInsert()
{
    Einstellungen *e = TestSupport::freshEinstellungen();
    TestSupport::FixtureDatabase fixture;
    e->herstellerId = 58;
    QCOMPARE(e->datensatzDuplizieren(QStringLiteral("Gkostand"), QStringLiteral("id"), 2,
                                     fixture.db()),
             3);
    // Values are written as quoted texts, apart from the new id and NULL. The id column appears as
    // ID here and in the next entry, although the calls pass "id" and "Id".
    QCOMPARE(fixture.journal(),
             QStringLiteral("insert into Gkostand (ID,HRSTID,TYP,BREITE,HOEHE,TIEFE,BEMERKUNG) "
                            "values (3,'58','FR 60','60','45','40',NULL);\n"));

    // The text values hold a quote, a percent sign and %1 and %2. If the statement were filled by
    // chained arg() calls, a value placed early would have its own %1 replaced by a later one.
    QVERIFY(fixture.exec("INSERT INTO Gkostand VALUES (5, 58, 'O''Neil 100%', 1.25, 2, 3, "
                         "'%1 und %2')"));
    QCOMPARE(e->datensatzDuplizieren(QStringLiteral("Gkostand"), QStringLiteral("Id"), 5,
                                     fixture.db()),
             6);
    // The journal still holds the first copy, so only its end is compared. The new id is 6 because
    // 3 was used by that copy and 5 was inserted by hand.
    QVERIFY(fixture.journal().endsWith(
            QStringLiteral("insert into Gkostand (ID,HRSTID,TYP,BREITE,HOEHE,TIEFE,BEMERKUNG) "
                           "values (6,'58','O''Neil 100%','1.25','2','3','%1 und %2');\n")));
    QCOMPARE(fixture.scalar("SELECT Typ FROM Gkostand WHERE Id=6").toString(),
             QStringLiteral("O'Neil 100%"));
    QCOMPARE(fixture.scalar("SELECT Bemerkung FROM Gkostand WHERE Id=6").toString(),
             QStringLiteral("%1 und %2"));
}

// A NULL column is copied as NULL: an empty text would turn a plain value row
// into a derived one ('' > 0 in SQLite) and numbers into texts.
void TestEinstellungen::duplicateNullStaysNull()
{
    Einstellungen *e = TestSupport::freshEinstellungen();
    TestSupport::FixtureDatabase fixture;
    e->herstellerId = 58;
    const int copy = e->datensatzDuplizieren(QStringLiteral("Werte"), QStringLiteral("WerteId"),
                                             70001, fixture.db());
    QCOMPARE(copy, 70005);
    const QString where = QStringLiteral(" FROM Werte WHERE WerteId=70005");
    QCOMPARE(fixture.scalar("SELECT typeof(BEMERKUNGID)" + where).toString(),
             QStringLiteral("null"));
    QCOMPARE(fixture.scalar("SELECT typeof(AUSATZRINGEID)" + where).toString(),
             QStringLiteral("null"));
    // The one row counted is the derived row that was there before. A copy with an empty text in
    // BEMERKUNGID would raise the count to 2.
    QCOMPARE(fixture.scalar("SELECT count(*) FROM Werte WHERE Geraet=25000 AND BEMERKUNGID>0")
                     .toInt(),
             1);
    // Numbers stay numbers by the column's type.
    QCOMPARE(fixture.scalar("SELECT typeof(TW)" + where).toString(), QStringLiteral("real"));
    QCOMPARE(fixture.scalar("SELECT typeof(Geraet)" + where).toString(),
             QStringLiteral("integer"));
    QCOMPARE(fixture.scalar("SELECT TW" + where).toDouble(), 250.0);
    // NULL has to stand without quotes in the journal too, or a replay would store texts where the
    // database has none.
    QVERIFY(fixture.journal().contains(QStringLiteral("'Teillast 100%','01.02.2020','12','1',"
                                                      "NULL,NULL,'Holz'")));
}

void TestEinstellungen::duplicateFailures()
{
    Einstellungen *e = TestSupport::freshEinstellungen();
    TestSupport::FixtureDatabase fixture;
    e->herstellerId = 58;
    QSqlDatabase db = fixture.db();

    // No such row: nothing journaled.
    QCOMPARE(e->datensatzDuplizieren(QStringLiteral("Werte"), QStringLiteral("WerteId"), 4711,
                                     db),
             -1);
    QCOMPARE(fixture.journal(), QString());

    // An INSERT the table refuses: -1 with the reason, and not journaled,
    // since a replay would make a row that never was.
    QVERIFY(fixture.exec("CREATE TABLE Eindeutig (Id INTEGER PRIMARY KEY, Name TEXT UNIQUE)"));
    QVERIFY(fixture.exec("INSERT INTO Eindeutig VALUES (1, 'a')"));
    QString fehler;
    // The copy would get a free id but the same Name 'a', which the UNIQUE column refuses. The
    // table still has one row afterwards.
    QCOMPARE(e->datensatzDuplizieren(QStringLiteral("Eindeutig"), QStringLiteral("Id"), 1, db,
                                     &fehler),
             -1);
    QVERIFY2(fehler.contains(QStringLiteral("UNIQUE")), qPrintable(fehler));
    QCOMPARE(fixture.journal(), QString());
    QCOMPARE(fixture.scalar("SELECT count(*) FROM Eindeutig").toInt(), 1);
    // A row that is gone is no failure: no reason.
    fehler.clear();
    // -1 alone does not say what happened. The text tells the cases apart: filled when the INSERT
    // failed, empty when there is no such row.
    QCOMPARE(e->datensatzDuplizieren(QStringLiteral("Eindeutig"), QStringLiteral("Id"), 9, db,
                                     &fehler),
             -1);
    QVERIFY(fehler.isEmpty());

    // No free id: -1 before the row is even read.
    QVERIFY(fixture.exec(
            "WITH RECURSIVE s(i) AS (SELECT 70005 UNION ALL SELECT i+1 FROM s WHERE i<100000) "
            "INSERT INTO Werte (WerteId) SELECT i FROM s"));
    QCOMPARE(e->datensatzDuplizieren(QStringLiteral("Werte"), QStringLiteral("WerteId"), 70000,
                                     db),
             -1);
    QCOMPARE(fixture.journal(), QString());
}

void TestEinstellungen::aufsatzCache()
{
    Einstellungen *e = TestSupport::freshEinstellungen();
    TestSupport::FixtureDatabase fixture;
    // The cache is already filled once the fixture exists; no load is called here. It maps each id
    // to the columns of its row, nine of them for id 1.
    QCOMPARE(e->aufsatzCache.keys(), (QList<int> { 1, 2, 3 }));
    QCOMPARE(e->aufsatzCache.value(1).value(QStringLiteral("Bezeichnung")).toString(),
             QStringLiteral("Aufsatz Speicher"));
    QCOMPARE(e->aufsatzCache.value(1).size(), 9);
    QCOMPARE(e->aufsatzWert(1, QStringLiteral("deltatemp")).toDouble(), -20.0);
    // Two blanks come back as two blanks, so texts are cached without trimming.
    QCOMPARE(e->aufsatzWert(2, QStringLiteral("STUTZENLISTE")).toString(), QStringLiteral("  "));
    // An unknown column and an unknown id both give an invalid QVariant. A caller that converts it
    // at once gets 0 or an empty text.
    QVERIFY(!e->aufsatzWert(1, QStringLiteral("Gibtsnicht")).isValid());
    QVERIFY(!e->aufsatzWert(99, QStringLiteral("DHNHF")).isValid());

    // A failing query keeps the cache as it was.
    QVERIFY(fixture.exec("DROP TABLE Aufsatz"));
    // With the table gone the query fails. The three old entries must survive, so the cache may be
    // replaced only after the query has worked.
    e->aufsatzCacheLaden(fixture.db());
    QCOMPARE(e->aufsatzCache.size(), 3);
}

// ---- number formatting and icons -------------------------------------------

void TestEinstellungen::formatDouble_data()
{
    QTest::addColumn<double>("value");
    // The two numbers are limits for the decimals. The value is rounded to the larger one, then
    // zeros are dropped from the end until the smaller one is reached: 1.05 with 3 and 1 becomes
    // 1.050 and then 1.05.
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<QString>("expected");
    QTest::newRow("drops zeros") << 1.5 << 3 << 0 << "1.5";
    QTest::newRow("integer") << 2.0 << 3 << 0 << "2";
    // Zeros are dropped after the decimal point only. Without that limit 10 would turn into 1.
    QTest::newRow("lo 0 keeps the integer's zero") << 10.0 << 0 << 0 << "10";
    QTest::newRow("hundred") << 100.0 << 3 << 0 << "100";
    QTest::newRow("rounded, nothing to drop") << 0.126 << 2 << 0 << "0.13";
    QTest::newRow("lo 2 keeps 1.50") << 1.5 << 2 << 2 << "1.50";
    // The order of the limits does not matter: 0 and 3 work like 3 and 0. Negative ones count as
    // 0, so 2.4 with -2 and -5 is rounded to 2.
    QTest::newRow("limits swapped") << 1.5 << 0 << 3 << "1.5";
    QTest::newRow("negative limit is 0") << 2.0 << -1 << 3 << "2";
    QTest::newRow("both negative") << 2.4 << -2 << -5 << "2";
    // Rounding comes before the dropping: 2.9999 becomes 3.000 at three decimals and then 3, or
    // 3.00 if two decimals have to stay.
    QTest::newRow("rounds up to 3") << 2.9999 << 3 << 0 << "3";
    QTest::newRow("rounds up, lo 2") << 2.9999 << 3 << 2 << "3.00";
    QTest::newRow("lo 1") << 1.0 << 3 << 1 << "1.0";
    QTest::newRow("between the limits") << 1.05 << 3 << 1 << "1.05";
    QTest::newRow("small becomes 0") << 0.0001 << 3 << 0 << "0";
    QTest::newRow("zero") << 0.0 << 2 << 0 << "0";
    QTest::newRow("negative value") << -0.5 << 2 << 0 << "-0.5";
    QTest::newRow("no group separators") << 1234567.891 << 2 << 0 << "1234567.89";
    QTest::newRow("four decimals") << 12.34 << 4 << 0 << "12.34";
    QTest::newRow("full precision") << 0.1234 << 4 << 0 << "0.1234";
    QTest::newRow("re-rounded per step") << 0.35 << 3 << 0 << "0.35";
    // A limit from a careless setting is bounded, not taken for ever.
    QTest::newRow("huge limit") << 1.5 << 2147483647 << 0 << "1.5";
    // The bound also matters for the result. At 17 decimals 0.1 would show as 0.10000000000000001,
    // while at 15 decimals just zeros follow the 1 and they are dropped.
    QTest::newRow("million limit") << 0.1 << 1000000 << 0 << "0.1";
    // Here both limits are huge and nothing may be dropped, which makes the bound itself visible:
    // 15 decimals.
    QTest::newRow("huge lower limit") << 2.0 << 2147483647 << 2147483647
                                      << "2.000000000000000";
}

void TestEinstellungen::formatDouble()
{
    QFETCH(double, value);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(QString, expected);
    QCOMPARE(::formatDouble(value, a, b), expected);
}

void TestEinstellungen::formatDoubleIgnoresLocale()
{
    // A default-constructed QLocale is a copy of the current default, so it can be put back after
    // the call.
    const QLocale old;
    QLocale::setDefault(QLocale(QLocale::German, QLocale::Germany));
    const QString text = ::formatDouble(12345.5, 2, 0);
    // Put back before the comparison, because a failing QCOMPARE leaves the function and the
    // German locale would stay set for later tests.
    QLocale::setDefault(old);
    // German formatting would give a decimal comma. The point must stay whatever the locale is.
    QCOMPARE(text, QStringLiteral("12345.5"));
}

void TestEinstellungen::contextMenuIcon_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expected");
    QTest::newRow("copy") << 1 << ":/images/editcopy.png";
    QTest::newRow("paste") << 2 << ":/images/editpaste.png";
    QTest::newRow("delete") << 3 << ":/images/editdelete.png";
    QTest::newRow("add") << 4 << ":/images/edit_add.png";
    // Numbers outside 1 to 4 give an empty path and not a default picture.
    QTest::newRow("none 0") << 0 << "";
    QTest::newRow("none 5") << 5 << "";
    QTest::newRow("negative") << -1 << "";
}

void TestEinstellungen::contextMenuIcon()
{
    QFETCH(int, number);
    QFETCH(QString, expected);
    const QString path = ::contextMenuIcon(number);
    QCOMPARE(path, expected);
    // An empty path is a valid answer and names no picture. For the others the image is loaded
    // too, so a path that is right in form but has no resource behind it fails.
    if (!path.isEmpty())
        QVERIFY2(!QImage(path).isNull(), qPrintable(path));
}

// Every icon the program names is compiled into its resources.
void TestEinstellungen::iconsInResources_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    // Two sizes are in use: the icons in this first list are 22 pixels square, those in the second
    // 64.
    for (const char *name : { "clear", "edit_add", "editclear", "editclear0", "editclear1",
                              "editclear2", "editcopy", "editdelete", "editpaste", "endturn",
                              "fonts", "grundofen", "rechner", "save_all", "schicht",
                              "vcs_update", "xcalc" })
        QTest::newRow(name) << QString::fromLatin1(name) << 22;
    for (const char *name : { "korvat", "korvatdb", "sentrox", "tirso" })
        QTest::newRow(name) << QString::fromLatin1(name) << 64;
}

void TestEinstellungen::iconsInResources()
{
    QFETCH(QString, name);
    QFETCH(int, size);
    const QImage image(QStringLiteral(":/images/%1.png").arg(name));
    // QImage reports a missing or unreadable file as a null image and not as an error, so this
    // comes before the size is looked at.
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), QSize(size, size));
    QVERIFY(image.hasAlphaChannel());
}

// No window is made, so a QCoreApplication is enough and the tests need no display. QImage works
// without a GUI application, while QPixmap would not.
QTEST_GUILESS_MAIN(TestEinstellungen)
#include "tst_einstellungen.moc"
