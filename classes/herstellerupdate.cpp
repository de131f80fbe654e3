#include "herstellerupdate.h"

#include "einstellungen.h"
#include "sqliteshell.h"
#include "sqltext.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUrl>

namespace {

const QString verbindung = QStringLiteral("UpdateDB");
// The highest id that free-id allocation hands out (the id pool's end).
const int hoechsteId = 100000;

// The ids that move and the columns pointing at them: a value row's
// appliance, a derived value row's source row.
const QString geraeteId = QStringLiteral("TirsoId");
const QString werteId = QStringLiteral("WerteId");
const QString werteGeraet = QStringLiteral("Geraet");
const QString werteQuelle = QStringLiteral("BEMERKUNGID");

QString bezeichner(const QString &name)
{
    QString quoted = name;
    quoted.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + quoted + QLatin1Char('"');
}

// The extract's rows as the shell writes them: every column as it is, the
// columns of moved ids as the expression (%1 = the column's value) that
// gives the new id.
QString zeilenAbfrage(const QString &alias, const QStringList &spalten,
                      const QMap<QString, QString> &neueIds)
{
    QStringList werte;
    for (const QString &spalte : spalten) {
        const QString wert = alias + QLatin1Char('.') + bezeichner(spalte);
        const QString neu = neueIds.value(spalte.toLower());
        werte.append(neu.isEmpty() ? wert : fillSql(neu, { wert }));
    }
    return werte.join(QLatin1Char(','));
}

// A row's own id through the join on its table of new ids (alias n).
const QString eigeneNeueId = QStringLiteral("coalesce(n.neu,%1)");

// An id that a row points at, looked up in the table of new ids %2 only when
// it lies at or beyond the old ids nearest to the range's upper bound %3 on
// either side, as no old id lies between those two: most rows point into the
// range and skip the lookup. A text is always looked up ("+" keeps the
// column's type from turning the bounds into text).
QString verwieseneNeueId(const QString &tabelle, int bis)
{
    return fillSql(QStringLiteral("CASE WHEN +%1<=(SELECT coalesce(max(alt),-9e999) FROM %2 "
                                  "WHERE alt<=%3) OR +%1>=(SELECT coalesce(min(alt),9e999) FROM "
                                  "%2 WHERE alt>%3) THEN coalesce((SELECT m.neu FROM %2 AS m "
                                  "WHERE m.alt=%1),%1) ELSE %1 END"),
                   { QStringLiteral("%1"), tabelle, QString::number(bis) });
}

} // namespace

HerstellerUpdate::HerstellerUpdate(const QString &dbPfad, int hrstId, const QString &name)
    : m_dbPfad(dbPfad), m_hrstId(hrstId), m_name(name)
{
}

QString HerstellerUpdate::ausgabeDatei() const
{
    const QDate datum = m_datum.isValid() ? m_datum : QDate::currentDate();
    return QDir(QFileInfo(m_dbPfad).absolutePath())
            .filePath(m_name + QLatin1Char('_') + datum.toString(QStringLiteral("yyyyMMdd"))
                      + QStringLiteral(".sql"));
}

