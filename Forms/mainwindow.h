#pragma once

#include "ui_mainwindow.h"

#include <QList>
#include <QMainWindow>
#include <QModelIndex>
#include <QPoint>
#include <QSqlDatabase>
#include <QSqlError>
#include <QString>
#include <QStringList>

#include <functional>

class BaustoffeModel;
class FeuerraumModel;
class GeraeteModel;
class GruppenModel;
class HerstellerModel;
class QAction;
class EditableSqlQueryModel;
class QDataWidgetMapper;
class QDialog;
class QFont;
class QGridLayout;
class QLineEdit;
class QMenu;
class QSqlQueryModel;
class QStringListModel;
class QTableView;
class WerteModel;

// The registered connection of the product database ("Korvat") and of the
// Sentrox database beside it ("SentroxDB").
QSqlDatabase korvatDb();
QSqlDatabase sentroxDb();

// The one window of the program: the Korvat page with manufacturers,
// appliances, values and groups, the Sentrox, fire-chamber and
// building-material pages and the two record forms.
class MainWindow : public QMainWindow, private Ui::MainWindow
{
    Q_OBJECT

public:
    // 0 browse with drag and drop, 1 edit on double click and drag,
    // 2 edit on every trigger without dragging.
    // Any other value works like 0; the fixed type makes such values valid.
    enum EditierModus : int { Ansehen = 0, Bearbeiten = 1, SofortBearbeiten = 2 };
    Q_ENUM(EditierModus)

    explicit MainWindow(QWidget *parent = nullptr);
    ~MainWindow() override;

    // Replaces every connection by "Korvat" on file and "SentroxDB" beside
    // it and rebuilds the models of the main page and the record forms.
    // No error when both opened; else the error of the main file, or of the
    // Sentrox file when only that one failed.
    QSqlError openDataBase(const QString &file);

    // How the window asks the user. Tests replace them so that nothing
    // waits for a modal dialog.
    // Picks the product database for the fallback open; empty = cancelled.
    std::function<QString()> datenbankWaehlen;
    // Shows a warning box with an OK button.
    std::function<void(const QString &titel, const QString &text)> warnungZeigen;
    // Runs the import dialog of the Sentrox database modally.
    std::function<void()> importDialogAusfuehren;
    // Picks the database file of an update extract, starting in the given
    // folder; empty = cancelled.
    std::function<QString(const QString &ordner)> updateDateiWaehlen;
    // Shows an information box with an OK button.
    std::function<void(const QString &titel, const QString &text)> hinweisZeigen;
    // The save dialog of the backup, starting at the proposal; empty = cancelled.
    std::function<QString(const QString &vorschlag)> sicherungsZielWaehlen;
    // The font dialog, starting at schrift; on confirmation schrift holds
    // the choice and the answer is true.
    std::function<bool(QFont &schrift)> schriftWaehlen;
    // Runs a menu that a slot pops up and answers the chosen entry (nullptr
    // for none); like QMenu::exec it triggers the chosen action first.
    std::function<QAction *(QMenu *menu, const QPoint &globalPos)> menueAusfuehren;
    // Runs the column-set dialog modally and answers its result code.
    std::function<int(QDialog *dialog)> spaltensetDialogAusfuehren;

    // Sets the DINplus mark of every appliance row from the flags of its
    // value rows in the database.
    void updateDinplusCheckStates();

    // The context menu of a search field: "Suchbegriffliste" with the
    // field's history, "Von der Suchbegriffliste löschen" while the field
    // holds a term of it, then the field's standard entries. The caller
    // owns the menu.
    QMenu *suchfeldMenue(QLineEdit *feld, const QStringList &begriffe) const;
    // The header menu of a table: the customise action, then one entry per
    // column set (data and tool tip its column list), the current ones
    // marked. The caller owns the menu.
    static QMenu *spaltensetMenue(QAction *anpassen, const QStringList &sets,
                                  const QString &aktuelleFelder);

public slots:
    void addConnection();

protected slots:
    void headerHerstellerClicked(int section);
    void headerGeraeteClicked(int section);
    void rowHeaderGeraeteClicked(int row);
    void headerAGWerteClicked(int section);
    void rowHeaderAGWerteClicked(int row);
    void slotHerstellerActivated(const QModelIndex &current, const QModelIndex &previous);
    void slotFRHerstellerActivated(const QModelIndex &current, const QModelIndex &previous);
    void slotSentroxHerstellerActivated(const QModelIndex &current, const QModelIndex &previous);
    void slotGeraetActivated(const QModelIndex &current);
    void slotGruppeActivated(const QModelIndex &current);
    void on_toolButtonFilterGeraete_clicked();
    void on_lineEditFilterGeraete_returnPressed();
    void on_lineEditFilterGeraete_textChanged(const QString &text);
    void on_toolButtonFilterWerte_clicked();
    void on_lineEditFilterWerte_returnPressed();
    void on_lineEditFilterWerte_textChanged(const QString &text);
    void on_lineEditFilterAll_returnPressed();
    void on_toolButtonFilterAll_clicked();
    void on_lineEditFilterAll_textChanged(const QString &text);
    void on_toolButtonShowGruppen_clicked();
    void on_actionWertemaske_anpassen_triggered();
    void on_actionGeraetemaske_anpassen_triggered();
    void on_actionSchrift_triggered();
    void on_actionKorvat_Datenbank_triggered();
    void on_actionKorvat_Datenbank_toggled(bool on);
    void on_actionFeuerraume_Datenbank_triggered();
    void on_actionBaustoffe_Datenbank_triggered();
    void on_actionSentrox_Datenbank_triggered();
    void on_actionSentrox_Datenbanken_importieren_triggered();
    void on_actionEditiermodus_triggered();
    void on_actionSicherungErstellen_triggered();
    void setEditierModus(MainWindow::EditierModus modus);
    void currentGroupChangedTo(const QString &group);
    void showWerte();
    void showGeraete();
    void hHeaderSectionClicked(QTableView *view, int section);
    void wertemaskeContextMenuRequested();
    void geraetemaskeContextMenuRequested();
    void on_actionUpdate_vorbereiten_triggered();
    void on_actionSuchleisteAnzeigen_toggled(bool on);
    void on_lineEditFilterGeraete_customContextMenuRequested(const QPoint &pos);
    void on_lineEditFilterWerte_customContextMenuRequested(const QPoint &pos);
    void on_lineEditFilterAll_customContextMenuRequested(const QPoint &pos);
    void slotGliedActivated(const QModelIndex &index);

private slots:
    void on_pbGeraeteShowTable_clicked();
    void on_pbWerteShowTable_clicked();
    void on_actionAltGeraeteAnzeigen_triggered();

private:
    void showHersteller();
    // showGeraete; false when the appliance query rejected the global
    // condition and the old rows stay.
    bool geraeteZeigen();
    void showGruppen();
    void showSentroxHersteller();
    void showFRHersteller();
    void showFeuerraeume();
    // Hides column 0, fits the columns and fixes the view's width to
    // column 1 plus the row header plus 25 pixels.
    static void listenBreiteAnpassen(QTableView *view);
    // Removes the "Hersteller Updates" submenu of an earlier open and, with
    // single-manufacturer mode off, builds it for this open.
    void updateMenueAufbauen(const QSqlDatabase &db, const QString &file);
    // The update extract of one manufacturer from a picked database file.
    void herstellerUpdateEinlesen(const QString &dbPfad, int hrstId, const QString &name);
    // The models of the main page with their delegates and connections.
    void modelleAnlegen();
    template<typename Model>
    void meldenBeiSchreibfehler(Model *model);
    void erfassdatumUmschalten();
    void schreibfehlerMelden(const QString &message);
    void altGeraeteTextSetzen();

