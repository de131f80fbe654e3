#include "editablesqlquerymodeldelegate.h"

#include "combospinwgt.h"
#include "editablesqlquerymodel.h"

#include <QCheckBox>
#include <QComboBox>
#include <QMetaProperty>

namespace {

const char *const loadedProperty = "korvatLoadedValue";
const char *const chosenProperty = "korvatUserChose";

// What an editor holds, in a form that compares exactly: the number of a
// number field, the entry of a list, the state of a check box, else the
// editor's user property (the text of a line edit, the value of a spin box).
QVariant editorValue(QWidget *editor)
{
    if (auto *field = qobject_cast<combospinWgt *>(editor))
        return field->wert();
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        return combo->currentIndex();
    if (auto *check = qobject_cast<QCheckBox *>(editor))
        return check->isChecked();
    const QMetaProperty property = editor->metaObject()->userProperty();
    return property.isValid() ? property.read(editor) : QVariant();
}

} // namespace

EditableSqlQueryModelDelegate::EditableSqlQueryModelDelegate(QObject *parent)
    : QItemDelegate(parent)
    , model(qobject_cast<EditableSqlQueryModel *>(parent))
{
}

QWidget *EditableSqlQueryModelDelegate::createEditor(QWidget *parent,
                                                     const QStyleOptionViewItem &option,
                                                     const QModelIndex &index) const
{
    if (model && model->isLookupColumn(index)) {
        auto *combo = new QComboBox(parent);
        combo->setEditable(false);
        const QMap<int, QString> texts = model->lookupMaps.value(model->columnName(index));
        for (auto it = texts.constBegin(); it != texts.constEnd(); ++it)
            combo->addItem(it.value(), it.key());
        connect(combo, SIGNAL(activated(int)), this, SLOT(valueChanged()));
        return combo;
    }
    if (model && model->isNumberColumn(index)) {
        auto *field = new combospinWgt(parent);
        field->setEinheit(QString());
        field->setComboWerte(QStringLiteral("1:5:0.5;6:20:1;22:34:2;35:200:5"));
        field->setSpinStep(0.5);
        field->setMin(0);
        field->setMax(1500);
        field->setMaxDecimals(1);
        field->loadSettings(QStringLiteral("WerteModel_Editor_%1").arg(model->columnName(index)));
        field->setShowEinheit(false);
        connect(field, SIGNAL(focusLost()), this, SLOT(csbLostFocus()));
        return field;
    }
    return QItemDelegate::createEditor(parent, option, index);
}

void EditableSqlQueryModelDelegate::setEditorData(QWidget *editor,
                                                  const QModelIndex &index) const
{
    if (model && model->isLookupColumn(index)) {
        if (auto *combo = qobject_cast<QComboBox *>(editor)) {
            const int id = index.model()->data(index, Qt::EditRole).toInt();
            const int entry = combo->findData(id);
            if (entry >= 0)
                combo->setCurrentIndex(entry);
        }
    } else if (model && model->isNumberColumn(index)) {
        if (auto *field = qobject_cast<combospinWgt *>(editor))
            field->setWert(index.model()->data(index, Qt::DisplayRole).toDouble());
    } else {
        QItemDelegate::setEditorData(editor, index);
    }
    rememberLoaded(editor);
}

void EditableSqlQueryModelDelegate::setModelData(QWidget *editor,
                                                 QAbstractItemModel *targetModel,
                                                 const QModelIndex &index) const
{
    // What is written is what leaving the field would show: clamped into
    // its range, also when the view commits before the field lost focus.
    if (auto *field = qobject_cast<combospinWgt *>(editor))
        field->finishTypedValue();
    if (unchangedSinceLoad(editor))
        return;
    if (model && model->isLookupColumn(index)) {
        if (auto *combo = qobject_cast<QComboBox *>(editor))
            targetModel->setData(index, combo->currentData(), Qt::EditRole);
    } else if (model && model->isNumberColumn(index)) {
        if (auto *field = qobject_cast<combospinWgt *>(editor))
            targetModel->setData(index, field->wert(), Qt::EditRole);
    } else {
        QItemDelegate::setModelData(editor, targetModel, index);
    }
    rememberLoaded(editor);
}

void EditableSqlQueryModelDelegate::updateEditorGeometry(QWidget *editor,
                                                         const QStyleOptionViewItem &option,
                                                         const QModelIndex &) const
{
    editor->setGeometry(option.rect);
}

void EditableSqlQueryModelDelegate::valueChanged()
{
    auto *editor = qobject_cast<QWidget *>(sender());
    if (!editor)
        return;
    // A choice the user made is written even when it names the entry the
    // editor already showed (a look-up id that the list does not know).
    editor->setProperty(chosenProperty, true);
    emit commitData(editor);
}

void EditableSqlQueryModelDelegate::csbLostFocus()
{
    auto *editor = qobject_cast<QWidget *>(sender());
    if (!editor)
        return;
    emit commitData(editor);
    emit closeEditor(editor, QAbstractItemDelegate::NoHint);
}

void EditableSqlQueryModelDelegate::rememberLoaded(QWidget *editor)
{
    editor->setProperty(loadedProperty, editorValue(editor));
    editor->setProperty(chosenProperty, false);
}

bool EditableSqlQueryModelDelegate::unchangedSinceLoad(QWidget *editor)
{
    const QVariant loaded = editor->property(loadedProperty);
    if (!loaded.isValid() || editor->property(chosenProperty).toBool())
        return false;
    return editorValue(editor) == loaded;
}
