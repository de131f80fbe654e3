#pragma once

#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

// One component (table Glieder) of a component tree, owning its children.
// Appending a node loads its whole subtree from the connection "Korvat".
class GliedItem
{
public:
    GliedItem(int id, const QString &bezeichnung, GliedItem *parent);
    ~GliedItem();

    // Appends child and loads its children, in name order, depth first.
    // A child whose id an ancestor already carries (a cycle in the links, an
    // id 0 below the root, a repeated id) is shown but not expanded again.
    void appendChild(GliedItem *child);
    GliedItem *child(int row) const;
    int childCount() const { return childItems.size(); }
    int columnCount() const { return 1; }
    // Position among the parent's children; 0 without a parent, -1 when the
    // parent does not list this node.
    int row() const;

    int id() const { return m_id; }
    void setId(int id) { m_id = id; }
    QString bezeichnung() const { return m_bezeichnung; }
    // Renames the component in table Glieder and journals the statement.
    // When the statement fails the node keeps its name and fehler receives
    // the database's message.
    bool setBezeichnung(const QString &name, QString *fehler = nullptr);
    GliedItem *parentItem() const { return m_parentItem; }

    // The subtree's ids in pre-order, this node's first.
    QStringList idListe() const;
    QSet<int> idSet() const;

private:
    Q_DISABLE_COPY(GliedItem)

    bool idImPfad() const;
    void kinderLaden();

    QList<GliedItem *> childItems;
    int m_id;
    QString m_bezeichnung;
    GliedItem *m_parentItem;
};
