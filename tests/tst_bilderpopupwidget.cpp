/*
 * Opens the picture popup on the BILDID cell of a fixture row and checks what it lists, how large
 * it is, where it appears and what a click or a dismissal leaves in the database. The tests share
 * the folder, database, model and shown view that init() builds afresh before each of them.
 * Pictures have to be in the folder before open(), because the list is already filled when the
 * constructor returns. A closed popup deletes itself, so the tests hold it in a QPointer and wait
 * for that to turn null before they look at the stored number.
 */
#include "bilderpopupwidget.h"
#include "einstellungen.h"
#include "testsupport.h"
#include "wertemodel.h"

#include <QDir>
#include <QImage>
#include <QLabel>
#include <QPointer>
#include <QScreen>
#include <QScrollBar>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

class TestBilderPopupWidget : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void init();
    void cleanup();

    void listsThePicturesOfTheFolder_data();
    void listsThePicturesOfTheFolder();
    void itemsShowPictureAndNumber();
    void currentPictureOnTopAndSize();
    void emptyFolderStillOpens();
    void clickWritesNumberAndCloses();
    void escapeClosesWithoutWriting();
    void pressOutsideClosesWithoutWriting();
    void removedRowWritesNothing();
    void opensAtTheCellAndStaysOnScreen();

private:
    // The popup becomes a child of the view. A test that leaves it open need not delete it, as
    // cleanup() finds it among the view's children.
    BilderPopupWidget *open(int werteId);
    QModelIndex bildCell(int werteId) const;
    void writePicture(const QString &name, int width, int height) const;
    QString bildId(int werteId) const;

    Einstellungen *e = nullptr;
    std::unique_ptr<TestSupport::FixtureDatabase> fixture;
    std::unique_ptr<QTemporaryDir> bilder;
    std::unique_ptr<WerteModel> model;
    std::unique_ptr<QTableView> view;
};

void TestBilderPopupWidget::initTestCase()
{
    TestSupport::initEnvironment();
}

// The settings come before the model, whose select() has to find manufacturer 58 and appliance
// 25000. The view is shown and exposed last, because the popup is placed by the view's position on
// the screen.
void TestBilderPopupWidget::init()
{
    e = TestSupport::freshEinstellungen();
    fixture = std::make_unique<TestSupport::FixtureDatabase>();
    bilder = std::make_unique<QTemporaryDir>();
    e->bilderPfad = bilder->path();
    e->herstellerId = 58;
    e->geraetId = 25000;
    e->erfassdatumAuto = false;
    model = std::make_unique<WerteModel>();
    model->select();
    view = std::make_unique<QTableView>();
    view->setModel(model.get());
    view->resize(500, 200);
    view->show();
    QVERIFY(QTest::qWaitForWindowExposed(view.get()));
}

void TestBilderPopupWidget::cleanup()
{
    // findChildren() returns its own list, so deleting a popup does not disturb the loop. The
    // popups go first because they were given the model and a cell of it.
    for (BilderPopupWidget *popup : view->findChildren<BilderPopupWidget *>())
        delete popup;
    // From user to used: the view before the model it shows, the model before the database it
    // queries.
    view.reset();
    model.reset();
    bilder.reset();
    fixture.reset();
}

QModelIndex TestBilderPopupWidget::bildCell(int werteId) const
{
    for (int row = 0; row < model->queryRowCount(); ++row) {
        if (model->index(row, 0).data(Qt::EditRole).toInt() == werteId)
            return model->index(row, model->fieldIndex(QStringLiteral("BILDID")));
    }
    // An id the model does not list gives an invalid index, not a cell of some other row.
    return QModelIndex();
}

BilderPopupWidget *TestBilderPopupWidget::open(int werteId)
{
    return new BilderPopupWidget(bildCell(werteId), model.get(), view.get());
}

