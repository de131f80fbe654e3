#pragma once

#include "ui_dlgImport.h"

#include <QDialog>
#include <QMap>
#include <QString>
#include <QStringList>

#include <functional>

class QDir;
class QTreeWidgetItem;
class TabellenImport;

// Imports the Sentrox database from a folder of text tables: lists the
// folder's "*.txt" files with their fields, lets the user tick the tables
// and runs the import into the connection "SentroxDB". The work itself is
// TabellenImport's; the dialog shows its progress and errors.
class dlgImport : public QDialog, private Ui::dlgImport
{
    Q_OBJECT

public:
    explicit dlgImport(QWidget *parent = nullptr);
    ~dlgImport() override;

    // Prepares the manufacturer file and lists the folder named in tlDatei.
    void leseVerzeichnis();

    // Closing is ignored while an import runs.
    void done(int result) override;

    // How the dialog asks the user. Tests replace them so that nothing
    // waits for a modal dialog.
    // Picks the import folder; empty = cancelled.
    std::function<QString()> verzeichnisWaehlen;
    // Shows a warning box with an OK button.
    std::function<void(const QString &titel, const QString &text)> warnungZeigen;

protected slots:
    virtual void on_pbImportDatei_clicked();
    virtual void on_pbImportieren_clicked();

private:
    bool herstellerDateiZusammenfuegen(const QDir &dir);
    void dateiAufnehmen(const QString &pfad);
    void tabelleImportieren(TabellenImport &import, const QTreeWidgetItem *item);
    void fehlerAnfuegen(const QString &absatz);
    void importSperren(bool gesperrt);

    QStringList m_tables;
    QMap<QString, QString> m_map;
    bool m_laeuft = false;
};
