#pragma once

#include "tabellenkopf.h"

#include <QList>
#include <QMetaObject>
#include <QSize>

// The row header of the tables. The toolkit's header measures the texts of
// up to 200 rows each time it is resized, which a window laying itself out
// does several times over; this one keeps its size hint until the rows, their
// header texts, the font or the style change.
class Zeilenkopf : public Tabellenkopf
{
    Q_OBJECT
public:
    explicit Zeilenkopf(QWidget *parent = nullptr);

    void setModel(QAbstractItemModel *model) override;
    QSize sizeHint() const override;

protected:
    bool event(QEvent *event) override;
    bool viewportEvent(QEvent *event) override;

private:
    void vergessen();

    mutable QSize m_hinweis;
    mutable int m_zeilen = -1;
    mutable int m_versteckt = -1;
    QList<QMetaObject::Connection> m_verbindungen;
};
