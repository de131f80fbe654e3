/*
 * Runs the calculator dialog, with the display text as the current operand. A click or a shortcut
 * reaches a slot through the key's clicked() signal, and several slots use sender() or the key's
 * position in keys to tell which one it was. Sums and products are kept apart, each with its own
 * pending operator, so a product is finished before it enters the sum. newEntry says that the next
 * digit replaces the display instead of extending it. The target is read once at the start and
 * written when a finite number is accepted.
 */
#include "calculator.h"

#include "button.h"

#include <QApplication>
#include <QGridLayout>
#include <QLineEdit>
#include <QMouseEvent>
#include <QShortcut>

#include <cmath>

namespace {

const QChar piSign(0x03A0);
const QChar plusMinusSign(0x00B1);
const QChar divisionSign(0x00F7);
const QChar timesSign(0x00D7);
const QChar minusSign(0x2212);
const QChar squareRootSign(0x221A);

// Six significant digits: 1234567 is shown as 1.23457e+06. Operands are read back from this text,
// so a displayed result goes on with those digits.
QString numberText(double value)
{
    return QString::number(value, 'g', 6);
}

} // namespace

Calculator::Calculator(double *target, QWidget *parent)
    : QDialog(parent)
    , target(target)
{
    displayEdit = new QLineEdit(target ? numberText(*target) : QStringLiteral("0"));
    displayEdit->setObjectName(QStringLiteral("displayEdit"));
    displayEdit->setReadOnly(true);
    displayEdit->setAlignment(Qt::AlignRight);
    displayEdit->setMaxLength(15);
    QFont font = displayEdit->font();
    // A font set in pixels reports no positive point size and has to be enlarged in pixels.
    if (font.pointSizeF() > 0)
        font.setPointSizeF(font.pointSizeF() + 8);
    else
        font.setPixelSize(font.pixelSize() + 11);
    displayEdit->setFont(font);
    // The filter gets the display's mouse events before the line edit does.
    displayEdit->installEventFilter(this);

    const QColor windowColour = QApplication::palette().color(QPalette::Window);
    const QColor lightBrown(225, 185, 135);
    const QColor tealGrey(100, 155, 155);
    const QColor blueGrey(155, 175, 195);

    // The index in keys is fixed: the grid below and the operator slots look keys up by it, and
    // for digits it equals the digit.
    for (int digit = 0; digit < 10; ++digit) {
        keys[digit] = makeKey(QString::number(digit), windowColour, SLOT(digitClicked()),
                              QKeySequence(Qt::Key_0 + digit));
    }
    keys[10] = makeKey(QStringLiteral(","), windowColour, SLOT(pointClicked()),
                       QKeySequence(Qt::Key_Period), QKeySequence(Qt::Key_Comma));
    keys[28] = makeKey(QString(piSign), windowColour, SLOT(piClicked()),
                       QKeySequence(Qt::Key_P));
    keys[11] = makeKey(QString(plusMinusSign), windowColour, SLOT(changeSignClicked()),
                       QKeySequence(Qt::Key_NumberSign));
    keys[14] = makeKey(tr("C"), lightBrown, SLOT(clear()), QKeySequence(Qt::Key_C));
    keys[15] = makeKey(tr("AC"), lightBrown.lighter(120), SLOT(clearAll()),
                       QKeySequence(Qt::Key_A));
    // Return on the main keyboard accepts the dialog, while the keypad's Enter belongs to the
    // equals key and calculates.
    keys[13] = makeKey(tr("Übernehmen"), lightBrown, SLOT(returnClicked()),
                       QKeySequence(Qt::Key_Return));
    keys[16] = makeKey(tr("MC"), tealGrey, SLOT(clearMemory()), QKeySequence(Qt::Key_R));
    keys[17] = makeKey(tr("MR"), tealGrey, SLOT(readMemory()));
    keys[18] = makeKey(tr("MS"), tealGrey, SLOT(setMemory()));
    keys[19] = makeKey(tr("M+"), tealGrey, SLOT(addToMemory()));
    keys[20] = makeKey(QString(divisionSign), blueGrey, SLOT(multiplicativeOperatorClicked()),
                       QKeySequence(Qt::Key_Slash));
    keys[21] = makeKey(QString(timesSign), blueGrey, SLOT(multiplicativeOperatorClicked()),
                       QKeySequence(Qt::Key_X), QKeySequence(Qt::Key_Asterisk));
    keys[22] = makeKey(QString(minusSign), blueGrey, SLOT(additiveOperatorClicked()),
                       QKeySequence(Qt::Key_Minus));
    keys[23] = makeKey(QStringLiteral("+"), blueGrey, SLOT(additiveOperatorClicked()),
                       QKeySequence(Qt::Key_Plus));
    keys[24] = makeKey(QString(squareRootSign), blueGrey, SLOT(unaryOperatorClicked()),
                       QKeySequence(Qt::Key_W));
    keys[25] = makeKey(tr("x\u00B2"), blueGrey, SLOT(unaryOperatorClicked()),
                       QKeySequence(Qt::Key_twosuperior));
    keys[26] = makeKey(tr("1/x"), blueGrey, SLOT(unaryOperatorClicked()));
    keys[27] = makeKey(tr("="), blueGrey.lighter(120), SLOT(equalClicked()),
                       QKeySequence(Qt::Key_Enter), QKeySequence(Qt::Key_Equal));

    auto *grid = new QGridLayout;
    // Keeps the dialog at the size its layout asks for, so it cannot be resized by hand.
    grid->setSizeConstraint(QLayout::SetFixedSize);
    grid->addWidget(displayEdit, 0, 0, 1, 6);
    grid->addWidget(keys[13], 1, 0, 1, 2);
    grid->addWidget(keys[28], 1, 2);
    grid->addWidget(keys[14], 1, 3);
    grid->addWidget(keys[15], 1, 4, 1, 2);
    for (int digit = 1; digit < 10; ++digit) {
        // Puts 1 to 3 at the bottom and 7 to 9 on top: digit 7 gives row 4 - 2 = 2 and column 1,
        // digit 3 gives row 4 and column 3.
        const int row = 4 - (digit - 1) / 3;
        const int column = (digit - 1) % 3 + 1;
        grid->addWidget(keys[digit], row, column);
    }
    grid->addWidget(keys[0], 5, 1);
    grid->addWidget(keys[10], 5, 2);
    grid->addWidget(keys[11], 5, 3);
    grid->addWidget(keys[16], 2, 0);
    grid->addWidget(keys[17], 3, 0);
    grid->addWidget(keys[18], 4, 0);
    grid->addWidget(keys[19], 5, 0);
    grid->addWidget(keys[20], 2, 4);
    grid->addWidget(keys[21], 3, 4);
    grid->addWidget(keys[22], 4, 4);
    grid->addWidget(keys[23], 5, 4);
    grid->addWidget(keys[24], 2, 5);
    grid->addWidget(keys[25], 3, 5);
    grid->addWidget(keys[26], 4, 5);
    grid->addWidget(keys[27], 5, 5);
    // The keys and the display were made without a parent; the dialog becomes their owner here,
    // through the layout they were added to.
    setLayout(grid);
    setWindowTitle(tr("Rechner"));
}

