/*
 * Checks which editor widget each kind of table cell gets, what the editor shows when loaded, and
 * above all what reaches the model when it commits. A recording model logs each write as text, so
 * a test can compare the exact list of writes, including the empty list for an editor that was
 * opened but not changed. One fixture database serves the whole run, while both models are rebuilt
 * around each test and each data row, so logs and pending edits start empty. Some tests call the
 * delegate's create, load and commit steps by hand in that order. Others drive a real table view
 * or a widget mapper, where focus changes and key presses cause the commit.
 */
#include "combospinwgt.h"
#include "editablesqlquerymodel.h"
#include "editablesqlquerymodeldelegate.h"
#include "editablesqlquerymodelformdelegate.h"
#include "einstellungen.h"
#include "testsupport.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDataWidgetMapper>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QSettings>
#include <QTableView>
#include <QTemporaryDir>
#include <QVBoxLayout>
#include <QtTest>

#include <memory>

using TestSupport::FixtureDatabase;

namespace {

// The base model with a log of every setData that reaches it, so that a
// test sees exactly what a delegate writes (and that it writes nothing).
class RecordingModel : public EditableSqlQueryModel
{
public:
    using EditableSqlQueryModel::EditableSqlQueryModel;
    // Logs before handing on, so a write the base model refuses would show up too. The entry is
    // column name, row and value as text: 12.5 put into TW on row 3 gives "TW/3=12.5". The role is
    // not part of the entry.
    bool setData(const QModelIndex &index, const QVariant &value, int role) override
    {
        writes << QStringLiteral("%1/%2=%3").arg(columnName(index)).arg(index.row())
                          .arg(value.toString());
        return EditableSqlQueryModel::setData(index, value, role);
    }
    // Searches the rows that came from the query, which leaves out the new-record row. An id that
    // is not found gives -1.
    int rowOf(int id) const
    {
        for (int row = 0; row < queryRowCount(); ++row) {
            // The qualified call goes past the overrides in the derived models and reads the id as
            // the query delivered it. Column 0 has to hold the id, which both statements below see
            // to.
            if (QSqlQueryModel::data(index(row, 0)).toInt() == id)
                return row;
        }
        return -1;
    }
    // A negative id stands for the new-record row, which sits right after the last query row: with
    // 8 query rows it is row 8. A positive id that does not exist ends as row -1 and so as an
    // invalid index, which is why several tests check isValid() first.
    QModelIndex cell(int id, const QString &column) const
    {
        const int row = id < 0 ? queryRowCount() : rowOf(id);
        return index(row, fieldIndex(column));
    }
    // Grows in call order and is not cleared between steps of a test, so expected lists hold all
    // writes since init().
    QStringList writes;
};

// The id comes first because rowOf() reads column 0. The fixed order keeps row numbers steady
// within a test.
const char *const werteSql =
        "SELECT WerteId, Bemerkung, STUTZENLISTE, DBGESCH, DBTEILLAST, TW, CO2, DHNHF, PWMAX, "
        "QW, BILDID FROM Werte ORDER BY WerteId";
const char *const geraeteSql = "SELECT TirsoId, HRSTID, TYP1, FLAG_M FROM Geraete ORDER BY TirsoId";

// The comboWerte() text that numberParameters() expects for five of its six columns; CO2 has a
// list of its own.
const QString presetList = QStringLiteral("1:5:0.5;6:20:1;22:34:2;35:200:5");

// Stands for the id of the new-record row in the tables below.
const int newRow = -1;

} // namespace

// The database lives from initTestCase() to cleanupTestCase(), the models and the window just from
// init() to cleanup(). A test that needs a real view calls showView() first and openNumberEditor()
// after it.
class TestDelegates : public QObject
{
    Q_OBJECT
private slots:
    // Qt Test calls these four by name: the first two once around the whole run, init() and
    // cleanup() around each test function and, for data-driven tests, around each row.
    void initTestCase();
    void cleanupTestCase();
    void init();
    void cleanup();

    // A slot ending in _data is not run as a test. It fills the table from which the slot of the
    // same name without the suffix fetches one row per run.
    void editorByKind_data();
    void editorByKind();
    void lookupListInIdOrder();
    void everyNumberCellOfTheValueTable();
    void numberParameters_data();
    void numberParameters();
    void storedParametersReachTheEditor();
    void unitOnlyInForms();
    void editorLoads_data();
    void editorLoads();
    void commitWrites_data();
    void commitWrites();
    void untouchedWritesNothing_data();
    void untouchedWritesNothing();
    void tableNumberCommitsOnLeaving();
    void tableNumberReturnCommitsClamped();
    void tableNumberTabCommitsClamped_data();
    void tableNumberTabCommitsClamped();
    void tableUntouchedNumberWritesNothing_data();
    void tableUntouchedNumberWritesNothing();
    void tableEscapeWritesNothing();
    void tableLookupCommitsEveryChoice();
    void tableLookupChoiceOfShownEntryWrites();
    void editorTakesCellRectangle();
    void formPassingThroughWritesNothing();
    void formCheckBoxCommitsEveryChange();
    void pictureChooser();
    void pictureChooserWithoutFolder();

private:
    RecordingModel *werte() { return m_werte.get(); }
    RecordingModel *geraete() { return m_geraete.get(); }
    // Any name other than "Geraete" selects the Werte model, so a new table in the data rows needs
    // a branch here.
    RecordingModel *modelFor(const QString &name)
    {
        return name == QLatin1String("Geraete") ? geraete() : werte();
    }
    void showView(RecordingModel *model);
    // Opens the view's number editor on index: its line edit once it has
    // the focus, else nullptr.
    QLineEdit *openNumberEditor(const QModelIndex &index);

