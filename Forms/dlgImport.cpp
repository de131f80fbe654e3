#include "dlgImport.h"

#include "mainwindow.h"
#include "tabellenimport.h"
#include "texttabelle.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QMessageBox>
#include <QSettings>
#include <QTextCursor>
#include <QTextDocument>
#include <QTreeWidgetItem>

namespace {
const QString ordnerSchluessel = QStringLiteral("lastImportDatei");
}

dlgImport::dlgImport(QWidget *parent)
    : QDialog(parent)
{
    setupUi(this);
    tlDatei->clear();
    m_tables = QStringList({ QStringLiteral("WAERMEDB"), QStringLiteral("BAUART"),
                             QStringLiteral("HERSTELLER"), QStringLiteral("SAUGER"),
                             QStringLiteral("MATERIAL"), QStringLiteral("MATKENNW"),
                             QStringLiteral("QUERSCHN") });
    m_map.insert(QStringLiteral("HERSTELL"), QStringLiteral("HERSTELLER"));
    widgetProgress->hide();
    textBrowserFehler->hide();

    verzeichnisWaehlen = [this]() {
        return QFileDialog::getExistingDirectory(
                this, QStringLiteral("Auswahl des Verzeichnisses mit den zu importierenden Dateien"),
                QString(), QFileDialog::ShowDirsOnly);
    };
    warnungZeigen = [this](const QString &titel, const QString &text) {
        QMessageBox::warning(this, titel, text, QMessageBox::Ok);
    };

    QSettings settings;
    const QString ordner = settings.value(ordnerSchluessel).toString();
    if (!ordner.isEmpty()) {
        tlDatei->setText(ordner);
        leseVerzeichnis();
    }
}

dlgImport::~dlgImport()
{
    QSettings settings;
    settings.setValue(ordnerSchluessel, tlDatei->text());
}

void dlgImport::done(int result)
{
    if (m_laeuft)
        return;
    QDialog::done(result);
}

void dlgImport::on_pbImportDatei_clicked()
{
    const QString ordner = verzeichnisWaehlen();
    if (ordner.isEmpty())
        return;
    tlDatei->setText(ordner);
    leseVerzeichnis();
}

void dlgImport::leseVerzeichnis()
{
    treeWidget->clear();
    const QString ordner = tlDatei->text();
    const QDir dir(ordner);
    if (ordner.isEmpty() || !dir.exists())
        return;
    // Older exports name the manufacturer table after the dBase file.
    QFile::rename(dir.filePath(QStringLiteral("Herstell.txt")),
                  dir.filePath(QStringLiteral("Hersteller.txt")));
    if (!herstellerDateiZusammenfuegen(dir))
        return;
    const QFileInfoList dateien = dir.entryInfoList({ QStringLiteral("*.txt") },
                                                    QDir::Files | QDir::Readable,
                                                    QDir::Name | QDir::IgnoreCase);
    for (const QFileInfo &info : dateien)
        dateiAufnehmen(info.absoluteFilePath());
    for (int spalte = 0; spalte < 3; ++spalte)
        treeWidget->resizeColumnToContents(spalte);
}

// Newer exports split the manufacturers into two files: Hersteller.txt is
// Bauart's lines followed by Waerme's without its header line.
bool dlgImport::herstellerDateiZusammenfuegen(const QDir &dir)
{
    const QString bauart = dir.filePath(QStringLiteral("Herstell_Bauart.txt"));
    const QString waerme = dir.filePath(QStringLiteral("Herstell_Waerme.txt"));
    const QString ziel = dir.filePath(QStringLiteral("Hersteller.txt"));
    if (!QFile::exists(bauart) || !QFile::exists(waerme) || QFile::exists(ziel))
        return true;
    const auto nichtGeoeffnet = [this](const QString &pfad) {
        warnungZeigen(tr("Tabelle importieren"),
                      tr("Datei %1 konnte nicht geöffnet werden!").arg(QFileInfo(pfad).fileName()));
        return false;
    };
    bool geoeffnet = false;
    const QStringList bauartZeilen = TextTabelle::zeilen(TextTabelle::lesen(bauart, &geoeffnet));
    if (!geoeffnet)
        return nichtGeoeffnet(bauart);
    QStringList waermeZeilen = TextTabelle::zeilen(TextTabelle::lesen(waerme, &geoeffnet));
    if (!geoeffnet)
        return nichtGeoeffnet(waerme);
    if (!waermeZeilen.isEmpty())
        waermeZeilen.removeFirst();
    QFile datei(ziel);
    if (!datei.open(QIODevice::WriteOnly | QIODevice::Text))
        return nichtGeoeffnet(ziel);
    datei.write(TextTabelle::kodieren(bauartZeilen.join(QLatin1Char('\n')) + QLatin1Char('\n')
                                      + waermeZeilen.join(QLatin1Char('\n'))));
    return true;
}