// A shortcut does not call the slot itself but animates a click on the button. Keyboard and mouse
// thus take the same path, and sender() in the slot is the button in both cases. Empty key
// sequences are the unused default arguments and are skipped.
Button *Calculator::makeKey(const QString &text, const QColor &colour, const char *member,
                            const QKeySequence &key1, const QKeySequence &key2,
                            const QKeySequence &key3)
{
    auto *button = new Button(text, colour);
    connect(button, SIGNAL(clicked()), this, member);
    for (const QKeySequence &key : { key1, key2, key3 }) {
        if (key.isEmpty())
            continue;
        auto *shortcut = new QShortcut(key, button);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, SIGNAL(activated()), button, SLOT(animateClick()));
    }
    return button;
}

// Text that is no number, such as the error display, reads as 0.
double Calculator::displayValue() const
{
    return displayEdit->text().toDouble();
}

void Calculator::display(double value)
{
    displayEdit->setText(numberText(value));
}

void Calculator::digitClicked()
{
    auto *key = qobject_cast<Button *>(sender());
    if (!key)
        return;
    const int digit = key->text().toInt();
    // A zero on a lone zero changes nothing, so no row of leading zeros builds up.
    if (displayEdit->text() == QLatin1String("0") && digit == 0)
        return;
    if (newEntry) {
        displayEdit->clear();
        newEntry = false;
    }
    displayEdit->setText(displayEdit->text() + QString::number(digit));
}

