/*
 * Computes flue cross-sections: the switch sets area and perimeter by shape, and the shared end
 * derives the hydraulic diameter as 4F/U. Codes 5 and above return from within the switch and
 * never reach that end.
 */
#include "querschnitt.h"

namespace {
const double pi = 3.141592653589793;
}

bool querschnittBerechnen(int form, double a, double b, double *dh, double *F, double *U)
{
    double umfang = 0;
    switch (form) {
    case 0:
        *F = pi * a * a / 4;
        umfang = pi * a;
        break;
    case 1:
        *F = a * a;
        umfang = 4 * a;
        break;
    case 2:
        *F = a * b;
        umfang = 2 * (a + b);
        break;
    case 3:
        *F = pi * a * b / 4;
        // Approximates the ellipse by a circle of the mean diameter: axes 2 and 4 give 3 pi, about
        // 9.42.
        umfang = pi * (a + b) / 2;
        break;
    case 4:
        // An outer diameter below the inner one leaves no ring.
        *F = pi * (b * b - a * a) / 4;
        if (*F < 0)
            *F = 0;
        // Both walls count, so 4F/U comes to b - a: diameters 10 and 16 give 6.
        umfang = pi * (a + b);
        break;
    case 5:
        *F = a * b / 2;
        return *F != 0;
    case 6:
        *F = a * b;
        return *F != 0;
    default:
        return true;
    }
    if (*F == 0)
        return false;
    *U = umfang;
    // Circle and square are their own hydraulic diameter.
    *dh = form <= 1 ? a : 4 * *F / *U;
    return true;
}

bool querschnittHatDurchmesser(int form)
{
    return form >= 0 && form <= 4;
}
