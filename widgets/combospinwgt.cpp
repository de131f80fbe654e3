/*
 * Implements a number field made of a line edit, a value list, step buttons, a calculator button
 * and a unit label. The current number is m_wert; typing changes it at once without a signal and
 * sets m_edited, and leaving the field or finishTypedValue() then clamps it and emits wertChanged.
 * Steps, list choices and calculator results are complete values, so they clear m_edited and
 * signal directly. m_wertAlt keeps the value last given through setWert(), to which restoreWert()
 * returns. Limits, step, list and unit are loaded and saved under the field's settings name.
 */
#include "combospinwgt.h"

#include "calculator.h"
#include "combospintune.h"
#include "doublevalidator.h"
#include "hilfsfunktionen.h"
#include "numberedit.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QListWidget>
#include <QSettings>
#include <QToolButton>
#include <QVBoxLayout>

#include <cmath>

namespace {

const char *const buttonStyle =
        "QToolButton {border: 1px solid #8f8f91;} QToolButton:pressed {background-color: "
        "qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #dadbde, stop: 1 #f6f7fa);}";
const char *const listButtonStyle =
        "QToolButton {border: 1px solid #8f8f91; } QToolButton:pressed {background-color: "
        "qlineargradient(x1: 0, y1: 0, x2: 0, y2: 1, stop: 0 #dadbde, stop: 1 #f6f7fa);}";

QString settingsGroup()
{
    return QStringLiteral("Combospins");
}

// A step result rounded to the step's decimals, ties to even as the FPU does.
double roundToDecimals(double value, int decimals)
{
    // With one decimal 1.87 becomes 18.7, then 19, then 1.9. In the default rounding mode a tie
    // such as 2.5 with no decimals gives 2.
    const double factor = std::pow(10.0, decimals);
    return std::nearbyint(value * factor) / factor;
}

} // namespace

combospinWgt::combospinWgt(QWidget *parent)
    : QWidget(parent)
{
    setAutoFillBackground(true);
    auto *layout = new QHBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);

    edit = new numberEdit(this);
    edit->setObjectName(QStringLiteral("edit"));
    layout->addWidget(edit);

    listButton = new QToolButton(this);
    listButton->setObjectName(QStringLiteral("listButton"));
    listButton->setArrowType(Qt::DownArrow);
    listButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
    listButton->setFixedWidth(14);
    // The buttons take no focus, so a click on one leaves it in the line edit. Otherwise the click
    // itself would count as leaving the field, which commits the entry and hides the buttons.
    listButton->setFocusPolicy(Qt::NoFocus);
    listButton->setStyleSheet(QLatin1String(listButtonStyle));
    layout->addWidget(listButton);

    auto *stepLayout = new QVBoxLayout;
    stepLayout->setContentsMargins(0, 0, 0, 0);
    stepLayout->setSpacing(0);
    upButton = new QToolButton(this);
    upButton->setObjectName(QStringLiteral("upButton"));
    upButton->setArrowType(Qt::UpArrow);
    downButton = new QToolButton(this);
    downButton->setObjectName(QStringLiteral("downButton"));
    downButton->setArrowType(Qt::DownArrow);
    for (QToolButton *button : { upButton, downButton }) {
        button->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
        button->setFixedWidth(16);
        button->setFocusPolicy(Qt::NoFocus);
        button->setStyleSheet(QLatin1String(buttonStyle));
        stepLayout->addWidget(button);
    }
    layout->addLayout(stepLayout);

    rechnerButton = new QToolButton(this);
    rechnerButton->setObjectName(QStringLiteral("rechnerButton"));
    rechnerButton->setIcon(QIcon(QStringLiteral(":/images/xcalc.png")));
    rechnerButton->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Minimum);
    rechnerButton->setFocusPolicy(Qt::NoFocus);
    rechnerButton->setStyleSheet(QLatin1String(buttonStyle));
    layout->addWidget(rechnerButton);

    einheitLabel = new QLabel(this);
    einheitLabel->setObjectName(QStringLiteral("einheitLabel"));
    einheitLabel->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    layout->addWidget(einheitLabel);

    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
    hideButtons();
    einheitLabel->hide();
    // The proxy is set before the policy, because a widget passes its focus policy on to its
    // proxy.
    setFocusProxy(edit);
    setFocusPolicy(Qt::WheelFocus);

    // The setters for limits and decimals write to the validator as well, so it has to exist
    // before any of them is called.
    validator = new DoubleValidator(m_min, m_max, m_maxDecimals, this);
    edit->setValidator(validator);

    connect(listButton, SIGNAL(clicked()), this, SLOT(cb_clicked()));
    connect(downButton, SIGNAL(clicked()), this, SLOT(sbdown_clicked()));
    connect(upButton, SIGNAL(clicked()), this, SLOT(sbup_clicked()));
    connect(rechnerButton, SIGNAL(clicked()), this, SLOT(showRechner()));
    // textEdited comes from the user's typing and not from setText(), so text written by the field
    // itself does not count as an edit.
    connect(edit, SIGNAL(textEdited(const QString &)), this, SLOT(editedSlot()));
}

