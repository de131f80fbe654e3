#pragma once

#include <QSet>
#include <QSortFilterProxyModel>

class GliederModel;

// Narrows the component tree to the components that stand (through the
// article number ArtNr of table Geraete) for an appliance of the current
// search, themselves or through a descendant, and to their ancestors.
class ProxyGliederModel : public QSortFilterProxyModel
{
    Q_OBJECT

public:
    explicit ProxyGliederModel(GliederModel *source);

    // Reads the article numbers of the current search (the global condition,
    // else the appliance search text) and filters by them; with neither
    // every component passes.
    void leseArtNr();
    QSet<int> artNrs() const { return m_artNrs; }
    // Replaces the set only: neither switches the filter on nor re-applies it.
    void setArtNrs(const QSet<int> &set) { m_artNrs = set; }

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex &sourceParent) const override;

private:
    GliederModel *source;
    QSet<int> m_artNrs;
    bool filterOn = false;
};
