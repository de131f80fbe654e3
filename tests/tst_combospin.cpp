/*
 * Drives a combospinWgt in a real window with synthetic keys, clicks and wheel events, and checks
 * its text, value, button states and the order of its signals. Before each test or data row a new
 * window is built with the focus on a neighbouring line edit, so entering and leaving the field
 * are true focus changes. Dialogs, boxes and menus run their own event loop, so their answers are
 * armed with whenShown before the call that opens them. Tests that depend on stored parameters
 * reset the store first and then read it back through QSettings or a second field.
 */
#include "combospintune.h"
#include "combospinwgt.h"
#include "einstellungen.h"
#include "hilfsfunktionen.h"
#include "testsupport.h"

#include <QDoubleValidator>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QSpinBox>
#include <QToolButton>
#include <QVBoxLayout>
#include <QtTest>

#include <functional>
#include <memory>

namespace {

// Calls handler with the next widget of class T that becomes the active modal
// widget or popup, so that a test never blocks on a dialog, box or menu.
template <typename T>
void whenShown(std::function<void(T *)> handler)
{
    // Both objects live on the heap because this function returns before the awaited widget
    // exists. The timer then fires inside the nested event loop of the dialog or menu, so
    // whenShown has to be called before the blocking call, not after it.
    auto *timer = new QTimer;
    auto *elapsed = new QElapsedTimer;
    elapsed->start();
    timer->setInterval(10);
    QObject::connect(timer, &QTimer::timeout, [timer, elapsed, handler]() {
        QWidget *candidate = QApplication::activePopupWidget();
        // A popup is looked at first, since a menu can be open above a modal dialog. A null popup,
        // or one of another class, fails the cast and leads to the modal widget.
        if (!qobject_cast<T *>(candidate))
            candidate = QApplication::activeModalWidget();
        T *widget = qobject_cast<T *>(candidate);
        // Polls every 10 ms for up to 5 seconds. After that the timer is given up without calling
        // the handler, so the caller's variables keep their starting values.
        if (!widget && elapsed->elapsed() < 5000)
            return;
        // The timer stops before the handler runs, because a click in the handler may open another
        // event loop in which it would fire again. It is freed with deleteLater since this lambda
        // still runs from its own signal; elapsed can go at once, as no further tick reads it.
        timer->stop();
        timer->deleteLater();
        delete elapsed;
        if (widget)
            handler(widget);
    });
    timer->start();
}

// Answers the next message box with OK and hands back its text.
void answerMessageBox(QString *text)
{
    // The text is written later, from inside the box's event loop, so the string must outlive the
    // call that opens the box.
    whenShown<QMessageBox>([text](QMessageBox *box) {
        *text = box->text();
        // Clicking OK ends the loop of the box, and the code that opened it carries on.
        box->button(QMessageBox::Ok)->click();
    });
}

// Builds a wheel event over the middle of target. The delta goes in as the vertical angle, where
// 120 is one notch of a usual wheel and a positive value turns it up.
QWheelEvent wheel(QWidget *target, int delta)
{
    const QPointF pos(target->rect().center());
    return QWheelEvent(pos, target->mapToGlobal(pos.toPoint()), QPoint(), QPoint(0, delta),
                       Qt::NoButton, Qt::NoModifier, Qt::NoScrollPhase, false);
}

// Gives the key under which one parameter of one field is stored, for example
// Combospins/WerteModel_Editor_CO2_Max for the name WerteModel_Editor_CO2 and the suffix Max.
QString combospinKey(const QString &name, const QString &suffix)
{
    return QStringLiteral("Combospins/") + name + QLatin1Char('_') + suffix;
}

} // namespace

// A window with the field under test, a line edit to move the focus to, and
// a spacer that can push the field down.
class FieldWindow : public QWidget
{
public:
    FieldWindow()
    {
        resize(400, 400);
        auto *layout = new QVBoxLayout(this);
        other = new QLineEdit(this);
        field = new combospinWgt(this);
        layout->addWidget(other);
        layout->addWidget(field);
        layout->addStretch();
        // The inner widgets are found by object name. A name that no longer matches gives a null
        // pointer here, which shows up only when a test uses it.
        edit = field->findChild<QLineEdit *>(QStringLiteral("edit"));
        listButton = field->findChild<QToolButton *>(QStringLiteral("listButton"));
        upButton = field->findChild<QToolButton *>(QStringLiteral("upButton"));
        downButton = field->findChild<QToolButton *>(QStringLiteral("downButton"));
        einheitLabel = field->findChild<QLabel *>(QStringLiteral("einheitLabel"));
    }

    // Searched anew at each call, because the list widget does not exist until the field has
    // opened it once. Null therefore means that no list was ever opened in this window.
    QListWidget *popup() const { return findChild<QListWidget *>(QStringLiteral("popup")); }
    // A red base colour marks the notice that stands in the line edit after a typed value was
    // clamped.
    bool isRed() const { return edit->palette().color(QPalette::Base) == QColor(Qt::red); }

    QLineEdit *other;
    combospinWgt *field;
    QLineEdit *edit;
    QToolButton *listButton;
    QToolButton *upButton;
    QToolButton *downButton;
    QLabel *einheitLabel;
};

// Records the signals of a field in the order they come.
class SignalLog : public QObject
{
public:
    // Both signals go into one list, so their order can be compared, which two separate signal
    // spies could not show. The number is written in general format: 2.5 gives wertChanged(2.5)
    // and 1500 gives wertChanged(1500).
    explicit SignalLog(combospinWgt *field)
    {
        connect(field, &combospinWgt::wertChanged, this,
                [this](double w) { entries << QStringLiteral("wertChanged(%1)").arg(w); });
        connect(field, &combospinWgt::focusLost, this,
                [this]() { entries << QStringLiteral("focusLost"); });
    }
    QStringList entries;
};

// Notes the keys that travel on from the line edit to the field.
class KeyWatcher : public QObject
{
public:
    // Installed on the field, not on the line edit, so it sees just the key presses that the line
    // edit ignored and Qt passed to its parent. Returning false leaves the event to the field.
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::KeyPress)
            keys << static_cast<QKeyEvent *>(event)->key();
        return false;
    }
    QList<int> keys;
};

// QtTest runs the private slots as tests, with init and cleanup around each data row as well. A
// slot ending in _data fills the table for the slot of the same name. The helpers enter and leave
// are plain private methods, so they are not taken for tests.
class TestCombospin : public QObject
{
    Q_OBJECT
private slots:
    void initTestCase();
    void init();
    void cleanup();

