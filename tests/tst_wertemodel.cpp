/*
 * Runs WerteModel, the editable table model over the Werte table, against a fixture database that
 * is rebuilt for each test. init() sets the shared settings, a test adjusts them or the database,
 * and makeModel() then builds and selects the model, so later changes to filters or appliance need
 * another select(). Tests act through setData, drops, clicks or the record operations. They then
 * compare what the cells show, what the database holds and what the journal of written SQL says,
 * because an edit has to keep all three in step. Rows are looked up by id through rowOf() and
 * cell(), as a re-query can move them.
 */
#include "bilderpopupwidget.h"
#include "einstellungen.h"
#include "testsupport.h"
#include "wertemodel.h"

#include <QAbstractItemModelTester>
#include <QDate>
#include <QImage>
#include <QListWidget>
#include <QMimeData>
#include <QPointer>
#include <QSignalSpy>
#include <QTableView>
#include <QTemporaryDir>
#include <QtTest>

#include <memory>

// Value rows of appliance 25000 in the fixture: 70000 "Nennlast" (source),
// 70001 "Teillast 100%", and 70002 "Aufsatz Speicher", derived from 70000
// through attachment 1 (DeltaTemp -20, DeltaDruck 2, DeltaQN -0.5, fixed DHNHF
// 0.18 and StutzenListe "180"). Attachment 2 shifts by -40, 3, -1 and fixes
// nothing (DHNHF 0, StutzenListe blank).
class TestWerteModel : public QObject
{
    Q_OBJECT

private slots:
    // Qt Test calls initTestCase() once, and init() and cleanup() around each test function and
    // each of its data rows, so no test sees rows written by another.
    void initTestCase();
    void init();
    void cleanup();

    // A slot whose name ends in _data fills the table for the test of the same name, which then
    // runs once for each row of it. Renaming one without the other separates them.
    void rowsOfEachSearch_data();
    void rowsOfEachSearch();
    void nullRemarkSortsFirstAndMissesTheSearch();
    void pictureCellsAndToolTips();
    void derivedRowLocksInheritedCells_data();
    void derivedRowLocksInheritedCells();
    void inheritedCellsRefuseDropsAndForms();
    void sourceEditReachesDerivedRows_data();
    void sourceEditReachesDerivedRows();
    void clearedSourceValueClearsDerived_data();
    void clearedSourceValueClearsDerived();
    void derivingFromSourceWithoutValueGivesNone();
    void linkColumnsStayOnTheSourceRow_data();
    void linkColumnsStayOnTheSourceRow();
    void entryDateOnEdit_data();
    void entryDateOnEdit();
    void journalOfAnEditInOrder();
    void unchangedValueWritesNothing();
    void typedTextReachesTheDatabaseAsTyped_data();
    void typedTextReachesTheDatabaseAsTyped();
    void newRecordRowCreatesRowInRange();
    void pastedValueCreatesRowInRange();
    void duplicateKeepsDerivation();
    void deleteRemovesRowsAndJournals();
    void deriveThroughChosenAttachment_data();
    void deriveThroughChosenAttachment();
    void deriveNeverFromItself();
    void deriveNeedsSourceAndKnownAttachment();
    void contextMenuEntries_data();
    void contextMenuEntries();
    void removeFromGroupMatchesWholeIds();
    void copyFillsTheBuffer();
    void dragCarriesValueRowIds();
    void dinplusFlags();
    void failedEditTakesTheFailedWritePath();
    void failedDeriveIsReportedAndNotRefreshed();
    void editOfDeletedRowFails();
    void droppedNumbersCarryOver_data();
    void droppedNumbersCarryOver();
    void failedRecordOperationsAreReported_data();
    void failedRecordOperationsAreReported();
    void deletedIdNotReusedWhileNamed();
    void pictureChooserWritesChosenNumber();
    void derivedRowOpensNoPictureChooser();

private:
    // The returned pointer stays owned by the member model. It is valid until cleanup() or the
    // next makeModel().
    WerteModel *makeModel();
    int rowOf(int werteId) const;
    QModelIndex cell(int werteId, const QString &column) const;
    QString dbText(const QString &sql) const;
    QStringList journalLines() const;
    static QString today();
    static void writePicture(const QString &folder, const QString &name, int width, int height);
    static QString felderMit(const QString &extra);
    // Numbers compared as numbers (the database gives 290.0 for 290), texts as texts.
    static bool sameValue(const QString &a, const QString &b);

    // Set again by init() for each test and not deleted here.
    Einstellungen *e = nullptr;
    // Declared before model, so that the model is also destroyed first when the members go.
    std::unique_ptr<TestSupport::FixtureDatabase> fixture;
    std::unique_ptr<WerteModel> model;
};

void TestWerteModel::initTestCase()
{
    TestSupport::initEnvironment();
}

void TestWerteModel::init()
{
    e = TestSupport::freshEinstellungen();
    fixture = std::make_unique<TestSupport::FixtureDatabase>();
    // New rows of manufacturer 58 take ids from 70000 to 75000, which
    // newRecordRowCreatesRowInRange() relies on. Appliance 25000 shows the three rows described
    // above the class.
    e->herstellerId = 58;
    e->geraetId = 25000;
    e->einzelHerstellerModus = false;
    // Off by default, so that an edit journals no date statement. Tests about the stamp turn it on
    // before editing.
    e->erfassdatumAuto = false;
}

void TestWerteModel::cleanup()
{
    // The model works on the fixture's database and has to be gone before that is taken down.
    model.reset();
    fixture.reset();
}

WerteModel *TestWerteModel::makeModel()
{
    model = std::make_unique<WerteModel>();
    // As a child of the model the tester dies with it. It is attached before select(), so the
    // first load is checked as well, and a broken model rule fails the running test.
    new QAbstractItemModelTester(
            model.get(), QAbstractItemModelTester::FailureReportingMode::QtTest, model.get());
    model->select();
    return model.get();
}

int TestWerteModel::rowOf(int werteId) const
{
    // Compares column 0, so WERTEID must stay the first field of any column list a test sets. The
    // scan includes the new-record row, whose empty id reads as 0 and matches no real id. The
    // result is -1 when the id is not shown, and it holds only until the next re-query, because
    // rows are ordered by remark.
    for (int row = 0; row < model->rowCount(); ++row) {
        if (model->index(row, 0).data(Qt::EditRole).toInt() == werteId)
            return row;
    }
    return -1;
}

QModelIndex TestWerteModel::cell(int werteId, const QString &column) const
{
    // rowOf()'s -1 is passed on unchecked, so the id should be one that is currently shown.
    return model->index(rowOf(werteId), model->fieldIndex(column));
}

QString TestWerteModel::dbText(const QString &sql) const
{
    // NULL becomes the word NULL, which keeps it apart from an empty text. A number selected alone
    // comes back through QVariant as "300", while one joined in SQL with || is printed by SQLite
    // as "300.0"; expected texts differ accordingly. One NULL makes a whole || chain NULL, hence
    // the coalesce in some queries.
    const QVariant value = fixture->scalar(sql);
    return value.isNull() ? QStringLiteral("NULL") : value.toString();
}