// Works at once on the displayed number and leaves pending operators alone: 2 + 9 followed by the
// root shows 3, and equals then gives 5.
void Calculator::unaryOperatorClicked()
{
    QObject *key = sender();
    const double operand = displayValue();
    double result = 0;
    if (key == keys[24]) {
        if (operand < 0) {
            showError();
            return;
        }
        result = std::sqrt(operand);
    } else if (key == keys[25]) {
        result = operand * operand;
    } else if (key == keys[26]) {
        if (operand == 0) {
            showError();
            return;
        }
        result = 1 / operand;
    } else {
        return;
    }
    display(result);
    newEntry = true;
}

// Addition and subtraction change runningSum, multiplication and division runningProduct. Returns
// false for a division by 0, before anything has changed; an empty operator leaves both values as
// they are.
bool Calculator::applyPending(double rightOperand, const QString &pendingOperator)
{
    if (pendingOperator == QLatin1String("+")) {
        runningSum += rightOperand;
    } else if (pendingOperator == QLatin1String("-")) {
        runningSum -= rightOperand;
    } else if (pendingOperator == QLatin1String("*")) {
        runningProduct *= rightOperand;
    } else if (pendingOperator == QLatin1String("/")) {
        if (rightOperand == 0)
            return false;
        runningProduct /= rightOperand;
    }
    return true;
}

std::optional<double> Calculator::finishMultiplication(double operand)
{
    if (pendingMulOp.isEmpty())
        return operand;
    if (!applyPending(operand, pendingMulOp)) {
        showError();
        return std::nullopt;
    }
    // Saved first, because the running product is reset before the return.
    const double product = runningProduct;
    runningProduct = 0;
    pendingMulOp.clear();
    return product;
}

// Finishes a pending product, adds it to the sum so far and remembers the new operator. With 2 * 3
// + 4 - the first plus shows 6 and keeps it as the sum, and the minus then shows 10.
void Calculator::additiveOperatorClicked()
{
    // Compares the key, not its label: the label is the typographic minus, while applyPending()
    // expects the plain one.
    const QString clickedOperator =
            sender() == keys[22] ? QStringLiteral("-") : QStringLiteral("+");
    const bool multiplied = !pendingMulOp.isEmpty();
    const std::optional<double> ergebnis = finishMultiplication(displayValue());
    if (!ergebnis)
        return;
    const double operand = *ergebnis;
    if (multiplied)
        display(operand);
    if (!pendingAddOp.isEmpty()) {
        if (!applyPending(operand, pendingAddOp)) {
            showError();
            return;
        }
        display(runningSum);
    } else {
        runningSum = operand;
    }
    pendingAddOp = clickedOperator;
    newEntry = true;
}

// Chains products from left to right and leaves the sum untouched: in 2 + 12 / 4 * the star shows
// 3, while 2 and the plus stay pending.
void Calculator::multiplicativeOperatorClicked()
{
    const QString clickedOperator =
            sender() == keys[20] ? QStringLiteral("/") : QStringLiteral("*");
    const double operand = displayValue();
    if (!pendingMulOp.isEmpty()) {
        if (!applyPending(operand, pendingMulOp)) {
            showError();
            return;
        }
        display(runningProduct);
    } else {
        runningProduct = operand;
    }
    pendingMulOp = clickedOperator;
    newEntry = true;
}

