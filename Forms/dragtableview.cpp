#include "dragtableview.h"

#include "editablesqlquerymodel.h"
#include "einstellungen.h"
#include "hilfsfunktionen.h"
#include "sqltext.h"
#include "tabellenkopf.h"
#include "zeilenkopf.h"

#include <QAction>
#include <QApplication>
#include <QContextMenuEvent>
#include <QDebug>
#include <QDrag>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QMouseEvent>
#include <QPersistentModelIndex>
#include <QSignalBlocker>
#include <QSqlDatabase>
#include <QSqlQuery>

#include <memory>

namespace {

const QString mainConnection = QStringLiteral("Korvat");

// Field n of a "#"-separated context-menu entry; missing fields are empty.
QString entryField(const QStringList &fields, int n)
{
    return n < fields.size() ? fields.at(n) : QString();
}

// A missing or non-numeric field counts as 0.
int entryNumber(const QStringList &fields, int n)
{
    return entryField(fields, n).trimmed().toInt();
}

QIcon entryIcon(int number)
{
    if (number <= 0)
        return QIcon();
    const QString path = contextMenuIcon(number);
    return path.isEmpty() ? QIcon() : QIcon(path);
}

} // namespace

DragTableView::DragTableView(QWidget *parent)
    : QTableView(parent)
{
    qRegisterMetaType<QList<int>>("QList<int>");
    setHorizontalHeader(new Tabellenkopf(Qt::Horizontal, this));
    setVerticalHeader(new Zeilenkopf(this));
    setDragDropMode(QAbstractItemView::NoDragDrop);
    connect(&myTimer, &QTimer::timeout, this, &DragTableView::myTimer_timeout);
    connect(this, &QAbstractItemView::clicked, this, &DragTableView::indexClicked);
    connect(this, &QAbstractItemView::doubleClicked, this, &DragTableView::indexDoubleClicked);
}

DragTableView::~DragTableView()
{
    myTimer.stop();
}

void DragTableView::spaltenAendern(const std::function<void()> &aenderung)
{
    {
        const QSignalBlocker blocker(horizontalHeader());
        aenderung();
    }
    doItemsLayout();
}

void DragTableView::setDragMode(int mode, int delay)
{
    switch (mode) {
    case 1:
        dragOn = true;
        setDragDropMode(QAbstractItemView::NoDragDrop);
        break;
    case 2:
        dragOn = false;
        setDragDropMode(QAbstractItemView::DropOnly);
        break;
    case 3:
    case 4:
        dragOn = true;
        setDragDropMode(QAbstractItemView::DropOnly);
        break;
    default:
        dragOn = false;
        setDragDropMode(QAbstractItemView::NoDragDrop);
        break;
    }
    dragDelay = delay;
}

void DragTableView::setModel(QAbstractItemModel *newModel)
{
    // Only the table models have these signals; other models simply keep no
    // selection across a re-query.
    auto hasSignal = [](const QAbstractItemModel *m, const char *signature) {
        return m && m->metaObject()->indexOfSignal(signature) >= 0;
    };
    QAbstractItemModel *old = model();
    if (hasSignal(old, "saveSelection()"))
        disconnect(old, SIGNAL(saveSelection()), this, SLOT(slotSaveSelection()));
    if (hasSignal(old, "loadSelection()"))
        disconnect(old, SIGNAL(loadSelection()), this, SLOT(slotLoadSelection()));
    QTableView::setModel(newModel);
    if (hasSignal(newModel, "saveSelection()"))
        connect(newModel, SIGNAL(saveSelection()), this, SLOT(slotSaveSelection()));
    if (hasSignal(newModel, "loadSelection()"))
        connect(newModel, SIGNAL(loadSelection()), this, SLOT(slotLoadSelection()));
}

void DragTableView::mousePressEvent(QMouseEvent *event)
{
    if (event->button() == Qt::LeftButton && dragOn && selectionModel()) {
        const QModelIndex index = indexAt(event->pos());
        if (index.isValid() && selectionModel()->isSelected(index)) {
            // Armed: a drag starts after the delay or a long enough move;
            // an early release replays the press as an ordinary click.
            dragStartPos = event->pos();
            myTimer.start(dragDelay);
            event->accept();
            return;
        }
    }
    QTableView::mousePressEvent(event);
}

