/*
 * Writes small text files into a temporary folder, lets the import dialog list and import them,
 * and reads the outcome back from the SentroxDB connection. Dialog wraps the dialog under test and
 * replaces its message box and folder chooser with hooks, so no test waits for a user. A test
 * usually writes its files first, then calls ordnerWaehlen, which fills the tree, and importieren,
 * which loads the ticked entries; tests that expect tables open the database with sentroxOeffnen
 * before that. The last test reaches the dialog through the main window.
 */
#include "dlgImport.h"
#include "einstellungen.h"
#include "mainwindow.h"
#include "testfenster.h"
#include "testsupport.h"

#include <QAction>
#include <QDir>
#include <QFile>
#include <QLCDNumber>
#include <QLabel>
#include <QPointer>
#include <QProgressBar>
#include <QPushButton>
#include <QSettings>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextBrowser>
#include <QTextCodec>
#include <QTimer>
#include <QTreeWidget>
#include <QtTest>

#include <memory>

namespace {

const QString sentrox = QStringLiteral("SentroxDB");

// A dialog whose boxes are recorded instead of shown.
struct Dialog
{
    dlgImport d;
    QStringList warnungen;
    // What the folder chooser will return; empty stands for a cancelled choice.
    QString ordnerAntwort;
    int ordnerGefragt = 0;

    explicit Dialog(QWidget *parent = nullptr) : d(parent)
    {
        d.warnungZeigen = [this](const QString &titel, const QString &text) {
            warnungen.append(titel + QLatin1Char('|') + text);
        };
        d.verzeichnisWaehlen = [this]() {
            ++ordnerGefragt;
            return ordnerAntwort;
        };
    }
    template<typename T>
    T *kind(const char *name) const
    {
        T *child = d.findChild<T *>(QLatin1String(name));
        if (!child)
            qWarning("no child %s", name);
        return child;
    }
    QTreeWidget *baum() const { return kind<QTreeWidget>("treeWidget"); }
    // Chooses the folder through "..." and lists it.
    void ordnerWaehlen(const QString &ordner)
    {
        // Set first, because click() runs the dialog's slot before it returns.
        ordnerAntwort = ordner;
        kind<QPushButton>("pbImportDatei")->click();
    }
    void importieren() { kind<QPushButton>("pbImportieren")->click(); }
    QString fehlerText() const { return kind<QTextBrowser>("textBrowserFehler")->toPlainText(); }
    // Each top-level item as "name|used|check state|fields joined with ,".
    QStringList eintraege() const
    {
        QStringList result;
        for (int i = 0; i < baum()->topLevelItemCount(); ++i) {
            const QTreeWidgetItem *item = baum()->topLevelItem(i);
            QStringList felder;
            for (int k = 0; k < item->childCount(); ++k)
                felder.append(item->child(k)->text(0));
            result.append(QStringList({ item->text(0), item->text(1),
                                        item->checkState(2) == Qt::Checked ? "x" : "-",
                                        felder.join(QLatin1Char(',')) })
                                  .join(QLatin1Char('|')));
        }
        return result;
    }
    QTreeWidgetItem *eintrag(const QString &name) const
    {
        // Looks at the top level, since the recursive flag is not given, and compares the whole
        // name: HERSTELL does not find HERSTELLER.
        const QList<QTreeWidgetItem *> gefunden = baum()->findItems(name, Qt::MatchExactly, 0);
        return gefunden.isEmpty() ? nullptr : gefunden.first();
    }
};

void schreiben(const QString &pfad, const QByteArray &inhalt)
{
    // Opened without text mode, so line ends and byte order marks reach the disk as the test gives
    // them. An existing file is replaced.
    QFile f(pfad);
    QVERIFY(f.open(QIODevice::WriteOnly));
    QCOMPARE(f.write(inhalt), qint64(inhalt.size()));
}

QByteArray lesen(const QString &pfad)
{
    QFile f(pfad);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<fehlt>");
}

// Invalid when the connection or the table is missing as well as when no row comes back; tests use
// this to show that a table was not created.
QVariant wert(const QString &sql)
{
    QSqlQuery q(QSqlDatabase::database(sentrox));
    if (!q.exec(sql) || !q.next())
        return QVariant();
    return q.value(0);
}

using TestSupport::texte;

} // namespace