    // Both models run their queries on this connection, so it has to outlive them.
    std::unique_ptr<FixtureDatabase> m_db;
    std::unique_ptr<RecordingModel> m_werte;
    std::unique_ptr<RecordingModel> m_geraete;
    // Owns the line edit and the view as child widgets; the two raw pointers below are valid just
    // while this window exists.
    std::unique_ptr<QWidget> m_window;
    QTableView *m_view = nullptr;
    // A second place for the focus. Moving the focus here is how a test leaves an open cell editor
    // without pressing a key in it.
    QLineEdit *m_elsewhere = nullptr;
};

// A failed check in here makes Qt Test skip all test functions, since none could rely on the
// fixture.
void TestDelegates::initTestCase()
{
    TestSupport::initEnvironment();
    TestSupport::freshEinstellungen();
    // The base model writes nothing to the database, so one copy serves all.
    m_db.reset(new FixtureDatabase);
    // One appliance whose manufacturer id the manufacturer table lacks.
    QVERIFY(m_db->exec(QStringLiteral(
            "INSERT INTO Geraete (TirsoId, HRSTID, TYP1) VALUES (25010, 999, 'Verwaist')")));
}

void TestDelegates::cleanupTestCase()
{
    // The last cleanup() has already dropped the models, so no query is still open on the
    // connection when it goes.
    m_db.reset();
}

// Fresh models give each run an empty write log and no pending edits, so no test depends on the
// one before it.
void TestDelegates::init()
{
    m_werte.reset(new RecordingModel);
    m_werte->setQuery(QString::fromLatin1(werteSql), m_db->db());
    m_geraete.reset(new RecordingModel);
    m_geraete->setQuery(QString::fromLatin1(geraeteSql), m_db->db());
    // These checks pin down what the tests build on: TW is treated as a number, DBGESCH as a
    // yes/no column and HRSTID as a look-up. If one fails, the test function is not run, which
    // points to the model and not to the delegate.
    QVERIFY(m_werte->isNumberColumn(m_werte->cell(70000, "TW")));
    QVERIFY(m_werte->isBoolColumn(m_werte->cell(70000, "DBGESCH")));
    QVERIFY(m_geraete->isLookupColumn(m_geraete->cell(25000, "HRSTID")));
}

// Runs after a failed test as well. The window goes first because its view still refers to one of
// the models.
void TestDelegates::cleanup()
{
    m_window.reset();
    m_view = nullptr;
    m_werte.reset();
    m_geraete.reset();
}

// Builds a window with a spare line edit above the table and puts the table delegate on the view.
// The model has to stay alive until cleanup() has removed the window.
void TestDelegates::showView(RecordingModel *model)
{
    m_window.reset(new QWidget);
    m_window->resize(900, 500);
    auto *layout = new QVBoxLayout(m_window.get());
    m_elsewhere = new QLineEdit(m_window.get());
    m_view = new QTableView(m_window.get());
    layout->addWidget(m_elsewhere);
    layout->addWidget(m_view);
    m_view->setModel(model);
    m_view->setItemDelegate(new EditableSqlQueryModelDelegate(model));
    m_window->show();
    // A widget reports hasFocus() just while its window is active. Without this wait the focus
    // steps in the tests would depend on the window system's timing.
    QApplication::setActiveWindow(m_window.get());
    QVERIFY(QTest::qWaitForWindowActive(m_window.get()));
}

QLineEdit *TestDelegates::openNumberEditor(const QModelIndex &index)
{
    // Makes the cell current before the editor opens, as it would be for a user who edits it.
    m_view->setCurrentIndex(index);
    m_view->edit(index);
    // indexWidget() returns the editor open on that cell. The cast gives nullptr both when no
    // editor opened and when it is of another class.
    auto *field = qobject_cast<combospinWgt *>(m_view->indexWidget(index));
    if (!field)
        return nullptr;
    auto *edit = field->findChild<QLineEdit *>(QStringLiteral("edit"));
    // The keys are sent to the inner line edit, not to the field around it. Waiting for its focus
    // matters because the tests go on to commit by taking that focus away.
    if (!edit || !QTest::qWaitFor([edit] { return edit->hasFocus(); }))
        return nullptr;
    return edit;
}

// "default" is not a class name but a mark meaning "the same editor a plain QItemDelegate would
// make". BILDID appears twice on purpose: the table delegate treats it as a number, the form
// delegate offers a picture list.
void TestDelegates::editorByKind_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("form");
    QTest::addColumn<QString>("editorClass");
    QTest::newRow("table number") << "Werte" << "TW" << false << "combospinWgt";
    QTest::newRow("table number BILDID") << "Werte" << "BILDID" << false << "combospinWgt";
    QTest::newRow("table lookup") << "Geraete" << "HRSTID" << false << "QComboBox";
    QTest::newRow("table BOOL gets the default") << "Werte" << "DBGESCH" << false << "default";
    QTest::newRow("table text gets the default") << "Werte" << "BEMERKUNG" << false << "default";
    QTest::newRow("form BOOL") << "Werte" << "DBGESCH" << true << "QCheckBox";
    QTest::newRow("form BILDID picture chooser") << "Werte" << "BILDID" << true << "QComboBox";
    QTest::newRow("form number") << "Werte" << "TW" << true << "combospinWgt";
    QTest::newRow("form lookup") << "Geraete" << "HRSTID" << true << "QComboBox";
    QTest::newRow("form text gets the default") << "Werte" << "BEMERKUNG" << true << "default";
}

