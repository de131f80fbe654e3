#pragma once

#include <QAbstractItemModel>

class GliedItem;

// The component tree (table Glieder) of the current manufacturer as a
// one-column tree whose names are edited in place. Qt::UserRole gives a
// component's id, the tool tip the ids of its subtree joined with "-".
class GliederModel : public QAbstractItemModel
{
    Q_OBJECT

public:
    explicit GliederModel(QObject *parent = nullptr);
    ~GliederModel() override;

    // Reads the tree of Einstellungen::herstellerId anew.
    void leseGlieder();

    QModelIndex index(int row, int column,
                      const QModelIndex &parent = QModelIndex()) const override;
    QModelIndex parent(const QModelIndex &index) const override;
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    int columnCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    // A changed name is written to table Glieder and journaled.
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // The node behind an index; the root for an invalid one.
    GliedItem *item(const QModelIndex &index) const;

signals:
    // A rename failed (message: the database's error); the name is unchanged.
    void writeFailed(const QString &message);

private:
    GliedItem *rootItem;
};
