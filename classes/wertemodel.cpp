/*
 * Shows the Werte rows of the chosen appliance as an editable table with an extra line for a new
 * record, and keeps derived rows in step with their source row. select builds the query; setQuery
 * and refresh drop the caches, which are mostly kept by row number. An edit enters through
 * setData, which refuses cells governed by the source or attachment and then writes the cell, the
 * entry date and the derived rows as one change. ausDatenVererben remembers a source, and
 * datenVererben later copies it to another row, adds the attachment's deltas and stores the link.
 */
#include "wertemodel.h"

#include "ableitungen.h"
#include "bilderpopupwidget.h"
#include "einstellungen.h"
#include "sqltext.h"

#include <QAbstractItemView>
#include <QColor>
#include <QDate>
#include <QHash>
#include <QDebug>
#include <QListWidget>
#include <QMimeData>
#include <QPixmap>
#include <QPixmapCache>
#include <QSize>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QVector>

#include <algorithm>

namespace {

// The text form in which ERFASSDAT is written for new, edited and duplicated rows, with day and
// month padded to two digits.
QString heute()
{
    return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
}

// Columns that tie a row to its appliance, its identity or its source and
// attachment: they never travel from a source row to the rows derived from it.
bool istVerknuepfungsSpalte(const QString &name)
{
    static const QStringList spalten = { QStringLiteral("WERTEID"), QStringLiteral("GERAET"),
                                         QStringLiteral("OPT_KAT"), QStringLiteral("BEMERKUNGID"),
                                         QStringLiteral("AUSATZRINGEID") };
    for (const QString &spalte : spalten) {
        // Case is ignored because datenVererben passes field names as the table spells them,
        // whereas columnName's results are compared in upper case.
        if (name.compare(spalte, Qt::CaseInsensitive) == 0)
            return true;
    }
    return false;
}

// Whether an edit of the column goes on to the rows derived from the row.
// Moving, renumbering or unlinking the derived rows is never carried over;
// remark and picture are the attachment's own.
bool wirdUebertragen(const QString &name)
{
    // The last two comparisons are case-sensitive and need the name in upper case. An empty name
    // is refused, so no statement is built without a column.
    return !name.isEmpty() && !istVerknuepfungsSpalte(name) && name != QLatin1String("BEMERKUNG")
            && name != QLatin1String("BILDID");
}

// The attachment column that shifts a value of a derived row, or an empty text.
QString deltaSpalte(const QString &name)
{
    // The result also serves as a test: aufAbgeleiteteUebertragen treats a column as shifted when
    // the text is not empty.
    if (name == QLatin1String("TW"))
        return QStringLiteral("DeltaTemp");
    if (name == QLatin1String("PW"))
        return QStringLiteral("DeltaDruck");
    if (name == QLatin1String("QN"))
        return QStringLiteral("DeltaQN");
    return QString();
}

// Sums with an attachment's delta, in general notation with six significant digits.
QString summenText(double value)
{
    // Six digits hide the rounding noise of binary sums: 0.1 + 0.2 becomes "0.3". Larger values
    // lose digits, so 1234.567 becomes "1234.57".
    return QString::number(value, 'g', 6);
}

} // namespace

WerteModel::WerteModel(QObject *parent)
    : EditableSqlQueryModel(parent)
{ }

// Tells records from the extra line at the end, whose row number equals queryRowCount() and which
// has no id yet.
bool WerteModel::isQueryRow(int row) const
{
    return row >= 0 && row < queryRowCount();
}

QVariant WerteModel::queryValue(int row, int column) const
{
    if (!isQueryRow(row) || column < 0 || column >= columnCount())
        return QVariant();
    // Calls the Qt base class directly and so passes by the data() of this class and of
    // EditableSqlQueryModel. The result is what the query delivered, not a display text such as
    // the cross of the dinplus column.
    return QSqlQueryModel::data(QSqlQueryModel::index(row, column), Qt::DisplayRole);
}

// Relies on WerteId being the first field of the query. The extra line and rows out of range give
// 0, which callers treat as no record.
int WerteModel::werteId(int row) const
{
    return queryValue(row, 0).toInt();
}

// After a new query the same row number may stand for another record, so nothing kept by row may
// survive it. fehlendeBilder is kept by picture number and is emptied so that a picture added
// meanwhile is looked for again.
void WerteModel::clearRowCaches()
{
    dinplusFlags.clear();
    bemerkungIds.clear();
    hasNhfVariantenCache.clear();
    nhfVarianten.clear();
    ausatzringeIds.clear();
    fehlendeBilder.clear();
}

