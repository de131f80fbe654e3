#pragma once

#include "editablesqlquerymodel.h"

// The manufacturer lists (table Hersteller): names edited in place, new
// manufacturers through the new-record row, deletion with all appliances and
// value rows, and pasting copied appliances into manufacturers.
class HerstellerModel : public EditableSqlQueryModel
{
    Q_OBJECT
public:
    explicit HerstellerModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value, int role = Qt::EditRole) override;
    bool dropMimeData(const QMimeData *data, Qt::DropAction action, int row, int column,
                      const QModelIndex &parent) override;

signals:
    void geraeteHinzuaddiert();

private slots:
    void datenLoeschen(const QList<int> &rows);
    void datenEinfuegen(const QList<int> &rows);

private:
    void neuLaden();
    // Deletes a manufacturer with its appliances and their value rows; false
    // (reported) at the first statement that failed.
    bool herstellerLoeschen(int hersteller);
};