void TestBilderPopupWidget::writePicture(const QString &name, int width, int height) const
{
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage has undefined pixels until it is filled.
    image.fill(Qt::darkYellow);
    // The format is fixed and not taken from the suffix, so "Bild4_scaled.jpg" holds PNG data as
    // well: a name alone decides whether a file is listed.
    QVERIFY(image.save(bilder->filePath(name), "PNG"));
}

QString TestBilderPopupWidget::bildId(int werteId) const
{
    // coalesce() turns a missing number into the text NULL, so that it differs from an empty one
    // in a comparison.
    return fixture
            ->scalar(QStringLiteral("SELECT coalesce(BILDID,'NULL') FROM Werte WHERE "
                                    "WerteId=%1")
                             .arg(werteId))
            .toString();
}

void TestBilderPopupWidget::listsThePicturesOfTheFolder_data()
{
    QTest::addColumn<QStringList>("files");
    QTest::addColumn<QStringList>("numbers");

    // By name "Bild12" would come before "Bild3"; sorted as numbers the order is 3, 7, 12.
    QTest::newRow("numeric order, not name order")
            << QStringList { "Bild3_scaled.png", "Bild12_scaled.png", "Bild7_scaled.png" }
            << QStringList { "3", "7", "12" };
    QTest::newRow("lower-case b gives no number")
            << QStringList { "bild4_scaled.png", "Bild3_scaled.png" } << QStringList { "3" };
    // "05" reads as 5 too. Equal numbers are not merged, each file keeps its own entry.
    QTest::newRow("same number twice")
            << QStringList { "Bild5_scaled.png", "Bild05_scaled.png" } << QStringList { "5", "5" };
    // The "x" gives 0, which sorts ahead of 2.
    QTest::newRow("part that is no number reads as 0")
            << QStringList { "Bildx_scaled.png", "Bild2_scaled.png" } << QStringList { "0", "2" };
    QTest::newRow("other names are no pictures")
            << QStringList { "Bild3.png", "Bild4_scaled.jpg", "Foto5_scaled.png" }
            << QStringList {};
}

void TestBilderPopupWidget::listsThePicturesOfTheFolder()
{
    QFETCH(QStringList, files);
    QFETCH(QStringList, numbers);
    for (const QString &file : files)
        writePicture(file, 20, 10);
    // A folder with a picture's name is not listed.
    QVERIFY(QDir(bilder->path()).mkdir(QStringLiteral("Bild9_scaled.png")));

    QPointer<BilderPopupWidget> popup = open(70000);
    QStringList shown;
    for (int i = 0; i < popup->count(); ++i)
        shown << popup->item(i)->text();
    QCOMPARE(shown, numbers);
    QVERIFY(popup->isVisible());
    QVERIFY(popup->windowFlags() & Qt::Popup);
}

void TestBilderPopupWidget::itemsShowPictureAndNumber()
{
    writePicture(QStringLiteral("Bild3_scaled.png"), 120, 40);
    writePicture(QStringLiteral("Bildx_scaled.png"), 120, 40);
    // Sorted by number, the unreadable "x" comes first as 0, so item 0 is that entry and item 1 is
    // picture 3.
    QPointer<BilderPopupWidget> popup = open(70000);
    QCOMPARE(popup->count(), 2);

    // Picture 0 has no file of its own ("Bild0_scaled.png"): no picture, no height.
    QListWidgetItem *null = popup->item(0);
    QCOMPARE(null->text(), QStringLiteral("0"));
    QCOMPARE(null->sizeHint(), QSize(60, 0));

    QListWidgetItem *drei = popup->item(1);
    // An entry is 60 wider than its picture, which leaves room for the number at the right: 120 +
    // 60 = 180. Without a picture only the 60 remain, as checked above.
    QCOMPARE(drei->sizeHint(), QSize(180, 40));
    QCOMPARE(drei->textAlignment(), int(Qt::AlignRight | Qt::AlignVCenter));
    QCOMPARE(drei->foreground().color(), QColor(Qt::blue));
    auto *label = qobject_cast<QLabel *>(popup->itemWidget(drei));
    QVERIFY(label);
    QCOMPARE(label->pixmap(Qt::ReturnByValue).size(), QSize(120, 40));
    QCOMPARE(popup->spacing(), 5);
    QCOMPARE(popup->verticalScrollMode(), QAbstractItemView::ScrollPerPixel);
    // The cell holds 3: that item is current.
    QCOMPARE(popup->currentItem(), drei);
}