void DragTableView::mouseMoveEvent(QMouseEvent *event)
{
    if (!myTimer.isActive()) {
        QTableView::mouseMoveEvent(event);
        return;
    }
    if ((event->pos() - dragStartPos).manhattanLength() >= QApplication::startDragDistance()) {
        myTimer.stop();
        startDrag(Qt::CopyAction);
    }
    event->accept();
}

void DragTableView::mouseReleaseEvent(QMouseEvent *event)
{
    if (myTimer.isActive()) {
        myTimer.stop();
        QTableView::mousePressEvent(event);
    }
    QTableView::mouseReleaseEvent(event);
}

void DragTableView::myTimer_timeout()
{
    myTimer.stop();
    startDrag(Qt::CopyAction);
}

void DragTableView::startDrag(Qt::DropActions supportedActions)
{
    if (!model())
        return;
    const QModelIndexList indexes = selectedIndexes();
    if (indexes.isEmpty())
        return;
    QMimeData *mime = model()->mimeData(indexes);
    if (!mime)
        return;
    viewDrag(this, mime)->exec(supportedActions);
}

void DragTableView::keyPressEvent(QKeyEvent *event)
{
    if (event->key() == Qt::Key_Delete) {
        delKeyPressed();
        event->accept();
        return;
    }
    QTableView::keyPressEvent(event);
}

void DragTableView::delKeyPressed()
{
    if (!model() || !selectionModel())
        return;
    // Only what the user could type over is cleared: locked cells and
    // hidden columns (the record ids) keep their values. A write may make
    // the model re-query, so the cells are held as persistent indexes.
    QList<QPersistentModelIndex> cells;
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    for (const QModelIndex &index : selected) {
        if (isColumnHidden(index.column()))
            continue;
        if (!(model()->flags(index) & Qt::ItemIsEditable))
            continue;
        cells.append(QPersistentModelIndex(index));
    }
    for (const QPersistentModelIndex &cell : cells) {
        if (cell.isValid())
            model()->setData(cell, QVariant(), Qt::EditRole);
    }
}

void DragTableView::invokeIndexClicked(const QModelIndex &index)
{
    QMetaObject::invokeMethod(model(), "indexClicked", Qt::AutoConnection,
                              Q_ARG(QModelIndex, index),
                              Q_ARG(QAbstractItemView *, this));
}

void DragTableView::indexClicked(QModelIndex index)
{
    if (model() && editTriggers() == QAbstractItemView::AllEditTriggers)
        invokeIndexClicked(index);
}

void DragTableView::indexDoubleClicked(QModelIndex index)
{
    if (model() && editTriggers() != QAbstractItemView::NoEditTriggers)
        invokeIndexClicked(index);
}

QList<int> DragTableView::selectedRows() const
{
    QList<int> rows;
    if (!selectionModel())
        return rows;
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    for (const QModelIndex &index : selected) {
        if (!rows.contains(index.row()))
            rows.append(index.row());
    }
    return rows;
}

QMenu *DragTableView::buildContextMenu(const QList<int> &rows)
{
    if (!model() || rows.isEmpty())
        return nullptr;

    // Only what every selected row offers.
    QStringList entries =
        model()->index(rows.first(), 0).data(ContextMenuRole).toStringList();
    for (int i = 1; i < rows.size() && !entries.isEmpty(); ++i) {
        const QStringList offered =
            model()->index(rows.at(i), 0).data(ContextMenuRole).toStringList();
        QStringList common;
        for (const QString &entry : entries) {
            if (offered.contains(entry))
                common.append(entry);
        }
        entries = common;
    }

    auto menu = std::make_unique<QMenu>();
    for (const QString &entry : entries) {
        const QStringList fields = entry.split(QLatin1Char('#'));
        const QString text = entryField(fields, 0);
        const QString slot = entryField(fields, 1);
        const QIcon icon = entryIcon(entryNumber(fields, 2));

        if (entryNumber(fields, 3) < 1) {
            QAction *action = menu->addAction(text);
            action->setData(slot);
            if (!icon.isNull())
                action->setIcon(icon);
            continue;
        }

        // The attachments of the current manufacturer, one action each.
        if (!QSqlDatabase::contains(mainConnection))
            continue;
        QSqlQuery query(QSqlDatabase::database(mainConnection));
        const QString sql = fillSql(QStringLiteral("SELECT * FROM Aufsatz WHERE HrstId=%1"),
                                    { QString::number(Einstellungen::instance()->herstellerId) });
        if (!query.exec(sql) || !query.next())
            continue;
        QMenu *submenu = menu->addMenu(text);
        if (!icon.isNull())
            submenu->setIcon(icon);
        do {
            QAction *action = submenu->addAction(query.value(QStringLiteral("Bezeichnung"))
                                                     .toString());
            action->setData(QStringList({ slot,
                                          QString::number(query.value(QStringLiteral("Id"))
                                                              .toInt()) }));
        } while (query.next());
    }

    if (menu->isEmpty())
        return nullptr;
    return menu.release();
}

