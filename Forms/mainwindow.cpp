#include "mainwindow.h"

#include "baustoffemodel.h"
#include "dragtableview.h"
#include "editablesqlquerymodeldelegate.h"
#include "editablesqlquerymodelformdelegate.h"
#include "einstellungen.h"
#include "feuerraummodel.h"
#include "geraetemodel.h"
#include "gruppenmodel.h"
#include "gruppenview.h"
#include "herstellermodel.h"
#include "sqltext.h"
#include "wertemodel.h"

#include <QActionGroup>
#include <QApplication>
#include <QCompleter>
#include <QDataWidgetMapper>
#include <QFileDialog>
#include <QFileInfo>
#include <QFont>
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

namespace {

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
    QStringList fehlend = { QStringLiteral("Hersteller"), QStringLiteral("Geraete"),
                            QStringLiteral("Werte") };
    QSqlQuery probe(QSqlDatabase::database(korvatVerbindung, false));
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
    return index.sibling(index.row(), 0).data(Qt::DisplayRole).toInt();
}

} // namespace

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

    datenbankWaehlen = [this]() {
        return QFileDialog::getOpenFileName(this, tr("Auswahl KORVAT Datenbank"),
                                            QStringLiteral("."));
    };
    warnungZeigen = [this](const QString &titel, const QString &text) {
        QMessageBox::warning(this, titel, text, QMessageBox::Ok);
    };

    gruppenView->hide();
    setEditierModus(Bearbeiten);

    connect(tableGeraete->horizontalHeader(), SIGNAL(sectionClicked(int)), this,
            SLOT(headerGeraeteClicked(int)));
    connect(tableGeraete->verticalHeader(), SIGNAL(sectionClicked(int)), this,
            SLOT(rowHeaderGeraeteClicked(int)));
    connect(tableAGWerte->horizontalHeader(), SIGNAL(sectionClicked(int)), this,
            SLOT(headerAGWerteClicked(int)));
    connect(tableAGWerte->verticalHeader(), SIGNAL(sectionClicked(int)), this,
            SLOT(rowHeaderAGWerteClicked(int)));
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
        auto *completer = new QCompleter(*suchfeld.model, this);
        completer->setCompletionMode(QCompleter::PopupCompletion);
        completer->setCaseSensitivity(Qt::CaseInsensitive);
        suchfeld.feld->setCompleter(completer);
        connect(completer, SIGNAL(activated(QString)), this, suchfeld.suche);
    }

    actionUpdate_vorbereiten->setVisible(false);
    actionAltGeraeteAnzeigen->setText(einstellungen->altGeraeteAnzeigen
                                              ? tr("Alte Feuerst. verstecken")
                                              : tr("Alte Feuerst. anzeigen"));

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
    modelleAnlegen();

    gliederView->hide();
    einstellungen->geraetId = -1;

    updateMenueAufbauen(db, file);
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
        QSettings settings;
        spaltenBreitenSetzen(tableGeraete,
                             settings.value(QStringLiteral("tableGeraeteSS")).toList());
        spaltenBreitenSetzen(tableAGWerte,
                             settings.value(QStringLiteral("tableAGWerteSS")).toList());
    }

    // The record forms: queried only when a record is opened in them.
    geraeteFormModel = new GeraeteModel(this);
    meldenBeiSchreibfehler(geraeteFormModel);
    geraeteMapper->setModel(geraeteFormModel);
    geraeteMapper->setItemDelegate(new EditableSqlQueryModelFormDelegate(geraeteFormModel));
    werteFormModel = new WerteModel(this);
    meldenBeiSchreibfehler(werteFormModel);
    werteMapper->setModel(werteFormModel);
    werteMapper->setItemDelegate(new EditableSqlQueryModelFormDelegate(werteFormModel));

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
    connect(tableHersteller->selectionModel(), SIGNAL(currentRowChanged(QModelIndex,QModelIndex)),
            this, SLOT(slotHerstellerActivated(QModelIndex,QModelIndex)));

    geraeteModel = new GeraeteModel(tableGeraete);
    meldenBeiSchreibfehler(geraeteModel);
    tableGeraete->setModel(geraeteModel);
    tableGeraete->setItemDelegate(new EditableSqlQueryModelDelegate(geraeteModel));
    connect(geraeteModel, SIGNAL(currentGroupChangedTo(QString)), this,
            SLOT(currentGroupChangedTo(QString)));
    connect(geraeteModel, SIGNAL(werteAktualisieren()), this, SLOT(showWerte()));
    connect(tableGeraete->selectionModel(), SIGNAL(currentRowChanged(QModelIndex,QModelIndex)),
            this, SLOT(slotGeraetActivated(QModelIndex)));

    werteModel = new WerteModel(tableAGWerte);
    meldenBeiSchreibfehler(werteModel);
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
    connect(gruppenView2->selectionModel(), SIGNAL(currentRowChanged(QModelIndex,QModelIndex)),
            this, SLOT(slotGruppeActivated(QModelIndex)));
}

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
    const QList<int> herstellerIds = einstellungen->idBereichVon.keys();
    for (const int hrstId : herstellerIds) {
        QSqlQuery query(db);
        if (!db.isValid()
            || !query.exec(fillSql(QStringLiteral("Select Name From Hersteller Where ID=%1"),
                                   { QString::number(hrstId) })))
            continue;
        while (query.next()) {
            const QString name = query.value(0).toString().replace(keinWort, QStringLiteral("_"));
            auto *action = new QAction(tr("Update vom %1 einlesen").arg(name), this);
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
    // The extract itself is not built yet: the action does nothing.
    Q_UNUSED(dbPfad)
    Q_UNUSED(hrstId)
    Q_UNUSED(name)
}

void MainWindow::addConnection()
{
    QSettings settings;
    QString path =
            settings.value(QStringLiteral("DBFile"), Einstellungen::instance()->dbDatei).toString();
    QSqlError error;
    if (!path.isEmpty())
        error = openDataBase(path);
    // With the product database open only the Sentrox file beside it failed:
    // the product file stays, no other is asked for.
    if (path.isEmpty() || !QSqlDatabase::contains(korvatVerbindung)) {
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
    editierModus = modus;
    QAbstractItemView::EditTriggers daten = QAbstractItemView::NoEditTriggers;
    QAbstractItemView::EditTriggers listen = QAbstractItemView::NoEditTriggers;
    const QAbstractItemView::EditTriggers klick = QAbstractItemView::DoubleClicked
            | QAbstractItemView::SelectedClicked | QAbstractItemView::AnyKeyPressed;
    QString icon = QStringLiteral(":/images/editclear0.png");
    if (modus == Bearbeiten) {
        daten = klick;
        listen = klick;
        icon = QStringLiteral(":/images/editclear1.png");
    } else if (modus == SofortBearbeiten) {
        daten = QAbstractItemView::AllEditTriggers;
        listen = klick;
        icon = QStringLiteral(":/images/editclear2.png");
    }
    tableGeraete->setEditTriggers(daten);
    tableAGWerte->setEditTriggers(daten);
    const int ziehen = modus == SofortBearbeiten ? 0 : 3;
    tableGeraete->setDragMode(ziehen, 500);
    tableAGWerte->setDragMode(ziehen, 500);
    tableHersteller->setEditTriggers(listen);
    tableFRHersteller->setEditTriggers(listen);
    tableFRTypen->setEditTriggers(daten);
    tableBaustoffe->setEditTriggers(daten);
    actionEditiermodus->setIcon(QIcon(icon));
}

// ---- Pages and navigation ----

void MainWindow::listenBreiteAnpassen(QTableView *view)
{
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
    while (herstellerModel->canFetchMore())
        herstellerModel->fetchMore();
    listenBreiteAnpassen(tableHersteller);
    einstellungen->herstellerId = -1;
    if (herstellerModel->rowCount() == 0) {
        showGeraete();
        return;
    }
    tableHersteller->selectionModel()->setCurrentIndex(herstellerModel->index(0, 1),
                                                       QItemSelectionModel::Select);
}

void MainWindow::slotHerstellerActivated(const QModelIndex &current, const QModelIndex &previous)
{
    if (current.row() == previous.row())
        return;
    Einstellungen::instance()->herstellerId = zeilenId(current);
    showGeraete();
    gruppenFilter.clear();
    geraeteModel->setCurrentGroup(gruppenFilter);
    werteModel->setCurrentGroup(gruppenFilter);
    showGruppen();
}

void MainWindow::showGeraete()
{
    if (!geraeteModel)
        return;
    geraeteModel->select();
    tableGeraete->hideColumn(0);
    tableGeraete->hideColumn(1);
    Einstellungen *einstellungen = Einstellungen::instance();
    einstellungen->geraetId = -1;
    einstellungen->nhfQuelleWerteId = -1;
    if (geraeteModel->rowCount() == 0) {
        showWerte();
        return;
    }
    tableGeraete->selectionModel()->setCurrentIndex(
            geraeteModel->index(0, 2),
            QItemSelectionModel::Clear | QItemSelectionModel::Select);
}

void MainWindow::slotGeraetActivated(const QModelIndex &current)
{
    Einstellungen::instance()->geraetId = zeilenId(current);
    showWerte();
}

void MainWindow::showWerte()
{
    if (!werteModel)
        return;
    werteModel->select();
    tableAGWerte->hideColumn(0);
    tableAGWerte->hideColumn(1);
    tableAGWerte->resizeColumnsToContents();
}

void MainWindow::showGruppen()
{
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
    pageIndex = 0;
    lineEditFilterAll->clear();
    actionSuchleisteAnzeigen->setChecked(false);
}

void MainWindow::on_actionKorvat_Datenbank_toggled(bool on)
{
    actionWertemaske_anpassen->setVisible(on);
    actionGeraetemaske_anpassen->setVisible(on);
}

void MainWindow::on_actionSentrox_Datenbank_triggered()
{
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
    const QString name = current.sibling(current.row(), 1).data().toString();
    if (!einstellungen->filterAll.isEmpty()) {
        const QString sql = fillSql(
                QStringLiteral("Select * from Waermedb where Hersteller=%1 and %2 order by Typ"),
                { sqlQuote(name), einstellungen->filterAll });
        QSqlQuery probe(sentroxDb());
        if (!probe.exec(sql)) {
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

// ---- Not built yet: these slots do nothing so far ----

void MainWindow::headerGeraeteClicked(int section)
{
    Q_UNUSED(section)
}

void MainWindow::rowHeaderGeraeteClicked(int row)
{
    Q_UNUSED(row)
}

void MainWindow::headerAGWerteClicked(int section)
{
    Q_UNUSED(section)
}

void MainWindow::rowHeaderAGWerteClicked(int row)
{
    Q_UNUSED(row)
}

void MainWindow::on_toolButtonFilterGeraete_clicked() {}

void MainWindow::on_lineEditFilterGeraete_returnPressed() {}

void MainWindow::on_lineEditFilterGeraete_textChanged(const QString &text)
{
    Q_UNUSED(text)
}

void MainWindow::on_toolButtonFilterWerte_clicked() {}

void MainWindow::on_lineEditFilterWerte_returnPressed() {}

void MainWindow::on_lineEditFilterWerte_textChanged(const QString &text)
{
    Q_UNUSED(text)
}

void MainWindow::on_lineEditFilterAll_returnPressed() {}

void MainWindow::on_toolButtonFilterAll_clicked() {}

void MainWindow::on_lineEditFilterAll_textChanged(const QString &text)
{
    Q_UNUSED(text)
}

void MainWindow::on_toolButtonShowGruppen_clicked() {}

void MainWindow::on_actionWertemaske_anpassen_triggered() {}

void MainWindow::on_actionGeraetemaske_anpassen_triggered() {}

void MainWindow::on_actionSchrift_triggered() {}

void MainWindow::on_actionSentrox_Datenbanken_importieren_triggered() {}

void MainWindow::on_actionEditiermodus_triggered() {}

void MainWindow::on_actionSicherungErstellen_triggered() {}

void MainWindow::wertemaskeContextMenuRequested() {}

void MainWindow::geraetemaskeContextMenuRequested() {}

void MainWindow::on_actionUpdate_vorbereiten_triggered() {}

void MainWindow::on_actionSuchleisteAnzeigen_toggled(bool on)
{
    Q_UNUSED(on)
}

void MainWindow::on_lineEditFilterGeraete_customContextMenuRequested(const QPoint &pos)
{
    Q_UNUSED(pos)
}

void MainWindow::on_lineEditFilterWerte_customContextMenuRequested(const QPoint &pos)
{
    Q_UNUSED(pos)
}

void MainWindow::on_lineEditFilterAll_customContextMenuRequested(const QPoint &pos)
{
    Q_UNUSED(pos)
}

void MainWindow::on_pbGeraeteShowTable_clicked() {}

void MainWindow::on_pbWerteShowTable_clicked() {}

void MainWindow::on_actionAltGeraeteAnzeigen_triggered() {}