    // One record form: the table it opens from and what it is built with.
    struct Datensatzformular
    {
        EditableSqlQueryModel *tabelle;
        EditableSqlQueryModel *formModel;
        // Sets the form statement through the form model's own query operation.
        std::function<void(const QString &statement)> abfragen;
        const QStringList &spaltenSets;
        QString statement;
        QDataWidgetMapper *mapper;
        bool &gebaut;
        QString &felder;
        QGridLayout *raster;
        QWidget *seite;
    };
    Datensatzformular geraeteFormular();
    Datensatzformular werteFormular();
    // Shows the record of a table row in its form, built anew only when the
    // column list of the form has changed.
    void datensatzformularZeigen(const Datensatzformular &formular, int row);
    // Empties a form, so that the next row-header click builds it anew.
    static void formularLeeren(QGridLayout *raster, QDataWidgetMapper *mapper, bool &gebaut);

    // One search field with its history; the field's text member is kept
    // by its text-changed slot.
    void suchfeldTextGeaendert(QString &filter, QWidget *leerenKnopf, const QString &text);
    void suchbegriffMerken(QStringList &begriffe, QStringListModel *model,
                           const QString &begriff);
    // Runs the field's context menu; true when the field's text changed.
    bool suchfeldKontextmenue(QLineEdit *feld, QStringList &begriffe, const QPoint &pos);
    // Refreshes the first list of the current page.
    void seiteAktualisieren();

    // What the header menu and the customise action of one table work on.
    struct Spaltenmaske
    {
        QAction *anpassen;
        QString tabelle;
        QStringList festeFelder;
        QString *aktuelleFelder;
        QStringList *sets;
        QString felderSchluessel;
        QString setsSchluessel;
        void (MainWindow::*aktualisieren)();
    };
    Spaltenmaske geraeteMaske();
    Spaltenmaske werteMaske();
    void spaltensetWaehlen(const Spaltenmaske &maske);
    void spaltensetsAnpassen(const Spaltenmaske &maske);

    HerstellerModel *herstellerModel = nullptr;
    HerstellerModel *frHerstellerModel = nullptr;
    QSqlQueryModel *sentroxHerstellerModel = nullptr;
    QSqlQueryModel *sentroxGeraeteModel = nullptr;
    GeraeteModel *geraeteModel = nullptr;
    GeraeteModel *geraeteFormModel = nullptr;
    WerteModel *werteModel = nullptr;
    WerteModel *werteFormModel = nullptr;
    GruppenModel *gruppenModel = nullptr;
    GruppenModel *gruppenModel2 = nullptr;
    FeuerraumModel *feuerraumModel = nullptr;
    BaustoffeModel *baustoffeModel = nullptr;
    QString gruppenFilter;
    EditierModus editierModus = Bearbeiten;
    QStringListModel *suchBegriffeGeraeteModel = nullptr;
    QStringListModel *suchBegriffeWerteModel = nullptr;
    QStringListModel *suchBegriffeAllModel = nullptr;
    int pageIndex = 0;
    QDataWidgetMapper *geraeteMapper = nullptr;
    QDataWidgetMapper *werteMapper = nullptr;
    bool geraeteFormGebaut = false;
    bool werteFormGebaut = false;
    QString geraeteFormFelder;
    QString werteFormFelder;

    // The separator and submenu "Hersteller Updates" of the latest open with
    // single-manufacturer mode off, and the actions in it.
    QAction *updateTrenner = nullptr;
    QMenu *updateMenue = nullptr;
    QList<QAction *> updateAktionen;
};
