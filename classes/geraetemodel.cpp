/*
 * Lists the appliances of the current manufacturer under the active filters and writes changes to
 * the tables Geraete and Werte. select() builds the statement and setQuery() runs it. After that,
 * as after refresh(), updateWerteIds() sets up a WerteDurchlauf that supplies the value ids of
 * each row. Group membership, the drag data and removeFromGroup() rely on these lists, which are
 * addressed by row number and so belong to the current query result. The DINplus marks are also
 * kept by row, in memory and not in the database.
 */
#include "geraetemodel.h"

#include "ableitungen.h"
#include "einstellungen.h"
#include "sqltext.h"
#include "wertedurchlauf.h"

#include <QDebug>
#include <QHash>
#include <QMimeData>
#include <QSqlQuery>
#include <QVector>

#include <memory>

namespace {

// Cells of this column show the marks from dinplusMarks instead of the query's value.
const QString markColumn = QStringLiteral("XXXDINPLUS");

} // namespace

// m_ableitungen is created once and shared with each new WerteDurchlauf, so it outlives the single
// pass.
GeraeteModel::GeraeteModel(QObject *parent)
    : EditableSqlQueryModel(parent)
    , m_ableitungen(std::make_shared<Ableitungen>())
{
}

GeraeteModel::~GeraeteModel() = default;

std::shared_ptr<const Ableitungen> GeraeteModel::ableitungen() const
{
    return m_ableitungen;
}

// Exactly one filter case applies: filterAll comes before the other two, which are combined when
// both are set. The placeholders mean the same in each template: %1 columns, %2 manufacturer, %3
// the condition for old appliances, %4 the search and %5 the value search, which is needed only in
// the combined case.
void GeraeteModel::select()
{
    const Einstellungen *e = Einstellungen::instance();
    const QString order
            = QStringLiteral(" ORDER BY lower(Typ1 || Typ2 || Typ3 || Typ || Variante)");
    // Uses %4 five times so that one pattern is tried on the five type columns. The parentheses
    // keep the ORs from loosening the manufacturer condition joined by AND.
    const QString typSuche = QStringLiteral(
            "(Typ LIKE %4 OR Typ1 LIKE %4 OR Typ2 LIKE %4 OR Typ3 LIKE %4 OR variante LIKE %4)");

    QString sqlTemplate;
    QString suche;
    QString wertSuche;
    if (!e->filterAll.isEmpty()) {
        // The global search is an SQL condition by design and goes in as typed.
        sqlTemplate = QStringLiteral(
                "SELECT %1 FROM Geraete WHERE HRSTID=%2 AND %3 AND TirsoId IN (SELECT TirsoId "
                "FROM Geraete INNER JOIN Werte ON Geraete.TirsoId=Werte.Geraet WHERE %4)");
        suche = e->filterAll;
    } else if (!e->filterWerte.isEmpty() && !e->filterGeraete.isEmpty()) {
        sqlTemplate = QStringLiteral("SELECT %1 FROM Geraete WHERE HRSTID=%2 AND %3  AND ")
                + typSuche
                + QStringLiteral(" AND tirsoid IN  (SELECT Werte.Geraet  FROM Werte  WHERE "
                                 "Bemerkung LIKE %5)");
        suche = sqlLikePattern(e->filterGeraete);
        wertSuche = sqlLikePattern(e->filterWerte);
    } else if (!e->filterWerte.isEmpty()) {
        sqlTemplate = QStringLiteral("SELECT %1 FROM Geraete WHERE hrstid=%2 AND %3 AND tirsoid IN "
                                     "(SELECT Werte.Geraet FROM Werte WHERE Bemerkung LIKE %4)");
        suche = sqlLikePattern(e->filterWerte);
    } else if (!e->filterGeraete.isEmpty()) {
        sqlTemplate = QStringLiteral("SELECT %1 FROM Geraete WHERE hrstid=%2 AND %3 AND ")
                + typSuche;
        suche = sqlLikePattern(e->filterGeraete);
    } else {
        sqlTemplate = QStringLiteral("SELECT %1 FROM Geraete WHERE hrstid=%2 AND %3");
    }
    sqlTemplate += order;

    // The text "1" is a condition that holds for each row, so the templates need no second form
    // without it. Through coalesce a NULL in TirsoAlt counts as 0, and that appliance stays
    // visible.
    const QString alt = e->altGeraeteAnzeigen ? QStringLiteral("1")
                                              : QStringLiteral("NOT coalesce(TirsoAlt,0)");
    const QString statement = fillSql(
            sqlTemplate,
            { e->geraeteFelder, QString::number(e->herstellerId), alt, suche, wertSuche });
    setQuery(statement, QSqlDatabase::database(QStringLiteral("Korvat")));
}