// The line edit goes first: the base destructor would move the focus away
// from it while this object is no longer whole, and its loss of focus would
// call back into a half-destroyed field.
combospinWgt::~combospinWgt()
{
    delete edit;
}

// Sets the value silently and makes it the one restoreWert() returns to. It is not clamped, and
// m_wert keeps x as given even where the text shows fewer decimals. An unfinished entry is
// dropped.
void combospinWgt::setWert(double x)
{
    m_wertAlt = x;
    m_wert = x;
    const QSignalBlocker blocker(edit);
    edit->setText(formatDouble(x, m_maxDecimals, 0));
    m_edited = false;
}

void combospinWgt::changeWert(double x)
{
    setWert(x);
    emit wertChanged(m_wert);
}

// Moves the bound for later entries and steps; the present value is not clamped again. The same
// holds for setMax().
void combospinWgt::setMin(double value)
{
    m_min = value;
    validator->setBottom(value);
}

void combospinWgt::setMax(double value)
{
    m_max = value;
    validator->setTop(value);
}

void combospinWgt::setMaxDecimals(int decimals)
{
    m_maxDecimals = qBound(0, decimals, maxDecimalsLimit);
    validator->setDecimals(m_maxDecimals);
}

void combospinWgt::setSpinStep(double step)
{
    m_spinStep = step;
    // The decimals as the step is written in the general format, so a step
    // written in exponent form (1e-05) has none.
    const QString text = QString::number(step, 'g', 6);
    const int point = text.indexOf(QLatin1Char('.'));
    // 0.25 has its point at index 1 of 4 characters, which gives 2 decimals; 5 has no point and
    // gives 0.
    m_stepDecimals = point < 0 ? 0 : text.length() - point - 1;
}

// An open list is closed but not refilled here. cb_clicked() notices the changed string the next
// time it opens the list.
void combospinWgt::setComboWerte(const QString &werte)
{
    m_comboWerte = werte;
    if (popup)
        popup->hide();
}

void combospinWgt::setEinheit(const QString &einheit)
{
    m_einheit = einheit;
    if (einheit.isEmpty()) {
        einheitLabel->clear();
        einheitLabel->hide();
    } else if (einheit == QLatin1String("#")) {
        // Keeps the room of a unit without showing one.
        einheitLabel->setMinimumWidth(40);
        einheitLabel->show();
    } else {
        einheitLabel->setText(QStringLiteral(" ") + einheit);
        // The label is at least 40 pixels wide and grows with longer units: a text of 30 pixels
        // gives 40, one of 52 gives 56.
        const int textWidth = fontMetrics().horizontalAdvance(einheitLabel->text()) + 4;
        einheitLabel->setMinimumWidth(qMax(40, textWidth));
        einheitLabel->show();
    }
}

void combospinWgt::setShowEinheit(bool on)
{
    m_showEinheitFlag = on;
    // An empty unit stays hidden even when units are switched on.
    einheitLabel->setVisible(on && !m_einheit.isEmpty());
}

