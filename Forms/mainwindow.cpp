/*
 * Drives the main window of a product database: it opens the SQLite files, puts models on the
 * table views and passes a selection on from manufacturer to appliance to values. The chosen ids,
 * the filters and the flag for a rejected SQL condition live in the Einstellungen singleton, which
 * the steps share. openDataBase() builds the main models anew for each file, while the other pages
 * make theirs on the first visit. Appliances and values share one code path for column sets and
 * one for record forms, each fed by a small struct that names the members to use.
 */
#include "mainwindow.h"

#include "baustoffemodel.h"
#include "datenbanksicherung.h"
#include "dinplusmarkierung.h"
#include "dlgImport.h"
#include "dlgviewcustomise.h"
#include "dragtableview.h"
#include "editablesqlquerymodeldelegate.h"
#include "editablesqlquerymodelformdelegate.h"
#include "einstellungen.h"
#include "feuerraummodel.h"
#include "geraetemodel.h"
#include "gruppenmodel.h"
#include "gruppenview.h"
#include "herstellermodel.h"
#include "herstellerupdate.h"
#include "journalarchiv.h"
#include "spaltensets.h"
#include "sqltext.h"
#include "suchbegriffe.h"
#include "wertemodel.h"

#include <QActionGroup>
#include <QApplication>
#include <QCheckBox>
#include <QCompleter>
#include <QCursor>
#include <QDataWidgetMapper>
#include <QDate>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
#include <QFontDialog>
#include <QGridLayout>
#include <QLabel>
#include <QMap>
#include <QHeaderView>
#include <QMenu>
#include <QMessageBox>
#include <QRegularExpression>
#include <QSettings>
#include <QShortcut>
#include <QSqlQuery>
#include <QSqlQueryModel>
#include <QSqlRecord>
#include <QStatusBar>
#include <QStringListModel>
#include <QVariantList>

#include <cstdlib>
#include <memory>

namespace {

// Connections are looked up by these names whenever one is needed, and no handle is kept in a
// member: Qt can remove a connection cleanly only when no QSqlDatabase copy of it is left.
const QString korvatVerbindung = QStringLiteral("Korvat");
const QString sentroxVerbindung = QStringLiteral("SentroxDB");

// The section widths of a table header, section 0 first.
QVariantList spaltenBreiten(const QTableView *view)
{
    QVariantList breiten;
    const QHeaderView *header = view->horizontalHeader();
    for (int j = 0; j < header->count(); ++j)
        breiten.append(header->sectionSize(j));
    return breiten;
}

// Stops at the shorter of header and list. An empty list, as on a first start, changes nothing,
// and a list of 5 widths for 7 columns leaves the last two as they are. Widths go by position, not
// by column name.
void spaltenBreitenSetzen(QTableView *view, const QVariantList &breiten)
{
    QHeaderView *header = view->horizontalHeader();
    for (int j = 0; j < header->count() && j < breiten.size(); ++j)
        header->resizeSection(j, breiten.at(j).toInt());
}

// Adds and opens a named SQLite connection; on failure the connection is
// removed again and its error returned.
QSqlError verbindungOeffnen(const QString &name, const QString &file)
{
    QSqlError fehler;
    {
        // The handle lives in a block of its own because removeDatabase() below needs every copy
        // of it gone. The error is copied out before the block ends, as it could not be asked for
        // afterwards.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name);
        db.setConnectOptions(QStringLiteral("QSQLITE_BUSY_TIMEOUT"));
        db.setDatabaseName(file);
        if (db.open())
            return fehler;
        fehler = db.lastError();
    }
    QSqlDatabase::removeDatabase(name);
    return fehler;
}

// Why the file just opened on the main connection is no product database
// (not SQLite, locked by another program after the busy time-out, or without
// the product tables), or an empty text. Only reads.
QString keineProduktdatenbank(const QString &file)
{
    // Starts with all required tables and strikes out each one found, so that what is left is the
    // list for the message. A file that has only Hersteller and Werte is reported as lacking
    // Geraete.
    QStringList fehlend = { QStringLiteral("Hersteller"), QStringLiteral("Geraete"),
                            QStringLiteral("Werte") };
    QSqlQuery probe(QSqlDatabase::database(korvatVerbindung, false));
    // SQLite does not look into a file when it opens it; the first statement does. This query
    // therefore tells a foreign or locked file from a database, even though open() succeeded on
    // it.
    if (!probe.exec(QStringLiteral("SELECT name FROM sqlite_master WHERE type='table'"))) {
        const QSqlError fehler = probe.lastError();
        // SQLITE_BUSY and SQLITE_LOCKED: another program holds the file.
        if (fehler.nativeErrorCode() == QLatin1String("5")
            || fehler.nativeErrorCode() == QLatin1String("6"))
            return QCoreApplication::translate("MainWindow", "Datenbank ist gesperrt: \"%1\" (%2)")
                    .arg(file, fehler.text().trimmed());
        return QCoreApplication::translate("MainWindow",
                                           "Die Datei \"%1\" ist keine SQLite-Datenbank (%2).")
                .arg(file, fehler.text().trimmed());
    }
    while (probe.next()) {
        const QString tabelle = probe.value(0).toString();
        // Runs backwards so that a removal does not shift the entries still to be compared. SQLite
        // table names do not depend on case, so GERAETE counts as Geraete.
        for (int i = fehlend.size() - 1; i >= 0; --i) {
            if (fehlend.at(i).compare(tabelle, Qt::CaseInsensitive) == 0)
                fehlend.removeAt(i);
        }
    }
    if (fehlend.isEmpty())
        return QString();
    return QCoreApplication::translate("MainWindow",
                                       "Die Datei \"%1\" ist keine Produktdatenbank: es fehlen die "
                                       "Tabellen %2.")
            .arg(file, fehlend.join(QStringLiteral(", ")));
}

// Passing false keeps Qt from opening a closed connection just to close it again. The inner block
// drops the handle before the connection is removed, as in verbindungOeffnen().
void verbindungEntfernen(const QString &name)
{
    {
        QSqlDatabase db = QSqlDatabase::database(name, false);
        db.close();
    }
    QSqlDatabase::removeDatabase(name);
}

// The record id of an index's row: column 0 as shown, as an integer; 0 for
// an invalid index and for the new-record row.
int zeilenId(const QModelIndex &index)
{
    if (!index.isValid())
        return 0;
    // The id comes from the row's first column, whichever column the index is in, so every query
    // for these views has to select the id first. Text that is no number gives 0 as well.
    return index.sibling(index.row(), 0).data(Qt::DisplayRole).toInt();
}

// Three pairs of label and editor per grid row, from the form model's third
// column on; a check box carries its column name itself and takes one cell.
void formularRasterFuellen(QGridLayout *raster, QDataWidgetMapper *mapper,
                           const EditableSqlQueryModel *formModel)
{
    QAbstractItemDelegate *delegate = mapper->itemDelegate();
    int zeile = 0;
    int zelle = 0;
    // Columns 0 and 1 hold the fixed key fields and get no editor. The form model must have run
    // its query before this, since the column names and the index handed to the delegate come from
    // it.
    for (int k = 2; k < formModel->columns.size(); ++k) {
        QWidget *editor =
                delegate->createEditor(nullptr, QStyleOptionViewItem(), formModel->index(0, k));
        // A column for which the delegate makes no editor is left out altogether: no label, no
        // mapping and no gap in the grid.
        if (!editor)
            continue;
        const QString name = formModel->columns.at(k);
        if (auto *check = qobject_cast<QCheckBox *>(editor)) {
            check->setText(name);
        } else {
            auto *label = new QLabel(name);
            // A row has the cells 0 to 5, and a label must not be parted from its editor. A check
            // box in cell 0 and two pairs in 1 to 4 leave only cell 5: a further pair moves to the
            // next row, while another check box would still fit there.
            if (zelle > 4) {
                ++zeile;
                zelle = 0;
            }
            raster->addWidget(label, zeile, zelle++);
            label->setBuddy(editor);
        }
        raster->addWidget(editor, zeile, zelle++);
        // The mapper section is the model column k and not the grid cell, so skipped columns and
        // check boxes do not shift which field an editor writes to.
        mapper->addMapping(editor, k);
        if (zelle > 5) {
            ++zeile;
            zelle = 0;
        }
    }
}

} // namespace

// Fetches the handle on each call, so callers get the connection of the file open now. If the last
// open failed there is none of that name, and the handle is invalid.
QSqlDatabase korvatDb()
{
    return QSqlDatabase::database(korvatVerbindung);
}

QSqlDatabase sentroxDb()
{
    return QSqlDatabase::database(sentroxVerbindung);
}