    void deletedFocusedFieldSignalsNothing();
    void typingCommaShowsPoint();
    void leavingFormatsAndSignals();
    void clamping_data();
    void clamping();
    void enteringReplacesNotice();
    void minusRefusedWithBottomZero();
    void leavingUntypedKeepsValue();
    void returnClampsTypedValue();
    void stepping_data();
    void stepping();
    void stepDecimals_data();
    void stepDecimals();
    void wheelWithoutFocusPassesOn();
    void escapeRestores();
    void spaceWithoutListTypesNothing();
    void readOnlyIgnoresKeys();
    void unitLabel();
    void listItems_data();
    void listItems();
    void popupBelowAndPick();
    void popupAboveNearBottom();
    void popupReusedAndRebuilt();
    void popupByKeyboard();
    void pickKeepsListText_data();
    void pickKeepsListText();
    void emptyListOpensNothing();
    void contextMenuEntries_data();
    void contextMenuEntries();
    void loadSettingsSeeded();
    void loadSettingsMissingKeepsDefaults();
    void loadSettingsDecimals_data();
    void loadSettingsDecimals();
    void tuneAcceptSortsAndCleans();
    void tuneRefusesBadLines_data();
    void tuneRefusesBadLines();
    void tuneAcceptsLines_data();
    void tuneAcceptsLines();
    void tuneStoresPerFieldName();
    void tuneCancelStoresNothing();
    void calculatorTakesResult();
    void calculatorErrorKeepsValue();

private:
    void enter();
    void leave();

    std::unique_ptr<FieldWindow> w;
};

void TestCombospin::initTestCase()
{
    TestSupport::initEnvironment();
}

void TestCombospin::init()
{
    w.reset(new FieldWindow);
    w->show();
    // Keyboard focus exists only in the active window, so the window has to be activated, and the
    // activation awaited, before setFocus can be checked.
    QApplication::setActiveWindow(w.get());
    QVERIFY(QTest::qWaitForWindowActive(w.get()));
    w->other->setFocus();
    QVERIFY(w->other->hasFocus());
}

void TestCombospin::cleanup()
{
    // Deleting the window deletes its children too, including the field and its list, so nothing
    // of one row is carried into the next.
    w.reset();
}

// The focus is given to the field but must arrive in its line edit. A failed check here returns
// from this helper only; the test is marked as failed but goes on.
void TestCombospin::enter()
{
    w->field->setFocus(Qt::OtherFocusReason);
    QVERIFY(w->edit->hasFocus());
}

void TestCombospin::leave()
{
    // Moving the focus to the neighbour is what finishes a typed value in the field.
    w->other->setFocus();
    QVERIFY(!w->edit->hasFocus());
}

// A field deleted while its line edit has the focus (an editor that a view
// closes) announces nothing any more: it would call back into a half
// destroyed object.
void TestCombospin::deletedFocusedFieldSignalsNothing()
{
    enter();
    // The typed digit leaves an unfinished entry, so there is something the field could announce
    // when it loses the focus by being deleted.
    QTest::keyClicks(w->edit, QStringLiteral("7"));
    QSignalSpy lost(w->field, &combospinWgt::focusLost);
    QSignalSpy changed(w->field, &combospinWgt::wertChanged);
    delete w->field;
    // The window does not delete the field a second time, since a deleted child takes itself off
    // its parent. The pointers are cleared because the line edit died with the field.
    w->field = nullptr;
    w->edit = nullptr;
    QCOMPARE(lost.count(), 0);
    QCOMPARE(changed.count(), 0);
}

void TestCombospin::typingCommaShowsPoint()
{
    enter();
    QTest::keyClicks(w->edit, QStringLiteral("2,5"));
    QCOMPARE(w->edit->text(), QStringLiteral("2.5"));
    // The value follows the text while typing, before the field is left.
    QCOMPARE(w->field->wert(), 2.5);
}

void TestCombospin::leavingFormatsAndSignals()
{
    w->field->setMax(1500);
    w->field->setMaxDecimals(1);
    SignalLog log(w->field);
    enter();
    QTest::keyClicks(w->edit, QStringLiteral("2,5"));
    // Typing changes the value but signals nothing yet. The value is announced on leaving, and
    // before focusLost, so a listener to focusLost finds the finished value.
    QVERIFY(log.entries.isEmpty());
    leave();
    QCOMPARE(w->edit->text(), QStringLiteral("2.5"));
    QCOMPARE(log.entries, QStringList({ "wertChanged(2.5)", "focusLost" }));
}

void TestCombospin::clamping_data()
{
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<int>("decimals");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("wert");
    QTest::addColumn<bool>("red");
    QTest::addColumn<bool>("upEnabled");
    QTest::addColumn<bool>("downEnabled");
    // Typing 2000 with a maximum of 1500 sets the value to 1500 and shows the notice in red. At
    // the maximum the up button is off and the down button stays on.
    QTest::newRow("above max") << 0.0 << 1500.0 << 1 << "2000" << "max 1500" << 1500.0 << true
                               << false << true;
    // The min notice has two blanks before the number, the max notice only one.
    QTest::newRow("below min") << 10.0 << 1500.0 << 1 << "5" << "min  10" << 10.0 << true << true
                               << false;
    QTest::newRow("inside") << 10.0 << 1500.0 << 1 << "12" << "12" << 12.0 << false << true
                            << true;
    QTest::newRow("trailing zeros dropped") << 0.0 << 1500.0 << 2 << "2.50" << "2.5" << 2.5
                                            << false << true << true;
    // With min 10 and max 5 no value fits both. The typed 3 ends at the maximum, and both buttons
    // are off since 5 is neither below the maximum nor above the minimum.
    QTest::newRow("min above max ends at max") << 10.0 << 5.0 << 1 << "3" << "max 5" << 5.0
                                               << true << false << false;
    QTest::newRow("fraction of min") << 0.5 << 1500.0 << 3 << "0.25" << "min  0.5" << 0.5
                                     << true << true << false;
}

void TestCombospin::clamping()
{
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(int, decimals);
    QFETCH(QString, typed);
    // The limits are set before the log is connected, so just the signals of typing and leaving
    // are recorded.
    w->field->setMin(min);
    w->field->setMax(max);
    w->field->setMaxDecimals(decimals);
    SignalLog log(w->field);
    enter();
    QTest::keyClicks(w->edit, typed);
    leave();
    // QTEST compares with the column of that name in the current data row.
    QTEST(w->edit->text(), "text");
    QTEST(w->field->wert(), "wert");
    QTEST(w->isRed(), "red");
    QTEST(w->upButton->isEnabled(), "upEnabled");
    QTEST(w->downButton->isEnabled(), "downEnabled");
    QFETCH(double, wert);
    // The value is signalled once and after clamping: for a typed 2000 the listener gets 1500 and
    // never sees 2000.
    QCOMPARE(log.entries, QStringList({ QStringLiteral("wertChanged(%1)").arg(wert),
                                        QStringLiteral("focusLost") }));
}

void TestCombospin::enteringReplacesNotice()
{
    w->field->setMax(1500);
    enter();
    QTest::keyClicks(w->edit, QStringLiteral("2000"));
    leave();
    QCOMPARE(w->edit->text(), QStringLiteral("max 1500"));
    QVERIFY(w->isRed());
    // Entering again must swap the notice for the plain number, or its letters would stand in the
    // text to be edited. The number is selected, so the next digit replaces it.
    enter();
    QCOMPARE(w->edit->text(), QStringLiteral("1500"));
    QVERIFY(!w->isRed());
    QCOMPARE(w->edit->selectedText(), QStringLiteral("1500"));
}

void TestCombospin::minusRefusedWithBottomZero()
{
    enter();
    // With a lower limit of 0 a minus can begin no valid entry, so that key is refused while the 3
    // after it is taken.
    QTest::keyClicks(w->edit, QStringLiteral("-3"));
    QCOMPARE(w->edit->text(), QStringLiteral("3"));
}

