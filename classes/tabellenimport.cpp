/*
 * Recreates a table from header names, reads its file and inserts the records through one prepared
 * statement. A record that cannot be bound takes a second path as literal SQL text, where each
 * field is checked first; a record that fails there or on insertion is reported and skipped, and
 * the import goes on. The row count and column definitions kept in the object describe the last
 * table only. abschliessen works across tables and therefore comes after them.
 */
#include "tabellenimport.h"

#include "sentroxnachbearbeitung.h"
#include "sqltext.h"
#include "texttabelle.h"
#include "wandwiderstaende.h"

#include <QDebug>
#include <QElapsedTimer>
#include <QSqlError>
#include <QSqlQuery>

namespace {

QStringList texte(const QVector<QStringView> &ansichten)
{
    QStringList result;
    for (const QStringView ansicht : ansichten)
        result.append(ansicht.toString());
    return result;
}

// Rounds down, so 1 of 3 gives 33; the 64-bit product keeps large row counts from overflowing.
int prozent(qint64 anzahl, qint64 gesamt)
{
    return gesamt > 0 ? static_cast<int>(anzahl * 100 / gesamt) : 0;
}

} // namespace

TabellenImport::TabellenImport(const QSqlDatabase &db, QObject *parent)
    : QObject(parent), m_db(db)
{
}

TabellenImport::Ergebnis TabellenImport::tabelleImportieren(const QString &tabelle,
                                                            const QString &pfad,
                                                            const QStringList &kopf)
{
    m_anzahl = 0;
    QStringList spalten;
    for (const QString &feld : kopf)
        spalten.append(TextTabelle::spaltenName(feld));
    // Set before the table is created, because tabelleNeuAnlegen builds its CREATE from it. The
    // file's columns get no type, so SQLite keeps each value as the integer, real or text it is
    // given.
    m_definitionen = QStringLiteral("NR INTEGER PRIMARY KEY,") + spalten.join(QLatin1Char(','));
    if (!tabelleNeuAnlegen(tabelle, spalten)) {
        qDebug() << m_definitionen;
        return TabelleNichtErzeugt;
    }

    bool geoeffnet = false;
    // The line and field views point into this text, so it has to live until the rows are
    // inserted.
    const QString text = TextTabelle::lesen(pfad, &geoeffnet);
    if (!geoeffnet)
        return DateiNichtLesbar;
    QVector<QStringView> zeilen = TextTabelle::zeilenAnsichten(text);
    // The first line is the header; the column names come from kopf, not from here.
    if (!zeilen.isEmpty())
        zeilen.removeFirst();

    // Begun only after the file is read, so the return for an unreadable file leaves no
    // transaction open.
    m_db.transaction();
    zeilenEinfuegen(tabelle, spalten, zeilen);
    // The comparison is exact: a table passed as "Hersteller" gets no follow-up step.
    if (tabelle == QLatin1String("HERSTELLER"))
        SentroxNachbearbeitung::herstellerNummernVergeben(m_db);
    if (tabelle == QLatin1String("WAERMEDB"))
        SentroxNachbearbeitung::volltextNeuFuellen(m_db);
    if (!m_db.commit()) {
        // A transaction left open would swallow the next table as well.
        const QString grund = m_db.lastError().databaseText();
        // The reason is fetched before this call, since a failing rollback would set an error of
        // its own.
        m_db.rollback();
        emit fehlerGemeldet(tr("Tabelle %1 wurde nicht gespeichert: %2").arg(tabelle, grund));
        return NichtGespeichert;
    }
    return Importiert;
}

TabellenImport::Ergebnis TabellenImport::dateiImportieren(const QString &pfad,
                                                          const QString &tabelle)
{
    return tabelleImportieren(tabelle, pfad,
                              TextTabelle::felder(TextTabelle::kopfzeile(pfad)));
}

void TabellenImport::abschliessen()
{
    QSqlQuery q(m_db);
    // The result is ignored, so an index that already exists does not stop the rest.
    q.exec(QStringLiteral("CREATE INDEX i1 on waermedb(hersteller)"));
    // One row is enough, whatever its value. A missing column fails the query and an empty table
    // yields no row; both lead to the calculation.
    const bool berechnet = q.exec(QStringLiteral("SELECT WdwInnen FROM QUERSCHN;")) && q.next();
    // Closes the SELECT, which would otherwise stay open with its read lock during the
    // calculation.
    q.finish();
    if (berechnet)
        return;
    const QStringList fehler = Wandwiderstaende::berechnen(m_db);
    for (const QString &absatz : fehler)
        emit fehlerGemeldet(absatz);
}

bool TabellenImport::tabelleNeuAnlegen(const QString &tabelle, const QStringList &spalten)
{
    // The names go into the statements as they stand.
    if (!TextTabelle::nameWohlgeformt(tabelle))
        return false;
    for (const QString &spalte : spalten) {
        if (!TextTabelle::nameWohlgeformt(spalte))
            return false;
    }
    // A CREATE can still fail for a well-formed header (a key word, a column
    // twice in another letter case): the old table must not be lost for it.
    QSqlQuery q(m_db);
    // Unlike BEGIN, a savepoint also works inside a transaction that is already open.
    q.exec(QStringLiteral("SAVEPOINT tabelleNeuAnlegen"));
    // Fails harmlessly on a first import, when there is no table to drop.
    q.exec(fillSql(QStringLiteral("DROP TABLE %1"), { tabelle }));
    const bool erzeugt = q.exec(
            fillSql(QStringLiteral("CREATE TABLE %1(%2);"), { tabelle, m_definitionen }));
    // This undoes the DROP but leaves the savepoint open, so the RELEASE below is needed in both
    // cases.
    if (!erzeugt)
        q.exec(QStringLiteral("ROLLBACK TO tabelleNeuAnlegen"));
    // Releasing the outermost savepoint is a commit and can fail like one; the full ROLLBACK then
    // ends the transaction and brings the old table back.
    if (!q.exec(QStringLiteral("RELEASE tabelleNeuAnlegen"))) {
        q.exec(QStringLiteral("ROLLBACK"));
        return false;
    }
    return erzeugt;
}

