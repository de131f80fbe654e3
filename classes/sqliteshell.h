#pragma once

#include <QString>

// Where the SQLite command-line shell is found for work on a product
// database: on Windows "sqlite3.exe" beside the database; elsewhere
// "sqlite3" beside the database, else the one on the search path.
class SqliteShell
{
public:
    // The shell's full path, or an empty text when there is none.
    static QString finden(const QString &datenbankOrdner);
};
