#include "sqliteergebnis.h"

#include "sqliteabfrage.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlField>
#include <QSqlQuery>

#include <sqlite3.h>

namespace {

// The field type the toolkit's SQLite driver gives a declared column type.
QVariant::Type feldTyp(const QString &deklariert)
{
    const QString typ = deklariert.toLower();
    if (typ == QLatin1String("integer") || typ == QLatin1String("int"))
        return QVariant::Int;
    if (typ == QLatin1String("double") || typ == QLatin1String("float")
        || typ == QLatin1String("real") || typ.startsWith(QLatin1String("numeric")))
        return QVariant::Double;
    if (typ == QLatin1String("blob"))
        return QVariant::ByteArray;
    if (typ == QLatin1String("boolean") || typ == QLatin1String("bool"))
        return QVariant::Bool;
    return QVariant::String;
}

// The field type of a column without a declared type, from its first value.
QVariant::Type feldTyp(int sqliteTyp)
{
    switch (sqliteTyp) {
    case SQLITE_INTEGER:
        return QVariant::Int;
    case SQLITE_FLOAT:
        return QVariant::Double;
    case SQLITE_BLOB:
        return QVariant::ByteArray;
    case SQLITE_TEXT:
        return QVariant::String;
    default:
        return QVariant::Invalid;
    }
}

QString text(const char *utf8)
{
    return QString::fromUtf8(utf8);
}

// Whether the bytes are UTF-8 that SQLite and the toolkit read alike:
// well-formed, no surrogates, no code point above U+10FFFF and neither
// U+FFFE nor U+FFFF, which SQLite reads as U+FFFD.
bool gutesUtf8(const unsigned char *zeichen, int laenge)
{
    int i = 0;
    while (i < laenge) {
        const unsigned char c = zeichen[i];
        if (c < 0x80) {
            ++i;
            continue;
        }
        int folge = 0;
        char32_t code = 0;
        if (c >= 0xc2 && c <= 0xdf) {
            folge = 1;
            code = c & 0x1f;
        } else if (c >= 0xe0 && c <= 0xef) {
            folge = 2;
            code = c & 0x0f;
        } else if (c >= 0xf0 && c <= 0xf4) {
            folge = 3;
            code = c & 0x07;
        } else {
            return false;
        }
        for (int k = 1; k <= folge; ++k) {
            if (i + k >= laenge || (zeichen[i + k] & 0xc0) != 0x80)
                return false;
            code = (code << 6) | (zeichen[i + k] & 0x3f);
        }
        const char32_t kleinste[] = { 0, 0x80, 0x800, 0x10000 };
        if (code < kleinste[folge] || code > 0x10ffff || (code >= 0xd800 && code <= 0xdfff)
            || code == 0xfffe || code == 0xffff)
            return false;
        i += folge + 1;
    }
    return true;
}

bool nurAscii(const unsigned char *zeichen, int laenge)
{
    for (int i = 0; i < laenge; ++i) {
        if (zeichen[i] >= 0x80)
            return false;
    }
    return true;
}

// A text as the toolkit's driver reads it, through SQLite's UTF-16 form.
// Texts that SQLite would translate exactly as the toolkit does, the most
// of a product database, are taken as stored.
QString textWert(sqlite3_value *wert)
{
    const unsigned char *utf8 = sqlite3_value_text(wert);
    const int laenge = sqlite3_value_bytes(wert);
    if (utf8 && nurAscii(utf8, laenge))
        return QString::fromLatin1(reinterpret_cast<const char *>(utf8), laenge);
    if (utf8 && gutesUtf8(utf8, laenge))
        return QString::fromUtf8(reinterpret_cast<const char *>(utf8), laenge);
    const void *utf16 = sqlite3_value_text16(wert);
    return QString(reinterpret_cast<const QChar *>(utf16),
                   sqlite3_value_bytes16(wert) / int(sizeof(QChar)));
}

// One call into the library per value for what it is, rather than one per
// question about it: the library locks the connection at each.
QVariant wert(sqlite3_stmt *stmt, int column, QSql::NumericalPrecisionPolicy genauigkeit)
{
    sqlite3_value *wert = sqlite3_column_value(stmt, column);
    switch (sqlite3_value_type(wert)) {
    case SQLITE_BLOB:
        return QByteArray(static_cast<const char *>(sqlite3_value_blob(wert)),
                          sqlite3_value_bytes(wert));
    case SQLITE_INTEGER:
        return qlonglong(sqlite3_value_int64(wert));
    case SQLITE_FLOAT:
        switch (genauigkeit) {
        case QSql::LowPrecisionInt32:
            return sqlite3_value_int(wert);
        case QSql::LowPrecisionInt64:
            return qlonglong(sqlite3_value_int64(wert));
        default:
            return sqlite3_value_double(wert);
        }
    case SQLITE_NULL:
        return QVariant(QVariant::String);
    default:
        return textWert(wert);
    }
}

} // namespace

QSqlQuery SqliteErgebnis::abfrage(const QSqlDatabase &db)
{
    sqlite3 *verbindung = SqliteAbfrage::handle(db);
    if (!verbindung)
        return QSqlQuery(db);
    return QSqlQuery(new SqliteErgebnis(db.driver(), verbindung));
}

SqliteErgebnis::SqliteErgebnis(const QSqlDriver *driver, sqlite3 *handle)
    : QSqlResult(driver)
    , m_handle(handle)
{
}