int WerteModel::rowCount(const QModelIndex &parent) const
{
    if (parent.isValid())
        return 0;
    // The extra line exists only while an appliance is chosen, since a new record needs its id.
    // Twelve records give 13 rows, and row 12 is the empty one.
    return queryRowCount() + (Einstellungen::instance()->geraetId > 0 ? 1 : 0);
}

void WerteModel::select()
{
    Einstellungen *e = Einstellungen::instance();
    QString sql;
    // The global search takes precedence, and filterWerte is ignored while it is set. The inner
    // join lets its condition name columns of Geraete as well as Werte, while the outer condition
    // keeps the list to the current appliance.
    if (!e->filterAll.isEmpty()) {
        // The global search bar holds an SQL condition and goes in as typed.
        sql = fillSql(QStringLiteral("SELECT %1 FROM Werte WHERE Geraet=%2  AND WerteId IN "
                                     "(SELECT WerteId FROM Geraete INNER JOIN Werte ON "
                                     "Geraete.TirsoId=Werte.Geraet WHERE %3) ORDER BY Bemerkung"),
                      { e->werteFelder, QString::number(e->geraetId), e->filterAll });
    } else if (!e->filterWerte.isEmpty()) {
        // "%" and "_" of the search text stay LIKE wildcards.
        sql = fillSql(QStringLiteral("select %1 from Werte where Geraet=%2 AND bemerkung LIKE "
                                     "%3 ORDER BY Bemerkung"),
                      { e->werteFelder, QString::number(e->geraetId),
                        sqlLikePattern(e->filterWerte) });
    } else {
        sql = fillSql(QStringLiteral("select %1 from Werte where Geraet=%2 ORDER BY Bemerkung"),
                      { e->werteFelder, QString::number(e->geraetId) });
    }
    setQuery(sql, QSqlDatabase::database(QStringLiteral("Korvat")));
}

void WerteModel::setQuery(const QString &sql, const QSqlDatabase &db)
{
    EditableSqlQueryModel::setQuery(sql, db);
    clearRowCaches();
    // Column positions depend on the configured field list, so they are looked up again for each
    // query. These are the columns whose value a derived row gets from its source or attachment;
    // vonQuelleGesperrt locks them and data greys them.
    specialColumns.clear();
    for (const char *name : { "TW", "PW", "QN", "BEMERKUNG", "BILDID" }) {
        const int column = fieldIndex(QString::fromLatin1(name));
        if (column != -1)
            specialColumns.insert(column);
    }
}

void WerteModel::refresh()
{
    clearRowCaches();
    // The caches are emptied first, so that whatever reads the model during the reload finds no
    // old entries.
    EditableSqlQueryModel::refresh();
}

// Returns the WerteId of the source row, or 0 for a row without one, for the extra line and after
// a failed read.
int WerteModel::bemerkungId(int row) const
{
    const auto cached = bemerkungIds.constFind(row);
    if (cached != bemerkungIds.constEnd())
        return cached.value();
    int value = 0;
    if (isQueryRow(row)) {
        const int column = fieldIndex(QStringLiteral("BEMERKUNGID"));
        // Column 0 holds WerteId, so a valid position starts at 1. If the list lacks the field,
        // the value is read by a statement of its own.
        if (column >= 1) {
            value = queryValue(row, column).toInt();
        } else {
            QSqlQuery query(database());
            if (query.exec(fillSql(QStringLiteral("SELECT BEMERKUNGID FROM Werte WHERE WerteId=%1"),
                                   { QString::number(werteId(row)) }))
                && query.next())
                value = query.value(0).toInt();
        }
    }
    // A 0 is stored too: rows without a source are the ones asked about at each repaint, and they
    // should not cost a statement every time.
    bemerkungIds.insert(row, value);
    return value;
}

bool WerteModel::hasBemerkung(int row) const
{
    return bemerkungId(row) > 0;
}