void TestCombospin::leavingUntypedKeepsValue()
{
    // Three decimals are allowed while 2.25 is set, then the limit drops to one. Entering and
    // leaving without typing must not round the value to that single decimal or signal a change.
    w->field->setMaxDecimals(3);
    w->field->setMax(1500);
    w->field->setWert(2.25);
    w->field->setMaxDecimals(1);
    SignalLog log(w->field);
    enter();
    leave();
    QCOMPARE(w->edit->text(), QStringLiteral("2.25"));
    QCOMPARE(log.entries, QStringList({ "focusLost" }));

    // A value set from outside is not clamped either.
    w->field->setWert(2000);
    enter();
    leave();
    QCOMPARE(w->field->wert(), 2000.0);
    QCOMPARE(w->edit->text(), QStringLiteral("2000"));
}

void TestCombospin::returnClampsTypedValue()
{
    // An item view commits on Return before the editor loses the focus, so
    // Return must already have finished the typed value.
    w->field->setMax(1500);
    w->field->setMaxDecimals(1);
    KeyWatcher watcher;
    w->field->installEventFilter(&watcher);
    enter();
    QTest::keyClicks(w->edit, QStringLiteral("2000"));
    // The limit is not applied while typing, since a number is often out of range until its last
    // digit. Return is what brings 2000 down to 1500.
    QCOMPARE(w->field->wert(), 2000.0);
    QTest::keyClick(w->edit, Qt::Key_Return);
    QCOMPARE(w->field->wert(), 1500.0);
    QCOMPARE(w->edit->text(), QStringLiteral("max 1500"));
    // Return must also reach the field's parent chain; if the line edit kept it, a surrounding
    // view would not learn that the entry is done.
    QVERIFY(watcher.keys.contains(Qt::Key_Return));
    // The notice survives leaving, as one put up by leaving does.
    leave();
    QCOMPARE(w->edit->text(), QStringLiteral("max 1500"));
    QVERIFY(w->isRed());
    enter();
    QCOMPARE(w->edit->text(), QStringLiteral("1500"));
}

void TestCombospin::stepping_data()
{
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("min");
    QTest::addColumn<double>("max");
    QTest::addColumn<double>("start");
    QTest::addColumn<QString>("action");
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("upEnabled");
    QTest::addColumn<bool>("downEnabled");
    // A step adds to the current value and does not snap to multiples of the step: 1.3 + 0.5 gives
    // 1.8. The step 0.5 has one decimal, so the result is shown with one.
    QTest::newRow("up button") << 0.5 << 0.0 << 1500.0 << 1.3 << "upButton" << "1.8" << true
                               << true;
    // 0.2 - 0.5 would be -0.3, so the value stops at the minimum 0. It keeps the decimal of the
    // step and reads 0.0, not 0.
    QTest::newRow("down to min") << 0.5 << 0.0 << 1500.0 << 0.2 << "downButton" << "0.0" << true
                                 << false;
    QTest::newRow("up to max") << 0.5 << 0.0 << 10.0 << 9.8 << "upButton" << "10.0" << false
                               << true;
    // The step 1 has no decimals, so 1.5 + 1 = 2.5 is rounded to a whole number. A tie goes to the
    // even neighbour: 2.5 becomes 2 here, and in the next row 3.5 becomes 4.
    QTest::newRow("tie rounds to even down") << 1.0 << 0.0 << 100.0 << 1.5 << "upButton" << "2"
                                             << true << true;
    QTest::newRow("tie rounds to even up") << 1.0 << 0.0 << 100.0 << 2.5 << "upButton" << "4"
                                           << true << true;
    // The step 0.25 brings two decimals, so 1 + 0.25 is shown in full as 1.25.
    QTest::newRow("step decimals shown") << 0.25 << 0.0 << 100.0 << 1.0 << "upButton" << "1.25"
                                         << true << true;
    QTest::newRow("up key") << 0.5 << 0.0 << 1500.0 << 3.0 << "Up" << "3.5" << true << true;
    QTest::newRow("down key") << 0.5 << 0.0 << 1500.0 << 3.0 << "Down" << "2.5" << true << true;
    QTest::newRow("down key at min") << 0.5 << 1.0 << 1500.0 << 1.2 << "Down" << "1.0" << true
                                     << false;
    QTest::newRow("wheel up") << 0.5 << 0.0 << 1500.0 << 3.0 << "wheelUp" << "3.5" << true
                              << true;
    QTest::newRow("wheel down") << 0.5 << 0.0 << 1500.0 << 3.0 << "wheelDown" << "2.5" << true
                                << true;
    // Min 5 lies above max 4. The step from 0 to 0.5 is lifted to the minimum and stays there,
    // while a typed value ends at the maximum when the limits cross.
    QTest::newRow("up beyond max from below min") << 0.5 << 5.0 << 4.0 << 0.0 << "upButton"
                                                  << "5.0" << true << false;
}

void TestCombospin::stepping()
{
    QFETCH(double, step);
    QFETCH(double, min);
    QFETCH(double, max);
    QFETCH(double, start);
    QFETCH(QString, action);
    QFETCH(QString, text);
    w->field->setSpinStep(step);
    w->field->setMin(min);
    w->field->setMax(max);
    w->field->setWert(start);
    enter();
    QVERIFY(w->upButton->isVisible());
    QVERIFY(w->downButton->isVisible());
    // The spy starts after entering, so it counts only what the action causes.
    QSignalSpy changed(w->field, &combospinWgt::wertChanged);
    if (action == QLatin1String("upButton")) {
        w->upButton->click();
    } else if (action == QLatin1String("downButton")) {
        w->downButton->click();
    } else if (action == QLatin1String("Up")) {
        QTest::keyClick(w->edit, Qt::Key_Up);
    } else if (action == QLatin1String("Down")) {
        QTest::keyClick(w->edit, Qt::Key_Down);
    } else {
        QWheelEvent event = wheel(w->edit, action == QLatin1String("wheelUp") ? 120 : -120);
        QApplication::sendEvent(w->edit, &event);
        // With the focus in the line edit the wheel belongs to the field, so the event must be
        // accepted and not scroll something around it.
        QVERIFY(event.isAccepted());
    }
    // QTRY_COMPARE keeps the event loop running until the count fits, so the step may be applied
    // at once or a little later.
    QTRY_COMPARE(changed.count(), 1);
    QCOMPARE(w->edit->text(), text);
    // What is shown is what the field holds.
    QCOMPARE(w->field->wert(), text.toDouble());
    // The signal carries the rounded number as well: stepping from 1.5 by 1 announces 2, not 2.5.
    QCOMPARE(changed.first().first().toDouble(), text.toDouble());
    QTEST(w->upButton->isEnabled(), "upEnabled");
    QTEST(w->downButton->isEnabled(), "downEnabled");
}

void TestCombospin::stepDecimals_data()
{
    QTest::addColumn<double>("step");
    QTest::addColumn<QString>("expected");
    QTest::newRow("0.5") << 0.5 << "2.5";
    QTest::newRow("0.01") << 0.01 << "2.01";
    QTest::newRow("1") << 1.0 << "3";
    // In general format this step is written 1e-05, without a decimal point. It is expected to
    // bring no decimals, so 2.00001 is shown as 2.
    QTest::newRow("0.00001 written 1e-05") << 0.00001 << "2";
}

