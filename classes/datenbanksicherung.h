#pragma once

#include <QDate>
#include <QString>

// The dated backup copy of the product database file. The copy is written
// under a temporary name beside the target and renamed into place only when
// it is complete, so a failure never leaves a partial file under the
// target's name and an earlier file there stays until the new one is whole.
class DatenbankSicherung
{
public:
    enum Ergebnis {
        Erstellt,
        // The target is the database file itself (also through a link or
        // "..").
        ZielIstDatenbank,
        // An existing target could not be replaced.
        ZielNichtLoeschbar,
        // Reading the database or writing the copy failed.
        Fehlgeschlagen
    };

    // The proposed target: the database's folder, the date as "yyyyMMdd"
    // and the database's file name ("/daten/20261217db.glo").
    static QString vorschlag(const QString &datenbank, const QDate &datum);

    // Whether both paths name the same existing file.
    static bool dieselbeDatei(const QString &a, const QString &b);

    // Copies the database byte for byte to ziel; fehler gets the reason of
    // a failure.
    static Ergebnis erstellen(const QString &datenbank, const QString &ziel,
                              QString *fehler = nullptr);
};