QStringList TestWerteModel::journalLines() const
{
    // One entry for each journal line. Skipping empty parts makes an empty journal an empty list
    // instead of a list with one empty text.
    return fixture->journal().split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

QString TestWerteModel::today()
{
    // The same text form that ERFASSDAT holds, such as 01.02.2020.
    return QDate::currentDate().toString(QStringLiteral("dd.MM.yyyy"));
}

void TestWerteModel::writePicture(const QString &folder, const QString &name, int width, int height)
{
    QImage image(width, height, QImage::Format_RGB32);
    // A new QImage has undefined pixels, so it is filled. The colour does not matter, as the tests
    // look at sizes and file names.
    image.fill(Qt::darkCyan);
    QVERIFY(image.save(folder + QLatin1Char('/') + name, "PNG"));
}

bool TestWerteModel::sameValue(const QString &a, const QString &b)
{
    bool okA = false;
    bool okB = false;
    const double x = a.toDouble(&okA);
    const double y = b.toDouble(&okB);
    // qFuzzyCompare works relative to the size of its arguments and is of no use against 0, so
    // both sides are moved up by 1: "290" and "290.0" become 291 and 291. A text that is no
    // number, such as "NULL", falls through to the plain comparison and so never equals "0".
    if (okA && okB)
        return qFuzzyCompare(1.0 + x, 1.0 + y);
    return a == b;
}

QString TestWerteModel::felderMit(const QString &extra)
{
    // Appended at the end, so the default columns keep their positions. extra may itself be a list
    // separated by commas.
    return Einstellungen::defaultWerteFelder + QLatin1Char(',') + extra;
}

void TestWerteModel::rowsOfEachSearch_data()
{
    QTest::addColumn<int>("geraet");
    QTest::addColumn<QString>("filterWerte");
    QTest::addColumn<QString>("filterAll");
    QTest::addColumn<QList<int>>("ids");

    // Ordered by remark: "Aufsatz Speicher", "Nennlast", "Teillast 100%" gives 70002, 70000,
    // 70001.
    QTest::newRow("no search, ordered by remark") << 25000 << ""
                                                  << "" << QList<int> { 70002, 70000, 70001 };
    // The search finds text inside the remark: "last" is in "Nennlast" and "Teillast 100%" but not
    // in "Aufsatz Speicher".
    QTest::newRow("value search") << 25000 << "last"
                                  << "" << QList<int> { 70000, 70001 };
    QTest::newRow("percent sign stays a wildcard") << 25000 << "100%"
                                                   << "" << QList<int> { 70001 };
    // An unescaped quote would end the SQL text early and break the statement, which the sqlFehler
    // check would show.
    QTest::newRow("quote in the value search") << 25001 << "O'Brien"
                                               << "" << QList<int> { 70003 };
    // The percent sign acts as the wildcard, so this finds remarks containing a 1, which is
    // "Teillast 100%" alone. Were the search text filled in before another arg() call, %1 would be
    // replaced and the result would change.
    QTest::newRow("placeholder text in the search reaches SQL as typed")
            << 25000 << "%1"
            << "" << QList<int> { 70001 };
    // Of TW 300, 250 and 280 only the 300 of row 70000 reaches 290. The condition also names a
    // Geraete column, so the model's query has to make that table available.
    QTest::newRow("global condition")
            << 25000 << ""
            << "Geraete.TYP1='Aura' AND Werte.TW>=290" << QList<int> { 70000 };
    // Row 70001 is the one matching "Teillast", but its TW is 250. Combining both conditions would
    // give no rows; getting 70000 shows that the value search is ignored here.
    QTest::newRow("global condition wins over the value search")
            << 25000 << "Teillast"
            << "Werte.TW>=290" << QList<int> { 70000 };
    QTest::newRow("other appliance only its own rows") << 25002 << ""
                                                       << "" << QList<int> { 70004 };
    // Without a current appliance there are no value rows and no new-record row either.
    QTest::newRow("no appliance") << -1 << ""
                                  << "" << QList<int> {};
}

void TestWerteModel::rowsOfEachSearch()
{
    QFETCH(int, geraet);
    QFETCH(QString, filterWerte);
    QFETCH(QString, filterAll);
    QFETCH(QList<int>, ids);
    // These must be in place before makeModel(), whose select() builds the query from them.
    e->geraetId = geraet;
    e->filterWerte = filterWerte;
    e->filterAll = filterAll;
    makeModel();

    // Checked first, because a failed query also gives no rows and would pass for the case that
    // expects none.
    QVERIFY2(!e->sqlFehler, qPrintable(e->fehlerSql));
    QList<int> shown;
    // queryRowCount() leaves out the new-record row, which rowCount() includes.
    for (int row = 0; row < model->queryRowCount(); ++row)
        shown << model->index(row, 0).data(Qt::EditRole).toInt();
    QCOMPARE(shown, ids);
    // The new-record row follows only while an appliance is current.
    QCOMPARE(model->rowCount(), ids.size() + (geraet > 0 ? 1 : 0));
}

void TestWerteModel::nullRemarkSortsFirstAndMissesTheSearch()
{
    // SQLite sorts NULL before any text in ascending order, so the row comes first. A LIKE on NULL
    // yields NULL, not true, so no search text can find it.
    fixture->exec(QStringLiteral("INSERT INTO Werte (WerteId, Geraet, Bemerkung, TW) "
                                 "VALUES (70010, 25000, NULL, 100)"));
    makeModel();
    QCOMPARE(model->index(0, 0).data(Qt::EditRole).toInt(), 70010);

    // A changed search takes effect with the next select(). The letter is in "Aufsatz Speicher",
    // so 70002 must remain while the row without a remark drops out.
    e->filterWerte = QStringLiteral("a");
    model->select();
    QCOMPARE(rowOf(70010), -1);
    QVERIFY(rowOf(70002) >= 0);
}

void TestWerteModel::pictureCellsAndToolTips()
{
    QTemporaryDir bilder;
    // The two files differ in shape on purpose. At a cell height of 22 pixels, 44x44 shrinks to
    // 22x22 and 100x50 to 44x22, so the width of the decoration tells which picture is shown.
    writePicture(bilder.path(), QStringLiteral("Bild3_scaled.png"), 44, 44);
    writePicture(bilder.path(), QStringLiteral("Bild7_scaled.png"), 100, 50);
    e->bilderPfad = bilder.path();
    makeModel();

    const QModelIndex bild = cell(70000, QStringLiteral("BILDID"));
    QCOMPARE(bild.data(Qt::ToolTipRole).toString(),
             QStringLiteral("<html><img src='%1/Bild3_scaled.png'></html>").arg(bilder.path()));
    QCOMPARE(bild.data(Qt::SizeHintRole).toSize(), QSize(80, 22));
    const QPixmap klein = bild.data(Qt::DecorationRole).value<QPixmap>();
    QCOMPARE(klein.height(), 22);
    QCOMPARE(klein.width(), 22);

    // No file for picture 12: no decoration.
    QVERIFY(!cell(70001, QStringLiteral("BILDID")).data(Qt::DecorationRole).isValid());

    // Pictures of all rows of the same option category, whatever appliance.
    QCOMPARE(cell(70000, QStringLiteral("OPT_KAT")).data(Qt::ToolTipRole).toString(),
             QStringLiteral("3,12"));
    // The numbers come in numeric order, not text order: "3,12" above would read "12,3" if they
    // were sorted as texts.
    QCOMPARE(cell(70002, QStringLiteral("OPT_KAT")).data(Qt::ToolTipRole).toString(),
             QStringLiteral("3,7"));
    // A picture just chosen shows at once; the tool tip keeps the stored one.
    QVERIFY(model->setData(bild, 7, Qt::EditRole));
    // A width of 44 can only be picture 7, as picture 3 would be 22 wide.
    QCOMPARE(bild.data(Qt::DecorationRole).value<QPixmap>().width(), 44);
    QVERIFY(bild.data(Qt::ToolTipRole).toString().contains(QStringLiteral("Bild3_scaled")));

    // The first visible column tells the row's id.
    QCOMPARE(model->index(rowOf(70001), 2).data(Qt::ToolTipRole).toString(),
             QStringLiteral("70001"));
}

void TestWerteModel::inheritedCellsRefuseDropsAndForms()
{
    makeModel();
    // A value dragged down the column must not overwrite what the derived
    // row takes from its source and attachment.
    QMimeData mime;
    // encodeValues() gives the payload the form that dropMimeData() reads, so the drop is refused
    // because of the target cell and not because the data is unreadable.
    mime.setData(QStringLiteral("text/plain"),
                 EditableSqlQueryModel::encodeValues({ QStringLiteral("999") }));
    // Row and column -1 with the cell as parent is Qt's way of saying "dropped onto this item".
    // The call returns true although nothing is written, so its result proves nothing and the
    // database and journal are checked below.
    QVERIFY(model->dropMimeData(&mime, Qt::CopyAction, -1, -1, cell(70002, QStringLiteral("TW"))));
    // Nor may a record form write the attachment's fixed DHNHF.
    QVERIFY(!model->setData(cell(70002, QStringLiteral("DHNHF")), 0.5, Qt::EditRole));
    // Still the derived values: TW 300 - 20 = 280 and the 0.18 fixed by attachment 1.
    QCOMPARE(dbText(QStringLiteral("SELECT TW||'/'||DHNHF FROM Werte WHERE WerteId=70002")),
             QStringLiteral("280.0/0.18"));
    QCOMPARE(fixture->journal(), QString());
    // The derived row's own columns still take values.
    QVERIFY(model->setData(cell(70002, QStringLiteral("BRST")), QStringLiteral("Pellets")));
}

void TestWerteModel::derivedRowLocksInheritedCells_data()
{
    QTest::addColumn<int>("aufsatz");
    QTest::addColumn<bool>("bemerkungIdShown");
    QTest::addColumn<bool>("dhnhfLocked");
    QTest::addColumn<bool>("stutzenLocked");

    // bemerkungIdShown repeats a case with the link column among the visible ones, since the model
    // must know a row's source whether or not that column is displayed.
    QTest::newRow("attachment fixes both") << 1 << false << true << true;
    QTest::newRow("attachment fixes both, BEMERKUNGID shown") << 1 << true << true << true;
    QTest::newRow("attachment fixes neither") << 2 << false << false << false;
    // Whether DHNHF and STUTZENLISTE are locked depends on the attachment's own values. With id 99
    // there is nothing to look up, so both stay open, while the columns locked by the link to the
    // source stay locked.
    QTest::newRow("attachment no longer cached") << 99 << true << false << false;
}

void TestWerteModel::derivedRowLocksInheritedCells()
{
    QFETCH(int, aufsatz);
    QFETCH(bool, bemerkungIdShown);
    QFETCH(bool, dhnhfLocked);
    QFETCH(bool, stutzenLocked);
    // Written straight to the database before the model exists, so its first select() already
    // reads the changed attachment.
    fixture->exec(
            QStringLiteral("UPDATE Werte SET AUSATZRINGEID=%1 WHERE WerteId=70002").arg(aufsatz));
    if (bemerkungIdShown)
        e->werteFelder = felderMit(QStringLiteral("BEMERKUNGID"));
    makeModel();

    const int derived = rowOf(70002);
    // hasBemerkung() is true for a derived row, one whose BEMERKUNGID names a source.
    // hasNhfVarianten() is the opposite view: true for 70000 because 70002 derives from it.
    QVERIFY(model->hasBemerkung(derived));
    QCOMPARE(model->bemerkungId(derived), 70000);
    QCOMPARE(model->ausatzringeId(derived), aufsatz);
    QVERIFY(!model->hasBemerkung(rowOf(70000)));
    QVERIFY(!model->hasBemerkung(rowOf(70001)));
    QVERIFY(model->hasNhfVarianten(rowOf(70000)));
    QVERIFY(!model->hasNhfVarianten(rowOf(70001)));

    const QColor grau(Qt::lightGray);
    // Locked on a derived row whatever the attachment: TW, PW and QN are the source's values
    // shifted, and remark and picture belong to the attachment. The grey background must go along
    // with the missing edit flag.
    for (const QString &column : { QStringLiteral("TW"), QStringLiteral("PW"), QStringLiteral("QN"),
                                   QStringLiteral("BEMERKUNG"), QStringLiteral("BILDID") }) {
        const QModelIndex index = cell(70002, column);
        QVERIFY2(!(index.flags() & Qt::ItemIsEditable), qPrintable(column));
        QCOMPARE(index.data(Qt::BackgroundRole).value<QColor>(), grau);
    }
    const QModelIndex dhnhf = cell(70002, QStringLiteral("DHNHF"));
    const QModelIndex stutzen = cell(70002, QStringLiteral("STUTZENLISTE"));
    // Flag and colour are held against the same expected value, so a cell that is locked but not
    // grey, or grey but editable, fails.
    QCOMPARE(!(dhnhf.flags() & Qt::ItemIsEditable), dhnhfLocked);
    QCOMPARE(!(stutzen.flags() & Qt::ItemIsEditable), stutzenLocked);
    QCOMPARE(dhnhf.data(Qt::BackgroundRole).value<QColor>() == grau, dhnhfLocked);
    QCOMPARE(stutzen.data(Qt::BackgroundRole).value<QColor>() == grau, stutzenLocked);

    // The derived row's own columns stay editable and uncoloured.
    const QModelIndex brst = cell(70002, QStringLiteral("BRST"));
    QVERIFY(brst.flags() & Qt::ItemIsEditable);
    QVERIFY(!brst.data(Qt::BackgroundRole).isValid());
    // A source row locks only its picture (chosen through the chooser).
    QVERIFY(cell(70000, QStringLiteral("TW")).flags() & Qt::ItemIsEditable);
    QVERIFY(!cell(70000, QStringLiteral("TW")).data(Qt::BackgroundRole).isValid());
    QVERIFY(!(cell(70000, QStringLiteral("BILDID")).flags() & Qt::ItemIsEditable));
    if (bemerkungIdShown)
        QVERIFY(!(cell(70000, QStringLiteral("BEMERKUNGID")).flags() & Qt::ItemIsEditable));
}

void TestWerteModel::sourceEditReachesDerivedRows_data()
{
    QTest::addColumn<int>("aufsatz");
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");
    QTest::addColumn<QString>("derived");

    // Attachment 1: TW -20, PW +2, QN -0.5; DHNHF and StutzenListe fixed.
    QTest::newRow("TW minus 20") << 1 << "TW"
                                 << "310"
                                 << "290";
    QTest::newRow("PW plus 2") << 1 << "PW"
                               << "13"
                               << "15";
    QTest::newRow("QN minus 0.5") << 1 << "QN"
                                  << "9"
                                  << "8.5";
    // 12.25 - 20 = -7.75: the shifted value is neither rounded nor held at zero.
    QTest::newRow("TW with decimals") << 1 << "TW"
                                      << "12.25"
                                      << "-7.75";
    QTest::newRow("plain column as edited") << 1 << "M"
                                            << "7.25"
                                            << "7.25";
    QTest::newRow("plain text column as edited") << 1 << "BRST"
                                                 << "Pellets"
                                                 << "Pellets";
    // The source takes 0.2 while the derived row keeps the 0.18 that attachment 1 fixes.
    QTest::newRow("DHNHF fixed by the attachment") << 1 << "DHNHF"
                                                   << "0.2"
                                                   << "0.18";
    QTest::newRow("StutzenListe fixed by the attachment") << 1 << "STUTZENLISTE"
                                                          << "200"
                                                          << "180";
    QTest::newRow("remark never carried") << 1 << "BEMERKUNG"
                                          << "Neu"
                                          << "Aufsatz Speicher";
    // Attachment 2: TW -40, PW +3, QN -1; fixes nothing.
    QTest::newRow("TW minus 40") << 2 << "TW"
                                 << "310"
                                 << "270";
    QTest::newRow("QN minus 1") << 2 << "QN"
                                << "9"
                                << "8";
    // A DHNHF of 0 in the attachment means "not fixed", so the source's value is handed on. The
    // blank StutzenListe in the next case works the same way.
    QTest::newRow("DHNHF carried where not fixed") << 2 << "DHNHF"
                                                   << "0.2"
                                                   << "0.2";
    QTest::newRow("StutzenListe carried where blank") << 2 << "STUTZENLISTE"
                                                      << "200"
                                                      << "200";
    // Attachment 99 is not in the cache: shifted values are left alone.
    QTest::newRow("unknown attachment keeps TW") << 99 << "TW"
                                                 << "310"
                                                 << "280";
    // Plain columns need no delta. They follow the source through BEMERKUNGID alone, so an unknown
    // attachment does not stop them.
    QTest::newRow("unknown attachment still gets plain columns") << 99 << "M"
                                                                 << "7"
                                                                 << "7";
}

void TestWerteModel::sourceEditReachesDerivedRows()
{
    QFETCH(int, aufsatz);
    QFETCH(QString, column);
    QFETCH(QString, value);
    QFETCH(QString, derived);
    fixture->exec(
            QStringLiteral("UPDATE Werte SET AUSATZRINGEID=%1 WHERE WerteId=70002").arg(aufsatz));
    makeModel();

    // The value is given as text, the way a typed edit would arrive.
    QVERIFY(model->setData(cell(70000, column), value, Qt::EditRole));
    const QString source =
            dbText(QStringLiteral("SELECT %1 FROM Werte WHERE WerteId=70000").arg(column));
    // Compared by sameValue(), because "310" may read back as "310.0".
    QVERIFY2(sameValue(source, value), qPrintable(source));
    const QString stored =
            dbText(QStringLiteral("SELECT %1 FROM Werte WHERE WerteId=70002").arg(column));
    QVERIFY2(sameValue(stored, derived), qPrintable(stored));
    // The derived row shows what the database now holds, before any re-query.
    const QString shown = cell(70002, column).data(Qt::EditRole).toString();
    QVERIFY2(sameValue(shown, derived), qPrintable(shown));
    // A row derived from nothing here is not touched.
    QCOMPARE(dbText(QStringLiteral("SELECT TW FROM Werte WHERE WerteId=70001")),
             QStringLiteral("250"));
}

void TestWerteModel::clearedSourceValueClearsDerived_data()
{
    QTest::addColumn<QString>("column");
    // Not the bare delta (-20 °C) as if the source had been 0.
    QTest::newRow("shifted column") << "TW";
    QTest::newRow("plain number column") << "M";
}

void TestWerteModel::clearedSourceValueClearsDerived()
{
    QFETCH(QString, column);
    makeModel();
    // An invalid QVariant means "clear this cell". NULL minus 20 has to stay NULL in the derived
    // row and must not become -20.
    QVERIFY(model->setData(cell(70000, column), QVariant(), Qt::EditRole));
    QCOMPARE(dbText(QStringLiteral("SELECT %1 FROM Werte WHERE WerteId=70000").arg(column)),
             QStringLiteral("NULL"));
    QCOMPARE(dbText(QStringLiteral("SELECT %1 FROM Werte WHERE WerteId=70002").arg(column)),
             QStringLiteral("NULL"));
    QVERIFY(cell(70002, column).data(Qt::EditRole).isNull());
}

void TestWerteModel::derivingFromSourceWithoutValueGivesNone()
{
    fixture->exec(QStringLiteral("UPDATE Werte SET TW=NULL WHERE WerteId=70000"));
    makeModel();
    // Here the source is chosen through the record operation, which stores the id of the given row
    // in nhfQuelleWerteId; other tests set that field directly. datenVererben() then reads both
    // the source and aufsatzId from the settings.
    model->ausDatenVererben({ rowOf(70000) });
    e->aufsatzId = 1;
    model->datenVererben({ rowOf(70001) });
    // PW shows that the derivation did run: 12 + 2 = 14. TW needs the coalesce, as a NULL would
    // swallow the whole joined text.
    QCOMPARE(dbText(QStringLiteral("SELECT coalesce(TW,'NULL')||'/'||PW||'/'||BEMERKUNGID "
                                   "FROM Werte WHERE WerteId=70001")),
             QStringLiteral("NULL/14/70000"));
}

void TestWerteModel::linkColumnsStayOnTheSourceRow_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QString>("value");

    // These columns identify a row or say where it belongs. Carrying them over as plain columns
    // would move the derived row to another appliance, give it the same id as its source or cut
    // its link.
    QTest::newRow("option category") << "OPT_KAT"
                                     << "5";
    QTest::newRow("appliance") << "GERAET"
                               << "25001";
    QTest::newRow("attachment id") << "AUSATZRINGEID"
                                   << "2";
    QTest::newRow("source id") << "BEMERKUNGID"
                               << "70001";
    QTest::newRow("row id") << "WERTEID"
                            << "70020";
}

