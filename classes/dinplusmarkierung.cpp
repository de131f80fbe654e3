#include "dinplusmarkierung.h"

#include "editablesqlquerymodel.h"
#include "sqltext.h"

#include <QSqlQuery>

namespace {

// The first value of a count query; -1 when it yields no row.
int anzahl(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery query(db);
    if (!query.exec(sql) || !query.next())
        return -1;
    return query.value(0).toInt();
}

} // namespace

// The whole pattern is one literal: a quote in the search text stays text,
// while "%" and "_" keep working as wildcards.
QString DinplusMarkierung::suchmuster(const QString &suchtext)
{
    return sqlLikePattern(suchtext);
}

QString DinplusMarkierung::geraetSetzenSql(int geraetId, bool an, const QString &suchtext)
{
    return fillSql(
            QStringLiteral("UPDATE werte SET dinplus=%1 WHERE Geraet=%2 AND Bemerkung LIKE %3"),
            { QString::number(an ? 1 : 0), QString::number(geraetId), suchmuster(suchtext) });
}

bool DinplusMarkierung::geraeteSetzen(EditableSqlQueryModel *geraete, int ausgenommen, bool an,
                                      const QString &suchtext)
{
    const int zeilen = geraete->queryRowCount();
    for (int zeile = 0; zeile < zeilen; ++zeile) {
        if (zeile == ausgenommen)
            continue;
        const int id = geraete->index(zeile, 0).data(Qt::DisplayRole).toInt();
        // The other rows would be refused alike: one report is enough.
        if (!geraete->writeAndJournal(geraetSetzenSql(id, an, suchtext)))
            return false;
    }
    return true;
}

int DinplusMarkierung::geraetMarke(const QSqlDatabase &db, int geraetId, const QString &suchtext)
{
    const QString zaehlen = fillSql(
            QStringLiteral("SELECT count(*) FROM werte WHERE Geraet=%1 AND Bemerkung LIKE %2"),
            { QString::number(geraetId), suchmuster(suchtext) });
    const int alle = anzahl(db, zaehlen);
    if (alle < 0)
        return 0;
    const int markiert = anzahl(db, zaehlen + QStringLiteral(" AND dinplus=1"));
    if (markiert < 1)
        return 0;
    return markiert == alle ? 2 : 1;
}
