#pragma once

#include <QSqlError>
#include <QSqlRecord>
#include <QSqlResult>
#include <QVariant>
#include <QVector>

class QSqlDatabase;
class QSqlQuery;
struct sqlite3;
struct sqlite3_stmt;

// The rows of a statement on a Qt SQLite connection, read at once through
// the SQLite library and given out as the toolkit's own SQLite result gives
// them: the same values of the same types, the same record, the same errors.
// The toolkit's result has SQLite turn every text into UTF-16 one character
// at a time, which costs a long list more than reading its rows; this one
// takes texts as SQLite stores them. For the lists, which keep all their
// rows anyway; the statement is done and closed once it has run.
class SqliteErgebnis : public QSqlResult
{
public:
    // A query on this result for a SQLite connection, else the driver's own.
    static QSqlQuery abfrage(const QSqlDatabase &db);

    SqliteErgebnis(const QSqlDriver *driver, sqlite3 *handle);

protected:
    bool reset(const QString &sql) override;
    bool fetch(int row) override;
    bool fetchFirst() override;
    bool fetchLast() override;
    QVariant data(int column) override;
    bool isNull(int column) override;
    int size() override;
    int numRowsAffected() override;
    QSqlRecord record() const override;
    QVariant lastInsertId() const override;
    QVariant handle() const override;

private:
    bool fehler(const char *beschreibung, int code, QSqlError::ErrorType typ);
    void zeilenFehler(sqlite3_stmt *stmt, int schritt);
    void spaltenLesen(sqlite3_stmt *stmt, bool ohneZeilen);
    void zeileLesen(sqlite3_stmt *stmt);

    sqlite3 *m_handle;
    QSqlRecord m_record;
    QSqlError m_spaeterFehler;
    QVector<QVariant> m_werte;
    int m_spalten = 0;
    int m_zeilen = 0;
};
