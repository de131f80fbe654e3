/*
 * Answers a section's size from a table of earlier measurements and asks the base class only for
 * what is not there yet. A changed font, sort arrow, enabled state or style object makes a
 * different key, so older entries can stay. event() empties the table for a style change that such
 * a key would not show.
 */
#include "tabellenkopf.h"

#include <QAbstractItemModel>
#include <QEvent>
#include <QStyle>

namespace {

// A bound for the texts kept; headers show far fewer distinct ones.
constexpr int maxGroessen = 5000;

} // namespace

Tabellenkopf::Tabellenkopf(Qt::Orientation orientation, QWidget *parent)
    : QHeaderView(orientation, parent)
{
    // As the table view sets up its own headers.
    setSectionsClickable(true);
    setHighlightSections(true);
}

QSize Tabellenkopf::sectionSizeFromContents(int logicalIndex) const
{
    const QAbstractItemModel *m = model();
    // A section with its own size hint or icon bypasses the table, since neither is part of the
    // key.
    if (!m || m->headerData(logicalIndex, orientation(), Qt::SizeHintRole).isValid()
        || m->headerData(logicalIndex, orientation(), Qt::DecorationRole).isValid())
        return QHeaderView::sectionSizeFromContents(logicalIndex);

    // Polishing can change font(), so it comes before the key is built.
    ensurePolished();
    const QVariant fontWert = m->headerData(logicalIndex, orientation(), Qt::FontRole);
    const TextMass mass { m->headerData(logicalIndex, orientation(), Qt::DisplayRole).toString(),
                          fontWert.canConvert<QFont>() ? qvariant_cast<QFont>(fontWert) : font(),
                          isSortIndicatorShown(), isEnabled(), style() };
    const auto gefunden = m_groessen.constFind(mass);
    if (gefunden != m_groessen.constEnd())
        return *gefunden;
    // With 5000 entries kept, the next new key empties the table and becomes its only entry.
    if (m_groessen.size() >= maxGroessen)
        m_groessen.clear();
    const QSize groesse = QHeaderView::sectionSizeFromContents(logicalIndex);
    m_groessen.insert(mass, groesse);
    return groesse;
}

bool Tabellenkopf::event(QEvent *event)
{
    // A style sheet can measure differently without a new style object.
    if (event->type() == QEvent::StyleChange)
        m_groessen.clear();
    return QHeaderView::event(event);
}

bool Tabellenkopf::TextMass::operator==(const TextMass &other) const
{
    return sortierpfeil == other.sortierpfeil && bedienbar == other.bedienbar && stil == other.stil
            && text == other.text && font == other.font;
}

uint qHash(const Tabellenkopf::TextMass &mass, uint seed)
{
    // Leaving out the font keeps equal keys on equal hashes; one text in two fonts collides and
    // operator== separates the entries.
    return qHash(mass.text, seed);
}
