/*
 * Fills a popup list with the numbered pictures of a folder and writes the chosen number back into
 * a model cell. The constructor does the whole job: it reads the pictures, which also finds the
 * widest one, then uses that width to place the window beside the cell, and shows it. A click or
 * activation ends in getBildIdFromItem(), a press outside in event(), and both close the window.
 * Closing deletes the object, so it has to be created with new.
 */
#include "bilderpopupwidget.h"

#include "einstellungen.h"
#include "wertemodel.h"

#include <QAbstractItemView>
#include <QDir>
#include <QGuiApplication>
#include <QLabel>
#include <QMouseEvent>
#include <QPixmapCache>
#include <QRegularExpression>
#include <QScreen>
#include <QShortcut>

#include <algorithm>

BilderPopupWidget::BilderPopupWidget(const QModelIndex &index, WerteModel *model,
                                     QAbstractItemView *view)
    : QListWidget(view)
    , bildIndex(index)
    , bildModel(model)
{
    setWindowFlags(windowFlags() | Qt::Popup);
    setAttribute(Qt::WA_DeleteOnClose);

    auto *escape = new QShortcut(QKeySequence(Qt::Key_Escape), this);
    escape->setContext(Qt::WindowShortcut);
    connect(escape, SIGNAL(activated()), this, SLOT(close()));

    setSpacing(5);
    setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);

    bilderEinlesen();

    connect(this, SIGNAL(itemActivated(QListWidgetItem *)), this,
            SLOT(getBildIdFromItem(QListWidgetItem *)));
    connect(this, SIGNAL(itemClicked(QListWidgetItem *)), this,
            SLOT(getBildIdFromItem(QListWidgetItem *)));

    platzieren(view);
    show();
}

QString BilderPopupWidget::bildDatei(int nummer)
{
    return QStringLiteral("%1/Bild%2_scaled.png")
            .arg(Einstellungen::instance()->bilderPfad, QString::number(nummer));
}

// The key holds the full path, so another picture folder gets its own entries. A picture that
// fails to load is not cached, and the next call tries the file again.
QPixmap BilderPopupWidget::bild(int nummer)
{
    const QString datei = bildDatei(nummer);
    const QString key = QStringLiteral("Bild:") + datei;
    QPixmap pixmap;
    if (QPixmapCache::find(key, &pixmap))
        return pixmap;
    if (pixmap.load(datei))
        QPixmapCache::insert(key, pixmap);
    return pixmap;
}

void BilderPopupWidget::bilderEinlesen()
{
    // The name filter ignores case, the number pattern does not: "bild4_scaled.png"
    // is listed by the folder but gives no picture number.
    const QDir ordner(Einstellungen::instance()->bilderPfad);
    const QStringList namen = ordner.entryList({ QStringLiteral("Bild*_scaled.png") }, QDir::Files);
    static const QRegularExpression muster(QStringLiteral("Bild(.*)_scaled.png"));
    QList<int> nummern;
    for (const QString &name : namen) {
        const QRegularExpressionMatch match = muster.match(name);
        if (match.hasMatch())
            nummern.append(match.captured(1).toInt());
    }
    // The folder lists by name, which puts 10 before 2; sorting the numbers gives 2, 10.
    std::sort(nummern.begin(), nummern.end());

    // Without a valid cell -1 stands in, which matches no picture numbered from 0 upwards.
    const int aktuell = bildIndex.isValid() ? bildIndex.data(Qt::EditRole).toInt() : -1;
    QListWidgetItem *gemerkt = nullptr;
    for (int nummer : qAsConst(nummern)) {
        const QPixmap pixmap = bild(nummer);
        auto *item = new QListWidgetItem(QString::number(nummer));
        // The extra 60 pixels leave room for the right-aligned number beside the picture.
        item->setSizeHint(QSize(pixmap.width() + 60, pixmap.height()));
        item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        item->setForeground(Qt::blue);
        breitestesBild = qMax(breitestesBild, pixmap.width() + 60);
        addItem(item);
        auto *label = new QLabel;
        label->setPixmap(pixmap);
        // The item must already be in the list before a widget can be set on it.
        setItemWidget(item, label);
        if (nummer == aktuell)
            gemerkt = item;
    }
    if (gemerkt) {
        setCurrentItem(gemerkt);
        scrollToItem(gemerkt, QAbstractItemView::PositionAtTop);
    }
}

// Starts at the cell's top right corner and takes 40 percent of the usable screen height. On a
// screen from 0 to 1000 the popup is 400 high; a cell at 700 would end it at 1100, so it moves up
// to 600.
void BilderPopupWidget::platzieren(QAbstractItemView *view)
{
    QPoint p;
    if (view)
        p = view->viewport()->mapToGlobal(view->visualRect(bildIndex).topRight());
    QScreen *screen = QGuiApplication::screenAt(p);
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect verfuegbar = screen ? screen->availableGeometry() : QRect();
    const QSize groesse(breitestesBild + 30, verfuegbar.height() * 4 / 10);
    int y = p.y();
    if (y + groesse.height() > verfuegbar.y() + verfuegbar.height())
        y = verfuegbar.y() + verfuegbar.height() - groesse.height();
    // The popup has no frame: its own rectangle is what goes to the cell.
    setGeometry(QRect(QPoint(p.x(), y), groesse));
}

void BilderPopupWidget::getBildIdFromItem(QListWidgetItem *item)
{
    // The row may have gone in the meantime: then nothing is written.
    if (item && bildModel && bildIndex.isValid())
        bildModel->setData(bildIndex, item->text(), Qt::EditRole);
    close();
}

bool BilderPopupWidget::event(QEvent *event)
{
    if (event->type() == QEvent::MouseButtonPress) {
        auto *mouse = static_cast<QMouseEvent *>(event);
        // An open popup also receives presses outside its own window, so the global position
        // decides.
        if (!frameGeometry().contains(mouse->globalPos())) {
            close();
            event->ignore();
            return true;
        }
    }
    return QListWidget::event(event);
}