void TestDelegates::editorByKind()
{
    QFETCH(QString, table);
    QFETCH(QString, column);
    QFETCH(bool, form);
    QFETCH(QString, editorClass);
    RecordingModel *model = modelFor(table);
    // 70000 and 25000 are record ids of the fixture, one for each table; the row is looked up from
    // them.
    const QModelIndex index = model->cell(table == QLatin1String("Werte") ? 70000 : 25000, column);
    QVERIFY(index.isValid());
    std::unique_ptr<EditableSqlQueryModelDelegate> delegate(
            form ? new EditableSqlQueryModelFormDelegate(model)
                 : new EditableSqlQueryModelDelegate(model));
    QWidget parent;
    QWidget *editor = delegate->createEditor(&parent, QStyleOptionViewItem(), index);
    QVERIFY(editor);
    QCOMPARE(editor->parentWidget(), &parent);
    if (editorClass == QLatin1String("default")) {
        // Asks a plain delegate for its editor on the same cell and compares the classes. The
        // default editor depends on the type of the cell's value, so the class is not written down
        // here.
        QItemDelegate plain;
        std::unique_ptr<QWidget> expected(plain.createEditor(&parent, QStyleOptionViewItem(),
                                                             index));
        QCOMPARE(editor->metaObject()->className(), expected->metaObject()->className());
    } else {
        QCOMPARE(QString::fromLatin1(editor->metaObject()->className()), editorClass);
    }
    // The static_cast holds because the comparison above has already returned from the test unless
    // the class was QComboBox.
    if (form && column == QLatin1String("BILDID"))
        QCOMPARE(static_cast<QComboBox *>(editor)->iconSize(), QSize(80, 80));
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        QVERIFY(!combo->isEditable());
}

// The order must be that of the ids as numbers: 7, 9, 58, 550. Sorted as text 550 would come
// first, and sorted by name "Alter Lieferant" would.
void TestDelegates::lookupListInIdOrder()
{
    EditableSqlQueryModelDelegate delegate(geraete());
    QWidget parent;
    auto *combo = qobject_cast<QComboBox *>(
            delegate.createEditor(&parent, QStyleOptionViewItem(),
                                  geraete()->cell(25000, "HRSTID")));
    QVERIFY(combo);
    QStringList entries;
    for (int i = 0; i < combo->count(); ++i) {
        entries << QStringLiteral("%1 %2").arg(combo->itemData(i).toInt()).arg(combo->itemText(i));
        // A look-up list carries no icons; those belong to the picture chooser.
        QVERIFY(combo->itemIcon(i).isNull());
        // The id has to be stored as an int, not as text that merely looks like one, since the
        // test compares the type itself.
        QCOMPARE(combo->itemData(i).userType(), int(QMetaType::Int));
    }
    QCOMPARE(entries, QStringList({ "7 Hafner & S\u00f6hne", "9 Alter Lieferant",
                                    "58 Ofenbau Nord GmbH", "550 Kaminwerk S\u00fcd" }));
}

// Takes all columns of the table instead of the few in the usual query, and tries each number
// column on the first row. A column that is a number for the model but gets another editor is
// reported by its name.
void TestDelegates::everyNumberCellOfTheValueTable()
{
    RecordingModel all;
    all.setQuery(QStringLiteral("SELECT * FROM Werte ORDER BY WerteId"), m_db->db());
    EditableSqlQueryModelDelegate delegate(&all);
    QWidget parent;
    int numberColumns = 0;
    for (int column = 0; column < all.columnCount(); ++column) {
        const QModelIndex index = all.index(0, column);
        if (!all.isNumberColumn(index))
            continue;
        ++numberColumns;
        auto *field = qobject_cast<combospinWgt *>(
                delegate.createEditor(&parent, QStyleOptionViewItem(), index));
        QVERIFY2(field, qPrintable(all.columnName(index)));
        QCOMPARE(field->settingsName(),
                 QStringLiteral("WerteModel_Editor_") + all.columnName(index));
        delegate.setEditorData(field, index);
        // A NULL cell reads as 0.0 here, so the field is expected to report 0 for it. For a filled
        // cell wert() has to give back the stored number.
        const double stored = all.data(index, Qt::EditRole).toDouble();
        QCOMPARE(field->wert(), stored);
    }
    // Keeps the loop from passing without having tested anything, for instance if isNumberColumn()
    // said no to all columns.
    QVERIFY(numberColumns >= 20);
}

// PWMAX and BILDID show the common values: no unit, step 0.5, maximum 1500 and one decimal. The
// others differ in at least the unit. The limits return in later tests: 1500 for TW and 0.35 for
// DHNHF are the values to which typed numbers are cut.
void TestDelegates::numberParameters_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("einheit");
    QTest::addColumn<QString>("combo");
    QTest::addColumn<double>("step");
    QTest::addColumn<double>("max");
    QTest::addColumn<int>("decimals");
    QTest::newRow("TW seeded") << "TW" << "\u00b0C" << presetList << 0.5 << 1500.0 << 1;
    QTest::newRow("CO2 seeded") << "CO2" << "%" << "6:20:0.5" << 0.1 << 45.0 << 2;
    QTest::newRow("DHNHF seeded") << "DHNHF" << "m" << presetList << 0.01 << 0.35 << 3;
    QTest::newRow("QW seeded") << "QW" << "kW" << presetList << 0.5 << 1500.0 << 2;
    QTest::newRow("PWMAX presets") << "PWMAX" << "" << presetList << 0.5 << 1500.0 << 1;
    QTest::newRow("BILDID presets") << "BILDID" << "" << presetList << 0.5 << 1500.0 << 1;
}

void TestDelegates::numberParameters()
{
    QFETCH(QString, column);
    EditableSqlQueryModelDelegate delegate(werte());
    QWidget parent;
    auto *field = qobject_cast<combospinWgt *>(
            delegate.createEditor(&parent, QStyleOptionViewItem(), werte()->cell(70000, column)));
    QVERIFY(field);
    // The settings name is a fixed prefix plus the column name, so each column has its own stored
    // parameters.
    QCOMPARE(field->settingsName(), QStringLiteral("WerteModel_Editor_") + column);
    QTEST(field->einheit(), "einheit");
    QTEST(field->comboWerte(), "combo");
    QTEST(field->spinStep(), "step");
    // The lower limit is 0 for all rows, hence no data column for it.
    QCOMPARE(field->min(), 0.0);
    QTEST(field->max(), "max");
    QTEST(field->maxDecimals(), "decimals");
}