void TestCombospin::stepDecimals()
{
    QFETCH(double, step);
    w->field->setSpinStep(step);
    w->field->setWert(2);
    // The slot is called by name through the meta-object, so no focus and no visible button is
    // needed. A renamed slot would be noticed only at run time.
    QMetaObject::invokeMethod(w->field, "sbup_clicked");
    QTEST(w->edit->text(), "expected");
}

void TestCombospin::wheelWithoutFocusPassesOn()
{
    w->field->setSpinStep(0.5);
    w->field->setWert(3);
    QWheelEvent event = wheel(w->edit, 120);
    QApplication::sendEvent(w->edit, &event);
    // Without the focus the event has to stay unaccepted, so that a scroll area around the field
    // can use it.
    QVERIFY(!event.isAccepted());
    // A step may come with a delay, so the text is checked only after a short wait; checking at
    // once could miss it.
    QTest::qWait(50);
    QCOMPARE(w->edit->text(), QStringLiteral("3"));

    // A read-only field swallows the wheel without effect.
    w->field->setReadOnly(true);
    // A fresh event is built because the first one already carries its accepted state.
    QWheelEvent second = wheel(w->edit, 120);
    QApplication::sendEvent(w->edit, &second);
    QVERIFY(second.isAccepted());
    QTest::qWait(50);
    QCOMPARE(w->edit->text(), QStringLiteral("3"));
}

void TestCombospin::escapeRestores()
{
    w->field->setWert(4);
    KeyWatcher watcher;
    w->field->installEventFilter(&watcher);
    enter();
    // Entering selected the old text, so the digits replace the 4 and give 77, not 477.
    QTest::keyClicks(w->edit, QStringLiteral("77"));
    QCOMPARE(w->field->wert(), 77.0);
    // The spy starts after the typing, so the one signal counted is that of Escape putting back
    // the value held on entering.
    QSignalSpy changed(w->field, &combospinWgt::wertChanged);
    QTest::keyClick(w->edit, Qt::Key_Escape);
    QCOMPARE(w->edit->text(), QStringLiteral("4"));
    QCOMPARE(w->field->wert(), 4.0);
    QCOMPARE(changed.count(), 1);
    QCOMPARE(changed.first().first().toDouble(), 4.0);
    // The two digits were used up by the line edit. Escape alone travels on, which lets a view
    // around the field close its editor.
    QCOMPARE(watcher.keys, QList<int>({ Qt::Key_Escape }));
}

void TestCombospin::spaceWithoutListTypesNothing()
{
    w->field->setWert(5);
    enter();
    // End clears the selection made on entering. A blank that got through would then be added
    // after the 5.
    QTest::keyClick(w->edit, Qt::Key_End);
    QTest::keyClick(w->edit, Qt::Key_Space);
    // The list may open with a delay after the key, so waiting first makes the check for no list
    // meaningful.
    QTest::qWait(150);
    QCOMPARE(w->edit->text(), QStringLiteral("5"));
    QVERIFY(!w->popup());
}

void TestCombospin::readOnlyIgnoresKeys()
{
    w->field->setSpinStep(1);
    w->field->setWert(5);
    w->field->setReadOnly(true);
    QCOMPARE(w->field->focusPolicy(), Qt::NoFocus);
    QVERIFY(w->edit->isReadOnly());
    KeyWatcher watcher;
    w->field->installEventFilter(&watcher);
    // QTest sends the keys straight to the line edit, whether or not it has the focus. Read-only,
    // it uses none of them, so all four must reach the field in the order typed.
    QTest::keyClick(w->edit, Qt::Key_Up);
    QTest::keyClick(w->edit, Qt::Key_7);
    QTest::keyClick(w->edit, Qt::Key_Escape);
    QTest::keyClick(w->edit, Qt::Key_Return);
    QTest::qWait(80);
    QCOMPARE(w->edit->text(), QStringLiteral("5"));
    QCOMPARE(watcher.keys,
             QList<int>({ Qt::Key_Up, Qt::Key_7, Qt::Key_Escape, Qt::Key_Return }));
    // Entering a read-only field shows no buttons.
    w->field->setFocus(Qt::OtherFocusReason);
    // The NoFocus policy keeps out Tab, clicks and the wheel, but not setFocus called from code,
    // so the buttons must stay hidden through the read-only state itself.
    QVERIFY(!w->upButton->isVisible());
    // enable() undoes setReadOnly: the field can take the focus again and its line edit accepts
    // typing.
    w->field->enable();
    QCOMPARE(w->field->focusPolicy(), Qt::WheelFocus);
    QVERIFY(!w->edit->isReadOnly());
}

void TestCombospin::unitLabel()
{
    w->field->setEinheit(QStringLiteral("kW"));
    // The label puts a blank before the unit to set it off from the number.
    QCOMPARE(w->einheitLabel->text(), QStringLiteral(" kW"));
    QVERIFY(w->einheitLabel->isVisible());
    QVERIFY(w->einheitLabel->minimumWidth() >= 40);
    w->field->setShowEinheit(false);
    QVERIFY(!w->einheitLabel->isVisible());
    w->field->setShowEinheit(true);
    QVERIFY(w->einheitLabel->isVisible());
    w->field->setEinheit(QString());
    // An empty unit wins over the switch: with nothing to show the label stays hidden even when it
    // is turned on.
    w->field->setShowEinheit(true);
    QVERIFY(!w->einheitLabel->isVisible());
    QVERIFY(w->einheitLabel->text().isEmpty());
}