// Fills two caches at once: the yes or no for the row, and in nhfVarianten one pair of WerteId and
// AUSATZRINGEID per derived row. aufAbgeleiteteUebertragen reads those pairs and must therefore
// call this first.
bool WerteModel::hasNhfVarianten(int row) const
{
    const auto cached = hasNhfVariantenCache.constFind(row);
    if (cached != hasNhfVariantenCache.constEnd())
        return cached.value();
    // The answer starts as no and turns to yes with the first derived row found, so a failed
    // statement or the extra line leaves it at no.
    hasNhfVariantenCache.insert(row, false);
    if (!isQueryRow(row))
        return false;
    const int id = werteId(row);
    // Without an index on BEMERKUNGID the statement scans the whole table:
    // the notes of the last pass answer alike while they are valid.
    if (id > 0 && m_ableitungen && m_ableitungen->gueltig(database())) {
        const QList<QPair<int, int>> abgeleitete = m_ableitungen->abgeleitete(id);
        for (const QPair<int, int> &abgeleitet : abgeleitete) {
            nhfVarianten.insert(row, abgeleitet);
            hasNhfVariantenCache.insert(row, true);
        }
        return hasNhfVariantenCache.value(row);
    }
    QSqlQuery query(database());
    if (query.exec(fillSql(QStringLiteral("SELECT WerteId, AUSATZRINGEID FROM Werte WHERE "
                                          "BEMERKUNGID=%1"),
                           { QString::number(id) }))) {
        while (query.next()) {
            nhfVarianten.insert(row, qMakePair(query.value(0).toInt(), query.value(1).toInt()));
            hasNhfVariantenCache.insert(row, true);
        }
    }
    return hasNhfVariantenCache.value(row);
}

// The notes are only read here. Without them, or once they are no longer valid, hasNhfVarianten
// asks the database. Answers already cached stay until the next clearRowCaches.
void WerteModel::setAbleitungen(std::shared_ptr<const Ableitungen> ableitungen)
{
    m_ableitungen = std::move(ableitungen);
}

// Returns -1 when there is no record or the read failed, whereas an empty field gives 0.
// vonQuelleGesperrt uses the difference to stop early.
int WerteModel::ausatzringeId(int row) const
{
    const auto cached = ausatzringeIds.constFind(row);
    if (cached != ausatzringeIds.constEnd())
        return cached.value();
    ausatzringeIds.insert(row, -1);
    if (!isQueryRow(row))
        return -1;
    QSqlQuery query(database());
    if (query.exec(fillSql(QStringLiteral("SELECT AUSATZRINGEID FROM Werte WHERE WerteId=%1"),
                           { QString::number(werteId(row)) }))
        && query.next())
        ausatzringeIds.insert(row, query.value(0).toInt());
    return ausatzringeIds.value(row);
}

QVariant WerteModel::data(const QModelIndex &index, int role) const
{
    if (!index.isValid() || index.row() < 0 || index.column() < 0 || index.model() != this)
        return QVariant();
    // Fetched for every role, since most branches fall back to it when their special case does not
    // apply.
    const QVariant base = EditableSqlQueryModel::data(index, role);
    const int row = index.row();
    const int column = index.column();
    Einstellungen *e = Einstellungen::instance();

    switch (role) {
    case Qt::DisplayRole: {
        const int dinplusSpalte = dinplusColumn();
        if (dinplusSpalte >= 0 && column == dinplusSpalte) {
            // A flag written since the last query goes before the queried value, because
            // setDinplus does not reload the table. Code that needs the flag itself must call
            // dinplus(), as the display value is a cross or an empty text.
            const bool an = dinplusFlags.contains(row) ? dinplusFlags.value(row) : base.toBool();
            return an ? QStringLiteral("\u00D7") : QString();
        }
        return base;
    }
    case ContextMenuRole: {
        if (!isQueryRow(row))
            return base;
        // The part after the first # is the name of a method of this class. Renaming a method
        // means changing the entry as well, and a translation has to keep the parts after the
        // label.
        QStringList entries;
        if (isInCurrentGroup(index))
            entries << tr("Von der Gruppe entfernen#removeFromGroup");
        entries << tr("Kenndaten DUPLIZIEREN#datenDuplizieren#%1").arg(4)
                << tr("Kenndaten KOPIEREN#datenKopieren#%1").arg(1)
                << tr("Kenndaten LÖSCHEN#datenLoeschen#%1").arg(3);
        // Offered only on rows without a source, so that the menu does not lead to a derived row
        // becoming a source itself.
        if (!e->einzelHerstellerModus && !hasBemerkung(row))
            entries << tr("Diese Kenndaten für eine NHF verwenden#ausDatenVererben");
        // Offered on every row once a source is chosen, the source row too
        // (deriving skips it), so that a selection including it keeps the entry.
        if (!e->einzelHerstellerModus && e->nhfQuelleWerteId > 0)
            entries << tr("Auswahl der NHF#datenVererben##1");
        return entries;
    }
    case Qt::ToolTipRole:
        // fieldIndex yields -1 for a field missing from the query. No column that got past the
        // check above equals it, so the branch is then simply skipped.
        if (column == fieldIndex(QStringLiteral("BILDID"))) {
            return QStringLiteral("<html><img src='%1/Bild%2_scaled.png'></html>")
                    .arg(e->bilderPfad, QString::number(queryValue(row, column).toInt()));
        }
        // Lists the pictures used by all rows of the same category across the whole table, not
        // just this appliance, for example "3,7,12".
        if (column == fieldIndex(QStringLiteral("OPT_KAT"))) {
            QStringList bilder;
            QSqlQuery query(database());
            if (query.exec(fillSql(QStringLiteral("select distinct BildId from Werte where "
                                                  "Opt_Kat=%1 ORDER BY BildId;"),
                                   { QString::number(queryValue(row, column).toInt()) }))) {
                while (query.next())
                    bilder << query.value(0).toString();
            }
            return bilder.join(QLatin1Char(','));
        }
        if (column == 2)
            return queryValue(row, 0).toString();
        return base;
    case Qt::DecorationRole: {
        if (column != fieldIndex(QStringLiteral("BILDID")))
            return base;
        const int nummer = data(index, Qt::EditRole).toInt();
        // Painting asks for this role again and again. Remembering the numbers without a picture
        // avoids a fresh attempt to load it each time.
        if (fehlendeBilder.contains(nummer))
            return base;
        // The key contains the file name and the prefix sets the small copy apart from other
        // entries in the application-wide pixmap cache.
        const QString key = QStringLiteral("Bild22:") + BilderPopupWidget::bildDatei(nummer);
        QPixmap klein;
        if (QPixmapCache::find(key, &klein))
            return klein;
        const QPixmap bild = BilderPopupWidget::bild(nummer);
        if (bild.isNull()) {
            fehlendeBilder.insert(nummer);
            return base;
        }
        klein = bild.scaledToHeight(22, Qt::SmoothTransformation);
        QPixmapCache::insert(key, klein);
        return klein;
    }
    case Qt::SizeHintRole:
        // The height matches the 22 pixels to which the small pictures are scaled above.
        if (column == fieldIndex(QStringLiteral("BILDID")))
            return QSize(80, 22);
        return base;
    case Qt::BackgroundRole:
        if (!hasBemerkung(row))
            return base;
        if (specialColumns.contains(column))
            return QColor(Qt::lightGray);
        // These two are grey only when the attachment fixes their value. Asking flags() keeps the
        // colour in line with what can really be edited.
        if ((column == fieldIndex(QStringLiteral("DHNHF"))
             || column == fieldIndex(QStringLiteral("StutzenListe")))
            && !(flags(index) & Qt::ItemIsEditable))
            return QColor(Qt::lightGray);
        return base;
    default:
        return base;
    }
}