QAction *DragTableView::execContextMenu(QMenu *menu, const QPoint &globalPos)
{
    return menu->exec(globalPos);
}

void DragTableView::runMenuAction(const QAction *action, const QList<int> &rows)
{
    if (!action || !model())
        return;
    const QStringList list = action->data().toStringList();
    if (list.isEmpty())
        return;
    qDebug() << list;
    if (list.size() > 1)
        Einstellungen::instance()->aufsatzId = list.at(1).toInt();
    const QByteArray slot = list.at(0).toLatin1();
    QMetaObject::invokeMethod(model(), slot.constData(), Qt::AutoConnection,
                              Q_ARG(QList<int>, rows));
}

void DragTableView::contextMenuEvent(QContextMenuEvent *event)
{
    if (!model())
        return;
    const QList<int> rows = selectedRows();
    std::unique_ptr<QMenu> menu(buildContextMenu(rows));
    if (!menu)
        return;
    QAction *chosen = execContextMenu(menu.get(), event->globalPos());
    if (chosen)
        runMenuAction(chosen, rows);
}

int DragTableView::idAt(int row) const
{
    return model()->index(row, 0).data(Qt::DisplayRole).toInt();
}

void DragTableView::slotSaveSelection()
{
    if (!model() || !selectionModel())
        return;
    savedSelection = selectionModel()->selectedIndexes();
    savedCurrent = selectionModel()->currentIndex();
    savedIds.clear();
    for (const QModelIndex &cell : qAsConst(savedSelection))
        savedIds.insert(cell.row(), idAt(cell.row()));
}

void DragTableView::slotLoadSelection()
{
    if (!model() || !selectionModel())
        return;
    QItemSelectionModel *selection = selectionModel();
    selection->clearSelection();
    if (savedSelection.isEmpty())
        return;

    // The saved indexes may stem from before a reset: only their row and
    // column are used.
    const int rows = model()->rowCount();
    const bool hadCurrent = savedCurrent.isValid();
    bool currentSet = false;
    auto isSavedCurrent = [&](int row, int column) {
        return hadCurrent && savedCurrent.row() == row && savedCurrent.column() == column;
    };
    auto choose = [&](const QModelIndex &index, bool current) {
        if (current) {
            selection->setCurrentIndex(index, QItemSelectionModel::Select);
            scrollTo(index, QAbstractItemView::PositionAtCenter);
            currentSet = true;
        } else {
            selection->select(index, QItemSelectionModel::Select);
        }
    };

    for (const QModelIndex &cell : qAsConst(savedSelection)) {
        if (!cell.isValid())
            continue;
        const int r = cell.row();
        const int k = cell.column();
        const int id = savedIds.value(r);
        const bool current = isSavedCurrent(r, k);
        if (r < rows && idAt(r) == id) {
            const QModelIndex index = model()->index(r, k);
            if (index.isValid())
                choose(index, current);
            continue;
        }
        for (int i = 0; i < rows; ++i) {
            if (idAt(i) != id)
                continue;
            const QModelIndex index = model()->index(i, k);
            if (index.isValid())
                choose(index, current);
        }
    }

    if (currentSet || !hadCurrent || rows == 0)
        return;
    // The record that now stands where the current one stood; past the end
    // (the last rows were removed) the last row.
    const int row = qMin(savedCurrent.row(), rows - 1);
    const QModelIndex index = model()->index(row, savedCurrent.column());
    if (index.isValid()) {
        selection->setCurrentIndex(index, QItemSelectionModel::Select);
        scrollTo(index, QAbstractItemView::PositionAtCenter);
    }
}
