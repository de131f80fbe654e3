/*
 * Operates the calculator through its own buttons and compares the text on its display and the
 * double it was given. A test writes its keys as a string of short names; press() splits it,
 * labelOf() turns a name into the label on the key, and keyOf() finds the button with that label
 * to click. The display is read back from the line edit named "displayEdit". The double behind the
 * pointer changes only when "ok" takes the display over, so most tables check the display and a
 * separate one checks the value taken. The keyboard test goes through real key events instead.
 */
#include "button.h"
#include "calculator.h"
#include "testsupport.h"

#include <QGridLayout>
#include <QLineEdit>
#include <QtTest>

#include <cmath>

namespace {

// The key labels by the short names the key sequences of the tests use.
QString labelOf(const QString &token)
{
    static const QHash<QString, QString> labels = {
        { "+", "+" },
        { "-", QString(QChar(0x2212)) },
        { "*", QString(QChar(0x00D7)) },
        { "/", QString(QChar(0x00F7)) },
        { "sqrt", QString(QChar(0x221A)) },
        { "sq", QStringLiteral("x\u00B2") },
        { "inv", "1/x" },
        { "pi", QString(QChar(0x03A0)) },
        { "+-", QString(QChar(0x00B1)) },
        { "ok", QStringLiteral("Übernehmen") },
    };
    // A name without an entry is its own label, as with "7", "AC", "MS" or ",".
    return labels.value(token, token);
}

// Compares the visible text, so a changed label has to be changed in labelOf() too. Gives nullptr
// if no button matches, which the callers check.
Button *keyOf(Calculator &calculator, const QString &token)
{
    const QString label = labelOf(token);
    for (Button *key : calculator.findChildren<Button *>()) {
        if (key->text() == label)
            return key;
    }
    return nullptr;
}

QString display(Calculator &calculator)
{
    return calculator.findChild<QLineEdit *>(QStringLiteral("displayEdit"))->text();
}

} // namespace

class TestCalculator : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase() { TestSupport::initEnvironment(); }
    void keySequences_data();
    void keySequences();
    void takeOver_data();
    void takeOver();
    void withoutTarget();
    void keyboardShortcuts();
    void layoutOfKeys();
    void displayTakesNoMouse();

private:
    void press(Calculator &calculator, const QString &sequence);
};

// An empty sequence has no tokens and presses nothing. A missing key records a failure and leaves
// only this function; the calling test runs on.
void TestCalculator::press(Calculator &calculator, const QString &sequence)
{
    const QStringList tokens = sequence.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString &token : tokens) {
        // Digit runs such as "12" stand for one key per digit.
        const bool digits = !token.isEmpty()
                && std::all_of(token.begin(), token.end(), [](QChar c) { return c.isDigit(); });
        // Splitting at the empty string yields every character plus empty ends, which are skipped:
        // "000" becomes three presses of "0". "AC" has letters and stays whole.
        const QStringList keys = digits ? token.split(QString(), Qt::SkipEmptyParts)
                                        : QStringList({ token });
        for (const QString &key : keys) {
            Button *button = keyOf(calculator, key);
            QVERIFY2(button, qPrintable(QStringLiteral("no key ") + key));
            // click() acts at once, so the display can be read without running the event loop.
            button->click();
        }
    }
}