void GeraeteModel::setQuery(const QString &statement, const QSqlDatabase &db)
{
    EditableSqlQueryModel::setQuery(statement, db);
    // The marks are stored under row numbers. Left in place, they would appear on whatever
    // appliances the new query puts into those rows.
    dinplusMarks.clear();
    updateWerteIds();
}

void GeraeteModel::refresh()
{
    EditableSqlQueryModel::refresh();
    updateWerteIds();
}

// Collects the appliance ids in row order and gives them to a new pass, so that entry n of its
// lists belongs to row n. Must run after each change of the query result.
void GeraeteModel::updateWerteIds()
{
    // The pass of the rows before is of no use any more.
    m_durchlauf.reset();
    // The shown id of each row, so that a pending edit of column 0 counts; the
    // new-record row yields 0.
    const int rows = rowCount();
    QVector<int> geraete;
    geraete.reserve(rows);
    // In a plain column the shown number is the stored one (a number column
    // shows 0 as empty text, which is 0 again): the stored value is read
    // without making the shown text of each row.
    const QModelIndex erste = index(0, 0);
    // In these cases the shown text is not the plain stored value: a mark, a check state or a
    // looked-up text. The display role is then read so that the number is taken from what is
    // shown.
    const bool nurAngezeigt = fieldIndex(markColumn) == 0 || isBoolColumn(erste)
            || isLookupColumn(erste);
    const int rolle = nurAngezeigt ? Qt::DisplayRole : Qt::EditRole;
    for (int row = 0; row < rows; ++row)
        geraete.append(data(index(row, 0), rolle).toInt());
    m_durchlauf = std::make_unique<WerteDurchlauf>(
            database(), geraete, Einstellungen::instance()->filterWerte, m_ableitungen);
    // Its thread starts from the event loop, after what waits there already
    // (the repaint of the new rows among it), so that it does not compete
    // with reading and painting the lists; its first use starts it sooner.
    QMetaObject::invokeMethod(
            this,
            [this, durchlauf = m_durchlauf.get()]() {
                // By the time this runs another query may have replaced the pass. The captured
                // pointer may then be dangling, so it is compared first and used only if it is
                // still the current one.
                if (m_durchlauf.get() == durchlauf)
                    durchlauf->starten();
            },
            Qt::QueuedConnection);
}

// The returned reference belongs to the current pass and ends with the next setQuery() or
// refresh(), so callers should not keep it.
const QStringList &GeraeteModel::werteIdListen() const
{
    // Stands in before the first query, when there is no pass yet.
    static const QStringList keine;
    return m_durchlauf ? m_durchlauf->werteIdListen() : keine;
}

int GeraeteModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // One row more than the query while a manufacturer is chosen. With 12 appliances rowCount() is
    // 13, and row 12 is the new-record row.
    return queryRowCount() + (Einstellungen::instance()->herstellerId > 0 ? 1 : 0);
}