// Entries are separated by semicolons. An entry is a single value or start:end:step with exactly
// three parts. The head and tail columns hold the first and last items, so long lists need not be
// written out.
void TestCombospin::listItems_data()
{
    QTest::addColumn<QString>("werte");
    QTest::addColumn<int>("count");
    QTest::addColumn<QStringList>("head");
    QTest::addColumn<QStringList>("tail");
    const QStringList halfSteps = { "1", "1.5", "2", "2.5", "3", "3.5", "4", "4.5", "5" };
    QTest::newRow("half steps include the end") << "1:5:0.5" << 9 << halfSteps << halfSteps;
    // In binary 3 * 0.1 comes out slightly above 0.3, so a plain comparison with the end would
    // drop the last item.
    QTest::newRow("tolerance keeps rounded end")
            << "0:0.3:0.1" << 4 << QStringList({ "0", "0.1", "0.2", "0.3" }) << QStringList();
    QTest::newRow("single value") << "5" << 1 << QStringList({ "5" }) << QStringList();
    QTest::newRow("single value keeps its text") << "2.50" << 1 << QStringList({ "2.50" })
                                                 << QStringList();
    QTest::newRow("text after a blank stays") << "6 Zoll" << 1 << QStringList({ "6 Zoll" })
                                              << QStringList();
    // A range needs all three parts; with two or four the entry gives no items.
    QTest::newRow("two fields") << "1:2" << 0 << QStringList() << QStringList();
    QTest::newRow("four fields") << "1:2:3:4" << 0 << QStringList() << QStringList();
    QTest::newRow("empty entries skipped") << ";;7;;" << 1 << QStringList({ "7" })
                                           << QStringList();
    QTest::newRow("end below start") << "10:5:1" << 0 << QStringList() << QStringList();
    // The four ranges give 9, 15, 7 and 34 items, 65 in all.
    QTest::newRow("default list")
            << "1:5:0.5;6:20:1;22:34:2;35:200:5" << 65
            << QStringList({ "1", "1.5", "2", "2.5", "3", "3.5", "4", "4.5", "5", "6", "7" })
            << QStringList({ "185", "190", "195", "200" });
    QTest::newRow("entries meet") << "6:20:1;22:34:2" << 22
                                  << QStringList({ "6", "7" })
                                  << QStringList({ "19", "20", "22", "24", "26", "28", "30",
                                                   "32", "34" });
    QTest::newRow("order of entries kept") << "20;1:2:1;3" << 4
                                           << QStringList({ "20", "1", "2", "3" })
                                           << QStringList();
    // Items are written with six significant digits, so 1000000 turns into 1e+06 while 999990
    // still fits.
    QTest::newRow("general format") << "999990:1000000:10" << 2
                                    << QStringList({ "999990", "1e+06" }) << QStringList();
    // Text that is no number reads as 0, so this range runs 0, 1, 2. A single value, in contrast,
    // keeps its text.
    QTest::newRow("text counts as 0") << "abc:2:1" << 3 << QStringList({ "0", "1", "2" })
                                      << QStringList();
    // Ranges that cannot advance are skipped instead of counting for ever.
    QTest::newRow("step 0") << "1:5:0;7" << 1 << QStringList({ "7" }) << QStringList();
    QTest::newRow("negative step") << "1:5:-1" << 0 << QStringList() << QStringList();
    QTest::newRow("step not a number") << "1:5:x;8" << 1 << QStringList({ "8" })
                                       << QStringList();
    // Near 1e20 neighbouring doubles lie thousands apart, so adding 1 gives back the same number
    // and a loop on the sum would not end.
    QTest::newRow("step too small to move the start") << "1e20:2e20:1" << 0 << QStringList()
                                                      << QStringList();
    // A huge range stops at the cap, and the next entry still follows.
    QTest::newRow("tiny step over a wide range is capped")
            << "0:1e9:0.001;5" << combospinWgt::maxListItemsPerRange + 1
            << QStringList({ "0", "0.001", "0.002" }) << QStringList({ "5" });
    // The cap also holds for the whole list, not only for each range.
    QStringList hundred;
    // Builds 100 ranges of 10000 whole numbers: 0 to 9999, 10000 to 19999 and so on. The expected
    // last item 19999 shows that the first two fill the list.
    for (int k = 0; k < 100; ++k)
        hundred << QStringLiteral("%1:%2:1").arg(k * 10000).arg(k * 10000 + 9999);
    QTest::newRow("many ranges are capped as a whole")
            << hundred.join(QLatin1Char(';')) << combospinWgt::maxListItems
            << QStringList({ "0", "1" }) << QStringList({ "19999" });
    // The two ranges already fill the list, so the 7 finds no place, unlike the 5 that follows one
    // capped range above.
    QTest::newRow("single values after the cap are dropped")
            << "0:9999:1;10000:19999:1;7" << combospinWgt::maxListItems
            << QStringList({ "0" }) << QStringList({ "19999" });
    // Starting at 0 this step does move the value, so the check for a step without effect lets it
    // pass, and the cap on items is what ends the range.
    QTest::newRow("tiny step of 1e-300 is capped")
            << "0:1:1e-300" << combospinWgt::maxListItemsPerRange << QStringList({ "0" })
            << QStringList();
}

void TestCombospin::listItems()
{
    QFETCH(QString, werte);
    QFETCH(int, count);
    QFETCH(QStringList, head);
    QFETCH(QStringList, tail);
    QElapsedTimer timer;
    timer.start();
    const QStringList items = combospinWgt::listItems(werte);
    // The time limit guards the capped rows: counting through the whole range and cutting the list
    // afterwards would give the right size but take far too long.
    QVERIFY(timer.elapsed() < 2000);
    QCOMPARE(items.size(), count);
    QCOMPARE(items.mid(0, head.size()), head);
    // The size was checked just before, so the offset is in range. An empty tail compares two
    // empty lists and passes.
    QCOMPARE(items.mid(items.size() - tail.size()), tail);
}

void TestCombospin::popupBelowAndPick()
{
    w->field->setComboWerte(QStringLiteral("1:5:0.5;6:20:1;22:34:2;35:200:5"));
    w->field->setMax(1500);
    enter();
    QVERIFY(w->listButton->isVisible());
    SignalLog log(w->field);
    w->listButton->click();
    QListWidget *popup = w->popup();
    QVERIFY(popup);
    QVERIFY(popup->isVisible());
    QCOMPARE(popup->count(), 65);
    // The line edit stays the focus proxy of the list, so clicking in the list does not take the
    // focus from the field and end the entry.
    QCOMPARE(popup->focusProxy(), w->edit);
    // Wanted height 65 rows is more than 200, so the list is capped and
    // opens under the field, as wide as the field.
    const QPoint corner = w->field->mapTo(w.get(), QPoint(0, 0));
    QCOMPARE(popup->geometry(), QRect(corner.x(), corner.y() + w->field->height(),
                                      w->field->width(), 200));
    QVERIFY(popup->selectedItems().isEmpty());
    QVERIFY(w->edit->hasFocus());

    // The first range fills rows 0 to 8 with 1 to 5 in half steps, so row 9 is the first item of
    // the second range.
    QListWidgetItem *item = popup->item(9);
    QCOMPARE(item->text(), QStringLiteral("6"));
    // The row must be scrolled into view first, or the centre of its rectangle could lie outside
    // the viewport and the click would miss it.
    popup->scrollToItem(item);
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {},
                      popup->visualItemRect(item).center());
    QVERIFY(!popup->isVisible());
    QCOMPARE(w->edit->text(), QStringLiteral("6"));
    QCOMPARE(w->field->wert(), 6.0);
    // Picking signals at once, without waiting for the field to be left.
    QCOMPARE(log.entries, QStringList({ "wertChanged(6)" }));
    QVERIFY(w->edit->hasFocus());
    // A picked value is no typed one: leaving keeps it and signals once.
    leave();
    QCOMPARE(log.entries, QStringList({ "wertChanged(6)", "focusLost" }));
}

void TestCombospin::popupAboveNearBottom()
{
    // Push the field to the bottom: no room below, enough above.
    auto *layout = static_cast<QVBoxLayout *>(w->layout());
    // A stretch above the field takes all the spare height and the one below is set to 0, which
    // moves the field to the lower edge.
    layout->insertStretch(0, 1);
    layout->setStretch(layout->count() - 1, 0);
    w->resize(400, 600);
    // Lets the layout take effect; before that the positions read below would still be the old
    // ones.
    QTest::qWait(20);
    w->field->setComboWerte(QStringLiteral("1;2;3"));
    enter();
    w->listButton->click();
    QListWidget *popup = w->popup();
    QVERIFY(popup && popup->isVisible());
    // Three rows need less than the 200 pixel limit, so the list is just as high as its rows plus
    // the spacing.
    const int wanted = popup->spacing() + 3 * popup->fontMetrics().height();
    const QPoint corner = w->field->mapTo(w.get(), QPoint(0, 0));
    // Confirms the premise of the test: the list really does not fit under the field.
    QVERIFY(w->height() - corner.y() - w->field->height() <= wanted);
    // The list ends exactly at the upper edge of the field, so its top lies the wanted height
    // above it.
    QCOMPARE(popup->geometry(), QRect(corner.x(), corner.y() - wanted, w->field->width(), wanted));
}

