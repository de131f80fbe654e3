#pragma once

#include "editablesqlquerymodel.h"

#include <QList>

// The building materials (table Baustoffe). The window sets the query; the
// model writes edits and new materials and offers duplicating. While a
// material's LambdaBer holds a text, its Lambda is computed from it: the
// Lambda cell is shown empty, greyed and locked. Every change is journaled.
class BaustoffeModel : public EditableSqlQueryModel
{
    Q_OBJECT

public:
    explicit BaustoffeModel(QObject *parent = nullptr);

    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value,
                 int role = Qt::EditRole) override;
    Qt::ItemFlags flags(const QModelIndex &index) const override;

public slots:
    void datenDuplizieren(QList<int> rows);
    void datenLoeschen(QList<int> rows);

private:
    // The Lambda cell of a material whose stored LambdaBer is not blank.
    bool lambdaGesperrt(const QModelIndex &index) const;
};
