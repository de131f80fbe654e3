#pragma once

#include "ui_dlgviewcustomise.h"

#include <QDialog>
#include <QModelIndex>
#include <QPoint>
#include <QString>
#include <QStringList>

#include <functional>

class FelderModel;
class QAction;
class QListWidgetItem;
class QMenu;

// The column-set dialog: on the left the sets of one table by name (the
// last entry "*" starts a new set when renamed), on the right the columns
// of the chosen set, visible ones in their order, hidden ones sorted.
// Activating a column moves it to the other section, dragging reorders.
// OK writes the chosen set's list as the table's column list and rewrites
// the list of sets; Cancel leaves both as they were.
class dlgViewCustomise : public QDialog, public Ui::dlgViewCustomise
{
    Q_OBJECT

public:
    dlgViewCustomise(const QString &tabelle, QString *aktuelleFelder, QStringList *felderListe,
                     const QStringList &festeFelder, QWidget *parent = nullptr);
    ~dlgViewCustomise() override;

    // Stores the field list's visible section as the item's column list.
    void felderSpeichern(QListWidgetItem *item);

    // Runs the context menu of a set and answers the chosen entry; tests
    // replace it so that no menu waits for a user.
    std::function<QAction *(QMenu *menu, const QPoint &globalPos)> menueAusfuehren;

public slots:
    void accept() override;

protected slots:
    void on_listWidget_currentItemChanged(QListWidgetItem *current, QListWidgetItem *previous);
    void on_listWidget_itemChanged(QListWidgetItem *item);
    void on_listWidget_customContextMenuRequested(const QPoint &pos);
    void on_listView_activated(const QModelIndex &index);

protected:
    // Keeps the set list from choosing its first set on its own when it
    // takes the focus: a set becomes current only when the user picks one.
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    QListWidgetItem *platzhalterAnhaengen();

    QStringList festeFelder;
    QString tabelle;
    QString *aktuelleFelder;
    QStringList *felderListe;
    FelderModel *felderModel;
};
