#include "einstellungen.h"
#include "hilfsfunktionen.h"
#include "sqltext.h"
#include "testsupport.h"

#include <QImage>
#include <QtTest>

class TestEinstellungen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::initEnvironment(); }
    void formatDouble_data();
    void formatDouble();
    void contextMenuIcon_data();
    void contextMenuIcon();
    void iconsInResources_data();
    void iconsInResources();
};

void TestEinstellungen::formatDouble_data()
{
    QTest::addColumn<double>("value");
    QTest::addColumn<int>("a");
    QTest::addColumn<int>("b");
    QTest::addColumn<QString>("expected");
    QTest::newRow("drops zeros") << 1.5 << 3 << 0 << "1.5";
    QTest::newRow("integer") << 2.0 << 3 << 0 << "2";
}

void TestEinstellungen::formatDouble()
{
    QFETCH(double, value);
    QFETCH(int, a);
    QFETCH(int, b);
    QFETCH(QString, expected);
    QCOMPARE(::formatDouble(value, a, b), expected);
}

void TestEinstellungen::contextMenuIcon_data()
{
    QTest::addColumn<int>("number");
    QTest::addColumn<QString>("expected");
    QTest::newRow("copy") << 1 << ":/images/editcopy.png";
    QTest::newRow("paste") << 2 << ":/images/editpaste.png";
    QTest::newRow("delete") << 3 << ":/images/editdelete.png";
    QTest::newRow("add") << 4 << ":/images/edit_add.png";
    QTest::newRow("none 0") << 0 << "";
    QTest::newRow("none 5") << 5 << "";
    QTest::newRow("negative") << -1 << "";
}

void TestEinstellungen::contextMenuIcon()
{
    QFETCH(int, number);
    QFETCH(QString, expected);
    const QString path = ::contextMenuIcon(number);
    QCOMPARE(path, expected);
    QCOMPARE(path.isEmpty(), expected.isEmpty());
    if (!path.isEmpty())
        QVERIFY2(!QImage(path).isNull(), qPrintable(path));
}

// Every icon the program names is compiled into its resources.
void TestEinstellungen::iconsInResources_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<int>("size");
    for (const char *name : { "clear", "edit_add", "editclear", "editclear0", "editclear1",
                              "editclear2", "editcopy", "editdelete", "editpaste", "endturn",
                              "fonts", "grundofen", "rechner", "save_all", "schicht",
                              "vcs_update", "xcalc" })
        QTest::newRow(name) << QString::fromLatin1(name) << 22;
    for (const char *name : { "korvat", "korvatdb", "sentrox", "tirso" })
        QTest::newRow(name) << QString::fromLatin1(name) << 64;
}

void TestEinstellungen::iconsInResources()
{
    QFETCH(QString, name);
    QFETCH(int, size);
    const QImage image(QStringLiteral(":/images/%1.png").arg(name));
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), QSize(size, size));
    QVERIFY(image.hasAlphaChannel());
}

QTEST_GUILESS_MAIN(TestEinstellungen)
#include "tst_einstellungen.moc"