void TestWerteModel::linkColumnsStayOnTheSourceRow()
{
    QFETCH(QString, column);
    QFETCH(QString, value);
    // Both link columns have to be shown, since cell() can only address columns in the field list.
    e->werteFelder = felderMit(QStringLiteral("BEMERKUNGID,AUSATZRINGEID"));
    makeModel();
    // The derived row is found by its remark, because its id and links are the very values that
    // might wrongly change.
    const QString before = dbText(QStringLiteral("SELECT WerteId||'/'||Geraet||'/'||OPT_KAT||'/'||"
                                                 "BEMERKUNGID||'/'||AUSATZRINGEID FROM Werte "
                                                 "WHERE Bemerkung='Aufsatz Speicher'"));
    QCOMPARE(before, QStringLiteral("70002/25000/2/70000/1"));

    // Taken before the edit: in the WERTEID case the row no longer carries 70000 afterwards, but
    // its row number is still needed as the key in pendingEdits.
    const int sourceRow = rowOf(70000);
    QVERIFY(model->setData(cell(70000, column), value, Qt::EditRole));
    // Changing the row id to 70020 means the stored row must be read under its new id.
    const QString sourceId = column == QLatin1String("WERTEID") ? value : QStringLiteral("70000");
    QCOMPARE(dbText(QStringLiteral("SELECT %1 FROM Werte WHERE WerteId=%2").arg(column, sourceId)),
             value);
    QCOMPARE(dbText(QStringLiteral("SELECT WerteId||'/'||Geraet||'/'||OPT_KAT||'/'||"
                                   "BEMERKUNGID||'/'||AUSATZRINGEID FROM Werte "
                                   "WHERE Bemerkung='Aufsatz Speicher'")),
             before);
    // Only the edited cell holds a pending value; the derived row shows its own.
    QCOMPARE(model->pendingEdits.size(), 1);
    // pendingEdits is keyed by row and column. An entry for the derived row would mean that the
    // edit had been shown there too.
    QVERIFY(model->pendingEdits.contains(qMakePair(sourceRow, model->fieldIndex(column))));
}

