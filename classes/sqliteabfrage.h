#pragma once

#include <QSqlDatabase>
#include <QString>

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
    ~SqliteAbfrage();
    SqliteAbfrage(const SqliteAbfrage &) = delete;
    SqliteAbfrage &operator=(const SqliteAbfrage &) = delete;

    // Whether the statement was prepared.
    bool isValid() const { return m_stmt != nullptr; }
    // Steps to the next row; false at the end or on an error.
    bool next();
    // The column as an int when it holds a whole number in the int range
    // (an integer or a real without fraction); false for NULL, texts, blobs
    // and fractions. For a column of numeric affinity (as Geraet and every id
    // column is declared) this is how "column=<int>" compares the value.
    bool ganzeZahl(int column, int *zahl) const;
    // Appends the column to ziel in the text form the toolkit gives it:
    // integers and reals as numbers, NULL as nothing.
    void textAnhaengen(int column, QString &ziel) const;

private:
    sqlite3_stmt *m_stmt = nullptr;
};