void TestCombospin::popupReusedAndRebuilt()
{
    w->field->setComboWerte(QStringLiteral("1;2"));
    enter();
    w->listButton->click();
    QListWidget *popup = w->popup();
    QVERIFY(popup && popup->isVisible());
    QListWidgetItem *first = popup->item(0);
    w->listButton->click();
    QVERIFY(!popup->isVisible());
    w->listButton->click();
    QVERIFY(popup->isVisible());
    // The same item pointer proves that the list was only hidden and shown again, not filled anew.
    QCOMPARE(popup->item(0), first);
    w->field->setComboWerte(QStringLiteral("7;8;9"));
    // New values hide an open list. The same widget is filled again on the next opening, so the
    // item pointer kept from before must not be used after that.
    QVERIFY(!popup->isVisible());
    w->listButton->click();
    QCOMPARE(w->popup(), popup);
    QCOMPARE(popup->count(), 3);
    QCOMPARE(popup->item(0)->text(), QStringLiteral("7"));
    // Typing hides the list.
    QTest::keyClick(w->edit, Qt::Key_4);
    QVERIFY(!popup->isVisible());
}

void TestCombospin::popupByKeyboard()
{
    w->field->setComboWerte(QStringLiteral("1:3:0.5"));
    // 9 is not among 1, 1.5, 2, 2.5 and 3, so the list opens with nothing selected.
    w->field->setWert(9);
    enter();
    QTest::keyClick(w->edit, Qt::Key_Space);
    QTRY_VERIFY(w->popup() && w->popup()->isVisible());
    // The blank that opened the list must not replace the selected 9 in the line edit.
    QCOMPARE(w->edit->text(), QStringLiteral("9"));
    // Return with nothing selected travels on and picks nothing.
    QTest::keyClick(w->edit, Qt::Key_Return);
    QVERIFY(w->popup()->isVisible());
    QTest::keyClick(w->edit, Qt::Key_Down);
    QTest::keyClick(w->edit, Qt::Key_Down);
    // While the list is open the arrow keys move in it instead of stepping the value. The first
    // Down selects row 0, the second row 1, which holds 1.5.
    QCOMPARE(w->popup()->currentRow(), 1);
    QSignalSpy changed(w->field, &combospinWgt::wertChanged);
    QTest::keyClick(w->edit, Qt::Key_Return);
    QVERIFY(!w->popup()->isVisible());
    QCOMPARE(w->edit->text(), QStringLiteral("1.5"));
    QCOMPARE(changed.count(), 1);
    // Space closes an open list again.
    QTest::keyClick(w->edit, Qt::Key_Space);
    QTRY_VERIFY(w->popup()->isVisible());
    QTest::keyClick(w->edit, Qt::Key_Space);
    QTRY_VERIFY(!w->popup()->isVisible());
}

void TestCombospin::pickKeepsListText_data()
{
    QTest::addColumn<QString>("werte");
    QTest::addColumn<QString>("text");
    QTest::addColumn<double>("wert");
    QTest::newRow("2.50 with no decimals") << "2.50" << "2.50" << 2.5;
    QTest::newRow("text after a blank dropped") << "6 Zoll" << "6" << 6.0;
}

void TestCombospin::pickKeepsListText()
{
    QFETCH(QString, werte);
    // With no decimals allowed a formatted 2.50 would lose its fraction. A picked item must keep
    // its own text instead.
    w->field->setMaxDecimals(0);
    w->field->setComboWerte(werte);
    enter();
    w->listButton->click();
    QSignalSpy changed(w->field, &combospinWgt::wertChanged);
    // Invoking the signal by name emits it as a click on the first item would, without needing the
    // item's position on screen.
    QMetaObject::invokeMethod(w->popup(), "itemClicked", Q_ARG(QListWidgetItem *,
                                                                w->popup()->item(0)));
    QTEST(w->edit->text(), "text");
    QTEST(w->field->wert(), "wert");
    QCOMPARE(changed.count(), 1);
    QTEST(changed.first().first().toDouble(), "wert");
}

void TestCombospin::emptyListOpensNothing()
{
    // The first entry has two parts and the second ends below its start, so neither gives an item
    // although the text is not empty.
    w->field->setComboWerte(QStringLiteral("1:2;10:5:1"));
    enter();
    QVERIFY(w->listButton->isVisible());
    w->listButton->click();
    QVERIFY(!w->popup());
}

void TestCombospin::contextMenuEntries_data()
{
    QTest::addColumn<QString>("settingsName");
    QTest::addColumn<QStringList>("entries");
    QTest::newRow("without settings name") << QString() << QStringList({ "Rechner" });
    QTest::newRow("with settings name") << "WerteModel_Editor_XYZ"
                                        << QStringList({ "Rechner", "Verhalten anpassen" });
}

void TestCombospin::contextMenuEntries()
{
    QFETCH(QString, settingsName);
    if (!settingsName.isEmpty())
        w->field->loadSettings(settingsName);
    SignalLog log(w->field);
    enter();
    QStringList shown;
    // Starts as true, so the test fails if the menu never appears and the handler is not called.
    bool focusLostWhileOpen = true;
    whenShown<QMenu>([&](QMenu *menu) {
        for (QAction *action : menu->actions())
            shown << action->text();
        focusLostWhileOpen = log.entries.contains(QStringLiteral("focusLost"));
        // Closing the menu without a choice ends its event loop and lets sendEvent return.
        menu->close();
    });
    QContextMenuEvent event(QContextMenuEvent::Mouse, QPoint(5, 5),
                            w->edit->mapToGlobal(QPoint(5, 5)));
    QApplication::sendEvent(w->edit, &event);
    QTEST(shown, "entries");
    // The menu takes the focus without finishing the entry.
    QVERIFY(!focusLostWhileOpen);
}

void TestCombospin::loadSettingsSeeded()
{
    TestSupport::freshEinstellungen();
    w->field->loadSettings(QStringLiteral("WerteModel_Editor_DHNHF"));
    QCOMPARE(w->field->settingsName(), QStringLiteral("WerteModel_Editor_DHNHF"));
    QCOMPARE(w->field->einheit(), QStringLiteral("m"));
    QCOMPARE(w->field->spinStep(), 0.01);
    QCOMPARE(w->field->min(), 0.0);
    QCOMPARE(w->field->max(), 0.35);
    QCOMPARE(w->field->maxDecimals(), 3);
    QCOMPARE(w->field->comboWerte(), QStringLiteral("1:5:0.5;6:20:1;22:34:2;35:200:5"));
    // The loaded range must reach the validator too, or typing would still follow the old limits
    // and decimals.
    auto *validator = qobject_cast<const QDoubleValidator *>(w->edit->validator());
    QVERIFY(validator);
    QCOMPARE(validator->top(), 0.35);
    QCOMPARE(validator->bottom(), 0.0);
    QCOMPARE(validator->decimals(), 3);

    // Two more names are loaded to show that each has its own unit, list and limits in the store.
    combospinWgt tw;
    tw.loadSettings(QStringLiteral("WerteModel_Editor_TW"));
    QCOMPARE(tw.einheit(), QStringLiteral("\u00B0C"));
    combospinWgt co2;
    co2.loadSettings(QStringLiteral("WerteModel_Editor_CO2"));
    QCOMPARE(co2.comboWerte(), QStringLiteral("6:20:0.5"));
    QCOMPARE(co2.max(), 45.0);
}

