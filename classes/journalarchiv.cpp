/*
 * Reads the whole journal beside the database into memory, compresses it and writes it out through
 * QSaveFile. The bytes go to a temporary file first, and commit() puts it in place of the archive.
 */
#include "journalarchiv.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

QString nebenDatenbank(const QString &dbDatei, const QString &name)
{
    return QFileInfo(dbDatei).absolutePath() + QLatin1Char('/') + name;
}

} // namespace

QString JournalArchiv::archivPfad(const QString &dbDatei)
{
    return nebenDatenbank(dbDatei, QStringLiteral("journal.zip"));
}

bool JournalArchiv::packen(const QString &dbDatei)
{
    if (dbDatei.isEmpty())
        return false;
    QFile journal(nebenDatenbank(dbDatei, QStringLiteral("journal.sql")));
    if (!journal.open(QIODevice::ReadOnly))
        return false;
    const QByteArray inhalt = journal.readAll();
    // readAll returns what it got even when reading broke off; unchecked, a truncated journal
    // would be packed as if complete.
    if (journal.error() != QFileDevice::NoError)
        return false;
    QSaveFile archiv(archivPfad(dbDatei));
    if (!archiv.open(QIODevice::WriteOnly))
        return false;
    // qCompress writes exactly this layout; an empty journal gives four zero bytes.
    const QByteArray gepackt = qCompress(inhalt, 9);
    if (archiv.write(gepackt) != gepackt.size()) {
        archiv.cancelWriting();
        return false;
    }
    return archiv.commit();
}