// A read-only field takes the window colour as its background and accepts no focus; switching back
// restores the application's palette and the wheel focus.
void combospinWgt::setReadOnly(bool readOnly)
{
    m_readOnly = readOnly;
    edit->setReadOnly(readOnly);
    if (readOnly) {
        QPalette palette = QApplication::palette();
        palette.setBrush(QPalette::Base, QBrush(QApplication::palette().color(QPalette::Window)));
        edit->setPalette(palette);
        setFocusPolicy(Qt::NoFocus);
    } else {
        edit->setPalette(QApplication::palette());
        setFocusPolicy(Qt::WheelFocus);
    }
}

void combospinWgt::enable()
{
    setReadOnly(false);
}

// Disabling means read-only here, not the toolkit's disabled state. enable() does not bring the
// buttons back; showButtons() does that.
void combospinWgt::disable()
{
    setReadOnly(true);
    hideButtons();
    hidePopup();
}

void combospinWgt::SetEnabled(bool enabled)
{
    if (enabled)
        enable();
    else
        disable();
}

// Resets the value to 0 without a signal. restoreWert() then also leads to 0.
void combospinWgt::clear()
{
    {
        const QSignalBlocker blocker(edit);
        edit->clear();
    }
    m_edited = false;
    m_wert = 0;
    m_wertAlt = 0;
}

// Keeps m_wert in step with each edit, still unrounded and unclamped; a text that is no number
// yet, such as a lone minus, counts as 0. The buttons and the list disappear as soon as typing
// starts.
void combospinWgt::editedSlot()
{
    m_wert = edit->text().toDouble();
    m_edited = true;
    hideButtons();
    hidePopup();
}

// Remembers the name for ask4Parameters() and replaces just the settings that are stored, so the
// others keep the values set in the program. The keys are the name, an underscore and the setting,
// as in name_Min.
void combospinWgt::loadSettings(const QString &name)
{
    m_settingsName = name;
    QSettings settings;
    settings.beginGroup(settingsGroup());
    const QString key = name + QLatin1Char('_');
    if (settings.contains(key + QStringLiteral("Einheit")))
        setEinheit(settings.value(key + QStringLiteral("Einheit")).toString());
    if (settings.contains(key + QStringLiteral("Combo")))
        setComboWerte(settings.value(key + QStringLiteral("Combo")).toString());
    if (settings.contains(key + QStringLiteral("SpinStep")))
        setSpinStep(settings.value(key + QStringLiteral("SpinStep")).toDouble());
    if (settings.contains(key + QStringLiteral("Min")))
        setMin(settings.value(key + QStringLiteral("Min")).toDouble());
    if (settings.contains(key + QStringLiteral("Max")))
        setMax(settings.value(key + QStringLiteral("Max")).toDouble());
    if (settings.contains(key + QStringLiteral("MaxDec")))
        setMaxDecimals(settings.value(key + QStringLiteral("MaxDec")).toInt());
}

// The dialog writes into the field when it is accepted, so the members saved here are the ones the
// setters kept, with the decimals already limited. Cancelling stores nothing.
void combospinWgt::ask4Parameters()
{
    hidePopup();
    CombospinTune dialog(this);
    if (dialog.exec() != QDialog::Accepted)
        return;
    QSettings settings;
    settings.beginGroup(settingsGroup());
    const QString key = m_settingsName + QLatin1Char('_');
    settings.setValue(key + QStringLiteral("Einheit"), m_einheit);
    settings.setValue(key + QStringLiteral("Combo"), m_comboWerte);
    settings.setValue(key + QStringLiteral("SpinStep"), m_spinStep);
    settings.setValue(key + QStringLiteral("Min"), m_min);
    settings.setValue(key + QStringLiteral("Max"), m_max);
    settings.setValue(key + QStringLiteral("MaxDec"), m_maxDecimals);
}

// With an external calculator the field just emits a signal. Otherwise its own calculator works on
// a local copy, so cancelling leaves the field alone.
void combospinWgt::showRechner()
{
    if (m_externerRechner) {
        emit rechnerSignal();
        return;
    }
    // While the calculator has the focus the field must not commit.
    m_rechnerOffen = true;
    double value = m_wert;
    // A read-only field can hand its selected text to the calculator, but the result is not
    // written back.
    if (m_readOnly && edit->hasSelectedText())
        value = edit->selectedText().toDouble();
    Calculator calculator(&value, nullptr);
    const bool accepted = calculator.exec() == QDialog::Accepted;
    if (accepted && !m_readOnly)
        changeWert(value);
    m_rechnerOffen = false;
}

