// The program side of ./bench.sh: each call measures one figure once, in a
// process of its own, and prints the result on one line. bench.sh runs the
// SQLite shell side, alternates the two and takes the medians.
//
//   korvat_bench open <db> [<db0>] open as the window does, until the window
//                                 is painted: "<ms> <peak RSS in kB> <ms>",
//                                 the last until the pass over the value
//                                 rows, which runs meanwhile, has ended too;
//                                 with <db0>, another window has opened that
//                                 database first
//   korvat_bench statements <db>  the three list statements the shell runs
//   korvat_bench edit <db>        one edit of a source value with derived
//                                 rows: "<ms>"
//   korvat_bench editsql <db>     the statements of that edit as the change
//                                 journal records them (on a scratch copy)
//   korvat_bench import <file>    import of a "|" table: rows per second
//   korvat_bench extract <db>     update extract of manufacturer 58: "<ms>"
// With KORVAT_BENCH_TEILE set, open also reports the time of openDataBase
// alone (the rest is the window's painting) on standard error.
#include "editablesqlquerymodel.h"
#include "einstellungen.h"
#include "geraetemodel.h"
#include "herstellerupdate.h"
#include "mainwindow.h"
#include "tabellenimport.h"
#include "wertemodel.h"

#include <QAbstractEventDispatcher>
#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLocale>
#include <QSettings>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTableView>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>
#include <memory>

#include <sys/resource.h>

