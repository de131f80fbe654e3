/*
 * Edits the caller's list in place; an empty term is treated like any other.
 */
#include "suchbegriffe.h"

void Suchbegriffe::merken(QStringList &begriffe, const QString &begriff)
{
    begriffe.removeAll(begriff);
    begriffe.prepend(begriff);
}

void Suchbegriffe::entfernen(QStringList &begriffe, const QString &begriff)
{
    begriffe.removeAll(begriff);
}