void TestWerteModel::entryDateOnEdit_data()
{
    QTest::addColumn<bool>("automatic");
    QTest::addColumn<bool>("shown");

    // The four cases cross the automatic stamp with the visibility of its column. With the stamp
    // on and the column hidden, the edited row is stamped but its derived row keeps the old date.
    QTest::newRow("on, date shown") << true << true;
    QTest::newRow("on, date not shown") << true << false;
    QTest::newRow("off, date shown") << false << true;
    QTest::newRow("off, date not shown") << false << false;
}

void TestWerteModel::entryDateOnEdit()
{
    QFETCH(bool, automatic);
    QFETCH(bool, shown);
    e->erfassdatumAuto = automatic;
    if (shown)
        e->werteFelder = felderMit(QStringLiteral("ERFASSDAT"));
    makeModel();

    // Both rows start with 01.02.2020, so today's date can only come from this edit.
    QVERIFY(model->setData(cell(70000, QStringLiteral("TW")), QStringLiteral("310"), Qt::EditRole));
    const QString old = QStringLiteral("01.02.2020");
    QCOMPARE(dbText(QStringLiteral("SELECT ERFASSDAT FROM Werte WHERE WerteId=70000")),
             automatic ? today() : old);
    // Only a shown date is a full edit that the derived rows follow.
    QCOMPARE(dbText(QStringLiteral("SELECT ERFASSDAT FROM Werte WHERE WerteId=70002")),
             automatic && shown ? today() : old);
    if (shown)
        QCOMPARE(cell(70000, QStringLiteral("ERFASSDAT")).data().toString(),
                 automatic ? today() : old);
}

void TestWerteModel::journalOfAnEditInOrder()
{
    // The stamp is on and its column shown, which gives the longest chain of statements a single
    // edit causes in these tests.
    e->erfassdatumAuto = true;
    e->werteFelder = felderMit(QStringLiteral("ERFASSDAT"));
    makeModel();

    QVERIFY(model->setData(cell(70000, QStringLiteral("TW")), 310, Qt::EditRole));
    const QString d = today();
    // The edited cell comes first, then its stamp, then the stamp carried to the derived rows, and
    // the shifted value last. A plain column goes to all derived rows in one statement through
    // BEMERKUNGID. A shifted one is written by WerteId, because the delta depends on the
    // attachment of the derived row: 310 - 20 = 290.
    QCOMPARE(
            journalLines(),
            QStringList(
                    { QStringLiteral("UPDATE werte SET TW='310' WHERE werteid=70000;"),
                      QStringLiteral("UPDATE werte SET ERFASSDAT='%1' WHERE werteid=70000;").arg(d),
                      QStringLiteral("UPDATE werte SET ERFASSDAT='%1' WHERE BEMERKUNGID=70000;")
                              .arg(d),
                      QStringLiteral("UPDATE Werte SET  TW='290' WHERE WerteId=70002;") }));

    // A second edit finds today's date already there: no further stamp.
    QVERIFY(model->setData(cell(70000, QStringLiteral("M")), 7, Qt::EditRole));
    // The first four lines belong to the first edit.
    QCOMPARE(journalLines().mid(4),
             QStringList({ QStringLiteral("UPDATE werte SET M='7' WHERE werteid=70000;"),
                           QStringLiteral("UPDATE werte SET M='7' WHERE BEMERKUNGID=70000;") }));
}

void TestWerteModel::unchangedValueWritesNothing()
{
    // Turned on so that a needless write would also show up as a changed date.
    e->erfassdatumAuto = true;
    makeModel();
    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    // The typed text "300" equals the stored number 300.0, so the comparison must go by value and
    // not by type or spelling. setData() returns false, and nothing is signalled, stamped or
    // journalled.
    QVERIFY(!model->setData(cell(70000, QStringLiteral("TW")), QStringLiteral("300"),
                            Qt::EditRole));
    QVERIFY(!model->setData(cell(70000, QStringLiteral("PW")), 12.0, Qt::EditRole));
    QCOMPARE(changed.count(), 0);
    QCOMPARE(fixture->journal(), QString());
    QCOMPARE(dbText(QStringLiteral("SELECT ERFASSDAT FROM Werte WHERE WerteId=70000")),
             QStringLiteral("01.02.2020"));
}

void TestWerteModel::typedTextReachesTheDatabaseAsTyped_data()
{
    QTest::addColumn<QString>("column");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("stored");
    QTest::addColumn<QString>("journal");

    // The database holds the text as typed; in the journal each quote is doubled, so that the line
    // is again a valid statement.
    QTest::newRow("quote") << "BEMERKUNG" << QVariant(QStringLiteral("O'Hara's")) << "O'Hara's"
                           << "UPDATE werte SET BEMERKUNG='O''Hara''s' WHERE werteid=70001;";
    // The quote in the value must not end the SQL text, or the typed WHERE would apply to other
    // rows. The test checks that BRST of row 70000 is still "Holz".
    QTest::newRow("statement text")
            << "BRST" << QVariant(QStringLiteral("x' WHERE 1=1; --")) << "x' WHERE 1=1; --"
            << "UPDATE werte SET BRST='x'' WHERE 1=1; --' WHERE "
               "werteid=70001;";
    // Text inserted by one arg() call and passed through another would have its %1 and %2
    // replaced.
    QTest::newRow("placeholder") << "BRST" << QVariant(QStringLiteral("%1 %2")) << "%1 %2"
                                 << "UPDATE werte SET BRST='%1 %2' WHERE werteid=70001;";
    // NULL is written without quotes; '' or 'NULL' would store a text instead.
    QTest::newRow("null (Delete key) writes NULL")
            << "BRST" << QVariant() << "NULL"
            << "UPDATE werte SET BRST=NULL WHERE werteid=70001;";
    QTest::newRow("null in a number column stays a number column's NULL")
            << "TW" << QVariant() << "NULL"
            << "UPDATE werte SET TW=NULL WHERE werteid=70001;";
}

void TestWerteModel::typedTextReachesTheDatabaseAsTyped()
{
    QFETCH(QString, column);
    QFETCH(QVariant, value);
    QFETCH(QString, stored);
    QFETCH(QString, journal);
    makeModel();
    QVERIFY(model->setData(cell(70001, column), value, Qt::EditRole));
    QCOMPARE(dbText(QStringLiteral("SELECT %1 FROM Werte WHERE WerteId=70001").arg(column)),
             stored);
    QCOMPARE(dbText(QStringLiteral("SELECT BRST FROM Werte WHERE WerteId=70000")),
             QStringLiteral("Holz"));
    // Exactly one line, because nothing derives from row 70001 and the automatic date is off.
    QCOMPARE(journalLines(), QStringList { journal });
}

