/*
 * Runs a prepared SQLite statement on a connection that Qt has opened and reads its columns
 * without a QVariant for most values. The constructor prepares, next() moves to a row, and the
 * column readers look at that row, so they may be called only after next() has returned true. The
 * object owns the statement but not the handle: the connection must stay open while the object
 * lives.
 */
#include "sqliteabfrage.h"

#include <QSqlDriver>
#include <QVariant>

#include <cmath>
#include <limits>

#include <sqlite3.h>

sqlite3 *SqliteAbfrage::handle(const QSqlDatabase &db)
{
    if (!db.isOpen() || !db.driver())
        return nullptr;
    const QVariant handle = db.driver()->handle();
    // The type name is compared before the cast because drivers of other databases store a
    // different type in the variant.
    if (!handle.isValid() || qstrcmp(handle.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3 *const *>(handle.constData());
}

SqliteAbfrage::SqliteAbfrage(const QSqlDatabase &db, const QString &sql)
    : SqliteAbfrage(handle(db), sql)
{
}

SqliteAbfrage::SqliteAbfrage(sqlite3 *handle, const QString &sql)
{
    if (!handle)
        return;
    const QByteArray utf8 = sql.toUtf8();
    // The length is in bytes, not characters. Only the first statement of the text is compiled; an
    // empty text succeeds but leaves m_stmt null, so isValid is false.
    if (sqlite3_prepare_v2(handle, utf8.constData(), utf8.size(), &m_stmt, nullptr) != SQLITE_OK) {
        sqlite3_finalize(m_stmt);
        m_stmt = nullptr;
    }
}

SqliteAbfrage::~SqliteAbfrage()
{
    // Finalizing a null statement does nothing, so an object whose statement was not prepared
    // needs no check.
    sqlite3_finalize(m_stmt);
}

bool SqliteAbfrage::next()
{
    // Stepping again after the end would start the statement over in current SQLite; the flag
    // keeps next() at false.
    if (!m_stmt || m_amEnde)
        return false;
    const int ergebnis = sqlite3_step(m_stmt);
    // An error leaves the flag false, which is how a caller tells a broken pass from a finished
    // one.
    m_amEnde = ergebnis == SQLITE_DONE;
    return ergebnis == SQLITE_ROW;
}

// The values are read through sqlite3_column_value: one call into the
// library per value rather than one for its type and one for its content.
bool SqliteAbfrage::ganzeZahl(int column, int *zahl) const
{
    qint64 ganz = 0;
    sqlite3_value *wert = sqlite3_column_value(m_stmt, column);
    switch (sqlite3_value_type(wert)) {
    case SQLITE_INTEGER:
        ganz = sqlite3_value_int64(wert);
        break;
    case SQLITE_FLOAT: {
        const double d = sqlite3_value_double(wert);
        // The range is checked before the cast, since converting a double too large for the target
        // is undefined. 5.0 gives 5; 5.5 is refused.
        if (d != std::floor(d) || d < std::numeric_limits<int>::min()
            || d > std::numeric_limits<int>::max())
            return false;
        ganz = qint64(d);
        break;
    }
    default:
        return false;
    }
    // A stored 3000000000 is refused here instead of being cut down to a different int.
    if (ganz < std::numeric_limits<int>::min() || ganz > std::numeric_limits<int>::max())
        return false;
    *zahl = int(ganz);
    return true;
}

bool SqliteAbfrage::ganzeZahlOderNull(int column, int *zahl) const
{
    sqlite3_value *wert = sqlite3_column_value(m_stmt, column);
    switch (sqlite3_value_type(wert)) {
    case SQLITE_NULL:
        *zahl = 0;
        return true;
    case SQLITE_INTEGER: {
        const qint64 ganz = sqlite3_value_int64(wert);
        if (ganz < std::numeric_limits<int>::min() || ganz > std::numeric_limits<int>::max())
            return false;
        *zahl = int(ganz);
        return true;
    }
    // Reals land here too: 5.0 is refused, although ganzeZahl accepts it.
    default:
        return false;
    }
}

quintptr SqliteAbfrage::verbindung(const QSqlDatabase &db)
{
    return reinterpret_cast<quintptr>(handle(db));
}

qint64 SqliteAbfrage::aenderungen(const QSqlDatabase &db)
{
    sqlite3 *verbindung = handle(db);
    return verbindung ? qint64(sqlite3_total_changes(verbindung)) : -1;
}

void SqliteAbfrage::textAnhaengen(int column, QString &ziel) const
{
    sqlite3_value *wert = sqlite3_column_value(m_stmt, column);
    switch (sqlite3_value_type(wert)) {
    case SQLITE_INTEGER: {
        // Digits straight into the target: no text object per value.
        const qint64 zahl = sqlite3_value_int64(wert);
        // Negated as unsigned, because the smallest 64-bit number has no positive counterpart in
        // the signed type.
        quint64 rest = zahl < 0 ? 0 - quint64(zahl) : quint64(zahl);
        QChar ziffern[24];
        // The digits are filled in from the end: -40 writes 0, then 4, then the sign. The longest
        // number takes 19 digits and a sign, so 24 places suffice.
        int anfang = 24;
        // The body runs at least once, so that zero gives "0" and not an empty text.
        do {
            ziffern[--anfang] = QChar(ushort('0' + rest % 10));
            rest /= 10;
        } while (rest > 0);
        if (zahl < 0)
            ziffern[--anfang] = QLatin1Char('-');
        ziel.append(ziffern + anfang, 24 - anfang);
        break;
    }
    case SQLITE_FLOAT:
        ziel.append(QVariant(sqlite3_value_double(wert)).toString());
        break;
    case SQLITE_NULL:
        break;
    default: {
        // The text is fetched before its length: this call converts the value to UTF-16, and the
        // byte count then belongs to that form. Blobs take this path as well.
        const auto *chars = static_cast<const ushort *>(sqlite3_column_text16(m_stmt, column));
        const int bytes = sqlite3_column_bytes16(m_stmt, column);
        ziel.append(QString::fromUtf16(chars, bytes / int(sizeof(ushort))));
    }
    }
}
