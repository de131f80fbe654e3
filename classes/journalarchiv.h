#pragma once

#include <QString>

// Packs the change journal "journal.sql" beside the database into
// "journal.zip": the journal's length as 4 bytes big-endian, then the
// journal as one zlib stream at level 9. The journal itself stays as it is.
class JournalArchiv
{
public:
    // The archive path beside the database file.
    static QString archivPfad(const QString &dbDatei);
    // False when there is no database path, no readable journal or the
    // archive could not be written; an earlier archive is then left as it
    // was.
    static bool packen(const QString &dbDatei);
};
