#pragma once

// Area F, perimeter U and hydraulic diameter dh of a flue cross-section by
// its shape code: 0 circle of diameter a, 1 square of side a, 2 rectangle
// a x b, 3 ellipse of axes a and b, 4 ring of inner diameter a and outer
// diameter b; 5 and 6 give an area only (a*b/2, a*b), other codes nothing.
// The area is written first; false when it is 0 (for the ring: not above 0),
// and then U and dh stay as they were. Outputs a shape does not compute are
// left unchanged.
bool querschnittBerechnen(int form, double a, double b, double *dh, double *F, double *U);

// Whether querschnittBerechnen gives a hydraulic diameter for the code.
bool querschnittHatDurchmesser(int form);
