#pragma once

#include "editablesqlquerymodeldelegate.h"

class QComboBox;

// Editors of the record forms: as in the tables, plus a check box for BOOL
// columns, the picture chooser for column BILDID and the unit beside number
// fields.
class EditableSqlQueryModelFormDelegate : public EditableSqlQueryModelDelegate
{
    Q_OBJECT
public:
    explicit EditableSqlQueryModelFormDelegate(QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *targetModel,
                      const QModelIndex &index) const override;

private:
    bool isBildColumn(const QModelIndex &index) const;
    static void fillPictures(QComboBox *chooser);
};
