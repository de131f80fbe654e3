/*
 * Lets a view rename, add and delete manufacturers and paste copied appliances into them, with the
 * changes written to the database by statements run through the base class. The context menu
 * entries from data() carry the names of the slots datenLoeschen and datenEinfuegen, which receive
 * row numbers and turn them into ids before the first write. The list of copied appliances lives
 * in the shared Einstellungen instance: it decides whether pasting is offered and is read again
 * when pasting runs. Adding, renaming and deleting end in neuLaden, which reads the list anew,
 * while pasting leaves the list alone and emits geraeteHinzuaddiert.
 */
#include "herstellermodel.h"

#include "einstellungen.h"
#include "sqltext.h"

#include <QDebug>
#include <QMimeData>
#include <QSqlQuery>

HerstellerModel::HerstellerModel(QObject *parent)
    : EditableSqlQueryModel(parent)
{
}

QVariant HerstellerModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    // The new-record row has no stored id to count appliances for, so its menu is left to the base
    // class.
    if (role != ContextMenuRole || isNewRecordRow(index.row()))
        return EditableSqlQueryModel::data(index, role);

    // Each entry is text, slot name and a number joined with "#", as in "Hersteller
    // LÖSCHEN#datenLoeschen#3"; renaming a slot means changing its entry too.
    QStringList entries;
    if (!Einstellungen::instance()->kopierteGeraete.isEmpty())
        entries << tr("Kopierten Feuerstätten EINFÜGEN#datenEinfuegen#%1").arg(2);
    // Only a manufacturer without appliances is offered for deletion.
    QSqlQuery count(database());
    // If the count cannot be read, deletion is not offered either.
    if (count.exec(fillSql(QStringLiteral("SELECT count(*) FROM Geraete WHERE HrstId=%1"),
                           { QString::number(storedId(index.row())) }))
        && count.next() && count.value(0).toInt() == 0)
        entries << tr("Hersteller LÖSCHEN#datenLoeschen#%1").arg(3);
    return entries;
}

void HerstellerModel::neuLaden()
{
    // The selection must be saved before refresh(), because row numbers can change when the list
    // is read anew.
    emit saveSelection();
    refresh();
    emit loadSelection();
}

bool HerstellerModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    const QString spalte = columns.value(index.column());

    if (isNewRecordRow(index.row())) {
        if (value.isNull())
            return false;
        const QString statement = fillSql(
                QStringLiteral("INSERT INTO Hersteller (%1, VonWas, Tirso) VALUES (%2,1,1)"),
                { spalte, sqlQuote(value.toString()) });
        const bool ok = writeAndJournal(statement, index);
        if (!ok)
            return false;
        // The new id as the row's pending id, so that the view's saved selection
        // names the new manufacturer and finds it at its sorted place.
        QSqlQuery lastId(database());
        // last_insert_rowid() belongs to the connection, so it has to be asked on the same one and
        // before anything else is inserted there.
        if (lastId.exec(QStringLiteral("SELECT last_insert_rowid()")) && lastId.next())
            EditableSqlQueryModel::setData(this->index(index.row(), 0), lastId.value(0), role);
        neuLaden();
        return true;
    }

    const bool isName = spalte == QLatin1String("NAME");
    if (isName && value.toString().isEmpty())
        return false;
    // The database is written only if the base class accepted the value.
    const bool result = EditableSqlQueryModel::setData(index, value, role)
            && writeCell(QStringLiteral("Hersteller"), QStringLiteral("id"),
                         storedId(index.row()), index, value);
    // The list is sorted by name: after a rename it is read anew, with the
    // selection kept by id.
    if (isName)
        neuLaden();
    return result;
}

void HerstellerModel::datenLoeschen(const QList<int> &rows)
{
    QList<int> hersteller;
    for (int row : rows)
        hersteller.append(storedId(row));
    // The first failure ends the loop, but manufacturers deleted before it stay deleted, so the
    // list is reloaded in either case.
    for (int h : qAsConst(hersteller)) {
        if (!herstellerLoeschen(h))
            break;
    }
    neuLaden();
}

bool HerstellerModel::herstellerLoeschen(int hersteller)
{
    const QString id = QString::number(hersteller);
    if (!runAndJournal(fillSql(QStringLiteral("DELETE FROM Hersteller WHERE id=%1"), { id })))
        return false;
    // Value rows know only their appliance, so the appliance ids are collected while the Geraete
    // rows still exist. Manufacturer 58 with appliances 7 and 9 takes four statements: Hersteller
    // 58, Werte of 7, Werte of 9, then Geraete with HrstId 58.
    QList<int> geraete;
    QSqlQuery query(database());
    if (query.exec(fillSql(QStringLiteral("SELECT TirsoId FROM Geraete WHERE HrstId=%1"),
                           { id }))) {
        while (query.next())
            geraete.append(query.value(0).toInt());
    }
    for (int g : qAsConst(geraete)) {
        if (!runAndJournal(fillSql(QStringLiteral("DELETE FROM Werte WHERE geraet=%1"),
                                   { QString::number(g) })))
            return false;
    }
    return runAndJournal(fillSql(QStringLiteral("DELETE FROM Geraete WHERE HrstId=%1"), { id }));
}

void HerstellerModel::datenEinfuegen(const QList<int> &rows)
{
    Einstellungen *e = Einstellungen::instance();
    QList<int> ziele;
    for (int row : rows)
        ziele.append(storedId(row));
    const QList<int> kopiert = splitIds(e->kopierteGeraete);

    bool ok = true;
    // Every target gets its own copies: two manufacturers and three copied appliances give up to
    // six new ones.
    for (int i = 0; ok && i < ziele.size(); ++i) {
        for (int g : kopiert) {
            bool failed = false;
            const int neu = duplicateRecord(QStringLiteral("Geraete"), QStringLiteral("TirsoId"), g,
                                            failed);
            qDebug() << "Copy Fst " << g << neu;
            // Without a new id, failed tells the cases apart: an error ends both loops through ok,
            // otherwise only this appliance is skipped.
            if (neu == -1) {
                ok = !failed;
                if (!ok)
                    break;
                continue;
            }
            // The copy is assigned to the target manufacturer first; its value rows follow only if
            // that worked.
            ok = runAndJournal(fillSql(QStringLiteral("UPDATE Geraete SET HrstId=%1 WHERE "
                                                            "TirsoId=%2"),
                                             { QString::number(ziele.at(i)),
                                               QString::number(neu) }))
                    && copyValueRows(g, neu);
            if (!ok)
                break;
        }
    }
    // Emitted after an aborted run too, since copies finished before the failure are not taken
    // back here.
    emit geraeteHinzuaddiert();
}

bool HerstellerModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row,
                                   int column, const QModelIndex &parent)
{
    if (data && data->hasFormat(QStringLiteral("dbtable/id"))) {
        qDebug() << "Dropped" << data->data(QStringLiteral("dbtable/id")) << row << column
                 << parent.row() << parent.column();
        return true;
    }
    return EditableSqlQueryModel::dropMimeData(data, action, row, column, parent);
}