MainWindow::MainWindow(QWidget *parent)
    : QMainWindow(parent)
{
    setupUi(this);

    if (!QSqlDatabase::drivers().contains(QStringLiteral("QSQLITE"))) {
        QMessageBox::information(this, tr("Initialisierung"),
                                 tr("Kein QSQLite-Treiber installiert!\nProgramm wird beendet"),
                                 QMessageBox::Ok);
        std::exit(2);
    }

    // Most dialogs and menus are reached through these function members and not called directly,
    // so that each can be exchanged on the object without touching the code that uses its answer.
    // An empty file name from a chooser means that the user cancelled.
    datenbankWaehlen = [this]() {
        return QFileDialog::getOpenFileName(this, tr("Auswahl KORVAT Datenbank"),
                                            QStringLiteral("."));
    };
    warnungZeigen = [this](const QString &titel, const QString &text) {
        QMessageBox::warning(this, titel, text, QMessageBox::Ok);
    };
    updateDateiWaehlen = [this](const QString &ordner) {
        return QFileDialog::getOpenFileName(this, tr("Wähle die Datenbank-Datei aus"), ordner);
    };
    hinweisZeigen = [this](const QString &titel, const QString &text) {
        QMessageBox::information(this, titel, text, QMessageBox::Ok);
    };
    sicherungsZielWaehlen = [this](const QString &vorschlag) {
        return QFileDialog::getSaveFileName(this, tr("Sichern unter..."), vorschlag);
    };
    // The font is passed in as the preselection and overwritten only when the dialog was accepted.
    // After a cancel the caller still has its old font, and the result false tells it to stop.
    schriftWaehlen = [this](QFont &schrift) {
        bool ok = false;
        const QFont gewaehlt = QFontDialog::getFont(&ok, schrift, this);
        if (ok)
            schrift = gewaehlt;
        return ok;
    };
    importDialogAusfuehren = [this]() {
        dlgImport dialog(this);
        dialog.exec();
    };
    menueAusfuehren = [](QMenu *menu, const QPoint &globalPos) { return menu->exec(globalPos); };
    spaltensetDialogAusfuehren = [](QDialog *dialog) { return dialog->exec(); };

    gruppenView->hide();
    // Can run before a database is open, because it only touches the views' edit triggers, their
    // drag mode and the icon, none of which need a model.
    setEditierModus(Bearbeiten);

    connect(tableGeraete->horizontalHeader(), SIGNAL(sectionClicked(int)), this,
            SLOT(headerGeraeteClicked(int)));
    connect(tableGeraete->verticalHeader(), SIGNAL(sectionClicked(int)), this,
            SLOT(rowHeaderGeraeteClicked(int)));
    connect(tableAGWerte->horizontalHeader(), SIGNAL(sectionClicked(int)), this,
            SLOT(headerAGWerteClicked(int)));
    connect(tableAGWerte->verticalHeader(), SIGNAL(sectionClicked(int)), this,
            SLOT(rowHeaderAGWerteClicked(int)));
    // A header press would select the column and make the top row current,
    // so the DINplus header click would act on another appliance than the
    // one whose values are shown.
    disconnect(tableGeraete->horizontalHeader(), SIGNAL(sectionPressed(int)), tableGeraete,
               SLOT(selectColumn(int)));
    // _q_selectColumn is a private slot of Qt's table view that can only be named as a string. The
    // compiler does not check it, so after a change of Qt version it is worth testing that
    // entering a header section still selects nothing.
    disconnect(tableGeraete->horizontalHeader(), SIGNAL(sectionEntered(int)), tableGeraete,
               SLOT(_q_selectColumn(int)));
    tableGeraete->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    tableAGWerte->horizontalHeader()->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(tableGeraete->horizontalHeader(), SIGNAL(customContextMenuRequested(QPoint)), this,
            SLOT(geraetemaskeContextMenuRequested()));
    connect(tableAGWerte->horizontalHeader(), SIGNAL(customContextMenuRequested(QPoint)), this,
            SLOT(wertemaskeContextMenuRequested()));

    {
        QSettings settings;
        const QByteArray geometrie = settings.value(QStringLiteral("geometry")).toByteArray();
        if (!geometrie.isEmpty())
            restoreGeometry(geometrie);
        // An empty description is no font; parsing it would only warn.
        const QString schrift = settings.value(QStringLiteral("Font"), QString()).toString();
        QFont font;
        if (!schrift.isEmpty() && font.fromString(schrift))
            QApplication::setFont(font);
    }

    auto *seiten = new QActionGroup(this);
    seiten->setExclusive(true);
    seiten->addAction(actionKorvat_Datenbank);
    seiten->addAction(actionSentrox_Datenbank);
    seiten->addAction(actionFeuerraume_Datenbank);
    seiten->addAction(actionBaustoffe_Datenbank);

    // The search fields start empty, so there is nothing to clear yet. suchfeldTextGeaendert()
    // enables each button as soon as its field holds more than blanks.
    toolButtonFilterGeraete->setEnabled(false);
    toolButtonFilterWerte->setEnabled(false);
    toolButtonFilterAll->setEnabled(false);

    stackedWidget->setCurrentWidget(pageKorvat);
    pageIndex = 0;
    actionKorvat_Datenbank->setChecked(true);

    suchleiste->hide();

    lineEditFilterAll->setContextMenuPolicy(Qt::CustomContextMenu);
    lineEditFilterGeraete->setContextMenuPolicy(Qt::CustomContextMenu);
    lineEditFilterWerte->setContextMenuPolicy(Qt::CustomContextMenu);

    Einstellungen *einstellungen = Einstellungen::instance();
    // One row per search field. The model is a pointer to the member's pointer, so that the loop
    // below can store the new list model in the window itself.
    struct Suchfeld
    {
        QStringListModel **model;
        const QStringList &begriffe;
        QLineEdit *feld;
        const char *suche;
    };
    const Suchfeld suchfelder[] = {
        { &suchBegriffeGeraeteModel, einstellungen->suchBegriffeGeraete, lineEditFilterGeraete,
          SLOT(on_lineEditFilterGeraete_returnPressed()) },
        { &suchBegriffeWerteModel, einstellungen->suchBegriffeWerte, lineEditFilterWerte,
          SLOT(on_lineEditFilterWerte_returnPressed()) },
        { &suchBegriffeAllModel, einstellungen->suchBegriffeAll, lineEditFilterAll,
          SLOT(on_lineEditFilterAll_returnPressed()) },
    };
    for (const Suchfeld &suchfeld : suchfelder) {
        *suchfeld.model = new QStringListModel(suchfeld.begriffe, this);
        // The list model holds its own copy of the terms, so a change to the settings list shows
        // in the completer only after setStringList(), which suchbegriffMerken() calls. Choosing a
        // completion starts the same slot as the Return key.
        auto *completer = new QCompleter(*suchfeld.model, this);
        completer->setCompletionMode(QCompleter::PopupCompletion);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        suchfeld.feld->setCompleter(completer);
        connect(completer, SIGNAL(activated(QString)), this, suchfeld.suche);
    }

    actionUpdate_vorbereiten->setVisible(false);
    altGeraeteTextSetzen();

    // The mappers live as long as the window; openDataBase() gives them a new model and delegate
    // for each file. The two flags say whether the grids hold editors that fit, so the first click
    // on a row header builds the form.
    geraeteMapper = new QDataWidgetMapper(this);
    werteMapper = new QDataWidgetMapper(this);
    geraeteFormGebaut = false;
    werteFormGebaut = false;

    auto *f12 = new QShortcut(QKeySequence(Qt::Key_F12), this);
    f12->setContext(Qt::WindowShortcut);
    connect(f12, &QShortcut::activated, this, [this]() { erfassdatumUmschalten(); });
}

MainWindow::~MainWindow()
{
    Einstellungen *einstellungen = Einstellungen::instance();
    QSettings settings;
    // The widths are stored here and read back by openDataBase() under the same keys. The search
    // terms are written in this class only here, at the end, whereas the font and the column sets
    // are saved as soon as they are changed.
    settings.setValue(QStringLiteral("tableGeraeteSS"), spaltenBreiten(tableGeraete));
    settings.setValue(QStringLiteral("tableAGWerteSS"), spaltenBreiten(tableAGWerte));
    settings.setValue(QStringLiteral("geometry"), saveGeometry());
    settings.setValue(QStringLiteral("suchBegriffeGeraete"), einstellungen->suchBegriffeGeraete);
    settings.setValue(QStringLiteral("suchBegriffeWerte"), einstellungen->suchBegriffeWerte);
    settings.setValue(QStringLiteral("suchBegriffeAll"), einstellungen->suchBegriffeAll);
}

void MainWindow::erfassdatumUmschalten()
{
    Einstellungen *einstellungen = Einstellungen::instance();
    einstellungen->erfassdatumAuto = !einstellungen->erfassdatumAuto;
    statusBar()->showMessage(einstellungen->erfassdatumAuto
                                     ? tr("Erfassdatum wird automatisch geändert")
                                     : tr("Erfassdatum wird nicht automatisch geändert"),
                             5000);
}

void MainWindow::schreibfehlerMelden(const QString &message)
{
    warnungZeigen(tr("Datenbank Fehler"),
                  tr("Die Änderung konnte nicht gespeichert werden:\n%1").arg(message));
}

