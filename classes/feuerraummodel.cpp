#include "feuerraummodel.h"

#include "einstellungen.h"
#include "sqltext.h"

FeuerraumModel::FeuerraumModel(QObject *parent)
    : EditableSqlQueryModel(parent)
{
}

// Always the stored id, whatever is pending in the Id cell.
int FeuerraumModel::feuerraumId(int row) const
{
    return QSqlQueryModel::data(index(row, 0), Qt::EditRole).toInt();
}

int FeuerraumModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return queryRowCount() + (Einstellungen::instance()->frHerstellerId > 0 ? 1 : 0);
}

QVariant FeuerraumModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    if (role == ContextMenuRole) {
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
        if (value.isNull())
            return false;
        const QString sql = fillSql(
                QStringLiteral("INSERT INTO Gkostand (%1, Hrstid) VALUES (%2,%3)"),
                { columnName(index), sqlQuote(value.toString()),
                  QString::number(einstellungen->frHerstellerId) });
        const bool ok = writeStatement(sql);
        einstellungen->journalSchreiben(sql);
        refresh();
        return ok;
    }

    if (!EditableSqlQueryModel::setData(index, value, role))
        return false;
    const QString sql = fillSql(QStringLiteral("UPDATE Gkostand SET %1=%2 WHERE id=%3"),
                                { columnName(index), sqlQuote(value.toString()),
                                  QString::number(feuerraumId(index.row())) });
    const bool ok = writeStatement(sql, index);
    einstellungen->journalSchreiben(sql);
    return ok;
}

void FeuerraumModel::datenKopieren(QList<int> rows)
{
    QList<int> ids;
    for (int row : qAsConst(rows)) {
        if (row >= 0 && row < queryRowCount())
            ids.append(feuerraumId(row));
    }
    Einstellungen::instance()->kopierteFeuerraeume = joinIds(ids);
}

void FeuerraumModel::datenDuplizieren(QList<int> rows)
{
    Einstellungen *einstellungen = Einstellungen::instance();
    const QSqlDatabase db = database();
    for (int row : qAsConst(rows)) {
        if (row >= 0 && row < queryRowCount())
            einstellungen->datensatzDuplizieren(QStringLiteral("Gkostand"), QStringLiteral("Id"),
                                                feuerraumId(row), db);
    }
    refresh();
}

void FeuerraumModel::datenLoeschen(QList<int> rows)
{
    Einstellungen *einstellungen = Einstellungen::instance();
    // The ids first: the rows stay where they are until the refresh.
    QList<int> ids;
    for (int row : qAsConst(rows)) {
        if (row >= 0 && row < queryRowCount())
            ids.append(feuerraumId(row));
    }
    for (int id : qAsConst(ids)) {
        const QString sql = fillSql(QStringLiteral("DELETE FROM Gkostand WHERE Id=%1"),
                                    { QString::number(id) });
        writeStatement(sql);
        einstellungen->journalSchreiben(sql);
    }
    refresh();
}
