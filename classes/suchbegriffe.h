#pragma once

#include <QString>
#include <QStringList>

// The history of one search field: the most recent term first, each term
// once (compared exactly, letter case counts), no length limit.
class Suchbegriffe
{
public:
    // Puts the term at the front, removing an earlier equal entry.
    static void merken(QStringList &begriffe, const QString &begriff);
    // Removes every entry equal to the term.
    static void entfernen(QStringList &begriffe, const QString &begriff);
};