QVariant GeraeteModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid())
        return QVariant();

    // Looks in dinplusMarks alone: a row without an entry there counts as 0 and shows an empty
    // text.
    if (role == Qt::DisplayRole && index.column() == fieldIndex(markColumn)) {
        switch (dinplusMarks.value(index.row(), 0)) {
        case 1:
            return QStringLiteral("\u00D7");
        case 2:
            return QStringLiteral("\u00D7\u00D7");
        default:
            return QString();
        }
    }

    // The entries have the form label#slot#number or label#slot, and the slot names must match
    // methods of this class. Removing from the group is offered only to a member, pasting only
    // when value rows have been copied, and copying not in einzelHerstellerModus.
    if (role == ContextMenuRole && !isNewRecordRow(index.row())) {
        const Einstellungen *e = Einstellungen::instance();
        QStringList entries;
        if (isInCurrentGroup(index))
            entries << tr("Von der Gruppe entfernen#removeFromGroup");
        entries << tr("Feuerstätte(n) DUPLIZIEREN#datenDuplizieren#%1").arg(4);
        if (!e->einzelHerstellerModus)
            entries << tr("Feuerstätte(n) KOPIEREN#datenKopieren#%1").arg(1);
        entries << tr("Feuerstätte(n) LÖSCHEN#datenLoeschen#%1").arg(3);
        if (!e->kopierteWerte.isEmpty())
            entries << tr("Kopierten Kenndaten EINFÜGEN#datenEinfuegen#%1").arg(2);
        return entries;
    }

    return EditableSqlQueryModel::data(index, role);
}

bool GeraeteModel::isInCurrentGroup(const QModelIndex &index) const
{
    // Without a group no row is in it: the value ids need not be known yet.
    const QList<int> gruppe = splitIds(currentGroup);
    if (!index.isValid() || gruppe.isEmpty() || index.row() >= werteIdListen().size())
        return false;
    const QList<int> ids = splitIds(werteIdListen().at(index.row()));
    if (ids.isEmpty())
        return false;
    // One shared id is enough: an appliance with the value ids 7 and 9 belongs to a group of 9 and
    // 12.
    for (int id : ids) {
        if (gruppe.contains(id))
            return true;
    }
    return false;
}

// An entry in the new-record row becomes an INSERT, and an entry in another row goes through the
// base class and then into one cell of Geraete.
bool GeraeteModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid())
        return false;
    Einstellungen *e = Einstellungen::instance();
    const QString spalte = columns.value(index.column());

    if (isNewRecordRow(index.row())) {
        // The new-record row: the entry creates an appliance of the current
        // manufacturer under a free id of its range.
        if (value.isNull())
            return false;
        // freieId() picks the range by herstellerId, the same member that the INSERT stores as
        // HRSTID, so number and manufacturer fit together.
        const int neueId = e->freieId(QStringLiteral("Geraete"), QStringLiteral("TirsoId"),
                                      database());
        qDebug() << "Geräte " << neueId;
        if (neueId == -1)
            return false;
        const QString statement = fillSql(
                QStringLiteral("INSERT INTO Geraete (%1, HRSTID, TIRSOID) VALUES (%2,%3,%4)"),
                { spalte, sqlQuote(value.toString()), QString::number(e->herstellerId),
                  QString::number(neueId) });
        const bool ok = writeAndJournal(statement, index);
        if (!ok)
            return false;
        // Reached only after success. The refresh brings in the new appliance and builds the value
        // id lists for the changed rows.
        refresh();
        return true;
    }

    if (!EditableSqlQueryModel::setData(index, value, role))
        return false;
    return writeCell(QStringLiteral("Geraete"), QStringLiteral("tirsoid"), storedId(index.row()),
                     index, value);
}

// Adds the format that mimeData() writes, text/csv, and the one that dropMimeData() looks for,
// dbtable/id.
QStringList GeraeteModel::mimeTypes() const
{
    return EditableSqlQueryModel::mimeTypes()
            << QStringLiteral("text/csv") << QStringLiteral("dbtable/id");
}