// Removes the old connections, checks and opens the file, and then builds new models even when
// opening failed, so that no view goes on showing the file before. An error in the result does not
// prove that the product file failed: it may concern only the Sentrox file beside it. Callers have
// to ask whether the main connection exists, as addConnection() does.
QSqlError MainWindow::openDataBase(const QString &file)
{
    Einstellungen *einstellungen = Einstellungen::instance();
    QSqlError result;

    for (const QString &name : QSqlDatabase::connectionNames())
        verbindungEntfernen(name);

    // SQLite would create a missing file and open anything as a database on
    // first sight, so a mistyped path would look like an empty database.
    bool hauptOffen = false;
    const QFileInfo info(file);
    if (!info.exists()) {
        result = QSqlError(QString(),
                           tr("Die Datenbankdatei \"%1\" existiert nicht.").arg(file),
                           QSqlError::ConnectionError);
    } else if (!info.isFile()) {
        result = QSqlError(QString(),
                           tr("\"%1\" ist keine Datenbankdatei.").arg(file),
                           QSqlError::ConnectionError);
    } else {
        result = verbindungOeffnen(korvatVerbindung, file);
        hauptOffen = result.type() == QSqlError::NoError;
        if (hauptOffen) {
            // Opening alone proves nothing about the content, so the tables are checked now. A
            // file that fails the check loses its connection again, because the existence of the
            // main connection is what later code takes as the sign of success.
            const QString fehler = keineProduktdatenbank(file);
            if (!fehler.isEmpty()) {
                result = QSqlError(QString(), fehler, QSqlError::ConnectionError);
                hauptOffen = false;
                verbindungEntfernen(korvatVerbindung);
            }
        }
    }

    statusBar()->showMessage(file);
    einstellungen->dbDatei = file;

    // Without the main connection the pool and the cache have nowhere to
    // go; the cache keeps what an earlier open loaded.
    const QSqlDatabase db = hauptOffen ? QSqlDatabase::database(korvatVerbindung, false)
                                       : QSqlDatabase();
    if (hauptOffen) {
        Einstellungen::idPoolAnlegen(db);
        einstellungen->aufsatzCacheLaden(db);
    }

    // Beside a file that is no product database nothing is created.
    if (hauptOffen) {
        // The second file has a fixed name in the folder of the product file: for
        // /daten/produkte.db it is /daten/korvat3.glo. SQLite makes it when it is missing, which
        // is why this runs only after the product file has passed its check.
        const QString sentroxDatei = info.absolutePath() + QStringLiteral("/korvat3.glo");
        const QSqlError sentroxFehler = verbindungOeffnen(sentroxVerbindung, sentroxDatei);
        if (sentroxFehler.type() != QSqlError::NoError)
            result = QSqlError(QString(),
                               tr("Die Sentrox-Datenbank \"%1\" konnte nicht geöffnet werden: %2")
                                       .arg(sentroxDatei, sentroxFehler.text().trimmed()),
                               QSqlError::ConnectionError);
    }

    // The models of the file before go once their views hold the new ones;
    // each keeps all its rows, so repeated opens would pile them up.
    const QList<QObject *> alteModelle = { herstellerModel,  geraeteModel,     werteModel,
                                           gruppenModel,     gruppenModel2,    geraeteFormModel,
                                           werteFormModel };
    // Overwrites the member pointers, so the old ones had to be copied into alteModelle
    // beforehand. They are deleted at the end of the function, when views and mappers no longer
    // use them.
    modelleAnlegen();

    gliederView->hide();
    einstellungen->geraetId = -1;

    updateMenueAufbauen(db, file);
    // With a single manufacturer its id is left as the settings hold it, and the appliances are
    // listed directly. Otherwise the id is reset and showHersteller() starts the chain: its first
    // row becomes current, which lists the appliances, whose first row in turn lists the values.
    if (einstellungen->einzelHerstellerModus) {
        showGeraete();
        toolButtonShowGruppen->hide();
        tableHersteller->hide();
        gruppenView2->hide();
        toolBar->hide();
        menubar->hide();
    } else {
        einstellungen->herstellerId = -1;
        showHersteller();
        toolButtonShowGruppen->hide();
        gruppenView2->hide();
    }

    {
        // Has to follow the calls that fill the tables: a header has sections to resize only after
        // a query, and showWerte() fits the value columns to their contents, which would undo
        // widths set earlier.
        QSettings settings;
        spaltenBreitenSetzen(tableGeraete,
                             settings.value(QStringLiteral("tableGeraeteSS")).toList());
        spaltenBreitenSetzen(tableAGWerte,
                             settings.value(QStringLiteral("tableAGWerteSS")).toList());
    }

    // The record forms: queried only when a record is opened in them. Their
    // editors belong to the models of the file before, so the next click
    // builds the forms anew.
    formularLeeren(gridLayoutGeraeteForm, geraeteMapper, geraeteFormGebaut);
    formularLeeren(gridLayoutWerteForm, werteMapper, werteFormGebaut);
    // The forms have models of their own, apart from those of the tables, because they show one
    // record with another choice of columns. They stay without a query until
    // datensatzformularZeigen() runs one.
    geraeteFormModel = new GeraeteModel(this);
    meldenBeiSchreibfehler(geraeteFormModel);
    geraeteMapper->setModel(geraeteFormModel);
    geraeteMapper->setItemDelegate(new EditableSqlQueryModelFormDelegate(geraeteFormModel));
    werteFormModel = new WerteModel(this);
    meldenBeiSchreibfehler(werteFormModel);
    werteFormModel->setAbleitungen(geraeteModel->ableitungen());
    werteMapper->setModel(werteFormModel);
    werteMapper->setItemDelegate(new EditableSqlQueryModelFormDelegate(werteFormModel));

    // deleteLater() puts the deletion off until control is back in the event loop, so a signal of
    // an old model that is still being handled does not lose its sender. Entries that are null,
    // for models not made yet, are skipped.
    for (QObject *altesModell : alteModelle) {
        if (altesModell)
            altesModell->deleteLater();
    }
    return result;
}

void MainWindow::modelleAnlegen()
{
    herstellerModel = new HerstellerModel(tableHersteller);
    meldenBeiSchreibfehler(herstellerModel);
    tableHersteller->setModel(herstellerModel);
    tableHersteller->setItemDelegate(new EditableSqlQueryModelDelegate(herstellerModel));
    connect(herstellerModel, SIGNAL(geraeteHinzuaddiert()), this, SLOT(showGeraete()));
    // setModel() gives the view a new selection model, so this connection can only be made after
    // it and has to be repeated for every file. The same order holds for the other views below.
    connect(tableHersteller->selectionModel(), SIGNAL(currentRowChanged(QModelIndex,QModelIndex)),
            this, SLOT(slotHerstellerActivated(QModelIndex,QModelIndex)));

    geraeteModel = new GeraeteModel(tableGeraete);
    meldenBeiSchreibfehler(geraeteModel);
    tableGeraete->setModel(geraeteModel);
    tableGeraete->setItemDelegate(new EditableSqlQueryModelDelegate(geraeteModel));
    // Both this model and werteModel report to the same slot, which tells them apart by sender()
    // and passes the group on to the other one.
    connect(geraeteModel, SIGNAL(currentGroupChangedTo(QString)), this,
            SLOT(currentGroupChangedTo(QString)));
    connect(geraeteModel, SIGNAL(werteAktualisieren()), this, SLOT(showWerte()));
    connect(tableGeraete->selectionModel(), SIGNAL(currentRowChanged(QModelIndex,QModelIndex)),
            this, SLOT(slotGeraetActivated(QModelIndex)));

    werteModel = new WerteModel(tableAGWerte);
    meldenBeiSchreibfehler(werteModel);
    // Takes the ableitungen() of the appliance model made just above, so geraeteModel has to be
    // created first. openDataBase() hands the same source to the value form's model.
    werteModel->setAbleitungen(geraeteModel->ableitungen());
    tableAGWerte->setModel(werteModel);
    tableAGWerte->setItemDelegate(new EditableSqlQueryModelDelegate(werteModel));
    connect(werteModel, SIGNAL(currentGroupChangedTo(QString)), this,
            SLOT(currentGroupChangedTo(QString)));

    gruppenModel = new GruppenModel(this);
    meldenBeiSchreibfehler(gruppenModel);
    gruppenView->setModel(gruppenModel);
    connect(gruppenView->selectionModel(), SIGNAL(currentRowChanged(QModelIndex,QModelIndex)),
            this, SLOT(slotGruppeActivated(QModelIndex)));

    gruppenModel2 = new GruppenModel(this);
    meldenBeiSchreibfehler(gruppenModel2);
    gruppenView2->setModel(gruppenModel2);
    // Both group views lead to one slot and so to one gruppenFilter: whichever view changed its
    // current row last decides the group.
    connect(gruppenView2->selectionModel(), SIGNAL(currentRowChanged(QModelIndex,QModelIndex)),
            this, SLOT(slotGruppeActivated(QModelIndex)));
}

// Works for every model class with a fitting writeFailed signal and needs no common base for them;
// a class without the signal does not compile. The body stands in this source file, so the
// template can be used only here.
template<typename Model>
void MainWindow::meldenBeiSchreibfehler(Model *model)
{
    connect(model, &Model::writeFailed, this, &MainWindow::schreibfehlerMelden);
}

void MainWindow::updateMenueAufbauen(const QSqlDatabase &db, const QString &file)
{
    // Every open replaces the submenu of the one before, so no action is
    // left that works on a file that is no longer open.
    qDeleteAll(updateAktionen);
    updateAktionen.clear();
    delete updateMenue;
    updateMenue = nullptr;
    delete updateTrenner;
    updateTrenner = nullptr;

    Einstellungen *einstellungen = Einstellungen::instance();
    if (einstellungen->einzelHerstellerModus)
        return;

    updateTrenner = menuEinstellungen->addSeparator();
    updateMenue = menuEinstellungen->addMenu(tr("Hersteller Updates"));
    static const QRegularExpression keinWort(QStringLiteral("\\W+"),
                                             QRegularExpression::UseUnicodePropertiesOption);
    // The entries come from the ids that have an id range in the settings. An id without a record
    // in Hersteller yields no row and so no entry, and with an invalid connection the submenu
    // stays empty.
    const QList<int> herstellerIds = einstellungen->idBereichVon.keys();
    for (const int hrstId : herstellerIds) {
        QSqlQuery query(db);
        if (!db.isValid()
            || !query.exec(fillSql(QStringLiteral("Select Name From Hersteller Where ID=%1"),
                                   { QString::number(hrstId) })))
            continue;
        while (query.next()) {
            // Each run of characters that are no letters, digits or underscores becomes one
            // underscore: "Öfen & Herde" turns into "Öfen_Herde". The Unicode option is needed for
            // umlauts to count as letters.
            const QString name = query.value(0).toString().replace(keinWort, QStringLiteral("_"));
            auto *action = new QAction(tr("Update vom %1 einlesen").arg(name), this);
            // Path, id and name are captured by value, because the action runs long after this
            // loop and its variables have gone.
            connect(action, &QAction::triggered, this, [this, file, hrstId, name]() {
                herstellerUpdateEinlesen(file, hrstId, name);
            });
            updateMenue->addAction(action);
            updateAktionen.append(action);
        }
    }
}

