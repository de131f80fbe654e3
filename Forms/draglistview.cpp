#include "draglistview.h"

#include "hilfsfunktionen.h"

#include <QDrag>
#include <QItemSelection>
#include <QKeyEvent>
#include <QMimeData>
#include <QPersistentModelIndex>

DragListView::DragListView(QWidget *parent)
    : QListView(parent)
{
}

DragListView::~DragListView() = default;

void DragListView::keyPressEvent(QKeyEvent *event)
{
    QListView::keyPressEvent(event);
    if (swallowReturn && (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter))
        event->accept();
}

void DragListView::startDrag(Qt::DropActions supportedActions)
{
    QAbstractItemModel *m = model();
    if (!m || !selectionModel())
        return;
    QModelIndexList indexes;
    const QModelIndexList selected = selectedIndexes();
    for (const QModelIndex &index : selected) {
        if (m->flags(index) & Qt::ItemIsDragEnabled)
            indexes.append(index);
    }
    if (indexes.isEmpty())
        return;
    QMimeData *mime = m->mimeData(indexes);
    if (!mime)
        return;

    // The drop inserts rows, so the dragged rows are held as persistent indexes.
    QList<QPersistentModelIndex> gezogen;
    for (const QModelIndex &index : qAsConst(indexes))
        gezogen.append(QPersistentModelIndex(index.sibling(index.row(), 0)));

    QDrag *drag = viewDrag(this, mime);
    Qt::DropAction defaultAction = Qt::IgnoreAction;
    if ((supportedActions & Qt::CopyAction) && dragDropMode() != QAbstractItemView::InternalMove)
        defaultAction = Qt::CopyAction;
    if (drag->exec(supportedActions, defaultAction) != Qt::MoveAction)
        return;

    // Rows of whole-row ranges only, and only rows that went into the drag:
    // a selected row that cannot be dragged (a heading) stays. The rows are
    // found again through persistent indexes, so removing one does not
    // shift the next onto other rows.
    QList<QPersistentModelIndex> zeilen;
    const QItemSelection auswahl = selectionModel()->selection();
    for (const QItemSelectionRange &range : auswahl) {
        const QModelIndex parent = range.parent();
        if (range.left() != 0 || range.right() != m->columnCount(parent) - 1)
            continue;
        for (int row = range.top(); row <= range.bottom(); ++row) {
            const QModelIndex erste = m->index(row, 0, parent);
            if (gezogen.contains(erste) && !zeilen.contains(erste))
                zeilen.append(QPersistentModelIndex(erste));
        }
    }
    for (const QPersistentModelIndex &zeile : qAsConst(zeilen)) {
        if (zeile.isValid())
            m->removeRows(zeile.row(), 1, zeile.parent());
    }
}
