#pragma once

#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVariant>
#include <QVector>

// The "|"-separated text tables that dBase exports: reading the files and
// turning their fields into SQL literals and values.
//
// A file is in the local 8-bit encoding unless it begins with a Unicode
// byte-order mark; CR LF and LF end a line. A field without a double quote is
// a number with a decimal comma, a field with one is a quoted text in which
// an apostrophe becomes a blank and two double quotes stand for one
// apostrophe. Only well-formed literals may reach a statement: that is what
// keeps the file's contents from changing what the SQL does.
class TextTabelle
{
public:
    // The whole file decoded; false in *ok when it cannot be opened.
    static QString lesen(const QString &pfad, bool *ok);
    // The file's first line without its line end ("" for an empty file or
    // one that cannot be opened).
    static QString kopfzeile(const QString &pfad);
    // A text split at line ends, empty lines dropped.
    static QStringList zeilen(const QString &text);
    // The same as views into the text, which must outlive them.
    static QVector<QStringView> zeilenAnsichten(const QString &text);
    // A line split at every "|", empty parts kept.
    static QStringList felder(const QString &zeile);
    // The same as views into the line, into a vector that is reused.
    static void felderTeilen(QStringView zeile, QVector<QStringView> &felder);
    // Lines and files are written in the local 8-bit encoding.
    static QByteArray kodieren(const QString &text);

    // The column name of a header field: the field without double quotes.
    static QString spaltenName(const QString &feld);
    // Letters of any alphabet, digits and "_", not empty, no leading digit.
    static bool nameWohlgeformt(const QString &name);

    // The SQL literal of a field as it goes into an INSERT statement.
    static QString feldLiteral(const QString &feld);
    // Whether the field's literal, blanks at both ends aside, is one SQL
    // number (a field without double quote) or one quoted SQL text.
    static bool feldWohlgeformt(QStringView feld);
    // The value that SQLite makes of a well-formed field's literal: the empty
    // text, an integer, a real number or a text; invalid when the field is
    // not well formed or its number cannot be held exactly as a bound value.
    static QVariant feldWert(QStringView feld);
};
