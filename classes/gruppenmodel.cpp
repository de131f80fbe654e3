/*
 * Keeps named groups of value ids as top-level items, with the name as display text and the
 * members as a "#"-joined list under Qt::UserRole; table gruppen holds one row per member. Stored
 * additions, renames, deletions and member edits send their SQL through ausfuehren first and touch
 * the item only after it succeeded. The member edits work out a complete new list and hand it to
 * gruppeSchreiben, which replaces the group's rows. Rows are found by group name, narrowed by
 * eigeneZeilen, so the item's old name and list must still be in place when the SQL is built.
 */
#include "gruppenmodel.h"

#include "einstellungen.h"
#include "sqltext.h"

#include <QMimeData>
#include <QSet>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

GruppenModel::GruppenModel(QObject *parent)
    : QStandardItemModel(parent)
{
}

QStringList GruppenModel::idListe(const QString &werteIds)
{
    // Empty parts are dropped: "12##15" gives 12 and 15, and an empty text gives no ids instead of
    // one empty id.
    return werteIds.split(QLatin1Char('#'), Qt::SkipEmptyParts);
}

QSqlDatabase GruppenModel::datenbank()
{
    return QSqlDatabase::database(QStringLiteral("Korvat"));
}

// Every manufacturer's first group is called "neu", so the name alone does not
// tell whose rows they are. A group's rows are those of its name that belong
// to the current manufacturer's appliances, plus the members the group itself
// holds (a dropped id that names no value row is found that way too).
QString GruppenModel::eigeneZeilen(const QStringList &ids)
{
    QString bedingung = fillSql(
            QStringLiteral("werteid IN (SELECT Werte.WerteId FROM Werte INNER JOIN Geraete "
                           "ON Geraete.TirsoId=Werte.Geraet WHERE Geraete.HRSTID=%1)"),
            { QString::number(Einstellungen::instance()->herstellerId) });
    if (!ids.isEmpty()) {
        QStringList werte;
        werte.reserve(ids.size());
        for (const QString &id : ids)
            werte.append(sqlNumber(id));
        // The outer parentheses matter because callers put "BEZEICHNUNG=... AND" in front. Without
        // them the OR branch would match the listed ids in groups of other names as well.
        bedingung = fillSql(QStringLiteral("(%1 OR werteid IN (%2))"),
                            { bedingung, werte.join(QLatin1Char(',')) });
    }
    return bedingung;
}

// Runs the statements as one change: either all of them take effect or, after
// the first failure, none, so that the table and the model stay in step.
bool GruppenModel::ausfuehren(const QStringList &statements)
{
    QSqlDatabase db = datenbank();
    // The result is kept so that rollback and commit run only when a transaction was really
    // opened.
    const bool transaktion = db.transaction();
    QSqlQuery query(db);
    for (const QString &sql : statements) {
        if (!query.exec(sql)) {
            const QString fehler = query.lastError().text();
            if (transaktion)
                db.rollback();
            emit writeFailed(fehler);
            return false;
        }
    }
    if (transaktion && !db.commit()) {
        // Read before the rollback, which may overwrite the connection's last error.
        const QString fehler = db.lastError().text();
        db.rollback();
        emit writeFailed(fehler);
        return false;
    }
    return true;
}

static QString insertStatement(const QString &name, const QString &id)
{
    return fillSql(QStringLiteral("INSERT INTO gruppen VALUES (%1, %2)"),
                   { sqlQuote(name), sqlNumber(id) });
}

QString GruppenModel::deleteStatement(const QString &name, const QString &werteIds)
{
    return fillSql(QStringLiteral("DELETE  FROM gruppen WHERE BEZEICHNUNG=%1 AND %2"),
                   { sqlQuote(name), eigeneZeilen(idListe(werteIds)) });
}

// Continues after the highest number in use and leaves gaps unfilled: "neu" and "neu3" lead to
// "neu4". A bare "neu" has no digits after it and counts as 0, so the next name is "neu1"; -1
// means that no name starts with the prefix.
QString GruppenModel::freierName() const
{
    int hoechste = -1;
    const QString praefix = QStringLiteral("neu");
    for (int row = 0; row < rowCount(); ++row) {
        const QString text = index(row, 0).data(Qt::DisplayRole).toString();
        if (text.startsWith(praefix))
            hoechste = qMax(hoechste, text.mid(praefix.size()).toInt());
    }
    if (hoechste == -1)
        return praefix;
    return praefix + QString::number(hoechste + 1);
}

// An empty name is replaced in the caller's variable too, even if storing then fails. With
// speichern false only the item is added and the table stays untouched. A group without ids yields
// no INSERT, so it exists in the model alone.
void GruppenModel::gruppeHinzufuegen(QString &name, const QString &werteIds, bool speichern)
{
    if (name.isEmpty())
        name = freierName();
    if (speichern) {
        QStringList statements;
        for (const QString &id : idListe(werteIds))
            statements.append(insertStatement(name, id));
        // A group that could not be stored is not shown either: it would be
        // gone after the next open.
        if (!ausfuehren(statements))
            return;
    }
    auto *item = new QStandardItem(name);
    item->setData(werteIds, Qt::UserRole);
    appendRow(item);
}

