#pragma once

#include "editablesqlquerymodel.h"

#include <QList>
#include <QMap>
#include <QMultiMap>
#include <QPair>
#include <QSet>

#include <memory>

class Ableitungen;

class QAbstractItemView;
class QListWidgetItem;

// The characteristic values (table Werte) of the current appliance. Knows
// about derived rows: a row made from a source row through an attachment
// (BEMERKUNGID = the source's WerteId, AUSATZRINGEID = the attachment), whose
// inherited cells are grey and locked and which follows later edits of its
// source.
class WerteModel : public EditableSqlQueryModel
{
    Q_OBJECT

public:
    explicit WerteModel(QObject *parent = nullptr);

    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    QStringList mimeTypes() const override;
    QMimeData *mimeData(const QModelIndexList &indexes) const override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

    void refresh() override;
    bool isInCurrentGroup(const QModelIndex &index) const override;

    // Per-row answers about derived rows, cached until the rows are queried again.
    virtual int bemerkungId(int row) const;
    virtual bool hasBemerkung(int row) const;
    virtual bool hasNhfVarianten(int row) const;
    virtual int ausatzringeId(int row) const;
    // Where hasNhfVarianten may find the derived rows without a statement of
    // its own, as long as those notes are valid (the appliance model's pass).
    void setAbleitungen(std::shared_ptr<const Ableitungen> ableitungen);

    // The value rows of the current appliance, with the column set and the
    // search texts of the settings.
    void select();
    void setQuery(const QString &sql, const QSqlDatabase &db);

    bool dinplus(int row) const;
    void setDinplusAll(bool on);
    void setDinplus(int row, bool on);
    bool isDinplusAll() const;
    bool isDinplusAny() const;

public slots:
    void datenKopieren(QList<int> rows);
    void datenDuplizieren(QList<int> rows);
    void datenLoeschen(QList<int> rows);
    void ausDatenVererben(QList<int> rows);
    void datenVererben(QList<int> rows);
    void removeFromGroup(QList<int> rows);
    bool indexClicked(QModelIndex index, QAbstractItemView *view) override;

protected slots:
    void getBildIdFromItem(QListWidgetItem *item);

protected:
    // The one place where the model opens a widget: the picture chooser at
    // the clicked picture cell.
    virtual void bildAuswahlOeffnen(const QModelIndex &index, QAbstractItemView *view);

private:
    // The unedited value of a query cell; nothing outside the query rows.
    QVariant queryValue(int row, int column) const;
    bool isQueryRow(int row) const;
    int werteId(int row) const;
    void clearRowCaches();
    // Writes the DINplus flag of a query row and journals it; false when the
    // database refused it.
    bool dinplusSchreiben(int row, bool on);

    // Whether a derived row takes this cell from its source or attachment.
    bool vonQuelleGesperrt(const QModelIndex &index) const;
    bool neuerDatensatz(const QModelIndex &index, const QVariant &value);
    // The cell, its entry date and the carry-over to the derived rows; false
    // at the first statement that failed.
    bool zelleSchreiben(const QModelIndex &index, const QVariant &value, int role);
    void erfassdatumSetzen(const QModelIndex &index, int role);
    void aufAbgeleiteteUebertragen(const QModelIndex &index, const QVariant &value, int role);

    QMap<int, bool> dinplusFlags;
    QSet<int> specialColumns;
    mutable QMap<int, int> bemerkungIds;
    mutable QMultiMap<int, QPair<int, int>> nhfVarianten;
    mutable QMap<int, bool> hasNhfVariantenCache;
    mutable QMap<int, int> ausatzringeIds;
    std::shared_ptr<const Ableitungen> m_ableitungen;
    // Picture numbers whose file could not be loaded, so that painting does
    // not try the disk again for every cell until the rows are queried again.
    mutable QSet<int> fehlendeBilder;
};
