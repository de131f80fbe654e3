#include "querschnitt.h"

namespace {
const double pi = 3.141592653589793;
}

bool querschnittBerechnen(int form, double a, double b, double *dh, double *F, double *U)
{
    switch (form) {
    case 0:
        *F = pi * a * a / 4;
        if (*F == 0)
            return false;
        *U = pi * a;
        *dh = a;
        return true;
    case 1:
        *F = a * a;
        if (*F == 0)
            return false;
        *U = 4 * a;
        *dh = a;
        return true;
    case 2:
        *F = a * b;
        if (*F == 0)
            return false;
        *U = 2 * (a + b);
        *dh = 4 * *F / *U;
        return true;
    case 3:
        *F = pi * a * b / 4;
        if (*F == 0)
            return false;
        *U = pi * (a + b) / 2;
        *dh = 4 * *F / *U;
        return true;
    case 4:
        *F = pi * (b * b - a * a) / 4;
        if (*F < 0)
            *F = 0;
        if (*F <= 0)
            return false;
        *U = pi * (a + b);
        *dh = 4 * *F / *U;
        return true;
    case 5:
        *F = a * b / 2;
        return *F != 0;
    case 6:
        *F = a * b;
        return *F != 0;
    default:
        return true;
    }
}

bool querschnittHatDurchmesser(int form)
{
    return form >= 0 && form <= 4;
}