// Stores two of the parameters and leaves out the step. The stored ones must replace the presets,
// 99 instead of 1500, while the missing one keeps its preset of 0.5.
void TestDelegates::storedParametersReachTheEditor()
{
    // Runs on every way out, also when a QVERIFY returns early. Left behind, the stored 99 would
    // change what other tests see for PWMAX.
    auto forget = qScopeGuard([] {
        QSettings settings;
        settings.remove(QStringLiteral("Combospins/WerteModel_Editor_PWMAX_Max"));
        settings.remove(QStringLiteral("Combospins/WerteModel_Editor_PWMAX_Combo"));
    });
    {
        // The inner block ends the QSettings object, which writes its changes out, before the
        // delegate makes an editor that reads them.
        QSettings settings;
        settings.setValue(QStringLiteral("Combospins/WerteModel_Editor_PWMAX_Max"), 99);
        settings.setValue(QStringLiteral("Combospins/WerteModel_Editor_PWMAX_Combo"),
                          QStringLiteral("1;2"));
    }
    EditableSqlQueryModelDelegate delegate(werte());
    QWidget parent;
    auto *field = qobject_cast<combospinWgt *>(
            delegate.createEditor(&parent, QStyleOptionViewItem(), werte()->cell(70000, "PWMAX")));
    QVERIFY(field);
    QCOMPARE(field->max(), 99.0);
    QCOMPARE(field->comboWerte(), QStringLiteral("1;2"));
    QCOMPARE(field->spinStep(), 0.5);
}

// Uses the same cell with both delegates, so a difference can come just from the delegate.
void TestDelegates::unitOnlyInForms()
{
    QWidget parent;
    const QModelIndex tw = werte()->cell(70000, "TW");
    EditableSqlQueryModelDelegate table(werte());
    auto *inTable = qobject_cast<combospinWgt *>(
            table.createEditor(&parent, QStyleOptionViewItem(), tw));
    EditableSqlQueryModelFormDelegate form(werte());
    auto *inForm = qobject_cast<combospinWgt *>(
            form.createEditor(&parent, QStyleOptionViewItem(), tw));
    QVERIFY(inTable && inForm);
    QVERIFY(!inTable->showEinheit());
    // Tests isHidden() and not isVisible(): the parent is never shown, so isVisible() would be
    // false for both labels. isHidden() tells whether the label itself was hidden.
    QVERIFY(inTable->findChild<QLabel *>(QStringLiteral("einheitLabel"))->isHidden());
    QVERIFY(inForm->showEinheit());
    auto *label = inForm->findChild<QLabel *>(QStringLiteral("einheitLabel"));
    QVERIFY(!label->isHidden());
    // The label puts a space before the unit, while einheit() returns it without one.
    QCOMPARE(label->text(), QStringLiteral(" \u00b0C"));
}

// Covers values with no direct counterpart in the editor as well: a NULL number shows as 0, a NULL
// yes/no value as unticked, and manufacturer id 999, which the list lacks, as the first entry.
void TestDelegates::editorLoads_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("form");
    QTest::addColumn<QString>("shown");
    QTest::newRow("number") << "Werte" << 70000 << "TW" << false << "300";
    QTest::newRow("number with decimals") << "Werte" << 70000 << "CO2" << false << "9.5";
    QTest::newRow("NULL number starts at 0") << "Werte" << 70000 << "QW" << false << "0";
    QTest::newRow("lookup") << "Geraete" << 25000 << "HRSTID" << false << "Ofenbau Nord GmbH";
    QTest::newRow("unknown lookup id shows the first entry")
            << "Geraete" << 25010 << "HRSTID" << false << "Hafner & S\u00f6hne";
    QTest::newRow("form BOOL set") << "Werte" << 70000 << "DBGESCH" << true << "checked";
    QTest::newRow("form BOOL clear") << "Werte" << 70001 << "DBGESCH" << true << "clear";
    QTest::newRow("form BOOL NULL") << "Werte" << 70000 << "DBTEILLAST" << true << "clear";
    QTest::newRow("form picture") << "Werte" << 70001 << "BILDID" << true << "12";
    QTest::newRow("form lookup") << "Geraete" << 20000 << "HRSTID" << true << "Kaminwerk S\u00fcd";
}

void TestDelegates::editorLoads()
{
    QFETCH(QString, table);
    QFETCH(int, id);
    QFETCH(QString, column);
    QFETCH(bool, form);
    QTemporaryDir pictures;
    // Record 70001 refers to picture 12, so a file with that number must exist for the chooser to
    // have an entry to select. The pixels do not matter.
    for (int number : { 3, 12 })
        QImage(4, 4, QImage::Format_RGB32).save(pictures.filePath(
                QStringLiteral("Bild%1_scaled.png").arg(number)));
    // Has to be set before createEditor(), because the picture list is filled from this folder
    // when the editor is made.
    Einstellungen::instance()->bilderPfad = pictures.path();

    RecordingModel *model = modelFor(table);
    const QModelIndex index = model->cell(id, column);
    std::unique_ptr<EditableSqlQueryModelDelegate> delegate(
            form ? new EditableSqlQueryModelFormDelegate(model)
                 : new EditableSqlQueryModelDelegate(model));
    QWidget parent;
    QWidget *editor = delegate->createEditor(&parent, QStyleOptionViewItem(), index);
    delegate->setEditorData(editor, index);
    // Stays empty if the editor is of none of the three classes, and the comparison below then
    // fails.
    QString shown;
    if (auto *field = qobject_cast<combospinWgt *>(editor))
        shown = field->findChild<QLineEdit *>(QStringLiteral("edit"))->text();
    else if (auto *combo = qobject_cast<QComboBox *>(editor))
        shown = combo->currentText();
    else if (auto *check = qobject_cast<QCheckBox *>(editor))
        shown = check->isChecked() ? QStringLiteral("checked") : QStringLiteral("clear");
    QTEST(shown, "shown");
    // Loading an editor must not write, even where it shows something other than the stored value.
    QVERIFY(model->writes.isEmpty());
}