void TestCombospin::loadSettingsMissingKeepsDefaults()
{
    TestSupport::freshEinstellungen();
    w->field->setComboWerte(QStringLiteral("1;2"));
    w->field->setSpinStep(0.5);
    w->field->setMax(1500);
    w->field->setMaxDecimals(1);
    {
        // The block ends the life of the QSettings object, which writes out its pending changes
        // before the field loads. Only Max is stored, so the other parameters must keep the values
        // set above.
        QSettings settings;
        settings.setValue(combospinKey("WerteModel_Editor_NEU", "Max"), QStringLiteral("99"));
    }
    w->field->loadSettings(QStringLiteral("WerteModel_Editor_NEU"));
    QCOMPARE(w->field->settingsName(), QStringLiteral("WerteModel_Editor_NEU"));
    QCOMPARE(w->field->comboWerte(), QStringLiteral("1;2"));
    QCOMPARE(w->field->spinStep(), 0.5);
    QCOMPARE(w->field->max(), 99.0);
    QCOMPARE(w->field->maxDecimals(), 1);
}

void TestCombospin::loadSettingsDecimals_data()
{
    QTest::addColumn<QVariant>("stored");
    QTest::addColumn<int>("decimals");
    QTest::newRow("integer") << QVariant(2) << 2;
    QTest::newRow("decimal text") << QVariant(QStringLiteral("4")) << 4;
    // Text is read as a decimal number, so 0x3 does not count as 3 but as no number, which gives
    // 0.
    QTest::newRow("hexadecimal text") << QVariant(QStringLiteral("0x3")) << 0;
    QTest::newRow("no number") << QVariant(QStringLiteral("drei")) << 0;
    // Clamped to what the tuning dialog offers: a huge count would abort or
    // hang the field as soon as it shows a value.
    QTest::newRow("huge") << QVariant(2147483647) << 10;
    QTest::newRow("million") << QVariant(QStringLiteral("1000000")) << 10;
    QTest::newRow("eleven") << QVariant(11) << 10;
    QTest::newRow("negative") << QVariant(-3) << 0;
}

void TestCombospin::loadSettingsDecimals()
{
    QFETCH(QVariant, stored);
    {
        QSettings settings;
        settings.setValue(combospinKey("WerteModel_Editor_DEC", "MaxDec"), stored);
    }
    w->field->loadSettings(QStringLiteral("WerteModel_Editor_DEC"));
    QTEST(w->field->maxDecimals(), "decimals");
    QTEST(qobject_cast<const QDoubleValidator *>(w->edit->validator())->decimals(), "decimals");
    QFETCH(int, decimals);
    w->field->setWert(1.25);
    QCOMPARE(w->edit->text(), formatDouble(1.25, decimals, 0));
    // 1.25 has four characters. With ten decimals allowed, zeros filled up to the limit would make
    // the text much longer.
    QVERIFY(w->edit->text().size() <= 4);
}

void TestCombospin::tuneAcceptSortsAndCleans()
{
    w->field->setComboWerte(QStringLiteral("1;2"));
    // accept() is called directly, without running the dialog, so nothing blocks and its effect on
    // the field can be read right after.
    CombospinTune dialog(w->field);
    QCOMPARE(dialog.windowTitle(), QStringLiteral("Eingabefeld anpassen"));
    QCOMPARE(dialog.teListe->toPlainText(), QStringLiteral("1\n2"));
    // The lines are sorted by their first number, so 1, 6, 20 and 35 follow each other. The empty
    // line is dropped and the blanks after the 6 are cut.
    dialog.teListe->setPlainText(QStringLiteral("35:200:5\n1:5:0.5\n\n6   \n20"));
    dialog.csbMin->setWert(2);
    dialog.csbMax->setWert(300);
    dialog.spinBoxNKS->setValue(2);
    dialog.csbStep->setWert(0.25);
    dialog.lineEditEinheit->setText(QStringLiteral("kW"));
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QCOMPARE(w->field->comboWerte(), QStringLiteral("1:5:0.5;6;20;35:200:5"));
    QCOMPARE(w->field->min(), 2.0);
    QCOMPARE(w->field->max(), 300.0);
    QCOMPARE(w->field->maxDecimals(), 2);
    QCOMPARE(w->field->spinStep(), 0.25);
    QCOMPARE(w->field->einheit(), QStringLiteral("kW"));
}

void TestCombospin::tuneRefusesBadLines_data()
{
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("message");
    QTest::addColumn<QString>("shownAfter");
    // Checking stops at the first bad line, so the 2 0 below it keeps its blank.
    QTest::newRow("leading point") << "1\n.5\n2 0" << "Falsches Format '.5'" << "1\n.5\n2 0";
    QTest::newRow("two numbers") << "1:10" << "Falsches Format '1:10'" << "1:10";
    // A line of blanks is not skipped like an empty one: it is trimmed to nothing, refused with an
    // empty text in the message, and written back trimmed.
    QTest::newRow("blank line") << "1\n   \n3" << "Falsches Format ''" << "1\n\n3";
    // The lines before the fault are already cleaned and written back: 2 , 5 becomes 2.5. The 7
    // after the fault keeps its leading blanks.
    QTest::newRow("cleaned up to the fault") << "2 , 5\n1:x:2\n  7" << "Falsches Format '1:x:2'"
                                             << "2.5\n1:x:2\n  7";
}

void TestCombospin::tuneRefusesBadLines()
{
    QFETCH(QString, lines);
    w->field->setComboWerte(QStringLiteral("1;2"));
    w->field->setSpinStep(0.5);
    CombospinTune dialog(w->field);
    dialog.teListe->setPlainText(lines);
    dialog.csbMax->setWert(77);
    dialog.csbStep->setWert(3);
    QString message;
    // Armed before accept(), which blocks on the message box until it is answered.
    answerMessageBox(&message);
    dialog.accept();
    QTEST(message, "message");
    // Rejected is also the result a dialog starts with, so this shows that accept() did not finish
    // the dialog.
    QCOMPARE(dialog.result(), int(QDialog::Rejected));
    QTEST(dialog.teListe->toPlainText(), "shownAfter");
    // List and step are not applied; the range already is.
    QCOMPARE(w->field->comboWerte(), QStringLiteral("1;2"));
    QCOMPARE(w->field->spinStep(), 0.5);
    QCOMPARE(w->field->max(), 77.0);
}