// The picture and the two link ids cannot be typed in. setData still accepts a picture number,
// which getBildIdFromItem depends on.
Qt::ItemFlags WerteModel::flags(const QModelIndex &index) const
{
    Qt::ItemFlags result = EditableSqlQueryModel::flags(index);
    if (!index.isValid())
        return result;
    const int column = index.column();
    if (column == fieldIndex(QStringLiteral("BILDID"))
        || column == fieldIndex(QStringLiteral("BEMERKUNGID"))
        || column == fieldIndex(QStringLiteral("AUSATZRINGEID")))
        result &= ~Qt::ItemIsEditable;
    if (vonQuelleGesperrt(index))
        result &= ~Qt::ItemIsEditable;
    return result;
}

// Decides for both flags and setData whether a cell of a derived row is closed. The special
// columns are closed in each derived row; DHNHF and StutzenListe only if the attachment brings its
// own value. An attachment with DHNHF 150 closes that cell, one with 0 leaves it open.
bool WerteModel::vonQuelleGesperrt(const QModelIndex &index) const
{
    if (!hasBemerkung(index.row()))
        return false;
    if (specialColumns.contains(index.column()))
        return true;
    const int aufsatz = ausatzringeId(index.row());
    const Einstellungen *e = Einstellungen::instance();
    // Without a known attachment there is no value that could take precedence, so the cell stays
    // open.
    if (aufsatz < 0 || !e->aufsatzCache.contains(aufsatz))
        return false;
    const QString name = columnName(index);
    if (name == QLatin1String("DHNHF"))
        return e->aufsatzWert(aufsatz, QStringLiteral("DHNHF")).toDouble() > 0;
    if (name == QLatin1String("STUTZENLISTE"))
        return !e->aufsatzWert(aufsatz, QStringLiteral("StutzenListe")).toString().trimmed().isEmpty();
    return false;
}

bool WerteModel::isInCurrentGroup(const QModelIndex &index) const
{
    if (!index.isValid())
        return false;
    bool ok = false;
    // Going through the text makes the extra line fail the conversion; a direct toInt would give
    // it the id 0.
    const int id = queryValue(index.row(), 0).toString().toInt(&ok);
    return ok && idListContains(currentGroup, id);
}

