#pragma once

#include <QObject>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QStringView>
#include <QVector>

// Imports "|"-separated text tables into a database: each table is dropped,
// created anew from its header fields with a leading NR INTEGER PRIMARY KEY
// and filled with one row per record line, all rows in one transaction.
// Needs no widget: progress and failed records are reported by signals, the
// outcome of a table by the return value.
class TabellenImport : public QObject
{
    Q_OBJECT

public:
    enum Ergebnis {
        Importiert,
        // A name not well formed or a failed CREATE; the old table stays.
        TabelleNichtErzeugt,
        // The file could not be opened; the table stays created and empty.
        DateiNichtLesbar,
        // The commit failed and was rolled back (reported by fehlerGemeldet).
        NichtGespeichert
    };
    Q_ENUM(Ergebnis)

    explicit TabellenImport(const QSqlDatabase &db, QObject *parent = nullptr);

    // Imports the file at pfad into table tabelle with the columns named by
    // the header fields kopf (as they stand in the file, double quotes
    // included). The follow-up steps of HERSTELLER and WAERMEDB run inside
    // the table's transaction.
    Ergebnis tabelleImportieren(const QString &tabelle, const QString &pfad,
                                const QStringList &kopf);
    // The same with the header fields read from the file's first line.
    Ergebnis dateiImportieren(const QString &pfad, const QString &tabelle);
    // After all tables: the index on waermedb and, when QUERSCHN holds no
    // computed wall resistances yet, the cross-section pass.
    void abschliessen();

    // Rows inserted into the last table.
    int anzahl() const { return m_anzahl; }
    // "NR INTEGER PRIMARY KEY," and the column list of the last table.
    QString definitionen() const { return m_definitionen; }

    // How long the import runs between two progress reports at most.
    static const int meldeAbstandMs = 40;

signals:
    // Rows inserted so far and the percentage of the table's record lines.
    // Sent for the first row, then at most every meldeAbstandMs, and once
    // at the end of each table.
    void fortschritt(int anzahl, int prozent);
    // One paragraph for the error list (plain text).
    void fehlerGemeldet(const QString &absatz);

private:
    bool tabelleNeuAnlegen(const QString &tabelle, const QStringList &spalten);
    void zeilenEinfuegen(const QString &tabelle, const QStringList &spalten,
                         const QVector<QStringView> &zeilen);
    bool zeileMitLiteralen(const QString &statement, const QStringList &felder);
    QString literalStatement(const QString &tabelle, const QString &spaltenText,
                             const QStringList &felder) const;
    void zeileFehlgeschlagen(const QString &statement, const QString &fehlerText);

    QSqlDatabase m_db;
    int m_anzahl = 0;
    QString m_definitionen;
};
