#pragma once

#include <QDoubleValidator>

// A double validator that takes a typed comma for the decimal point: every
// "," of the input becomes "." before the usual check, so the user sees the
// comma turn into a point as it is typed.
class DoubleValidator : public QDoubleValidator
{
public:
    DoubleValidator(double bottom, double top, int decimals, QObject *parent);
    explicit DoubleValidator(QObject *parent);

    State validate(QString &input, int &pos) const override;
};