// How "change" is read depends on the editor: a number for a number field, an id for a list,
// "tick" or anything else for a check box, and the text after "text:" for a line edit. In
// "written" the test puts the row in place of %1.
void TestDelegates::commitWrites_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("form");
    QTest::addColumn<QString>("change");
    QTest::addColumn<QString>("written");
    QTest::addColumn<QVariant>("pending");
    QTest::newRow("number") << "Werte" << 70000 << "TW" << false << "12.5" << "TW/%1=12.5"
                            << QVariant(12.5);
    QTest::newRow("NULL number to 0 typed over 3") << "Werte" << 70000 << "QW" << false << "3"
                                                  << "QW/%1=3" << QVariant(3.0);
    QTest::newRow("number on the new-record row") << "Werte" << newRow << "TW" << false << "7"
                                                  << "TW/%1=7" << QVariant(7.0);
    QTest::newRow("lookup") << "Geraete" << 25000 << "HRSTID" << false << "550"
                            << "HRSTID/%1=550" << QVariant(550);
    // Goes from the unknown id to the second entry, so the shown selection really moves. Choosing
    // the entry already shown is tested separately, in tableLookupChoiceOfShownEntryWrites().
    QTest::newRow("unknown lookup id to another") << "Geraete" << 25010 << "HRSTID" << false
                                                  << "9" << "HRSTID/%1=9" << QVariant(9);
    QTest::newRow("form BOOL ticked from NULL") << "Werte" << 70000 << "DBTEILLAST" << true
                                                << "tick" << "DBTEILLAST/%1=1" << QVariant(1);
    QTest::newRow("form BOOL cleared") << "Werte" << 70000 << "DBGESCH" << true << "clear"
                                       << "DBGESCH/%1=0" << QVariant(0);
    QTest::newRow("form picture") << "Werte" << 70000 << "BILDID" << true << "12"
                                  << "BILDID/%1=12" << QVariant(12);
    QTest::newRow("form number") << "Werte" << 70000 << "CO2" << true << "10.5"
                                 << "CO2/%1=10.5" << QVariant(10.5);
    QTest::newRow("text") << "Werte" << 500 << "STUTZENLISTE" << false << "text:160"
                          << "STUTZENLISTE/%1=160" << QVariant(QStringLiteral("160"));
}

void TestDelegates::commitWrites()
{
    QFETCH(QString, table);
    QFETCH(int, id);
    QFETCH(QString, column);
    QFETCH(bool, form);
    QFETCH(QString, change);
    QFETCH(QString, written);
    QFETCH(QVariant, pending);
    QTemporaryDir pictures;
    for (int number : { 3, 7, 12 })
        QImage(4, 4, QImage::Format_RGB32).save(pictures.filePath(
                QStringLiteral("Bild%1_scaled.png").arg(number)));
    Einstellungen::instance()->bilderPfad = pictures.path();

    RecordingModel *model = modelFor(table);
    const QModelIndex index = model->cell(id, column);
    // An id the fixture lacks would give row -1; this stops the test before an editor is made for
    // no cell.
    QVERIFY(index.isValid());
    std::unique_ptr<EditableSqlQueryModelDelegate> delegate(
            form ? new EditableSqlQueryModelFormDelegate(model)
                 : new EditableSqlQueryModelDelegate(model));
    QWidget parent;
    QWidget *editor = delegate->createEditor(&parent, QStyleOptionViewItem(), index);
    delegate->setEditorData(editor, index);
    if (auto *field = qobject_cast<combospinWgt *>(editor)) {
        // Sets the value from code in place of typing. The field must count this as a change, or
        // the commit below would write nothing.
        field->setWert(change.toDouble());
    } else if (auto *combo = qobject_cast<QComboBox *>(editor)) {
        // findData() looks for the id and not for the text. For an id that is not in the list it
        // returns -1 and would clear the selection, so picture 12 has to be among the files above.
        combo->setCurrentIndex(combo->findData(change.toInt()));
    } else if (auto *check = qobject_cast<QCheckBox *>(editor)) {
        check->setChecked(change == QLatin1String("tick"));
    } else if (auto *line = qobject_cast<QLineEdit *>(editor)) {
        // Cuts off the five characters of "text:", so "text:160" enters "160".
        line->setText(change.mid(5));
    } else {
        QFAIL("unexpected editor");
    }
    // No view or mapper is attached here, so nothing commits by itself and the test makes the
    // call.
    delegate->setModelData(editor, model, index);
    // The whole log is compared, so a second write, or one to another column, fails as well. For
    // TW in row 0 the expected text becomes "TW/0=12.5".
    QCOMPARE(model->writes, QStringList({ written.arg(index.row()) }));
    // Pending edits are kept by row and column. A missing entry gives an invalid QVariant, which
    // differs from each expected value.
    QCOMPARE(model->pendingEdits.value(qMakePair(index.row(), index.column())), pending);
}

