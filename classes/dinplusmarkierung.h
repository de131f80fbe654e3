#pragma once

#include <QSqlDatabase>
#include <QString>

class EditableSqlQueryModel;

// The database side of the DINplus marking: the flags of the value rows of
// whole appliances and the appliance marks counted from them. Only value
// rows whose Bemerkung contains the value search text take part (an empty
// text matches every row with a Bemerkung).
class DinplusMarkierung
{
public:
    // Sets or clears the flag of the value rows of one appliance.
    static QString geraetSetzenSql(int geraetId, bool an, const QString &suchtext);

    // Runs geraetSetzenSql() for the appliance of every query row of the
    // appliance model except the row ausgenommen, each statement on the
    // model's connection and into the journal. Stops at the first statement
    // the database refuses (the model reports it); false then.
    static bool geraeteSetzen(EditableSqlQueryModel *geraete, int ausgenommen, bool an,
                              const QString &suchtext);

    // 0 when none of the appliance's value rows is flagged, 2 when all are,
    // else 1.
    static int geraetMarke(const QSqlDatabase &db, int geraetId, const QString &suchtext);

private:
    static QString suchmuster(const QString &suchtext);
};
