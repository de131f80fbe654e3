/*
 * Filters a tree model by a set of article numbers collected from the database. leseArtNr rebuilds
 * the set from the settings and has the rows tested again; filterAcceptsRow only compares sets and
 * runs no query. A changed search therefore shows only after the next call of leseArtNr.
 */
#include "proxygliedermodel.h"

#include "einstellungen.h"
#include "gliedermodel.h"
#include "glieditem.h"
#include "sqltext.h"

#include <QSqlDatabase>
#include <QSqlQuery>

// The source model is also the QObject parent, so it deletes the proxy along with itself.
ProxyGliederModel::ProxyGliederModel(GliederModel *source)
    : QSortFilterProxyModel(source), source(source)
{
    setSourceModel(source);
}

void ProxyGliederModel::leseArtNr()
{
    const Einstellungen *e = Einstellungen::instance();
    m_artNrs.clear();
    filterOn = false;
    QString sql;
    const QString hrst = QString::number(e->herstellerId);
    if (!e->filterAll.isEmpty()) {
        // The global search is an SQL condition by design and goes in as typed.
        sql = fillSql(QStringLiteral("SELECT DISTINCT ArtNr FROM Geraete INNER JOIN Werte ON "
                                     "Geraete.TirsoId=Werte.Geraet WHERE hrstid=%1 AND %2"),
                      { hrst, e->filterAll });
        // Set before the query runs: when it fails or finds nothing, the set stays empty and the
        // tree shows no rows rather than all of them.
        filterOn = true;
    } else if (!e->filterGeraete.isEmpty()) {
        sql = fillSql(QStringLiteral("SELECT DISTINCT ArtNr FROM Geraete WHERE hrstid=%1 AND (Typ "
                                     "LIKE %2 OR Typ1 LIKE %2 OR Typ2 LIKE %2 OR Typ3 LIKE %2 OR "
                                     "variante LIKE %2)"),
                      { hrst, sqlLikePattern(e->filterGeraete) });
        filterOn = true;
    }
    if (!sql.isEmpty()) {
        QSqlQuery query(QSqlDatabase::database(QStringLiteral("Korvat")));
        if (query.exec(sql)) {
            while (query.next())
                m_artNrs.insert(query.value(0).toInt());
        }
    }
    invalidateFilter();
}

bool ProxyGliederModel::filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const
{
    if (!filterOn)
        return true;
    const QModelIndex index = source->index(sourceRow, 0, sourceParent);
    if (!index.isValid())
        return false;
    // One shared number is enough: with 12 in the set, an item holding 7 and 12 passes and one
    // holding only 7 does not. A rejected row hides its whole subtree.
    return source->item(index)->idSet().intersects(m_artNrs);
}
