/*
 * Creates the cell editors of a table, loads them, writes them back and measures cells. After
 * setEditorData fills an editor, it is stamped with the value it then holds; setModelData compares
 * with that stamp and leaves the model alone when nothing changed. The two slots start a commit by
 * emitting commitData, on which the view calls setModelData. The stamp sits in properties of the
 * editor itself, so several editors can be open at once. Creating, loading and writing test the
 * column kinds in the same order, look-up before number, and must keep doing so.
 */
#include "editablesqlquerymodeldelegate.h"

#include "combospinwgt.h"
#include "editablesqlquerymodel.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QMetaProperty>
#include <QStyle>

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
    // The index tells apart two entries with the same text, which the box's user property, its
    // current text, would not.
    if (auto *combo = qobject_cast<QComboBox *>(editor))
        return combo->currentIndex();
    if (auto *check = qobject_cast<QCheckBox *>(editor))
        return check->isChecked();
    // An editor without a user property yields an invalid variant, which unchangedSinceLoad()
    // takes as changed, so its edit is still written.
    const QMetaProperty property = editor->metaObject()->userProperty();
    return property.isValid() ? property.read(editor) : QVariant();
}

// Display values that the item delegate shows as their text, and whose
// text tells them apart.
bool zeigtText(const QVariant &value)
{
    // Other types, an invalid value among them, bypass the size cache and are measured by the item
    // delegate every time.
    switch (value.userType()) {
    case QMetaType::QString:
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
        return true;
    default:
        return false;
    }
}

// A bound for the texts kept; a table shows far fewer distinct ones.
constexpr int maxTextGroessen = 5000;

} // namespace

// With a parent of another type the cast leaves model null, and every cell then gets the plain
// item delegate's editor.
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
        // The map runs in ascending id, so the list is ordered by id and not by text. The id
        // travels as item data: with 3 and 7 as keys, entry 0 carries 3 and entry 1 carries 7.
        for (auto it = texts.constBegin(); it != texts.constEnd(); ++it)
            combo->addItem(it.value(), it.key());
        // activated comes only from the user, never from setCurrentIndex(), so loading the editor
        // cannot trigger a commit.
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
        // The key holds the column name alone, so columns of the same name in different tables
        // share it.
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
            // An id missing from the list leaves the selection where it was, which in a newly
            // filled box is the first entry. The stamp then holds that entry, so merely leaving
            // the editor does not replace the stored id.
            if (entry >= 0)
                combo->setCurrentIndex(entry);
        }
    } else if (model && model->isNumberColumn(index)) {
        // A NULL cell loads as 0.
        if (auto *field = qobject_cast<combospinWgt *>(editor))
            field->setWert(index.model()->data(index, Qt::DisplayRole).toDouble());
    } else {
        QItemDelegate::setEditorData(editor, index);
    }
    // Has to come after loading, as it reads the editor and not the model: a NULL shown as 0 is
    // compared with 0 later and stays NULL.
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
    // The written value becomes the new stamp, so a second commit of the same editor, for instance
    // when it closes, does not write again.
    rememberLoaded(editor);
}

void EditableSqlQueryModelDelegate::updateEditorGeometry(QWidget *editor,
                                                         const QStyleOptionViewItem &option,
                                                         const QModelIndex &) const
{
    // Covers the whole cell, where the item delegate would fit the editor to the text area.
    editor->setGeometry(option.rect);
}

QSize EditableSqlQueryModelDelegate::sizeHint(const QStyleOptionViewItem &option,
                                              const QModelIndex &index) const
{
    const QVariant display = index.data(Qt::DisplayRole);
    // A size hint, decoration or check mark from the model also affects the size but is not part
    // of the key, so such cells are not cached.
    if (!zeigtText(display) || index.data(Qt::SizeHintRole).isValid()
        || index.data(Qt::DecorationRole).isValid() || index.data(Qt::CheckStateRole).isValid())
        return QItemDelegate::sizeHint(option, index);

    // The width counts only when text wraps. Without wrapping, one text in columns 80 and 120
    // pixels wide shares a single entry; with wrapping it gets two.
    const bool umbrechen = option.features & QStyleOptionViewItem::WrapText;
    const TextMass mass { display.toString(),
                          display.userType(),
                          qvariant_cast<QFont>(index.data(Qt::FontRole)).resolve(option.font),
                          option.font,
                          option.locale,
                          umbrechen,
                          umbrechen ? option.rect.width() : 0,
                          int(option.decorationPosition),
                          option.decorationSize,
                          option.widget ? option.widget->style() : nullptr,
                          QApplication::style() };
    const auto gefunden = textGroessen.constFind(mass);
    if (gefunden != textGroessen.constEnd())
        return *gefunden;
    // The cache is emptied as a whole, before inserting: with 5000 entries present, the next new
    // text leaves just one.
    if (textGroessen.size() >= maxTextGroessen)
        textGroessen.clear();
    const QSize groesse = QItemDelegate::sizeHint(option, index);
    textGroessen.insert(mass, groesse);
    return groesse;
}

bool EditableSqlQueryModelDelegate::TextMass::operator==(const TextMass &other) const
{
    // Cheap comparisons come first, texts and fonts last. A field that influences the size must be
    // compared here, or cells would receive each other's sizes.
    return typ == other.typ && umbrechen == other.umbrechen && breite == other.breite
            && dekorationsPosition == other.dekorationsPosition
            && dekorationsGroesse == other.dekorationsGroesse && stil == other.stil
            && anwendungsStil == other.anwendungsStil && text == other.text
            && font == other.font && zellenFont == other.zellenFont && locale == other.locale;
}

uint qHash(const EditableSqlQueryModelDelegate::TextMass &mass, uint seed)
{
    // Fonts, locale and styles are left out of the hash; keys differing only there collide and are
    // separated by operator==. Whatever is hashed must also be compared there.
    return qHash(mass.text, seed) ^ qHash(mass.typ) ^ uint(mass.breite);
}

void EditableSqlQueryModelDelegate::valueChanged()
{
    // sender() is set only while a signal is being delivered, so a direct call does nothing.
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
    // The commit must precede closing, because the view disposes of the editor on closeEditor and
    // the typed number would be lost.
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
    // Compares the end state, not the steps: a field loaded with 2.5, changed to 3 and back to 2.5
    // before any commit counts as unchanged.
    return editorValue(editor) == loaded;
}
