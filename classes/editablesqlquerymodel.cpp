/*
 * Shows the rows of one SQL statement plus an extra last row for a new record, and offers the
 * means to write edits back. setQuery() runs the statement, derives column kinds from the table
 * declarations and hands all rows to the toolkit's model; data() lays the pending edits over those
 * rows. setData() here only notes an edit; writeCell() and writeAndJournal() store it and journal
 * what succeeded. Between beginChange() and endChange() errors and journal entries are held back
 * until the outermost end. refresh() drops the pending edits and reads the statement again.
 */
#include "editablesqlquerymodel.h"

#include "einstellungen.h"
#include "sqliteergebnis.h"
#include "sqltext.h"

#include <QBrush>
#include <QColor>
#include <QDataStream>
#include <QDate>
#include <QDebug>
#include <QFont>
#include <QMimeData>
#include <QRegularExpression>
#include <QSize>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QtMath>

namespace {

const QString plainFormat = QStringLiteral("text/plain");

// Statements and table declarations often span several lines, so the dot
// must also match line ends.
const QRegularExpression &selectListExpression()
{
    // Greedy, so the capture runs to the last FROM: "SELECT a, (SELECT b FROM c) FROM d",
    // upper-cased by the caller, gives "A, (SELECT B FROM C)".
    static const QRegularExpression expression(
        QStringLiteral("SELECT\\s(.*)\\sFROM"), QRegularExpression::DotMatchesEverythingOption);
    return expression;
}

QString selectList(const QString &statement)
{
    const QRegularExpressionMatch match = selectListExpression().match(statement.toUpper());
    return match.hasMatch() ? match.captured(1) : QString();
}

// The nth blank-separated word (from 0), trimmed and upper-cased.
QString word(const QStringList &words, int n)
{
    return n < words.size() ? words.at(n).trimmed().toUpper() : QString();
}

} // namespace

EditableSqlQueryModel::EditableSqlQueryModel(QObject *parent)
    : QSqlQueryModel(parent)
{
}

void EditableSqlQueryModel::setQuery(const QString &statement, const QSqlDatabase &db)
{
    Einstellungen *einstellungen = Einstellungen::instance();
    einstellungen->sqlFehler = false;

    // The statement runs once: that run is the trial, gives the column names
    // and becomes the model's rows, so a large sorted list is not read twice.
    QSqlQuery run = SqliteErgebnis::abfrage(db);
    // As the toolkit's own setQuery does: an empty statement is not run.
    const bool ok = !statement.isEmpty() && run.exec(statement);
    // Under a global search condition the statement holds typed SQL: a
    // mistyped condition leaves the table as it was.
    if (!ok && !einstellungen->filterAll.isEmpty()) {
        einstellungen->sqlFehler = true;
        einstellungen->fehlerSql = statement;
        return;
    }

    // Must be read before the new query replaces the old one in the model.
    const QString previousStatement = query().lastQuery();
    sql = statement;
    connectionName = db.connectionName();
    pendingEdits.clear();

    const QRegularExpressionMatch match = selectListExpression().match(statement.toUpper());
    // A new condition or sort order leaves the select list alone, and then the kinds and lookup
    // maps are kept: "SELECT Id FROM T WHERE Id=1" after "SELECT Id FROM T" reads no declarations.
    // The lookup maps thus hold the texts of their last reading.
    if (match.hasMatch() && match.captured(1) != selectList(previousStatement))
        readColumnKinds(statement, run.record(), db);

    setQueryWithAllRows(run);
}

// Turns the lists of names into one bit mask per column number, because data() asks for the kinds
// cell by cell. The noted copies share their data with the lists until a list is changed, so the
// usual call compares only pointers, not names.
void EditableSqlQueryModel::noteColumnKinds() const
{
    if (notedColumns.isSharedWith(columns) && notedBool.isSharedWith(boolColumns)
        && notedNumber.isSharedWith(numberColumns) && notedLookup.isSharedWith(lookupColumns))
        return;
    const bool gleich = notedColumns == columns && notedBool == boolColumns
            && notedNumber == numberColumns && notedLookup == lookupColumns;
    // Copied even when the contents are equal: the lists then share their data again and the next
    // call ends at the first test.
    notedColumns = columns;
    notedBool = boolColumns;
    notedNumber = numberColumns;
    notedLookup = lookupColumns;
    if (gleich)
        return;
    columnKinds.fill(0, columns.size());
    // Column numbers found for the old lists, misses included, no longer hold.
    columnNumbers.clear();
    for (int i = 0; i < columns.size(); ++i) {
        const QString &name = columns.at(i);
        if (name.isEmpty())
            continue;
        if (boolColumns.contains(name))
            columnKinds[i] |= BoolKind;
        if (numberColumns.contains(name))
            columnKinds[i] |= NumberKind;
        if (lookupColumns.contains(name))
            columnKinds[i] |= LookupKind;
    }
}