void TestBilderPopupWidget::currentPictureOnTopAndSize()
{
    // Twelve pictures of height 100 need more than 1200 pixels, so the list has to scroll to bring
    // picture 7 to the top.
    for (int nummer = 1; nummer <= 12; ++nummer)
        writePicture(QStringLiteral("Bild%1_scaled.png").arg(nummer), 200, 100);
    // Row 70002 shows picture 7.
    QPointer<BilderPopupWidget> popup = open(70002);
    QVERIFY(popup->currentItem());
    QCOMPARE(popup->currentItem()->text(), QStringLiteral("7"));
    QVERIFY(popup->currentItem()->isSelected());
    QVERIFY(popup->verticalScrollBar()->value() > 0);
    const QRect rect = popup->visualItemRect(popup->currentItem());
    // The entry may start up to one spacing below the edge, since the list keeps that gap around
    // its items.
    QVERIFY2(rect.top() >= 0 && rect.top() <= popup->spacing(),
             qPrintable(QString::number(rect.top())));

    // The widest picture plus 90; 4/10 of the screen's available height.
    QCOMPARE(popup->width(), 290);
    const QScreen *screen = view->screen();
    QCOMPARE(popup->height(), screen->availableGeometry().height() * 4 / 10);
}

void TestBilderPopupWidget::emptyFolderStillOpens()
{
    // The path is changed after init() and still counts, so the setting is read when the popup
    // opens. The folder "fehlt" does not exist, which must give an empty list and not a failure.
    e->bilderPfad = bilder->filePath(QStringLiteral("fehlt"));
    QPointer<BilderPopupWidget> popup = open(70000);
    QCOMPARE(popup->count(), 0);
    // With no picture the width is a fixed 30, not 0 + 90.
    QCOMPARE(popup->width(), 30);
    QVERIFY(popup->isVisible());
}

void TestBilderPopupWidget::clickWritesNumberAndCloses()
{
    for (int nummer : { 3, 7, 12 })
        writePicture(QStringLiteral("Bild%1_scaled.png").arg(nummer), 60, 30);
    // Row 70001 holds 12, so writing 7 is a real change that the checks below can see.
    QPointer<BilderPopupWidget> popup = open(70001);
    QCOMPARE(popup->currentItem()->text(), QStringLiteral("12"));
    QListWidgetItem *sieben = popup->item(1);
    QCOMPARE(sieben->text(), QStringLiteral("7"));
    const QRect rect = popup->visualItemRect(sieben);
    // visualItemRect() is in viewport coordinates, so the click goes to the viewport and not to
    // the list widget itself.
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {},
                      QPoint(rect.right() - 5, rect.center().y()));
    // The popup is not gone as soon as the click returns; QTRY_VERIFY keeps the event loop running
    // until it is.
    QTRY_VERIFY(!popup);
    QCOMPARE(bildId(70001), QStringLiteral("7"));
    // The number must arrive in the model's cell as well as in the table, or the view would go on
    // showing 12.
    QCOMPARE(bildCell(70001).data(Qt::EditRole).toString(), QStringLiteral("7"));
}

void TestBilderPopupWidget::escapeClosesWithoutWriting()
{
    writePicture(QStringLiteral("Bild12_scaled.png"), 60, 30);
    writePicture(QStringLiteral("Bild3_scaled.png"), 60, 30);
    QPointer<BilderPopupWidget> popup = open(70000);
    QVERIFY(QTest::qWaitForWindowExposed(popup.data()));
    QTest::keyClick(popup.data(), Qt::Key_Escape);
    QTRY_VERIFY(!popup);
    QCOMPARE(bildId(70000), QStringLiteral("3"));
    // Row 70000 already holds 3, so writing the current entry again would leave the column looking
    // the same. The journal is compared for that reason.
    QCOMPARE(fixture->journal(), QString());
}