QMimeData *GeraeteModel::mimeData(const QModelIndexList &indexes) const
{
    QMimeData *mime = EditableSqlQueryModel::mimeData(indexes);
    // Gets one entry for each index, not for each row, so a row selected in three columns
    // contributes its ids three times. value() gives an empty text for a row without a list.
    QStringList listen;
    for (const QModelIndex &index : indexes)
        listen.append(werteIdListen().value(index.row()));
    mime->setData(QStringLiteral("text/csv"), listen.join(QLatin1Char('#')).toLatin1());
    return mime;
}

bool GeraeteModel::dropMimeData(const QMimeData *data, Qt::DropAction action, int row,
                                int column, const QModelIndex &parent)
{
    if (data && data->hasFormat(QStringLiteral("dbtable/id"))) {
        qDebug() << "Dropped" << data->data(QStringLiteral("dbtable/id")) << row << column
                 << parent.row() << parent.column();
        insertRows(parent.row(), 1, QModelIndex());
        return true;
    }
    return EditableSqlQueryModel::dropMimeData(data, action, row, column, parent);
}

bool GeraeteModel::insertRows(int row, int count, const QModelIndex &parent)
{
    // Only announces the rows to the views; nothing is added to the query.
    if (row < 0 || count < 1 || row > rowCount(parent))
        return false;
    beginInsertRows(parent, row, row + count - 1);
    endInsertRows();
    return true;
}

void GeraeteModel::setDinplusMark(int row, int mark)
{
    dinplusMarks.insert(row, mark);
    const int column = fieldIndex(markColumn);
    // The mark is kept even when the column is not in the query. Only the repaint needs the
    // column.
    if (column >= 0) {
        const QModelIndex cell = index(row, column);
        emit dataChanged(cell, cell);
    }
}

