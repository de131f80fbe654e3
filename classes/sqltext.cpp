/*
 * Turns values into SQL text, fills them into templates, converts id lists and rewrites finished
 * statements for line-based reading. The literal builders hand whatever is neither NULL nor a
 * finite number to sqlQuote. fillSql quotes nothing itself, so its arguments must already be
 * literals or checked names.
 */
#include "sqltext.h"

#include <QLocale>
#include <QtMath>

QString sqlQuote(const QString &text)
{
    QString quoted = text;
    quoted.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + quoted + QLatin1Char('\'');
}

QString sqlLikePattern(const QString &text)
{
    return sqlQuote(QLatin1Char('%') + text + QLatin1Char('%'));
}

QString sqlNumber(const QVariant &value)
{
    if (value.isNull())
        return QStringLiteral("NULL");
    const QString text = value.toString().trimmed();
    bool isInt = false;
    // Integers are tried first because a double holds whole numbers exactly only up to 2^53; " 007
    // " comes out as 7.
    const qlonglong whole = text.toLongLong(&isInt);
    if (isInt)
        return QString::number(whole);
    bool isDouble = false;
    const double number = text.toDouble(&isDouble);
    // The shortest text that reads back as the same double ("0.1", not
    // "0.10000000000000001"): it also goes into the journal as it is.
    if (isDouble && qIsFinite(number))
        return QString::number(number, 'g', QLocale::FloatingPointShortest);
    return sqlQuote(value.toString());
}

QString sqlLiteral(const QVariant &value)
{
    if (value.isNull())
        return QStringLiteral("NULL");
    return sqlQuote(value.toString());
}

QString fillSql(const QString &sqlTemplate, const QStringList &args)
{
    QString result;
    result.reserve(sqlTemplate.size());
    const int n = sqlTemplate.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = sqlTemplate.at(i);
        if (c == QLatin1Char('%') && i + 1 < n && sqlTemplate.at(i + 1).isDigit()) {
            // Two digits when that names an argument, else one ("%10" with a
            // single argument is %1 followed by "0").
            int number = sqlTemplate.at(i + 1).digitValue();
            int j = i + 2;
            if (j < n && sqlTemplate.at(j).isDigit()) {
                const int twoDigits = number * 10 + sqlTemplate.at(j).digitValue();
                if (twoDigits <= args.size()) {
                    number = twoDigits;
                    ++j;
                }
            }
            // For "%0", or "%7" with two arguments, only the percent sign is copied below; the
            // digit follows on the next turn.
            if (number >= 1 && number <= args.size()) {
                result += args.at(number - 1);
                // The loop's ++i then lands just behind the placeholder, and the inserted argument
                // is not scanned.
                i = j - 1;
                continue;
            }
        }
        result += c;
    }
    return result;
}

QList<int> splitIds(const QString &ids)
{
    QList<int> result;
    const QStringList parts = ids.split(QLatin1Char('#'), Qt::SkipEmptyParts);
    for (const QString &part : parts) {
        bool ok = false;
        // Order and duplicates are kept; "12#x# 9" gives 12 and 9, and a number beyond the range
        // of int is dropped.
        const int id = part.trimmed().toInt(&ok);
        if (ok)
            result.append(id);
    }
    return result;
}

QString joinIds(const QList<int> &ids)
{
    QStringList parts;
    parts.reserve(ids.size());
    for (int id : ids)
        parts.append(QString::number(id));
    return parts.join(QLatin1Char('#'));
}

bool idListContains(const QString &ids, int id)
{
    return splitIds(ids).contains(id);
}

QString sqlLineBreaksAsChar(const QString &statement)
{
    QString result;
    result.reserve(statement.size());
    // The quote character that opened the current literal or name; null means outside of one.
    QChar quote;
    const int n = statement.size();
    for (int i = 0; i < n; ++i) {
        const QChar c = statement.at(i);
        if (quote.isNull()) {
            // Double quotes are tracked too, so that an apostrophe inside a quoted name does not
            // open a literal.
            if (c == QLatin1Char('\'') || c == QLatin1Char('"'))
                quote = c;
            result += c;
            continue;
        }
        if (c == quote) {
            // A doubled quote stays inside the literal.
            if (i + 1 < n && statement.at(i + 1) == quote) {
                result += c;
                result += c;
                ++i;
            } else {
                quote = QChar();
                result += c;
            }
            continue;
        }
        if (quote == QLatin1Char('\'') && (c == QLatin1Char('\r') || c == QLatin1Char('\n'))) {
            QStringList codes;
            while (i < n && (statement.at(i) == QLatin1Char('\r')
                             || statement.at(i) == QLatin1Char('\n'))) {
                codes.append(QString::number(statement.at(i).unicode()));
                ++i;
            }
            // The inner loop stopped behind the run and the for loop steps on once more. A break
            // at the start of a literal leaves an empty one before it: '' || char(10) || 'b'.
            --i;
            result += QStringLiteral("' || char(%1) || '").arg(codes.join(QLatin1Char(',')));
            continue;
        }
        result += c;
    }
    return result;
}