void TestBilderPopupWidget::pressOutsideClosesWithoutWriting()
{
    // The cell holds 3 but the folder offers only 12, so a number written by mistake would show in
    // the last check.
    writePicture(QStringLiteral("Bild12_scaled.png"), 60, 30);
    QPointer<BilderPopupWidget> popup = open(70000);
    QVERIFY(QTest::qWaitForWindowExposed(popup.data()));
    // Inside: the popup stays.
    QTest::mousePress(popup.data(), Qt::LeftButton, {}, QPoint(5, 5));
    QTest::mouseRelease(popup.data(), Qt::LeftButton, {}, QPoint(5, 5));
    QVERIFY(popup);
    QVERIFY(popup->isVisible());
    // The point lies left of the popup and below its lower edge. A Qt::Popup window receives such
    // presses itself, in its own coordinates, which is why the event is sent to the popup.
    QTest::mousePress(popup.data(), Qt::LeftButton, {}, QPoint(-30, popup->height() + 30));
    QTRY_VERIFY(!popup);
    QCOMPARE(bildId(70000), QStringLiteral("3"));
}

void TestBilderPopupWidget::removedRowWritesNothing()
{
    // Only 7 is on offer while the row holds 12: a write through the outdated cell would change
    // the number.
    writePicture(QStringLiteral("Bild7_scaled.png"), 60, 30);
    QPointer<BilderPopupWidget> popup = open(70001);
    // The rows are queried again while the list is open: its cell is gone.
    model->refresh();
    QListWidgetItem *sieben = popup->item(0);
    const QRect rect = popup->visualItemRect(sieben);
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {},
                      QPoint(rect.right() - 5, rect.center().y()));
    // The click still closes the popup even though there is nowhere left to write.
    QTRY_VERIFY(!popup);
    QCOMPARE(bildId(70001), QStringLiteral("12"));
    QCOMPARE(fixture->journal(), QString());
}

void TestBilderPopupWidget::opensAtTheCellAndStaysOnScreen()
{
    writePicture(QStringLiteral("Bild3_scaled.png"), 60, 30);
    const QRect verfuegbar = view->screen()->availableGeometry();
    const QModelIndex index = bildCell(70000);

    view->move(verfuegbar.topLeft() + QPoint(20, 20));
    // A window system may carry out a move later. The corner is worked out only once the view has
    // arrived, otherwise popup and expectation could stem from different positions.
    QTRY_COMPARE(view->pos(), verfuegbar.topLeft() + QPoint(20, 20));
    QPointer<BilderPopupWidget> oben = open(70000);
    const QPoint ecke = view->viewport()->mapToGlobal(view->visualRect(index).topRight());
    QCOMPARE(oben->pos(), ecke);
    oben->close();
    // The first popup has to be gone before the view moves and the second one opens.
    QTRY_VERIFY(!oben);

    // Near the bottom of the screen the list moves up to end at its bottom.
    view->move(verfuegbar.left() + 20, verfuegbar.bottom() - 120);
    QTRY_COMPARE(view->pos().y(), verfuegbar.bottom() - 120);
    QPointer<BilderPopupWidget> unten = open(70000);
    const QPoint tief = view->viewport()->mapToGlobal(view->visualRect(index).topRight());
    QCOMPARE(unten->x(), tief.x());
    QVERIFY(unten->y() < tief.y());
    // Only the height gives way: x stays at the cell's corner while y shrinks until both bottom
    // edges, which QRect counts inclusively, coincide.
    QCOMPARE(unten->geometry().bottom(), verfuegbar.bottom());
}

QTEST_MAIN(TestBilderPopupWidget)
#include "tst_bilderpopupwidget.moc"
