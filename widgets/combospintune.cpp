/*
 * Copies a field's settings into the dialog and, on acceptance, back into the field. The value
 * list is stored with semicolons and edited with one entry per line. accept() normalises and
 * checks each line and stays open at the first wrong one.
 */
#include "combospintune.h"

#include "combospinwgt.h"

#include <QMessageBox>
#include <QRegularExpression>

#include <algorithm>

CombospinTune::CombospinTune(combospinWgt *field)
    : QDialog(field)
    , field(field)
{
    setupUi(this);
    csbMin->setWert(field->min());
    csbMax->setWert(field->max());
    spinBoxNKS->setValue(field->maxDecimals());
    QString liste = field->comboWerte();
    liste.replace(QLatin1Char(';'), QLatin1Char('\n'));
    teListe->setPlainText(liste);
    csbStep->setWert(field->spinStep());
    lineEditEinheit->setText(field->einheit());
}

void CombospinTune::accept()
{
    field->setMin(csbMin->wert());
    field->setMax(csbMax->wert());
    field->setMaxDecimals(spinBoxNKS->value());

    QStringList lines = teListe->toPlainText().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    // A line is one number or start:end:step. After normalising, "2,5" passes as 2.5 and
    // "1:10:0,5" as 1:10:0.5, but "1:10" and ".5" do not.
    const QString number = QStringLiteral("[-+]?[0-9]+\\.?[0-9]*");
    const QRegularExpression format(QStringLiteral("(^%1$|^%1:%1:%1$)").arg(number));
    const QRegularExpression whitespace(QStringLiteral("\\s"));
    for (int i = 0; i < lines.size(); ++i) {
        QString line = lines.at(i);
        line.remove(whitespace);
        line.replace(QLatin1Char(','), QLatin1Char('.'));
        lines[i] = line;
        if (!format.match(line).hasMatch()) {
            teListe->setPlainText(lines.join(QLatin1Char('\n')));
            QMessageBox::critical(this, tr("Fehler"), tr("Falsches Format '%1'").arg(line),
                                  QMessageBox::Ok);
            return;
        }
    }
    // Sorts by number, a range by its start: 10, 2:8:2, 5 becomes 2:8:2, 5, 10. Entries with equal
    // starts keep their order.
    std::stable_sort(lines.begin(), lines.end(), [](const QString &a, const QString &b) {
        return a.section(QLatin1Char(':'), 0, 0).toDouble()
                < b.section(QLatin1Char(':'), 0, 0).toDouble();
    });
    field->setComboWerte(lines.join(QLatin1Char(';')));
    field->setSpinStep(csbStep->wert());
    field->setEinheit(lineEditEinheit->text());
    QDialog::accept();
}