void combospinWgt::dblClicked()
{
    if (m_externerRechner)
        emit rechnerSignal();
}

// Offers only what has a use: the list button needs a list, the step buttons need a step other
// than 0. The text is selected at the end so that typing replaces it.
void combospinWgt::showButtons()
{
    if (m_readOnly)
        return;
    if (!m_valid && !edit->text().isEmpty()) {
        // The clamping notice gives way to the bound it stands for.
        edit->setText(QString::number(m_wert, 'g', 6));
        edit->setPalette(QPalette());
    }
    m_returnNotice = false;
    listButton->setVisible(!m_comboWerte.isEmpty());
    upButton->setVisible(m_spinStep != 0);
    downButton->setVisible(m_spinStep != 0);
    rechnerButton->setVisible(m_externerRechner);
    edit->selectAll();
}

// Finishes the entry when the focus really leaves the field. The order matters to receivers:
// wertChanged comes first, if something was typed, and focusLost last.
void combospinWgt::editFocusLost()
{
    if (m_readOnly)
        return;
    // Focus that moves to the list, the calculator or the context menu does
    // not finish the entry.
    if (popup && popup->hasFocus())
        return;
    if (m_rechnerOffen || m_menueOffen)
        return;
    // A notice set by finishTypedValue() stays visible if nothing was typed since then. In other
    // cases the colour and m_valid are reset before the typed value is checked again.
    if (!m_returnNotice || m_edited) {
        edit->setPalette(QPalette());
        m_valid = true;
    }
    m_returnNotice = false;
    if (m_edited)
        applyTypedValue();
    hideButtons();
    if (popup)
        popup->hide();
    emit focusLost();
}

// Expects m_valid to be true and the palette to be reset, since it only sets the failure state.
// With a maximum of 10, typing 12 makes m_wert 10, shows "max 10" on red, disables the up button
// and emits 10. If the bounds are crossed, the maximum wins because it is checked last.
void combospinWgt::applyTypedValue()
{
    // The number is read back from the formatted text, so the value equals what the field shows.
    edit->setText(formatDouble(edit->text().toDouble(), m_maxDecimals, 0));
    m_wert = edit->text().toDouble();
    if (m_wert < m_min) {
        m_wert = m_min;
        edit->setText(tr("min  %1").arg(QString::number(m_min, 'g', 6)));
        setRedBase();
        downButton->setEnabled(false);
        m_valid = false;
    } else {
        downButton->setEnabled(true);
    }
    if (m_wert > m_max) {
        m_wert = m_max;
        edit->setText(tr("max %1").arg(QString::number(m_max, 'g', 6)));
        setRedBase();
        upButton->setEnabled(false);
        m_valid = false;
    } else {
        upButton->setEnabled(true);
    }
    emit wertChanged(m_wert);
    m_edited = false;
}

// Commits a typed value while the focus stays. Without a new entry it does nothing, so calling it
// twice does not signal twice.
void combospinWgt::finishTypedValue()
{
    if (!m_edited || m_readOnly)
        return;
    edit->setPalette(QPalette());
    m_valid = true;
    applyTypedValue();
    // Tells editFocusLost() that the red notice is fresh and must not be wiped when the focus
    // goes.
    m_returnNotice = !m_valid;
}

void combospinWgt::setRedBase()
{
    QPalette palette = edit->palette();
    palette.setBrush(QPalette::Base, QBrush(Qt::red));
    edit->setPalette(palette);
}

void combospinWgt::sbdown_clicked()
{
    step(false);
}

void combospinWgt::sbup_clicked()
{
    step(true);
}

