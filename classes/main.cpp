#include "einstellungen.h"
#include "mainwindow.h"

#include <QApplication>
#include <QDebug>
#include <QLocale>
#include <QMetaObject>
#include <QSqlDatabase>
#include <QSqlError>
#include <QStringList>
#include <QTranslator>
#include <QUrl>

// The program's entry: settings, translation, style, single-manufacturer
// mode, the window, the databases named on the command line, the event loop.
int qMain(int argc, char *argv[])
{
    QApplication app(argc, argv);
    // A point is the decimal separator everywhere.
    QLocale::setDefault(QLocale(QLocale::C, QLocale::AnyCountry));
    QCoreApplication::setApplicationName(QStringLiteral("KorvatQuenlor"));
    QCoreApplication::setOrganizationName(QStringLiteral("Tirso"));

    QTranslator translator;
    Einstellungen *einstellungen = Einstellungen::instance();
    // An unloaded translator translates nothing; it is installed anyway.
    const bool geladen =
            translator.load(einstellungen->translatorDatei, QString(), QString(), QString());
    Q_UNUSED(geladen)
    app.installTranslator(&translator);
    app.setStyleSheet(einstellungen->styleSheet);

    einstellungen->einzelHerstellerModus = true;
    einstellungen->herstellerId = 58;

    MainWindow w;
    QSqlError err;
    // Every open closes the connections of the one before, so the last file
    // that opens is the one in use.
    const QStringList argumente = QCoreApplication::arguments();
    for (int i = 1; i < argumente.size(); ++i) {
        const QUrl url(argumente.at(i), QUrl::TolerantMode);
        if (url.isValid()) {
            err = w.openDataBase(argumente.at(i));
            if (err.type() != QSqlError::NoError)
                qDebug() << "Datenbankverbindung fehlgeschlagen: " << err;
        } else {
            qWarning("Ungültige URL: %s", argumente.at(i).toLocal8Bit().constData());
        }
    }

    w.show();
    // Asked for the product database itself: a mistyped path in an existing
    // folder still leaves the Sentrox connection beside it, and the user
    // would otherwise face empty lists instead of the stored file or the dialog.
    if (!QSqlDatabase::contains(QStringLiteral("Korvat")))
        QMetaObject::invokeMethod(&w, "addConnection", Qt::QueuedConnection);
    return app.exec();
}

int main(int argc, char *argv[])
{
    return qMain(argc, argv);
}