bool EditableSqlQueryModel::columnHasKind(const QModelIndex &index, quint8 kind) const
{
    noteColumnKinds();
    return index.isValid() && index.column() >= 0 && index.column() < columnKinds.size()
            && (columnKinds.at(index.column()) & kind);
}

void EditableSqlQueryModel::readColumnKinds(const QString &statement, const QSqlRecord &record,
                                            const QSqlDatabase &db)
{
    columns.clear();
    boolColumns.clear();
    numberColumns.clear();
    lookupColumns.clear();
    lookupMaps.clear();

    // Upper-cased like the names from the declarations below and the name in fieldIndex(), so that
    // spelling does not matter.
    for (int i = 0; i < record.count(); ++i)
        columns.append(record.fieldName(i).toUpper());

    // "FROM Werte,Geraete WHERE" gives "WERTE,GERAETE" and so two tables; a blank ends the list.
    static const QRegularExpression fromExpression(QStringLiteral("FROM\\s([\\w,]+)"));
    const QRegularExpressionMatch from = fromExpression.match(statement.toUpper());
    if (!from.hasMatch())
        return;
    const QStringList tables = from.captured(1).split(QLatin1Char(','));

    // Reaches from the first opening to the last closing bracket, so brackets inside a column
    // declaration stay part of the body.
    static const QRegularExpression bodyExpression(
        QStringLiteral("\\((.+)\\)"), QRegularExpression::DotMatchesEverythingOption);

    QSqlQuery master(db);
    master.setForwardOnly(true);
    if (!master.exec(QStringLiteral("SELECT * from sqlite_master")))
        return;
    while (master.next()) {
        // In sqlite_master value 0 is the type, 1 the name and 4 the CREATE statement. Indexes and
        // views are passed over.
        if (master.value(0).toString() != QLatin1String("table"))
            continue;
        const QString tableName = master.value(1).toString();
        bool wanted = false;
        for (const QString &table : tables)
            wanted = wanted || table.compare(tableName, Qt::CaseInsensitive) == 0;
        if (!wanted)
            continue;
        const QRegularExpressionMatch body = bodyExpression.match(master.value(4).toString());
        if (!body.hasMatch())
            continue;

        const QStringList parts = body.captured(1).split(QLatin1Char(','));
        for (const QString &part : parts) {
            // "Geraet INTEGER REFERENCES Geraete" gives the name GERAET, the type INTEGER and the
            // rest "REFERENCES GERAETE"; simplified() first turns line ends and repeated blanks
            // into single blanks.
            const QStringList words = part.simplified().split(QLatin1Char(' '));
            const QString name = word(words, 0);
            const QString type = word(words, 1);
            const QString rest = words.size() > 2
                ? QStringList(words.mid(2)).join(QLatin1Char(' ')).trimmed().toUpper()
                : QString();

            // Columns that the statement does not select get into these lists too;
            // noteColumnKinds() goes through the selected columns and so ignores them.
            if (type.startsWith(QLatin1String("BOOL")))
                boolColumns.append(name);

            if (type.startsWith(QLatin1String("NUM")) || type.startsWith(QLatin1String("INT"))) {
                bool isLookup = false;
                if (rest.startsWith(QLatin1String("REFERENCES"))) {
                    const QString referenced = word(rest.split(QLatin1Char(' ')), 1);
                    if (!referenced.isEmpty()) {
                        // Maps the first column of the referenced table to its second, by position
                        // and not by name: that table must begin with its id and the text to show.
                        QMap<int, QString> map;
                        QSqlQuery lookup(db);
                        const QString lookupSql =
                            fillSql(QStringLiteral("SELECT * from %1"), { referenced });
                        if (lookup.exec(lookupSql)) {
                            while (lookup.next())
                                map.insert(lookup.value(0).toInt(), lookup.value(1).toString());
                        }
                        // If the referenced table cannot be read or is empty, the column stays a
                        // plain number column and shows its ids instead of blank cells.
                        if (!map.isEmpty()) {
                            lookupColumns.append(name);
                            lookupMaps.insert(name, map);
                            isLookup = true;
                        }
                    }
                }
                if (!isLookup)
                    numberColumns.append(name);
            }

            if (type.startsWith(QLatin1String("REAL")))
                numberColumns.append(name);
        }
    }
}

