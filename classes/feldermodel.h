#pragma once

#include <QStandardItemModel>
#include <QStringList>

// The field list of the column-set dialog: a heading row, the visible
// columns in their order, a second heading row and the hidden columns. The
// first heading stays the first row: nothing is dropped above it, or the
// visible section would read as empty and the set would be lost.
class FelderModel : public QStandardItemModel
{
    Q_OBJECT

public:
    // Under this role a row holds 0 for a heading and 1 for a column.
    static constexpr int ArtRole = Qt::UserRole + 1;

    explicit FelderModel(QObject *parent = nullptr);

    // No rows, one column headed "Fieldname".
    void leeren();
    void ueberschriftAnhaengen(const QString &text);
    void feldAnhaengen(const QString &name);
    bool istUeberschrift(int row) const;
    // The row of the heading of the hidden section (the first heading from
    // row 1 on), or -1.
    int versteckteUeberschrift() const;
    // The columns between the two headings, in their order.
    QStringList sichtbareFelder() const;
    // Moves a column to the other section: a visible one to its
    // alphabetical place among the hidden ones, a hidden one to the end of
    // the visible ones. False for a heading or an invalid row.
    bool feldUmschalten(int row);

    bool canDropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                         const QModelIndex &parent) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

private:
    bool dropErlaubt(int row, const QModelIndex &parent) const;
};