void TestCalculator::keySequences_data()
{
    QTest::addColumn<double>("start");
    QTest::addColumn<QString>("keys");
    QTest::addColumn<QString>("shown");
    QTest::newRow("opened on its value") << 2.5 << "" << "2.5";
    QTest::newRow("first digit replaces the value") << 2.5 << "7" << "7";
    QTest::newRow("digits append") << 0.0 << "1 2 3" << "123";
    QTest::newRow("zeros after AC stay 0") << 4.0 << "AC 000" << "0";
    // The sixteenth digit is dropped; it neither scrolls the entry nor raises an error.
    QTest::newRow("at most 15 characters") << 0.0 << "1234567890123456" << "123456789012345";
    QTest::newRow("product binds first") << 0.0 << "2 + 3 * 4 =" << "14";
    QTest::newRow("sum after product") << 0.0 << "2 * 3 + 4 =" << "10";
    // Plus works out everything before it, 2 + 12, and shows the sum just as equals would.
    QTest::newRow("plus instead of equals") << 0.0 << "2 + 3 * 4 +" << "14";
    QTest::newRow("plus leaves plus pending") << 0.0 << "2 + 3 * 4 + 1 =" << "15";
    // 2 * 3 = 6 is added to 1 before the minus takes effect: 7 - 4 = 3.
    QTest::newRow("mixed chain") << 0.0 << "1 + 2 * 3 - 4 =" << "3";
    QTest::newRow("minus below zero") << 0.0 << "2 - 3 =" << "-1";
    QTest::newRow("running difference") << 0.0 << "10 - 2 - 3 =" << "5";
    QTest::newRow("running quotient") << 0.0 << "8 / 2 / 2 =" << "2";
    // A second "*" does not keep the product 6 on display once 4 is typed; the full product
    // appears only with "=".
    QTest::newRow("running product shown") << 0.0 << "2 * 3 * 4" << "4";
    QTest::newRow("running product") << 0.0 << "2 * 3 * 4 =" << "24";
    QTest::newRow("product before minus") << 0.0 << "6 - 2 * 2 =" << "2";
    QTest::newRow("equals alone") << 0.0 << "5 =" << "5";
    QTest::newRow("general format") << 0.0 << "1 / 3 =" << "0.333333";
    // The display has six significant digits. 1000000 needs seven and so changes to exponent form.
    QTest::newRow("one million") << 0.0 << "1000 sq" << "1e+06";
    QTest::newRow("square root") << 0.0 << "9 sqrt" << "3";
    QTest::newRow("square") << 0.0 << "2 sq" << "4";
    QTest::newRow("reciprocal") << 0.0 << "4 inv" << "0.25";
    QTest::newRow("unary result starts a new entry") << 0.0 << "9 sqrt 5" << "5";
    QTest::newRow("division by zero") << 0.0 << "1 / 0 =" << "####";
    QTest::newRow("division by zero on plus") << 0.0 << "1 / 0 +" << "####";
    QTest::newRow("root of a negative") << 0.0 << "5 +- sqrt" << "####";
    QTest::newRow("reciprocal of 0") << 0.0 << "0 inv" << "####";
    // If the 2 from before the error were still pending, the last "=" would show 5.
    QTest::newRow("error resets sums and pending") << 0.0 << "2 + 1 / 0 = 3 =" << "3";
    QTest::newRow("error keeps the memory") << 0.0 << "5 MS 1 / 0 = MR" << "5";
    // Zero has no sign here: the display must not turn into "-0".
    QTest::newRow("sign of 0") << 0.0 << "+-" << "0";
    QTest::newRow("sign of 5") << 0.0 << "5 +-" << "-5";
    QTest::newRow("sign back") << 0.0 << "5 +- +-" << "5";
    // A sign change does not end the entry, so 2 is appended to "-5". After a square root, by
    // contrast, a digit starts anew.
    QTest::newRow("sign keeps the entry going") << 0.0 << "5 +- 2" << "-52";
    QTest::newRow("pi") << 0.0 << "12 pi" << "3.14159";
    // Pi replaces the 12 but counts as an entry in progress: the digit is appended to the
    // six-digit text "3.14159".
    QTest::newRow("digit after pi appends") << 0.0 << "12 pi 2" << "3.141592";
    // MS first completes the pending sum and then stores it, so 5 is shown and not 3.
    QTest::newRow("memory store after sum") << 0.0 << "2 + 3 MS" << "5";
    QTest::newRow("memory read") << 0.0 << "2 + 3 MS AC MR" << "5";
    // 3 starts a new entry after M+. If it were appended, the memory would hold 2 + 23 = 25.
    QTest::newRow("memory add") << 0.0 << "2 M+ 3 M+ AC MR" << "5";
    QTest::newRow("memory clear") << 0.0 << "2 MS MC MR" << "0";
    QTest::newRow("memory read starts a new entry") << 0.0 << "7 MS 1 MR 4" << "4";
    QTest::newRow("point key inserts a point") << 0.0 << ", 5" << "0.5";
    QTest::newRow("point only once") << 0.0 << "5 , , 2" << "5.2";
    // The point does not extend the 2.5 the dialog opened with. It begins a new entry with "0.".
    QTest::newRow("point on a new entry") << 2.5 << ", 7" << "0.7";
    // C removes only the 3; the pending "2 +" survives and gives 2 + 4. AC, two rows below, drops
    // that as well.
    QTest::newRow("C clears the entry") << 0.0 << "2 + 3 C 4 =" << "6";
    QTest::newRow("C on a new entry keeps it") << 0.0 << "2 + C" << "2";
    QTest::newRow("AC clears everything") << 0.0 << "2 + 3 AC 4 =" << "4";
}

