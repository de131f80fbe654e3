#include "sentroxnachbearbeitung.h"

#include "sqltext.h"

#include <QSqlQuery>
#include <QVector>

#include <algorithm>

namespace {

// The first value of the statement's first row as an integer; 0 when the
// statement fails, yields no row or a value that is no number.
int ersterWert(const QSqlDatabase &db, const QString &sql)
{
    QSqlQuery q(db);
    if (!q.exec(sql) || !q.next())
        return 0;
    return q.value(0).toInt();
}

struct Eintrag
{
    int id;
    int hnr;
    QString name;
};

} // namespace

void SentroxNachbearbeitung::herstellerNummernVergeben(const QSqlDatabase &db)
{
    // hnr holds empty texts beside the numbers, and SQLite ranks any text
    // above every number: only the numeric maximum tells the highest number.
    // The manufacturers' own numbers count also without an old list.
    int start = ersterWert(
            db,
            QStringLiteral("SELECT max(CAST(hnr AS INTEGER)) FROM Hersteller_alt WHERE vonwas!=3"));
    start = std::max(start,
                     ersterWert(db,
                                QStringLiteral("SELECT max(CAST(hnr AS INTEGER)) FROM Hersteller "
                                               "WHERE vonwas!=3")));

    QVector<Eintrag> eintraege;
    QSqlQuery q(db);
    q.setForwardOnly(true);
    if (!q.exec(QStringLiteral("SELECT id, hnr, hersteller FROM Hersteller WHERE hersteller!='-'")))
        return;
    while (q.next())
        eintraege.append({ q.value(0).toInt(), q.value(1).toInt(), q.value(2).toString() });
    q.finish();

    for (const Eintrag &e : qAsConst(eintraege)) {
        if (e.id <= 0 || e.hnr > 0)
            continue;
        int nummer = ersterWert(db,
                                fillSql(QStringLiteral("SELECT hnr FROM Hersteller_alt WHERE "
                                                       "hersteller=%1"),
                                        { sqlQuote(e.name) }));
        if (nummer <= 0)
            nummer = ++start;
        q.exec(fillSql(QStringLiteral("UPDATE Hersteller SET hnr=%1 WHERE id=%2"),
                       { QString::number(nummer), QString::number(e.id) }));
    }
}

void SentroxNachbearbeitung::volltextNeuFuellen(const QSqlDatabase &db)
{
    QSqlQuery q(db);
    q.exec(QStringLiteral("DELETE from waermedbfts"));
    q.exec(QStringLiteral("INSERT INTO waermedbfts(Hersteller,Typ) SELECT Hersteller,Typ FROM "
                          "waermedb;"));
}
