/*
 * Keeps notes from a pass over value rows together with a fingerprint of the database, so that a
 * reader can tell whether they still hold. beginnen() takes the fingerprint, hinzufuegen() fills
 * the notes, and gueltig() takes a second fingerprint and compares it. Both reading methods first
 * let a running pass end through the function given to bisFertig().
 */
#include "ableitungen.h"

#include "sqliteabfrage.h"

void Ableitungen::beginnen(const QSqlDatabase &db)
{
    m_abgeleitete.clear();
    // Taken before the pass: a commit of another program after this point
    // changes the data version, so the notes count as outdated, never as current.
    m_gueltig = standLesen(db, &m_stand);
}

void Ableitungen::bisFertig(std::function<void()> abwarten)
{
    // Kept and called at each read, so it must bear repeated calls.
    m_abwarten = std::move(abwarten);
}

void Ableitungen::abwarten() const
{
    if (m_abwarten)
        m_abwarten();
}

void Ableitungen::hinzufuegen(int quelle, int werteId, int aufsatz)
{
    m_abgeleitete[quelle].append(qMakePair(werteId, aufsatz));
}

void Ableitungen::verwerfen()
{
    m_gueltig = false;
    m_abgeleitete.clear();
}

bool Ableitungen::gueltig(const QSqlDatabase &db) const
{
    // Must come before the test of m_gueltig: the pass may still call verwerfen().
    abwarten();
    if (!m_gueltig)
        return false;
    Stand jetzt;
    return standLesen(db, &jetzt) && jetzt == m_stand;
}

QList<QPair<int, int>> Ableitungen::abgeleitete(int quelle) const
{
    abwarten();
    // An unknown source gives an empty list, just as discarded notes do; only gueltig() tells the
    // two apart.
    return m_abgeleitete.value(quelle);
}

bool Ableitungen::Stand::operator==(const Stand &other) const
{
    return verbindung == other.verbindung && aenderungen == other.aenderungen
            && datenVersion == other.datenVersion && schemaVersion == other.schemaVersion;
}

bool Ableitungen::standLesen(const QSqlDatabase &db, Stand *stand)
{
    stand->verbindung = SqliteAbfrage::verbindung(db);
    stand->aenderungen = SqliteAbfrage::aenderungen(db);
    if (!stand->verbindung || stand->aenderungen < 0)
        return false;
    int version = 0;
    SqliteAbfrage daten(db, QStringLiteral("PRAGMA data_version"));
    if (!daten.next() || !daten.ganzeZahl(0, &version))
        return false;
    stand->datenVersion = version;
    SqliteAbfrage schema(db, QStringLiteral("PRAGMA schema_version"));
    if (!schema.next() || !schema.ganzeZahl(0, &version))
        return false;
    stand->schemaVersion = version;
    return true;
}
