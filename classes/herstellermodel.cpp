#include "herstellermodel.h"

#include "einstellungen.h"
#include "sqltext.h"

#include <QDate>
#include <QDebug>
#include <QMimeData>
#include <QSqlError>
#include <QSqlQuery>

HerstellerModel::HerstellerModel(QObject *parent)
    : EditableSqlQueryModel(parent)
{
}

int HerstellerModel::herstellerId(int row) const
{
    return QSqlQueryModel::data(QSqlQueryModel::index(row, 0), Qt::EditRole).toInt();
}

QVariant HerstellerModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role != ContextMenuRole || isNewRecordRow(index.row()))
        return EditableSqlQueryModel::data(index, role);

    QStringList entries;
    if (!Einstellungen::instance()->kopierteGeraete.isEmpty())
        entries << tr("Kopierten Feuerstätten EINFÜGEN#datenEinfuegen#%1").arg(2);
    // Only a manufacturer without appliances is offered for deletion.
    QSqlQuery count(database());
    if (count.exec(fillSql(QStringLiteral("SELECT count(*) FROM Geraete WHERE HrstId=%1"),
                           { QString::number(herstellerId(index.row())) }))
        && count.next() && count.value(0).toInt() == 0)
        entries << tr("Hersteller LÖSCHEN#datenLoeschen#%1").arg(3);
    return entries;
}

void HerstellerModel::neuLaden()
{
    emit saveSelection();
    refresh();
    emit loadSelection();
}

bool HerstellerModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    Einstellungen *e = Einstellungen::instance();
    const QString spalte = columns.value(index.column());

    if (isNewRecordRow(index.row())) {
        if (value.isNull())
            return false;
        const QString statement = fillSql(
                QStringLiteral("INSERT INTO Hersteller (%1, VonWas, Tirso) VALUES (%2,1,1)"),
                { spalte, sqlQuote(value.toString()) });
        const bool ok = writeStatement(statement, index);
        e->journalSchreiben(statement);
        if (!ok)
            return false;
        // The new id as the row's pending id, so that the view's saved selection
        // names the new manufacturer and finds it at its sorted place.
        QSqlQuery lastId(database());
        if (lastId.exec(QStringLiteral("SELECT last_insert_rowid()")) && lastId.next())
            EditableSqlQueryModel::setData(this->index(index.row(), 0), lastId.value(0), role);
        neuLaden();
        return true;
    }

    const bool isName = spalte == QLatin1String("NAME");
    if (isName && value.toString().isEmpty())
        return false;
    bool result = EditableSqlQueryModel::setData(index, value, role);
    if (result) {
        const QString statement = fillSql(QStringLiteral("UPDATE Hersteller SET %1=%2 WHERE id=%3"),
                                    { spalte, sqlQuote(value.toString()),
                                      QString::number(herstellerId(index.row())) });
        result = writeStatement(statement, index);
        e->journalSchreiben(statement);
    }
    // The list is sorted by name: after a rename it is read anew, with the
    // selection kept by id.
    if (isName)
        neuLaden();
    return result;
}

void HerstellerModel::ausfuehren(const QString &statement)
{
    QSqlQuery query(database());
    if (!query.exec(statement))
        qWarning() << "Statement failed:" << statement << query.lastError().text();
    Einstellungen::instance()->journalSchreiben(statement);
}

QList<int> HerstellerModel::idsVon(const QString &sqlTemplate, int id) const
{
    QList<int> ids;
    QSqlQuery query(database());
    if (query.exec(fillSql(sqlTemplate, { QString::number(id) }))) {
        while (query.next())
            ids.append(query.value(0).toInt());
    }
    return ids;
}

void HerstellerModel::datenLoeschen(const QList<int> &rows)
{
    QList<int> hersteller;
    for (int row : rows)
        hersteller.append(herstellerId(row));
    for (int h : qAsConst(hersteller)) {
        const QString id = QString::number(h);
        ausfuehren(fillSql(QStringLiteral("DELETE FROM Hersteller WHERE id=%1"), { id }));
        const QList<int> geraete =
                idsVon(QStringLiteral("SELECT TirsoId FROM Geraete WHERE HrstId=%1"), h);
        for (int g : geraete)
            ausfuehren(fillSql(QStringLiteral("DELETE FROM Werte WHERE geraet=%1"),
                               { QString::number(g) }));
        ausfuehren(fillSql(QStringLiteral("DELETE FROM Geraete WHERE HrstId=%1"), { id }));
    }
    neuLaden();
}

void HerstellerModel::datenEinfuegen(const QList<int> &rows)
{
    Einstellungen *e = Einstellungen::instance();
    const QSqlDatabase db = database();
    QList<int> ziele;
    for (int row : rows)
        ziele.append(herstellerId(row));
    const QList<int> kopiert = splitIds(e->kopierteGeraete);
    const QString heute = QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));

    for (int h : qAsConst(ziele)) {
        for (int g : kopiert) {
            const int neu = e->datensatzDuplizieren(QStringLiteral("Geraete"),
                                                    QStringLiteral("TirsoId"), g, db);
            qDebug() << "Copy Fst " << g << neu;
            if (neu == -1)
                continue;
            ausfuehren(fillSql(QStringLiteral("UPDATE Geraete SET HrstId=%1 WHERE TirsoId=%2"),
                               { QString::number(h), QString::number(neu) }));
            // All ids first: the copies land in the very table being read.
            const QList<int> werte =
                    idsVon(QStringLiteral("SELECT WerteId FROM Werte WHERE Geraet=%1"), g);
            for (int w : werte) {
                const int neuWert = e->datensatzDuplizieren(QStringLiteral("Werte"),
                                                            QStringLiteral("WerteId"), w, db);
                qDebug() << "Copy Werte" << w << neuWert;
                if (neuWert == -1)
                    continue;
                ausfuehren(fillSql(QStringLiteral("UPDATE Werte SET Geraet=%1 WHERE WerteId=%2"),
                                   { QString::number(neu), QString::number(neuWert) }));
                ausfuehren(fillSql(QStringLiteral("UPDATE Werte SET ERFASSDAT=%1,AUSATZRINGEID=0,"
                                                  "BEMERKUNGID=0 WHERE WerteId=%2"),
                                   { sqlQuote(heute), QString::number(neuWert) }));
            }
        }
    }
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