void TabellenImport::zeilenEinfuegen(const QString &tabelle, const QStringList &spalten,
                                     const QVector<QStringView> &zeilen)
{
    const QString spaltenText = spalten.join(QLatin1Char(','));
    const int spaltenAnzahl = spalten.size();
    // Named placeholders: binding by position makes Qt build the name of
    // every position anew for every value.
    QStringList platzhalter;
    // Three columns give :f0,:f1,:f2. NR is not among them, so SQLite numbers the rows itself.
    for (int i = 0; i < spaltenAnzahl; ++i)
        platzhalter.append(QStringLiteral(":f%1").arg(i));
    // Bound values store what the literals would: the literals themselves
    // are built only for a record that needs them in its message.
    QSqlQuery insert(m_db);
    // If this fails, every record goes through the literal path, which reports the error for each
    // one.
    const bool vorbereitet = insert.prepare(
            fillSql(QStringLiteral("INSERT INTO %1(%2) VALUES (%3);"),
                    { tabelle, spaltenText, platzhalter.join(QLatin1Char(',')) }));

    const qint64 gesamt = zeilen.size();
    QElapsedTimer seitMeldung;
    QVector<QStringView> felder;
    for (const QStringView zeile : zeilen) {
        TextTabelle::felderTeilen(zeile, felder);
        bool eingefuegt = false;
        bool gebunden = vorbereitet && felder.size() == spaltenAnzahl;
        for (int i = 0; gebunden && i < spaltenAnzahl; ++i) {
            const QVariant wert = TextTabelle::feldWert(felder.at(i));
            // An invalid value ends the loop. The values bound so far do no harm, as the statement
            // runs only after a record has bound every placeholder anew.
            gebunden = wert.isValid();
            insert.bindValue(platzhalter.at(i), wert);
        }
        if (gebunden) {
            eingefuegt = insert.exec();
            if (!eingefuegt)
                zeileFehlgeschlagen(literalStatement(tabelle, spaltenText, texte(felder)),
                                    insert.lastError().databaseText());
        } else {
            // A wrong number of fields, a field not well formed or a number
            // no bound value holds exactly: the statement as text.
            const QStringList feldTexte = texte(felder);
            eingefuegt = zeileMitLiteralen(literalStatement(tabelle, spaltenText, feldTexte),
                                           feldTexte);
        }
        // Failed records are not counted, so with 2 of 10 failing the last report says 80 percent.
        if (!eingefuegt)
            continue;
        ++m_anzahl;
        // Repainting after every row would cost more than the insert itself.
        if (!seitMeldung.isValid() || seitMeldung.elapsed() >= meldeAbstandMs) {
            emit fortschritt(m_anzahl, prozent(m_anzahl, gesamt));
            // Restarted after the signal, so time spent in directly connected slots does not use
            // up the interval.
            seitMeldung.start();
        }
    }
    emit fortschritt(m_anzahl, prozent(m_anzahl, gesamt));
}

bool TabellenImport::zeileMitLiteralen(const QString &statement, const QStringList &felder)
{
    // Every field must pass before the statement runs, because its literals become part of the
    // SQL. A wrong number of fields is not noticed here; SQLite refuses it on execution.
    for (int i = 0; i < felder.size(); ++i) {
        if (!TextTabelle::feldWohlgeformt(felder.at(i))) {
            zeileFehlgeschlagen(statement,
                                tr("Feld %1 ist kein gültiger Wert: %2")
                                        .arg(QString::number(i + 1), felder.at(i)));
            return false;
        }
    }
    // A separate query keeps the prepared INSERT usable for the next record.
    QSqlQuery q(m_db);
    if (q.exec(statement))
        return true;
    zeileFehlgeschlagen(statement, q.lastError().databaseText());
    return false;
}

QString TabellenImport::literalStatement(const QString &tabelle, const QString &spaltenText,
                                         const QStringList &felder) const
{
    QStringList literale;
    // The field 1,5 becomes 1.5 and "ab" becomes 'ab'; the fields are not checked here, so the
    // text may also serve only for a message.
    for (const QString &feld : felder)
        literale.append(TextTabelle::feldLiteral(feld));
    return fillSql(QStringLiteral("INSERT INTO %1(%2) VALUES (%3);"),
                   { tabelle, spaltenText, literale.join(QLatin1Char(',')) });
}

void TabellenImport::zeileFehlgeschlagen(const QString &statement, const QString &fehlerText)
{
    emit fehlerGemeldet(QStringLiteral("Fehler in: ") + statement);
    emit fehlerGemeldet(QStringLiteral("Fehler Text: ") + fehlerText);
}
