#include "editablesqlquerymodeldelegate.h"
#include "tabellenkopf.h"

#include "testsupport.h"

#include <QItemDelegate>
#include <QProxyStyle>
#include <QStandardItemModel>
#include <QStyleFactory>
#include <QTableView>
#include <QtTest>

#include <memory>

namespace {

// A table view that hands out the options it gives its delegate.
class Tabelle : public QTableView
{
public:
    using QTableView::viewOptions;
};

// Counts how often a header section is measured.
class ZaehlenderStil : public QProxyStyle
{
public:
    ZaehlenderStil() : QProxyStyle(QStyleFactory::create(QStringLiteral("Fusion"))) { }
    QSize sizeFromContents(ContentsType type, const QStyleOption *option, const QSize &size,
                           const QWidget *widget) const override
    {
        if (type == CT_HeaderSection)
            ++messungen;
        return QProxyStyle::sizeFromContents(type, option, size, widget);
    }
    mutable int messungen = 0;
};

// Cells in the kinds the tables show: texts, repeated texts, numbers, an
// empty text, a text over two lines, a cell in a font of its own, one with
// an icon and one with a size of its own.
std::unique_ptr<QStandardItemModel> zellen()
{
    auto model = std::make_unique<QStandardItemModel>(9, 1);
    const QList<QVariant> werte = { QStringLiteral("Aufsatz Speicher 01"), QStringLiteral("Holz"),
                                    QStringLiteral("Holz"), 235.0, 11, QString(),
                                    QStringLiteral("zwei\nZeilen"), QStringLiteral("×"),
                                    QStringLiteral("Bild") };
    for (int row = 0; row < werte.size(); ++row)
        model->setData(model->index(row, 0), werte.at(row), Qt::DisplayRole);
    model->setData(model->index(7, 0), QFont(QStringLiteral("Sans"), 14), Qt::FontRole);
    QPixmap bild(16, 16);
    bild.fill(Qt::red);
    model->setData(model->index(8, 0), bild, Qt::DecorationRole);
    model->setData(model->index(4, 0), QSize(60, 0), Qt::SizeHintRole);
    return model;
}

} // namespace

// The tables' delegate and headers remember what they measured; what they
// answer must be what the toolkit's own delegate and header answer.
class TestGroessenhinweise : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::initEnvironment(); }

    void cellHintsAsTheItemDelegate();
    void headerSizesAsTheToolkitsHeader_data();
    void headerSizesAsTheToolkitsHeader();
    void headerMeasuresEachTextOnce();
};

void TestGroessenhinweise::cellHintsAsTheItemDelegate()
{
    const auto model = zellen();
    Tabelle tabelle;
    tabelle.setModel(model.get());
    EditableSqlQueryModelDelegate delegate(nullptr);
    QItemDelegate vergleich;

    // Each change of the options comes after the hints of the one before
    // were noted, so that a hint kept across a change would show. A width
    // is what a view passes when it fits rows to wrapped texts.
    struct Fall
    {
        const char *name;
        int punkte;
        bool umbrechen;
        int breite;
    };
    const Fall faelle[] = { { "as the view measures columns", 9, true, 0 },
                            { "wrapped at a width", 9, true, 60 },
                            { "wrapped at a narrower width", 9, true, 30 },
                            { "not wrapped", 9, false, 30 },
                            { "a larger font", 16, false, 30 },
                            { "a larger font, wrapped", 16, true, 30 } };
    QStyleOptionViewItem option;
    for (const Fall &fall : faelle) {
        QFont font = tabelle.font();
        font.setPointSize(fall.punkte);
        tabelle.setFont(font);
        tabelle.setWordWrap(fall.umbrechen);
        option = tabelle.viewOptions();
        if (fall.breite > 0)
            option.rect = QRect(0, 0, fall.breite, 20);
        for (int row = 0; row < model->rowCount(); ++row) {
            const QModelIndex index = model->index(row, 0);
            const QSize erwartet = vergleich.sizeHint(option, index);
            // Once noted, once from the notes.
            for (int mal = 0; mal < 2; ++mal) {
                QVERIFY2(delegate.sizeHint(option, index) == erwartet,
                         qPrintable(QStringLiteral("%1, row %2").arg(QLatin1String(fall.name))
                                            .arg(row)));
            }
        }
    }

    // A cell whose text or font changes is measured anew.
    model->setData(model->index(1, 0), QStringLiteral("Holz und Kohle, lange Bezeichnung"));
    model->setData(model->index(7, 0), QFont(QStringLiteral("Sans"), 30), Qt::FontRole);
    for (int row : { 1, 7 })
        QCOMPARE(delegate.sizeHint(option, model->index(row, 0)),
                 vergleich.sizeHint(option, model->index(row, 0)));
    QVERIFY(delegate.sizeHint(option, model->index(1, 0)).width()
            > delegate.sizeHint(option, model->index(2, 0)).width());
}

