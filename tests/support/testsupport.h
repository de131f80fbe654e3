#pragma once

#include <QByteArray>
#include <QSqlDatabase>
#include <QList>
#include <QString>
#include <QStringList>
#include <QTemporaryDir>

class Einstellungen;
class QAbstractItemModel;

namespace TestSupport {

// Names, locale and settings as the program sets them at start-up, with every
// settings store (user and system scope) redirected into a fresh temporary
// folder, so that no test reads or writes the user's own settings. Call it
// first thing in initTestCase(), before anything touches Einstellungen.
void initEnvironment();

// The folder that holds the redirected settings of this test process.
QString settingsFolder();

// Empties the redirected settings and builds Einstellungen anew from them.
Einstellungen *freshEinstellungen();

// Fresh settings as a start in single-manufacturer mode on one manufacturer.
Einstellungen *freshEinzelHersteller(int herstellerId = 58);

// Closes and removes every database connection, as between two tests.
void closeConnections();

// Creates a fresh copy of the fixture database in its own temporary folder
// and opens it on the connection "Korvat" (replacing an earlier one), with the
// id pool and the attachment cache as an open sets them up. Returns the path.
class FixtureDatabase
{
public:
    FixtureDatabase();
    ~FixtureDatabase();

    QString path() const { return m_path; }
    QString folder() const { return m_dir.path(); }
    QSqlDatabase db() const;
    // Runs one statement; fails the test through a warning when it fails.
    bool exec(const QString &sql) const;
    // The first column of the first row of a query, or an invalid variant.
    QVariant scalar(const QString &sql) const;
    // The journal beside the database, read back as text ("" when missing).
    QString journal() const;

private:
    QTemporaryDir m_dir;
    QString m_path;
};

// The whole content of a file, empty when it cannot be read.
QByteArray dateiLesen(const QString &pfad);

// Writes the file anew with this content (none: an empty file); false when
// that fails.
bool dateiSchreiben(const QString &pfad, const QByteArray &inhalt = QByteArray());

// The record ids (column 0) of a model's rows, the new-record row as 0;
// none for no model.
QList<int> ids(const QAbstractItemModel *model);

// The texts of one column of a model, every row; none for no model.
QStringList texte(const QAbstractItemModel *model, int column);

// The sqlite3 shell this machine has (used to build the fixture).
QString sqliteShell();

} // namespace TestSupport
