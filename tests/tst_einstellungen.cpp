#include "einstellungen.h"
#include "hilfsfunktionen.h"
#include "sqltext.h"
#include "testsupport.h"

#include <QtTest>

class TestEinstellungen : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::initEnvironment(); }
    void formatDouble_data();
    void formatDouble();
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

QTEST_GUILESS_MAIN(TestEinstellungen)
#include "tst_einstellungen.moc"
