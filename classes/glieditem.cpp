#include "glieditem.h"

#include "einstellungen.h"
#include "sqltext.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

GliedItem::GliedItem(int id, const QString &bezeichnung, GliedItem *parent)
    : m_id(id), m_bezeichnung(bezeichnung), m_parentItem(parent)
{
}

GliedItem::~GliedItem()
{
    qDeleteAll(childItems);
}

void GliedItem::appendChild(GliedItem *child)
{
    childItems.append(child);
    if (!child->idImPfad())
        child->kinderLaden();
}

// The root carries id 0, so a component with id 0 counts as on the path too:
// its children would be every top-level component again.
bool GliedItem::idImPfad() const
{
    for (const GliedItem *vorfahr = m_parentItem; vorfahr; vorfahr = vorfahr->m_parentItem) {
        if (vorfahr->m_id == m_id)
            return true;
    }
    return false;
}

void GliedItem::kinderLaden()
{
    QSqlQuery query(QSqlDatabase::database(QStringLiteral("Korvat")));
    if (!query.exec(fillSql(QStringLiteral("SELECT * FROM Glieder WHERE parentid=%1 ORDER BY "
                                           "Bezeichnung"),
                            { QString::number(m_id) })))
        return;
    const int idSpalte = query.record().indexOf(QStringLiteral("Id"));
    const int nameSpalte = query.record().indexOf(QStringLiteral("Bezeichnung"));
    // The rows are read first: every child runs queries of its own.
    QList<QPair<int, QString>> kinder;
    while (query.next())
        kinder.append(qMakePair(query.value(idSpalte).toInt(), query.value(nameSpalte).toString()));
    query.finish();
    for (const auto &kind : qAsConst(kinder))
        appendChild(new GliedItem(kind.first, kind.second, this));
}

GliedItem *GliedItem::child(int row) const
{
    return row >= 0 && row < childItems.size() ? childItems.at(row) : nullptr;
}

int GliedItem::row() const
{
    if (!m_parentItem)
        return 0;
    return m_parentItem->childItems.indexOf(const_cast<GliedItem *>(this));
}

bool GliedItem::setBezeichnung(const QString &name, QString *fehler)
{
    const QString sql = fillSql(QStringLiteral("UPDATE Glieder SET Bezeichnung=%1 WHERE Id=%2"),
                                { sqlQuote(name), QString::number(m_id) });
    QSqlQuery query(QSqlDatabase::database(QStringLiteral("Korvat")));
    // Only a rename that happened goes into the journal, so that replaying
    // it elsewhere changes nothing this database did not change.
    if (!query.exec(sql)) {
        if (fehler)
            *fehler = query.lastError().text();
        return false;
    }
    Einstellungen::instance()->journalSchreiben(sql);
    m_bezeichnung = name;
    return true;
}

QStringList GliedItem::idListe() const
{
    QStringList ids { QString::number(m_id) };
    for (const GliedItem *kind : childItems)
        ids += kind->idListe();
    return ids;
}

QSet<int> GliedItem::idSet() const
{
    QSet<int> ids { m_id };
    for (const GliedItem *kind : childItems)
        ids.unite(kind->idSet());
    return ids;
}