// Chiefly cells whose editor cannot show the stored value as it is. Writing back what is shown
// would turn a NULL into 0, pull DHNHF of record 70000 into its range, or replace manufacturer 999
// by 7, the id of the first entry.
void TestDelegates::untouchedWritesNothing_data()
{
    QTest::addColumn<QString>("table");
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("column");
    QTest::addColumn<bool>("form");
    QTest::newRow("NULL number") << "Werte" << 70000 << "QW" << false;
    QTest::newRow("number") << "Werte" << 70000 << "TW" << false;
    QTest::newRow("number beyond the range") << "Werte" << 70000 << "DHNHF" << false;
    QTest::newRow("unknown lookup id") << "Geraete" << 25010 << "HRSTID" << false;
    QTest::newRow("lookup") << "Geraete" << 25000 << "HRSTID" << false;
    QTest::newRow("NULL text") << "Werte" << 500 << "STUTZENLISTE" << false;
    QTest::newRow("new-record number") << "Werte" << newRow << "TW" << false;
    QTest::newRow("new-record text") << "Werte" << newRow << "BEMERKUNG" << false;
    QTest::newRow("new-record lookup") << "Geraete" << newRow << "HRSTID" << false;
    QTest::newRow("form BOOL NULL") << "Werte" << 70000 << "DBTEILLAST" << true;
    QTest::newRow("form BOOL set") << "Werte" << 70000 << "DBGESCH" << true;
    QTest::newRow("form NULL picture") << "Werte" << 70004 << "BILDID" << true;
    QTest::newRow("form unknown lookup id") << "Geraete" << 25010 << "HRSTID" << true;
    QTest::newRow("form NULL number") << "Werte" << 70000 << "QW" << true;
    QTest::newRow("form new-record BOOL") << "Werte" << newRow << "DBGESCH" << true;
}

void TestDelegates::untouchedWritesNothing()
{
    QFETCH(QString, table);
    QFETCH(int, id);
    QFETCH(QString, column);
    QFETCH(bool, form);
    QTemporaryDir pictures;
    // One picture is on offer, number 5. A record with no picture must not take it over just
    // because it is in the list.
    QImage(4, 4, QImage::Format_RGB32).save(pictures.filePath(QStringLiteral("Bild5_scaled.png")));
    Einstellungen::instance()->bilderPfad = pictures.path();

    RecordingModel *model = modelFor(table);
    const QModelIndex index = model->cell(id, column);
    QVERIFY(index.isValid());
    std::unique_ptr<EditableSqlQueryModelDelegate> delegate(
            form ? new EditableSqlQueryModelFormDelegate(model)
                 : new EditableSqlQueryModelDelegate(model));
    QWidget parent;
    QWidget *editor = delegate->createEditor(&parent, QStyleOptionViewItem(), index);
    delegate->setEditorData(editor, index);
    // Opening and committing with no step in between is what happens when a user passes through a
    // cell.
    delegate->setModelData(editor, model, index);
    // A second commit of the same untouched editor writes nothing either.
    delegate->setModelData(editor, model, index);
    QCOMPARE(model->writes, QStringList());
    QVERIFY(model->pendingEdits.isEmpty());
}

void TestDelegates::tableNumberCommitsOnLeaving()
{
    showView(werte());
    const QModelIndex index = werte()->cell(70000, "TW");
    QLineEdit *edit = openNumberEditor(index);
    QVERIFY(edit);
    QCOMPARE(edit->text(), QStringLiteral("300"));
    // Typing replaces the 300 shown at first. The comma is taken as a decimal point, and as TW
    // allows one decimal the 4 is not accepted, which leaves 2.5.
    QTest::keyClicks(edit, QStringLiteral("2,54"));
    QCOMPARE(edit->text(), QStringLiteral("2.5"));
    // Typing alone does not write; the value goes out when the field is left.
    QVERIFY(werte()->writes.isEmpty());
    // The write has to happen during this focus change, since the log is read right after it
    // without waiting. The editor itself may disappear later, in the event loop, hence the
    // QTRY_VERIFY at the end.
    m_elsewhere->setFocus();
    QCOMPARE(werte()->writes, QStringList({ QStringLiteral("TW/%1=2.5").arg(index.row()) }));
    QCOMPARE(werte()->data(index, Qt::DisplayRole).toDouble(), 2.5);
    QTRY_VERIFY(!m_view->indexWidget(index));
}

void TestDelegates::tableNumberReturnCommitsClamped()
{
    showView(werte());
    const QModelIndex index = werte()->cell(70001, "DHNHF");
    QLineEdit *edit = openNumberEditor(index);
    QVERIFY(edit);
    // 2 lies above the DHNHF maximum of 0.35, so Return has to write 0.35.
    QTest::keyClicks(edit, QStringLiteral("2"));
    QTest::keyClick(edit, Qt::Key_Return);
    // Waits for the editor to close before reading the log, so that a commit handled by the event
    // loop is included.
    QTRY_VERIFY(!m_view->indexWidget(index));
    QCOMPARE(werte()->writes, QStringList({ QStringLiteral("DHNHF/%1=0.35").arg(index.row()) }));
}

void TestDelegates::tableNumberTabCommitsClamped_data()
{
    QTest::addColumn<int>("key");
    QTest::newRow("Tab") << int(Qt::Key_Tab);
    QTest::newRow("Backtab") << int(Qt::Key_Backtab);
}

// The view commits on Tab before the field loses the focus: the value
// written must still be the clamped one, never the typed one.
void TestDelegates::tableNumberTabCommitsClamped()
{
    QFETCH(int, key);
    showView(werte());
    const QModelIndex index = werte()->cell(70000, "TW");
    QLineEdit *edit = openNumberEditor(index);
    QVERIFY(edit);
    // 2000 exceeds the TW maximum of 1500, so the two candidate values are easy to tell apart in
    // the log.
    QTest::keyClicks(edit, QStringLiteral("2000"));
    QTest::keyClick(edit, Qt::Key(key));
    QTRY_VERIFY(!m_view->indexWidget(index));
    // Exactly one entry: the view moves on to a neighbouring cell after the key, and that cell
    // must not be written.
    QCOMPARE(werte()->writes, QStringList({ QStringLiteral("TW/%1=1500").arg(index.row()) }));
    QCOMPARE(werte()->data(index, Qt::EditRole).toDouble(), 1500.0);
}

void TestDelegates::tableUntouchedNumberWritesNothing_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("column");
    QTest::newRow("NULL cell") << 70000 << "QW";
    QTest::newRow("filled cell") << 70000 << "TW";
    QTest::newRow("new-record row") << newRow << "TW";
}