bool HerstellerUpdate::einlesen(const QString &quelle)
{
    m_fehler.clear();
    if (!m_datum.isValid())
        m_datum = QDate::currentDate();
    const Einstellungen *e = Einstellungen::instance();
    if (!e->idBereichVon.contains(m_hrstId) || !e->idBereichBis.contains(m_hrstId)) {
        m_fehler = tr("Für den Hersteller %1 ist kein Nummernbereich festgelegt.").arg(m_hrstId);
        return false;
    }
    m_von = e->idBereichVon.value(m_hrstId);
    m_bis = e->idBereichBis.value(m_hrstId);

    QStringList geraeteSpalten;
    QStringList werteSpalten;
    if (!spaltenLesen(quelle, &geraeteSpalten, &werteSpalten))
        return false;

    const QString ordner = QFileInfo(m_dbPfad).absolutePath();
    const QString shell = SqliteShell::finden(ordner);
    if (shell.isEmpty()) {
#ifdef Q_OS_WIN
        m_fehler = tr("Die SQLite-Shell sqlite3.exe fehlt im Ordner %1.")
#else
        m_fehler = tr("Die SQLite-Shell sqlite3 fehlt im Ordner %1 und im Suchpfad.")
#endif
                           .arg(QDir::toNativeSeparators(ordner));
        return false;
    }

    // The shell writes beside the extract, so that the finished file is
    // moved into place and a failed run never reaches the extract's name.
    QTemporaryDir arbeit(QDir(ordner).filePath(QStringLiteral(".herstellerupdate-XXXXXX")));
    if (!arbeit.isValid()) {
        m_fehler = tr("Im Ordner %1 kann nicht geschrieben werden.")
                           .arg(QDir::toNativeSeparators(ordner));
        return false;
    }
    const QString geschrieben = arbeit.filePath(QStringLiteral("auszug.sql"));
    QString antwort;
    return shellAusfuehren(shell, quelle, skript(geraeteSpalten, werteSpalten, geschrieben),
                           &antwort)
            && idsVollstaendig(antwort) && ausgabeErsetzen(geschrieben);
}

// Opens the picked file read-only (a file in WAL mode is read with its log,
// and nothing of it is ever written) and reads the columns of both tables.
bool HerstellerUpdate::spaltenLesen(const QString &quelle, QStringList *geraete, QStringList *werte)
{
    bool geoeffnet = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), verbindung);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT;QSQLITE_OPEN_READONLY"));
        db.setDatabaseName(quelle);
        if (QFileInfo(quelle).isFile() && db.open()) {
            QSqlQuery query(db);
            geoeffnet = query.exec(QStringLiteral("SELECT count(*) FROM sqlite_master"));
            for (auto [tabelle, spalten] : { qMakePair(QStringLiteral("Geraete"), geraete),
                                             qMakePair(QStringLiteral("Werte"), werte) }) {
                if (geoeffnet
                    && query.exec(fillSql(QStringLiteral("PRAGMA table_info(%1)"), { tabelle }))) {
                    while (query.next())
                        spalten->append(query.value(1).toString());
                }
            }
            m_werteZeile.clear();
            for (const QString &name :
                 { QStringLiteral("rowid"), QStringLiteral("_rowid_"), QStringLiteral("oid") }) {
                if (geoeffnet && !werte->contains(name, Qt::CaseInsensitive)
                    && query.exec(
                            fillSql(QStringLiteral("SELECT %1 FROM Werte LIMIT 0"), { name }))) {
                    m_werteZeile = name;
                    break;
                }
            }
        }
        db.close();
    }
    QSqlDatabase::removeDatabase(verbindung);
    if (!geoeffnet) {
        m_fehler = tr("Datenbankdatei kann nicht geöffnet werden");
        return false;
    }
    if (geraete->isEmpty() || werte->isEmpty()) {
        m_fehler = tr("Die Datenbankdatei enthält die Tabellen Geraete und Werte nicht.");
        return false;
    }
    return true;
}

