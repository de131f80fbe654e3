/*
 * Extends the table editors with a check box for BOOL columns and a picture list for the BILDID
 * column, and passes other columns to the base class. Both new editors commit through the
 * inherited valueChanged() as soon as the user changes them, without closing. They also use the
 * base class's stamp of the loaded value, so each branch here has to call rememberLoaded() and
 * unchangedSinceLoad() itself. Creating, loading and writing must choose their branch by the same
 * tests in the same order.
 */
#include "editablesqlquerymodelformdelegate.h"

#include "combospinwgt.h"
#include "editablesqlquerymodel.h"
#include "einstellungen.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDir>
#include <QPixmap>
#include <QRegularExpression>

#include <algorithm>

EditableSqlQueryModelFormDelegate::EditableSqlQueryModelFormDelegate(QObject *parent)
    : EditableSqlQueryModelDelegate(parent)
{
}

bool EditableSqlQueryModelFormDelegate::isBildColumn(const QModelIndex &index) const
{
    // columnName() is upper-cased, so the column matches however the statement spells it.
    return model && model->columnName(index) == QLatin1String("BILDID");
}

QWidget *EditableSqlQueryModelFormDelegate::createEditor(QWidget *parent,
                                                         const QStyleOptionViewItem &option,
                                                         const QModelIndex &index) const
{
    if (model && model->isBoolColumn(index)) {
        auto *check = new QCheckBox(parent);
        connect(check, SIGNAL(stateChanged(int)), this, SLOT(valueChanged()));
        return check;
    }
    // Tested before the base class sees the column, so BILDID gets the pictures even if it is also
    // a look-up or number column.
    if (isBildColumn(index)) {
        auto *chooser = new QComboBox(parent);
        chooser->setIconSize(QSize(80, 80));
        fillPictures(chooser);
        connect(chooser, SIGNAL(activated(int)), this, SLOT(valueChanged()));
        return chooser;
    }
    QWidget *editor = EditableSqlQueryModelDelegate::createEditor(parent, option, index);
    if (model && model->isNumberColumn(index)) {
        // The base class has just switched this off for table cells; here it is turned on again.
        if (auto *field = qobject_cast<combospinWgt *>(editor))
            field->setShowEinheit(true);
    }
    return editor;
}

void EditableSqlQueryModelFormDelegate::setEditorData(QWidget *editor,
                                                      const QModelIndex &index) const
{
    if (model && model->isBoolColumn(index)) {
        if (auto *check = qobject_cast<QCheckBox *>(editor)) {
            // Showing a record is no change of state: it must not commit.
            const QSignalBlocker blocker(check);
            // NULL reads as false and shows unticked; as the stamp is then false too, the cell
            // stays NULL until the user ticks the box.
            check->setChecked(index.model()->data(index, Qt::DisplayRole).toBool());
        }
        rememberLoaded(editor);
        return;
    }
    if (isBildColumn(index)) {
        if (auto *chooser = qobject_cast<QComboBox *>(editor)) {
            const int entry =
                    chooser->findData(index.model()->data(index, Qt::DisplayRole).toInt());
            // A number without a picture in the list leaves the selection as it is. The stamp is
            // taken from that selection, so the stored number survives unless the user picks an
            // entry.
            if (entry >= 0)
                chooser->setCurrentIndex(entry);
        }
        rememberLoaded(editor);
        return;
    }
    EditableSqlQueryModelDelegate::setEditorData(editor, index);
}

void EditableSqlQueryModelFormDelegate::setModelData(QWidget *editor,
                                                     QAbstractItemModel *targetModel,
                                                     const QModelIndex &index) const
{
    if (model && model->isBoolColumn(index)) {
        auto *check = qobject_cast<QCheckBox *>(editor);
        if (check && !unchangedSinceLoad(editor)) {
            // Stores 1 or 0 instead of a bool, the same values indexClicked() toggles between.
            targetModel->setData(index, check->isChecked() ? 1 : 0, Qt::EditRole);
            rememberLoaded(editor);
        }
        return;
    }
    if (isBildColumn(index)) {
        auto *chooser = qobject_cast<QComboBox *>(editor);
        if (chooser && !unchangedSinceLoad(editor)) {
            targetModel->setData(index, chooser->currentData().toInt(), Qt::EditRole);
            rememberLoaded(editor);
        }
        // Returns even when nothing was written, so the base class never handles a picture column.
        return;
    }
    EditableSqlQueryModelDelegate::setModelData(editor, targetModel, index);
}

// The pictures "Bild<n>_scaled.png" of the picture folder, by number.
void EditableSqlQueryModelFormDelegate::fillPictures(QComboBox *chooser)
{
    const QString folder = Einstellungen::instance()->bilderPfad;
    // Read from disk for each new editor, so added pictures appear the next time one is created. A
    // folder without matches gives an empty list.
    const QStringList names = QDir(folder).entryList({ QStringLiteral("Bild*_scaled.png") },
                                                     QDir::Files, QDir::Name);
    const QRegularExpression pattern(QStringLiteral("Bild(.*)_scaled.png"));
    QList<int> numbers;
    for (const QString &name : names) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (match.hasMatch())
            numbers.append(match.captured(1).toInt());
    }
    // Names sort as text, with Bild10 before Bild2; sorting the numbers puts 2 before 10.
    std::sort(numbers.begin(), numbers.end());
    for (int number : qAsConst(numbers)) {
        // Both arguments go into one arg() call, so a percent sign followed by a digit in the
        // folder name is not taken for a placeholder.
        const QString file =
                QStringLiteral("%1/Bild%2_scaled.png").arg(folder, QString::number(number));
        const QPixmap picture(file);
        // The number is stored as an int in the item data, which setEditorData() searches and
        // setModelData() writes.
        chooser->addItem(QIcon(picture), QString::number(number), number);
    }
}
