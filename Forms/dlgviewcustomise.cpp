#include "dlgviewcustomise.h"

#include "feldermodel.h"
#include "spaltensets.h"
#include "sqltext.h"

#include <QAction>
#include <QCursor>
#include <QEvent>
#include <QItemSelectionModel>
#include <QListWidgetItem>
#include <QMenu>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>

#include <memory>

namespace {

const QString platzhalter = QStringLiteral("*");

enum MenueEintrag { Duplizieren = 1, Loeschen = 2 };

QSqlRecord spaltenVon(const QString &sql)
{
    QSqlQuery query(QSqlDatabase::database(QStringLiteral("Korvat")));
    if (!query.exec(sql))
        return QSqlRecord();
    return query.record();
}

} // namespace

dlgViewCustomise::dlgViewCustomise(const QString &tabelle, QString *aktuelleFelder,
                                   QStringList *felderListe, const QStringList &festeFelder,
                                   QWidget *parent)
    : QDialog(parent),
      festeFelder(festeFelder),
      tabelle(tabelle),
      aktuelleFelder(aktuelleFelder),
      felderListe(felderListe)
{
    setupUi(this);
    felderModel = new FelderModel(this);
    menueAusfuehren = [](QMenu *menu, const QPoint &globalPos) { return menu->exec(globalPos); };

    QListWidgetItem *aktuell = nullptr;
    for (const QString &eintrag : qAsConst(*felderListe)) {
        auto *item = new QListWidgetItem(Spaltensets::name(eintrag));
        item->setData(Qt::UserRole, Spaltensets::definition(eintrag));
        item->setFlags(item->flags() | Qt::ItemIsEditable);
        listWidget->addItem(item);
        if (Spaltensets::istAktuell(eintrag, *aktuelleFelder))
            aktuell = item;
    }
    platzhalterAnhaengen();
    listWidget->setContextMenuPolicy(Qt::CustomContextMenu);
    listWidget->installEventFilter(this);

    if (aktuell)
        listWidget->setCurrentItem(aktuell, QItemSelectionModel::Select);

    listView->setDragDropMode(QAbstractItemView::InternalMove);
    listView->setSelectionMode(QAbstractItemView::ExtendedSelection);
    listView->setModel(felderModel);
    listView->swallowReturn = true;
}

dlgViewCustomise::~dlgViewCustomise() = default;

QListWidgetItem *dlgViewCustomise::platzhalterAnhaengen()
{
    auto *item = new QListWidgetItem(platzhalter);
    item->setFlags(item->flags() | Qt::ItemIsEditable);
    listWidget->addItem(item);
    return item;
}

bool dlgViewCustomise::eventFilter(QObject *watched, QEvent *event)
{
    // The list view would make its first row current on a focus-in; OK
    // would then store that set as the table's column list.
    if (watched == listWidget && event->type() == QEvent::FocusIn && !listWidget->currentItem()) {
        listWidget->viewport()->update();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

void dlgViewCustomise::on_listWidget_currentItemChanged(QListWidgetItem *current,
                                                        QListWidgetItem *previous)
{
    if (previous)
        felderSpeichern(previous);

    felderModel->leeren();
    felderModel->ueberschriftAnhaengen(tr("Sichtbare Felder"));

    QStringList benutzt = festeFelder;
    const QString definition = current ? current->data(Qt::UserRole).toString() : QString();
    if (!definition.isEmpty()) {
        const QSqlRecord sichtbar =
                spaltenVon(fillSql(QStringLiteral("SELECT %1 FROM %2"), { definition, tabelle }));
        for (int i = 0; i < sichtbar.count(); ++i) {
            const QString name = sichtbar.fieldName(i).toUpper();
            if (festeFelder.contains(name))
                continue;
            felderModel->feldAnhaengen(name);
            benutzt.append(name);
        }
    }

    felderModel->ueberschriftAnhaengen(tr("Versteckte Felder"));
    const QSqlRecord alle = spaltenVon(fillSql(QStringLiteral("SELECT * FROM %1"), { tabelle }));
    QStringList versteckt;
    for (int i = 0; i < alle.count(); ++i) {
        const QString name = alle.fieldName(i).toUpper();
        if (!benutzt.contains(name))
            versteckt.append(name);
    }
    versteckt.sort();
    for (const QString &name : qAsConst(versteckt))
        felderModel->feldAnhaengen(name);
}

void dlgViewCustomise::felderSpeichern(QListWidgetItem *item)
{
    const QStringList sichtbar = felderModel->sichtbareFelder();
    item->setData(Qt::UserRole,
                  sichtbar.isEmpty() ? QString()
                                     : (festeFelder + sichtbar).join(QLatin1Char(',')));
}

void dlgViewCustomise::on_listWidget_itemChanged(QListWidgetItem *item)
{
    // A "#" would end the name in the stored entry and turn the rest of the
    // name into the column list; setting the cleaned name comes back here.
    const QString name = Spaltensets::gueltigerName(item->text());
    if (name != item->text()) {
        item->setText(name);
        return;
    }
    if (item == listWidget->item(listWidget->count() - 1) && item->text() != platzhalter)
        platzhalterAnhaengen();
}

void dlgViewCustomise::on_listWidget_customContextMenuRequested(const QPoint &pos)
{
    QListWidgetItem *item = listWidget->itemAt(pos);
    if (!item || item->text() == platzhalter)
        return;

    QMenu menu;
    menu.addAction(tr("Eintrag duplizieren"))->setData(Duplizieren);
    menu.addAction(tr("Eintrag löschen"))->setData(Loeschen);
    const QAction *gewaehlt = menueAusfuehren(&menu, QCursor::pos());
    if (!gewaehlt)
        return;

    if (gewaehlt->data().toInt() == Duplizieren) {
        listWidget->insertItem(listWidget->row(item) + 1, item->clone());
    } else if (gewaehlt->data().toInt() == Loeschen) {
        std::unique_ptr<QListWidgetItem> weg(listWidget->takeItem(listWidget->row(item)));
    }
}

void dlgViewCustomise::on_listView_activated(const QModelIndex &index)
{
    if (!index.isValid() || !felderModel->feldUmschalten(index.row()))
        return;
    listView->selectionModel()->setCurrentIndex(
            felderModel->index(index.row(), index.column()),
            QItemSelectionModel::Clear | QItemSelectionModel::Select);
}

void dlgViewCustomise::accept()
{
    if (QListWidgetItem *item = listWidget->currentItem()) {
        felderSpeichern(item);
        const QString felder = item->data(Qt::UserRole).toString();
        if (!felder.isEmpty())
            *aktuelleFelder = felder;
    }

    felderListe->clear();
    for (int row = 0; row < listWidget->count(); ++row) {
        const QListWidgetItem *item = listWidget->item(row);
        const QString felder = item->data(Qt::UserRole).toString();
        if (!felder.isEmpty())
            felderListe->append(Spaltensets::eintrag(item->text(), felder));
    }
    QDialog::accept();
}