void MainWindow::herstellerUpdateEinlesen(const QString &dbPfad, int hrstId, const QString &name)
{
    // The chooser starts in the folder of the open database. An empty answer means cancel, and
    // nothing has been touched by then.
    const QString quelle = updateDateiWaehlen(QFileInfo(dbPfad).absolutePath());
    if (quelle.isEmpty())
        return;
    HerstellerUpdate update(dbPfad, hrstId, name);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const bool geschrieben = update.einlesen(quelle);
    // Restored before the result is looked at; otherwise the warning would appear under the wait
    // cursor.
    QApplication::restoreOverrideCursor();
    if (!geschrieben)
        warnungZeigen(tr("Fehler"), update.fehler());
}

void MainWindow::addConnection()
{
    QSettings settings;
    // The path stored by an earlier choice goes before the one in the settings object, which only
    // serves as the default when the key is missing.
    QString path =
            settings.value(QStringLiteral("DBFile"), Einstellungen::instance()->dbDatei).toString();
    QSqlError error;
    if (!path.isEmpty())
        error = openDataBase(path);
    // With the product database open only the Sentrox file beside it failed:
    // the product file stays, no other is asked for.
    if (path.isEmpty() || !QSqlDatabase::contains(korvatVerbindung)) {
        // Cancelling here keeps the error of the first attempt, which is then reported below. If
        // there was no path to begin with, error is still empty and the function ends without a
        // message.
        path = datenbankWaehlen();
        if (!path.isEmpty()) {
            error = openDataBase(path);
            settings.setValue(QStringLiteral("DBFile"), path);
        }
    }
    if (error.type() == QSqlError::NoError)
        return;
    if (QSqlDatabase::contains(korvatVerbindung))
        warnungZeigen(tr("Datenbank Fehler"), error.text());
    else
        warnungZeigen(tr("Datenbank Fehler"),
                      tr("Datenbank konnte nicht geöffnet werden: ") + error.text());
}

void MainWindow::setEditierModus(MainWindow::EditierModus modus)
{
    struct Modus
    {
        QAbstractItemView::EditTriggers daten;
        int ziehen;
        QAbstractItemView::EditTriggers listen;
        const char *icon;
    };
    const QAbstractItemView::EditTriggers klick = QAbstractItemView::DoubleClicked
            | QAbstractItemView::SelectedClicked | QAbstractItemView::AnyKeyPressed;
    // 0 browse with drag and drop, 1 edit on a double click with drag and
    // drop, 2 edit on every trigger without dragging.
    const Modus modi[] = {
        { QAbstractItemView::NoEditTriggers, 3, QAbstractItemView::NoEditTriggers,
          ":/images/editclear0.png" },
        { klick, 3, klick, ":/images/editclear1.png" },
        { QAbstractItemView::AllEditTriggers, 0, klick, ":/images/editclear2.png" },
    };

    editierModus = modus;
    // The enum value is the index into modi, so the order of its rows is tied to the enum. A value
    // other than the two editing modes falls back to the browsing row and cannot read past the
    // array.
    const Modus &m = modi[modus == Bearbeiten || modus == SofortBearbeiten ? modus : Ansehen];
    tableGeraete->setEditTriggers(m.daten);
    tableAGWerte->setEditTriggers(m.daten);
    // Drag mode 3 allows dragging and dropping, 0 neither. The 500 ms are how long a selected cell
    // must be held before a drag starts, which keeps a plain click free for editing.
    tableGeraete->setDragMode(m.ziehen, 500);
    tableAGWerte->setDragMode(m.ziehen, 500);
    tableHersteller->setEditTriggers(m.listen);
    tableFRHersteller->setEditTriggers(m.listen);
    tableFRTypen->setEditTriggers(m.daten);
    tableBaustoffe->setEditTriggers(m.daten);
    actionEditiermodus->setIcon(QIcon(QString::fromLatin1(m.icon)));
}

void MainWindow::on_actionEditiermodus_triggered()
{
    // Goes round the three modes: 1 becomes 2, and 2 becomes (2 + 1) % 3 = 0.
    setEditierModus(EditierModus((editierModus + 1) % 3));
}

void MainWindow::on_toolButtonShowGruppen_clicked()
{
    if (gruppenView->isVisible()) {
        gruppenView->hide();
        // Clearing the current row empties the group filter and its marks.
        if (gruppenView->selectionModel())
            gruppenView->selectionModel()->clear();
        toolButtonShowGruppen->setText(QStringLiteral(">\n>\n>"));
    } else {
        gruppenView->show();
        toolButtonShowGruppen->setText(QStringLiteral("<\n<\n<"));
        // Dragging rows into a group needs a mode that drags.
        if (editierModus == SofortBearbeiten)
            setEditierModus(Ansehen);
    }
}

// ---- Pages and navigation ----

void MainWindow::listenBreiteAnpassen(QTableView *view)
{
    // Expects the id in column 0 and the name in column 1 as the only column left to see. The view
    // gets the width of the name, the row header and 25 pixels: 180 + 20 + 25 makes 225. Callers
    // that have just run a query load all rows first, so that names further down count too.
    view->hideColumn(0);
    view->resizeColumnsToContents();
    view->setFixedWidth(view->columnWidth(1) + view->verticalHeader()->width() + 25);
}

void MainWindow::showHersteller()
{
    Einstellungen *einstellungen = Einstellungen::instance();
    // The global search bar holds an SQL condition by design.
    const QString sql = einstellungen->filterAll.isEmpty()
            ? QStringLiteral("Select Id, Name from Hersteller where Tirso<>0 order by lower(Name)")
            : fillSql(QStringLiteral("SELECT Id, Name from Hersteller WHERE Tirso<>0 AND Id IN "
                                     "(SELECT DISTINCT HRSTID FROM Geraete INNER JOIN Werte ON "
                                     "Geraete.TirsoId=Werte.Geraet WHERE %1) ORDER BY lower(Name)"),
                      { einstellungen->filterAll });
    herstellerModel->setQuery(sql, korvatDb());
    // A failed condition keeps the old rows, so the current manufacturer
    // and what lies below it stay with them.
    if (einstellungen->sqlFehler)
        return;
    // SQLite does not tell how many rows a query has, so Qt's query model reads them in portions.
    // Without this loop a long list would end after the first portion.
    while (herstellerModel->canFetchMore())
        herstellerModel->fetchMore();
    listenBreiteAnpassen(tableHersteller);
    // With no row nothing becomes current and slotHerstellerActivated() is not called, so the
    // tables below have to be emptied from here.
    if (herstellerModel->rowCount() == 0) {
        einstellungen->herstellerId = -1;
        showGeraete();
        return;
    }
    // The new row 0 always reaches slotHerstellerActivated, which sets the
    // manufacturer; until then the one before stays, so that it can be kept
    // when the appliance query rejects the condition.
    tableHersteller->selectionModel()->setCurrentIndex(herstellerModel->index(0, 1),
                                                       QItemSelectionModel::Select);
}

void MainWindow::slotHerstellerActivated(const QModelIndex &current, const QModelIndex &previous)
{
    // Ignores a move to another column of the same row. Just after the list was filled there is no
    // previous index and its row is -1, so the new row 0 gets through.
    if (current.row() == previous.row())
        return;
    Einstellungen *einstellungen = Einstellungen::instance();
    const int vorher = einstellungen->herstellerId;
    einstellungen->herstellerId = zeilenId(current);
    // The appliances listed are still those of the manufacturer before, so
    // record operations keep acting for that one.
    if (!geraeteZeigen()) {
        einstellungen->herstellerId = vorher;
        return;
    }
    // A group belongs to the manufacturer left behind, so the filter is lifted in both models
    // before the new groups are listed. This happens only after the appliances were listed: a
    // rejected condition keeps the old group along with the old rows.
    gruppenFilter.clear();
    geraeteModel->setCurrentGroup(gruppenFilter);
    werteModel->setCurrentGroup(gruppenFilter);
    showGruppen();
}

void MainWindow::showGeraete()
{
    // Drops the result so that the function fits as a slot and as the refresh function of a
    // Spaltenmaske, both of which take a void member.
    geraeteZeigen();
}

// False means only that the query was rejected and the old rows are still shown; a missing model
// and an empty result both count as success. slotHerstellerActivated() needs the difference to
// decide whether the new manufacturer id may stay.
bool MainWindow::geraeteZeigen()
{
    if (!geraeteModel)
        return true;
    Einstellungen *einstellungen = Einstellungen::instance();
    geraeteModel->select();
    // A failed condition keeps the old rows, and with them the current
    // appliance and its values.
    if (einstellungen->sqlFehler)
        return false;
    // The two fixed key columns are hidden after each query, since a different column set can
    // rebuild the header. The first visible column is therefore 2, which is where the current
    // index is put below.
    tableGeraete->spaltenAendern([this]() {
        tableGeraete->hideColumn(0);
        tableGeraete->hideColumn(1);
    });
    einstellungen->nhfQuelleWerteId = -1;
    // Without an appliance no row change arrives, so the value table is brought up to date
    // directly, with -1 as the appliance.
    if (geraeteModel->rowCount() == 0) {
        einstellungen->geraetId = -1;
        showWerte();
        return true;
    }
    // The new row 0 always reaches slotGeraetActivated, which sets the
    // appliance; until then the one before stays, so that it can be kept
    // when the value query rejects the condition.
    tableGeraete->selectionModel()->setCurrentIndex(
            geraeteModel->index(0, 2),
            QItemSelectionModel::Clear | QItemSelectionModel::Select);
    return true;
}

void MainWindow::slotGeraetActivated(const QModelIndex &current)
{
    Einstellungen *einstellungen = Einstellungen::instance();
    const int vorher = einstellungen->geraetId;
    // Set before showWerte() so that the value query runs for the new appliance, and put back if
    // that query is rejected. The id and the values on display thus always belong together.
    einstellungen->geraetId = zeilenId(current);
    showWerte();
    // The values listed are still those of the appliance before.
    if (einstellungen->sqlFehler)
        einstellungen->geraetId = vorher;
}