void TestDelegates::tableUntouchedNumberWritesNothing()
{
    QFETCH(int, id);
    QFETCH(QString, column);
    showView(werte());
    // Taken before the editor opens. Entering and leaving the new-record row without typing must
    // not add a row.
    const int rowsBefore = werte()->rowCount();
    const QModelIndex index = werte()->cell(id, column);
    QVERIFY(openNumberEditor(index));
    // Leaves the cell the same way as tableNumberCommitsOnLeaving(), so the missing keystrokes are
    // what makes the difference.
    m_elsewhere->setFocus();
    QTRY_VERIFY(!m_view->indexWidget(index));
    QCOMPARE(werte()->writes, QStringList());
    QVERIFY(werte()->pendingEdits.isEmpty());
    QCOMPARE(werte()->rowCount(), rowsBefore);
}

void TestDelegates::tableEscapeWritesNothing()
{
    showView(werte());
    const QModelIndex index = werte()->cell(70000, "TW");
    QLineEdit *edit = openNumberEditor(index);
    QVERIFY(edit);
    // The field now differs from the stored 300, so an ordinary leave would write. Escape has to
    // drop the 77.
    QTest::keyClicks(edit, QStringLiteral("77"));
    QTest::keyClick(edit, Qt::Key_Escape);
    QTRY_VERIFY(!m_view->indexWidget(index));
    QCOMPARE(werte()->writes, QStringList());
}

// A look-up writes at each choice while its editor stays open, unlike a number field, which waits
// until it is left.
void TestDelegates::tableLookupCommitsEveryChoice()
{
    showView(geraete());
    const QModelIndex index = geraete()->cell(25000, "HRSTID");
    m_view->setCurrentIndex(index);
    m_view->edit(index);
    auto *combo = qobject_cast<QComboBox *>(m_view->indexWidget(index));
    QVERIFY(combo);
    QCOMPARE(combo->currentText(), QStringLiteral("Ofenbau Nord GmbH"));
    // The list runs 7, 9, 58, 550. From 58 one step down selects 550.
    QTest::keyClick(combo, Qt::Key_Down);
    QCOMPARE(geraete()->writes, QStringList({ QStringLiteral("HRSTID/%1=550").arg(index.row()) }));
    // For display the model turns the new id into the manufacturer's name straight away, before
    // anything is stored in the database.
    QCOMPARE(geraete()->data(index, Qt::DisplayRole).toString(),
             QStringLiteral("Kaminwerk S\u00fcd"));
    // Going back to 58, the id the record had at the start, still counts as a choice and is
    // written as a second entry.
    QTest::keyClick(combo, Qt::Key_Up);
    QCOMPARE(geraete()->writes.size(), 2);
    QCOMPARE(geraete()->writes.last(), QStringLiteral("HRSTID/%1=58").arg(index.row()));
}

void TestDelegates::tableLookupChoiceOfShownEntryWrites()
{
    // The list shows its first entry for an id it does not know; picking
    // that entry on purpose must store it.
    showView(geraete());
    const QModelIndex index = geraete()->cell(25010, "HRSTID");
    m_view->setCurrentIndex(index);
    m_view->edit(index);
    auto *combo = qobject_cast<QComboBox *>(m_view->indexWidget(index));
    QVERIFY(combo);
    // Id 999 is not in the list, so entry 0 is shown although the record does not hold its id 7.
    QCOMPARE(combo->currentIndex(), 0);
    // Sends the signal a combo box gives when the user picks an entry. Picking the entry already
    // shown does not change the current index, so a delegate that watched for index changes would
    // miss it.
    QMetaObject::invokeMethod(combo, "activated", Q_ARG(int, 0));
    QCOMPARE(geraete()->writes, QStringList({ QStringLiteral("HRSTID/%1=7").arg(index.row()) }));
}

// The editor has to fill exactly the rectangle of the cell, here 130 by 17, and not take a size of
// its own choosing.
void TestDelegates::editorTakesCellRectangle()
{
    EditableSqlQueryModelDelegate delegate(werte());
    QWidget parent;
    const QModelIndex index = werte()->cell(70000, "TW");
    QWidget *editor = delegate.createEditor(&parent, QStyleOptionViewItem(), index);
    QStyleOptionViewItem option;
    option.rect = QRect(10, 20, 130, 17);
    delegate.updateEditorGeometry(editor, option, index);
    QCOMPARE(editor->geometry(), QRect(10, 20, 130, 17));
}

