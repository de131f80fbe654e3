#pragma once

#include <QFont>
#include <QHash>
#include <QItemDelegate>
#include <QLocale>

class EditableSqlQueryModel;

// Cell editors of the table views, chosen by the column kind the model
// learned from the schema: a list of texts for look-up columns and a
// combospinWgt for number columns; the item delegate's editor otherwise.
//
// An editor that the user leaves as it was loaded writes nothing: a NULL
// cell must stay NULL, and an empty new-record row must not become a
// record, merely because an editor passed over it.
class EditableSqlQueryModelDelegate : public QItemDelegate
{
    Q_OBJECT
public:
    // parent is the model to edit; it owns the delegate.
    explicit EditableSqlQueryModelDelegate(QObject *parent);

    QWidget *createEditor(QWidget *parent, const QStyleOptionViewItem &option,
                          const QModelIndex &index) const override;
    void setEditorData(QWidget *editor, const QModelIndex &index) const override;
    void setModelData(QWidget *editor, QAbstractItemModel *targetModel,
                      const QModelIndex &index) const override;
    void updateEditorGeometry(QWidget *editor, const QStyleOptionViewItem &option,
                              const QModelIndex &index) const override;
    // The item delegate's size hint, laid out once for each text, font and
    // measure: fitting columns measures every cell, and most columns repeat
    // a few texts.
    QSize sizeHint(const QStyleOptionViewItem &option, const QModelIndex &index) const override;

protected slots:
    // Commits the sending editor.
    void valueChanged();
    // Commits the sending number field and closes it.
    void csbLostFocus();

protected:
    // Notes what the editor holds right after it was loaded.
    static void rememberLoaded(QWidget *editor);
    // True when the editor still holds what it was loaded with and the user
    // made no choice in it since; such an editor must not write.
    static bool unchangedSinceLoad(QWidget *editor);

    EditableSqlQueryModel *model;

private:
    // Everything the item delegate's size hint of a plain text cell depends on.
    struct TextMass
    {
        QString text;
        int typ;
        QFont font;
        QFont zellenFont;
        QLocale locale;
        bool umbrechen;
        int breite;
        int dekorationsPosition;
        QSize dekorationsGroesse;
        const void *stil;
        const void *anwendungsStil;

        bool operator==(const TextMass &other) const;
    };
    friend uint qHash(const TextMass &mass, uint seed);

    mutable QHash<TextMass, QSize> textGroessen;
};
