#pragma once

#include "editablesqlquerymodel.h"

#include <QList>

// The fire chambers (table Gkostand) of the manufacturer chosen on the
// fire-chamber page. The window sets the query; the model writes edits and
// new fire chambers and offers duplicate, copy and delete. Every change is
// journaled.
class FeuerraumModel : public EditableSqlQueryModel
{
    Q_OBJECT

public:
    explicit FeuerraumModel(QObject *parent = nullptr);

    // The new-record row only while a manufacturer is chosen on the page.
    int rowCount(const QModelIndex &parent = QModelIndex()) const override;
    QVariant data(const QModelIndex &index, int role = Qt::DisplayRole) const override;
    bool setData(const QModelIndex &index, const QVariant &value,
                 int role = Qt::EditRole) override;

public slots:
    void datenKopieren(QList<int> rows);
    void datenDuplizieren(QList<int> rows);
    void datenLoeschen(QList<int> rows);
};
