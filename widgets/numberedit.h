#pragma once

#include <QLineEdit>

class combospinWgt;

// The line edit of a combospinWgt. It hands keys, wheel, mouse, focus and
// context-menu events to its field, which decides what they mean.
class numberEdit : public QLineEdit
{
    Q_OBJECT
public:
    explicit numberEdit(QWidget *owner);

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void wheelEvent(QWheelEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;
    void contextMenuEvent(QContextMenuEvent *event) override;

private:
    // The field this line edit belongs to; null when it was made elsewhere,
    // and then it behaves as a plain line edit.
    combospinWgt *owner;
};