// Every row is read within the one reset of the new query: the views lay
// out and size their headers once for the whole list, not again after each
// batch that the toolkit fetches.
void EditableSqlQueryModel::setQueryWithAllRows(const QSqlQuery &run)
{
    beginResetModel();
    QSqlQueryModel::setQuery(run);
    // Until the last batch is in, queryRowCount() is too small, and the new-record row, which
    // follows the last query row, would stand in for a real record.
    while (canFetchMore())
        fetchMore();
    endResetModel();
}

void EditableSqlQueryModel::refresh()
{
    // The edits are keyed by row number, and after the new reading the same number may belong to
    // another record.
    pendingEdits.clear();
    // As the query on a statement does: an empty one is not run.
    QSqlQuery run = SqliteErgebnis::abfrage(database());
    if (!sql.isEmpty())
        run.exec(sql);
    setQueryWithAllRows(run);
}

int EditableSqlQueryModel::dinplusColumn() const
{
    return fieldIndex(QStringLiteral("XXXDINPLUS"));
}

QSqlDatabase EditableSqlQueryModel::database() const
{
    return QSqlDatabase::database(connectionName);
}

// Runs one statement and routes its failure: inside a change the first error is kept for
// endChange(), otherwise reportFailure() tells it at once. With mustChangeRow a statement that
// runs but touches no row fails as well, such as an UPDATE for an id that has been deleted
// meanwhile.
bool EditableSqlQueryModel::writeStatement(const QString &statement, const QModelIndex &index,
                                           bool mustChangeRow)
{
    // A change that failed runs nothing further; endChange reports it.
    if (changeDepth > 0 && !changeError.isEmpty())
        return false;
    QString error;
    // SQLite reads statement text only up to the first NUL, so the rest of the statement would be
    // lost.
    if (statement.contains(QChar(0))) {
        error = tr("Ein Wert mit einem NUL-Zeichen kann nicht gespeichert werden.");
    } else {
        QSqlQuery query(database());
        if (!query.exec(statement))
            error = query.lastError().text();
        else if (mustChangeRow && query.numRowsAffected() == 0)
            error = tr("Der Datensatz existiert nicht mehr; es wurde nichts geändert.");
        else
            return true;
    }
    // An empty changeError means success, so a failure without a text from the driver needs one
    // here.
    if (error.trimmed().isEmpty())
        error = tr("Unbekannter Fehler");
    if (changeDepth > 0) {
        changeError = error;
        return false;
    }
    reportFailure(error, index);
    return false;
}

void EditableSqlQueryModel::reportFailure(const QString &message, const QModelIndex &index)
{
    // The edit is removed before the signal, so that a view reading the cell again gets the
    // query's value. An invalid index stands for a statement that belongs to no cell; then only
    // the message goes out.
    if (index.isValid() && index.model() == this) {
        pendingEdits.remove(qMakePair(index.row(), index.column()));
        emit dataChanged(index, index);
    }
    emit writeFailed(message);
}

void EditableSqlQueryModel::beginChange()
{
    // Changes may nest, and only the outermost pair acts: begin, begin, end, end takes the depth
    // through 1, 2, 1, 0, with the transaction opened at the first step and closed at the last.
    if (changeDepth++ > 0)
        return;
    changeError.clear();
    changeJournal.clear();
    editsBeforeChange = pendingEdits;
    // The result is kept because endChange() may commit or roll back only a transaction that was
    // opened here.
    changeInTransaction = database().transaction();
    if (!changeInTransaction)
        qWarning() << "No transaction for the change:" << database().lastError().text();
}