void MainWindow::showWerte()
{
    if (!werteModel)
        return;
    // Leaves the error flag to the caller: slotGeraetActivated() reads it straight after this
    // call. The function is also a slot of the appliance model and must therefore not change the
    // current appliance itself.
    werteModel->select();
    tableAGWerte->spaltenAendern([this]() {
        tableAGWerte->hideColumn(0);
        tableAGWerte->hideColumn(1);
        tableAGWerte->resizeColumnsToContents();
    });
}

void MainWindow::showGruppen()
{
    // clear() on an item model removes the columns and header labels along with the rows, so both
    // are set again each time.
    gruppenModel->clear();
    gruppenModel->setColumnCount(1);
    gruppenModel->setHorizontalHeaderLabels({ tr("Gruppe") });
    QSqlQuery query(korvatDb());
    query.exec(fillSql(QStringLiteral(
                               "SELECT gruppen.bezeichnung, gruppen.werteid  FROM hersteller "
                               "INNER JOIN geraete ON hersteller.id=geraete.hrstid  INNER JOIN "
                               "werte ON geraete.tirsoid=werte.geraet  INNER JOIN gruppen ON "
                               "werte.werteid=gruppen.werteid  WHERE hersteller.id=%1"),
                       { QString::number(Einstellungen::instance()->herstellerId) }));
    // Collects the value ids by group name. The rows (A, 12), (B, 7), (A, 15) become A with
    // "12#15" and B with "7". The map is sorted by name, which also gives the order in the view,
    // and two groups of the same name merge into one.
    QMap<QString, QStringList> gruppen;
    while (query.next())
        gruppen[query.value(0).toString()].append(query.value(1).toString());
    for (auto it = gruppen.cbegin(); it != gruppen.cend(); ++it) {
        QString name = it.key();
        gruppenModel->gruppeHinzufuegen(name, it.value().join(QLatin1Char('#')), false);
    }
}

void MainWindow::slotGruppeActivated(const QModelIndex &current)
{
    // The text under Qt::UserRole is what both models take as their group. When the current row is
    // cleared, as on hiding the group view, the index is invalid and the empty text lifts the
    // filter.
    gruppenFilter = current.isValid() ? current.data(Qt::UserRole).toString() : QString();
    if (geraeteModel)
        geraeteModel->setCurrentGroup(gruppenFilter);
    if (werteModel)
        werteModel->setCurrentGroup(gruppenFilter);
}

void MainWindow::currentGroupChangedTo(const QString &group)
{
    GruppenView *view = nullptr;
    GruppenModel *model = nullptr;
    // Only a group view that can be seen takes the change, and the first one wins if both are
    // visible. With neither visible, or without a current group, there is no group to write to and
    // the change is dropped here.
    if (gruppenView->isVisible()) {
        view = gruppenView;
        model = gruppenModel;
    } else if (gruppenView2->isVisible()) {
        view = gruppenView2;
        model = gruppenModel2;
    } else {
        return;
    }
    const QModelIndex index = view->currentIndex();
    if (!index.isValid() || !model)
        return;
    gruppenFilter = group;
    // Only the other model is told, since the sender already has the new group. sender() is set
    // only while a signal is being delivered, so the group would reach neither model if this were
    // called as a plain function.
    if (sender() == geraeteModel)
        werteModel->setCurrentGroup(gruppenFilter);
    else if (sender() == werteModel)
        geraeteModel->setCurrentGroup(gruppenFilter);
    model->setGruppenWerte(index, group);
}

void MainWindow::on_actionKorvat_Datenbank_triggered()
{
    statusBar()->showMessage(korvatDb().databaseName());
    stackedWidget->setCurrentWidget(pageKorvat);
    // Must be set before the search bar is unchecked: that runs
    // on_actionSuchleisteAnzeigen_toggled(), which uses pageIndex to choose the bars to show and
    // the page to query again. Clearing the field first makes that query run without the old
    // condition. If the bar was closed already, no signal comes and the rows stay as they are.
    pageIndex = 0;
    lineEditFilterAll->clear();
    actionSuchleisteAnzeigen->setChecked(false);
}

// The page actions exclude each other, so choosing another page unchecks this one. That arrives
// here as false and hides the column set actions, which belong to this page alone.
void MainWindow::on_actionKorvat_Datenbank_toggled(bool on)
{
    actionWertemaske_anpassen->setVisible(on);
    actionGeraetemaske_anpassen->setVisible(on);
}

void MainWindow::on_actionSentrox_Datenbank_triggered()
{
    // Made on the first visit and again after an import, which sets both pointers to null. They
    // have to exist before the search bar is closed below, because closing it can already query
    // this page.
    if (!sentroxHerstellerModel) {
        sentroxHerstellerModel = new QSqlQueryModel(this);
        tableViewSentroxHersteller->setModel(sentroxHerstellerModel);
        connect(tableViewSentroxHersteller->selectionModel(),
                SIGNAL(currentRowChanged(QModelIndex,QModelIndex)), this,
                SLOT(slotSentroxHerstellerActivated(QModelIndex,QModelIndex)));
    }
    if (!sentroxGeraeteModel) {
        sentroxGeraeteModel = new QSqlQueryModel(this);
        tableViewSentroxGeraete->setModel(sentroxGeraeteModel);
    }
    stackedWidget->setCurrentWidget(pageSentrox);
    pageIndex = 1;
    statusBar()->showMessage(sentroxDb().databaseName());
    lineEditFilterAll->clear();
    actionSuchleisteAnzeigen->setChecked(false);
    showSentroxHersteller();
}

void MainWindow::showSentroxHersteller()
{
    Einstellungen *einstellungen = Einstellungen::instance();
    einstellungen->sqlFehler = false;
    if (!einstellungen->filterAll.isEmpty()) {
        // The global search bar holds an SQL condition by design.
        const QString sql = fillSql(
                QStringLiteral("SELECT hnr, hersteller FROM hersteller WHERE vonwas=1  AND "
                               "hersteller IN (SELECT DISTINCT Hersteller FROM Waermedb WHERE "
                               "%1) ORDER BY lower(hersteller) ASC;"),
                { einstellungen->filterAll });
        // Tries the typed condition on a separate query first, because a plain QSqlQueryModel
        // would lose its rows to a failed one. On an error the list stays, and the statement is
        // kept for the message of on_lineEditFilterAll_returnPressed().
        QSqlQuery probe(sentroxDb());
        if (!probe.exec(sql)) {
            einstellungen->sqlFehler = true;
            einstellungen->fehlerSql = sql;
            return;
        }
        sentroxHerstellerModel->setQuery(sql, sentroxDb());
    } else {
        sentroxHerstellerModel->setQuery(
                QStringLiteral("SELECT hnr, hersteller FROM hersteller WHERE vonwas=1 ORDER BY "
                               "lower(hersteller) ASC;"),
                sentroxDb());
    }
    while (sentroxHerstellerModel->canFetchMore())
        sentroxHerstellerModel->fetchMore();
    listenBreiteAnpassen(tableViewSentroxHersteller);
    // An empty list makes no row current, so slotSentroxHerstellerActivated() does not run and the
    // appliance list has to be replaced here.
    if (sentroxHerstellerModel->rowCount() == 0) {
        sentroxGeraeteModel->setQuery(
                QStringLiteral("Select * from Waermedb where Hersteller='' order by Typ"),
                sentroxDb());
        return;
    }
    tableViewSentroxHersteller->selectionModel()->setCurrentIndex(
            sentroxHerstellerModel->index(0, 1), QItemSelectionModel::Select);
}

void MainWindow::slotSentroxHerstellerActivated(const QModelIndex &current,
                                                const QModelIndex &previous)
{
    Einstellungen *einstellungen = Einstellungen::instance();
    einstellungen->sqlFehler = false;
    if (current.row() == previous.row())
        return;
    // The Sentrox appliances refer to their manufacturer by name and not by number, so column 1 is
    // read. The name goes into the statement quoted, while the condition from the search bar goes
    // in as typed.
    const QString name = current.sibling(current.row(), 1).data().toString();
    if (!einstellungen->filterAll.isEmpty()) {
        const QString sql = fillSql(
                QStringLiteral("Select * from Waermedb where Hersteller=%1 and %2 order by Typ"),
                { sqlQuote(name), einstellungen->filterAll });
        QSqlQuery probe(sentroxDb());
        if (!probe.exec(sql)) {
            // The flag survives until the search started from the bar is finished, so a condition
            // that suits the manufacturer query but not this one is reported too.
            einstellungen->sqlFehler = true;
            einstellungen->fehlerSql = sql;
            return;
        }
        sentroxGeraeteModel->setQuery(sql, sentroxDb());
    } else {
        sentroxGeraeteModel->setQuery(
                fillSql(QStringLiteral("Select * from Waermedb where Hersteller=%1 order by Typ"),
                        { sqlQuote(name) }),
                sentroxDb());
    }
}

void MainWindow::on_actionFeuerraume_Datenbank_triggered()
{
    // Created once and kept for later visits. The connection follows setModel(), which is what
    // gives the view the selection model it listens to.
    if (!frHerstellerModel) {
        frHerstellerModel = new HerstellerModel(tableFRHersteller);
        meldenBeiSchreibfehler(frHerstellerModel);
        tableFRHersteller->setModel(frHerstellerModel);
        tableFRHersteller->setItemDelegate(new EditableSqlQueryModelDelegate(frHerstellerModel));
        connect(tableFRHersteller->selectionModel(),
                SIGNAL(currentRowChanged(QModelIndex,QModelIndex)), this,
                SLOT(slotFRHerstellerActivated(QModelIndex,QModelIndex)));
    }
    if (!feuerraumModel) {
        feuerraumModel = new FeuerraumModel(tableFRTypen);
        meldenBeiSchreibfehler(feuerraumModel);
        tableFRTypen->setModel(feuerraumModel);
        tableFRTypen->setItemDelegate(new EditableSqlQueryModelDelegate(feuerraumModel));
    }
    stackedWidget->setCurrentWidget(pageFeuerraume);
    pageIndex = 2;
    statusBar()->showMessage(korvatDb().databaseName());
    lineEditFilterAll->clear();
    actionSuchleisteAnzeigen->setChecked(false);
    showFRHersteller();
}