void TestCalculator::keySequences()
{
    QFETCH(double, start);
    QFETCH(QString, keys);
    double value = start;
    Calculator calculator(&value);
    press(calculator, keys);
    QTEST(display(calculator), "shown");
    // No sequence in the table presses "ok", so the caller's value must be untouched.
    QCOMPARE(value, start);
}

void TestCalculator::takeOver_data()
{
    QTest::addColumn<QString>("keys");
    QTest::addColumn<bool>("accepted");
    QTest::addColumn<double>("result");
    QTest::newRow("equals result") << "2 + 3 =" << true << 5.0;
    // What is taken is the display, not the result of the open sum: 3, and not 5.
    QTest::newRow("pending operation not applied") << "2 + 3" << true << 3.0;
    QTest::newRow("untouched value") << "" << true << 2.5;
    QTest::newRow("negative") << "4 +-" << true << -4.0;
    // What is no finite number is never taken: the field keeps its value.
    QTest::newRow("error display") << "1 / 0 =" << false << 2.5;
    // Each square doubles the exponent: 10^3 becomes 10^192 after six and 10^384 after seven,
    // beyond the largest double of about 1.8 * 10^308.
    QTest::newRow("overflow") << "1000 sq sq sq sq sq sq sq" << false << 2.5;
}

void TestCalculator::takeOver()
{
    QFETCH(QString, keys);
    double value = 2.5;
    Calculator calculator(&value);
    press(calculator, keys);
    press(calculator, QStringLiteral("ok"));
    // A dialog that was never accepted has the result Rejected, so this also covers an "ok" that
    // was refused.
    QTEST(calculator.result() == QDialog::Accepted, "accepted");
    QTEST(value, "result");
}

// Without a target the display starts at 0, and "ok" still accepts although there is nothing to
// write to.
void TestCalculator::withoutTarget()
{
    Calculator calculator(nullptr);
    QCOMPARE(display(calculator), QStringLiteral("0"));
    press(calculator, QStringLiteral("4 ok"));
    QCOMPARE(calculator.result(), int(QDialog::Accepted));
}

void TestCalculator::keyboardShortcuts()
{
    double value = 0;
    Calculator calculator(&value);
    calculator.show();
    // Shortcuts fire only in the active window, so the test has to wait for activation and not
    // just for exposure.
    QApplication::setActiveWindow(&calculator);
    QVERIFY(QTest::qWaitForWindowActive(&calculator));
    QCOMPARE(calculator.windowTitle(), QStringLiteral("Rechner"));
    // The keys click their buttons animated, so each takes a moment.
    const QList<QPair<int, QString>> steps = {
        { Qt::Key_2, "2" },       { Qt::Key_Plus, "2" },   { Qt::Key_3, "3" },
        { Qt::Key_Comma, "3." },  { Qt::Key_5, "3.5" },    { Qt::Key_X, "3.5" },
        { Qt::Key_4, "4" },       { Qt::Key_Equal, "16" }, { Qt::Key_W, "4" },
        { Qt::Key_NumberSign, "-4" },
    };
    for (const auto &step : steps) {
        QTest::keyClick(&calculator, step.first);
        QTRY_COMPARE(display(calculator), step.second);
        // After plus and X the expected text is already on display, so the comparison passes
        // before the animated click has ended. The fixed wait lets that click take effect before
        // the next key. The chain is 2 + 3.5 * 4 = 16, then the root 4, then -4.
        QTest::qWait(130);
    }
    QTest::keyClick(&calculator, Qt::Key_Return);
    QTRY_VERIFY(!calculator.isVisible());
    QCOMPARE(calculator.result(), int(QDialog::Accepted));
    QCOMPARE(value, -4.0);
}

