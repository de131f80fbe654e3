#pragma once

#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVector>

#include <atomic>
#include <future>
#include <memory>

class Ableitungen;
struct sqlite3;

// The pass over Werte behind the appliance list: for each appliance (its
// ids in the list's order) the ids of its value rows that meet the value
// search, "#"-joined, and on the way the notes of which value rows are
// derived from which. It scans the whole table, so where it can it runs in a
// thread of its own on a read-only connection of its own, started by
// starten() or by the first use of its results, and the window shows its
// lists meanwhile. Inside an open transaction (whose changes only the
// connection itself sees) or on a database without a file it runs at once,
// on the connection itself.
class WerteDurchlauf
{
public:
    WerteDurchlauf(const QSqlDatabase &db, const QVector<int> &geraete, const QString &wertSuche,
                   std::shared_ptr<Ableitungen> ableitungen);
    // A pass not yet ended is broken off, and its notes are dropped.
    ~WerteDurchlauf();
    WerteDurchlauf(const WerteDurchlauf &) = delete;
    WerteDurchlauf &operator=(const WerteDurchlauf &) = delete;

    // Starts the thread of a pass that waits for it.
    void starten();
    // Per appliance its ids, in the order given; lets the pass end first.
    const QStringList &werteIdListen();

private:
    enum class Zustand { Bereit, Laeuft, Fertig };

    // Runs the pass on handle; false when it broke off before the end.
    bool durchlaufen(sqlite3 *handle);
    sqlite3 *eigeneVerbindung() const;
    // Starts the pass if need be and waits for its end.
    void abwarten();

    QSqlDatabase m_db;
    QVector<int> m_geraete;
    QString m_wertSuche;
    std::shared_ptr<Ableitungen> m_ableitungen;
    QStringList m_listen;

    // The thread's own connection and its end; its result, whether it read
    // every row, is read only after the end.
    Zustand m_zustand = Zustand::Fertig;
    sqlite3 *m_eigene = nullptr;
    std::future<void> m_fertig;
    bool m_vollstaendig = false;
    std::atomic<bool> m_abbrechen { false };
    // Whether reading the notes lets this pass end (until it goes).
    bool m_wartetInAbleitungen = false;
};