void TestCombospin::tuneAcceptsLines_data()
{
    QTest::addColumn<QString>("lines");
    QTest::addColumn<QString>("stored");
    QTest::newRow("comma") << "2,5" << "2.5";
    // A point at the end is admitted and kept as typed, while one at the start is refused.
    QTest::newRow("trailing point") << "5." << "5.";
    QTest::newRow("signs") << "-1:+4:1" << "-1:+4:1";
    // The dialog checks only the form of a line. A range with step 0 is stored, but listItems
    // later skips it.
    QTest::newRow("step 0 admitted") << "1:5:0" << "1:5:0";
}

void TestCombospin::tuneAcceptsLines()
{
    QFETCH(QString, lines);
    CombospinTune dialog(w->field);
    dialog.teListe->setPlainText(lines);
    dialog.accept();
    QCOMPARE(dialog.result(), int(QDialog::Accepted));
    QTEST(w->field->comboWerte(), "stored");
}

void TestCombospin::tuneStoresPerFieldName()
{
    TestSupport::freshEinstellungen();
    w->field->loadSettings(QStringLiteral("WerteModel_Editor_CO2"));
    QCOMPARE(w->field->comboWerte(), QStringLiteral("6:20:0.5"));
    // The handler fills in the dialog while ask4Parameters waits for it, and its click on OK lets
    // that call return.
    whenShown<CombospinTune>([](CombospinTune *dialog) {
        dialog->teListe->setPlainText(QStringLiteral("10:12:1\n3"));
        dialog->csbMax->setWert(50);
        dialog->spinBoxNKS->setValue(4);
        dialog->csbStep->setWert(0.2);
        dialog->lineEditEinheit->setText(QStringLiteral("Vol-%"));
        dialog->buttonBox->button(QDialogButtonBox::Ok)->click();
    });
    QMetaObject::invokeMethod(w->field, "ask4Parameters");
    {
        QSettings settings;
        QCOMPARE(settings.value(combospinKey("WerteModel_Editor_CO2", "Einheit")).toString(),
                 QStringLiteral("Vol-%"));
        // The order is by number, not by text: as text 10:12:1 would come before 3.
        QCOMPARE(settings.value(combospinKey("WerteModel_Editor_CO2", "Combo")).toString(),
                 QStringLiteral("3;10:12:1"));
        QCOMPARE(settings.value(combospinKey("WerteModel_Editor_CO2", "SpinStep")).toDouble(),
                 0.2);
        // Min was not touched in the dialog but is stored along with the changed parameters.
        QCOMPARE(settings.value(combospinKey("WerteModel_Editor_CO2", "Min")).toDouble(), 0.0);
        QCOMPARE(settings.value(combospinKey("WerteModel_Editor_CO2", "Max")).toDouble(), 50.0);
        QCOMPARE(settings.value(combospinKey("WerteModel_Editor_CO2", "MaxDec")).toInt(), 4);
        // The other fields keep their own parameters.
        QCOMPARE(settings.value(combospinKey("WerteModel_Editor_TW", "Max")).toDouble(), 1500.0);
    }
    // A new field that loads the same name must see all the stored values, which proves the way
    // through the store and not just the open field.
    combospinWgt next;
    next.loadSettings(QStringLiteral("WerteModel_Editor_CO2"));
    QCOMPARE(next.comboWerte(), QStringLiteral("3;10:12:1"));
    QCOMPARE(next.max(), 50.0);
    QCOMPARE(next.maxDecimals(), 4);
    QCOMPARE(next.spinStep(), 0.2);
    QCOMPARE(next.einheit(), QStringLiteral("Vol-%"));
}

void TestCombospin::tuneCancelStoresNothing()
{
    TestSupport::freshEinstellungen();
    w->field->loadSettings(QStringLiteral("WerteModel_Editor_TW"));
    QString message;
    whenShown<CombospinTune>([&message](CombospinTune *dialog) {
        dialog->teListe->setPlainText(QStringLiteral(".5"));
        dialog->csbMax->setWert(60);
        // Armed inside the handler because the next click opens the box while this dialog is still
        // open. The click on OK returns only after the box is answered; the refused dialog then
        // stays open until Cancel closes it.
        answerMessageBox(&message);
        dialog->buttonBox->button(QDialogButtonBox::Ok)->click();
        dialog->buttonBox->button(QDialogButtonBox::Cancel)->click();
    });
    QMetaObject::invokeMethod(w->field, "ask4Parameters");
    QCOMPARE(message, QStringLiteral("Falsches Format '.5'"));
    // The range reached the open field but not the store.
    QCOMPARE(w->field->max(), 60.0);
    // The store must still hold the seeded 1500, although the open field already works with 60.
    QSettings settings;
    QCOMPARE(settings.value(combospinKey("WerteModel_Editor_TW", "Max")).toString(),
             QStringLiteral("1500"));
}

void TestCombospin::calculatorTakesResult()
{
    w->field->setWert(2.5);
    SignalLog log(w->field);
    enter();
    QString shown;
    whenShown<QDialog>([&](QDialog *calculator) {
        // Read before any key is pressed, so it holds the value the calculator was opened with.
        shown = calculator->findChild<QLineEdit *>(QStringLiteral("displayEdit"))->text();
        // The calculator's keys are found by their label. The first digit replaces the 2.5 on
        // display, so the result is 7.
        for (QToolButton *key : calculator->findChildren<QToolButton *>()) {
            if (key->text() == QLatin1String("7"))
                key->click();
        }
        for (QToolButton *key : calculator->findChildren<QToolButton *>()) {
            if (key->text() == QStringLiteral("Übernehmen"))
                key->click();
        }
    });
    // The equals key opens the calculator, and the call returns only after the handler has closed
    // it.
    QTest::keyClick(w->edit, Qt::Key_Equal);
    QCOMPARE(shown, QStringLiteral("2.5"));
    QCOMPARE(w->field->wert(), 7.0);
    QCOMPARE(w->edit->text(), QStringLiteral("7"));
    // The calculator had the focus, but the field did not finish the entry.
    QCOMPARE(log.entries, QStringList({ "wertChanged(7)" }));
}

void TestCombospin::calculatorErrorKeepsValue()
{
    w->field->setWert(2.5);
    SignalLog log(w->field);
    enter();
    whenShown<QDialog>([&](QDialog *calculator) {
        const QString keys = QStringLiteral("1\u00F70=");
        for (const QChar label : keys) {
            for (QToolButton *key : calculator->findChildren<QToolButton *>()) {
                if (key->text() == QString(label))
                    key->click();
            }
        }
        for (QToolButton *key : calculator->findChildren<QToolButton *>()) {
            if (key->text() == QStringLiteral("Übernehmen"))
                key->click();
        }
    });
    QMetaObject::invokeMethod(w->field, "showRechner");
    QCOMPARE(w->field->wert(), 2.5);
    QCOMPARE(w->edit->text(), QStringLiteral("2.5"));
    // Neither signal may come: the value did not change, and the calculator's own focus does not
    // count as leaving the field.
    QVERIFY(log.entries.isEmpty());
}

// Supplies a main() with a QApplication, which widgets need. The class with Q_OBJECT is declared
// in this source file, so its moc output has to be included below it.
QTEST_MAIN(TestCombospin)
#include "tst_combospin.moc"
