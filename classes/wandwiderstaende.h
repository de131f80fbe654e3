#pragma once

#include <QSqlDatabase>
#include <QStringList>

// The wall resistances and thicknesses of the flue systems: for every row of
// QUERSCHN joined with BAUART that carries load and has an outer shell, the
// resistance and the layer thickness of the inner wall and of the outer
// shell, computed from the layers S1..S5 / W1..W5 and the materials of
// MATKENNW and written into QUERSCHN's columns WdwInnen, WdwAussen,
// DickeInnen and DickeAussen (added when missing).
class Wandwiderstaende
{
public:
    // Runs the pass on db; returns the paragraphs for the import's error
    // list (unusable cross-sections, missing or unusable materials).
    static QStringList berechnen(const QSqlDatabase &db);
};