void MainWindow::showFRHersteller()
{
    Einstellungen *einstellungen = Einstellungen::instance();
    const QString sql = einstellungen->filterAll.isEmpty()
            ? QStringLiteral("SELECT Id, Name FROM Hersteller WHERE Tirso<>0 AND Id IN (SELECT "
                             "HrstId FROM Gkostand) ORDER BY lower(Name)")
            : fillSql(QStringLiteral("SELECT Id, Name FROM Hersteller WHERE Tirso<>0 AND Id IN "
                                     "(SELECT HrstId FROM Gkostand WHERE %1) ORDER BY lower(Name)"),
                      { einstellungen->filterAll });
    frHerstellerModel->setQuery(sql, korvatDb());
    while (frHerstellerModel->canFetchMore())
        frHerstellerModel->fetchMore();
    listenBreiteAnpassen(tableFRHersteller);
    // Reset before a row is chosen. If the list is empty, the query for -1 finds no combustion
    // chambers, and those of the manufacturer shown before disappear.
    einstellungen->frHerstellerId = -1;
    if (frHerstellerModel->rowCount() == 0) {
        showFeuerraeume();
        return;
    }
    tableFRHersteller->selectionModel()->setCurrentIndex(frHerstellerModel->index(0, 1),
                                                         QItemSelectionModel::Select);
}

void MainWindow::slotFRHerstellerActivated(const QModelIndex &current,
                                           const QModelIndex &previous)
{
    if (current.row() == previous.row())
        return;
    // The id has to be stored first, since showFeuerraeume() takes it from the settings and has no
    // parameter for it.
    Einstellungen::instance()->frHerstellerId = zeilenId(current);
    showFeuerraeume();
}

void MainWindow::showFeuerraeume()
{
    Einstellungen *einstellungen = Einstellungen::instance();
    const QString id = QString::number(einstellungen->frHerstellerId);
    const QString sql = einstellungen->filterAll.isEmpty()
            ? fillSql(QStringLiteral("Select * from Gkostand where HrstId=%1 order by Typ"), { id })
            : fillSql(QStringLiteral("Select * from Gkostand where HrstId=%1 and %2 order by Typ"),
                      { id, einstellungen->filterAll });
    feuerraumModel->setQuery(sql, korvatDb());
    tableFRTypen->hideColumn(0);
    tableFRTypen->hideColumn(1);
    tableFRTypen->hideColumn(2);
    tableFRTypen->resizeColumnsToContents();
}

void MainWindow::on_actionBaustoffe_Datenbank_triggered()
{
    if (!baustoffeModel) {
        baustoffeModel = new BaustoffeModel(tableBaustoffe);
        meldenBeiSchreibfehler(baustoffeModel);
        tableBaustoffe->setModel(baustoffeModel);
        tableBaustoffe->setItemDelegate(new EditableSqlQueryModelDelegate(baustoffeModel));
    }
    stackedWidget->setCurrentWidget(pageBaustoffe);
    // Index 3 has no case of its own in seiteAktualisieren(), so closing the search bar queries
    // nothing here. The list is read below on every visit instead.
    pageIndex = 3;
    statusBar()->showMessage(korvatDb().databaseName());
    lineEditFilterAll->clear();
    actionSuchleisteAnzeigen->setChecked(false);
    // The global search does not apply to the building materials.
    baustoffeModel->setQuery(QStringLiteral("Select * from Baustoffe order by Bezeichnung"),
                             korvatDb());
    tableBaustoffe->hideColumn(0);
    tableBaustoffe->hideColumn(1);
    tableBaustoffe->resizeColumnsToContents();
}

void MainWindow::slotGliedActivated(const QModelIndex &index)
{
    // With no valid index the id becomes -1, and the appliances are listed again in either case.
    Einstellungen::instance()->gliedId = index.isValid() ? index.data(Qt::UserRole).toInt() : -1;
    showGeraete();
}

void MainWindow::headerHerstellerClicked(int section)
{
    hHeaderSectionClicked(tableHersteller, section);
}

void MainWindow::hHeaderSectionClicked(QTableView *view, int section)
{
    QHeaderView *header = view->horizontalHeader();
    // Compares with the indicator as the last click left it, so this must come before the
    // indicator is set. A first click on column 3 sorts descending, the second ascending, the
    // third descending again; a click on column 5 then starts with descending.
    const Qt::SortOrder order = header->isSortIndicatorShown()
                    && header->sortIndicatorSection() == section
                    && header->sortIndicatorOrder() == Qt::DescendingOrder
            ? Qt::AscendingOrder
            : Qt::DescendingOrder;
    if (view->model())
        view->model()->sort(section, order);
    header->setSortIndicatorShown(true);
    header->setSortIndicator(section, order);
    view->resizeRowsToContents();
    view->resizeColumnsToContents();
}

// ---- Search bars and search-term lists ----

namespace {

// Menus read "&" as a shortcut mark; a term or set name is shown as typed.
QString menueText(const QString &text)
{
    QString ohneKuerzel = text;
    return ohneKuerzel.replace(QLatin1Char('&'), QStringLiteral("&&"));
}

// Object names by which suchfeldKontextmenue() finds its own entries again. The visible texts are
// translated and cannot serve for that.
const QString suchbegriffLoeschenName = QStringLiteral("suchbegriffLoeschen");
const QString suchbegriffListeName = QStringLiteral("suchbegriffListe");

} // namespace

void MainWindow::suchfeldTextGeaendert(QString &filter, QWidget *leerenKnopf, const QString &text)
{
    // The filter is a reference into the settings, so each keystroke is stored at once while the
    // query waits for Return. Text of blanks only counts as no filter and leaves the button
    // disabled.
    filter = text.trimmed();
    leerenKnopf->setEnabled(!filter.isEmpty());
}

void MainWindow::suchbegriffMerken(QStringList &begriffe, QStringListModel *model,
                                   const QString &begriff)
{
    // An empty term is not remembered, so the handlers may call this without checking the field
    // first. The settings list and the completer's copy are brought up to date together.
    if (begriff.isEmpty())
        return;
    Suchbegriffe::merken(begriffe, begriff);
    model->setStringList(begriffe);
}

void MainWindow::on_lineEditFilterGeraete_textChanged(const QString &text)
{
    suchfeldTextGeaendert(Einstellungen::instance()->filterGeraete,
                          toolButtonFilterGeraete, text);
}

void MainWindow::on_lineEditFilterWerte_textChanged(const QString &text)
{
    suchfeldTextGeaendert(Einstellungen::instance()->filterWerte,
                          toolButtonFilterWerte, text);
}

void MainWindow::on_lineEditFilterAll_textChanged(const QString &text)
{
    suchfeldTextGeaendert(Einstellungen::instance()->filterAll,
                          toolButtonFilterAll, text);
}

void MainWindow::on_lineEditFilterAll_returnPressed()
{
    Einstellungen *einstellungen = Einstellungen::instance();
    if (!einstellungen->filterAll.isEmpty()) {
        // The Korvat page is searched by the global condition alone.
        if (pageIndex == 0) {
            // Clearing the fields sends textChanged, which empties both filters in the settings
            // before the page is queried below.
            lineEditFilterGeraete->clear();
            lineEditFilterWerte->clear();
        }
        suchbegriffMerken(einstellungen->suchBegriffeAll, suchBegriffeAllModel,
                          einstellungen->filterAll);
    }
    // Cleared first so that a failure left over from an earlier query is not reported as one of
    // this search. The queries below set the flag again if the condition is rejected.
    einstellungen->sqlFehler = false;
    seiteAktualisieren();
    if (einstellungen->sqlFehler)
        hinweisZeigen(tr("Fehler"),
                      tr("Abfrage '%1' ist fehlerhaft!").arg(einstellungen->fehlerSql));
}

void MainWindow::seiteAktualisieren()
{
    // The checks for null matter because the search bar can be used before a database is open or a
    // page has made its models. Only the manufacturer list is refreshed; the lists below follow
    // through its new current row.
    switch (pageIndex) {
    case 0:
        if (herstellerModel)
            showHersteller();
        break;
    case 1:
        if (sentroxHerstellerModel)
            showSentroxHersteller();
        break;
    case 2:
        if (frHerstellerModel)
            showFRHersteller();
        break;
    default:
        // The building materials take no search.
        break;
    }
}

void MainWindow::on_lineEditFilterGeraete_returnPressed()
{
    Einstellungen *einstellungen = Einstellungen::instance();
    suchbegriffMerken(einstellungen->suchBegriffeGeraete, suchBegriffeGeraeteModel,
                      einstellungen->filterGeraete);
    // The filter is already in the settings through textChanged, so nothing has to be passed
    // along.
    showGeraete();
}

void MainWindow::on_lineEditFilterWerte_returnPressed()
{
    Einstellungen *einstellungen = Einstellungen::instance();
    suchbegriffMerken(einstellungen->suchBegriffeWerte, suchBegriffeWerteModel,
                      einstellungen->filterWerte);
    // The appliance query narrows by the value text too.
    showGeraete();
}

void MainWindow::on_toolButtonFilterAll_clicked()
{
    lineEditFilterAll->clear();
    // clear() sends textChanged but not returnPressed, so the search has to be started by hand.
    // With an empty filter it remembers no term and only lifts the condition.
    on_lineEditFilterAll_returnPressed();
}

