#pragma once

#include <QMap>
#include <QPair>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>

class QSettings;

// The one settings object of the process: loaded settings, the current
// selection, copy buffers, flags, the attachment cache and the id ranges.
// Everybody reads and writes the members directly; nothing is notified.
class Einstellungen
{
public:
    static Einstellungen *instance();
    ~Einstellungen();

    // Appends one statement to "journal.sql" beside the database file, as
    // one line with line breaks inside literals written as char(); a
    // statement with a NUL character is not written.
    void journalSchreiben(const QString &sql);
    // Lowest id of the id pool that the table does not use yet, or -1; a
    // value id is also not handed out while Werte.BEMERKUNGID or
    // gruppen.werteid still names it.
    int freieId(const QString &tabelle, const QString &idSpalte, const QSqlDatabase &db);
    // Copies one row under a free id; the id of the copy, or -1. The INSERT
    // is journaled once it has run.
    // fehler, when given, receives why it failed; it stays empty when the
    // row does not exist.
    int datensatzDuplizieren(const QString &tabelle, const QString &idSpalte, int id,
                             const QSqlDatabase &db, QString *fehler = nullptr);
    // Creates the temporary id pool seqidxs with the ids 1 to 100000 on db:
    // a view, which the first freieId() on db turns into a table.
    static void idPoolAnlegen(const QSqlDatabase &db);
    // A column list that begins with the fixed columns (compared without
    // regard to case) as it is; any other with them put first, once.
    static QString mitFestenSpalten(const QString &felder, const QStringList &feste);
    // "WERTEID", "GERAET" and "TIRSOID", "HRSTID": the columns every value and
    // appliance column list begins with.
    static QStringList festeWerteFelder();
    static QStringList festeGeraeteFelder();
    // Reloads aufsatzCache from table Aufsatz; a failing query keeps it.
    void aufsatzCacheLaden(const QSqlDatabase &db);
    // A column of a cached attachment, the name compared without regard to
    // case as SQLite does; an invalid variant when either is unknown.
    QVariant aufsatzWert(int aufsatzId, const QString &spalte) const;

    QString kopierteWerte;
    QString kopierteGeraete;
    QString kopierteFeuerraeume;
    QString filterWerte;
    QString filterGeraete;
    QString filterAll;
    QString geraeteFelder;
    QStringList geraeteFelderList;
    QString werteFelder;
    QStringList werteFelderList;
    int herstellerId = -1;
    int geraetId = -1;
    int frHerstellerId = -1;
    int gliedId = -1;
    QString bilderPfad;
    QString translatorDatei;
    QString styleSheet;
    QString dbDatei;
    QStringList suchBegriffeGeraete;
    QStringList suchBegriffeWerte;
    QStringList suchBegriffeAll;
    bool sqlFehler = false;
    QString fehlerSql;
    bool einzelHerstellerModus = false;
    int nhfQuelleWerteId = -1;
    int aufsatzId = -1;
    bool erfassdatumAuto = true;
    bool altGeraeteAnzeigen = true;
    QMap<int, QMap<QString, QVariant>> aufsatzCache;
    QMap<int, QPair<int, int>> idBereichVon;
    QMap<int, QPair<int, int>> idBereichBis;

    static const QString defaultWerteFelder;
    static const QString defaultGeraeteFelder;

private:
    Einstellungen();
    Q_DISABLE_COPY(Einstellungen)

    static QString nochBenannteWerteIds(const QSqlDatabase &db);
    static void addStandardEntry(QStringList &list, const QString &felder);
    static void seedCombospins(QSettings &combospins);

    static Einstellungen *s_instance;
};
