#include "wertedurchlauf.h"

#include "ableitungen.h"
#include "sqliteabfrage.h"
#include "sqltext.h"

#include <QHash>

#include <sqlite3.h>

namespace {

// As long as the toolkit's driver waits for a lock by default.
const int sperreWartenMs = 5000;

// Notes the row of the pass (columns 1 WerteId, 2 BEMERKUNGID, 3
// AUSATZRINGEID) when it is derived, as "BEMERKUNGID=<source id>" finds it.
void ableitungNotieren(const SqliteAbfrage &query, Ableitungen &ableitungen)
{
    int quelle = 0;
    if (!query.ganzeZahl(2, &quelle) || quelle <= 0)
        return;
    int werteId = 0;
    int aufsatz = 0;
    // What the toolkit would turn into other numbers is left to the database.
    if (!query.ganzeZahlOderNull(1, &werteId) || !query.ganzeZahlOderNull(3, &aufsatz)) {
        ableitungen.verwerfen();
        return;
    }
    ableitungen.hinzufuegen(quelle, werteId, aufsatz);
}

// The condition on Bemerkung of the value search. Without a search text the
// pattern '%%' matches every text and number, but neither NULL (unknown) nor
// a blob (false). "< x''" tells the same from the types alone, without the
// pattern run on each row: numbers and texts sort before every blob.
QString wertSucheTrifft(const QString &text)
{
    if (text.isEmpty())
        return QStringLiteral("Bemerkung < x''");
    return QStringLiteral("Bemerkung LIKE ") + sqlLikePattern(text);
}

} // namespace

WerteDurchlauf::WerteDurchlauf(const QSqlDatabase &db, const QVector<int> &geraete,
                               const QString &wertSuche, std::shared_ptr<Ableitungen> ableitungen)
    : m_db(db), m_geraete(geraete), m_wertSuche(wertSuche), m_ableitungen(std::move(ableitungen))
{
    // Taken here, before the pass: the notes then hold only while the
    // connection sees the database as it was at this point.
    m_ableitungen->beginnen(m_db);
    if (m_geraete.isEmpty()) {
        m_ableitungen->verwerfen();
        return;
    }
    m_eigene = eigeneVerbindung();
    if (!m_eigene) {
        durchlaufen(SqliteAbfrage::handle(m_db));
        return;
    }
    m_zustand = Zustand::Bereit;
    m_ableitungen->bisFertig([this]() { abwarten(); });
    m_wartetInAbleitungen = true;
}

WerteDurchlauf::~WerteDurchlauf()
{
    if (m_zustand == Zustand::Laeuft) {
        m_abbrechen = true;
        sqlite3_interrupt(m_eigene);
        m_fertig.wait();
    } else if (m_zustand == Zustand::Bereit) {
        m_ableitungen->verwerfen();
    }
    sqlite3_close(m_eigene);
    if (m_wartetInAbleitungen)
        m_ableitungen->bisFertig(nullptr);
}

// A read-only connection to the file of db for the thread, or nullptr where
// the pass must see what db sees: inside a transaction, or a database that
// lives only in the connection.
sqlite3 *WerteDurchlauf::eigeneVerbindung() const
{
    sqlite3 *handle = SqliteAbfrage::handle(m_db);
    if (!handle || !sqlite3_get_autocommit(handle))
        return nullptr;
    const char *datei = sqlite3_db_filename(handle, "main");
    if (!datei || !*datei)
        return nullptr;
    sqlite3 *eigene = nullptr;
    if (sqlite3_open_v2(datei, &eigene, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        sqlite3_close(eigene);
        return nullptr;
    }
    sqlite3_busy_timeout(eigene, sperreWartenMs);
    return eigene;
}

void WerteDurchlauf::starten()
{
    if (m_zustand != Zustand::Bereit)
        return;
    m_zustand = Zustand::Laeuft;
    m_fertig = std::async(std::launch::async,
                          [this]() { m_vollstaendig = durchlaufen(m_eigene); });
}

void WerteDurchlauf::abwarten()
{
    if (m_zustand == Zustand::Fertig)
        return;
    starten();
    m_fertig.wait();
    sqlite3_close(m_eigene);
    m_eigene = nullptr;
    m_zustand = Zustand::Fertig;
    // A pass that could not read every row on its own connection (a lock
    // held too long, say) is run again on the connection itself.
    if (!m_vollstaendig) {
        m_ableitungen->beginnen(m_db);
        durchlaufen(SqliteAbfrage::handle(m_db));
    }
}

const QStringList &WerteDurchlauf::werteIdListen()
{
    abwarten();
    return m_listen;
}

// One pass over Werte for all rows: without an index on Werte.Geraet a
// statement per appliance, or per batch of them, scans the whole table each
// time. The pass reads the rows in the table's order, the order in which a
// statement per appliance returns them too. On the way it notes the derived
// rows of the whole table (no index on BEMERKUNGID either), for the edits of
// source rows.
bool WerteDurchlauf::durchlaufen(sqlite3 *handle)
{
    // Per appliance its "#"-joined ids and how many (an id may be empty text).
    struct Liste
    {
        QString text;
        int anzahl = 0;
    };
    QHash<int, Liste> werteIds;
    werteIds.reserve(m_geraete.size());
    for (int id : qAsConst(m_geraete))
        werteIds.insert(id, Liste());

    const QString treffer = wertSucheTrifft(m_wertSuche);
    // Geraet only where the value search matches, NULL elsewhere.
    auto query = std::make_unique<SqliteAbfrage>(
            handle,
            fillSql(QStringLiteral("SELECT CASE WHEN %1 THEN Geraet END, werteid, BEMERKUNGID, "
                                   "AUSATZRINGEID FROM werte"),
                    { treffer }));
    const bool mitAbleitungen = query->isValid();
    if (!mitAbleitungen) {
        // A value table without the derivation columns: value ids only.
        m_ableitungen->verwerfen();
        query = std::make_unique<SqliteAbfrage>(
                handle,
                fillSql(QStringLiteral("SELECT Geraet, werteid FROM werte WHERE %1"), { treffer }));
    }
    // The rows of one appliance mostly follow each other: its list is looked
    // up once for the run rather than once a row.
    bool gesucht = false;
    int letztesGeraet = 0;
    Liste *liste = nullptr;
    while (!m_abbrechen && query->next()) {
        if (mitAbleitungen)
            ableitungNotieren(*query, *m_ableitungen);
        int geraet = 0;
        if (!query->ganzeZahl(0, &geraet))
            continue;
        if (!gesucht || geraet != letztesGeraet) {
            const auto gefunden = werteIds.find(geraet);
            liste = gefunden == werteIds.end() ? nullptr : &gefunden.value();
            letztesGeraet = geraet;
            gesucht = true;
        }
        if (!liste)
            continue;
        if (liste->anzahl++ > 0)
            liste->text.append(QLatin1Char('#'));
        query->textAnhaengen(1, liste->text);
    }
    // A pass broken off by an error has not seen every derived row.
    const bool vollstaendig = query->amEnde();
    if (!vollstaendig)
        m_ableitungen->verwerfen();

    m_listen.clear();
    m_listen.reserve(m_geraete.size());
    for (int id : qAsConst(m_geraete))
        m_listen.append(werteIds.value(id).text);
    return vollstaendig;
}
