#include "hilfsfunktionen.h"

#include <QDrag>
#include <QPixmap>
#include <QtGlobal>

QString formatDouble(double value, int decimalsA, int decimalsB)
{
    // More decimals than a double carries only show its binary rounding, and a
    // count from a careless setting would take for ever or abort.
    const int hiStart = qBound(0, qMax(decimalsA, decimalsB), maxFormatDecimals);
    const int lo = qBound(0, qMin(decimalsA, decimalsB), maxFormatDecimals);
    // Each shorter text is formatted anew, so that it is rounded again.
    for (int hi = hiStart; hi > lo; --hi) {
        const QString text = QString::number(value, 'f', hi);
        if (!text.endsWith(QLatin1Char('0')))
            return text;
    }
    return QString::number(value, 'f', lo);
}

QString contextMenuIcon(int number)
{
    switch (number) {
    case 1:
        return QStringLiteral(":/images/editcopy.png");
    case 2:
        return QStringLiteral(":/images/editpaste.png");
    case 3:
        return QStringLiteral(":/images/editdelete.png");
    case 4:
        return QStringLiteral(":/images/edit_add.png");
    default:
        return QString();
    }
}

QDrag *viewDrag(QObject *source, QMimeData *mime)
{
    QPixmap picture(20, 10);
    picture.fill(Qt::red);
    auto *drag = new QDrag(source);
    drag->setPixmap(picture);
    drag->setMimeData(mime);
    return drag;
}