bool EditableSqlQueryModel::endChange()
{
    if (changeDepth == 0)
        return false;
    // An inner end only says whether the change has held so far; the outer caller still decides
    // when it is closed.
    if (--changeDepth > 0)
        return changeError.isEmpty();
    QSqlDatabase db = database();
    // A refused commit becomes the error of the change and is undone in the same way as a failed
    // statement.
    if (changeError.isEmpty() && changeInTransaction && !db.commit())
        changeError = db.lastError().text();
    if (changeError.isEmpty()) {
        Einstellungen *einstellungen = Einstellungen::instance();
        // Written after the commit and in the order of execution, so the journal holds nothing
        // that was rolled back.
        for (const QString &statement : qAsConst(changeJournal))
            einstellungen->journalSchreiben(statement);
        changeJournal.clear();
        return true;
    }
    if (changeInTransaction)
        db.rollback();
    changeJournal.clear();
    // Every cell the change touched shows its value of before again.
    QList<QPair<int, int>> cells = pendingEdits.keys();
    // Edits may have been added or removed during the change, so the cells of both states are
    // needed. A cell found in both is signalled twice.
    cells += editsBeforeChange.keys();
    pendingEdits = editsBeforeChange;
    editsBeforeChange.clear();
    for (const QPair<int, int> &cell : qAsConst(cells)) {
        const QModelIndex changed = index(cell.first, cell.second);
        emit dataChanged(changed, changed);
    }
    // Taken out and cleared before the signal, so that a receiver which starts a new change meets
    // a finished state.
    const QString error = changeError;
    changeError.clear();
    emit writeFailed(error);
    return false;
}

int EditableSqlQueryModel::queryRowCount() const
{
    return QSqlQueryModel::rowCount();
}

bool EditableSqlQueryModel::isNewRecordRow(int row) const
{
    // With three query rows, rows 0 to 2 are records, row 3 is the new-record row and row 4 does
    // not exist.
    return row >= queryRowCount() && row < rowCount();
}

int EditableSqlQueryModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    return QSqlQueryModel::rowCount() + 1;
}

// The pending edit of the cell, else its query value (none on the
// new-record row).
QVariant EditableSqlQueryModel::cellValue(const QModelIndex &index) const
{
    const auto pending = pendingEdits.constFind(qMakePair(index.row(), index.column()));
    if (pending != pendingEdits.constEnd())
        return pending.value();
    if (index.row() >= queryRowCount())
        return QVariant();
    return QSqlQueryModel::data(index, Qt::EditRole);
}

QVariant EditableSqlQueryModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.model() != this)
        return QVariant();

    switch (role) {
    case Qt::DisplayRole: {
        const QVariant value = cellValue(index);
        if (isBoolColumn(index))
            return value.toBool() ? QStringLiteral("\u00d7") : QString(QLatin1String(""));
        // An id that is missing from the map shows as an empty cell.
        if (isLookupColumn(index) && value.isValid())
            return lookupMaps.value(columnName(index)).value(value.toInt(), QStringLiteral(""));
        // Zero and NULL both show as an empty cell; Qt::EditRole still gives the value itself, so
        // an editor or a drag sees the 0.
        if (isNumberColumn(index))
            return value.toDouble() == 0.0 ? QVariant(QString(QLatin1String(""))) : value;
        return value;
    }
    case Qt::EditRole:
        return cellValue(index);
    case Qt::FontRole:
        if (isBoolColumn(index))
            return QFont(QStringLiteral("Sans"), 14);
        return QVariant();
    case Qt::TextAlignmentRole:
        if (isBoolColumn(index))
            return int(Qt::AlignCenter);
        if (isNumberColumn(index))
            return int(Qt::AlignRight | Qt::AlignVCenter);
        return QVariant();
    case Qt::BackgroundRole:
        if (isInCurrentGroup(index))
            return QColor(200, 200, 0, 122);
        return QVariant();
    case Qt::ForegroundRole:
        if (isBoolColumn(index))
            return QColor(Qt::darkGreen);
        return QVariant();
    case Qt::SizeHintRole:
        if (isNumberColumn(index))
            return QSize(60, 0);
        return QVariant();
    case Qt::UserRole:
        return isInCurrentGroup(index) ? 1 : 0;
    default:
        return QVariant();
    }
}