// The shell's commands. Inside one read transaction: the extract's ids into
// temporary tables, per table the ids outside the range (alte...Ids, numbered
// from 1 in ascending order), the ids that must not be handed out
// (belegte...Ids: the extract's own and those that rows of the extract point
// at, so that an appliance never takes the id that value rows of an
// appliance left out of the extract carry, nor a value row the id that a
// derived row names as its source) and the pairs (neue...Ids): the lowest old
// id gets the lowest free id from the range's lower bound up. A line per
// table tells how many ids had to move and how many found a free id. Then the
// rows go into the output file, with the moved ids in place of the old.
QString HerstellerUpdate::skript(const QStringList &geraeteSpalten, const QStringList &werteSpalten,
                                 const QString &ausgabe) const
{
    const QString hrst = QString::number(m_hrstId);
    const QString auszug = fillSql(
            QStringLiteral(
                    ".bail on\n"
                    ".headers off\n"
                    ".mode list\n"
                    "PRAGMA temp_store=MEMORY;\n"
                    "BEGIN;\n"
                    "CREATE TEMP TABLE auszugGeraete AS SELECT TirsoId AS id FROM main.Geraete "
                    "WHERE NOT coalesce(hand,0) AND HrstId=%1 ORDER BY TirsoId;\n"
                    "CREATE TEMP TABLE auszugWerte AS SELECT %2 AS zeile, WerteId AS id, "
                    "Geraet AS verweis, BEMERKUNGID AS quelle FROM main.Werte WHERE NOT "
                    "coalesce(hand,0) AND Geraet IN (SELECT TirsoId FROM main.Geraete WHERE "
                    "HrstId=%1) ORDER BY WerteId;\n"),
            { hrst, m_werteZeile.isEmpty() ? QStringLiteral("NULL") : m_werteZeile });

    // The extract's ids are gathered in ascending order (where they are the
    // row ids, as read), so the old ids come in order and once each by
    // comparing every id with the one before. The free ids are not counted
    // out one by one: the ids in use get their rank (belegte...Rang); each
    // run of consecutive ids in use ends with a row of luecken..., in order:
    // how many free ids lie below the run (frei) and how many ids in use up
    // to its end (rang), after a first row frei=0, rang=0 for no run below.
    // The old ids numbered above a row's frei up to the next row's take the
    // free ids lo-1+nr+rang, as long as the ids up to the highest one hold
    // that many free ids. Every later table is read in the order of its
    // integer key, so nothing else is sorted.
    const QString umzug = QStringLiteral(
            "CREATE TEMP TABLE alte%1Ids (nr INTEGER PRIMARY KEY, id);\n"
            "INSERT INTO alte%1Ids (id) SELECT a.id FROM %2 AS a LEFT JOIN %2 AS d ON "
            "d.rowid=a.rowid-1 WHERE (a.id<%3 OR a.id>%4) AND d.id IS NOT a.id ORDER BY "
            "a.rowid;\n"
            "CREATE TEMP TABLE belegte%1Ids (id INTEGER PRIMARY KEY);\n"
            "INSERT OR IGNORE INTO belegte%1Ids SELECT a.id FROM alte%1Ids AS x CROSS JOIN %2 "
            "AS a WHERE x.nr=1 AND a.id BETWEEN %5 AND %6;\n"
            "INSERT OR IGNORE INTO belegte%1Ids SELECT a.%7 FROM alte%1Ids AS x CROSS JOIN "
            "auszugWerte AS a WHERE x.nr=1 AND a.%7 BETWEEN %5 AND %6;\n"
            "CREATE TEMP TABLE belegte%1Rang (rang INTEGER PRIMARY KEY, id);\n"
            "INSERT INTO belegte%1Rang (id) SELECT id FROM belegte%1Ids ORDER BY id;\n"
            "CREATE TEMP TABLE luecken%1 (nr INTEGER PRIMARY KEY, frei, rang);\n"
            "INSERT INTO luecken%1 (frei, rang) SELECT 0, 0 FROM alte%1Ids WHERE nr=1;\n"
            "INSERT INTO luecken%1 (frei, rang) SELECT r.id-%5+1-r.rang, r.rang FROM "
            "belegte%1Rang AS r LEFT JOIN belegte%1Rang AS d ON d.rang=r.rang+1 WHERE d.id IS "
            "NOT r.id+1 ORDER BY r.rang;\n"
            "CREATE TEMP TABLE neue%1Ids (alt INTEGER PRIMARY KEY, neu INTEGER NOT NULL);\n"
            "INSERT INTO neue%1Ids (alt, neu) SELECT a.id, %5-1+a.nr+l.rang FROM luecken%1 AS l "
            "LEFT JOIN luecken%1 AS f ON f.nr=l.nr+1 JOIN alte%1Ids AS a ON a.nr>l.frei AND "
            "a.nr<=min(coalesce(f.frei,9e999),max(%6,%5)-%5+1-(SELECT count(*) FROM "
            "belegte%1Ids));\n"
            "SELECT '%1 ' || (SELECT count(*) FROM alte%1Ids) || ' ' || (SELECT count(*) FROM "
            "neue%1Ids);\n");
    const QString hoechste = QString::number(hoechsteId);
    const QString geraeteUmzug = fillSql(
            umzug,
            { QStringLiteral("Geraete"), QStringLiteral("auszugGeraete"),
              QString::number(m_von.first), QString::number(m_bis.first),
              QString::number(qMax(m_von.first, 1)), hoechste, QStringLiteral("verweis") });
    const QString werteUmzug = fillSql(
            umzug,
            { QStringLiteral("Werte"), QStringLiteral("auszugWerte"), QString::number(m_von.second),
              QString::number(m_bis.second), QString::number(qMax(m_von.second, 1)), hoechste,
              QStringLiteral("quelle") });

    const QMap<QString, QString> neueGeraeteIds = { { geraeteId.toLower(), eigeneNeueId } };
    const QMap<QString, QString> neueWerteIds = {
        { werteId.toLower(), eigeneNeueId },
        { werteGeraet.toLower(), verwieseneNeueId(QStringLiteral("neueGeraeteIds"), m_bis.first) },
        { werteQuelle.toLower(), verwieseneNeueId(QStringLiteral("neueWerteIds"), m_bis.second) },
    };
    // The value rows are read a second time by their row numbers gathered
    // above, in the order gathered (by WerteId, the table's own order where
    // WerteId is the row id), rather than by a second pass over the whole
    // table; a table without row numbers is read with the conditions.
    const QString werteNeu = fillSql(QStringLiteral("LEFT JOIN neueWerteIds AS n ON n.alt=w.%1"),
                                     { bezeichner(werteId) });
    const QString werteZeilen = m_werteZeile.isEmpty()
            ? fillSql(QStringLiteral("main.Werte AS w %2 WHERE NOT coalesce(w.hand,0) AND "
                                     "w.Geraet IN (SELECT TirsoId FROM main.Geraete WHERE "
                                     "HrstId=%1)"),
                      { hrst, werteNeu })
            : fillSql(QStringLiteral("auszugWerte AS a CROSS JOIN main.Werte AS w ON "
                                     "w.%1=a.zeile %2"),
                      { m_werteZeile, werteNeu });
    const QDir ordner(QFileInfo(m_dbPfad).absolutePath());
    const QString zeilen = fillSql(
            QStringLiteral(".output %1\n"
                           ".mode insert Geraete\n"
                           "SELECT %2 FROM main.Geraete AS g LEFT JOIN neueGeraeteIds AS n ON "
                           "n.alt=g.%6 WHERE NOT coalesce(g.hand,0) AND g.HrstId=%4;\n"
                           ".mode insert Werte\n"
                           "SELECT %3 FROM %5;\n"
                           ".output stdout\n"
                           "COMMIT;\n"
                           ".quit\n"),
            { ordner.relativeFilePath(ausgabe),
              zeilenAbfrage(QStringLiteral("g"), geraeteSpalten, neueGeraeteIds),
              zeilenAbfrage(QStringLiteral("w"), werteSpalten, neueWerteIds), hrst,
              werteZeilen, bezeichner(geraeteId) });
    return auszug + geraeteUmzug + werteUmzug + zeilen;
}

