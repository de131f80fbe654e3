#pragma once

#include "editablesqlquerymodel.h"

#include <QMap>
#include <QStringList>

#include <memory>

class Ableitungen;
class WerteDurchlauf;

// The appliances (table Geraete) of the current manufacturer: the query built
// from the column set and the search texts, the value rows of each appliance
// for group highlighting and drags, the DINplus marks and every record
// operation of the appliance table's context menu.
class GeraeteModel : public EditableSqlQueryModel
{
    Q_OBJECT
public:
    explicit GeraeteModel(QObject *parent = nullptr);
    ~GeraeteModel() override;

    // Builds the appliance query of the current manufacturer and runs it on "Korvat".
    void select();
    void setQuery(const QString &statement, const QSqlDatabase &db);
    // Starts the pass over Werte for the value ids of every row, which notes
    // on the way which value rows are derived from which (see ableitungen()).
    void updateWerteIds();
    // Per row the WerteIds of its appliance that meet the value search,
    // "#"-joined; waits for the pass when it is still running.
    const QStringList &werteIdListen() const;
    // The derived rows as the last pass over Werte found them, valid while
    // the database is unchanged since; for the value model's edits.
    std::shared_ptr<const Ableitungen> ableitungen() const;

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;
    bool insertRows(int row, int count, const QModelIndex &parent = QModelIndex()) override;

    void refresh() override;
    bool isInCurrentGroup(const QModelIndex &index) const override;

    void setDinplusMark(int row, int mark);
    void setDinplusMarkAll(bool on);
    int dinplusMark(int row) const;
    bool isDinplusMarkAll() const;

    // Row number to DINplus mark: 0 none, 1 some value rows, 2 all of them.
    QMap<int, int> dinplusMarks;

signals:
    void werteAktualisieren();

private slots:
    void datenKopieren(const QList<int> &rows);
    void datenDuplizieren(const QList<int> &rows);
    void datenLoeschen(const QList<int> &rows);
    void datenEinfuegen(const QList<int> &rows);
    void removeFromGroup(const QList<int> &rows);

private:
    std::shared_ptr<Ableitungen> m_ableitungen;
    std::unique_ptr<WerteDurchlauf> m_durchlauf;
    // Pastes the value row werteId as row neu of appliance ziel through the
    // temporary table TBL; false (reported) when a statement failed.
    bool wertEinfuegen(int werteId, int neu, int ziel);
};