// Starts from the text in the field, not from m_wert. At 9.5 with step 1 and maximum 10 the result
// 10.5 is cut to 10; the up button is then disabled and the down button enabled.
void combospinWgt::step(bool up)
{
    hidePopup();
    double r = edit->text().toDouble() + (up ? m_spinStep : -m_spinStep);
    // The bound the step heads for is applied first, so that with crossed
    // bounds the other one wins.
    if (up)
        r = qMax(qMin(r, m_max), m_min);
    else
        r = qMin(qMax(r, m_min), m_max);
    (up ? downButton : upButton)->setEnabled(true);
    // Rounds to the decimals of the step, so finer digits of the old value are lost: 1.37 plus 0.5
    // becomes 1.9.
    r = roundToDecimals(r, m_stepDecimals);
    const QString text = QString::number(r, 'f', m_stepDecimals);
    m_wert = text.toDouble();
    if (up && m_wert == m_max)
        upButton->setEnabled(false);
    if (m_wert == m_min)
        downButton->setEnabled(false);
    {
        const QSignalBlocker blocker(edit);
        edit->setText(text);
        edit->selectAll();
    }
    emit wertChanged(m_wert);
    m_edited = false;
}

// While the list is open the key moves its selection. Otherwise the button is clicked, so a button
// disabled at its bound also stops the key.
void combospinWgt::stepUpKey()
{
    if (popupVisible()) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Up, Qt::NoModifier, QString());
        QApplication::sendEvent(popup, &key);
    } else if (m_spinStep != 0) {
        upButton->animateClick(30);
    }
}

void combospinWgt::stepDownKey()
{
    if (popupVisible()) {
        QKeyEvent key(QEvent::KeyPress, Qt::Key_Down, Qt::NoModifier, QString());
        QApplication::sendEvent(popup, &key);
    } else if (m_spinStep != 0) {
        downButton->animateClick(30);
    }
}

// Goes back to the last value given by setWert(); steps, typing and list choices do not move that
// mark. The signal is sent so that receivers of the values in between follow.
void combospinWgt::restoreWert()
{
    setWert(m_wertAlt);
    hidePopup();
    emit wertChanged(m_wert);
}

void combospinWgt::clickListButton()
{
    if (!m_comboWerte.isEmpty())
        listButton->animateClick(100);
}

// Turns the stored string into list rows: "1;2:3:0.5" gives 1, 2, 2.5 and 3. A single entry is
// taken over as text, and an entry with two or more than three fields is skipped. Both the whole
// list and each range have an upper limit.
QStringList combospinWgt::listItems(const QString &werte)
{
    QStringList items;
    const QStringList entries = werte.split(QLatin1Char(';'), Qt::SkipEmptyParts);
    for (const QString &entry : entries) {
        if (items.size() >= maxListItems)
            break;
        const QStringList fields = entry.split(QLatin1Char(':'), Qt::SkipEmptyParts);
        if (fields.size() == 1) {
            items.append(fields.first());
            continue;
        }
        if (fields.size() != 3)
            continue;
        const double von = fields.at(0).toDouble();
        const double bis = fields.at(1).toDouble();
        const double schritt = fields.at(2).toDouble();
        // A step that is not positive, or too small to move the start value,
        // would count for ever.
        if (!(schritt > 0) || !(von + schritt > von))
            continue;
        double x = von;
        int count = 0;
        // The tolerance keeps an end value that the repeated addition
        // overshoots by a rounding error.
        while (static_cast<long double>(x) - 0.0001L <= static_cast<long double>(bis)
               && count < maxListItemsPerRange && items.size() < maxListItems) {
            items.append(QString::number(x, 'g', 6));
            ++count;
            // Far from the start a small step can vanish in the rounding; the range ends there
            // instead of repeating one value.
            const double next = x + schritt;
            if (!(next > x))
                break;
            x = next;
        }
    }
    return items;
}