void MainWindow::on_toolButtonFilterGeraete_clicked()
{
    lineEditFilterGeraete->clear();
    on_lineEditFilterGeraete_returnPressed();
}

void MainWindow::on_toolButtonFilterWerte_clicked()
{
    lineEditFilterWerte->clear();
    // Goes straight to the appliances, as the empty term would not be remembered anyway. They are
    // queried and not just the values, because the value text narrows both lists.
    showGeraete();
}

void MainWindow::on_actionSuchleisteAnzeigen_toggled(bool on)
{
    // The global bar takes the place of the two bars of the Korvat page. Opening it queries only
    // if a condition is already there; closing it always queries, so that rows the condition had
    // hidden come back. The two bars return only on page 0.
    if (on) {
        actionSuchleisteAnzeigen->setText(tr("Suchleiste verstecken"));
        suchleiste->show();
        suchleisteGeraete->hide();
        suchleisteWerte->hide();
        if (!Einstellungen::instance()->filterAll.isEmpty())
            on_lineEditFilterAll_returnPressed();
    } else {
        actionSuchleisteAnzeigen->setText(tr("Suchleiste anzeigen"));
        suchleiste->hide();
        if (pageIndex == 0) {
            suchleisteGeraete->show();
            suchleisteWerte->show();
        }
        lineEditFilterAll->clear();
        on_lineEditFilterAll_returnPressed();
    }
}

QMenu *MainWindow::suchfeldMenue(QLineEdit *feld, const QStringList &begriffe) const
{
    QMenu *menu = feld->createStandardContextMenu();
    // From here on erster is the new separator above the standard entries, and everything inserted
    // before it lands at the top of the menu. If the standard menu is empty it stays null, and the
    // insertions simply append.
    QAction *erster = menu->actions().isEmpty() ? nullptr : menu->actions().first();
    if (erster)
        erster = menu->insertSeparator(erster);

    auto *liste = new QMenu(tr("Suchbegriffliste"), menu);
    liste->setObjectName(suchbegriffListeName);
    // The term itself is kept as data, because the visible text has its "&" doubled: "A & B" is
    // shown through "A && B", and the doubled form must not end up in the search field.
    for (const QString &begriff : begriffe)
        liste->addAction(menueText(begriff))->setData(begriff);
    menu->insertMenu(erster, liste);

    if (begriffe.contains(feld->text())) {
        auto *loeschen = new QAction(tr("Von der Suchbegriffliste löschen"), menu);
        loeschen->setObjectName(suchbegriffLoeschenName);
        menu->insertAction(erster, loeschen);
    }
    return menu;
}

bool MainWindow::suchfeldKontextmenue(QLineEdit *feld, QStringList &begriffe, const QPoint &pos)
{
    // The standard menu belongs to whoever asked for it, so it is held here and deleted on return,
    // together with the submenu and the delete entry. The chosen action is usable only until then.
    const std::unique_ptr<QMenu> menu(suchfeldMenue(feld, begriffe));
    // Kept from before the menu runs, because standard entries such as paste or cut change the
    // field on their own while it is open.
    const QString alterText = feld->text();
    const QAction *gewaehlt = menueAusfuehren(menu.get(), feld->mapToGlobal(pos));
    if (gewaehlt) {
        const QMenu *liste = menu->findChild<QMenu *>(suchbegriffListeName);
        if (gewaehlt->objectName() == suchbegriffLoeschenName) {
            Suchbegriffe::entfernen(begriffe, alterText);
            // Makes sure that the chosen action comes from the term list, so that a standard
            // entry, which has already done its work, does not overwrite the field with its data.
            feld->clear();
        } else if (liste && liste->actions().contains(const_cast<QAction *>(gewaehlt))
                   && begriffe.contains(gewaehlt->data().toString())) {
            feld->setText(gewaehlt->data().toString());
        }
    }
    // Tells whether the text differs from before, no matter which entry did it. Pasting a term
    // therefore starts a search just as choosing one from the list does, while copying starts
    // none.
    return feld->text() != alterText;
}

void MainWindow::on_lineEditFilterAll_customContextMenuRequested(const QPoint &pos)
{
    if (suchfeldKontextmenue(lineEditFilterAll, Einstellungen::instance()->suchBegriffeAll, pos))
        on_lineEditFilterAll_returnPressed();
}

void MainWindow::on_lineEditFilterGeraete_customContextMenuRequested(const QPoint &pos)
{
    if (suchfeldKontextmenue(lineEditFilterGeraete,
                             Einstellungen::instance()->suchBegriffeGeraete, pos))
        on_lineEditFilterGeraete_returnPressed();
}

void MainWindow::on_lineEditFilterWerte_customContextMenuRequested(const QPoint &pos)
{
    if (suchfeldKontextmenue(lineEditFilterWerte, Einstellungen::instance()->suchBegriffeWerte,
                             pos))
        on_lineEditFilterWerte_returnPressed();
}

// ---- Column sets ----

MainWindow::Spaltenmaske MainWindow::geraeteMaske()
{
    // Collects all in which the appliance columns differ from the value columns, so that the menu
    // and the dialog need only one implementation. The pointers lead into the settings, so a
    // change made through the struct takes effect there. The two fixed fields are the columns
    // geraeteZeigen() hides.
    Einstellungen *e = Einstellungen::instance();
    return { actionGeraetemaske_anpassen,
             QStringLiteral("Geraete"),
             { QStringLiteral("TIRSOID"), QStringLiteral("HRSTID") },
             &e->geraeteFelder,
             &e->geraeteFelderList,
             QStringLiteral("geraeteFelder"),
             QStringLiteral("geraeteFelderList"),
             &MainWindow::showGeraete };
}

MainWindow::Spaltenmaske MainWindow::werteMaske()
{
    Einstellungen *e = Einstellungen::instance();
    return { actionWertemaske_anpassen,
             QStringLiteral("Werte"),
             { QStringLiteral("WERTEID"), QStringLiteral("GERAET") },
             &e->werteFelder,
             &e->werteFelderList,
             QStringLiteral("werteFelder"),
             QStringLiteral("werteFelderList"),
             &MainWindow::showWerte };
}

QMenu *MainWindow::spaltensetMenue(QAction *anpassen, const QStringList &sets,
                                   const QString &aktuelleFelder)
{
    // The caller has to delete the menu. Adding an existing action does not hand it over, so the
    // window's customise action survives the menu, whereas the entries made here go with it.
    auto *menu = new QMenu;
    menu->addAction(anpassen);
    if (!sets.isEmpty())
        menu->addSeparator();
    for (const QString &set : sets) {
        QAction *eintrag = menu->addAction(menueText(Spaltensets::name(set)));
        // The data holds the column list that spaltensetWaehlen() puts to use; the visible text is
        // only the name of the set.
        eintrag->setData(Spaltensets::definition(set));
        eintrag->setToolTip(Spaltensets::definition(set));
        if (Spaltensets::istAktuell(set, aktuelleFelder))
            eintrag->setIcon(QIcon(QStringLiteral(":/images/endturn.png")));
    }
    return menu;
}

void MainWindow::spaltensetWaehlen(const Spaltenmaske &maske)
{
    const std::unique_ptr<QMenu> menu(
            spaltensetMenue(maske.anpassen, *maske.sets, *maske.aktuelleFelder));
    // The customise action runs its own slot when it is chosen.
    const QAction *gewaehlt = menueAusfuehren(menu.get(), QCursor::pos());
    if (!gewaehlt || gewaehlt == maske.anpassen)
        return;
    // A stored set that does not begin with the record id would make edits
    // write into other records.
    const QString felder =
            Einstellungen::mitFestenSpalten(gewaehlt->data().toString(), maske.festeFelder);
    // Compared only after the fixed columns have been put in, so that a stored set which merely
    // lacked them is recognised as the current one and causes no query.
    if (felder == *maske.aktuelleFelder)
        return;
    *maske.aktuelleFelder = felder;
    // Saved at once and not at the end of the program, under the key for the current columns. The
    // refresh comes after the new list is in the settings, since the query is built from it.
    QSettings().setValue(maske.felderSchluessel, felder);
    (this->*maske.aktualisieren)();
}

void MainWindow::spaltensetsAnpassen(const Spaltenmaske &maske)
{
    // The dialog gets pointers to the live column list and sets, so after it was accepted the
    // result is already in place. What remains is to save both and to query the table again.
    dlgViewCustomise dialog(maske.tabelle, maske.aktuelleFelder, maske.sets, maske.festeFelder,
                            nullptr);
    dialog.setWindowTitle(maske.anpassen->iconText());
    if (spaltensetDialogAusfuehren(&dialog) != QDialog::Accepted)
        return;
    QSettings settings;
    settings.setValue(maske.felderSchluessel, *maske.aktuelleFelder);
    settings.setValue(maske.setsSchluessel, *maske.sets);
    (this->*maske.aktualisieren)();
}

void MainWindow::geraetemaskeContextMenuRequested()
{
    spaltensetWaehlen(geraeteMaske());
}

void MainWindow::wertemaskeContextMenuRequested()
{
    spaltensetWaehlen(werteMaske());
}

void MainWindow::on_actionGeraetemaske_anpassen_triggered()
{
    spaltensetsAnpassen(geraeteMaske());
}

void MainWindow::on_actionWertemaske_anpassen_triggered()
{
    spaltensetsAnpassen(werteMaske());
}

// ---- Record forms ----

