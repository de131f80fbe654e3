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

    QDrag *drag = viewDrag(this, mime);
    Qt::DropAction defaultAction = Qt::IgnoreAction;
    if ((supportedActions & Qt::CopyAction) && dragDropMode() != QAbstractItemView::InternalMove)
        defaultAction = Qt::CopyAction;
    if (drag->exec(supportedActions, defaultAction) != Qt::MoveAction)
        return;

    // Whole-row ranges only. Their rows are found again through persistent
    // indexes, so removing one range does not shift the next onto other rows.
    struct Bereich
    {
        QPersistentModelIndex oben;
        int anzahl;
    };
    QList<Bereich> bereiche;
    const QItemSelection auswahl = selectionModel()->selection();
    for (const QItemSelectionRange &range : auswahl) {
        const QModelIndex parent = range.parent();
        if (range.left() != 0 || range.right() != m->columnCount(parent) - 1)
            continue;
        bereiche.append({ QPersistentModelIndex(m->index(range.top(), 0, parent)),
                          range.bottom() - range.top() + 1 });
    }
    for (const Bereich &bereich : qAsConst(bereiche)) {
        if (bereich.oben.isValid())
            m->removeRows(bereich.oben.row(), bereich.anzahl, bereich.oben.parent());
    }
}
