/*
 * Keeps the row header's size hint between calls, with an invalid m_hinweis standing for "not
 * measured". Model signals and font or style events only invalidate it through vergessen(); the
 * next sizeHint() measures, so several changes in a row cost one measurement.
 */
#include "zeilenkopf.h"

#include <QAbstractItemModel>
#include <QEvent>

Zeilenkopf::Zeilenkopf(QWidget *parent)
    : Tabellenkopf(Qt::Vertical, parent)
{
}

void Zeilenkopf::setModel(QAbstractItemModel *model)
{
    // Otherwise a replaced model that lives on would keep clearing the hint of its successor.
    for (const QMetaObject::Connection &verbindung : qAsConst(m_verbindungen))
        disconnect(verbindung);
    m_verbindungen.clear();
    vergessen();
    QHeaderView::setModel(model);
    if (!model)
        return;
    m_verbindungen = {
        connect(model, &QAbstractItemModel::modelReset, this, &Zeilenkopf::vergessen),
        connect(model, &QAbstractItemModel::layoutChanged, this, &Zeilenkopf::vergessen),
        connect(model, &QAbstractItemModel::rowsInserted, this, &Zeilenkopf::vergessen),
        connect(model, &QAbstractItemModel::rowsRemoved, this, &Zeilenkopf::vergessen),
        connect(model, &QAbstractItemModel::rowsMoved, this, &Zeilenkopf::vergessen),
        connect(model, &QAbstractItemModel::headerDataChanged, this, &Zeilenkopf::vergessen),
    };
}

QSize Zeilenkopf::sizeHint() const
{
    // Rows shown or hidden without a signal of the model count as well.
    if (!m_hinweis.isValid() || m_zeilen != count() || m_versteckt != hiddenSectionCount()) {
        // The counts are stored with the hint: measured at 2 hidden rows, it no longer matches
        // once a third is hidden.
        m_hinweis = QHeaderView::sizeHint();
        m_zeilen = count();
        m_versteckt = hiddenSectionCount();
    }
    return m_hinweis;
}

bool Zeilenkopf::event(QEvent *event)
{
    // Forgotten before the base class handles the event, so that a size hint asked for meanwhile
    // is already a new one.
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        vergessen();
    return Tabellenkopf::event(event);
}

bool Zeilenkopf::viewportEvent(QEvent *event)
{
    if (event->type() == QEvent::FontChange || event->type() == QEvent::StyleChange)
        vergessen();
    return QHeaderView::viewportEvent(event);
}

void Zeilenkopf::vergessen()
{
    // A default QSize is -1 by -1, which isValid() rejects.
    m_hinweis = QSize();
}