QStringList WerteModel::mimeTypes() const
{
    return EditableSqlQueryModel::mimeTypes()
            << QStringLiteral("text/csv") << QStringLiteral("dbtable/id");
}

QMimeData *WerteModel::mimeData(const QModelIndexList &indexes) const
{
    QMimeData *mime = EditableSqlQueryModel::mimeData(indexes);
    if (!mime || indexes.isEmpty())
        return mime;
    // Adds one id per index, so a row with several selected cells is listed as often as it has
    // cells in the selection.
    QStringList ids;
    for (const QModelIndex &index : indexes)
        ids << data(this->index(index.row(), 0), Qt::DisplayRole).toString();
    mime->setData(QStringLiteral("text/csv"), ids.join(QLatin1Char('#')).toLatin1());
    return mime;
}

// The flag as last written, else the queried value; false when the query has no such column.
bool WerteModel::dinplus(int row) const
{
    const auto flag = dinplusFlags.constFind(row);
    if (flag != dinplusFlags.constEnd())
        return flag.value();
    const int column = dinplusColumn();
    if (column < 0)
        return false;
    return queryValue(row, column).toBool();
}

// Writes to the database only. The callers enter the flag in dinplusFlags after success, so the
// display never runs ahead of the table.
bool WerteModel::dinplusSchreiben(int row, bool on)
{
    const QString sql = fillSql(QStringLiteral("UPDATE werte SET dinplus=%1 WHERE werteid=%2"),
                                { QString::number(on ? 1 : 0),
                                  QString::number(data(index(row, 0), Qt::DisplayRole).toInt()) });
    return writeAndJournal(sql);
}

void WerteModel::setDinplusAll(bool on)
{
    const int rows = queryRowCount();
    for (int row = 0; row < rows; ++row) {
        // A flag that the database refused is not shown as set; the remaining
        // rows would fail alike, so one report is enough.
        if (!dinplusSchreiben(row, on))
            break;
        dinplusFlags.insert(row, on);
    }
    // Signalled after an early stop too, because the rows before the refused one have changed. The
    // row check avoids an index with row -1.
    const int column = dinplusColumn();
    if (rowCount() > 0 && column >= 0)
        emit dataChanged(index(0, column), index(rowCount() - 1, column));
}

void WerteModel::setDinplus(int row, bool on)
{
    // The range is tested before the write, so the extra line never reaches the database.
    if (row < 0 || row >= queryRowCount() || !dinplusSchreiben(row, on))
        return;
    dinplusFlags.insert(row, on);
    const int column = dinplusColumn();
    if (column >= 0)
        emit dataChanged(index(row, column), index(row, column));
}

// An empty list counts as all set, while isDinplusAny returns false for it.
bool WerteModel::isDinplusAll() const
{
    const int rows = queryRowCount();
    for (int row = 0; row < rows; ++row) {
        if (!dinplus(row))
            return false;
    }
    return true;
}

bool WerteModel::isDinplusAny() const
{
    const int rows = queryRowCount();
    for (int row = 0; row < rows; ++row) {
        if (dinplus(row))
            return true;
    }
    return false;
}

bool WerteModel::setData(const QModelIndex &index, const QVariant &value, int role)
{
    if (!index.isValid() || index.model() != this || index.row() >= rowCount())
        return false;
    // A value entered in the extra line becomes a new record and takes none of the steps below.
    if (!isQueryRow(index.row()))
        return neuerDatensatz(index, value);
    // Locked for drops and record forms too, not only for the table's editor:
    // the value is carried over from the source row.
    if (vonQuelleGesperrt(index))
        return false;

    // The derived rows are looked up before the cell is written: the cell
    // changes none of them, but its write would outdate the notes of the
    // last pass over Werte, and the database would be scanned once more. An
    // unchanged value writes nothing and needs none of them.
    if (wirdUebertragen(columnName(index)) && value != data(index, role))
        hasNhfVarianten(index.row());
    // The cell, its entry date and the derived rows: one commit, all or nothing.
    beginChange();
    const bool geschrieben = zelleSchreiben(index, value, role);
    // endChange has to stand first: the other way round, a failed cell would skip it and leave the
    // change open.
    return endChange() && geschrieben;
}

// Each step needs the one before it: the model must accept the value and the database must store
// it before the date and the derived rows follow.
bool WerteModel::zelleSchreiben(const QModelIndex &index, const QVariant &value, int role)
{
    if (!EditableSqlQueryModel::setData(index, value, role))
        return false;
    if (!writeCell(QStringLiteral("werte"), QStringLiteral("werteid"), werteId(index.row()), index,
                   value))
        return false;
    if (Einstellungen::instance()->erfassdatumAuto)
        erfassdatumSetzen(index, role);
    aufAbgeleiteteUebertragen(index, value, role);
    return true;
}