class TestDlgImport : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void constructionState();
    void listingShowsTablesFieldsAndTicks();
    void oldManufacturerFileIsRenamed();
    void renameLeavesAnExistingManufacturerFile();
    void manufacturerFileIsMadeFromItsParts_data();
    void manufacturerFileIsMadeFromItsParts();
    void partThatCannotBeOpenedStopsTheListing();
    void folderIsRememberedAndListedAtOnce();
    void cancelledFolderChoiceKeepsTheListing();
    void missingFolderListsNothing();

    void importFillsTickedTablesWithProgress();
    void failedRecordsAreShownAsPlainText();
    void secondRunAddsItsErrorsBelow();
    void bothManufacturerFilesGoIntoOneTable();
    void tableAndFileFailuresAreWarned();
    void withoutSentroxDatabaseNothingHappens();
    void runningImportLocksTheDialog();

    void windowActionShowsTheNewSentroxTables();

private:
    // A new folder for each test. The old one goes when init resets the pointer, after cleanup has
    // closed the database file inside it.
    std::unique_ptr<QTemporaryDir> m_dir;
    QString ordner() const { return m_dir->path(); }
    QString pfad(const QString &name) const { return m_dir->filePath(name); }
    void sentroxOeffnen();
};

void TestDlgImport::initTestCase()
{
    TestSupport::initEnvironment();
    // Fixes the local 8-bit encoding whatever the machine uses, so that it differs from the UTF-8
    // files of the last test.
    QTextCodec::setCodecForLocale(QTextCodec::codecForName("ISO-8859-1"));
}

void TestDlgImport::init()
{
    TestSupport::freshEinstellungen();
    m_dir.reset(new QTemporaryDir);
}

void TestDlgImport::cleanup()
{
    TestSupport::closeConnections();
}

void TestDlgImport::sentroxOeffnen()
{
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), sentrox);
    db.setDatabaseName(m_dir->filePath(QStringLiteral("db/korvat3.glo")));
    // SQLite creates the database file but not its folder, so the folder has to exist before
    // open(); setDatabaseName merely stores the path.
    QDir(ordner()).mkdir(QStringLiteral("db"));
    QVERIFY(db.open());
}

void TestDlgImport::constructionState()
{
    Dialog dlg;
    QCOMPARE(dlg.d.windowTitle(), QStringLiteral("Importieren in SQlite Datenbank"));
    QVERIFY(dlg.d.isModal());
    QCOMPARE(dlg.kind<QLabel>("tlDatei")->text(), QString());
    // isHidden reports an explicit hide; isVisible would be false for every child, since the
    // dialog has not been shown.
    QVERIFY(dlg.kind<QWidget>("widgetProgress")->isHidden());
    QVERIFY(dlg.kind<QTextBrowser>("textBrowserFehler")->isHidden());
    QCOMPARE(dlg.baum()->topLevelItemCount(), 0);
    QCOMPARE(dlg.baum()->columnCount(), 3);
    QCOMPARE(dlg.baum()->headerItem()->text(1), QStringLiteral("Wird in Korvat verwendet"));
    QCOMPARE(dlg.kind<QPushButton>("pbImportieren")->text(), QStringLiteral("&Importieren"));
    QCOMPARE(dlg.kind<QLCDNumber>("lcdAnzahl")->digitCount(), 7);
}

