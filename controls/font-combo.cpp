/*
 * Fills a combo box with the installed outline font families and can draw each entry in its own
 * font. InstalledFontFamilies asks fontconfig for the names, FillFontList merges them into the
 * existing entries and stores a QFont with each, and the delegate reads that QFont back when it
 * paints. The fonts are stored whether or not owner drawing is on, so it can be switched later
 * without refilling.
 */
#include "controls/font-combo.h"

#include "platform/base/cstring.h"
#include "platform/base/fontconfig-handles.h"

#include <QFont>
#include <QPainter>
#include <QSet>
#include <QStyledItemDelegate>

#include <algorithm>
#include <memory>

namespace
{

int CompareNoCase(const QString& a, const QString& b)
{
    return CString(a.toStdU16String()).CompareNoCase(b.toStdU16String());
}
/// Draws each entry in the font it describes.
class CFontEntryDelegate : public QStyledItemDelegate
{
public:
    using QStyledItemDelegate::QStyledItemDelegate;

    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        // Rows are 14 pixels high whatever the font, so they stay even although each entry may use
        // a different face.
        return {QStyledItemDelegate::sizeHint(option, index).width(), 14};
    }

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override
    {
        const bool selected = (option.state & QStyle::State_Selected) != 0;
        const QPalette& palette = option.palette;
        painter->save();
        painter->fillRect(option.rect, palette.color(selected ? QPalette::Highlight : QPalette::Base));
        painter->setPen(palette.color(selected ? QPalette::HighlightedText : QPalette::Text));
        // FillFontList stores the QFont under this role; entries without one are drawn in the
        // view's font.
        const QVariant description = index.data(Qt::UserRole);
        QFont font = description.isValid() ? description.value<QFont>() : option.font;
        font.setPointSize(9);
        painter->setFont(font);
        painter->drawText(option.rect, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data(Qt::DisplayRole).toString());
        painter->restore();
    }
};
} // namespace

CFontComboBox::CFontComboBox(QWidget* parent) : QComboBox(parent) {}

void CFontComboBox::SetOwnerDrawFixed(bool ownerDraw)
{
    // Keeps a repeated call from creating another delegate.
    if (ownerDraw == m_bOwnerDraw)
        return;
    m_bOwnerDraw = ownerDraw;
    // The box owns its delegates; the view takes the default one back when owner drawing ends.
    setItemDelegate(ownerDraw ? static_cast<QAbstractItemDelegate*>(new CFontEntryDelegate(this))
                              : new QStyledItemDelegate(this));
}

void CFontComboBox::PreSubclassWindow()
{
    FillFontList();
}

QStringList CFontComboBox::InstalledFontFamilies()
{
    QStringList families;
    if (!FcInit())
        return families;
    // Outline fonts only: bitmap faces do not scale to the sizes a page asks for.
    FcPatternPtr pattern(FcPatternCreate());
    FcPatternAddBool(pattern.get(), FC_OUTLINE, FcTrue);
    FcObjectSetPtr objects(FcObjectSetBuild(FC_FAMILY, FC_SYMBOL, nullptr));
    FcFontSetPtr fonts(FcFontList(nullptr, pattern.get(), objects.get()));
    if (!fonts)
        return families;
    QSet<QString> seen;
    families.reserve(fonts->nfont);
    for (int i = 0; i < fonts->nfont; ++i)
    {
        FcPattern* font = fonts->fonts[i];
        FcBool symbol = FcFalse;
        if (FcPatternGetBool(font, FC_SYMBOL, 0, &symbol) == FcResultMatch && symbol)
            continue;
        FcChar8* name = nullptr;
        if (FcPatternGetString(font, FC_FAMILY, 0, &name) != FcResultMatch || !name)
            continue;
        const QString family = QString::fromUtf8(reinterpret_cast<const char*>(name));
        // Several patterns can share a first family name, so seen keeps one entry per name; the
        // test is case-sensitive.
        if (family.isEmpty() || family.startsWith(QLatin1Char('@')) || seen.contains(family))
            continue;
        seen.insert(family);
        families.append(family);
    }
    return families;
}

// Returns the number of families found, 0 when fontconfig does not start. Names already in the box
// are not looked up, so a second call adds them again.
int CFontComboBox::FillFontList()
{
    QStringList families = InstalledFontFamilies();
    if (m_bSorted)
        std::stable_sort(families.begin(), families.end(),
                         [](const QString& a, const QString& b) { return CompareNoCase(a, b) < 0; });
    // New names go in runs: unsorted all after the existing entries, sorted each run before the next
    // existing entry that sorts after it. Each entry added keeps a description of its font.
    int row = count();
    qsizetype next = 0;
    while (next < families.size())
    {
        if (m_bSorted)
        {
            // With Courier and Times present, Arial and Calibri go in as one run at row 0; Georgia
            // then finds row 3, before Times. The existing entries must already be in order for
            // this search to hold.
            row = 0;
            while (row < count() && CompareNoCase(itemText(row), families[next]) <= 0)
                ++row;
        }
        qsizetype end = next + 1;
        // Unsorted, the run takes all the names; sorted, it ends at the first name that does not
        // belong before the entry at row.
        while (end < families.size() &&
               (!m_bSorted || row >= count() || CompareNoCase(families[end], itemText(row)) < 0))
            ++end;
        insertItems(row, families.mid(next, end - next));
        for (qsizetype k = next; k < end; ++k)
            setItemData(row + static_cast<int>(k - next), QFont(families[k]));
        next = end;
    }
    return static_cast<int>(families.size());
}
