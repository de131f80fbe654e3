/*
 * Sets up a coloured tool button and its size.
 */
#include "button.h"

Button::Button(const QString &text, const QColor &colour, QWidget *parent)
    : QToolButton(parent)
{
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Preferred);
    setText(text);
    QPalette keyPalette = palette();
    keyPalette.setBrush(QPalette::Window, QBrush(colour));
    keyPalette.setBrush(QPalette::Button, QBrush(colour));
    setPalette(keyPalette);
}

QSize Button::sizeHint() const
{
    QSize size = QToolButton::sizeHint();
    size.rheight() += 20;
    // The height has already grown, so a base hint of 30 by 25 becomes 45 by 45.
    size.rwidth() = qMax(size.width(), size.height());
    return size;
}