namespace {

// The folder the settings go to.
QString &einstellungsOrdner()
{
    static QString ordner;
    return ordner;
}

// Settings go to a scratch folder: a measurement must not change the
// user's column widths, histories or database path.
void settingsUmleiten(const QString &folder)
{
    einstellungsOrdner() = folder;
    for (auto format : { QSettings::NativeFormat, QSettings::IniFormat }) {
        QSettings::setPath(format, QSettings::UserScope, folder + QStringLiteral("/user"));
        QSettings::setPath(format, QSettings::SystemScope, folder + QStringLiteral("/system"));
    }
}

// The start-up of classes/main.cpp that matters for the figures.
void wieBeimStart(bool einzelHersteller)
{
    QLocale::setDefault(QLocale(QLocale::C, QLocale::AnyCountry));
    Einstellungen *e = Einstellungen::instance();
    e->einzelHerstellerModus = einzelHersteller;
    e->herstellerId = 58;
}

void alleEreignisse()
{
    // Twice: painting may post further events (layouts, updates).
    for (int i = 0; i < 2; ++i) {
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents(QEventLoop::AllEvents);
    }
}

// A shown window (at its own default size) without a database first, so that
// the toolkit's one-off costs (fonts, style, first paint) do not count as
// opening the file.
std::unique_ptr<MainWindow> fensterBereit()
{
    auto w = std::make_unique<MainWindow>();
    w->warnungZeigen = [](const QString &titel, const QString &text) {
        std::fprintf(stderr, "%s: %s\n", qPrintable(titel), qPrintable(text));
    };
    w->datenbankWaehlen = []() { return QString(); };
    w->show();
    alleEreignisse();
    return w;
}

template<typename Model>
Model *modellVon(MainWindow &w, const char *tabelle)
{
    auto *view = w.findChild<QTableView *>(QString::fromLatin1(tabelle));
    return view ? qobject_cast<Model *>(view->model()) : nullptr;
}

long spitzenSpeicherKb()
{
    rusage usage {};
    getrusage(RUSAGE_SELF, &usage);
    return usage.ru_maxrss;
}

// The costs a process has once, whatever it opens, paid before the measured
// open, as the shell's figure is taken less the start of its process: the
// database driver, the font engines and glyphs the lists use, the code of a
// first open. A window of its own opens a small product database and goes.
// Its settings go elsewhere: a window leaves its column widths and geometry
// there when it goes.
void prozessAufwaermen(const QString &db)
{
    const QString ordner = einstellungsOrdner();
    QTemporaryDir eigene;
    settingsUmleiten(eigene.path());
    {
        auto w = fensterBereit();
        w->openDataBase(db);
        alleEreignisse();
    }
    settingsUmleiten(ordner);
}

int oeffnen(const QString &db, const QString &vorher)
{
    wieBeimStart(true);
    if (!vorher.isEmpty()) {
        prozessAufwaermen(vorher);
        wieBeimStart(true);
    }
    auto w = fensterBereit();
    QElapsedTimer timer;
    timer.start();
    const QSqlError fehler = w->openDataBase(db);
    if (qEnvironmentVariableIsSet("KORVAT_BENCH_TEILE"))
        std::fprintf(stderr, "openDataBase %.3f ms\n", timer.nsecsElapsed() / 1e6);
    alleEreignisse();
    const double ms = timer.nsecsElapsed() / 1e6;
    if (fehler.type() != QSqlError::NoError) {
        std::fprintf(stderr, "%s\n", qPrintable(fehler.text()));
        return 1;
    }
    auto *geraete = modellVon<GeraeteModel>(*w, "tableGeraete");
    if (!geraete)
        return 1;
    geraete->werteIdListen();
    const double msDurchlauf = timer.nsecsElapsed() / 1e6;
    std::printf("%.3f %ld %.3f\n", ms, spitzenSpeicherKb(), msDurchlauf);
    return 0;
}

int anweisungen(const QString &db)
{
    wieBeimStart(true);
    auto w = fensterBereit();
    if (w->openDataBase(db).type() != QSqlError::NoError)
        return 1;
    auto *geraete = modellVon<EditableSqlQueryModel>(*w, "tableGeraete");
    auto *werte = modellVon<EditableSqlQueryModel>(*w, "tableAGWerte");
    if (!geraete || !werte)
        return 1;
    // The manufacturer list as the window reads it when the list is shown.
    std::printf("Select Id, Name from Hersteller where Tirso<>0 order by lower(Name);\n");
    std::printf("%s;\n%s;\n", qPrintable(geraete->sql), qPrintable(werte->sql));
    return 0;
}

// The source row with the most derived rows (the lowest id among equals).
QPair<int, int> quelleMitAbgeleiteten()
{
    QSqlQuery query(QSqlDatabase::database(QStringLiteral("Korvat")));
    if (!query.exec(QStringLiteral(
                "SELECT q.WerteId, q.Geraet FROM Werte q JOIN (SELECT BEMERKUNGID AS id, "
                "count(*) AS n FROM Werte WHERE BEMERKUNGID>0 GROUP BY BEMERKUNGID) a "
                "ON a.id=q.WerteId ORDER BY a.n DESC, q.WerteId LIMIT 1"))
        || !query.next())
        return qMakePair(-1, -1);
    return qMakePair(query.value(0).toInt(), query.value(1).toInt());
}

// Edits TW of the source row in the value table, as the delegate commits it.
// Returns the milliseconds, or a negative number when nothing was edited.
double quelleBearbeiten(MainWindow &w)
{
    const QPair<int, int> quelle = quelleMitAbgeleiteten();
    auto *werte = modellVon<WerteModel>(w, "tableAGWerte");
    auto *geraete = modellVon<GeraeteModel>(w, "tableGeraete");
    if (quelle.first < 0 || !werte || !geraete)
        return -1;
    // An edit in a window that is up: the pass of the open has ended.
    geraete->werteIdListen();
    Einstellungen::instance()->geraetId = quelle.second;
    werte->select();
    alleEreignisse();
    int zeile = -1;
    for (int row = 0; row < werte->queryRowCount() && zeile < 0; ++row) {
        if (werte->data(werte->index(row, 0), Qt::EditRole).toInt() == quelle.first)
            zeile = row;
    }
    const int spalte = werte->fieldIndex(QStringLiteral("TW"));
    if (zeile < 0 || spalte < 0)
        return -1;
    const QModelIndex zelle = werte->index(zeile, spalte);
    const double alt = werte->data(zelle, Qt::EditRole).toDouble();
    // Up and down by one in turn, so that every run is a real change.
    const double neu = qRound(alt) % 2 == 0 ? alt + 1 : alt - 1;

    QElapsedTimer timer;
    timer.start();
    const bool geschrieben = werte->setData(zelle, neu, Qt::EditRole);
    alleEreignisse();
    const double ms = timer.nsecsElapsed() / 1e6;
    return geschrieben ? ms : -1;
}

int bearbeiten(const QString &db)
{
    wieBeimStart(true);
    auto w = fensterBereit();
    if (w->openDataBase(db).type() != QSqlError::NoError)
        return 1;
    const double ms = quelleBearbeiten(*w);
    if (ms < 0) {
        std::fprintf(stderr, "Keine Quellzeile mit abgeleiteten Zeilen gefunden.\n");
        return 1;
    }
    std::printf("%.3f\n", ms);
    return 0;
}

int bearbeitungsAnweisungen(const QString &db)
{
    // The journal is written only with single-manufacturer mode off, beside
    // the database file: so on a copy in a scratch folder.
    QTemporaryDir ordner;
    const QString kopie = ordner.filePath(QStringLiteral("korvatDB3.glo"));
    if (!QFile::copy(db, kopie))
        return 1;
    QFile::setPermissions(kopie, QFile::ReadOwner | QFile::WriteOwner);
    wieBeimStart(false);
    auto w = fensterBereit();
    if (w->openDataBase(kopie).type() != QSqlError::NoError)
        return 1;
    QFile::remove(ordner.filePath(QStringLiteral("journal.sql")));
    if (quelleBearbeiten(*w) < 0)
        return 1;
    QFile journal(ordner.filePath(QStringLiteral("journal.sql")));
    if (!journal.open(QIODevice::ReadOnly))
        return 1;
    std::fwrite(journal.readAll().constData(), 1, size_t(journal.size()), stdout);
    return 0;
}

// ---- Import and update extract ----------------------------------------------

// Imports the "|" table into a scratch Sentrox database as the import dialog
// does (its table named after the file) and prints the rows per second.
int importieren(const QString &datei)
{
    QTemporaryDir ordner;
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"),
                                                QStringLiteral("SentroxDB"));
    db.setDatabaseName(ordner.filePath(QStringLiteral("korvat3.glo")));
    if (!db.open())
        return 1;
    TabellenImport import(db);
    QElapsedTimer timer;
    timer.start();
    const TabellenImport::Ergebnis ergebnis =
            import.dateiImportieren(datei, QStringLiteral("WAERMEDB"));
    const double sekunden = timer.nsecsElapsed() / 1e9;
    if (ergebnis != TabellenImport::Importiert || import.anzahl() == 0) {
        std::fprintf(stderr, "Import fehlgeschlagen (%d)\n", int(ergebnis));
        return 1;
    }
    std::printf("%.0f\n", import.anzahl() / sekunden);
    return 0;
}