bool EditableSqlQueryModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.model() != this)
        return false;
    // An unchanged value gives false, so a subclass that writes only after true sends no statement
    // when an editor is closed without a change.
    if (value == data(index, role))
        return false;
    // Nothing reaches the database here. Until the next query the edit hides the query's value,
    // and a subclass has to store it.
    pendingEdits.insert(qMakePair(index.row(), index.column()), value);
    emit dataChanged(index, index);
    return true;
}

QVariant EditableSqlQueryModel::headerData(int section, Qt::Orientation orientation,
                                           int role) const
{
    if (orientation == Qt::Vertical && role == Qt::DisplayRole) {
        if (rowCount() == 0)
            return QString(QLatin1String(""));
        if (isNewRecordRow(section))
            return QStringLiteral("*");
    }
    return QSqlQueryModel::headerData(section, orientation, role);
}

QStringList EditableSqlQueryModel::mimeTypes() const
{
    return { plainFormat };
}

// Writes the count and then each text in QDataStream form. The list with the one text "ab" takes
// 12 bytes: four for the count, four for the length and four for two UTF-16 characters. A null
// text stays distinct from an empty one.
QByteArray EditableSqlQueryModel::encodeValues(const QStringList &values)
{
    QByteArray bytes;
    QDataStream stream(&bytes, QIODevice::WriteOnly);
    stream << qint32(values.size());
    for (const QString &value : values)
        stream << value;
    return bytes;
}

QStringList EditableSqlQueryModel::decodeValues(const QByteArray &bytes)
{
    QStringList values;
    QDataStream stream(bytes);
    qint32 count = 0;
    stream >> count;
    if (stream.status() != QDataStream::Ok)
        return values;
    // No room is reserved from the count: it may be any four bytes of a text
    // that some other program dropped here.
    for (qint32 i = 0; i < count; ++i) {
        QString value;
        stream >> value;
        // Data that breaks off ends the loop; the values read completely before it are kept. A
        // negative count reads none.
        if (stream.status() != QDataStream::Ok)
            break;
        values.append(value);
    }
    return values;
}

QMimeData *EditableSqlQueryModel::mimeData(const QModelIndexList &indexes) const
{
    auto *mime = new QMimeData;
    if (indexes.isEmpty())
        return mime;
    QStringList values;
    values.reserve(indexes.size());
    for (const QModelIndex &index : indexes) {
        // The edit value, so pending edits are included and a lookup column passes on its id, not
        // the text shown.
        const QVariant value = data(index, Qt::EditRole);
        values.append(value.isNull() ? QString() : value.toString());
    }
    mime->setData(plainFormat, encodeValues(values));
    return mime;
}

bool EditableSqlQueryModel::dropMimeData(const QMimeData *data, Qt::DropAction, int, int,
                                         const QModelIndex &parent)
{
    if (!data || !data->hasText())
        return false;
    const QStringList values = decodeValues(data->data(plainFormat));
    // A drop beside the cells is accepted without effect.
    if (!parent.isValid() || parent.model() != this)
        return true;
    QStringList refused;
    for (int i = 0; i < values.size(); ++i) {
        // The values run downwards from the cell dropped on: three values on row 5 go to rows 5, 6
        // and 7. The position arguments of the call are not used, and values past the last row are
        // left out.
        const QModelIndex target = index(parent.row() + i, parent.column());
        if (!target.isValid())
            continue;
        const QVariant value = droppedValue(target, values.at(i));
        if (!value.isValid()) {
            refused.append(values.at(i));
            continue;
        }
        // Goes through the virtual setData(), so a subclass writes a dropped value just as it
        // writes a typed one.
        setData(target, value, Qt::EditRole);
    }
    // One message for the whole drop; the values that fit have already been set.
    if (!refused.isEmpty())
        emit writeFailed(tr("Spalte %1 nimmt nur Zahlen an, nicht übernommen: %2")
                                 .arg(columnName(parent), refused.join(QStringLiteral(", "))));
    return true;
}

