/*
 * Copies a file block by block into a temporary file and renames that to the target at the end.
 * erstellen() first rules out targets that must not or cannot be replaced, then maps each failure
 * to a result, with the reason in fehler where an error text exists.
 */
#include "datenbanksicherung.h"

#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace {

void fehlerMerken(QString *fehler, const QString &text)
{
    if (fehler)
        *fehler = text;
}

} // namespace

QString DatenbankSicherung::vorschlag(const QString &datenbank, const QDate &datum)
{
    const QFileInfo info(datenbank);
    return info.absolutePath() + QLatin1Char('/') + datum.toString(QStringLiteral("yyyyMMdd"))
            + info.fileName();
}

bool DatenbankSicherung::dieselbeDatei(const QString &a, const QString &b)
{
    const QString pfadA = QFileInfo(a).canonicalFilePath();
    // A missing file has an empty canonical path; without this test two missing files would count
    // as the same.
    return !pfadA.isEmpty() && pfadA == QFileInfo(b).canonicalFilePath();
}

DatenbankSicherung::Ergebnis DatenbankSicherung::erstellen(const QString &datenbank,
                                                           const QString &ziel, QString *fehler)
{
    // Comes first, since the rename at the end would otherwise replace the database itself.
    if (dieselbeDatei(datenbank, ziel))
        return ZielIstDatenbank;
    const QFileInfo zielInfo(ziel);
    // exists() follows a link and is false for one that leads nowhere, hence the second test.
    const bool zielVorhanden = zielInfo.exists() || zielInfo.isSymLink();
    // A folder under the target's name can never be replaced by a file.
    if (zielInfo.isDir())
        return ZielNichtLoeschbar;

    QFile quelle(datenbank);
    if (!quelle.open(QIODevice::ReadOnly)) {
        fehlerMerken(fehler, quelle.errorString());
        return Fehlgeschlagen;
    }
    QSaveFile kopie(ziel);
    if (!kopie.open(QIODevice::WriteOnly)) {
        fehlerMerken(fehler, kopie.errorString());
        return zielVorhanden ? ZielNichtLoeschbar : Fehlgeschlagen;
    }
    // One MiB: a file of 2.5 MiB is copied in three reads, and memory use stays small for large
    // files.
    constexpr qint64 block = 1 << 20;
    while (!quelle.atEnd()) {
        const QByteArray daten = quelle.read(block);
        // An empty block alone is no failure; only the error state tells.
        if (daten.isEmpty() && quelle.error() != QFileDevice::NoError) {
            fehlerMerken(fehler, quelle.errorString());
            // The temporary file is discarded and the target stays as it was.
            kopie.cancelWriting();
            return Fehlgeschlagen;
        }
        if (kopie.write(daten) != daten.size()) {
            fehlerMerken(fehler, kopie.errorString());
            kopie.cancelWriting();
            return Fehlgeschlagen;
        }
    }
    if (!kopie.commit()) {
        fehlerMerken(fehler, kopie.errorString());
        // Everything was written; only putting it in place of the old file failed.
        return kopie.error() == QFileDevice::RenameError && zielVorhanden ? ZielNichtLoeschbar
                                                                          : Fehlgeschlagen;
    }
    return Erstellt;
}
