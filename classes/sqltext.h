#pragma once

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

// The one way every part of the program composes SQL and id lists.

// A text as a single-quoted SQL literal, every quote inside doubled.
QString sqlQuote(const QString &text);

// A search text as the LIKE pattern '%text%' in one quoted literal: a quote
// in the text stays text, while "%" and "_" typed by the user keep working as
// wildcards.
QString sqlLikePattern(const QString &text);

// A value for a place where SQL expects a number: a number in decimal form;
// a NULL value as NULL; anything else as a quoted literal, never as SQL text.
QString sqlNumber(const QVariant &value);

// A value as a literal: NULL for a null value, else sqlQuote of its text.
QString sqlLiteral(const QVariant &value);

// Fills the placeholders %1..%99 of an SQL template in one pass, so that an
// argument that itself contains "%1" reaches the statement as it is.
// Placeholders without an argument stay as they are.
QString fillSql(const QString &sqlTemplate, const QStringList &args);

// An id list "12#7#9" as ints; empty parts and parts that are not whole
// numbers are dropped.
QList<int> splitIds(const QString &ids);
QString joinIds(const QList<int> &ids);
// Whole-id membership: 12 is not in "123".
bool idListContains(const QString &ids, int id);

// The statement with every run of line breaks inside a quoted literal
// written as an expression, 'a' || char(13,10) || 'b', so that a line-based
// reader such as the SQLite shell gets the value back byte for byte. Line
// breaks outside literals and statements without any stay as they are.
QString sqlLineBreaksAsChar(const QString &statement);