bool GruppenModel::gruppeLoeschen(int row, const QModelIndex &parent)
{
    const QModelIndex gruppe = index(row, 0);
    if (!gruppe.isValid())
        return false;
    const QString sql = deleteStatement(gruppe.data(Qt::DisplayRole).toString(),
                                        gruppe.data(Qt::UserRole).toString());
    // The rows go first; if that fails, the group stays visible with its members.
    if (!ausfuehren({ sql }))
        return false;
    return removeRows(row, 1, parent);
}

bool GruppenModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // Only a rename needs SQL; other roles go straight to the base class.
    if (!index.isValid() || role != Qt::EditRole)
        return QStandardItemModel::setData(index, value, role);

    const QString neu = value.toString().trimmed();
    if (neu.isEmpty())
        return false;
    // Two groups of one name would share their rows in the table, so a name already shown is
    // refused. The group's own name is among those compared, which makes an unchanged name return
    // false without a write.
    for (int row = 0; row < rowCount(); ++row) {
        if (this->index(row, 0).data(Qt::DisplayRole).toString() == neu)
            return false;
    }
    const QString alt = index.data(Qt::DisplayRole).toString();
    const QString sql = fillSql(
            QStringLiteral("UPDATE gruppen SET BEZEICHNUNG=%1 WHERE BEZEICHNUNG=%2 AND %3"),
            { sqlQuote(neu), sqlQuote(alt),
              eigeneZeilen(idListe(index.data(Qt::UserRole).toString())) });
    if (!ausfuehren({ sql }))
        return false;
    // Stores the trimmed name, the same text the UPDATE wrote, so that later statements find the
    // rows.
    return QStandardItemModel::setData(index, neu, role);
}

// One DELETE of the group's rows by its current name and members, one INSERT
// per new member in list order, then the new list into the item.
bool GruppenModel::gruppeSchreiben(const QModelIndex &index, const QStringList &neueIds)
{
    if (!index.isValid() || index.model() != this)
        return false;
    const QString name = index.data(Qt::DisplayRole).toString();
    // The DELETE uses the old list still held by the item. Going from "3#5" to "3#5#8" runs one
    // DELETE and three INSERTs; an empty new list runs the DELETE alone and keeps the item as an
    // empty group.
    QStringList statements { deleteStatement(name, index.data(Qt::UserRole).toString()) };
    for (const QString &id : neueIds)
        statements.append(insertStatement(name, id));
    if (!ausfuehren(statements))
        return false;
    // Calls the base class directly, as the table is already up to date.
    return QStandardItemModel::setData(index, neueIds.join(QLatin1Char('#')), Qt::UserRole);
}

// Appends the ids the group lacks, in the order given: "12#15" plus "15#20" becomes "12#15#20".
void GruppenModel::werteHinzufuegen(const QModelIndex &index, const QString &werteIds)
{
    QStringList ids = idListe(index.data(Qt::UserRole).toString());
    QSet<QString> vorhanden(ids.cbegin(), ids.cend());
    for (const QString &id : idListe(werteIds)) {
        if (!vorhanden.contains(id)) {
            vorhanden.insert(id);
            ids.append(id);
        }
    }
    gruppeSchreiben(index, ids);
}

void GruppenModel::werteEntfernen(const QModelIndex &index, const QString &werteIds)
{
    QStringList ids = idListe(index.data(Qt::UserRole).toString());
    // Removes every occurrence of an id; ids the group does not hold are ignored.
    for (const QString &id : idListe(werteIds))
        ids.removeAll(id);
    gruppeSchreiben(index, ids);
}

void GruppenModel::setGruppenWerte(const QModelIndex &index, const QString &werteIds)
{
    // Replaces the whole list as given, without filtering repeated ids.
    gruppeSchreiben(index, idListe(werteIds));
}

QStringList GruppenModel::mimeTypes() const
{
    // Replaces the base class's item formats, so drags offer just the "#"-joined id list that
    // mimeData builds.
    return { QStringLiteral("text/csv") };
}

QMimeData *GruppenModel::mimeData(const QModelIndexList &indexes) const
{
    QStringList ids;
    // Groups dragged together may share members; each id is sent once, at its first position.
    // "3#5" and "5#8" give "3#5#8".
    QSet<QString> vorhanden;
    for (const QModelIndex &index : indexes) {
        for (const QString &id : idListe(index.data(Qt::UserRole).toString())) {
            if (!vorhanden.contains(id)) {
                vorhanden.insert(id);
                ids.append(id);
            }
        }
    }
    auto *mime = new QMimeData;
    mime->setData(QStringLiteral("text/csv"), ids.join(QLatin1Char('#')).toLatin1());
    return mime;
}