bool WerteModel::neuerDatensatz(const QModelIndex &index, const QVariant &value)
{
    // Leaving the empty line without a value must not create a record.
    if (value.isNull())
        return false;
    Einstellungen *e = Einstellungen::instance();
    const int id = e->freieId(QStringLiteral("Werte"), QStringLiteral("WerteId"), database());
    qDebug() << "Werte " << id;
    if (id < 0)
        return false;
    // The new row starts with the edited column, the appliance, today's date and its id; the other
    // columns are left to the table's defaults.
    const QString sql =
            fillSql(QStringLiteral("INSERT INTO werte (%1, Geraet, ERFASSDAT, WerteId) "
                                   "VALUES (%2,%3,%4,%5)"),
                    { columnName(index), sqlQuote(value.toString()), QString::number(e->geraetId),
                      sqlQuote(heute()), QString::number(id) });
    const bool ok = writeAndJournal(sql, index);
    if (!ok)
        return false;
    // The list is sorted by Bemerkung, so the new row may land between others and shift their row
    // numbers.
    refresh();
    return true;
}

void WerteModel::erfassdatumSetzen(const QModelIndex &index, int role)
{
    const int datumSpalte = fieldIndex(QStringLiteral("ERFASSDAT"));
    // Keeps a date the user has just typed, and also ends the recursion, since the setData call
    // below comes back here with the date column.
    if (datumSpalte == index.column())
        return;
    if (datumSpalte >= 0) {
        // A full edit of the date cell: written only when it changes, and
        // carried over to the derived rows like any plain column.
        setData(this->index(index.row(), datumSpalte), heute(), role);
        return;
    }
    // The query does not contain the date column, so there is no cell to edit and the statement
    // writes this row directly.
    const QString sql = fillSql(QStringLiteral("UPDATE Werte SET ERFASSDAT=%1 WHERE WerteId=%2"),
                                { sqlQuote(heute()), QString::number(werteId(index.row())) });
    writeAndJournal(sql);
}

// Carries an edit on in one of three ways. A plain column goes to all derived rows with one
// statement. TW, PW and QN are written row by row as source value plus the attachment's delta.
// DHNHF and STUTZENLISTE also go row by row, but skip rows whose attachment sets its own value.
void WerteModel::aufAbgeleiteteUebertragen(const QModelIndex &index, const QVariant &value,
                                           int role)
{
    const QString name = columnName(index);
    if (!wirdUebertragen(name))
        return;
    const int row = index.row();
    if (!hasNhfVarianten(row))
        return;
    const int id = werteId(row);
    const int column = index.column();
    const QString text = value.toString();
    Einstellungen *e = Einstellungen::instance();
    const bool verschoben = !deltaSpalte(name).isEmpty();
    // A shifted value is a sum: from a text that is no number it would be
    // the bare delta.
    bool istZahl = false;
    text.toDouble(&istZahl);
    if (verschoben && !value.isNull() && !istZahl)
        return;
    const bool festlegbar = name == QLatin1String("DHNHF") || name == QLatin1String("STUTZENLISTE");

    if (!verschoben && !festlegbar && !specialColumns.contains(column)) {
        // Also reaches derived rows that belong to other appliances and are not in this list.
        const QString sql = fillSql(QStringLiteral("UPDATE werte SET %1=%2 WHERE BEMERKUNGID=%3"),
                                    { name, sqlLiteral(value), QString::number(id) });
        const bool ok = writeAndJournal(sql);
        if (!ok)
            return;
        const int rows = queryRowCount();
        // The database is already up to date, so only the shown cells follow. The base method is
        // called because this class's setData would refuse locked cells and write each row again.
        for (int r = 0; r < rows; ++r) {
            if (r != row && bemerkungId(r) == id)
                EditableSqlQueryModel::setData(this->index(r, column), value, role);
        }
        return;
    }
    if (!verschoben && !festlegbar)
        return;

    // In the order the database listed them (the multi-map yields the newest first).
    QList<QPair<int, int>> abgeleitete = nhfVarianten.values(row);
    std::reverse(abgeleitete.begin(), abgeleitete.end());
    // The rows of each id, read once rather than once per derived row.
    QHash<int, QVector<int>> zeilenVon;
    const int rows = queryRowCount();
    for (int r = 0; r < rows; ++r)
        zeilenVon[werteId(r)].append(r);
    for (const QPair<int, int> &abgeleitet : qAsConst(abgeleitete)) {
        const int w = abgeleitet.first;
        const int aufsatz = abgeleitet.second;
        // An attachment that is not in the cache gives neither a delta nor a value of its own, so
        // its row keeps what it has.
        if (w == id || !e->aufsatzCache.contains(aufsatz))
            continue;
        // A cleared source value clears the derived one too, rather than
        // leaving the bare delta as if the source had been 0.
        QVariant wert = value;
        if (verschoben) {
            const double delta = e->aufsatzWert(aufsatz, deltaSpalte(name)).toDouble();
            // A source value of 160 with a delta of -10 gives "150". With a delta of 0 the value
            // is passed on exactly as entered, without being reformatted.
            if (delta != 0 && !value.isNull())
                wert = summenText(text.toDouble() + delta);
        } else if (name == QLatin1String("DHNHF")) {
            // The attachment's own diameter takes precedence, so a change in the source must not
            // replace it.
            if (e->aufsatzWert(aufsatz, QStringLiteral("DHNHF")).toDouble() > 0)
                continue;
        } else if (!e->aufsatzWert(aufsatz, QStringLiteral("StutzenListe"))
                            .toString()
                            .trimmed()
                            .isEmpty()) {
            continue;
        }
        const QString sql = fillSql(QStringLiteral("UPDATE Werte SET  %1=%2 WHERE WerteId=%3"),
                                    { name, sqlLiteral(wert), QString::number(w) });
        if (!writeAndJournal(sql))
            return;
        for (int r : zeilenVon.value(w))
            EditableSqlQueryModel::setData(this->index(r, column), wert, role);
    }
}

