/*
 * Gives tests a private SQLite database and private settings. initEnvironment() redirects
 * QSettings into a temporary folder and has to run before the first Einstellungen object is built,
 * since freshEinstellungen() only empties that folder and rebuilds the object. Each
 * FixtureDatabase copies one template file, built on first use, and puts its copy on the shared
 * connection name Korvat, so db() reaches just one fixture at a time.
 */
#include "testsupport.h"

#include "einstellungen.h"

#include <QAbstractItemModel>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QLocale>
#include <QProcess>
#include <QSettings>
#include <QSqlError>
#include <QSqlQuery>
#include <QStandardPaths>
#include <QtTest>

namespace TestSupport {

namespace {

QTemporaryDir &settingsDir()
{
    static QTemporaryDir dir;
    return dir;
}

// The fixture is built once per test process with the sqlite3 shell; every
// test then gets its own copy of that file.
QString fixtureTemplate()
{
    static QTemporaryDir dir;
    static QString path;
    if (path.isEmpty()) {
        const QString target = dir.filePath(QStringLiteral("fixture.glo"));
        QProcess shell;
        shell.setStandardInputFile(QStringLiteral(FIXTURE_SQL));
        shell.start(sqliteShell(), { target });
        // The shell reads the SQL from standard input and gets 30 seconds. The path is set only
        // after exit code 0, so a half-built file is not handed out.
        if (!shell.waitForFinished(30000) || shell.exitCode() != 0)
            qFatal("Building the fixture database failed: %s",
                   shell.readAllStandardError().constData());
        path = target;
    }
    return path;
}

} // namespace

QString sqliteShell()
{
    const QString found = QStandardPaths::findExecutable(QStringLiteral("sqlite3"));
    return found.isEmpty() ? QStringLiteral("sqlite3") : found;
}

void initEnvironment()
{
    QLocale::setDefault(QLocale::c());
    QCoreApplication::setApplicationName(QStringLiteral("KorvatQuenlor"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tirso"));
    const QString folder = settingsDir().path();
    // Two formats times two scopes give four redirects; setPath() affects only QSettings objects
    // created afterwards.
    for (auto format : { QSettings::NativeFormat, QSettings::IniFormat }) {
        QSettings::setPath(format, QSettings::UserScope, folder + QStringLiteral("/user"));
        QSettings::setPath(format, QSettings::SystemScope, folder + QStringLiteral("/system"));
    }
}

QString settingsFolder()
{
    return settingsDir().path();
}

Einstellungen *freshEinstellungen()
{
    // Pointers from earlier instance() calls dangle after this. The folders are emptied between
    // the delete and the rebuild, so the new object finds no stored values there.
    delete Einstellungen::instance();
    QDir(settingsFolder() + QStringLiteral("/user")).removeRecursively();
    QDir(settingsFolder() + QStringLiteral("/system")).removeRecursively();
    return Einstellungen::instance();
}

Einstellungen *freshEinzelHersteller(int herstellerId)
{
    Einstellungen *e = freshEinstellungen();
    e->einzelHerstellerModus = true;
    e->herstellerId = herstellerId;
    return e;
}

QByteArray dateiLesen(const QString &pfad)
{
    QFile file(pfad);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool dateiSchreiben(const QString &pfad, const QByteArray &inhalt)
{
    QFile file(pfad);
    // A short write counts as failure; empty content writes 0 of 0 bytes and succeeds.
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate)
            && file.write(inhalt) == inhalt.size();
}

QList<int> ids(const QAbstractItemModel *model)
{
    QList<int> result;
    for (int row = 0; model && row < model->rowCount(); ++row)
        result.append(model->index(row, 0).data().toInt());
    return result;
}

QStringList texte(const QAbstractItemModel *model, int column)
{
    QStringList result;
    for (int row = 0; model && row < model->rowCount(); ++row)
        result.append(model->index(row, column).data().toString());
    return result;
}

void closeConnections()
{
    // The loop runs over a copy of the names, so removing connections does not disturb it. The
    // temporary handle is gone at the end of its statement, as removeDatabase() needs.
    for (const QString &name : QSqlDatabase::connectionNames()) {
        QSqlDatabase::database(name, false).close();
        QSqlDatabase::removeDatabase(name);
    }
}

FixtureDatabase::FixtureDatabase()
    : m_path(m_dir.filePath(QStringLiteral("korvatDB3.glo")))
{
    QFile::copy(fixtureTemplate(), m_path);
    QFile::setPermissions(m_path, QFile::ReadOwner | QFile::WriteOwner);
    {
        // This handle must go out of scope before removeDatabase(), which otherwise warns that the
        // connection is still in use.
        QSqlDatabase old = QSqlDatabase::database(QStringLiteral("Korvat"), false);
        old.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("Korvat"));
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), QStringLiteral("Korvat"));
    db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT"));
    db.setDatabaseName(m_path);
    if (!db.open())
        qFatal("Opening the fixture copy failed: %s", qPrintable(db.lastError().text()));
    Einstellungen::idPoolAnlegen(db);
    Einstellungen *e = Einstellungen::instance();
    e->dbDatei = m_path;
    e->aufsatzCacheLaden(db);
}

FixtureDatabase::~FixtureDatabase()
{
    {
        QSqlDatabase db = QSqlDatabase::database(QStringLiteral("Korvat"), false);
        // A later fixture may have taken over the connection: with A created, then B, destroying A
        // finds B's path and leaves B's connection open. Otherwise the file is closed before m_dir
        // deletes its folder.
        if (db.databaseName() != m_path)
            return;
        db.close();
    }
    QSqlDatabase::removeDatabase(QStringLiteral("Korvat"));
}

QSqlDatabase FixtureDatabase::db() const
{
    return QSqlDatabase::database(QStringLiteral("Korvat"));
}

bool FixtureDatabase::exec(const QString &sql) const
{
    QSqlQuery query(db());
    if (!query.exec(sql)) {
        qWarning("Statement failed: %s: %s", qPrintable(sql), qPrintable(query.lastError().text()));
        return false;
    }
    return true;
}

QVariant FixtureDatabase::scalar(const QString &sql) const
{
    QSqlQuery query(db());
    // A failed statement gives the same invalid variant as a result without rows.
    if (query.exec(sql) && query.next())
        return query.value(0);
    return QVariant();
}

QString FixtureDatabase::journal() const
{
    QFile file(m_dir.filePath(QStringLiteral("journal.sql")));
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text))
        return QString();
    return QString::fromLocal8Bit(file.readAll());
}

} // namespace TestSupport