MainWindow::Datensatzformular MainWindow::geraeteFormular()
{
    // Describes the appliance form for the code shared with the value form. The flag and the
    // column list refer to members of the window, which lets datensatzformularZeigen() update them
    // through a const struct. In the statement, %1 takes the columns and %2 the record id.
    return { geraeteModel,
             geraeteFormModel,
             [this](const QString &statement) { geraeteFormModel->setQuery(statement, korvatDb()); },
             Einstellungen::instance()->geraeteFelderList,
             QStringLiteral("SELECT %1 from geraete WHERE tirsoid=%2"),
             geraeteMapper,
             geraeteFormGebaut,
             geraeteFormFelder,
             gridLayoutGeraeteForm,
             pageGeraeteForm };
}

MainWindow::Datensatzformular MainWindow::werteFormular()
{
    return { werteModel,
             werteFormModel,
             [this](const QString &statement) { werteFormModel->setQuery(statement, korvatDb()); },
             Einstellungen::instance()->werteFelderList,
             QStringLiteral("SELECT %1 from werte WHERE werteid=%2"),
             werteMapper,
             werteFormGebaut,
             werteFormFelder,
             gridLayoutWerteForm,
             pageWerteForm };
}

void MainWindow::rowHeaderGeraeteClicked(int row)
{
    datensatzformularZeigen(geraeteFormular(), row);
}

void MainWindow::rowHeaderAGWerteClicked(int row)
{
    datensatzformularZeigen(werteFormular(), row);
}

void MainWindow::datensatzformularZeigen(const Datensatzformular &formular, int row)
{
    const EditableSqlQueryModel *tabelle = formular.tabelle;
    // The row for a new record has no id yet, so there is nothing a form could load. The range
    // check also covers a click on a header whose model has changed meanwhile.
    if (!tabelle || !formular.formModel || row < 0 || row >= tabelle->rowCount()
        || tabelle->isNewRecordRow(row))
        return;
    const QString spalten = Spaltensets::formFelder(formular.spaltenSets);
    const int id = zeilenId(tabelle->index(row, 0));
    // Has to run before the form is built, because formularRasterFuellen() takes the names and the
    // first row from the model that is filled here.
    formular.abfragen(fillSql(formular.statement, { spalten, QString::number(id) }));

    // The editors are kept from one record to the next and built anew only when the columns differ
    // or openDataBase() has emptied the form. For the next row with the same columns, only the
    // data changes.
    if (!formular.gebaut || formular.felder != spalten) {
        formularLeeren(formular.raster, formular.mapper, formular.gebaut);
        formular.gebaut = true;
        formular.felder = spalten;
        formularRasterFuellen(formular.raster, formular.mapper, formular.formModel);
    }
    // Labels narrow, editors wide.
    for (int spalte = 0; spalte < formular.raster->columnCount(); ++spalte)
        formular.raster->setColumnStretch(spalte, spalte % 2 == 0 ? 1 : 2);

    // The query delivers the one record with this id, so the first row is the one to load into the
    // mapped editors. This comes after the mappings have been made.
    formular.mapper->toFirst();
    stackedWidget->setCurrentWidget(formular.seite);
}

void MainWindow::formularLeeren(QGridLayout *raster, QDataWidgetMapper *mapper, bool &gebaut)
{
    // Without mappings an editor that loses its focus while it goes writes nothing.
    mapper->clearMapping();
    // Takes the first item until none is left. A layout item does not own its widget, so the
    // widget is deleted first and the item after it; labels go the same way as editors.
    while (QLayoutItem *item = raster->takeAt(0)) {
        delete item->widget();
        delete item;
    }
    gebaut = false;
}

void MainWindow::on_pbGeraeteShowTable_clicked()
{
    stackedWidget->setCurrentWidget(pageKorvat);
}

void MainWindow::on_pbWerteShowTable_clicked()
{
    stackedWidget->setCurrentWidget(pageKorvat);
    // The form writes through a model of its own, so the value table has to be queried again to
    // show what was changed there.
    showWerte();
}

// ---- Window actions ----

void MainWindow::on_actionSicherungErstellen_triggered()
{
    const QString datenbank = korvatDb().databaseName();
    QString vorschlag = DatenbankSicherung::vorschlag(datenbank, QDate::currentDate());
    // Asks again as long as another file name could help. A cancelled chooser, a finished backup
    // and a failed one end the loop. When the target is the open database or cannot be removed,
    // break leaves only the switch, and the name just chosen becomes the next proposal.
    for (;;) {
        const QString ziel = sicherungsZielWaehlen(vorschlag);
        if (ziel.isEmpty())
            return;
        QString fehler;
        switch (DatenbankSicherung::erstellen(datenbank, ziel, &fehler)) {
        case DatenbankSicherung::Erstellt:
            return;
        case DatenbankSicherung::ZielIstDatenbank:
            warnungZeigen(tr("Sicherung erstellen"),
                          tr("Die Datei <b>%1</b> ist die geöffnete Datenbank selbst.<br>Bitte "
                             "einen anderen Namen für die Sicherung wählen.")
                                  .arg(ziel));
            break;
        case DatenbankSicherung::ZielNichtLoeschbar:
            hinweisZeigen(tr("Löschen"),
                          tr("Datei <b>%1</b> konnte nicht gelöscht werden!").arg(ziel));
            break;
        case DatenbankSicherung::Fehlgeschlagen:
            warnungZeigen(tr("Sicherung erstellen"),
                          tr("Die Sicherung <b>%1</b> konnte nicht erstellt werden:<br>%2")
                                  .arg(ziel, fehler));
            return;
        }
        vorschlag = ziel;
    }
}

void MainWindow::on_actionUpdate_vorbereiten_triggered()
{
    // A missing journal or an archive that cannot be written end it silently.
    JournalArchiv::packen(Einstellungen::instance()->dbDatei);
}

void MainWindow::on_actionSchrift_triggered()
{
    QFont schrift = QApplication::font();
    if (!schriftWaehlen(schrift))
        return;
    QApplication::setFont(schrift);
    // Stored as the text form of the font, which the constructor parses at the next start. The
    // manufacturer list has a fixed width, so it has to be measured again with the new font.
    QSettings().setValue(QStringLiteral("Font"), schrift.toString());
    listenBreiteAnpassen(tableHersteller);
}

void MainWindow::altGeraeteTextSetzen()
{
    // The text names what the next trigger does.
    actionAltGeraeteAnzeigen->setText(Einstellungen::instance()->altGeraeteAnzeigen
                                              ? tr("Alte Feuerst. verstecken")
                                              : tr("Alte Feuerst. anzeigen"));
}

void MainWindow::on_actionAltGeraeteAnzeigen_triggered()
{
    Einstellungen *einstellungen = Einstellungen::instance();
    einstellungen->altGeraeteAnzeigen = !einstellungen->altGeraeteAnzeigen;
    // Must follow the change of the flag, because the text is worked out from it and names the
    // opposite of the present state.
    altGeraeteTextSetzen();
    showGeraete();
}

// The import drops and creates the tables the Sentrox page reads, so the
// page lets its models go first and makes them anew from the new tables.
void MainWindow::on_actionSentrox_Datenbanken_importieren_triggered()
{
    for (QTableView *view : { tableViewSentroxHersteller, tableViewSentroxGeraete }) {
        // Fetched before the model is taken away, since afterwards the view no longer refers to
        // it. Qt does not delete the old selection model on setModel(). If the page was never
        // opened the pointer may be null, which delete accepts.
        QItemSelectionModel *auswahl = view->selectionModel();
        view->setModel(nullptr);
        delete auswahl;
    }
    // A model keeps its query open, and SQLite refuses to drop a table that a statement is still
    // reading. The pointers become null so that the page handler called below makes new models; it
    // also brings the Sentrox page to the front.
    delete sentroxHerstellerModel;
    sentroxHerstellerModel = nullptr;
    delete sentroxGeraeteModel;
    sentroxGeraeteModel = nullptr;
    importDialogAusfuehren();
    on_actionSentrox_Datenbank_triggered();
}

// ---- DINplus marking ----

void MainWindow::headerGeraeteClicked(int section)
{
    if (!geraeteModel || !werteModel || section < 0 || section != geraeteModel->dinplusColumn())
        return;
    // The new state is worked out once and handed to all three calls, so the header mark, the
    // values shown and the other appliances cannot drift apart.
    const bool an = !geraeteModel->isDinplusMarkAll();
    geraeteModel->setDinplusMarkAll(an);
    // The shown values through their model, the other appliances' in the database.
    werteModel->setDinplusAll(an);
    DinplusMarkierung::geraeteSetzen(geraeteModel, tableGeraete->currentIndex().row(), an,
                                     Einstellungen::instance()->filterWerte);
}

void MainWindow::headerAGWerteClicked(int section)
{
    if (!werteModel || !geraeteModel || section < 0 || section != werteModel->dinplusColumn())
        return;
    werteModel->setDinplusAll(!werteModel->isDinplusAll());
    // Read back from the value model after the switch and not taken from the state asked for. With
    // five values, all five marked give 2, three give 1 and none gives 0. The result goes to the
    // current appliance, the one whose values are shown, and is dropped if there is none.
    const int marke = werteModel->isDinplusAll() ? 2 : werteModel->isDinplusAny() ? 1 : 0;
    const int geraet = tableGeraete->currentIndex().row();
    if (geraet >= 0)
        geraeteModel->setDinplusMark(geraet, marke);
}

void MainWindow::updateDinplusCheckStates()
{
    if (!geraeteModel)
        return;
    const QString suchtext = Einstellungen::instance()->filterWerte;
    // Goes through the rows of the query itself and works out each mark from the database and the
    // value filter. The marks depend on that filter, so they hold only for the text it has now.
    const int zeilen = geraeteModel->queryRowCount();
    for (int zeile = 0; zeile < zeilen; ++zeile) {
        const int id = zeilenId(geraeteModel->index(zeile, 0));
        geraeteModel->setDinplusMark(zeile, DinplusMarkierung::geraetMarke(korvatDb(), id, suchtext));
    }
}
