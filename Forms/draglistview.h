#pragma once

#include <QListView>

// The field list of the column-set dialog: the standard list view drag with
// the small red drag picture, and optionally Return and Enter kept from the
// dialog's default button.
class DragListView : public QListView
{
    Q_OBJECT

public:
    explicit DragListView(QWidget *parent = nullptr);
    ~DragListView() override;

    // Set by the owner: Return and Enter end in the list.
    bool swallowReturn = false;

protected:
    void keyPressEvent(QKeyEvent *event) override;
    void startDrag(Qt::DropActions supportedActions) override;
};
