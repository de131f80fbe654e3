/*
 * Prefers an executable file in the database's folder to one found through PATH and starts nothing
 * itself.
 */
#include "sqliteshell.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

QString SqliteShell::finden(const QString &datenbankOrdner)
{
#ifdef Q_OS_WIN
    const QString name = QStringLiteral("sqlite3.exe");
#else
    const QString name = QStringLiteral("sqlite3");
#endif
    // With an empty folder, QDir would stand for the working directory.
    if (!datenbankOrdner.isEmpty()) {
        const QFileInfo daneben(QDir(datenbankOrdner).filePath(name));
        if (daneben.isFile() && daneben.isExecutable())
            return daneben.absoluteFilePath();
    }
#ifdef Q_OS_WIN
    return QString();
#else
    return QStandardPaths::findExecutable(name);
#endif
}
