#pragma once

#include "gruppenmodel.h"

#include <QPointer>
#include <QTreeView>

class QFrame;

// The flat tree of the groups of value rows. Value rows dropped on a group
// join it; dropped below the rows they form a new group. Delete (while the
// view has the focus) and the context menu delete the current group after a
// question.
class GruppenView : public QTreeView
{
    Q_OBJECT

public:
    explicit GruppenView(QWidget *parent = nullptr);
    ~GruppenView() override;

    void setModel(GruppenModel *model);
    void setModel(QAbstractItemModel *model) override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;
    void dragEnterEvent(QDragEnterEvent *event) override;
    void dragMoveEvent(QDragMoveEvent *event) override;
    void dragLeaveEvent(QDragLeaveEvent *event) override;
    void dropEvent(QDropEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;

protected slots:
    void deleteCurrentGruppe();

private:
    void resetRowBackgrounds();

    QFrame *dropLine = nullptr;
    // The window replaces the models at every database open.
    QPointer<GruppenModel> gruppenModel;
};
