#pragma once

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QStringList>
#include <QVariant>

#include <sqlite3.h>

// Records the statements that SQLite runs on a connection, so that tests can
// show how often a statement ran, not how long it took.
namespace TestSupport {

inline sqlite3 *handleVon(const QSqlDatabase &db)
{
    const QVariant handle = db.driver()->handle();
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

inline int mitschreiben(unsigned typ, void *ziel, void *anweisung, void *)
{
    if (typ == SQLITE_TRACE_STMT) {
        static_cast<QStringList *>(ziel)->append(QString::fromUtf8(
                sqlite3_sql(static_cast<sqlite3_stmt *>(anweisung))));
    }
    return 0;
}

// Records every statement that starts running on a connection while it lives.
class Mitschrift
{
public:
    explicit Mitschrift(const QSqlDatabase &db)
        : m_handle(handleVon(db))
    {
        if (m_handle)
            sqlite3_trace_v2(m_handle, SQLITE_TRACE_STMT, mitschreiben, &m_anweisungen);
    }
    ~Mitschrift()
    {
        if (m_handle)
            sqlite3_trace_v2(m_handle, 0, nullptr, nullptr);
    }
    bool aktiv() const { return m_handle != nullptr; }
    // How often a statement with exactly this text ran.
    int anzahl(const QString &sql) const { return m_anweisungen.count(sql); }
    // Statements whose text contains part.
    QStringList mit(const QString &part) const
    {
        return m_anweisungen.filter(part, Qt::CaseInsensitive);
    }

private:
    sqlite3 *m_handle = nullptr;
    QStringList m_anweisungen;
};

} // namespace TestSupport