// Closes the product first, then the sum. For 2 + 3 * 4 the product is 12 and runningSum goes from
// 2 to 14. Afterwards no operator is pending, and the displayed result serves as the operand of
// whatever comes next.
void Calculator::equalClicked()
{
    const std::optional<double> ergebnis = finishMultiplication(displayValue());
    if (!ergebnis)
        return;
    const double operand = *ergebnis;
    if (!pendingAddOp.isEmpty()) {
        if (!applyPending(operand, pendingAddOp)) {
            showError();
            return;
        }
        pendingAddOp.clear();
    } else {
        runningSum = operand;
    }
    display(runningSum);
    runningSum = 0;
    newEntry = true;
}

void Calculator::pointClicked()
{
    if (newEntry)
        displayEdit->setText(QStringLiteral("0"));
    if (!displayEdit->text().contains(QLatin1Char('.')))
        displayEdit->setText(displayEdit->text() + QLatin1Char('.'));
    newEntry = false;
}

// Edits the text rather than the number, so the digits stay as typed. Zero keeps its text.
void Calculator::changeSignClicked()
{
    QString text = displayEdit->text();
    const double value = text.toDouble();
    if (value > 0)
        text.prepend(QLatin1Char('-'));
    else if (value < 0)
        text.remove(0, 1);
    displayEdit->setText(text);
}

void Calculator::backspaceClicked()
{
    if (newEntry)
        return;
    QString text = displayEdit->text();
    text.chop(1);
    if (text.isEmpty()) {
        text = QStringLiteral("0");
        newEntry = true;
    }
    displayEdit->setText(text);
}

// Drops just the number being typed; the running values and operators stay. After 5 + 3, C and 4,
// equals gives 9.
void Calculator::clear()
{
    if (newEntry)
        return;
    displayEdit->setText(QStringLiteral("0"));
    newEntry = true;
}

// The memory is not part of the reset, so it also survives an error.
void Calculator::clearAll()
{
    runningSum = 0;
    runningProduct = 0;
    pendingAddOp.clear();
    pendingMulOp.clear();
    displayEdit->setText(QStringLiteral("0"));
    newEntry = true;
}

void Calculator::clearMemory()
{
    memoryValue = 0;
}

void Calculator::readMemory()
{
    display(memoryValue);
    newEntry = true;
}

// Finishes the calculation first, so the memory takes the result and not the last operand: 2 + 3
// stores 5.
void Calculator::setMemory()
{
    equalClicked();
    memoryValue = displayValue();
}

void Calculator::addToMemory()
{
    equalClicked();
    memoryValue += displayValue();
}

void Calculator::returnClicked()
{
    // "####" after an error, or an overflow to inf, is no number: taking it
    // would put 0 or an unusable value into the field, so the field keeps
    // what it had.
    bool ok = false;
    const double value = displayEdit->text().toDouble(&ok);
    if (!ok || !std::isfinite(value)) {
        reject();
        return;
    }
    if (target)
        *target = value;
    accept();
}

void Calculator::piClicked()
{
    display(M_PI);
}

// The reset comes first because it writes "0" into the display. It also sets newEntry, so the next
// digit replaces the error text.
void Calculator::showError()
{
    clearAll();
    displayEdit->setText(QStringLiteral("####"));
}

// Shows the display in swapped colours while the left button is down. On release buttons() no
// longer contains the released button, so the same test restores the dialog's palette. Returning
// true keeps these events from the line edit.
bool Calculator::eventFilter(QObject *watched, QEvent *event)
{
    if (watched != displayEdit)
        return QDialog::eventFilter(watched, event);
    switch (event->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick: {
        auto *mouse = static_cast<QMouseEvent *>(event);
        if (mouse->buttons() & Qt::LeftButton) {
            QPalette swapped = palette();
            swapped.setColor(QPalette::Base, displayEdit->palette().color(QPalette::Text));
            swapped.setColor(QPalette::Text, displayEdit->palette().color(QPalette::Base));
            displayEdit->setPalette(swapped);
        } else {
            displayEdit->setPalette(palette());
        }
        return true;
    }
    case QEvent::ContextMenu:
        displayEdit->setPalette(palette());
        return true;
    default:
        return QDialog::eventFilter(watched, event);
    }
}
