#pragma once

#include <QSqlDatabase>
#include <QString>

struct sqlite3;
struct sqlite3_stmt;

// A read statement run through the SQLite library itself on the handle of a
// Qt SQLite connection. For passes over very many rows: the toolkit turns
// every value of every row into a value object of its own, which then costs
// more than the database's work. A statement that cannot run (connection
// not open, not SQLite, SQL error) simply yields no rows.
class SqliteAbfrage
{
public:
    SqliteAbfrage(const QSqlDatabase &db, const QString &sql);
    // The same on a connection of the SQLite library itself.
    SqliteAbfrage(sqlite3 *handle, const QString &sql);
    ~SqliteAbfrage();
    SqliteAbfrage(const SqliteAbfrage &) = delete;
    SqliteAbfrage &operator=(const SqliteAbfrage &) = delete;

    // Whether the statement was prepared.
    bool isValid() const { return m_stmt != nullptr; }
    // Steps to the next row; false at the end or on an error.
    bool next();
    // Whether stepping has reached the end of the rows (not an error).
    bool amEnde() const { return m_amEnde; }
    // The column as an int when it holds a whole number in the int range
    // (an integer or a real without fraction); false for NULL, texts, blobs
    // and fractions. For a column of numeric affinity (as Geraet and every id
    // column is declared) this is how "column=<int>" compares the value.
    bool ganzeZahl(int column, int *zahl) const;
    // The column as the toolkit's value of it gives it as an int: an integer
    // in the int range as it is, NULL as 0; false for anything else.
    bool ganzeZahlOderNull(int column, int *zahl) const;
    // Appends the column to ziel in the text form the toolkit gives it:
    // integers and reals as numbers, NULL as nothing.
    void textAnhaengen(int column, QString &ziel) const;

    // The connection's SQLite handle, nullptr when it has none.
    static sqlite3 *handle(const QSqlDatabase &db);
    // The connection's SQLite handle as a number, 0 when it has none.
    static quintptr verbindung(const QSqlDatabase &db);
    // Rows inserted, changed or deleted on the connection since it was
    // opened (triggers included); -1 when it has no SQLite handle.
    static qint64 aenderungen(const QSqlDatabase &db);

private:
    sqlite3_stmt *m_stmt = nullptr;
    bool m_amEnde = false;
};