void TestWerteModel::newRecordRowCreatesRowInRange()
{
    makeModel();
    // The new-record row is the last one. It has a header "*" but no record in the database yet.
    const int newRow = model->rowCount() - 1;
    QCOMPARE(model->headerData(newRow, Qt::Vertical).toString(), QStringLiteral("*"));
    const QModelIndex brst = model->index(newRow, model->fieldIndex(QStringLiteral("BRST")));

    // The Delete key on the new-record row creates nothing.
    QVERIFY(!model->setData(brst, QVariant(), Qt::EditRole));
    // The fixture holds 8 rows over all appliances, so the unchanged total shows that nothing was
    // inserted.
    QCOMPARE(fixture->scalar(QStringLiteral("SELECT count(*) FROM Werte")).toInt(), 8);

    QVERIFY(model->setData(brst, QStringLiteral("Pellets"), Qt::EditRole));
    const int id = fixture->scalar(QStringLiteral("SELECT WerteId FROM Werte WHERE BRST='Pellets'"))
                           .toInt();
    QVERIFY2(id >= 70000 && id <= 75000, qPrintable(QString::number(id)));
    // The fixture uses 70000 to 70004 in this range, so 70005 comes next.
    QCOMPARE(id, 70005);
    // A new row gets today's date even though erfassdatumAuto is off; that setting governs edits
    // of existing rows.
    QCOMPARE(dbText(QStringLiteral("SELECT Geraet||' '||ERFASSDAT FROM Werte WHERE WerteId=70005")),
             QStringLiteral("25000 ") + today());
    // One INSERT carries the typed cell together with appliance, date and id, so there is no
    // moment at which the row exists without them.
    QCOMPARE(journalLines(),
             QStringList { QStringLiteral("INSERT INTO werte (BRST, Geraet, ERFASSDAT, WerteId) "
                                          "VALUES ('Pellets',25000,'%1',70005);")
                                   .arg(today()) });
    // The new row shows at once, followed by a new empty new-record row.
    QVERIFY(rowOf(70005) >= 0);
    // Three fixture rows, the one just created and the next new-record row make 5, which puts the
    // empty row at index 4.
    QCOMPARE(model->rowCount(), 5);
    QVERIFY(!model->index(4, 0).data(Qt::EditRole).isValid());
}

void TestWerteModel::pastedValueCreatesRowInRange()
{
    makeModel();
    const int brst = model->fieldIndex(QStringLiteral("BRST"));
    // mimeData() hands the object to its caller, so it is held in a unique_ptr. Taking the payload
    // from the model itself checks that what it writes is also what it can read back.
    std::unique_ptr<QMimeData> mime(model->mimeData({ cell(70000, QStringLiteral("BRST")) }));
    QVERIFY(mime->hasFormat(QStringLiteral("text/plain")));
    const QModelIndex target = model->index(model->rowCount() - 1, brst);
    QVERIFY(model->dropMimeData(mime.get(), Qt::CopyAction, -1, -1, target));
    QCOMPARE(dbText(QStringLiteral("SELECT BRST||' '||Geraet FROM Werte WHERE WerteId=70005")),
             QStringLiteral("Holz 25000"));
    // Another manufacturer's range: ids come from its own range.
    e->herstellerId = 550;
    e->geraetId = 20000;
    // The changed manufacturer and appliance reach the rows with this select(). The id that
    // follows must not continue from 70005.
    model->select();
    QVERIFY(model->setData(model->index(model->rowCount() - 1, brst), QStringLiteral("Koks")));
    QCOMPARE(dbText(QStringLiteral("SELECT WerteId FROM Werte WHERE BRST='Koks'")),
             QStringLiteral("60001"));
}

void TestWerteModel::duplicateKeepsDerivation()
{
    e->werteFelder = felderMit(QStringLiteral("BEMERKUNGID,AUSATZRINGEID"));
    makeModel();
    // Copies are made in the order given: 70002 becomes 70005 and 70001 becomes 70006.
    model->datenDuplizieren({ rowOf(70002), rowOf(70001) });
    // The copy keeps source, attachment and shifted TW, but its entry date is today's and not that
    // of the original.
    QCOMPARE(dbText(QStringLiteral(
                     "SELECT Geraet||'/'||BEMERKUNGID||'/'||AUSATZRINGEID||'/'||TW||'/'"
                     "||ERFASSDAT FROM Werte WHERE WerteId=70005")),
             QStringLiteral("25000/70000/1/280.0/") + today());
    QCOMPARE(dbText(QStringLiteral(
                     "SELECT Bemerkung||'/'||ERFASSDAT FROM Werte WHERE WerteId=70006")),
             QStringLiteral("Teillast 100%/") + today());
    // The duplicate of a derived row is another derived row of the same source.
    QVERIFY(model->hasBemerkung(rowOf(70005)));
    QVERIFY(!model->hasBemerkung(rowOf(70006)));
    QCOMPARE(model->queryRowCount(), 5);

    const QStringList lines = journalLines();
    QCOMPARE(lines.size(), 4);
    QVERIFY(lines.at(0).startsWith(QStringLiteral("insert into Werte")));
    QVERIFY(lines.at(0).contains(QStringLiteral("70005")));
    QCOMPARE(lines.at(1),
             QStringLiteral("UPDATE Werte SET ERFASSDAT='%1' WHERE WerteId=70005;").arg(today()));
    QCOMPARE(lines.at(3),
             QStringLiteral("UPDATE Werte SET ERFASSDAT='%1' WHERE WerteId=70006;").arg(today()));
}

void TestWerteModel::deleteRemovesRowsAndJournals()
{
    makeModel();
    // Both row numbers are looked up before the call. They describe the table as shown now, and
    // the deletions must hit the ids behind them even though the rows move up.
    model->datenLoeschen({ rowOf(70000), rowOf(70001) });
    QCOMPARE(journalLines(),
             QStringList({ QStringLiteral("DELETE FROM Werte WHERE WerteId=70000;"),
                           QStringLiteral("DELETE FROM Werte WHERE WerteId=70001;") }));
    QCOMPARE(model->queryRowCount(), 1);
    // The derived row stays, still naming its deleted source, grey and locked.
    QCOMPARE(rowOf(70002), 0);
    QVERIFY(model->hasBemerkung(0));
    QVERIFY(!(cell(70002, QStringLiteral("TW")).flags() & Qt::ItemIsEditable));
}

void TestWerteModel::deriveThroughChosenAttachment_data()
{
    QTest::addColumn<int>("source");
    QTest::addColumn<int>("aufsatz");
    QTest::addColumn<QString>("expected");

    // TW/PW/QN/DHNHF/STUTZENLISTE/Bemerkung/BildId/BRST/M/hand, then the target's own
    // WerteId/Geraet/OPT_KAT and the new BEMERKUNGID/AUSATZRINGEID.
    QTest::newRow("the fixture's own derivation: 300-20, 12+2, 8-0.5")
            << 70000 << 1
            << "280.0/14/7.5/0.18/180/Aufsatz Speicher/7/Holz/6.5/0/70001/25000/1/70000/1";
    // Row 70003 has TW 320, PW 11 and QN 6. Attachment 1 makes that 300, 13 and 5.5.
    QTest::newRow("other appliance's row, attachment fixes DHNHF and StutzenListe")
            << 70003 << 1
            << "300.0/13/5.5/0.18/180/Aufsatz Speicher/7/Braunkohle/5.0/1/70001/25000/1/70003/1";
    // The same source through attachment 2: 320 - 40 = 280, 11 + 3 = 14, 6 - 1 = 5. DHNHF 0.13 and
    // StutzenListe 130 stay the source's, while remark and picture come from the attachment here
    // as well.
    QTest::newRow("attachment that fixes nothing keeps the source's")
            << 70003 << 2
            << "280.0/14/5.0/0.13/130/Nachheizkasten/8/Braunkohle/5.0/1/70001/25000/1/70003/2";
}

