#pragma once

#include <QString>
#include <QStringList>

// The stored form of the column sets of the appliance and value tables: one
// entry per set, "name#column list", where the column list is the
// comma-separated select list of the table (it always begins with the
// table's fixed id columns). Anything after a second "#" is ignored.
class Spaltensets
{
public:
    // The part before the first "#".
    static QString name(const QString &eintrag);
    // The part between the first and the second "#".
    static QString definition(const QString &eintrag);
    // The entry of a set; a "#" in the name would cut it short when read
    // back, so it is dropped.
    static QString eintrag(const QString &name, const QString &definition);
    // A name as it may be stored: without "#", every other character kept.
    static QString gueltigerName(const QString &name);
    // A set is current while its list is the table's column list exactly.
    static bool istAktuell(const QString &eintrag, const QString &aktuelleFelder);
    // The column list of the record forms: the list of the first set named
    // "Form" in any letter case, else "*" (every column).
    static QString formFelder(const QStringList &sets);
};