// The shell gets the picked file read-only as its only argument and the
// folder of the product database as working directory. Every wait is bounded:
// a shell that does not end is stopped.
bool HerstellerUpdate::shellAusfuehren(const QString &shell, const QString &quelle,
                                       const QString &skript, QString *antwort)
{
    const QString uri
            = QUrl::fromLocalFile(QFileInfo(quelle).absoluteFilePath()).toString(QUrl::FullyEncoded)
            + QStringLiteral("?mode=ro");
    QProcess prozess;
    prozess.setWorkingDirectory(QFileInfo(m_dbPfad).absolutePath());
    prozess.start(shell, { uri });
    if (!prozess.waitForStarted(30000)) {
        m_fehler = tr("Die SQLite-Shell %1 konnte nicht gestartet werden:\n%2")
                           .arg(QDir::toNativeSeparators(shell), prozess.errorString());
        prozess.kill();
        prozess.waitForFinished(5000);
        return false;
    }
    // SQL is UTF-8 for SQLite on every platform; the file names the commands
    // carry are plain ASCII.
    prozess.write(skript.toUtf8());
    const bool gesendet = prozess.waitForBytesWritten(m_shellZeitLimit);
    prozess.closeWriteChannel();
    if (!prozess.waitForFinished(m_shellZeitLimit)) {
        prozess.kill();
        prozess.waitForFinished(5000);
        m_fehler = tr("Die SQLite-Shell ist nach %1 Sekunden nicht fertig geworden und wurde "
                      "beendet.")
                           .arg(m_shellZeitLimit / 1000.0);
        return false;
    }
    *antwort = QString::fromUtf8(prozess.readAllStandardOutput());
    if (!gesendet || prozess.exitStatus() != QProcess::NormalExit || prozess.exitCode() != 0) {
        const QString meldung
                = (QString::fromLocal8Bit(prozess.readAllStandardError()) + *antwort).trimmed();
        m_fehler = tr("Die SQLite-Shell hat mit einem Fehler geendet (%1).\n%2")
                           .arg(prozess.exitStatus() == QProcess::NormalExit
                                        ? tr("Rückgabewert %1").arg(prozess.exitCode())
                                        : tr("abgebrochen"),
                                meldung);
        return false;
    }
    return true;
}

