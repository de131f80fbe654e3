#pragma once

#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>

class DoubleValidator;
class QLabel;
class QListWidget;
class QListWidgetItem;
class QToolButton;
class numberEdit;

// Entry field for a decimal number: a line edit with a preset value list,
// step buttons, a calculator and a unit label. The buttons show while the
// user is in the field; leaving it formats and clamps a typed value and
// always signals focusLost, on which an item delegate commits the value.
class combospinWgt : public QWidget
{
    Q_OBJECT
    Q_PROPERTY(double wert READ wert WRITE setWert)
    Q_PROPERTY(double min READ min WRITE setMin)
    Q_PROPERTY(double max READ max WRITE setMax)
    Q_PROPERTY(int maxDecimals READ maxDecimals WRITE setMaxDecimals)
    Q_PROPERTY(double spinStep READ spinStep WRITE setSpinStep)
    Q_PROPERTY(QString comboWerte READ comboWerte WRITE setComboWerte)
    Q_PROPERTY(QString einheit READ einheit WRITE setEinheit)
    Q_PROPERTY(bool readOnly READ readOnly WRITE setReadOnly RESET enable)

    friend class numberEdit;

public:
    explicit combospinWgt(QWidget *parent = nullptr);
    ~combospinWgt() override;

    double wert() const { return m_wert; }
    double min() const { return m_min; }
    double max() const { return m_max; }
    int maxDecimals() const { return m_maxDecimals; }
    double spinStep() const { return m_spinStep; }
    QString comboWerte() const { return m_comboWerte; }
    QString einheit() const { return m_einheit; }
    bool readOnly() const { return m_readOnly; }
    bool showEinheit() const { return m_showEinheitFlag; }
    QString settingsName() const { return m_settingsName; }

    void setMin(double value);
    void setMax(double value);
    void setMaxDecimals(int decimals);
    void setSpinStep(double step);
    void setComboWerte(const QString &werte);
    void setEinheit(const QString &einheit);
    void setShowEinheit(bool on);
    void setReadOnly(bool readOnly);

    // Takes the parameters stored under this name in group "Combospins"
    // (unit, list, step, range, decimals); missing keys keep what is set.
    void loadSettings(const QString &name);

    // Picks the selected item of the open value list; false when the list
    // is not open or nothing is selected in it.
    bool selectFromList();
    // Opens or closes the value list as a click of its button would.
    void clickListButton();
    // A typed value is finished as leaving the field would finish it
    // (formatted, clamped with its notice, announced); nothing when nothing
    // was typed. Return runs it, and so does every commit of an editor,
    // since a view may commit (Tab) before the field has lost the focus.
    void finishTypedValue();

    // The item texts of a value-list setting such as
    // "1:5:0.5;6:20:1;22:34:2;35:200:5": single values as written, ranges
    // "from:to:step" counted up. A range that cannot advance is skipped and
    // one range gives at most maxListItemsPerRange items, the whole list at
    // most maxListItems, so that a careless setting can never hang the field.
    static QStringList listItems(const QString &werte);
    static constexpr int maxListItemsPerRange = 10000;
    static constexpr int maxListItems = 2 * maxListItemsPerRange;
    // The most decimals a field takes, as the tuning dialog offers them; a
    // stored count outside 0 to this is clamped.
    static constexpr int maxDecimalsLimit = 10;

    QSize sizeHint() const override;
    QSize minimumSizeHint() const override;

signals:
    void FKeySignal(int key);
    void wertChanged(double wert);
    void focusLost();
    void rechnerSignal();

public slots:
    void setWert(double x);
    void changeWert(double x);
    void enable();
    void disable();
    void SetEnabled(bool enabled);
    void clear();
    void editedSlot();

protected slots:
    void cb_clicked();
    void sbdown_clicked();
    void sbup_clicked();
    void fromListSelected(const QString &text);
    void fromListSelected(QListWidgetItem *item);
    void showRechner();
    void dblClicked();
    void ask4Parameters();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void hideEvent(QHideEvent *event) override;

private:
    void showButtons();
    void editFocusLost();
    // Formats and clamps a typed value (with its notice) and reports it.
    void applyTypedValue();
    void stepUpKey();
    void stepDownKey();
    void restoreWert();
    void hideButtons();
    void hidePopup();
    bool popupVisible() const;
    void setRedBase();
    // One click of the up (or down) button: the value a step on, within the
    // bounds, shown rounded to the step's decimals and announced.
    void step(bool up);

    numberEdit *edit;
    QToolButton *listButton;
    QToolButton *upButton;
    QToolButton *downButton;
    QToolButton *rechnerButton;
    QLabel *einheitLabel;
    DoubleValidator *validator;
    QPointer<QListWidget> popup;

    double m_min = 0;
    double m_max = 100000000;
    double m_wert = 0;
    double m_wertAlt = 0;
    QString m_comboWerte;
    double m_spinStep = 0;
    int m_stepDecimals = 0;
    int m_maxDecimals = 10;
    QString m_einheit;
    bool m_readOnly = false;
    bool m_valid = true;
    bool m_edited = false;
    bool m_externerRechner = false;
    bool m_rechnerOffen = false;
    bool m_menueOffen = false;
    QString m_popupWerte;
    QString m_settingsName;
    bool m_showEinheitFlag = false;
    // A clamping notice that Return put up; leaving the field keeps it.
    bool m_returnNotice = false;
};
