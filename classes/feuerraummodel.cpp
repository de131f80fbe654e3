/*
 * Shows the query rows followed by one empty row for a new record, and turns entries into SQL on
 * table Gkostand. setData() decides by the row whether an entry becomes an INSERT or an update of
 * one cell. The slots named in the context menu turn rows into stored ids and leave duplicating
 * and deleting to the base class.
 */
#include "feuerraummodel.h"

#include "einstellungen.h"
#include "sqltext.h"

FeuerraumModel::FeuerraumModel(QObject *parent)
    : EditableSqlQueryModel(parent)
{
}

int FeuerraumModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // The extra row needs a manufacturer, because its INSERT stores frHerstellerId as Hrstid.
    return queryRowCount() + (Einstellungen::instance()->frHerstellerId > 0 ? 1 : 0);
}

QVariant FeuerraumModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == ContextMenuRole) {
        // The new-record row has no id yet, so there is nothing to duplicate, copy or delete.
        if (isNewRecordRow(index.row()))
            return QVariant();
        return QStringList {
            tr("Feuerraum DUPLIZIEREN#datenDuplizieren#%1").arg(4),
            tr("Feuerraum KOPIEREN#datenKopieren#%1").arg(1),
            tr("Feuerraum LÖSCHEN#datenLoeschen#%1").arg(3),
        };
    }
    return EditableSqlQueryModel::data(index, role);
}

bool FeuerraumModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.model() != this)
        return false;
    Einstellungen *einstellungen = Einstellungen::instance();

    if (isNewRecordRow(index.row())) {
        // A null value creates no record.
        if (value.isNull())
            return false;
        const QString sql = fillSql(
                QStringLiteral("INSERT INTO Gkostand (%1, Hrstid) VALUES (%2,%3)"),
                { columnName(index), sqlQuote(value.toString()),
                  QString::number(einstellungen->frHerstellerId) });
        const bool ok = writeAndJournal(sql);
        // Runs after a failed INSERT too, so the view again shows what the database holds.
        refresh();
        return ok;
    }

    // An edit that the base class refuses is not written to the database.
    if (!EditableSqlQueryModel::setData(index, value, role))
        return false;
    return writeCell(QStringLiteral("Gkostand"), QStringLiteral("id"), storedId(index.row()),
                     index, value);
}

void FeuerraumModel::datenKopieren(QList<int> rows)
{
    // Ids are kept instead of row numbers, since these change with the next query.
    Einstellungen::instance()->kopierteFeuerraeume = joinIds(storedIds(rows));
}

void FeuerraumModel::datenDuplizieren(QList<int> rows)
{
    duplicateRecords(QStringLiteral("Gkostand"), QStringLiteral("Id"), rows);
}

void FeuerraumModel::datenLoeschen(QList<int> rows)
{
    deleteRecords(QStringLiteral("Gkostand"), QStringLiteral("Id"), rows);
}
