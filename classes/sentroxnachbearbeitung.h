#pragma once

#include <QSqlDatabase>

// The steps that follow the import of two Sentrox tables, run inside that
// table's transaction: the manufacturer numbers after HERSTELLER and the
// full-text table after WAERMEDB. Both rely on tables the import never
// creates (Hersteller_alt, waermedbfts) and fail quietly without them.
class SentroxNachbearbeitung
{
public:
    // Gives every manufacturer (id above 0, name not "-") without a number
    // its number from Hersteller_alt, or else the next number above the
    // highest one in use (entries of kind 3 aside).
    static void herstellerNummernVergeben(const QSqlDatabase &db);
    // Fills waermedbfts anew with Hersteller and Typ of every row of waermedb.
    static void volltextNeuFuellen(const QSqlDatabase &db);
};
