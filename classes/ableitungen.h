#pragma once

#include <QHash>
#include <QList>
#include <QPair>
#include <QSqlDatabase>

#include <functional>

// Which value rows are derived from which source row (Werte.BEMERKUNGID),
// noted during a pass over Werte that runs anyway, so that an edit of a
// source row need not scan the whole table once more to find its derived
// rows. The notes hold only while the database is as it was at the pass: any
// changed row on the connection, a commit by another connection or a schema
// change makes them unusable, and the caller asks the database itself. A
// pass that has not ended yet writes the notes alone; reading them lets it
// end first.
class Ableitungen
{
public:
    // Forgets the notes and records the state of db before a pass.
    void beginnen(const QSqlDatabase &db);
    // The notes are written by a pass that abwarten lets end (none: the
    // notes are as they are).
    void bisFertig(std::function<void()> abwarten);
    // A row of the pass: werteId derived from quelle through the attachment aufsatz.
    void hinzufuegen(int quelle, int werteId, int aufsatz);
    // The pass could not note a row exactly: the notes must not be used.
    void verwerfen();
    // Whether the notes still describe db.
    bool gueltig(const QSqlDatabase &db) const;
    // (WerteId, AUSATZRINGEID) of the rows derived from quelle, in the order
    // of the pass (the table's order).
    QList<QPair<int, int>> abgeleitete(int quelle) const;

private:
    struct Stand
    {
        quintptr verbindung = 0;
        qint64 aenderungen = -1;
        qint64 datenVersion = -1;
        qint64 schemaVersion = -1;
        bool operator==(const Stand &other) const;
    };
    static bool standLesen(const QSqlDatabase &db, Stand *stand);
    void abwarten() const;

    bool m_gueltig = false;
    Stand m_stand;
    QHash<int, QList<QPair<int, int>>> m_abgeleitete;
    std::function<void()> m_abwarten;
};