void TestWerteModel::deriveThroughChosenAttachment()
{
    QFETCH(int, source);
    QFETCH(int, aufsatz);
    QFETCH(QString, expected);
    // A value the source lacks (NULL) does not turn into an empty text.
    fixture->exec(QStringLiteral("UPDATE Werte SET QHE=4 WHERE WerteId=70001"));
    makeModel();
    // Set directly, because source 70003 belongs to another appliance and has no row in this model
    // to choose.
    e->nhfQuelleWerteId = source;
    e->aufsatzId = aufsatz;
    // Two rows are passed on purpose; the checks below expect 70002 to stay as it was.
    model->datenVererben({ rowOf(70001), rowOf(70002) });

    QCOMPARE(dbText(QStringLiteral(
                     "SELECT "
                     "TW||'/'||PW||'/'||QN||'/'||DHNHF||'/'||STUTZENLISTE||'/'||Bemerkung||'/'"
                     "||BildId||'/'||BRST||'/'||M||'/'||hand||'/'||WerteId||'/'||Geraet||'/'||"
                     "OPT_KAT||'/'||BEMERKUNGID||'/'||AUSATZRINGEID FROM Werte WHERE "
                     "WerteId=70001")),
             expected);
    QCOMPARE(dbText(QStringLiteral("SELECT QHE FROM Werte WHERE WerteId=70001")),
             QStringLiteral("NULL"));
    // Only the first given row is derived; the source stays as it was.
    QCOMPARE(dbText(QStringLiteral("SELECT BEMERKUNGID||'/'||AUSATZRINGEID||'/'||TW FROM Werte "
                                   "WHERE WerteId=70002")),
             QStringLiteral("70000/1/280.0"));
    // The source itself must not have gained a source of its own.
    QCOMPARE(fixture->scalar(QStringLiteral("SELECT count(*) FROM Werte WHERE WerteId=%1 AND "
                                            "BEMERKUNGID>0")
                                     .arg(source))
                     .toInt(),
             0);
    // Refreshed: the target now shows as a derived row.
    QVERIFY(model->hasBemerkung(rowOf(70001)));
    // Empty pending edits are the sign of a re-query. The chosen source is kept, so that further
    // rows can be derived from it.
    QCOMPARE(model->pendingEdits.size(), 0);
    QCOMPARE(e->nhfQuelleWerteId, source);

    const QStringList lines = journalLines();
    QVERIFY(!lines.isEmpty());
    // Remark and link are set in the last statement, after the plain copying. If something fails
    // before it, the row is not yet marked as derived.
    QVERIFY(lines.last().startsWith(QStringLiteral("UPDATE Werte SET Bemerkung=")));
    QVERIFY(lines.last().contains(
            QStringLiteral("BEMERKUNGID=%1,AUSATZRINGEID=%2").arg(source).arg(aufsatz)));
    QVERIFY(lines.last().endsWith(QStringLiteral("WHERE WerteId=70001;")));
    // The target keeps its own id, appliance and category, so no statement may set them. Case is
    // ignored because the journal spells column names in more than one way.
    for (const QString &line : lines) {
        QVERIFY2(!line.contains(QStringLiteral("SET Geraet="), Qt::CaseInsensitive),
                 qPrintable(line));
        QVERIFY2(!line.contains(QStringLiteral("SET WerteId="), Qt::CaseInsensitive),
                 qPrintable(line));
        QVERIFY2(!line.contains(QStringLiteral("SET OPT_KAT="), Qt::CaseInsensitive),
                 qPrintable(line));
    }
    // A later edit of a source shown here reaches the new derived row as well.
    if (rowOf(source) >= 0) {
        // Runs for source 70000 only, as 70003 is not shown. Its attachment is 1, so 400 - 20 =
        // 380 must reach the new derived row.
        QVERIFY(model->setData(cell(source, QStringLiteral("TW")), 400, Qt::EditRole));
        QCOMPARE(dbText(QStringLiteral("SELECT TW FROM Werte WHERE WerteId=70001")),
                 QStringLiteral("380"));
        QCOMPARE(cell(70001, QStringLiteral("TW")).data(Qt::EditRole).toString(),
                 QStringLiteral("380"));
    }
}

void TestWerteModel::deriveNeverFromItself()
{
    makeModel();
    // Row 70001 becomes the source and is then also given as the target. Deriving would shift its
    // own values by the delta and link it to itself.
    model->ausDatenVererben({ rowOf(70001) });
    QCOMPARE(e->nhfQuelleWerteId, 70001);
    e->aufsatzId = 1;
    model->datenVererben({ rowOf(70001) });
    QCOMPARE(dbText(QStringLiteral("SELECT TW||'/'||coalesce(BEMERKUNGID,'-') FROM Werte "
                                   "WHERE WerteId=70001")),
             QStringLiteral("250.0/-"));
    QCOMPARE(fixture->journal(), QString());
    // The entry stays on the source row, so that a selection including it
    // keeps it; deriving then leaves the source row itself alone.
    const QStringList entries = model->index(rowOf(70001), 0)
                                        .data(EditableSqlQueryModel::ContextMenuRole)
                                        .toStringList();
    QVERIFY(entries.contains(QStringLiteral("Auswahl der NHF#datenVererben##1")));
}

void TestWerteModel::deriveNeedsSourceAndKnownAttachment()
{
    makeModel();
    // Each call breaks one condition and keeps the others valid: no source chosen, an attachment
    // that is not known, a source id that is not in the table, and finally no target row.
    e->nhfQuelleWerteId = -1;
    e->aufsatzId = 1;
    model->datenVererben({ rowOf(70001) });
    e->nhfQuelleWerteId = 70000;
    e->aufsatzId = 99;
    model->datenVererben({ rowOf(70001) });
    e->aufsatzId = 1;
    e->nhfQuelleWerteId = 12345;
    model->datenVererben({ rowOf(70001) });
    e->nhfQuelleWerteId = 70000;
    model->datenVererben({});
    // One check covers all four calls, since any of them that wrote something would have left a
    // line.
    QCOMPARE(fixture->journal(), QString());
    QCOMPARE(dbText(QStringLiteral("SELECT TW FROM Werte WHERE WerteId=70001")),
             QStringLiteral("250"));
}

void TestWerteModel::contextMenuEntries_data()
{
    QTest::addColumn<bool>("einzelHersteller");
    QTest::addColumn<int>("quelle");
    QTest::addColumn<QString>("group");
    QTest::addColumn<int>("werteId");
    QTest::addColumn<QStringList>("entries");

    // An entry is joined by # and begins with the menu text and the name of the model's method to
    // call. The lists are compared whole, so the order of entries counts too.
    const QString dup = QStringLiteral("Kenndaten DUPLIZIEREN#datenDuplizieren#4");
    const QString kop = QStringLiteral("Kenndaten KOPIEREN#datenKopieren#1");
    const QString del = QStringLiteral("Kenndaten LÖSCHEN#datenLoeschen#3");
    const QString quelle =
            QStringLiteral("Diese Kenndaten für eine NHF verwenden#ausDatenVererben");
    const QString nhf = QStringLiteral("Auswahl der NHF#datenVererben##1");
    const QString gruppe = QStringLiteral("Von der Gruppe entfernen#removeFromGroup");

    // A source is already chosen here, so it is the single manufacturer mode alone that hides both
    // entries for deriving.
    QTest::newRow("single manufacturer: no deriving")
            << true << 70000 << "" << 70001 << QStringList { dup, kop, del };
    QTest::newRow("source row can be chosen")
            << false << -1 << "" << 70001 << QStringList { dup, kop, del, quelle };
    // A derived row is not offered as a source, which prevents chains of derivation; an edit of a
    // source is expected to reach its direct derived rows.
    QTest::newRow("derived row is no source")
            << false << -1 << "" << 70002 << QStringList { dup, kop, del };
    QTest::newRow("after choosing, derived rows too")
            << false << 70000 << "" << 70002 << QStringList { dup, kop, del, nhf };
    QTest::newRow("after choosing, other rows")
            << false << 70000 << "" << 70001 << QStringList { dup, kop, del, quelle, nhf };
    QTest::newRow("in the current group")
            << true << -1 << "5#70001#123" << 70001 << QStringList { gruppe, dup, kop, del };
    // 70001 is the beginning of 700010, and 7000 is the beginning of 70001. A plain text search
    // would mistake the first for a member.
    QTest::newRow("whole ids only")
            << true << -1 << "700010#7000" << 70001 << QStringList { dup, kop, del };
}

void TestWerteModel::contextMenuEntries()
{
    QFETCH(bool, einzelHersteller);
    QFETCH(int, quelle);
    QFETCH(QString, group);
    QFETCH(int, werteId);
    QFETCH(QStringList, entries);
    e->einzelHerstellerModus = einzelHersteller;
    e->nhfQuelleWerteId = quelle;
    makeModel();
    // The group belongs to the model and not to the settings, so it is set once the model exists.
    model->setCurrentGroup(group);
    QCOMPARE(model->index(rowOf(werteId), 0)
                     .data(EditableSqlQueryModel::ContextMenuRole)
                     .toStringList(),
             entries);
    // Never on the new-record row.
    QVERIFY(model->index(model->rowCount() - 1, 0)
                    .data(EditableSqlQueryModel::ContextMenuRole)
                    .toStringList()
                    .isEmpty());
}

void TestWerteModel::removeFromGroupMatchesWholeIds()
{
    makeModel();
    // 700001 begins with 70000. Cutting the id out as plain text would damage that entry, so the
    // list has to be taken apart at the # signs.
    model->setCurrentGroup(QStringLiteral("5#70000#700001#70002"));
    QVERIFY(model->isInCurrentGroup(cell(70000, QStringLiteral("TW"))));
    QVERIFY(!model->isInCurrentGroup(cell(70001, QStringLiteral("TW"))));
    QVERIFY(!model->isInCurrentGroup(model->index(model->rowCount() - 1, 0)));

    QSignalSpy spy(model.get(), &EditableSqlQueryModel::currentGroupChangedTo);
    // 70001 is not in the group and is passed over. The change is announced once for the whole
    // call, with the remaining ids in their old order.
    model->removeFromGroup({ rowOf(70000), rowOf(70001) });
    QCOMPARE(spy.count(), 1);
    QCOMPARE(spy.at(0).at(0).toString(), QStringLiteral("5#700001#70002"));
    QCOMPARE(model->currentGroup, QStringLiteral("5#700001#70002"));
    QVERIFY(!model->isInCurrentGroup(cell(70000, QStringLiteral("TW"))));
    // Nothing of the group table is touched.
    QCOMPARE(fixture->journal(), QString());
}

