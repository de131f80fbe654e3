#include "texttabelle.h"

#include <QFile>
#include <QTextCodec>
#include <QTextDecoder>

#include <memory>

namespace {

const QChar apostroph = QLatin1Char('\'');
const QChar anfuehrung = QLatin1Char('"');

// The local 8-bit encoding, or the one a byte-order mark at the start names.
QTextCodec *kodierungFuer(const QByteArray &anfang)
{
    return QTextCodec::codecForUtfText(anfang, QTextCodec::codecForLocale());
}

void bomEntfernen(QString &text)
{
    if (text.startsWith(QChar(0xFEFF)))
        text.remove(0, 1);
}

bool istZiffer(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// An optional sign, digits with at most one point (one digit at least),
// optionally "E" or "e" with an optional sign and digits. *ganz tells
// whether it has neither point nor exponent.
bool istZahl(const QString &t, bool *ganz)
{
    const int n = t.size();
    int i = 0;
    if (i < n && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-')))
        ++i;
    int ziffern = 0;
    int punkte = 0;
    for (; i < n; ++i) {
        if (istZiffer(t.at(i)))
            ++ziffern;
        else if (t.at(i) == QLatin1Char('.') && punkte == 0)
            ++punkte;
        else
            break;
    }
    if (ziffern == 0)
        return false;
    bool exponent = false;
    if (i < n && (t.at(i) == QLatin1Char('e') || t.at(i) == QLatin1Char('E'))) {
        exponent = true;
        ++i;
        if (i < n && (t.at(i) == QLatin1Char('+') || t.at(i) == QLatin1Char('-')))
            ++i;
        int expZiffern = 0;
        for (; i < n && istZiffer(t.at(i)); ++i)
            ++expZiffern;
        if (expZiffern == 0)
            return false;
    }
    *ganz = punkte == 0 && !exponent;
    return i == n;
}

// A quoted SQL text: apostrophes at both ends and inside only in pairs.
bool istText(const QString &t)
{
    const int n = t.size();
    if (n < 2 || t.at(0) != apostroph || t.at(n - 1) != apostroph)
        return false;
    for (int i = 1; i < n - 1; ++i) {
        if (t.at(i) != apostroph)
            continue;
        if (i + 1 >= n - 1 || t.at(i + 1) != apostroph)
            return false;
        ++i;
    }
    return true;
}

QVariant zahlWert(const QString &t, bool ganz)
{
    bool ok = false;
    if (ganz) {
        const qlonglong wert = t.toLongLong(&ok);
        if (ok)
            return wert;
        // SQLite keeps an integer too large for 64 bits as a real number.
    }
    const double wert = t.toDouble(&ok);
    return ok ? QVariant(wert) : QVariant();
}

} // namespace

QString TextTabelle::lesen(const QString &pfad, bool *ok)
{
    QFile file(pfad);
    *ok = file.open(QIODevice::ReadOnly);
    if (!*ok)
        return QString();
    const QByteArray bytes = file.readAll();
    QString text = kodierungFuer(bytes)->toUnicode(bytes);
    bomEntfernen(text);
    return text;
}

QString TextTabelle::kopfzeile(const QString &pfad)
{
    QFile file(pfad);
    if (!file.open(QIODevice::ReadOnly))
        return QString();
    // Only as much of the file as the first line needs.
    std::unique_ptr<QTextDecoder> decoder(kodierungFuer(file.peek(4))->makeDecoder());
    QString text;
    while (!file.atEnd() && !text.contains(QLatin1Char('\n')))
        text += decoder->toUnicode(file.read(64 * 1024));
    bomEntfernen(text);
    const int ende = text.indexOf(QLatin1Char('\n'));
    if (ende >= 0)
        text.truncate(ende);
    if (text.endsWith(QLatin1Char('\r')))
        text.chop(1);
    return text;
}

QStringList TextTabelle::zeilen(const QString &text)
{
    QStringList result;
    int anfang = 0;
    const int n = text.size();
    while (anfang < n) {
        int ende = text.indexOf(QLatin1Char('\n'), anfang);
        if (ende < 0)
            ende = n;
        int laenge = ende - anfang;
        if (laenge > 0 && text.at(ende - 1) == QLatin1Char('\r'))
            --laenge;
        if (laenge > 0)
            result.append(text.mid(anfang, laenge));
        anfang = ende + 1;
    }
    return result;
}

QStringList TextTabelle::felder(const QString &zeile)
{
    return zeile.split(QLatin1Char('|'), Qt::KeepEmptyParts);
}

QByteArray TextTabelle::kodieren(const QString &text)
{
    return QTextCodec::codecForLocale()->fromUnicode(text);
}

QString TextTabelle::spaltenName(const QString &feld)
{
    QString name = feld;
    return name.remove(anfuehrung);
}

bool TextTabelle::nameWohlgeformt(const QString &name)
{
    if (name.isEmpty() || name.at(0).isDigit())
        return false;
    for (const QChar c : name) {
        if (!c.isLetter() && !c.isDigit() && c != QLatin1Char('_'))
            return false;
    }
    return true;
}

QString TextTabelle::feldLiteral(const QString &feld)
{
    if (feld.isEmpty())
        return QStringLiteral("''");
    QString literal = feld;
    if (!feld.contains(anfuehrung))
        return literal.replace(QLatin1Char(','), QLatin1Char('.'));
    return literal.replace(apostroph, QLatin1Char(' ')).replace(anfuehrung, apostroph);
}

bool TextTabelle::feldWohlgeformt(const QString &feld)
{
    if (feld.isEmpty())
        return true;
    const QString t = feldLiteral(feld).trimmed();
    bool ganz = false;
    return feld.contains(anfuehrung) ? istText(t) : istZahl(t, &ganz);
}

QVariant TextTabelle::feldWert(const QString &feld)
{
    if (feld.isEmpty())
        return QVariant(QStringLiteral(""));
    const QString t = feldLiteral(feld).trimmed();
    if (!feld.contains(anfuehrung)) {
        bool ganz = false;
        return istZahl(t, &ganz) ? zahlWert(t, ganz) : QVariant();
    }
    if (!istText(t))
        return QVariant();
    QString text = t.mid(1, t.size() - 2);
    return text.replace(QStringLiteral("''"), QStringLiteral("'"));
}
