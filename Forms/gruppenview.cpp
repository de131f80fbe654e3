/*
 * Shows the value groups as rows and turns text/csv data dropped on them into group changes: a
 * drop on a row extends that group, a drop below the rows makes a new one. While a drag hovers,
 * the target is marked through the model's background role or by a thin line, and both leaving and
 * dropping undo the mark. The drag and delete handlers check the guarded model pointer first, so
 * they do nothing while no GruppenModel is set. The shortcut and the context menu share one delete
 * slot.
 */
#include "gruppenview.h"

#include "gruppenmodel.h"
#include "hilfsfunktionen.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFrame>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QScrollBar>
#include <QShortcut>

namespace {
const QString csvFormat = QStringLiteral("text/csv");
}

GruppenView::GruppenView(QWidget *parent)
    : QTreeView(parent)
{
    setAcceptDrops(true);
    setDragDropMode(QAbstractItemView::DragDrop);

    dropLine = new QFrame(this);
    dropLine->setObjectName(QStringLiteral("dropLine"));
    dropLine->setFrameShape(QFrame::HLine);
    dropLine->setFixedHeight(2);
    dropLine->setLineWidth(2);
    dropLine->setStyleSheet(QStringLiteral("color: blue"));
    dropLine->hide();

    // Only while the group view (or its editor) has the focus: Delete in a
    // table of the same window must not ask to delete a group.
    auto *shortcut = new QShortcut(QKeySequence(Qt::Key_Delete), this);
    shortcut->setContext(Qt::WidgetWithChildrenShortcut);
    connect(shortcut, SIGNAL(activated()), this, SLOT(deleteCurrentGruppe()));
}

GruppenView::~GruppenView() = default;

void GruppenView::setModel(GruppenModel *model)
{
    setModel(static_cast<QAbstractItemModel *>(model));
}

// The typed overload ends here as well, so the cast pointer and the base class always get the same
// model. The cast gives null for a model of another type.
void GruppenView::setModel(QAbstractItemModel *model)
{
    gruppenModel = qobject_cast<GruppenModel *>(model);
    QTreeView::setModel(model);
}

void GruppenView::mousePressEvent(QMouseEvent *event)
{
    QTreeView::mousePressEvent(event);
}

void GruppenView::mouseMoveEvent(QMouseEvent *event)
{
    QTreeView::mouseMoveEvent(event);
}

void GruppenView::contextMenuEvent(QContextMenuEvent *event)
{
    if (!indexAt(event->pos()).isValid())
        return;
    // A right press on a row has already made it current, so the shared slot can work on the
    // current index.
    QMenu menu;
    QAction *entfernen = menu.addAction(tr("Gruppe entfernen"));
    entfernen->setData(1);
    QAction *gewaehlt = menu.exec(event->globalPos());
    if (gewaehlt && gewaehlt->data().toInt() == 1)
        deleteCurrentGruppe();
}

void GruppenView::resetRowBackgrounds()
{
    if (!gruppenModel)
        return;
    const QBrush base = QApplication::palette().brush(QPalette::Base);
    for (int row = 0; row < gruppenModel->rowCount(); ++row)
        gruppenModel->setData(gruppenModel->index(row, 0), base, Qt::BackgroundRole);
}

void GruppenView::dragEnterEvent(QDragEnterEvent *event)
{
    if (!gruppenModel)
        return;
    if (event->mimeData()->hasFormat(csvFormat))
        event->acceptProposedAction();
}

void GruppenView::dragMoveEvent(QDragMoveEvent *event)
{
    if (!gruppenModel || !event->mimeData()->hasFormat(csvFormat))
        return;
    // Wipes the mark of the previous move event first; otherwise every row the cursor passed would
    // stay blue.
    resetRowBackgrounds();
    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid()) {
        const QModelIndex last = gruppenModel->index(gruppenModel->rowCount() - 1, 0);
        // visualRect() counts from the viewport, but the line is a child of the view itself, so
        // the point has to be mapped. Without groups the rectangle is empty and the line sits at
        // the top edge.
        const QPoint corner = viewport()->mapTo(this, visualRect(last).bottomLeft());
        dropLine->move(corner);
        dropLine->setFixedWidth(viewport()->width());
        dropLine->show();
        dropLine->raise();
    } else {
        dropLine->hide();
        gruppenModel->setData(gruppenModel->index(index.row(), 0), QBrush(Qt::blue),
                              Qt::BackgroundRole);
    }
    event->acceptProposedAction();
}

void GruppenView::dragLeaveEvent(QDragLeaveEvent *event)
{
    Q_UNUSED(event)
    if (!gruppenModel)
        return;
    dropLine->hide();
    resetRowBackgrounds();
}

void GruppenView::dropEvent(QDropEvent *event)
{
    if (!gruppenModel || !event->mimeData()->hasFormat(csvFormat))
        return;
    resetRowBackgrounds();
    dropLine->hide();
    QByteArray bytes = event->mimeData()->data(csvFormat);
    // The ids end at the first NUL byte if there is one: "12#15", NUL and more bytes give "12#15".
    const int ende = bytes.indexOf('\0');
    if (ende >= 0)
        bytes.truncate(ende);
    const QString ids = QString::fromLatin1(bytes);

    const QModelIndex index = indexAt(event->pos());
    if (!index.isValid()) {
        QString name;
        gruppenModel->gruppeHinzufuegen(name, ids, true);
    } else {
        gruppenModel->werteHinzufuegen(gruppenModel->index(index.row(), 0), ids);
    }
    // The index found before the drop: a group just made below the rows may
    // lie under the position by now, but a drop below the rows selects nothing.
    if (QItemSelectionModel *auswahl = selectionModel()) {
        auswahl->clear();
        auswahl->setCurrentIndex(index, QItemSelectionModel::ClearAndSelect);
    }
    event->acceptProposedAction();
}

void GruppenView::startDrag(Qt::DropActions supportedActions)
{
    Q_UNUSED(supportedActions)
    if (!gruppenModel)
        return;
    const QModelIndexList indexes = selectedIndexes();
    if (indexes.isEmpty())
        return;
    QMimeData *mime = gruppenModel->mimeData(indexes);
    if (!mime)
        return;
    // Only a copy is offered, whatever actions the caller supports, so a drag out of this view is
    // never a move.
    viewDrag(this, mime)->exec(Qt::CopyAction);
}

void GruppenView::deleteCurrentGruppe()
{
    if (!gruppenModel || !selectionModel())
        return;
    // The group asked about is the one deleted, wherever its row is by then.
    const QPersistentModelIndex gruppe(selectionModel()->currentIndex());
    if (!gruppe.isValid())
        return;
    const QMessageBox::StandardButton antwort = QMessageBox::question(
            this, tr("Nachfrage"), tr("Soll die Gruppe unwiderruflich gelöscht werden?"),
            QMessageBox::Yes | QMessageBox::No);
    if (antwort != QMessageBox::Yes)
        return;
    // The question runs its own event loop, in which the model may be replaced or the row removed,
    // so everything checked before is checked again.
    if (gruppenModel && gruppe.isValid() && gruppe.model() == gruppenModel)
        gruppenModel->gruppeLoeschen(gruppe.row(), QModelIndex());
}