// Opens the list, or closes it if it is open. It is built on first use and refilled when the value
// string has changed. With no rows or no active window a needed refill is abandoned, and the next
// click tries again.
void combospinWgt::cb_clicked()
{
    if (!popup || m_popupWerte != m_comboWerte) {
        const QStringList items = listItems(m_comboWerte);
        QWidget *window = QApplication::activeWindow();
        if (items.isEmpty() || !window)
            return;
        if (popup) {
            popup->clear();
        } else {
            popup = new QListWidget(window);
            popup->setObjectName(QStringLiteral("popup"));
            // Giving the list the focus leads to the line edit, so typing and the arrow keys keep
            // working there.
            popup->setFocusProxy(edit);
            connect(popup, SIGNAL(itemClicked(QListWidgetItem *)), this,
                    SLOT(fromListSelected(QListWidgetItem *)));
            connect(popup, SIGNAL(itemActivated(QListWidgetItem *)), this,
                    SLOT(fromListSelected(QListWidgetItem *)));
        }
        m_popupWerte = m_comboWerte;
        popup->addItems(items);
    }
    if (!popup)
        return;
    if (popup->isVisible()) {
        popup->hide();
        return;
    }
    QWidget *window = QApplication::activeWindow();
    if (!window)
        return;
    // The list lives in the window it was made in; place it in that one.
    QWidget *host = popup->parentWidget() ? popup->parentWidget() : window;

    // The list is as wide as the field without its unit label.
    int width = this->width();
    if (einheitLabel->isVisible())
        width -= einheitLabel->width();
    int wanted = popup->spacing() + popup->count() * popup->fontMetrics().height();
    wanted = qMin(wanted, 200);

    // The list is a child of the window, so its place is worked out in that window's coordinates
    // and it cannot reach beyond the window.
    const QPoint corner = host->mapFromGlobal(mapToGlobal(QPoint(0, 0)));
    const int px = corner.x();
    const int py = corner.y();
    const int below = host->height() - py - height();
    int top;
    int h;
    // Below the field is preferred, then above, and if neither has room the larger side is filled.
    // In a window 500 high a field at 400 with height 25 has 75 below; a list of 150 therefore
    // goes above and starts at 250.
    if (wanted < below) {
        h = wanted;
        top = py + height();
    } else if (wanted < py) {
        h = wanted;
        top = py - wanted;
    } else if (py >= below) {
        h = py;
        top = 0;
    } else {
        h = below;
        top = py + height();
    }
    popup->setGeometry(px, top, width, h);
    // An old selection would otherwise be taken by selectFromList() without the user having chosen
    // anything.
    popup->clearSelection();
    popup->show();
    popup->raise();
}

// Takes the first word as the number, so a list entry may carry a remark after a space. The value
// is not clamped to the range. Because m_edited is cleared, leaving the field later does not
// commit it a second time.
void combospinWgt::fromListSelected(const QString &text)
{
    hidePopup();
    const QString word = text.split(QLatin1Char(' '), Qt::SkipEmptyParts).value(0);
    {
        const QSignalBlocker blocker(edit);
        edit->setText(word);
    }
    m_wert = word.toDouble();
    m_edited = false;
    edit->setFocus(Qt::OtherFocusReason);
    if (m_max > m_wert)
        upButton->setEnabled(true);
    if (m_wert > m_min)
        downButton->setEnabled(true);
    emit wertChanged(m_wert);
}

void combospinWgt::fromListSelected(QListWidgetItem *item)
{
    if (item)
        fromListSelected(item->text());
}

// Returns true when a selected row was taken over, and false when the list is closed or has no
// selection.
bool combospinWgt::selectFromList()
{
    if (!popupVisible())
        return false;
    const QList<QListWidgetItem *> selected = popup->selectedItems();
    if (selected.isEmpty())
        return false;
    fromListSelected(selected.first());
    return true;
}

// The allowance of 70 pixels does not depend on which buttons are visible, so showing or hiding
// them leaves the hint unchanged.
QSize combospinWgt::minimumSizeHint() const
{
    const QSize editSize = edit->sizeHint();
    return QSize(editSize.width() + 70, editSize.height());
}

QSize combospinWgt::sizeHint() const
{
    return minimumSizeHint();
}

// The list was placed for the old size and would no longer fit the field.
void combospinWgt::resizeEvent(QResizeEvent *event)
{
    hidePopup();
    QWidget::resizeEvent(event);
}

// The list belongs to the window and not to this field, so it would stay on screen when the field
// is hidden.
void combospinWgt::hideEvent(QHideEvent *event)
{
    hidePopup();
    QWidget::hideEvent(event);
}

void combospinWgt::hideButtons()
{
    listButton->hide();
    upButton->hide();
    downButton->hide();
    rechnerButton->hide();
}

void combospinWgt::hidePopup()
{
    if (popupVisible())
        popup->hide();
}

// The pointer is null until the list has been opened for the first time.
bool combospinWgt::popupVisible() const
{
    return popup && popup->isVisible();
}
