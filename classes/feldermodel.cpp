/*
 * Keeps a flat one-column list in which two heading rows split the fields into visible and hidden
 * ones. A field's state is nothing but its position relative to the second heading, so dragging
 * and feldUmschalten() change it simply by moving rows. The list is filled by leeren(), then a
 * heading, the visible fields, a second heading and the hidden fields, in that order.
 */
#include "feldermodel.h"

#include <QBrush>
#include <QColor>

namespace {

// The values are stored under ArtRole. A row without that data reads as 0 and so counts as a
// heading.
enum Art { Ueberschrift = 0, Feld = 1 };

} // namespace

FelderModel::FelderModel(QObject *parent)
    : QStandardItemModel(parent)
{
}

void FelderModel::leeren()
{
    // clear() also drops the columns and header labels, which is why both are set again.
    clear();
    setColumnCount(1);
    setHorizontalHeaderLabels({ QStringLiteral("Fieldname") });
}

void FelderModel::ueberschriftAnhaengen(const QString &text)
{
    auto *item = new QStandardItem(text);
    item->setData(Ueberschrift, ArtRole);
    // Without the drag flag a heading cannot be picked up, and without the drop flag nothing can
    // be dropped onto it.
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled);
    item->setTextAlignment(Qt::AlignCenter);
    item->setBackground(QBrush(QColor(Qt::lightGray)));
    item->setForeground(QBrush(QColor(Qt::blue)));
    appendRow(item);
}

void FelderModel::feldAnhaengen(const QString &name)
{
    auto *item = new QStandardItem(name);
    item->setData(Feld, ArtRole);
    item->setFlags(Qt::ItemIsSelectable | Qt::ItemIsEnabled | Qt::ItemIsDragEnabled);
    appendRow(item);
}

bool FelderModel::istUeberschrift(int row) const
{
    return index(row, 0).data(ArtRole).toInt() == Ueberschrift;
}

int FelderModel::versteckteUeberschrift() const
{
    for (int row = 1; row < rowCount(); ++row) {
        if (istUeberschrift(row))
            return row;
    }
    return -1;
}

QStringList FelderModel::sichtbareFelder() const
{
    QStringList felder;
    // Stops at the second heading. If there is none, all rows after the first are returned.
    for (int row = 1; row < rowCount() && !istUeberschrift(row); ++row)
        felder.append(index(row, 0).data().toString());
    return felder;
}

bool FelderModel::feldUmschalten(int row)
{
    if (row < 0 || row >= rowCount() || istUeberschrift(row))
        return false;
    const int versteckt = versteckteUeberschrift();
    if (versteckt < 0)
        return false;
    // With the rows V, A, C, H, B, D, where V and H are headings, switching C takes it out of row
    // 2. H is then in row 2 and the search starts in row 3, passes B and stops at D, which gives
    // V, A, H, B, C, D.
    if (row < versteckt) {
        const QList<QStandardItem *> zeile = takeRow(row);
        const QString name = zeile.first()->text();
        // The heading moved up by one, so the hidden columns start at versteckt.
        int ziel = versteckt;
        while (ziel < rowCount() && index(ziel, 0).data().toString() < name)
            ++ziel;
        insertRow(ziel, zeile);
    } else {
        // The row lies below the heading, so taking it out does not shift the heading. Inserting
        // at the heading's place pushes that down and makes the field the last visible one.
        insertRow(versteckt, takeRow(row));
    }
    return true;
}

bool FelderModel::dropErlaubt(int row, const QModelIndex &parent) const
{
    // Only between rows of the flat list that a heading opens, and never
    // above that heading.
    return !parent.isValid() && row != 0 && rowCount() > 0 && istUeberschrift(0);
}

bool FelderModel::canDropMimeData(const QMimeData *data, Qt::DropAction action, int row,
                                  int column, const QModelIndex &parent) const
{
    return dropErlaubt(row, parent)
            && QStandardItemModel::canDropMimeData(data, action, row, column, parent);
}

bool FelderModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                               const QModelIndex &parent)
{
    // Tested again because a drop can be delivered without a preceding canDropMimeData().
    if (!dropErlaubt(row, parent))
        return false;
    return QStandardItemModel::dropMimeData(data, action, row, column, parent);
}
