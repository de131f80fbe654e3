#pragma once

#include <QCoreApplication>
#include <QDate>
#include <QPair>
#include <QString>
#include <QStringList>

// The update extract of one manufacturer: its appliances and value rows of
// a picked database file that are not flagged in column hand, every id
// outside the manufacturer's id range moved to a free id inside it (and the
// links to it along), written by the SQLite shell as INSERT statements into
// "<name>_<yyyyMMdd>.sql" in the folder of the product database.
//
// The picked file is only ever read: the shell opens it read-only, gathers
// the ids of the extract in temporary tables of its own session, moves them
// there and writes the rows with the moved ids, all in one read transaction.
// A failed run leaves no extract (and an earlier one of the same name as it
// was).
//
//     HerstellerUpdate update(produktDb, 58, QStringLiteral("Ofenbau_Nord_GmbH"));
//     if (!update.einlesen(gewaehlteDatei))
//         zeige(update.fehler());
class HerstellerUpdate
{
    Q_DECLARE_TR_FUNCTIONS(HerstellerUpdate)

public:
    // dbPfad: the product database, whose folder receives the extract and
    // may hold the shell; name: the manufacturer's name as the file name
    // carries it.
    HerstellerUpdate(const QString &dbPfad, int hrstId, const QString &name);

    // The date in the file name; today unless set.
    void setDatum(const QDate &datum) { m_datum = datum; }
    // How long the shell may run before it is stopped (milliseconds).
    void setShellZeitLimit(int ms) { m_shellZeitLimit = ms; }

    // Builds the extract of quelle; false with fehler() when it failed.
    bool einlesen(const QString &quelle);

    QString ausgabeDatei() const;
    QString fehler() const { return m_fehler; }

private:
    bool spaltenLesen(const QString &quelle, QStringList *geraete, QStringList *werte);
    QString skript(const QStringList &geraeteSpalten, const QStringList &werteSpalten,
                   const QString &ausgabe) const;
    bool shellAusfuehren(const QString &shell, const QString &quelle, const QString &skript,
                         QString *antwort);
    bool idsVollstaendig(const QString &antwort);
    bool ausgabeErsetzen(const QString &geschrieben);

    QString m_dbPfad;
    int m_hrstId;
    QString m_name;
    QDate m_datum;
    QPair<int, int> m_von;
    QPair<int, int> m_bis;
    // How the shell names a value row's row number; empty when it cannot.
    QString m_werteZeile;
    int m_shellZeitLimit = 120000;
    QString m_fehler;
};