void TestWerteModel::copyFillsTheBuffer()
{
    makeModel();
    // The buffer keeps the order of the rows as given, not that of the table, and replaces what
    // was there. An empty selection therefore empties it.
    model->datenKopieren({ rowOf(70002), rowOf(70000) });
    QCOMPARE(e->kopierteWerte, QStringLiteral("70002#70000"));
    model->datenKopieren({});
    QCOMPARE(e->kopierteWerte, QString());
}

void TestWerteModel::dragCarriesValueRowIds()
{
    makeModel();
    QCOMPARE(model->mimeTypes(),
             QStringList({ QStringLiteral("text/plain"), QStringLiteral("text/csv"),
                           QStringLiteral("dbtable/id") }));
    const int row = rowOf(70000);
    // Three cells of one row and one of another: the id list has an entry for each dragged cell,
    // so 70000 appears three times.
    std::unique_ptr<QMimeData> mime(
            model->mimeData({ model->index(row, 3), model->index(row, 5), model->index(row, 7),
                              cell(70001, QStringLiteral("TW")) }));
    QCOMPARE(mime->data(QStringLiteral("text/csv")), QByteArray("70000#70000#70000#70001"));
    QVERIFY(mime->hasFormat(QStringLiteral("text/plain")));
}

void TestWerteModel::dinplusFlags()
{
    // The flag column is shown under an alias, and the model has to find it by that name. As the
    // fourth field it has index 3.
    e->werteFelder = QStringLiteral("WERTEID,GERAET,BEMERKUNG,dinplus AS XXXDINPLUS");
    makeModel();
    const int column = model->dinplusColumn();
    QCOMPARE(column, 3);
    QVERIFY(model->dinplus(rowOf(70000)));
    QVERIFY(!model->dinplus(rowOf(70001)));
    QCOMPARE(cell(70000, QStringLiteral("XXXDINPLUS")).data().toString(), QStringLiteral("\u00D7"));
    QCOMPARE(cell(70001, QStringLiteral("XXXDINPLUS")).data().toString(), QString());
    QVERIFY(!model->isDinplusAll());
    QVERIFY(model->isDinplusAny());

    QSignalSpy changed(model.get(), &QAbstractItemModel::dataChanged);
    // All rows change in one step with a single dataChanged, which saves the view a repaint for
    // each row.
    model->setDinplusAll(true);
    QCOMPARE(changed.count(), 1);
    QVERIFY(model->isDinplusAll());
    QCOMPARE(cell(70001, QStringLiteral("XXXDINPLUS")).data().toString(), QStringLiteral("\u00D7"));
    QCOMPARE(fixture->scalar(QStringLiteral("SELECT sum(dinplus) FROM Werte WHERE Geraet=25000"))
                     .toInt(),
             3);
    // The total over the whole table is also 3, so rows of other appliances were not flagged.
    QCOMPARE(fixture->scalar(QStringLiteral("SELECT sum(dinplus) FROM Werte")).toInt(), 3);
    // One statement for each row shown, including 70000, which was flagged before. They follow the
    // order of display, so the first names the row at the top.
    QCOMPARE(journalLines().size(), 3);
    QCOMPARE(journalLines().at(0),
             QStringLiteral("UPDATE werte SET dinplus=1 WHERE werteid=%1;")
                     .arg(model->index(0, 0).data().toInt()));

    model->setDinplusAll(false);
    QVERIFY(!model->isDinplusAny());
    QCOMPARE(fixture->scalar(QStringLiteral("SELECT sum(dinplus) FROM Werte")).toInt(), 0);
}

void TestWerteModel::failedEditTakesTheFailedWritePath()
{
    e->erfassdatumAuto = true;
    // The trigger makes the database itself refuse any TW above 1000, so the error arrives the way
    // a real one would, with its text in the message.
    fixture->exec(QStringLiteral("CREATE TRIGGER zuHeiss BEFORE UPDATE OF TW ON Werte "
                                 "WHEN NEW.TW > 1000 BEGIN SELECT RAISE(ABORT, 'zu heiss'); END"));
    makeModel();
    QSignalSpy failed(model.get(), &EditableSqlQueryModel::writeFailed);
    const QModelIndex tw = cell(70000, QStringLiteral("TW"));

    QVERIFY(!model->setData(tw, 2000, Qt::EditRole));
    QCOMPARE(failed.count(), 1);
    QVERIFY(failed.at(0).at(0).toString().contains(QStringLiteral("zu heiss")));
    // The cell shows the stored value again; no stamp, nothing carried over.
    QCOMPARE(tw.data(Qt::EditRole).toDouble(), 300.0);
    QCOMPARE(dbText(QStringLiteral("SELECT ERFASSDAT FROM Werte WHERE WerteId=70000")),
             QStringLiteral("01.02.2020"));
    QCOMPARE(dbText(QStringLiteral("SELECT TW FROM Werte WHERE WerteId=70002")),
             QStringLiteral("280"));
    QCOMPARE(cell(70002, QStringLiteral("TW")).data(Qt::EditRole).toDouble(), 280.0);

    // A second refused value must be reported again; the first failure leaves nothing behind that
    // would hide it.
    QVERIFY(model->setData(tw, 1010, Qt::EditRole) == false);
    QCOMPARE(failed.count(), 2);
    // The cell, its date and the derived rows are one change: a derived row
    // that refuses its shifted value undoes the whole edit, reported once.
    fixture->exec(QStringLiteral("DROP TRIGGER zuHeiss"));
    // This one lets the source row's update through and refuses that of row 70002. The failure
    // thus comes after the first statements have run, and TW and date of the source have to be
    // rolled back.
    fixture->exec(
            QStringLiteral("CREATE TRIGGER abgeleitet BEFORE UPDATE OF TW ON Werte "
                           "WHEN OLD.WerteId=70002 BEGIN SELECT RAISE(ABORT, 'gesperrt'); END"));
    QVERIFY(!model->setData(tw, 320, Qt::EditRole));
    QCOMPARE(failed.count(), 3);
    QVERIFY(failed.at(2).at(0).toString().contains(QStringLiteral("gesperrt")));
    QCOMPARE(dbText(QStringLiteral("SELECT TW || '/' || ERFASSDAT FROM Werte WHERE WerteId=70000")),
             QStringLiteral("300.0/01.02.2020"));
    QCOMPARE(tw.data(Qt::EditRole).toDouble(), 300.0);
    QCOMPARE(cell(70002, QStringLiteral("TW")).data(Qt::EditRole).toDouble(), 280.0);
    QVERIFY(model->pendingEdits.isEmpty());
    // Statements that were undone must not appear in the journal either, so it is still empty
    // after three failed edits.
    QCOMPARE(journalLines(), QStringList());
}

void TestWerteModel::failedDeriveIsReportedAndNotRefreshed()
{
    // Refuses the statement that links the row to its source, which datenVererben() issues after
    // copying the plain columns.
    fixture->exec(QStringLiteral("CREATE TRIGGER keinAufsatz BEFORE UPDATE OF BEMERKUNGID ON Werte "
                                 "BEGIN SELECT RAISE(ABORT, 'kein Aufsatz'); END"));
    makeModel();
    QSignalSpy failed(model.get(), &EditableSqlQueryModel::writeFailed);
    // Serves as a marker: a refresh would empty pendingEdits, so its survival shows that none took
    // place.
    QVERIFY(model->setData(cell(70001, QStringLiteral("BRST")), QStringLiteral("Koks")));
    e->nhfQuelleWerteId = 70000;
    e->aufsatzId = 1;
    model->datenVererben({ rowOf(70001) });
    QCOMPARE(failed.count(), 1);
    QVERIFY(failed.at(0).at(0).toString().contains(QStringLiteral("kein Aufsatz")));
    // Not refreshed: the pending edit is still there.
    QCOMPARE(model->pendingEdits.size(), 1);
    // The copied columns stay; the row is not linked to the source.
    QCOMPARE(dbText(QStringLiteral("SELECT coalesce(BEMERKUNGID,0)||'/'||TW FROM Werte "
                                   "WHERE WerteId=70001")),
             QStringLiteral("0/300.0"));
    for (const QString &line : journalLines())
        QVERIFY2(!line.contains(QStringLiteral("BEMERKUNGID=")), qPrintable(line));
}

void TestWerteModel::editOfDeletedRowFails()
{
    e->erfassdatumAuto = true;
    makeModel();
    QSignalSpy failed(model.get(), &EditableSqlQueryModel::writeFailed);
    // Fetched while the row still exists in the database. The model keeps showing it until the
    // next select().
    const QModelIndex tw = cell(70000, QStringLiteral("TW"));
    // Deleted by another program meanwhile: nothing matches the UPDATE.
    fixture->exec(QStringLiteral("DELETE FROM Werte WHERE WerteId=70000"));
    // An UPDATE that matches no row is no SQL error. The model has to notice that nothing was
    // changed, report it and put the old value back.
    QVERIFY(!model->setData(tw, 333, Qt::EditRole));
    QCOMPARE(failed.count(), 1);
    QCOMPARE(tw.data(Qt::EditRole).toDouble(), 300.0);
    // Nothing was carried over to the row that still names it.
    QCOMPARE(dbText(QStringLiteral("SELECT TW FROM Werte WHERE WerteId=70002")),
             QStringLiteral("280"));
    QVERIFY(model->pendingEdits.isEmpty());
    QCOMPARE(journalLines(), QStringList());
}

