#pragma once

#include <QFont>
#include <QHash>
#include <QHeaderView>
#include <QSize>
#include <QString>

// A header of the tables. The toolkit's header measures the text of each
// section anew whenever its size hint is asked for after a reset, a hidden
// column or a relayout, and a window laying itself out asks several times;
// this one measures each header text once for its font and style.
class Tabellenkopf : public QHeaderView
{
    Q_OBJECT
public:
    explicit Tabellenkopf(Qt::Orientation orientation, QWidget *parent = nullptr);

protected:
    QSize sectionSizeFromContents(int logicalIndex) const override;
    bool event(QEvent *event) override;

private:
    // What the measure of a section without its own size or icon depends on.
    struct TextMass
    {
        QString text;
        QFont font;
        bool sortierpfeil;
        bool bedienbar;
        const void *stil;

        bool operator==(const TextMass &other) const;
    };
    friend uint qHash(const TextMass &mass, uint seed);

    mutable QHash<TextMass, QSize> m_groessen;
};
