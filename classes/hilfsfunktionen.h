#pragma once

#include <QString>

class QDrag;
class QMimeData;
class QObject;

// The most decimals formatDouble writes: the digits a double holds.
constexpr int maxFormatDecimals = 15;

// A number in fixed notation with at most the larger and at least the smaller
// of the two decimal counts (each within 0 and maxFormatDecimals); trailing
// zeros beyond the smaller are dropped.
QString formatDouble(double value, int decimalsA, int decimalsB);

// Resource path of a context-menu icon by number (1 copy, 2 paste, 3 delete,
// 4 add); empty for any other number.
QString contextMenuIcon(int number);

// A drag of the program's views: the data under the small red drag picture.
QDrag *viewDrag(QObject *source, QMimeData *mime);
