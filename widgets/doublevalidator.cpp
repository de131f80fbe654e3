/*
 * Commas are swapped one for one in the caller's own text, so the cursor position still fits when
 * the base class checks it.
 */
#include "doublevalidator.h"

DoubleValidator::DoubleValidator(double bottom, double top, int decimals, QObject *parent)
    : QDoubleValidator(bottom, top, decimals, parent)
{
}

DoubleValidator::DoubleValidator(QObject *parent)
    : QDoubleValidator(parent)
{
}

QValidator::State DoubleValidator::validate(QString &input, int &pos) const
{
    if (!input.isEmpty())
        input.replace(QLatin1Char(','), QLatin1Char('.'));
    return QDoubleValidator::validate(input, pos);
}