void TestGroessenhinweise::headerSizesAsTheToolkitsHeader_data()
{
    QTest::addColumn<QString>("aenderung");
    QTest::newRow("as set up") << "none";
    QTest::newRow("a longer header text") << "text";
    QTest::newRow("a header in a font of its own") << "fontrole";
    QTest::newRow("a larger header font") << "font";
    QTest::newRow("sort indicator shown") << "sort";
    QTest::newRow("a header with an icon") << "icon";
    QTest::newRow("a header with a size of its own") << "size";
    QTest::newRow("a column hidden") << "hide";
    QTest::newRow("model reset with other texts") << "reset";
}

void TestGroessenhinweise::headerSizesAsTheToolkitsHeader()
{
    QFETCH(QString, aenderung);
    QStandardItemModel model(3, 4);
    model.setHorizontalHeaderLabels({ QStringLiteral("WerteId"), QStringLiteral("Bemerkung"),
                                      QStringLiteral("BRST"), QStringLiteral("DBGESCH") });
    QTableView tabelle;
    auto *kopf = new Tabellenkopf(Qt::Horizontal, &tabelle);
    tabelle.setHorizontalHeader(kopf);
    tabelle.setModel(&model);
    QTableView vergleich;
    vergleich.setModel(&model);
    QHeaderView *toolkit = vergleich.horizontalHeader();

    auto vergleichen = [&]() {
        QCOMPARE(kopf->sizeHint(), toolkit->sizeHint());
        for (int i = 0; i < model.columnCount(); ++i)
            QCOMPARE(kopf->sectionSizeHint(i), toolkit->sectionSizeHint(i));
    };
    // Measured once before, so that a size kept from before would show.
    vergleichen();

    if (aenderung == QLatin1String("text")) {
        model.setHeaderData(2, Qt::Horizontal, QStringLiteral("Brennstoff der Feuerstätte"));
    } else if (aenderung == QLatin1String("fontrole")) {
        model.setHeaderData(1, Qt::Horizontal, QFont(QStringLiteral("Sans"), 20), Qt::FontRole);
    } else if (aenderung == QLatin1String("font")) {
        QFont font = kopf->font();
        font.setPointSize(font.pointSize() * 2);
        kopf->setFont(font);
        toolkit->setFont(font);
    } else if (aenderung == QLatin1String("sort")) {
        kopf->setSortIndicatorShown(true);
        toolkit->setSortIndicatorShown(true);
    } else if (aenderung == QLatin1String("icon")) {
        QPixmap bild(32, 32);
        bild.fill(Qt::blue);
        model.setHeaderData(0, Qt::Horizontal, bild, Qt::DecorationRole);
    } else if (aenderung == QLatin1String("size")) {
        model.setHeaderData(3, Qt::Horizontal, QSize(150, 40), Qt::SizeHintRole);
    } else if (aenderung == QLatin1String("hide")) {
        tabelle.hideColumn(1);
        vergleich.hideColumn(1);
    } else if (aenderung == QLatin1String("reset")) {
        model.clear();
        model.setColumnCount(2);
        model.setHorizontalHeaderLabels({ QStringLiteral("Id"), QStringLiteral("Name") });
    }
    vergleichen();
}

void TestGroessenhinweise::headerMeasuresEachTextOnce()
{
    QStandardItemModel model(3, 5);
    ZaehlenderStil stil;
    QTableView tabelle;
    auto *kopf = new Tabellenkopf(Qt::Horizontal, &tabelle);
    tabelle.setHorizontalHeader(kopf);
    kopf->setStyle(&stil);
    tabelle.setModel(&model);
    const QSize hinweis = kopf->sizeHint();
    const int messungen = stil.messungen;
    QVERIFY(messungen > 0);

    // Each of these makes the toolkit's header measure all its sections again.
    tabelle.hideColumn(0);
    kopf->sizeHint();
    tabelle.showColumn(0);
    kopf->sizeHint();
    model.setColumnCount(5);
    kopf->reset();
    QCOMPARE(kopf->sizeHint(), hinweis);
    QCOMPARE(stil.messungen, messungen);

    // A new text is measured.
    model.setHeaderData(4, Qt::Horizontal, QStringLiteral("Neue Spalte"));
    kopf->sizeHint();
    QCOMPARE(stil.messungen, messungen + 1);
}

QTEST_MAIN(TestGroessenhinweise)
#include "tst_groessenhinweise.moc"
