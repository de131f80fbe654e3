#pragma once

#include <QList>
#include <QMap>
#include <QModelIndex>
#include <QPoint>
#include <QTableView>
#include <QTimer>

#include <functional>

class QMenu;
class QAction;

// The table view of every editable table: drags start only after the mouse
// has been held on a selected cell for a delay (or moved far enough), so
// that a click on a selected cell still edits it; the context menu comes
// from the model's entries for the selected rows and calls the chosen model
// slot by name; clicks go to the model's indexClicked slot; Delete clears the
// editable selected cells; the selection is kept by record id while the
// model re-queries.
class DragTableView : public QTableView
{
    Q_OBJECT

public:
    explicit DragTableView(QWidget *parent = nullptr);
    ~DragTableView() override;

    // mode as Qt's drag-and-drop modes (0 none, 1 drag, 2 drop, 3 both,
    // 4 internal move); the view starts its own drags after delay ms.
    void setDragMode(int mode, int delay);
    void setModel(QAbstractItemModel *model) override;
    // Runs aenderung, which hides, shows or resizes columns, and lays the
    // view out at once. The header would report each column on its own,
    // and the view would repaint for them once more after its next paint.
    void spaltenAendern(const std::function<void()> &aenderung);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;

    // The distinct rows of the selected cells, in the order they first occur.
    QList<int> selectedRows() const;
    // The menu of the entries that all selected rows offer (nullptr when
    // there is nothing to offer).
    QMenu *buildContextMenu(const QList<int> &rows);
    // Shows the menu and answers the chosen action; a seam for tests.
    virtual QAction *execContextMenu(QMenu *menu, const QPoint &globalPos);
    // Calls the model slot an action names, with the given rows.
    void runMenuAction(const QAction *action, const QList<int> &rows);

protected slots:
    void myTimer_timeout();
    void delKeyPressed();
    void indexClicked(QModelIndex index);
    void indexDoubleClicked(QModelIndex index);
    void slotSaveSelection();
    void slotLoadSelection();

protected:
    QPoint dragStartPos;
    bool dragOn = false;
    int dragDelay = 500;
    QTimer myTimer;
    QList<QModelIndex> savedSelection;
    QMap<int, int> savedIds;
    QModelIndex savedCurrent;

private:
    int idAt(int row) const;
    void invokeIndexClicked(const QModelIndex &index);
};
