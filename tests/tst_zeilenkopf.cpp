/*
 * Runs the row header Zeilenkopf in one table next to a second table that keeps the toolkit's own
 * row header, both on the same model. Each test run gets a fresh model and two shown tables from
 * init(), and cleanup() takes them down again. One test changes the model, the font or a row's
 * visibility and compares the two size hints before and after. The other counts measurements
 * through a subclass and expects a resized table to cause none.
 */
#include "zeilenkopf.h"

#include "testsupport.h"

#include <QStandardItemModel>
#include <QTableView>
#include <QtTest>

namespace {

// Counts how often the header measures a row's header text.
class ZaehlenderZeilenkopf : public Zeilenkopf
{
public:
    using Zeilenkopf::Zeilenkopf;
    // Mutable because the counting happens inside a const override.
    mutable int messungen = 0;

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override
    {
        ++messungen;
        return Zeilenkopf::sectionSizeFromContents(logicalIndex);
    }
};

} // namespace

// The row header keeps its size hint while nothing it measures has changed,
// and it always equals the hint of the toolkit's own row header.
class TestZeilenkopf : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::initEnvironment(); }
    void init();
    void cleanup();

    void sameHintAsTheToolkitsHeader_data();
    void sameHintAsTheToolkitsHeader();
    void resizingMeasuresNothingAgain();

private:
    std::unique_ptr<QStandardItemModel> model;
    std::unique_ptr<QTableView> tabelle;
    std::unique_ptr<QTableView> vergleich;
    ZaehlenderZeilenkopf *kopf = nullptr;
};

// Nine rows give one-digit row numbers to start from. The header is a child of tabelle, so kopf is
// valid until cleanup() destroys that table; vergleich keeps its default header as the yardstick.
void TestZeilenkopf::init()
{
    model = std::make_unique<QStandardItemModel>(9, 2);
    tabelle = std::make_unique<QTableView>();
    kopf = new ZaehlenderZeilenkopf(tabelle.get());
    tabelle->setVerticalHeader(kopf);
    tabelle->setModel(model.get());
    vergleich = std::make_unique<QTableView>();
    vergleich->setModel(model.get());
    tabelle->show();
    vergleich->show();
}

// The views go before the model they show.
void TestZeilenkopf::cleanup()
{
    tabelle.reset();
    vergleich.reset();
    model.reset();
}

void TestZeilenkopf::sameHintAsTheToolkitsHeader_data()
{
    QTest::addColumn<QString>("aenderung");
    QTest::newRow("as set up") << "none";
    QTest::newRow("rows appended: more digits") << "append";
    QTest::newRow("rows removed: fewer digits") << "remove";
    QTest::newRow("a longer header text") << "header";
    QTest::newRow("model reset") << "reset";
    QTest::newRow("a larger font") << "font";
    QTest::newRow("a row hidden") << "hide";
}

void TestZeilenkopf::sameHintAsTheToolkitsHeader()
{
    QFETCH(QString, aenderung);
    // Measured once before, so that a kept hint of the old rows would show.
    model->setRowCount(120);
    QCOMPARE(kopf->sizeHint(), vergleich->verticalHeader()->sizeHint());

    // From 120 rows with three digits, "append" goes to five digits and "remove" to one. A font
    // change has to be made on both headers, because they share the model but not their font.
    if (aenderung == QLatin1String("append")) {
        model->setRowCount(12000);
    } else if (aenderung == QLatin1String("remove")) {
        model->setRowCount(5);
    } else if (aenderung == QLatin1String("header")) {
        model->setVerticalHeaderItem(3, new QStandardItem(QStringLiteral("Neuer Datensatz")));
    } else if (aenderung == QLatin1String("reset")) {
        model->clear();
        model->setRowCount(4000);
    } else if (aenderung == QLatin1String("font")) {
        QFont font = kopf->font();
        font.setPointSize(font.pointSize() * 3);
        kopf->setFont(font);
        vergleich->verticalHeader()->setFont(font);
    } else if (aenderung == QLatin1String("hide")) {
        // Row 119 is the last of the 120. Both hints are taken with the long text still visible,
        // so the kept hint already covers it when the row is hidden.
        model->setVerticalHeaderItem(119, new QStandardItem(QStringLiteral("Letzte Zeile lang")));
        QCOMPARE(kopf->sizeHint(), vergleich->verticalHeader()->sizeHint());
        tabelle->hideRow(119);
        vergleich->hideRow(119);
    }
    QCOMPARE(kopf->sizeHint(), vergleich->verticalHeader()->sizeHint());
}

void TestZeilenkopf::resizingMeasuresNothingAgain()
{
    model->setRowCount(3000);
    const QSize hinweis = kopf->sizeHint();
    const int messungen = kopf->messungen;
    // Without a first measurement the equal counts below would prove nothing.
    QVERIFY(messungen > 0);
    for (int breite : { 300, 500, 420, 800 }) {
        tabelle->resize(breite, breite / 2);
        // The resize work that was posted has to run before the count is read.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
    }
    // The count is compared before sizeHint() is called again, so it covers the resizing alone.
    QCOMPARE(kopf->messungen, messungen);
    QCOMPARE(kopf->sizeHint(), hinweis);
    QCOMPARE(kopf->width(), vergleich->verticalHeader()->width());
}

QTEST_MAIN(TestZeilenkopf)
#include "tst_zeilenkopf.moc"
