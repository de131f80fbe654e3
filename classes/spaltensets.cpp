/*
 * Builds and splits the stored text of a column set. It keeps no state; writing and reading agree
 * only because both use the same separator and names lose theirs before storing.
 */
#include "spaltensets.h"

namespace {

const QChar trenner = QLatin1Char('#');

} // namespace

QString Spaltensets::name(const QString &eintrag)
{
    return eintrag.section(trenner, 0, 0);
}

QString Spaltensets::definition(const QString &eintrag)
{
    // An entry without a separator gives an empty list here, while name returns the whole entry.
    return eintrag.section(trenner, 1, 1);
}

QString Spaltensets::eintrag(const QString &name, const QString &definition)
{
    return gueltigerName(name) + trenner + definition;
}

QString Spaltensets::gueltigerName(const QString &name)
{
    QString ohne = name;
    return ohne.remove(trenner);
}

bool Spaltensets::istAktuell(const QString &eintrag, const QString &aktuelleFelder)
{
    return definition(eintrag) == aktuelleFelder;
}

QString Spaltensets::formFelder(const QStringList &sets)
{
    for (const QString &set : sets) {
        if (name(set).compare(QLatin1String("Form"), Qt::CaseInsensitive) == 0)
            return definition(set);
    }
    return QStringLiteral("*");
}
