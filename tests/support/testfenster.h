#pragma once

#include "mainwindow.h"

#include <QDialog>
#include <QFont>
#include <QList>
#include <QStringList>
#include <QtTest>

#include <memory>

// A main window whose dialogs and boxes answer from the test instead of
// waiting for a user; every question and box is recorded.
struct TestFenster
{
    std::unique_ptr<MainWindow> w;
    QStringList warnungen; // "title|text"
    QStringList hinweise; // "title|text"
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
        w->datenbankWaehlen = []() { return QString(); };
        w->updateDateiWaehlen = [](const QString &) { return QString(); };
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
    MainWindow *operator->() const { return w.get(); }

    template<typename T>
    T *kind(const char *name) const
    {
        T *child = w->findChild<T *>(QLatin1String(name));
        if (!child)
            qWarning("no child %s", name);
        return child;
    }

    // Runs a slot by name, as its signal would.
    bool aufrufen(const char *slot) const { return QMetaObject::invokeMethod(w.get(), slot); }
    bool aufrufen(const char *slot, int argument) const
    {
        return QMetaObject::invokeMethod(w.get(), slot, Q_ARG(int, argument));
    }
};