// The shell's lines "<table> <ids to move> <ids moved>": an id that found no
// free id would stay outside the range, so such an extract is not kept.
bool HerstellerUpdate::idsVollstaendig(const QString &antwort)
{
    int tabellen = 0;
    const QStringList zeilen = antwort.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    for (const QString &zeile : zeilen) {
        const QStringList teile = zeile.simplified().split(QLatin1Char(' '));
        if (teile.size() != 3
            || (teile.at(0) != QLatin1String("Geraete") && teile.at(0) != QLatin1String("Werte")))
            continue;
        ++tabellen;
        if (teile.at(1) != teile.at(2)) {
            m_fehler = tr("Im Nummernbereich des Herstellers ist keine freie Id der Tabelle %1 "
                          "mehr übrig; es wurde kein Update geschrieben.")
                               .arg(teile.at(0));
            return false;
        }
    }
    if (tabellen != 2) {
        m_fehler = tr("Die SQLite-Shell hat das Update nicht vollständig geschrieben.\n%1")
                           .arg(antwort.trimmed());
        return false;
    }
    return true;
}

// An extract of an earlier run the same day is set aside into the working
// folder first and put back if the new one cannot take its place.
bool HerstellerUpdate::ausgabeErsetzen(const QString &geschrieben)
{
    if (!QFileInfo(geschrieben).isFile()) {
        m_fehler = tr("Die SQLite-Shell hat keine Datei geschrieben.");
        return false;
    }
    const QString ziel = ausgabeDatei();
    const QString beiseite = geschrieben + QStringLiteral(".alt");
    const bool vorhanden = QFileInfo::exists(ziel);
    if (vorhanden && !QFile::rename(ziel, beiseite)) {
        m_fehler
                = tr("Die Datei %1 kann nicht ersetzt werden.").arg(QDir::toNativeSeparators(ziel));
        return false;
    }
    if (!QFile::rename(geschrieben, ziel)) {
        if (vorhanden)
            QFile::rename(beiseite, ziel);
        m_fehler = tr("Die Datei %1 kann nicht geschrieben werden.")
                           .arg(QDir::toNativeSeparators(ziel));
        return false;
    }
    return true;
}