bool SqliteErgebnis::reset(const QString &sql)
{
    m_record.clear();
    m_spaeterFehler = QSqlError();
    m_werte.clear();
    m_spalten = 0;
    m_zeilen = 0;

    const QByteArray utf8 = sql.toUtf8();
    sqlite3_stmt *stmt = nullptr;
    const char *rest = nullptr;
    const int vorbereitet =
            sqlite3_prepare_v2(m_handle, utf8.constData(), utf8.size(), &stmt, &rest);
    if (vorbereitet != SQLITE_OK) {
        sqlite3_finalize(stmt);
        return fehler("Unable to execute statement", vorbereitet, QSqlError::StatementError);
    }
    if (rest && !QString::fromUtf8(rest, int(utf8.constData() + utf8.size() - rest))
                         .trimmed()
                         .isEmpty()) {
        sqlite3_finalize(stmt);
        return fehler("Unable to execute multiple statements at a time", SQLITE_MISUSE,
                      QSqlError::StatementError);
    }

    // As the toolkit's driver: an error at the first row fails the
    // statement, one further on ends the rows there.
    int schritt = sqlite3_step(stmt);
    if (schritt != SQLITE_ROW && schritt != SQLITE_DONE) {
        zeilenFehler(stmt, schritt);
        sqlite3_finalize(stmt);
        setAt(QSql::AfterLastRow);
        return false;
    }
    spaltenLesen(stmt, schritt == SQLITE_DONE);
    while (schritt == SQLITE_ROW) {
        zeileLesen(stmt);
        schritt = sqlite3_step(stmt);
    }
    if (schritt != SQLITE_DONE) {
        zeilenFehler(stmt, schritt);
        m_spaeterFehler = lastError();
        setLastError(QSqlError());
    }
    sqlite3_finalize(stmt);
    if (m_zeilen == 0)
        setAt(QSql::AfterLastRow);
    setSelect(m_spalten > 0);
    setActive(true);
    return true;
}

bool SqliteErgebnis::fehler(const char *beschreibung, int code, QSqlError::ErrorType typ)
{
    setLastError(QSqlError(QCoreApplication::translate("QSQLiteResult", beschreibung),
                           QString(reinterpret_cast<const QChar *>(sqlite3_errmsg16(m_handle))),
                           typ, QString::number(code)));
    return false;
}

// The specific error of a generic one comes with resetting the statement.
void SqliteErgebnis::zeilenFehler(sqlite3_stmt *stmt, int schritt)
{
    const int code = schritt == SQLITE_ERROR ? sqlite3_reset(stmt) : schritt;
    fehler("Unable to fetch row", code, QSqlError::ConnectionError);
}

void SqliteErgebnis::spaltenLesen(sqlite3_stmt *stmt, bool ohneZeilen)
{
    m_spalten = sqlite3_column_count(stmt);
    for (int i = 0; i < m_spalten; ++i) {
        const QString name = text(sqlite3_column_name(stmt, i)).remove(QLatin1Char('"'));
        const QString tabelle = text(sqlite3_column_table_name(stmt, i)).remove(QLatin1Char('"'));
        const QString deklariert = text(sqlite3_column_decltype(stmt, i));
        const int sqliteTyp = ohneZeilen ? -1 : sqlite3_column_type(stmt, i);
        QSqlField feld(name, deklariert.isEmpty() ? feldTyp(sqliteTyp) : feldTyp(deklariert),
                       tabelle);
        feld.setSqlType(sqliteTyp);
        m_record.append(feld);
    }
}

void SqliteErgebnis::zeileLesen(sqlite3_stmt *stmt)
{
    const QSql::NumericalPrecisionPolicy genauigkeit = numericalPrecisionPolicy();
    for (int i = 0; i < m_spalten; ++i)
        m_werte.append(wert(stmt, i, genauigkeit));
    ++m_zeilen;
}

// As the toolkit's driver, which reads on while rows are asked for: an
// error after the first row shows when the reader gets there.
bool SqliteErgebnis::fetch(int row)
{
    if (row < 0)
        return false;
    if (row >= m_zeilen) {
        if (m_spaeterFehler.isValid())
            setLastError(m_spaeterFehler);
        setAt(QSql::AfterLastRow);
        return false;
    }
    setAt(row);
    return true;
}

bool SqliteErgebnis::fetchFirst()
{
    return fetch(0);
}

bool SqliteErgebnis::fetchLast()
{
    return fetch(m_zeilen - 1);
}

QVariant SqliteErgebnis::data(int column)
{
    if (at() < 0 || at() >= m_zeilen || column < 0 || column >= m_spalten)
        return QVariant();
    return m_werte.at(at() * m_spalten + column);
}

bool SqliteErgebnis::isNull(int column)
{
    return data(column).isNull();
}

// As the toolkit's driver, which cannot tell the size before all rows are read.
int SqliteErgebnis::size()
{
    return -1;
}

int SqliteErgebnis::numRowsAffected()
{
    return sqlite3_changes(m_handle);
}

QSqlRecord SqliteErgebnis::record() const
{
    if (!isActive() || !isSelect())
        return QSqlRecord();
    return m_record;
}

QVariant SqliteErgebnis::lastInsertId() const
{
    if (isActive()) {
        const qint64 id = sqlite3_last_insert_rowid(m_handle);
        if (id)
            return id;
    }
    return QVariant();
}

// The statement is done once it has run.
QVariant SqliteErgebnis::handle() const
{
    return QVariant();
}
