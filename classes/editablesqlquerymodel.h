#pragma once

#include <QAbstractItemView>
#include <QHash>
#include <QMap>
#include <QModelIndex>
#include <QPair>
#include <QSqlDatabase>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

// Item-data role under which a table model answers the context-menu entries
// of a row (asked on column 0): a string list, each entry
// "text#slotName#iconNumber#submenuFlag".
enum { ContextMenuRole = Qt::UserRole + 5 };

// The base of every editable table model: a query model that learns the kind
// of each result column (BOOL, number, lookup) from the table's CREATE TABLE
// text, keeps edits as pending values, shows one extra empty row for a new
// record and speaks the drag-and-drop and context-menu protocol of the views.
// It writes nothing itself; subclasses write their SQL through
// writeStatement(), which reports a failing write through writeFailed().
class EditableSqlQueryModel : public QSqlQueryModel
{
    Q_OBJECT

public:
    // The same role as the namespace-scope constant, for qualified use.
    static constexpr int ContextMenuRole = ::ContextMenuRole;

    explicit EditableSqlQueryModel(QObject *parent = nullptr);

    // Sets and runs a statement (see the implementation for the order of the
    // steps); under a global search condition a failing statement leaves the
    // model as it was and only flags the failure in Einstellungen.
    void setQuery(const QString &statement, const QSqlDatabase &db = QSqlDatabase());

    // fieldIndex("XXXDINPLUS").
    int dinplusColumn() const;

    // The connection the model's statement runs on.
    QSqlDatabase database() const;

    // Runs one data-changing statement on the model's connection. When it
    // fails (also when it holds a NUL character, which no journal could
    // replay, or when mustChangeRow is set and it changed no row), the pending
    // edit of index (if valid) is dropped so that the cell shows its stored
    // value again, and writeFailed carries the reason. Inside a change (see
    // beginChange) the failure is reported once by endChange instead, and
    // nothing further runs. Journals nothing. Returns whether it succeeded.
    bool writeStatement(const QString &sql, const QModelIndex &index = QModelIndex(),
                        bool mustChangeRow = false);
    // writeStatement(), then, only when it succeeded, the statement into the
    // change journal (inside a change: once the change is committed).
    bool writeAndJournal(const QString &sql, const QModelIndex &index = QModelIndex(),
                         bool mustChangeRow = false);

    // Rows of the query itself, without the new-record row.
    int queryRowCount() const;
    // Whether row is the extra row for a new record (exists only while
    // rowCount() is larger than the query's rows; always the last row).
    bool isNewRecordRow(int row) const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value,
                 int role = Qt::EditRole) override;
    QVariant headerData(int section, Qt::Orientation orientation,
                        int role = Qt::DisplayRole) const override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    // Runs the stored statement again; kinds and lookup maps stay.
    virtual void refresh();
    virtual void setCurrentGroup(const QString &group);
    virtual bool isInCurrentGroup(const QModelIndex &index) const;
    // Position of a result column, the name compared without regard to case;
    // -1 when the statement does not select it.
    virtual int fieldIndex(const QString &name) const;
    virtual bool isNumberColumn(const QModelIndex &index) const;
    virtual bool isBoolColumn(const QModelIndex &index) const;
    virtual bool isLookupColumn(const QModelIndex &index) const;
    // Upper-cased result column name; empty for an invalid index.
    virtual QString columnName(const QModelIndex &index) const;

    // Encodes values in the "text/plain" drag format: a count, then one
    // string per value (a null value as a null string).
    static QByteArray encodeValues(const QStringList &values);
    // Reads the "text/plain" drag format; stops at the first string that
    // does not read cleanly and does not take it.
    static QStringList decodeValues(const QByteArray &bytes);

public slots:
    // Called by the views by name on clicks: toggles a BOOL cell between 0
    // and 1 and answers true; any other cell is left alone (false).
    virtual bool indexClicked(QModelIndex index, QAbstractItemView *view);

