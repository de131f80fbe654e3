#pragma once

#include "mainwindow.h"

#include <QAction>
#include <QDialog>
#include <QFont>
#include <QList>
#include <QMenu>
#include <QSqlError>
#include <QStringList>
#include <QTableView>
#include <QtTest>

#include <memory>

// A main window whose dialogs and boxes answer from the test instead of
// waiting for a user; every question and box is recorded. A test that needs
// other answers (menus, the column-set dialog) replaces the function in its
// own constructor, deriving from this one.
struct TestFenster
{
    std::unique_ptr<MainWindow> w;
    QStringList warnungen; // "title|text"
    QStringList hinweise; // "title|text"
    // How often the database file dialog was asked, and its answer.
    int dialoge = 0;
    QString dialogAntwort;
    // The start folder of every ask for an update file, and its answer.
    QStringList updateStartOrdner;
    QString updateAntwort;
    // The proposal of every ask of the backup's save dialog, and the answers
    // it gives in turn (then "", as a cancel).
    QStringList sicherungsVorschlaege;
    QStringList sicherungsAntworten;
    // The font the font dialog started at each time, and its answer.
    QList<QFont> schriftStarts;
    bool schriftBestaetigen = false;
    QFont schriftAntwort;

    TestFenster() : w(new MainWindow)
    {
        w->datenbankWaehlen = [this]() {
            ++dialoge;
            return dialogAntwort;
        };
        w->updateDateiWaehlen = [this](const QString &ordner) {
            updateStartOrdner.append(ordner);
            return updateAntwort;
        };
        w->importDialogAusfuehren = []() {};
        w->menueAusfuehren = [](QMenu *, const QPoint &) -> QAction * { return nullptr; };
        w->spaltensetDialogAusfuehren = [](QDialog *) { return int(QDialog::Rejected); };
        w->warnungZeigen = [this](const QString &titel, const QString &text) {
            warnungen.append(titel + QLatin1Char('|') + text);
        };
        w->hinweisZeigen = [this](const QString &titel, const QString &text) {
            hinweise.append(titel + QLatin1Char('|') + text);
        };
        w->sicherungsZielWaehlen = [this](const QString &vorschlag) {
            sicherungsVorschlaege.append(vorschlag);
            return sicherungsAntworten.isEmpty() ? QString() : sicherungsAntworten.takeFirst();
        };
        w->schriftWaehlen = [this](QFont &schrift) {
            schriftStarts.append(schrift);
            if (schriftBestaetigen)
                schrift = schriftAntwort;
            return schriftBestaetigen;
        };
    }
    TestFenster(const TestFenster &) = delete;
    TestFenster &operator=(const TestFenster &) = delete;

    MainWindow *operator->() const { return w.get(); }

    // Opens a product database as the window does; false, with the error
    // as a warning, when that fails.
    bool oeffnen(const QString &pfad) const
    {
        const QSqlError fehler = w->openDataBase(pfad);
        if (fehler.type() == QSqlError::NoError)
            return true;
        qWarning("open failed: %s", qPrintable(fehler.text()));
        return false;
    }

    template<typename T>
    T *kind(const QString &name) const
    {
        T *child = w->findChild<T *>(name);
        if (!child)
            qWarning("no child %s", qPrintable(name));
        return child;
    }
    QTableView *tabelle(const QString &name) const { return kind<QTableView>(name); }
    QAction *aktion(const QString &name) const { return kind<QAction>(name); }

    // The one "Hersteller Updates" submenu of the main menu, or null when
    // there is none or more than one.
    QMenu *updateMenue() const
    {
        QMenu *gefunden = nullptr;
        int anzahl = 0;
        for (QAction *a : kind<QMenu>("menuEinstellungen")->actions()) {
            if (istUpdateMenue(a)) {
                gefunden = a->menu();
                ++anzahl;
            }
        }
        return anzahl == 1 ? gefunden : nullptr;
    }
    int updateMenueAnzahl() const
    {
        int anzahl = 0;
        for (QAction *a : kind<QMenu>("menuEinstellungen")->actions())
            anzahl += istUpdateMenue(a) ? 1 : 0;
        return anzahl;
    }

    // The entry of the "Hersteller Updates" submenu with this text.
    QAction *updateAktion(const QString &text) const
    {
        QMenu *menu = updateMenue();
        for (QAction *a : menu ? menu->actions() : QList<QAction *>())
            if (a->text() == text)
                return a;
        return nullptr;
    }

    // Runs a slot by name, as its signal would.
    bool aufrufen(const char *slot) const { return QMetaObject::invokeMethod(w.get(), slot); }
    bool aufrufen(const char *slot, int argument) const
    {
        return QMetaObject::invokeMethod(w.get(), slot, Q_ARG(int, argument));
    }

private:
    static bool istUpdateMenue(const QAction *a)
    {
        return a->menu() && a->text() == QStringLiteral("Hersteller Updates");
    }
};
