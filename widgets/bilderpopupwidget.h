#pragma once

#include <QListWidget>
#include <QPersistentModelIndex>

class QAbstractItemView;
class WerteModel;

// The popup list of all pictures of the picture folder, each with its number.
// A click on a picture writes its number into the clicked BILDID cell; Escape
// or a press outside closes it without a choice. It shows itself at once and
// deletes itself when it closes: the caller keeps no pointer to it.
class BilderPopupWidget : public QListWidget
{
    Q_OBJECT

public:
    BilderPopupWidget(const QModelIndex &index, WerteModel *model, QAbstractItemView *view);

    // The picture of number n ("%1/Bild%2_scaled.png"), from the process-wide
    // pixmap cache when it was loaded before; a null pixmap when it cannot be
    // loaded.
    static QPixmap bild(int nummer);
    static QString bildDatei(int nummer);

protected:
    bool event(QEvent *event) override;

protected slots:
    void getBildIdFromItem(QListWidgetItem *item);

private:
    void bilderEinlesen();
    void platzieren(QAbstractItemView *view);

    QPersistentModelIndex bildIndex;
    WerteModel *bildModel;
    int breitestesBild = 0;
};