QVariant EditableSqlQueryModel::droppedValue(const QModelIndex &index, const QString &text) const
{
    if (!isNumberColumn(index))
        return text;
    // A number column holds numbers only: text there shows as an empty cell
    // and would be carried over as if it were 0.
    const QString trimmed = text.trimmed();
    // A null number is still a valid QVariant and therefore clears the cell, whereas the invalid
    // one below tells dropMimeData() to refuse the text.
    if (trimmed.isEmpty())
        return QVariant(QVariant::Double);
    bool ok = false;
    const double number = QString(trimmed).replace(QLatin1Char(','), QLatin1Char('.')).toDouble(&ok);
    if (!ok || !qIsFinite(number))
        return QVariant();
    return number;
}

Qt::ItemFlags EditableSqlQueryModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = QSqlQueryModel::flags(index);
    if (!index.isValid())
        return result;
    // The new-record row has nothing to drag, but it does take drops.
    if (!isNewRecordRow(index.row()))
        result |= Qt::ItemIsDragEnabled;
    result |= Qt::ItemIsDropEnabled;
    // A bool cell gets no editor; indexClicked() toggles it.
    if (!isBoolColumn(index))
        result |= Qt::ItemIsEditable;
    return result;
}

void EditableSqlQueryModel::setCurrentGroup(const QString &group)
{
    currentGroup = group;
    const int rows = rowCount();
    const int cols = columnCount();
    // The old and the new group may lie anywhere, so the whole table is announced as changed.
    if (rows > 0 && cols > 0)
        emit dataChanged(index(0, 0), index(rows - 1, cols - 1));
}

bool EditableSqlQueryModel::isInCurrentGroup(const QModelIndex &) const
{
    // With this answer data() gives no group colour and 0 for Qt::UserRole.
    return false;
}

int EditableSqlQueryModel::fieldIndex(const QString &name) const
{
    // The code asks for a few names very often, in whatever case they are
    // written; each is looked up once.
    noteColumnKinds();
    const auto found = columnNumbers.constFind(name);
    if (found != columnNumbers.constEnd())
        return *found;
    const int column = columns.indexOf(name.toUpper());
    // A name that is not found is noted as -1 too, so asking for a missing column again costs no
    // search. noteColumnKinds() empties the notes when the columns change.
    columnNumbers.insert(name, column);
    return column;
}

bool EditableSqlQueryModel::isNumberColumn(const QModelIndex &index) const
{
    return columnHasKind(index, NumberKind);
}

bool EditableSqlQueryModel::isBoolColumn(const QModelIndex &index) const
{
    return columnHasKind(index, BoolKind);
}

bool EditableSqlQueryModel::isLookupColumn(const QModelIndex &index) const
{
    return columnHasKind(index, LookupKind);
}

QString EditableSqlQueryModel::columnName(const QModelIndex &index) const
{
    if (!index.isValid() || index.column() < 0 || index.column() >= columns.size())
        return QString();
    return columns.at(index.column());
}

// Toggles a bool cell: 0 or NULL becomes 1, and 1 becomes 0. The result only says that the click
// fell on a bool column, not that the value was stored.
bool EditableSqlQueryModel::indexClicked(QModelIndex index, QAbstractItemView *)
{
    if (!isBoolColumn(index))
        return false;
    const int n = data(index, Qt::EditRole).toInt();
    setData(index, (n + 1) % 2, Qt::EditRole);
    return true;
}

int EditableSqlQueryModel::storedId(int row) const
{
    // Needs the id as the first column of the statement. Reads past the pending edits, so an
    // edited id cell does not redirect a write to another record.
    return QSqlQueryModel::data(index(row, 0), Qt::EditRole).toInt();
}

QList<int> EditableSqlQueryModel::storedIds(const QList<int> &rows) const
{
    QList<int> ids;
    for (int row : rows) {
        // A selection may include the new-record row: with three query rows, the rows 1 and 3 give
        // only the id of row 1.
        if (row >= 0 && row < queryRowCount())
            ids.append(storedId(row));
    }
    return ids;
}

bool EditableSqlQueryModel::writeAndJournal(const QString &sql, const QModelIndex &index,
                                            bool mustChangeRow)
{
    // What failed here never happened, so a replay must not apply it.
    if (!writeStatement(sql, index, mustChangeRow))
        return false;
    // Inside a change the statement waits for the commit and is dropped if the change fails.
    if (changeDepth > 0)
        changeJournal.append(sql);
    else
        Einstellungen::instance()->journalSchreiben(sql);
    return true;
}

