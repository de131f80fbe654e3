/*
 * Presents a tree of GliedItem nodes to Qt views, each valid index carrying its node as internal
 * pointer. The hidden root stands behind the invalid index, so item() gives the other methods one
 * way from index to node. Until leseGlieder runs there is only the empty root; it then reads the
 * top level itself, and appendChild pulls in the levels below. Renames pass through setData to the
 * node, which writes the database before its own name changes.
 */
#include "gliedermodel.h"

#include "einstellungen.h"
#include "glieditem.h"
#include "sqltext.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

GliederModel::GliederModel(QObject *parent)
    : QAbstractItemModel(parent), rootItem(new GliedItem(0, QString(), nullptr))
{
}

GliederModel::~GliederModel()
{
    delete rootItem;
}

void GliederModel::leseGlieder()
{
    beginResetModel();
    // Existing indexes point into the old nodes, so the deletion has to stay between
    // beginResetModel and endResetModel.
    delete rootItem;
    rootItem = new GliedItem(0, QString(), nullptr);
    QSqlQuery query(QSqlDatabase::database(QStringLiteral("Korvat")));
    // Only the top level is filtered by manufacturer; deeper levels follow from parentid alone.
    if (query.exec(fillSql(QStringLiteral("SELECT * FROM Glieder WHERE hrstid=%1 AND parentid=0 "
                                          "ORDER BY Bezeichnung"),
                           { QString::number(Einstellungen::instance()->herstellerId) }))) {
        const int idSpalte = query.record().indexOf(QStringLiteral("Id"));
        const int nameSpalte = query.record().indexOf(QStringLiteral("Bezeichnung"));
        QList<QPair<int, QString>> glieder;
        while (query.next())
            glieder.append(
                    qMakePair(query.value(idSpalte).toInt(), query.value(nameSpalte).toString()));
        query.finish();
        for (const auto &glied : qAsConst(glieder))
            rootItem->appendChild(new GliedItem(glied.first, glied.second, rootItem));
    }
    // Also reached when the query fails, leaving an empty tree rather than a reset that never
    // ends.
    endResetModel();
}

GliedItem *GliederModel::item(const QModelIndex &index) const
{
    return index.isValid() ? static_cast<GliedItem *>(index.internalPointer()) : rootItem;
}

QModelIndex GliederModel::index(int row, int column, const QModelIndex &parent) const
{
    if (!hasIndex(row, column, parent))
        return QModelIndex();
    GliedItem *kind = item(parent)->child(row);
    return kind ? createIndex(row, column, kind) : QModelIndex();
}

QModelIndex GliederModel::parent(const QModelIndex &index) const
{
    if (!index.isValid())
        return QModelIndex();
    GliedItem *eltern = item(index)->parentItem();
    // Top-level nodes report no parent, because views know the root only as the invalid index.
    if (!eltern || eltern == rootItem)
        return QModelIndex();
    return createIndex(eltern->row(), 0, eltern);
}

int GliederModel::rowCount(const QModelIndex &parent) const
{
    // Children hang from column 0 only, matching the column parent() uses.
    if (parent.column() > 0)
        return 0;
    return item(parent)->childCount();
}

int GliederModel::columnCount(const QModelIndex &) const
{
    return 1;
}

QVariant GliederModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();
    const GliedItem *glied = item(index);
    switch (role) {
    case Qt::DisplayRole:
    case Qt::EditRole:
        return glied->bezeichnung();
    case Qt::UserRole:
        return glied->id();
    case Qt::ToolTipRole:
        // A node 5 with the leaves 7 and 9 shows "5-7-9".
        return glied->idListe().join(QLatin1Char('-'));
    default:
        return QVariant();
    }
}

bool GliederModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    // An unchanged name returns here, so it causes neither an UPDATE nor a journal entry.
    if (!index.isValid() || value == data(index, role))
        return false;
    QString fehler;
    if (!item(index)->setBezeichnung(value.toString(), &fehler)) {
        emit writeFailed(fehler);
        return false;
    }
    emit dataChanged(index, index);
    return true;
}

QVariant GliederModel::headerData(int, Qt::Orientation orientation, int role) const
{
    if (orientation == Qt::Horizontal && role == Qt::DisplayRole)
        return rootItem->bezeichnung();
    return QVariant();
}

Qt::ItemFlags GliederModel::flags(const QModelIndex &index) const
{
    if (!index.isValid())
        return Qt::NoItemFlags;
    return QAbstractItemModel::flags(index) | Qt::ItemIsEditable;
}