// Copies no data yet; it only remembers the ids, for example "17#23". A selection without records
// clears the earlier choice.
void WerteModel::datenKopieren(QList<int> rows)
{
    QStringList ids;
    for (int row : qAsConst(rows)) {
        if (isQueryRow(row))
            ids << queryValue(row, 0).toString();
    }
    Einstellungen::instance()->kopierteWerte = ids.join(QLatin1Char('#'));
}

// The row numbers stay valid throughout the loop because the reload waits until its end. It also
// runs after an early stop, so that the copies made so far appear.
void WerteModel::datenDuplizieren(QList<int> rows)
{
    for (int row : qAsConst(rows)) {
        if (!isQueryRow(row))
            continue;
        bool failed = false;
        const int neueId = duplicateRecord(QStringLiteral("Werte"), QStringLiteral("WerteId"),
                                           werteId(row), failed);
        // A reported failure ends the whole run, whereas a negative id without one only skips this
        // row.
        if (failed)
            break;
        if (neueId < 0)
            continue;
        const QString sql = fillSql(QStringLiteral("UPDATE Werte SET ERFASSDAT=%1 WHERE "
                                                   "WerteId=%2"),
                                    { sqlQuote(heute()), QString::number(neueId) });
        if (!writeAndJournal(sql))
            break;
    }
    refresh();
}

void WerteModel::datenLoeschen(QList<int> rows)
{
    deleteRecords(QStringLiteral("Werte"), QStringLiteral("WerteId"), rows);
}

// Changes only the group's id list, not the database: taking 17 out of "5#17#23" leaves "5#23".
// The views are told per row, but the new group is announced once at the end.
void WerteModel::removeFromGroup(QList<int> rows)
{
    for (int row : qAsConst(rows)) {
        if (row < 0 || row >= rowCount())
            continue;
        const QString id = data(index(row, 0), Qt::DisplayRole).toString();
        QStringList members = currentGroup.split(QLatin1Char('#'), Qt::SkipEmptyParts);
        members.removeAll(id);
        currentGroup = members.join(QLatin1Char('#'));
        emit dataChanged(index(row, 0), index(row, columnCount() - 1));
    }
    emit currentGroupChangedTo(currentGroup);
}

void WerteModel::ausDatenVererben(QList<int> rows)
{
    if (rows.isEmpty())
        return;
    // Only the first selected row counts. The extra line stores 0, which datenVererben takes as no
    // source chosen.
    Einstellungen::instance()->nhfQuelleWerteId = werteId(rows.first());
}