bool EditableSqlQueryModel::writeCell(const QString &table, const QString &idColumn, int id,
                                      const QModelIndex &index, const QVariant &value)
{
    // A cleared cell (the Delete key) becomes NULL: an empty text would turn a
    // number column into text, which SQLite sorts and compares above every number.
    const QString statement = fillSql(QStringLiteral("UPDATE %1 SET %2=%3 WHERE %4=%5"),
                                      { table, columnName(index), sqlLiteral(value),
                                        idColumn, QString::number(id) });
    // The index lets a failure outside a change take back the pending edit of this cell. A row
    // must be affected, otherwise the cell would show a value that was stored nowhere.
    return writeAndJournal(statement, index, true);
}

// Returns the id of the copy. A negative result counts as failed only when it comes with an error
// text; without one it means that no copy was made, and nothing is reported.
int EditableSqlQueryModel::duplicateRecord(const QString &table, const QString &idColumn, int id,
                                           bool &failed)
{
    QString error;
    const int copy =
            Einstellungen::instance()->datensatzDuplizieren(table, idColumn, id, database(), &error);
    failed = copy < 0 && !error.isEmpty();
    if (failed)
        reportFailure(error, QModelIndex());
    return copy;
}

void EditableSqlQueryModel::duplicateRecords(const QString &table, const QString &idColumn,
                                             const QList<int> &rows)
{
    bool failed = false;
    // The ids are collected once before the first copy. After a failure the remaining rows are
    // left, and the refresh still shows the copies made so far.
    for (int id : storedIds(rows)) {
        duplicateRecord(table, idColumn, id, failed);
        if (failed)
            break;
    }
    refresh();
}

void EditableSqlQueryModel::deleteRecords(const QString &table, const QString &idColumn,
                                          const QList<int> &rows)
{
    // The ids first: the rows stay where they are until the refresh.
    const QList<int> ids = storedIds(rows);
    for (int id : ids) {
        const QString statement = fillSql(QStringLiteral("DELETE FROM %1 WHERE %2=%3"),
                                          { table, idColumn, QString::number(id) });
        // Stops at the first refused row, so that one cause is not reported for each record; rows
        // already deleted vanish with the refresh.
        if (!writeAndJournal(statement))
            break;
    }
    refresh();
}

bool EditableSqlQueryModel::runAndJournal(const QString &statement)
{
    return writeAndJournal(statement);
}

// Copies the value rows of one Geraet to another: each row is duplicated as it is, then the copy
// is moved to the target. Returns false at the first failure and leaves the remaining rows
// uncopied.
bool EditableSqlQueryModel::copyValueRows(int source, int target)
{
    const QSqlDatabase db = database();
    // All ids first: the copies land in the very table being read.
    QList<int> werteIds;
    QSqlQuery query(db);
    if (query.exec(fillSql(QStringLiteral("SELECT WerteId FROM Werte WHERE Geraet=%1"),
                           { QString::number(source) }))) {
        while (query.next())
            werteIds.append(query.value(0).toInt());
    }
    const QString heute =
            sqlQuote(QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy")));
    for (int werteId : qAsConst(werteIds)) {
        bool failed = false;
        const int kopie = duplicateRecord(QStringLiteral("Werte"), QStringLiteral("WerteId"),
                                          werteId, failed);
        qDebug() << "Copy Werte" << werteId << kopie;
        if (failed)
            return false;
        // No copy and no error: there is nothing to move, so the next row follows.
        if (kopie == -1)
            continue;
        // The second statement gives the copy today's date and sets BEMERKUNGID to 0, so that it
        // no longer counts as derived from the source row of its original.
        if (!runAndJournal(fillSql(QStringLiteral("UPDATE Werte SET Geraet=%1 WHERE WerteId=%2"),
                                   { QString::number(target), QString::number(kopie) }))
            || !runAndJournal(fillSql(QStringLiteral("UPDATE Werte SET ERFASSDAT=%1,"
                                                     "AUSATZRINGEID=0,BEMERKUNGID=0 WHERE "
                                                     "WerteId=%2"),
                                      { heute, QString::number(kopie) })))
            return false;
    }
    return true;
}
