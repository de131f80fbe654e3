/*
 * Adds to the editable query model the writing of table Baustoffe and the locking of computed
 * Lambda cells. lambdaGesperrt() is the one test behind display, colour, flags and setData(), so
 * they agree. An edit passes through the base class first and then becomes an UPDATE, while a
 * value entered in the extra last row becomes an INSERT.
 */
#include "baustoffemodel.h"

#include "einstellungen.h"
#include "sqltext.h"

#include <QGuiApplication>
#include <QPalette>

BaustoffeModel::BaustoffeModel(QObject *parent)
    : EditableSqlQueryModel(parent)
{
}

bool BaustoffeModel::lambdaGesperrt(const QModelIndex &index) const
{
    // The new-record row has no stored LambdaBer, so its Lambda cell is open.
    if (!index.isValid() || index.row() >= queryRowCount())
        return false;
    const int lambda = fieldIndex(QStringLiteral("Lambda"));
    const int lambdaBer = fieldIndex(QStringLiteral("LambdaBer"));
    if (lambda < 0 || lambdaBer < 0 || index.column() != lambda)
        return false;
    // The stored value: an edited LambdaBer counts from the next query on.
    const QVariant text = QSqlQueryModel::data(this->index(index.row(), lambdaBer), Qt::EditRole);
    return !text.toString().trimmed().isEmpty();
}

QVariant BaustoffeModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const QVariant value = EditableSqlQueryModel::data(index, role);
    switch (role) {
    case Qt::DisplayRole:
        if (lambdaGesperrt(index))
            return QString(QLatin1String(""));
        break;
    case ContextMenuRole:
        if (!isNewRecordRow(index.row()))
            return QStringList { tr("Baustoff DUPLIZIEREN#datenDuplizieren#%1").arg(4) };
        break;
    case Qt::BackgroundRole:
        if (lambdaGesperrt(index))
            return QGuiApplication::palette().color(QPalette::Disabled, QPalette::Base);
        break;
    default:
        break;
    }
    return value;
}

Qt::ItemFlags BaustoffeModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = EditableSqlQueryModel::flags(index);
    if (lambdaGesperrt(index))
        result &= ~Qt::ItemIsEditable;
    return result;
}

bool BaustoffeModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.model() != this)
        return false;
    // Locked for drops too, not only for the editor.
    if (lambdaGesperrt(index))
        return false;
    if (isNewRecordRow(index.row())) {
        // Clearing a cell of the still empty last row must not create a record.
        if (value.isNull())
            return false;
        // Only the one column is given; the others get the defaults of the table.
        const QString sql = fillSql(QStringLiteral("INSERT INTO Baustoffe (%1) VALUES (%2)"),
                                    { columnName(index), sqlQuote(value.toString()) });
        const bool ok = writeAndJournal(sql);
        // Reading again gives the new material a query row with its id, which later edits of the
        // row need.
        refresh();
        return ok;
    }

    // The base class refuses an unchanged value, so neither an UPDATE nor a journal entry arises
    // from it. The edit is noted before writing, and a failed write takes it back.
    if (!EditableSqlQueryModel::setData(index, value, role))
        return false;
    return writeCell(QStringLiteral("Baustoffe"), QStringLiteral("id"), storedId(index.row()),
                     index, value);
}

void BaustoffeModel::datenDuplizieren(QList<int> rows)
{
    duplicateRecords(QStringLiteral("Baustoffe"), QStringLiteral("Id"), rows);
}

void BaustoffeModel::datenLoeschen(QList<int> rows)
{
    deleteRecords(QStringLiteral("Baustoffe"), QStringLiteral("Id"), rows);
}