// Makes the first selected row a derived row of the remembered source in two steps: a copy of the
// source's columns, then one statement with the attachment's values and the link. The order
// matters, because the copy also brings over Bemerkung, TW, PW, QN and BildId, which the second
// step must replace.
void WerteModel::datenVererben(QList<int> rows)
{
    Einstellungen *e = Einstellungen::instance();
    const int quelle = e->nhfQuelleWerteId;
    if (quelle < 1 || rows.isEmpty())
        return;
    const int ziel = werteId(rows.first());
    // A row derived from itself would overwrite its own values and shift
    // them again at every later edit.
    if (ziel < 1 || ziel == quelle)
        return;
    // Reads all columns of the table, so fields that the current list does not show are copied as
    // well.
    QSqlQuery quellZeile(database());
    if (!e->aufsatzCache.contains(e->aufsatzId)
        || !quellZeile.exec(fillSql(QStringLiteral("SELECT * FROM Werte WHERE WerteId=%1"),
                                    { QString::number(quelle) }))
        || !quellZeile.next())
        return;

    const QSqlRecord record = quellZeile.record();
    for (int i = 0; i < record.count(); ++i) {
        const QString spalte = record.fieldName(i);
        if (istVerknuepfungsSpalte(spalte))
            continue;
        // NULL stays NULL: the derived row holds what its source holds.
        const QString sql = fillSql(QStringLiteral("UPDATE Werte SET %1=%2 WHERE WerteId=%3"),
                                    { spalte, sqlLiteral(record.value(i)), QString::number(ziel) });
        // A half-copied row is reported once; nothing further is written.
        if (!writeAndJournal(sql))
            return;
    }

    const int aufsatz = e->aufsatzId;
    // Holds only what the attachment really sets. Without an entry here the value just copied from
    // the source remains.
    QStringList extras;
    const QVariant dhnhf = e->aufsatzWert(aufsatz, QStringLiteral("DHNHF"));
    if (dhnhf.toDouble() > 0)
        extras << fillSql(QStringLiteral("DHNHF=%1"), { sqlNumber(dhnhf) });
    const QString stutzen =
            e->aufsatzWert(aufsatz, QStringLiteral("StutzenListe")).toString().trimmed();
    if (!stutzen.isEmpty())
        extras << fillSql(QStringLiteral("StutzenListe=%1"), { sqlQuote(stutzen) });
    QString extra = extras.join(QLatin1Char(','));
    // The comma ties the additions to the fixed assignments in the statement; with nothing to add
    // it would break the syntax.
    if (!extra.isEmpty())
        extra.prepend(QLatin1Char(','));

    // A source without the value gives none, not the bare delta.
    auto summe = [&](const QString &quellSpalte, const QString &deltaSpalte) {
        // Taken from the source's record rather than the target row, so deriving the same row
        // again does not add the delta twice. A PW of 12 with a delta of 3 gives 15.
        const QVariant quellWert = record.value(quellSpalte);
        if (quellWert.isNull())
            return QStringLiteral("NULL");
        return summenText(quellWert.toDouble() + e->aufsatzWert(aufsatz, deltaSpalte).toDouble());
    };
    // BEMERKUNGID and AUSATZRINGEID make the link: from now on the locks apply to this row and
    // edits of the source are carried over to it.
    const QString sql = fillSql(
            QStringLiteral("UPDATE Werte SET Bemerkung=%1,TW=%2,PW=%3,QN=%4,BildId=%5,"
                           "BEMERKUNGID=%6,AUSATZRINGEID=%7 %8 WHERE WerteId=%9"),
            { sqlQuote(e->aufsatzWert(aufsatz, QStringLiteral("Bezeichnung")).toString()),
              summe(QStringLiteral("TW"), QStringLiteral("DeltaTemp")),
              summe(QStringLiteral("PW"), QStringLiteral("DeltaDruck")),
              summe(QStringLiteral("QN"), QStringLiteral("DeltaQN")),
              QString::number(e->aufsatzWert(aufsatz, QStringLiteral("BildId")).toInt()),
              QString::number(quelle), QString::number(aufsatz), extra, QString::number(ziel) });
    if (!writeAndJournal(sql))
        return;
    refresh();
}

bool WerteModel::indexClicked(QModelIndex index, QAbstractItemView *view)
{
    // A derived row shows its attachment's picture, so a click there opens no selection and is
    // handled like any other cell.
    if (index.isValid() && index.column() == fieldIndex(QStringLiteral("BILDID"))
        && !hasBemerkung(index.row())) {
        bildAuswahlOeffnen(index, view);
        return true;
    }
    return EditableSqlQueryModel::indexClicked(index, view);
}

void WerteModel::bildAuswahlOeffnen(const QModelIndex &index, QAbstractItemView *view)
{
    new BilderPopupWidget(index, this, view);
}

void WerteModel::getBildIdFromItem(QListWidgetItem *item)
{
    if (!item)
        return;
    // The point carries a table cell: x is the row and y the column.
    const QPoint zelle = item->data(Qt::UserRole + 1).toPoint();
    setData(index(zelle.x(), zelle.y()), item->text(), Qt::EditRole);
    // Closed last, because the item belongs to the list and its text is still needed for the
    // write.
    if (item->listWidget())
        item->listWidget()->close();
}