void TestWerteModel::droppedNumbersCarryOver_data()
{
    QTest::addColumn<QString>("dropped");
    QTest::addColumn<QString>("quelle");
    QTest::addColumn<QString>("abgeleitet");
    QTest::addColumn<int>("meldungen");
    // A comma is accepted as the decimal sign and stored as a point: 312.5 - 20 = 292.5 in the
    // derived row.
    QTest::newRow("decimal comma") << "312,5" << "312.5" << "292.5" << 0;
    QTest::newRow("decimal point") << "312.5" << "312.5" << "292.5" << 0;
    // The drop is refused with one message, and source and derived row keep 300 and 280.
    QTest::newRow("no number") << "Holz" << "300" << "280" << 1;
}

// A dropped text that is no number would show as an empty cell and hand the
// derived rows the bare delta.
void TestWerteModel::droppedNumbersCarryOver()
{
    QFETCH(QString, dropped);
    QFETCH(QString, quelle);
    QFETCH(QString, abgeleitet);
    QFETCH(int, meldungen);
    makeModel();
    QSignalSpy failed(model.get(), &EditableSqlQueryModel::writeFailed);
    QMimeData mime;
    mime.setData("text/plain", EditableSqlQueryModel::encodeValues({ dropped }));
    // True even for the refused text; the failure shows in writeFailed, not in the result.
    QVERIFY(model->dropMimeData(&mime, Qt::CopyAction, -1, -1, cell(70000, QStringLiteral("TW"))));
    QCOMPARE(failed.count(), meldungen);
    QCOMPARE(dbText(QStringLiteral("SELECT TW FROM Werte WHERE WerteId=70000")), quelle);
    QCOMPARE(dbText(QStringLiteral("SELECT TW FROM Werte WHERE WerteId=70002")), abgeleitet);
    // SQLite would also keep a text in a number column, so the stored type is checked and not just
    // its printed form.
    QCOMPARE(dbText(QStringLiteral("SELECT typeof(TW) FROM Werte WHERE WerteId=70000")),
             QStringLiteral("real"));
}

void TestWerteModel::failedRecordOperationsAreReported_data()
{
    // The trigger text completes CREATE TRIGGER, and the query must give the same number after the
    // operation as the row count before it.
    QTest::addColumn<QString>("trigger");
    QTest::addColumn<QString>("slot");
    QTest::addColumn<QString>("unveraendert");
    QTest::newRow("duplicate") << "BEFORE INSERT ON Werte" << "datenDuplizieren"
                               << "SELECT count(*) FROM Werte";
    QTest::newRow("delete") << "BEFORE DELETE ON Werte" << "datenLoeschen"
                            << "SELECT count(*) FROM Werte";
    // The insert succeeds and only the date is refused, so one copy remains, which the - 1
    // accounts for. That it is just one shows that the operation stops there and does not go on to
    // the second row.
    QTest::newRow("date of the copy") << "BEFORE UPDATE OF ERFASSDAT ON Werte"
                                      << "datenDuplizieren" << "SELECT count(*) - 1 FROM Werte";
}

// As a read-only database would: every record operation that fails says so,
// once, and journals nothing that did not happen.
void TestWerteModel::failedRecordOperationsAreReported()
{
    QFETCH(QString, trigger);
    QFETCH(QString, slot);
    QFETCH(QString, unveraendert);
    QVERIFY(fixture->exec(QStringLiteral("CREATE TRIGGER gesperrt %1 BEGIN "
                                         "SELECT RAISE(ABORT, 'schreibgeschützt'); END")
                                  .arg(trigger)));
    const QString vorher = dbText(QStringLiteral("SELECT count(*) FROM Werte"));
    makeModel();
    QSignalSpy failed(model.get(), &EditableSqlQueryModel::writeFailed);
    // Called by name, as the menu entries name these methods too. Two rows are given, yet a single
    // message is expected.
    QVERIFY(QMetaObject::invokeMethod(model.get(), slot.toLatin1().constData(),
                                      Q_ARG(QList<int>, QList<int>({ rowOf(70000),
                                                                     rowOf(70001) }))));
    QCOMPARE(failed.count(), 1);
    QVERIFY(failed.at(0).at(0).toString().contains(QStringLiteral("schreibgeschützt")));
    QCOMPARE(dbText(unveraendert), vorher);
    // The copy whose date was refused did happen and may be journalled. No delete or date
    // statement may appear.
    for (const QString &line : journalLines())
        QVERIFY2(line.startsWith(QStringLiteral("insert into Werte")), qPrintable(line));
    QVERIFY(journalLines().size() <= 1);
}

// The next new row must not take over the group membership and the derived
// rows of a deleted row.
void TestWerteModel::deletedIdNotReusedWhileNamed()
{
    makeModel();
    // Row 70002 still names 70000 as its source after this. A new row with that id would become
    // the source of 70002 without anyone having asked for it.
    model->datenLoeschen({ rowOf(70000) });
    QCOMPARE(dbText(QStringLiteral("SELECT count(*) FROM Werte WHERE WerteId=70000")),
             QStringLiteral("0"));
    // Looked up after the deletion, since the new-record row has moved up by one.
    const QModelIndex neu = model->index(model->rowCount() - 1, model->fieldIndex("BEMERKUNG"));
    QVERIFY(model->isNewRecordRow(neu.row()));
    QVERIFY(model->setData(neu, QStringLiteral("Neue Zeile"), Qt::EditRole));
    QCOMPARE(dbText(QStringLiteral("SELECT WerteId FROM Werte WHERE Bemerkung='Neue Zeile'")),
             QStringLiteral("70005"));
}

void TestWerteModel::pictureChooserWritesChosenNumber()
{
    QTemporaryDir bilder;
    // Written out of order on purpose. The chooser has to list 3, 7, 12 by number; sorted as file
    // names, 12 would come first.
    for (int nummer : { 12, 3, 7 })
        writePicture(bilder.path(), QStringLiteral("Bild%1_scaled.png").arg(nummer), 50, 30);
    e->bilderPfad = bilder.path();
    makeModel();
    QTableView view;
    view.setModel(model.get());
    view.resize(600, 300);
    view.show();
    // The click below needs a laid out window that really receives mouse events.
    QVERIFY(QTest::qWaitForWindowExposed(&view));

    const QModelIndex bild = cell(70000, QStringLiteral("BILDID"));
    QVERIFY(model->indexClicked(bild, &view));
    // The chooser deletes itself when it is done. QPointer then turns null, which the test uses to
    // see that it is gone.
    QPointer<BilderPopupWidget> popup = view.findChild<BilderPopupWidget *>();
    QVERIFY(popup);
    QVERIFY(popup->isVisible());
    QStringList numbers;
    for (int i = 0; i < popup->count(); ++i)
        numbers << popup->item(i)->text();
    QCOMPARE(numbers,
             QStringList({ QStringLiteral("3"), QStringLiteral("7"), QStringLiteral("12") }));
    // The chooser opens on the picture the row already has.
    QCOMPARE(popup->currentItem()->text(), QStringLiteral("3"));

    QListWidgetItem *zwoelf = popup->item(2);
    const QRect rect = popup->visualItemRect(zwoelf);
    // Aimed 5 pixels inside the right edge, so the item must react over its width and not only on
    // the picture.
    QTest::mouseClick(popup->viewport(), Qt::LeftButton, {},
                      QPoint(rect.right() - 5, rect.center().y()));
    // Waits with the event loop running, as the chooser need not be gone the moment the click
    // returns.
    QTRY_VERIFY(!popup);
    QCOMPARE(dbText(QStringLiteral("SELECT BILDID FROM Werte WHERE WerteId=70000")),
             QStringLiteral("12"));
    QCOMPARE(bild.data(Qt::EditRole).toString(), QStringLiteral("12"));
    QCOMPARE(journalLines().first(),
             QStringLiteral("UPDATE werte SET BILDID='12' WHERE werteid=70000;"));
}

void TestWerteModel::derivedRowOpensNoPictureChooser()
{
    makeModel();
    QTableView view;
    view.setModel(model.get());
    // The picture of a derived row comes from its attachment, so the click is not handled and no
    // chooser may be created.
    QVERIFY(!model->indexClicked(cell(70002, QStringLiteral("BILDID")), &view));
    QVERIFY(!view.findChild<BilderPopupWidget *>());
    // A BOOL cell still toggles through the base model.
    QVERIFY(model->indexClicked(cell(70000, QStringLiteral("DBGESCH")), &view));
    QCOMPARE(dbText(QStringLiteral("SELECT DBGESCH FROM Werte WHERE WerteId=70000")),
             QStringLiteral("0"));
    // The new-record row has a picture cell too.
    QVERIFY(model->indexClicked(
            model->index(model->rowCount() - 1, model->fieldIndex(QStringLiteral("BILDID"))),
            &view));
    QPointer<BilderPopupWidget> popup = view.findChild<BilderPopupWidget *>();
    QVERIFY(popup);
    popup->close();
    QTRY_VERIFY(!popup);
}

// Provides the application object that the views and pixmaps need. The moc output is included
// after it because a class with Q_OBJECT is defined in this source file itself.
QTEST_MAIN(TestWerteModel)
#include "tst_wertemodel.moc"
