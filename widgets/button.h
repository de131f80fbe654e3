#pragma once

#include <QToolButton>

// A calculator key: a coloured tool button that is at least square.
class Button : public QToolButton
{
    Q_OBJECT
public:
    Button(const QString &text, const QColor &colour, QWidget *parent = nullptr);

    QSize sizeHint() const override;
};
