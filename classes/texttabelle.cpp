#include "texttabelle.h"

#include <QFile>
#include <QTextCodec>
#include <QTextDecoder>
#include <QVarLengthArray>

#include <charconv>
#include <limits>
#include <memory>
#include <system_error>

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

// The field scanners below run for every field of a large table: they work
// on the bare UTF-16 units.
bool istZiffer(char16_t c)
{
    return c >= u'0' && c <= u'9';
}

// What SQL takes for blanks between tokens.
bool istLeer(char16_t c)
{
    return c == u' ' || c == u'\t' || c == u'\n' || c == u'\f' || c == u'\r';
}

// Moves both ends of [p, ende) inwards past the characters that count as blank.
template<typename Leer>
void raenderUeberspringen(const char16_t *&p, const char16_t *&ende, Leer leer)
{
    while (p != ende && leer(*p))
        ++p;
    while (ende != p && leer(*(ende - 1)))
        --ende;
}

// A field without double quote, its decimal comma read as the point: an
// optional sign, digits with at most one point (one digit at least),
// optionally "E" or "e" with an optional sign and digits. An integer that
// fits 64 bits comes back as one, any other number as a double; invalid
// when it is no number of this form (*wohlgeformt false) or a number that
// no double holds.
QVariant zahl(QStringView feld, bool *wohlgeformt)
{
    *wohlgeformt = false;
    const char16_t *p = feld.utf16();
    const char16_t *ende = p + feld.size();
    raenderUeberspringen(p, ende, istLeer);
    const char16_t *const anfang = p;
    bool negativ = false;
    if (p != ende && (*p == u'+' || *p == u'-'))
        negativ = *p++ == u'-';
    int ziffern = 0;
    int punkte = 0;
    quint64 betrag = 0;
    bool zuGross = false;
    for (; p != ende; ++p) {
        if (istZiffer(*p)) {
            ++ziffern;
            const quint64 ziffer = quint64(*p - u'0');
            if (betrag > (std::numeric_limits<quint64>::max() - ziffer) / 10)
                zuGross = true;
            else
                betrag = betrag * 10 + ziffer;
        } else if ((*p == u'.' || *p == u',') && punkte == 0) {
            ++punkte;
        } else {
            break;
        }
    }
    if (ziffern == 0)
        return QVariant();
    bool exponent = false;
    if (p != ende && (*p == u'e' || *p == u'E')) {
        exponent = true;
        ++p;
        if (p != ende && (*p == u'+' || *p == u'-'))
            ++p;
        int expZiffern = 0;
        for (; p != ende && istZiffer(*p); ++p)
            ++expZiffern;
        if (expZiffern == 0)
            return QVariant();
    }
    if (p != ende)
        return QVariant();
    *wohlgeformt = true;

    const quint64 grenze = quint64(std::numeric_limits<qint64>::max()) + (negativ ? 1 : 0);
    if (punkte == 0 && !exponent && !zuGross && betrag <= grenze)
        return negativ ? qlonglong(0 - betrag) : qlonglong(betrag);
    // SQLite keeps a point, an exponent or an integer beyond 64 bits as a
    // real number. from_chars reads the C form whatever the locale is.
    QVarLengthArray<char, 64> zeichen(int(ende - anfang));
    int k = 0;
    for (const char16_t *q = *anfang == u'+' ? anfang + 1 : anfang; q != ende; ++q)
        zeichen[k++] = *q == u',' ? '.' : char(*q);
    double wert = 0;
    const auto ergebnis = std::from_chars(zeichen.constData(), zeichen.constData() + k, wert);
    if (ergebnis.ec != std::errc() || ergebnis.ptr != zeichen.constData() + k)
        return QVariant();
    return wert;
}

// The text of a quoted field: in its literal an apostrophe is a blank and a
// double quote an apostrophe; the literal, blanks at both ends aside, must
// be one quoted SQL text, in which two apostrophes stand for one.
QVariant text(QStringView feld)
{
    const auto leerImLiteral = [](char16_t c) { return c == u'\'' || istLeer(c); };
    const char16_t *p = feld.utf16();
    const char16_t *ende = p + feld.size();
    raenderUeberspringen(p, ende, leerImLiteral);
    if (ende - p < 2 || *p != u'"' || *(ende - 1) != u'"')
        return QVariant();
    ++p;
    --ende;
    QString wert(int(ende - p), Qt::Uninitialized);
    char16_t *ziel = reinterpret_cast<char16_t *>(wert.data());
    char16_t *const zielAnfang = ziel;
    for (; p != ende; ++p) {
        if (*p == u'\'') {
            *ziel++ = u' ';
        } else if (*p != u'"') {
            *ziel++ = *p;
        } else if (p + 1 != ende && *(p + 1) == u'"') {
            *ziel++ = u'\'';
            ++p;
        } else {
            return QVariant();
        }
    }
    wert.truncate(int(ziel - zielAnfang));
    return wert;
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

QVector<QStringView> TextTabelle::zeilenAnsichten(const QString &text)
{
    QVector<QStringView> result;
    const QChar *daten = text.constData();
    const int n = text.size();
    int anfang = 0;
    while (anfang < n) {
        int ende = text.indexOf(QLatin1Char('\n'), anfang);
        if (ende < 0)
            ende = n;
        int laenge = ende - anfang;
        if (laenge > 0 && daten[ende - 1] == QLatin1Char('\r'))
            --laenge;
        if (laenge > 0)
            result.append(QStringView(daten + anfang, laenge));
        anfang = ende + 1;
    }
    return result;
}

QStringList TextTabelle::zeilen(const QString &text)
{
    QStringList result;
    const QVector<QStringView> ansichten = zeilenAnsichten(text);
    for (const QStringView zeile : ansichten)
        result.append(zeile.toString());
    return result;
}

void TextTabelle::felderTeilen(QStringView zeile, QVector<QStringView> &felder)
{
    felder.resize(0);
    const char16_t *anfang = zeile.utf16();
    const char16_t *const ende = anfang + zeile.size();
    for (const char16_t *p = anfang; p != ende; ++p) {
        if (*p == u'|') {
            felder.append(QStringView(anfang, p - anfang));
            anfang = p + 1;
        }
    }
    felder.append(QStringView(anfang, ende - anfang));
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

bool TextTabelle::feldWohlgeformt(QStringView feld)
{
    if (feld.isEmpty())
        return true;
    if (feld.contains(anfuehrung))
        return text(feld).isValid();
    bool wohlgeformt = false;
    zahl(feld, &wohlgeformt);
    return wohlgeformt;
}

QVariant TextTabelle::feldWert(QStringView feld)
{
    if (feld.isEmpty()) {
        // Not a null string: that would be bound as NULL.
        static const QString leer = QStringLiteral("");
        return leer;
    }
    if (feld.contains(anfuehrung))
        return text(feld);
    bool wohlgeformt = false;
    return zahl(feld, &wohlgeformt);
}
