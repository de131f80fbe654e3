#pragma once

#include <optional>

#include <QDialog>
#include <QKeySequence>
#include <QString>

class Button;
class QLineEdit;

// A pocket calculator on one number: digits, the four basic operations with
// multiplication and division binding first, square root, square,
// reciprocal, pi, sign and a memory. "Übernehmen" writes the displayed number
// into the target and accepts the dialog.
class Calculator : public QDialog
{
    Q_OBJECT
public:
    explicit Calculator(double *target, QWidget *parent = nullptr);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private slots:
    void digitClicked();
    void unaryOperatorClicked();
    void additiveOperatorClicked();
    void multiplicativeOperatorClicked();
    void equalClicked();
    void pointClicked();
    void changeSignClicked();
    void backspaceClicked();
    void clear();
    void clearAll();
    void clearMemory();
    void readMemory();
    void setMemory();
    void addToMemory();
    void returnClicked();
    void piClicked();

private:
    Button *makeKey(const QString &text, const QColor &colour, const char *member,
                    const QKeySequence &key1 = QKeySequence(),
                    const QKeySequence &key2 = QKeySequence(),
                    const QKeySequence &key3 = QKeySequence());
    void showError();
    bool applyPending(double rightOperand, const QString &pendingOperator);
    // operand with a pending multiplication or division applied to it; none
    // (after the error display) on a division by 0.
    std::optional<double> finishMultiplication(double operand);
    double displayValue() const;
    void display(double value);

    double memoryValue = 0;
    double runningSum = 0;
    double runningProduct = 0;
    QString pendingAddOp;
    QString pendingMulOp;
    bool newEntry = true;
    QLineEdit *displayEdit = nullptr;
    Button *keys[29] = {};
    double *target;
};
