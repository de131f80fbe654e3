/*
 * Translates Qt events into calls on the owning field, which holds the numeric value, and reaches
 * its private members as a friend. Every handler tests the owner pointer before using it. An
 * accepted event ends here and an ignored one goes on to the parent widget, so that choice decides
 * what a surrounding dialog or table still sees.
 */
#include "numberedit.h"

#include "combospinwgt.h"

#include <QContextMenuEvent>
#include <QIcon>
#include <QKeyEvent>
#include <QMenu>
#include <QMouseEvent>
#include <QWheelEvent>

numberEdit::numberEdit(QWidget *owner)
    : QLineEdit(owner)
    , owner(qobject_cast<combospinWgt *>(owner))
{
    setAlignment(Qt::AlignRight);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::MinimumExpanding);
}

QSize numberEdit::sizeHint() const
{
    const int width = fontMetrics().horizontalAdvance(QStringLiteral("999999.99")) + 10;
    return QSize(width, QLineEdit::sizeHint().height());
}

QSize numberEdit::minimumSizeHint() const
{
    return sizeHint();
}

void numberEdit::mousePressEvent(QMouseEvent *event)
{
    QLineEdit::mousePressEvent(event);
    // A click brings focus with the mouse reason, for which focusInEvent shows no buttons, so they
    // are shown here.
    if (owner && event->button() == Qt::LeftButton)
        owner->showButtons();
}

void numberEdit::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLineEdit::mouseDoubleClickEvent(event);
    if (owner && owner->m_externerRechner)
        emit owner->rechnerSignal();
}

void numberEdit::wheelEvent(QWheelEvent *event)
{
    if (!owner) {
        QLineEdit::wheelEvent(event);
        return;
    }
    // Tested before the focus, so a read-only field absorbs the wheel whether focused or not.
    if (owner->readOnly()) {
        event->accept();
        return;
    }
    // Without the focus the wheel belongs to what lies under the field, so
    // that a table scrolls on.
    if (!hasFocus()) {
        QLineEdit::wheelEvent(event);
        return;
    }
    if (event->angleDelta().y() <= 0)
        owner->stepDownKey();
    else
        owner->stepUpKey();
    event->accept();
}

void numberEdit::keyPressEvent(QKeyEvent *event)
{
    if (!owner) {
        QLineEdit::keyPressEvent(event);
        return;
    }
    const int key = event->key();
    if (owner->readOnly()) {
        // A read-only field leaves its keys to its parent, but still lets
        // Return take a list item and Tab move on.
        if (key == Qt::Key_Return) {
            if (owner->selectFromList())
                event->accept();
            else
                event->ignore();
        } else if (key == Qt::Key_Tab) {
            if (!hasFocus())
                setFocus(Qt::OtherFocusReason);
            QLineEdit::keyPressEvent(event);
        } else {
            event->ignore();
        }
        return;
    }
    // Keys handled here return before the base class runs, so a typed space or equals sign is not
    // inserted into the text.
    switch (key) {
    case Qt::Key_Space:
        owner->clickListButton();
        event->accept();
        return;
    case Qt::Key_Up:
        owner->stepUpKey();
        event->accept();
        return;
    case Qt::Key_Down:
        owner->stepDownKey();
        event->accept();
        return;
    case Qt::Key_F6:
    case Qt::Key_F7:
    case Qt::Key_F8:
    case Qt::Key_F9:
    case Qt::Key_F10:
        emit owner->FKeySignal(key);
        event->accept();
        return;
    case Qt::Key_Equal:
        owner->showRechner();
        event->accept();
        return;
    case Qt::Key_Escape:
        owner->restoreWert();
        event->ignore();
        return;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        // A taken list item uses up the key. Otherwise the typed value is finished before the
        // parent sees Return, so a dialog that closes on it finds the final value.
        if (owner->selectFromList()) {
            event->accept();
        } else {
            owner->finishTypedValue();
            event->ignore();
        }
        return;
    default:
        // Taking the focus selects the old text through focusInEvent, so the key replaces it: with
        // 12 shown, typing 5 gives 5, not 125.
        if (!hasFocus())
            setFocus(Qt::OtherFocusReason);
        QLineEdit::keyPressEvent(event);
        return;
    }
}

void numberEdit::focusInEvent(QFocusEvent *event)
{
    if (owner) {
        if (!owner->readOnly())
            selectAll();
        if (event->reason() == Qt::OtherFocusReason)
            owner->showButtons();
    }
    QLineEdit::focusInEvent(event);
}

void numberEdit::focusOutEvent(QFocusEvent *event)
{
    // The field goes first, so its value is dealt with before the base class may emit
    // editingFinished.
    if (owner)
        owner->editFocusLost();
    QLineEdit::focusOutEvent(event);
}

void numberEdit::contextMenuEvent(QContextMenuEvent *event)
{
    if (!owner) {
        QLineEdit::contextMenuEvent(event);
        return;
    }
    event->accept();
    if (owner->readOnly())
        return;
    // The flag stays up while exec blocks, because the open menu can send this line edit a
    // focus-out event.
    owner->m_menueOffen = true;
    QMenu menu(this);
    QAction *rechner = menu.addAction(QIcon(QStringLiteral(":/images/rechner.png")),
                                      combospinWgt::tr("Rechner"));
    // The slot is looked up by its text at run time, so renaming it still compiles but leaves this
    // entry without effect.
    connect(rechner, SIGNAL(triggered()), owner, SLOT(showRechner()));
    if (!owner->settingsName().isEmpty()) {
        QAction *anpassen = menu.addAction(combospinWgt::tr("Verhalten anpassen"));
        connect(anpassen, SIGNAL(triggered()), owner, SLOT(ask4Parameters()));
    }
    menu.exec(event->globalPos());
    owner->m_menueOffen = false;
}