// Sets 2, the level that isDinplusMarkAll() asks for, or 0. The new-record row gets no mark.
void GeraeteModel::setDinplusMarkAll(bool on)
{
    const int rows = queryRowCount();
    for (int row = 0; row < rows; ++row)
        dinplusMarks.insert(row, on ? 2 : 0);
    const int column = fieldIndex(markColumn);
    if (column >= 0 && rowCount() > 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

// A mark set in this session goes before the value from the query, and a row with neither has 0.
int GeraeteModel::dinplusMark(int row) const
{
    const auto mark = dinplusMarks.constFind(row);
    if (mark != dinplusMarks.constEnd())
        return mark.value();
    const int column = fieldIndex(markColumn);
    if (column < 0 || row < 0 || row >= queryRowCount())
        return 0;
    // Goes past the data() of this class, whose display text for this column is made of crosses
    // and could not be read as a number.
    return QSqlQueryModel::data(QSqlQueryModel::index(row, column), Qt::EditRole).toInt();
}

// A row with mark 1 is not enough, as only values above 1 count. Without query rows the answer is
// true.
bool GeraeteModel::isDinplusMarkAll() const
{
    const int rows = queryRowCount();
    for (int row = 0; row < rows; ++row) {
        if (dinplusMark(row) <= 1)
            return false;
    }
    return true;
}

void GeraeteModel::datenKopieren(const QList<int> &rows)
{
    QList<int> ids;
    for (int row : rows)
        ids.append(storedId(row));
    Einstellungen::instance()->kopierteGeraete = joinIds(ids);
    qDebug() << Einstellungen::instance()->kopierteGeraete;
}

// Copies each appliance and then its value rows. The source ids are collected before the first
// write, since row numbers hold only for the query as it stands.
void GeraeteModel::datenDuplizieren(const QList<int> &rows)
{
    QList<int> quellen;
    for (int row : rows)
        quellen.append(storedId(row));

    for (int quelle : qAsConst(quellen)) {
        bool failed = false;
        const int neu = duplicateRecord(QStringLiteral("Geraete"), QStringLiteral("TirsoId"),
                                        quelle, failed);
        // A result of -1 without failed means that there was no source row, and the loop goes on
        // with the next one. A real failure, in the appliance or in its value rows, ends it.
        if (failed || (neu != -1 && !copyValueRows(quelle, neu)))
            break;
    }
    // Also runs after a break, so that copies already made appear.
    refresh();
}

// Deletes the appliance first and its value rows second. The first failing statement ends the
// loop, and what was deleted until then stays deleted.
void GeraeteModel::datenLoeschen(const QList<int> &rows)
{
    QList<int> ids;
    for (int row : rows)
        ids.append(storedId(row));
    for (int id : qAsConst(ids)) {
        const QString geraet = QString::number(id);
        if (!runAndJournal(fillSql(QStringLiteral("DELETE FROM Geraete WHERE tirsoid=%1"),
                                   { geraet }))
            || !runAndJournal(fillSql(QStringLiteral("DELETE FROM Werte WHERE geraet=%1"),
                                      { geraet })))
            break;
    }
    refresh();
    // The value rows have changed as well, so their views have to reload.
    emit werteAktualisieren();
}

// Puts each copied value row under each chosen appliance: three copied rows and two appliances
// give six new rows.
void GeraeteModel::datenEinfuegen(const QList<int> &rows)
{
    Einstellungen *e = Einstellungen::instance();
    QList<int> ziele;
    for (int row : rows)
        ziele.append(storedId(row));
    const QList<int> kopiert = splitIds(e->kopierteWerte);

    bool ok = true;
    for (int i = 0; ok && i < ziele.size(); ++i) {
        for (int werteId : kopiert) {
            // Asked again for each row, because the insert before has used up the last id.
            const int neu = e->freieId(QStringLiteral("Werte"), QStringLiteral("WerteId"),
                                       database());
            qDebug() << "Werte " << neu;
            if (neu == -1)
                continue;
            // Besides ending the inner loop, a false value here stops the outer one through its
            // condition.
            ok = wertEinfuegen(werteId, neu, ziele.at(i));
            if (!ok)
                break;
        }
    }
    emit werteAktualisieren();
}

// Copies the row through a temporary table, so that no column has to be named. The steps are
// journaled in the order in which they run, which lets a replay build the same row.
bool GeraeteModel::wertEinfuegen(int werteId, int neu, int ziel)
{
    if (!runAndJournal(fillSql(QStringLiteral("CREATE TEMP TABLE TBL  AS SELECT * FROM Werte "
                                              "WHERE WerteId=%1"),
                               { QString::number(werteId) })))
        return false;
    // BEMERKUNGID is set to 0 so that the copy names no source row. The && keeps the INSERT from
    // running after a failed UPDATE, when the table would still hold the old id.
    const bool ok = runAndJournal(fillSql(QStringLiteral("UPDATE TBL  SET WerteId=%1, Geraet=%2, "
                                                         "AUSATZRINGEID=0,BEMERKUNGID=0"),
                                          { QString::number(neu), QString::number(ziel) }))
            && runAndJournal(QStringLiteral("INSERT INTO Werte SELECT * FROM TBL"));
    // The temporary table goes in any case, or the next paste could not make it.
    return runAndJournal(QStringLiteral("DROP TABLE TBL")) && ok;
}

// Takes the value ids of each row out of currentGroup. With the group "7#9#12" and a row that has
// the id 9, "7#12" remains.
void GeraeteModel::removeFromGroup(const QList<int> &rows)
{
    for (int row : rows) {
        const QList<int> entfernen = splitIds(werteIdListen().value(row));
        QStringList bleiben;
        const QStringList gruppe = currentGroup.split(QLatin1Char('#'), Qt::SkipEmptyParts);
        for (const QString &id : gruppe) {
            bool ok = false;
            const int wert = id.trimmed().toInt(&ok);
            // Parts that are not numbers cannot belong to a row and are kept as they are.
            if (!ok || !entfernen.contains(wert))
                bleiben.append(id);
        }
        currentGroup = bleiben.join(QLatin1Char('#'));
        // The row's membership has changed, so its cells are announced for repainting.
        if (columnCount() > 0)
            emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
    // Sent once after the last row, so listeners see the final group and not the steps between.
    emit currentGroupChangedTo(currentGroup);
}