void TestDelegates::formPassingThroughWritesNothing()
{
    // A record form: the editors stay and show one record after another;
    // tabbing through them must not change the record.
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    // A mapper's default policy is to submit a widget when it loses the focus, so moving the focus
    // is enough to trigger commits here.
    QDataWidgetMapper mapper;
    mapper.setModel(werte());
    auto *delegate = new EditableSqlQueryModelFormDelegate(werte());
    mapper.setItemDelegate(delegate);
    QList<QWidget *> editors;
    const QStringList columns = { "DBTEILLAST", "DBGESCH", "QW", "TW", "BILDID" };
    for (const QString &column : columns) {
        const int section = werte()->fieldIndex(column);
        // Row 0 serves just to pick the kind of editor for the column. Which record is shown is
        // decided later by the mapper.
        QWidget *editor = delegate->createEditor(&form, QStyleOptionViewItem(),
                                                 werte()->index(0, section));
        layout->addWidget(editor);
        mapper.addMapping(editor, section);
        editors << editor;
    }
    form.show();
    QApplication::setActiveWindow(&form);
    QVERIFY(QTest::qWaitForWindowActive(&form));
    // The two records bring NULL values into the form: 70000 in DBTEILLAST and QW, 70004 in
    // BILDID.
    for (int id : { 70000, 70004 }) {
        mapper.setCurrentIndex(werte()->rowOf(id));
        for (QWidget *editor : qAsConst(editors)) {
            // Focusing one editor takes the focus from the one before, which gives that one its
            // chance to commit.
            editor->setFocus(Qt::TabFocusReason);
            QTRY_VERIFY(editor->hasFocus());
        }
        // Takes the focus off the last editor too, while the mapper still shows this record.
        editors.first()->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(editors.first()->hasFocus());
    }
    QCOMPARE(werte()->writes, QStringList());
    QVERIFY(werte()->pendingEdits.isEmpty());

    // The look-up of a record whose id the list does not know.
    QDataWidgetMapper geraeteMapper;
    geraeteMapper.setModel(geraete());
    auto *geraeteDelegate = new EditableSqlQueryModelFormDelegate(geraete());
    geraeteMapper.setItemDelegate(geraeteDelegate);
    const int section = geraete()->fieldIndex(QStringLiteral("HRSTID"));
    QWidget *combo = geraeteDelegate->createEditor(&form, QStyleOptionViewItem(),
                                                   geraete()->index(0, section));
    layout->addWidget(combo);
    // The form is already on screen, so the new combo box is made visible by hand; a hidden widget
    // cannot take the focus.
    combo->show();
    geraeteMapper.addMapping(combo, section);
    geraeteMapper.setCurrentIndex(geraete()->rowOf(25010));
    combo->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(combo->hasFocus());
    editors.first()->setFocus(Qt::TabFocusReason);
    QTRY_VERIFY(!combo->hasFocus());
    // Submits once more by hand, on top of the submit at focus loss. The list shows entry 7 for
    // the stored 999, and neither way may write it.
    geraeteMapper.submit();
    QCOMPARE(geraete()->writes, QStringList());
}

// A check box in a form commits at the click, without waiting for the focus to leave.
void TestDelegates::formCheckBoxCommitsEveryChange()
{
    QWidget form;
    auto *layout = new QVBoxLayout(&form);
    QDataWidgetMapper mapper;
    mapper.setModel(werte());
    auto *delegate = new EditableSqlQueryModelFormDelegate(werte());
    mapper.setItemDelegate(delegate);
    const int section = werte()->fieldIndex(QStringLiteral("DBTEILLAST"));
    auto *check = qobject_cast<QCheckBox *>(
            delegate->createEditor(&form, QStyleOptionViewItem(), werte()->index(0, section)));
    QVERIFY(check);
    layout->addWidget(check);
    mapper.addMapping(check, section);
    const int row = werte()->rowOf(70000);
    mapper.setCurrentIndex(row);
    QVERIFY(!check->isChecked());
    // The stored NULL shows as unticked, so the first click ticks the box and writes 1.
    check->click();
    QCOMPARE(werte()->writes, QStringList({ QStringLiteral("DBTEILLAST/%1=1").arg(row) }));
    // The second click writes 0 and does not bring back the NULL; both writes stay in the log.
    check->click();
    QCOMPARE(werte()->writes, QStringList({ QStringLiteral("DBTEILLAST/%1=1").arg(row),
                                            QStringLiteral("DBTEILLAST/%1=0").arg(row) }));
}

void TestDelegates::pictureChooser()
{
    QTemporaryDir pictures;
    QImage picture(6, 6, QImage::Format_RGB32);
    picture.fill(Qt::red);
    // Names chosen to test how the number is read: 007 counts as 7, a name without digits as 0,
    // and Foto3.png does not fit the pattern and is left out.
    for (const char *name : { "Bild12_scaled.png", "Bild3_scaled.png", "Bild_scaled.png",
                              "Bild007_scaled.png", "Foto3.png" })
        QVERIFY(picture.save(pictures.filePath(QString::fromLatin1(name)), "PNG"));
    // A folder whose name fits the pattern; it must not turn up in the list as picture 9.
    QDir(pictures.path()).mkdir(QStringLiteral("Bild9_scaled.png"));
    Einstellungen::instance()->bilderPfad = pictures.path();

    EditableSqlQueryModelFormDelegate delegate(werte());
    QWidget parent;
    auto *chooser = qobject_cast<QComboBox *>(
            delegate.createEditor(&parent, QStyleOptionViewItem(), werte()->cell(70000, "BILDID")));
    QVERIFY(chooser);
    QStringList entries;
    for (int i = 0; i < chooser->count(); ++i) {
        entries << chooser->itemText(i);
        // Text and data carry the same number, so the chooser can be searched by either.
        QCOMPARE(chooser->itemData(i).toString(), chooser->itemText(i));
    }
    // Sorted as numbers. Sorted as text, 12 would come before 3.
    QCOMPARE(entries, QStringList({ "0", "3", "7", "12" }));
    // The icon is the file named after the number: Bild0 and Bild7 do not
    // exist, so they show none.
    QVERIFY(chooser->itemIcon(0).isNull());
    QVERIFY(!chooser->itemIcon(1).isNull());
    QVERIFY(chooser->itemIcon(2).isNull());
    QVERIFY(!chooser->itemIcon(3).isNull());
}

// With no such folder the editor is still made, but with an empty list, not even an entry for 0.
void TestDelegates::pictureChooserWithoutFolder()
{
    Einstellungen::instance()->bilderPfad = QStringLiteral("/gibt/es/nicht");
    EditableSqlQueryModelFormDelegate delegate(werte());
    QWidget parent;
    auto *chooser = qobject_cast<QComboBox *>(
            delegate.createEditor(&parent, QStyleOptionViewItem(), werte()->cell(70000, "BILDID")));
    QVERIFY(chooser);
    QCOMPARE(chooser->count(), 0);
}

// Provides main(), sets up the application object that the widgets need and runs the slots. The
// moc output is included after it because the Q_OBJECT class is declared in this source file and
// not in a header.
QTEST_MAIN(TestDelegates)
#include "tst_delegates.moc"