// The update extract of manufacturer 58 from the database file, written into
// a scratch folder; prints the milliseconds.
int extrahieren(const QString &datei)
{
    wieBeimStart(true);
    // The generated database holds about 41,000 value rows of manufacturer
    // 58, far more than its range of 5,001 value ids can take. For the
    // measurement its value range starts at 1, so that the rows above the
    // range move down into free ids: the extract's costly path.
    Einstellungen::instance()->idBereichVon[58].second = 1;
    QTemporaryDir ordner;
    HerstellerUpdate update(ordner.filePath(QStringLiteral("korvatDB3.glo")), 58,
                            QStringLiteral("Hersteller_58"));
    QElapsedTimer timer;
    timer.start();
    const bool ok = update.einlesen(datei);
    const double ms = timer.nsecsElapsed() / 1e6;
    if (!ok) {
        std::fprintf(stderr, "%s\n", qPrintable(update.fehler()));
        return 1;
    }
    std::printf("%.3f\n", ms);
    return 0;
}

} // namespace

int main(int argc, char *argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("KorvatQuenlor"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tirso"));
    QTemporaryDir einstellungen;
    settingsUmleiten(einstellungen.path());

    const QStringList args = QCoreApplication::arguments();
    const QString was = args.value(1);
    if (args.size() != 3 && !(args.size() == 4 && was == QLatin1String("open"))) {
        std::fprintf(stderr, "Aufruf: korvat_bench open|statements|edit|editsql|import|extract "
                             "<Datei> [<zuvor geöffnete Datei>]\n");
        return 2;
    }
    const QString datei = QFileInfo(args.at(2)).absoluteFilePath();
    const QString vorher = args.size() == 4 ? QFileInfo(args.at(3)).absoluteFilePath() : QString();
    int ergebnis = 2;
    if (was == QLatin1String("open"))
        ergebnis = oeffnen(datei, vorher);
    else if (was == QLatin1String("statements"))
        ergebnis = anweisungen(datei);
    else if (was == QLatin1String("edit"))
        ergebnis = bearbeiten(datei);
    else if (was == QLatin1String("editsql"))
        ergebnis = bearbeitungsAnweisungen(datei);
    else if (was == QLatin1String("import"))
        ergebnis = importieren(datei);
    else if (was == QLatin1String("extract"))
        ergebnis = extrahieren(datei);
    std::fflush(stdout);
    return ergebnis;
}