signals:
    void currentGroupChangedTo(QString group);
    void saveSelection();
    void loadSelection();
    // A data-changing statement failed; message is the database's error.
    void writeFailed(const QString &message);

public:
    QString currentGroup;
    QStringList columns;
    QStringList boolColumns;
    QStringList numberColumns;
    QStringList lookupColumns;
    QMap<QPair<int, int>, QVariant> pendingEdits;
    QMap<QString, QMap<int, QString>> lookupMaps;
    QString sql;
    QString connectionName;

protected:
    // The record id of a row: the stored value of column 0, whatever edit is
    // pending there; 0 outside the query rows.
    int storedId(int row) const;
    // The stored ids of those of the rows that are query rows, in their order.
    QList<int> storedIds(const QList<int> &rows) const;
    // Writes the edit of a stored record's cell, "UPDATE table SET
    // <column>=<value> WHERE idColumn=id", through writeAndJournal(); an
    // UPDATE that finds no row (the record was deleted meanwhile) fails.
    bool writeCell(const QString &table, const QString &idColumn, int id,
                   const QModelIndex &index, const QVariant &value);
    // Duplicates the records of the query rows among rows, then reads anew;
    // stops at the first copy that fails and reports it.
    void duplicateRecords(const QString &table, const QString &idColumn,
                          const QList<int> &rows);
    // Deletes the records of the query rows among rows, each statement
    // journaled once it has run, then reads anew; stops at the first failure.
    void deleteRecords(const QString &table, const QString &idColumn, const QList<int> &rows);
    // Runs a statement of a record operation and journals it once it has
    // run; a failure is reported through writeFailed. Returns success.
    bool runAndJournal(const QString &statement);
    // Einstellungen::datensatzDuplizieren(): the id of the copy, or -1. A
    // failure sets failed and is reported through writeFailed; a record that
    // no longer exists gives -1 alone.
    int duplicateRecord(const QString &table, const QString &idColumn, int id, bool &failed);
    // Copies every value row of appliance source to appliance target: a new
    // WerteId each, today's entry date and no source or attachment link.
    // Returns false at the first statement that failed (reported).
    bool copyValueRows(int source, int target);

    // A change of several statements that goes into the database as one
    // transaction: all or nothing. Between beginChange and endChange the
    // statements of writeStatement/writeAndJournal run inside it and stop at
    // the first failure; endChange commits and journals them, or rolls back,
    // restores the pending edits of before the change and reports the
    // failure once through writeFailed. Changes nest; the outermost one counts.
    void beginChange();
    bool endChange();

    // The value a drop puts into the cell: for a number column a number (a
    // decimal comma read as a point; an empty text clears the cell), an
    // invalid variant when the text is no number; otherwise the text.
    QVariant droppedValue(const QModelIndex &index, const QString &text) const;

private:
    void reportFailure(const QString &message, const QModelIndex &index);
    // Column names from the record of the statement's own run; kinds from
    // the declarations of the tables it reads.
    void readColumnKinds(const QString &statement, const QSqlRecord &record,
                         const QSqlDatabase &db);
    // The kind of each result column and the columns of the names asked
    // for, noted from the lists above until they change: every painted or
    // measured cell asks for them several times.
    void noteColumnKinds() const;
    bool columnHasKind(const QModelIndex &index, quint8 kind) const;
    void setQueryWithAllRows(const QSqlQuery &run);
    QVariant cellValue(const QModelIndex &index) const;

    int changeDepth = 0;
    bool changeInTransaction = false;
    QString changeError;
    QStringList changeJournal;
    QMap<QPair<int, int>, QVariant> editsBeforeChange;
    enum ColumnKind : quint8 { BoolKind = 1, NumberKind = 2, LookupKind = 4 };
    // The lists the notes were taken from; unchanged copies share their data,
    // so comparing them costs next to nothing.
    mutable QStringList notedColumns;
    mutable QStringList notedBool;
    mutable QStringList notedNumber;
    mutable QStringList notedLookup;
    mutable QVector<quint8> columnKinds;
    mutable QHash<QString, int> columnNumbers;
};