void TestDlgImport::listingShowsTablesFieldsAndTicks()
{
    // The files cover one case each: an ending in upper case, two dots in the name, an empty first
    // line, a byte order mark, a hidden file and a foreign ending. The last two must not show up.
    schreiben(pfad("bauart.TXT"), "SYSNR|\"BEZEICHNUN\"\r\n1|\"a\"\r\n");
    schreiben(pfad("Preise.alt.txt"), "a||b\n");
    schreiben(pfad("Leer.txt"), "\nA|B\n");
    schreiben(pfad("Matkennw.txt"), "\xEF\xBB\xBFMATNR|WDW\n");
    schreiben(pfad(".versteckt.txt"), "A\n");
    schreiben(pfad("Notiz.csv"), "A\n");
    Dialog dlg;
    dlg.ordnerWaehlen(ordner());
    QCOMPARE(dlg.kind<QLabel>("tlDatei")->text(), ordner());
    // The table name is the part before the first dot in upper case, so Preise.alt.txt becomes
    // PREISE. Entries marked Ja start out ticked. Quotes stay in the field names shown, the byte
    // order mark does not.
    QCOMPARE(dlg.eintraege(), QStringList({ "BAUART|Ja|x|SYSNR,\"BEZEICHNUN\"", "LEER|Nein|-|",
                                            "MATKENNW|Ja|x|MATNR,WDW", "PREISE|Nein|-|a,,b" }));
    const QTreeWidgetItem *bauart = dlg.eintrag(QStringLiteral("BAUART"));
    // Column 3 lies beyond the three columns of the tree, so the path is stored without being
    // shown.
    QCOMPARE(bauart->text(3), QFileInfo(pfad("bauart.TXT")).absoluteFilePath());
    QCOMPARE(bauart->flags(), Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    QCOMPARE(bauart->textAlignment(1), int(Qt::AlignHCenter | Qt::AlignVCenter));
    QVERIFY(bauart->child(0)->isFirstColumnSpanned());
    // The empty first line yields one child with an empty name; A|B in the second line is not
    // taken for the header.
    QCOMPARE(dlg.eintrag(QStringLiteral("LEER"))->childCount(), 1);
    QCOMPARE(dlg.warnungen, QStringList());
}

void TestDlgImport::oldManufacturerFileIsRenamed()
{
    schreiben(pfad("Herstell.txt"), "id|hnr\n");
    Dialog dlg;
    dlg.ordnerWaehlen(ordner());
    QVERIFY(!QFile::exists(pfad("Herstell.txt")));
    QCOMPARE(lesen(pfad("Hersteller.txt")), QByteArray("id|hnr\n"));
    QCOMPARE(dlg.eintraege(), QStringList({ "HERSTELLER|Ja|x|id,hnr" }));
}

// With both names present nothing is renamed; the old file stays an entry of its own, unticked.
void TestDlgImport::renameLeavesAnExistingManufacturerFile()
{
    schreiben(pfad("Herstell.txt"), "alt\n");
    schreiben(pfad("Hersteller.txt"), "neu\n");
    Dialog dlg;
    dlg.ordnerWaehlen(ordner());
    QCOMPARE(lesen(pfad("Herstell.txt")), QByteArray("alt\n"));
    QCOMPARE(lesen(pfad("Hersteller.txt")), QByteArray("neu\n"));
    QCOMPARE(dlg.eintraege(), QStringList({ "HERSTELL|Nein|-|alt", "HERSTELLER|Ja|x|neu" }));
}

void TestDlgImport::manufacturerFileIsMadeFromItsParts_data()
{
    QTest::addColumn<QByteArray>("bauart");
    QTest::addColumn<QByteArray>("waerme");
    QTest::addColumn<QByteArray>("ergebnis");
    // The first line of the heat file is dropped as its header, and so is the blank line; CRLF
    // becomes LF. W2 ends its file without a line break, and none is added.
    QTest::newRow("both with rows") << QByteArray("B1\r\nB2\r\n") << QByteArray("W0\nW1\n\nW2")
                                    << QByteArray("B1\nB2\nW1\nW2");
    // Without its header the heat file has nothing to append, so the result equals the first part.
    QTest::newRow("heat file only its header") << QByteArray("B1\nB2\n") << QByteArray("W0\n")
                                               << QByteArray("B1\nB2\n");
}

void TestDlgImport::manufacturerFileIsMadeFromItsParts()
{
    QFETCH(QByteArray, bauart);
    QFETCH(QByteArray, waerme);
    QFETCH(QByteArray, ergebnis);
    schreiben(pfad("Herstell_Bauart.txt"), bauart);
    schreiben(pfad("Herstell_Waerme.txt"), waerme);
    Dialog dlg;
    dlg.ordnerWaehlen(ordner());
    QCOMPARE(lesen(pfad("Hersteller.txt")), ergebnis);
    // This is the order of the names in lower case, where the underscore (0x5F) comes before e
    // (0x65); in upper case E (0x45) would come first.
    QCOMPARE(dlg.eintraege(), QStringList({ "HERSTELL_BAUART|Nein|-|B1", "HERSTELL_WAERME|Nein|-|W0",
                                            "HERSTELLER|Ja|x|B1" }));
    // An existing file is never written over.
    schreiben(pfad("Herstell_Bauart.txt"), "X1\n");
    dlg.ordnerWaehlen(ordner());
    QCOMPARE(lesen(pfad("Hersteller.txt")), ergebnis);
}

void TestDlgImport::partThatCannotBeOpenedStopsTheListing()
{
    schreiben(pfad("Herstell_Bauart.txt"), "B1\n");
    // A folder of that name exists but cannot be opened as a file, whatever rights the test runs
    // with.
    QVERIFY(QDir(ordner()).mkdir(QStringLiteral("Herstell_Waerme.txt")));
    schreiben(pfad("Bauart.txt"), "A\n");
    Dialog dlg;
    dlg.ordnerWaehlen(ordner());
    QCOMPARE(dlg.warnungen, QStringList({ "Tabelle importieren|Datei Herstell_Waerme.txt konnte "
                                          "nicht geöffnet werden!" }));
    // Bauart.txt could be read, yet it is not listed either, and no half-made Hersteller.txt stays
    // behind.
    QCOMPARE(dlg.baum()->topLevelItemCount(), 0);
    QVERIFY(!QFile::exists(pfad("Hersteller.txt")));
}

void TestDlgImport::folderIsRememberedAndListedAtOnce()
{
    schreiben(pfad("Querschn.txt"), "NR_ALT|QFORM\n");
    {
        // This dialog is gone before the second one is made, so the folder can reach that one
        // through the settings alone.
        Dialog dlg;
        dlg.ordnerWaehlen(ordner());
    }
    QCOMPARE(QSettings().value(QStringLiteral("lastImportDatei")).toString(), ordner());
    Dialog wieder;
    QCOMPARE(wieder.kind<QLabel>("tlDatei")->text(), ordner());
    QCOMPARE(wieder.eintraege(), QStringList({ "QUERSCHN|Ja|x|NR_ALT,QFORM" }));
    QCOMPARE(wieder.ordnerGefragt, 0);
}

void TestDlgImport::cancelledFolderChoiceKeepsTheListing()
{
    schreiben(pfad("Sauger.txt"), "A\n");
    Dialog dlg;
    dlg.ordnerWaehlen(ordner());
    dlg.ordnerWaehlen(QString());
    QCOMPARE(dlg.ordnerGefragt, 2);
    QCOMPARE(dlg.kind<QLabel>("tlDatei")->text(), ordner());
    QCOMPARE(dlg.eintraege(), QStringList({ "SAUGER|Ja|x|A" }));
}

void TestDlgImport::missingFolderListsNothing()
{
    QSettings().setValue(QStringLiteral("lastImportDatei"), pfad("weg"));
    Dialog dlg;
    QCOMPARE(dlg.kind<QLabel>("tlDatei")->text(), pfad("weg"));
    QCOMPARE(dlg.baum()->topLevelItemCount(), 0);
}

void TestDlgImport::importFillsTickedTablesWithProgress()
{
    sentroxOeffnen();
    // The decimal comma has to arrive as a point, 12,5 as 12.5, and the quotes around texts are
    // taken off.
    schreiben(pfad("Bauart.txt"), "SYSNR|\"BEZEICHNUN\"|PREIS\r\n1|\"Ofen\"|12,5\r\n2|\"Herd\"|3\r\n");
    schreiben(pfad("Material.txt"), "MATNR\r\n1\r\n2\r\n3\r\n");
    schreiben(pfad("Preise.txt"), "A\n1\n");
    Dialog dlg;
    dlg.ordnerWaehlen(ordner());
    dlg.eintrag(QStringLiteral("BAUART"))->setCheckState(2, Qt::Unchecked);
    dlg.eintrag(QStringLiteral("BAUART"))->setCheckState(2, Qt::Checked);
    // The first ticks are a suggestion: PREISE starts unticked and can be added, MATERIAL starts
    // ticked and can be left out.
    dlg.eintrag(QStringLiteral("PREISE"))->setCheckState(2, Qt::Checked);
    dlg.eintrag(QStringLiteral("MATERIAL"))->setCheckState(2, Qt::Unchecked);
    dlg.importieren();
    QCOMPARE(wert("SELECT group_concat(BEZEICHNUN||'='||PREIS, ',') FROM BAUART").toString(),
             QStringLiteral("Ofen=12.5,Herd=3"));
    QCOMPARE(wert("SELECT count(*) FROM PREISE").toInt(), 1);
    QVERIFY(!wert("SELECT count(*) FROM MATERIAL").isValid());
    QVERIFY(!dlg.kind<QWidget>("widgetProgress")->isHidden());
    // The last ticked table in tree order.
    QCOMPARE(dlg.kind<QLabel>("labelTableName")->text(), QStringLiteral("PREISE"));
    // Counter and bar belong to the table last worked on: one record of one, not the three records
    // of the whole run.
    QCOMPARE(dlg.kind<QLCDNumber>("lcdAnzahl")->intValue(), 1);
    QCOMPARE(dlg.kind<QProgressBar>("progBar")->value(), 100);
    QVERIFY(dlg.kind<QTextBrowser>("textBrowserFehler")->isHidden());
    QCOMPARE(dlg.warnungen, QStringList());
    QCOMPARE(dlg.eintrag(QStringLiteral("PREISE"))->checkState(2), Qt::Checked);
}

void TestDlgImport::failedRecordsAreShownAsPlainText()
{
    sentroxOeffnen();
    // The first record has two values for three columns, and the third turns 1.234,5 into 1.234.5,
    // which is no number in SQL. That leaves the second as the one that can be inserted.
    schreiben(pfad("Sauger.txt"), "A|B|C\n1|\"<b>x</b>\"\n2|\"y\"|1\n1.234,5|\"z\"|3\n");
    Dialog dlg;
    dlg.ordnerWaehlen(ordner());
    dlg.importieren();
    QVERIFY(!dlg.kind<QTextBrowser>("textBrowserFehler")->isHidden());
    const QStringList absaetze = dlg.fehlerText().split(QLatin1Char('\n'));
    // Two paragraphs for each of the two failed records, the statement and the error text. The
    // tags in the first appear letter for letter, so they were not read as HTML.
    QCOMPARE(absaetze.size(), 4);
    QCOMPARE(absaetze.at(0), QStringLiteral("Fehler in: INSERT INTO SAUGER(A,B,C) VALUES "
                                            "(1,'<b>x</b>');"));
    QVERIFY(absaetze.at(1).startsWith(QStringLiteral("Fehler Text: ")));
    QCOMPARE(absaetze.at(2), QStringLiteral("Fehler in: INSERT INTO SAUGER(A,B,C) VALUES "
                                            "(1.234.5,'z',3);"));
    QCOMPARE(dlg.kind<QLCDNumber>("lcdAnzahl")->intValue(), 1);
    QCOMPARE(dlg.kind<QProgressBar>("progBar")->value(), 33);
    // NR is not a field of the file. The row that got in is the second record, with A = 2, yet its
    // NR is 1, so the failed record before it used up no number.
    QCOMPARE(wert("SELECT NR||':'||B FROM SAUGER").toString(), QStringLiteral("1:y"));
}

void TestDlgImport::secondRunAddsItsErrorsBelow()
{
    sentroxOeffnen();
    schreiben(pfad("Sauger.txt"), "A|B\n1\n2|3\n");
    Dialog dlg;
    dlg.ordnerWaehlen(ordner());
    dlg.importieren();
    dlg.importieren();
    QCOMPARE(dlg.fehlerText().count(QStringLiteral("Fehler in: ")), 2);
    // One row, not two: the second run replaces the table's content instead of adding to it.
    QCOMPARE(wert("SELECT count(*) FROM SAUGER").toInt(), 1);
}

void TestDlgImport::bothManufacturerFilesGoIntoOneTable()
{
    sentroxOeffnen();
    schreiben(pfad("Herstell.txt"), "id|hnr|hersteller|vonwas\n1|1|\"Alt\"|1\n");
    schreiben(pfad("Hersteller.txt"), "id|hnr|hersteller|vonwas\n1|2|\"Neu\"|1\n2|3|\"Zwei\"|1\n");
    Dialog dlg;
    dlg.ordnerWaehlen(ordner());
    // HERSTELL is not ticked by itself. It comes before HERSTELLER in the tree, so Hersteller.txt
    // is imported last and its rows are the ones that stay.
    dlg.eintrag(QStringLiteral("HERSTELL"))->setCheckState(2, Qt::Checked);
    dlg.importieren();
    QCOMPARE(wert("SELECT group_concat(hersteller, ',') FROM HERSTELLER").toString(),
             QStringLiteral("Neu,Zwei"));
    QVERIFY(!wert("SELECT 1 FROM sqlite_master WHERE name='HERSTELL'").isValid());
}

void TestDlgImport::tableAndFileFailuresAreWarned()
{
    sentroxOeffnen();
    // Column names in SQLite ignore case, so A and a clash and the table cannot be created.
    schreiben(pfad("Sauger.txt"), "A|a\n1|2\n");
    schreiben(pfad("Material.txt"), "A\n1\n");
    Dialog dlg;
    dlg.ordnerWaehlen(ordner());
    // Deleted after the listing, so the tree still offers a file that can no longer be opened.
    QFile::remove(pfad("Material.txt"));
    dlg.importieren();
    // Both warnings appear, in tree order: the first failure does not end the run.
    QCOMPARE(dlg.warnungen,
             QStringList({ QStringLiteral("Tabelle importieren|Datei %1 konnte nicht geöffnet "
                                          "werden!")
                                   .arg(QFileInfo(pfad("Material.txt")).absoluteFilePath()),
                           "dbf-Import|Fehler beim Erzeugen der Tabelle 'SAUGER'" }));
    QCOMPARE(wert("SELECT count(*) FROM MATERIAL").toInt(), 0);
}

void TestDlgImport::withoutSentroxDatabaseNothingHappens()
{
    schreiben(pfad("Sauger.txt"), "A\n1\n");
    Dialog dlg;
    dlg.ordnerWaehlen(ordner());
    dlg.importieren();
    // No connection was opened in this test, so the run ends at the warning, before the progress
    // display appears, and leaves no wait cursor behind.
    QCOMPARE(dlg.warnungen, QStringList({ "Tabelle importieren|Keine Sentrox-Datenbank geladen!" }));
    QVERIFY(dlg.kind<QWidget>("widgetProgress")->isHidden());
    QVERIFY(!QApplication::overrideCursor());
}

void TestDlgImport::runningImportLocksTheDialog()
{
    sentroxOeffnen();
    QByteArray inhalt("A|B\n");
    for (int i = 0; i < 50; ++i)
        inhalt += QByteArray::number(i) + "|\"x\"\n";
    schreiben(pfad("Sauger.txt"), inhalt);
    Dialog dlg;
    dlg.ordnerWaehlen(ordner());
    dlg.d.show();
    QVERIFY(QTest::qWaitForWindowExposed(&dlg.d));
    bool lief = false;
    QStringList gesperrt;
    // Runs at the import's first look at pending events.
    QTimer::singleShot(0, &dlg.d, [&]() {
        lief = true;
        for (const char *name : { "pbImportDatei", "pbImportieren", "pushButton4", "treeWidget" })
            if (!dlg.kind<QWidget>(name)->isEnabled())
                gesperrt.append(QLatin1String(name));
        QVERIFY(QApplication::overrideCursor());
        // Tries to start again and to leave. click() does nothing on a disabled button, but
        // close() and reject() do not go through the buttons, so the dialog itself has to refuse
        // them.
        dlg.kind<QPushButton>("pbImportieren")->click();
        dlg.kind<QPushButton>("pbImportDatei")->click();
        dlg.kind<QPushButton>("pushButton4")->click();
        dlg.d.close();
        dlg.d.reject();
    });
    dlg.importieren();
    QVERIFY(lief);
    QCOMPARE(gesperrt, QStringList({ "pbImportDatei", "pbImportieren", "pushButton4", "treeWidget" }));
    QVERIFY(dlg.d.isVisible());
    // The one request came from ordnerWaehlen above; the click during the run did not get through.
    QCOMPARE(dlg.ordnerGefragt, 1);
    QCOMPARE(dlg.baum()->topLevelItemCount(), 1);
    QCOMPARE(wert("SELECT count(*) FROM SAUGER").toInt(), 50);
    QVERIFY(dlg.kind<QPushButton>("pbImportieren")->isEnabled());
    QVERIFY(dlg.baum()->isEnabled());
    QVERIFY(!QApplication::overrideCursor());
    // Once the run has ended the dialog closes again.
    dlg.kind<QPushButton>("pushButton4")->click();
    QVERIFY(!dlg.d.isVisible());
}

void TestDlgImport::windowActionShowsTheNewSentroxTables()
{
    Einstellungen *e = Einstellungen::instance();
    e->einzelHerstellerModus = true;
    e->herstellerId = 58;
    TestSupport::FixtureDatabase fx;
    // Written in UTF-8 with its mark, against the local 8-bit encoding.
    schreiben(pfad("Hersteller.txt"),
              "\xEF\xBB\xBFid|hnr|\"hersteller\"|vonwas\n1|4|\"Zeta Öfen\"|1\n2||\"Alpha\"|1\n3|9|\"Andere\"|2\n");
    schreiben(pfad("Waermedb.txt"),
              "\xEF\xBB\xBFHersteller|Typ|Leistung\n\"Alpha\"|\"A2\"|7\n\"Alpha\"|\"A1\"|8\n\"Zeta Öfen\"|\"Z\"|5\n");
    // The dialog made below lists this remembered folder in its constructor, so no folder has to
    // be chosen.
    QSettings().setValue(QStringLiteral("lastImportDatei"), ordner());

    TestFenster f;
    QVERIFY(f.oeffnen(fx.path()));
    auto *hersteller = f.tabelle("tableViewSentroxHersteller");
    auto *geraete = f.tabelle("tableViewSentroxGeraete");
    // Visiting the page first makes sure that it has models to let go later. The step back to the
    // other page makes the switch to pageSentrox at the end the work of the import action.
    f.aktion("actionSentrox_Datenbank")->trigger();
    QPointer<QAbstractItemModel> altesModell = hersteller->model();
    QVERIFY(altesModell);
    f.aktion("actionKorvat_Datenbank")->trigger();

    int laeufe = 0;
    f->importDialogAusfuehren = [&]() {
        ++laeufe;
        // The page lets its models go before the tables are replaced.
        QVERIFY(!hersteller->model());
        QVERIFY(!geraete->model());
        // Null means that the model was deleted, not just taken off the view. A model with an
        // unfinished SELECT would keep SQLite from dropping the table.
        QVERIFY(altesModell.isNull());
        Dialog dlg(f.w.get());
        QCOMPARE(dlg.eintraege().size(), 2);
        dlg.importieren();
        QCOMPARE(dlg.warnungen, QStringList());
    };
    f.aktion("actionSentrox_Datenbanken_importieren")->trigger();
    QCOMPARE(laeufe, 1);
    QCOMPARE(f.kind<QStackedWidget>("stackedWidget")->currentWidget()->objectName(),
             QStringLiteral("pageSentrox"));
    // Sorted by name; Andere with vonwas 2 is not shown. Read as ISO-8859-1 the Ö would have
    // become two characters. Andere still counts for the numbering: 4 and 9 are in use, so Alpha
    // gets 10.
    QCOMPARE(texte(hersteller->model(), 1), QStringList({ "Alpha", QString::fromUtf8("Zeta Öfen") }));
    // Alpha had no number: the next above the highest in use.
    QCOMPARE(texte(hersteller->model(), 0), QStringList({ "10", "4" }));
    // The appliances are those of Alpha, the first manufacturer in the list, and they are sorted:
    // the file has A2 before A1.
    QCOMPARE(texte(geraete->model(), 2), QStringList({ "A1", "A2" }));
    QCOMPARE(f.warnungen, QStringList());
}

QTEST_MAIN(TestDlgImport)
#include "tst_dlgimport.moc"