void TestCalculator::layoutOfKeys()
{
    Calculator calculator(nullptr);
    auto *grid = qobject_cast<QGridLayout *>(calculator.layout());
    QVERIFY(grid);
    QCOMPARE(grid->sizeConstraint(), QLayout::SetFixedSize);
    // A name that appears twice in a row is one key spanning two columns; the grid returns the
    // same item for both cells.
    const QStringList rows[] = {
        { "ok", "ok", "pi", "C", "AC", "AC" },
        { "MC", "7", "8", "9", "/", "sqrt" },
        { "MR", "4", "5", "6", "*", "sq" },
        { "MS", "1", "2", "3", "-", "inv" },
        { "M+", "0", ",", "+-", "+", "=" },
    };
    int keyCount = 0;
    for (int row = 1; row <= 5; ++row) {
        for (int column = 0; column < 6; ++column) {
            QLayoutItem *item = grid->itemAtPosition(row, column);
            QVERIFY(item && item->widget());
            // Grid row 0 belongs to the display, so the table of keys is offset by one.
            Button *key = keyOf(calculator, rows[row - 1].at(column));
            QVERIFY(key);
            QCOMPARE(item->widget(), key);
        }
    }
    keyCount = calculator.findChildren<Button *>().size();
    // 30 cells less the two double-width keys are 28. The count rules out further buttons outside
    // these rows.
    QCOMPARE(keyCount, 28);
    QCOMPARE(grid->itemAtPosition(0, 0)->widget(),
             calculator.findChild<QLineEdit *>(QStringLiteral("displayEdit")));
    // Keys are at least square.
    Button *seven = keyOf(calculator, QStringLiteral("7"));
    QVERIFY(seven->sizeHint().width() >= seven->sizeHint().height());
    QCOMPARE(keyOf(calculator, QStringLiteral("MC"))->palette().color(QPalette::Button),
             QColor(100, 155, 155));
}

void TestCalculator::displayTakesNoMouse()
{
    double value = 123;
    Calculator calculator(&value);
    calculator.show();
    QVERIFY(QTest::qWaitForWindowExposed(&calculator));
    auto *displayEdit = calculator.findChild<QLineEdit *>(QStringLiteral("displayEdit"));
    const QColor base = displayEdit->palette().color(QPalette::Base);
    const QColor text = displayEdit->palette().color(QPalette::Text);
    QTest::mousePress(displayEdit, Qt::LeftButton);
    // Holding the mouse down inverts the display: text and background colour trade places until
    // the release.
    QCOMPARE(displayEdit->palette().color(QPalette::Base), text);
    QCOMPARE(displayEdit->palette().color(QPalette::Text), base);
    QTest::mouseRelease(displayEdit, Qt::LeftButton);
    QCOMPARE(displayEdit->palette().color(QPalette::Base), base);
    // A double click normally selects text in a QLineEdit. The release after it ends the last
    // press, so the checks see the display at rest.
    QTest::mouseDClick(displayEdit, Qt::LeftButton);
    QTest::mouseRelease(displayEdit, Qt::LeftButton);
    QVERIFY(!displayEdit->hasSelectedText());
    QCOMPARE(display(calculator), QStringLiteral("123"));
}

QTEST_MAIN(TestCalculator)
#include "tst_calculator.moc"