void dlgImport::dateiAufnehmen(const QString &pfad)
{
    QFile datei(pfad);
    if (!datei.open(QIODevice::ReadOnly))
        return;
    datei.close();
    auto *item = new QTreeWidgetItem;
    item->setFlags(Qt::ItemIsUserCheckable | Qt::ItemIsEnabled);
    const QString name = QFileInfo(pfad).baseName().toUpper();
    const bool verwendet = m_tables.contains(name);
    item->setText(0, name);
    item->setText(1, verwendet ? tr("Ja") : tr("Nein"));
    item->setTextAlignment(1, Qt::AlignHCenter | Qt::AlignVCenter);
    item->setCheckState(2, verwendet ? Qt::Checked : Qt::Unchecked);
    item->setText(3, pfad);
    treeWidget->addTopLevelItem(item);
    const QStringList felder = TextTabelle::felder(TextTabelle::kopfzeile(pfad));
    for (const QString &feld : felder) {
        auto *kind = new QTreeWidgetItem(item);
        kind->setText(0, feld);
        kind->setFirstColumnSpanned(true);
    }
}

void dlgImport::on_pbImportieren_clicked()
{
    if (m_laeuft)
        return;
    const QSqlDatabase db = sentroxDb();
    if (!db.isValid()) {
        warnungZeigen(tr("Tabelle importieren"), QStringLiteral("Keine Sentrox-Datenbank geladen!"));
        return;
    }
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Events are processed while the rows go in: a second import, a new
    // listing or closing must wait until this one has ended.
    importSperren(true);
    TabellenImport import(db);
    connect(&import, &TabellenImport::fortschritt, this, [this](int anzahl, int prozent) {
        lcdAnzahl->display(anzahl);
        progBar->setValue(prozent);
        QCoreApplication::processEvents();
    });
    connect(&import, &TabellenImport::fehlerGemeldet, this,
            [this](const QString &absatz) { fehlerAnfuegen(absatz); });
    for (int i = 0; i < treeWidget->topLevelItemCount(); ++i) {
        const QTreeWidgetItem *item = treeWidget->topLevelItem(i);
        if (item->checkState(2) == Qt::Checked && item->childCount() > 0)
            tabelleImportieren(import, item);
    }
    import.abschliessen();
    if (!textBrowserFehler->toPlainText().isEmpty())
        textBrowserFehler->show();
    importSperren(false);
    QApplication::restoreOverrideCursor();
}

void dlgImport::tabelleImportieren(TabellenImport &import, const QTreeWidgetItem *item)
{
    const QString name = m_map.value(item->text(0), item->text(0));
    const QString pfad = item->text(3);
    labelTableName->setText(name);
    lcdAnzahl->display(0);
    progBar->setValue(0);
    widgetProgress->show();
    QStringList kopf;
    for (int i = 0; i < item->childCount(); ++i)
        kopf.append(item->child(i)->text(0));
    switch (import.tabelleImportieren(name, pfad, kopf)) {
    case TabellenImport::TabelleNichtErzeugt:
        warnungZeigen(tr("dbf-Import"), tr("Fehler beim Erzeugen der Tabelle '%1'").arg(name));
        break;
    case TabellenImport::DateiNichtLesbar:
        warnungZeigen(tr("Tabelle importieren"),
                      tr("Datei %1 konnte nicht geöffnet werden!").arg(pfad));
        break;
    case TabellenImport::Importiert:
    case TabellenImport::NichtGespeichert:
        break;
    }
}

// Record text is shown as it stands: a "<" in it is no markup.
void dlgImport::fehlerAnfuegen(const QString &absatz)
{
    QTextDocument *dokument = textBrowserFehler->document();
    QTextCursor cursor(dokument);
    cursor.movePosition(QTextCursor::End);
    if (!dokument->isEmpty())
        cursor.insertBlock();
    cursor.insertText(absatz);
}

void dlgImport::importSperren(bool gesperrt)
{
    m_laeuft = gesperrt;
    for (QWidget *w : { static_cast<QWidget *>(pbImportDatei),
                        static_cast<QWidget *>(pbImportieren),
                        static_cast<QWidget *>(pushButton4),
                        static_cast<QWidget *>(treeWidget) })
        w->setEnabled(!gesperrt);
}
