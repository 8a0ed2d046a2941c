/*
 * Checks CFontComboBox against a known set of fonts. Each test first has the generated fonts
 * registered with fontconfig, then uses CFontComboBox::InstalledFontFamilies() as the reference
 * for what a box should hold. PreSubclassWindow or FillFontList fills the box; sorting and owner
 * drawing are switched on before that, so they are in force while the entries go in. The drawing
 * test paints one entry twice through the box's delegate, with and without its font, and compares
 * the images.
 */
#include "controls/font-combo.h"
#include "platform/base/cstring.h"
#include "tests/support/color-notes.h"

#include <gtest/gtest.h>

#include <QAbstractItemDelegate>
#include <QFont>
#include <QPainter>
#include <QStyleOptionViewItem>

#include <fontconfig/fontconfig.h>

namespace
{
/// Installs the generated test fonts (an outline family, one named "@...", a symbol font and a bitmap
/// font) into the process's font configuration once.
void InstallTestFonts()
{
    // The lambda runs on the first call only; later tests reuse its result, so a failed
    // registration is reported by each of them.
    static const bool installed = []
    {
        const std::string folder = std::string(KALO_BINARY_DIR) + "/tests/fonts/";
        bool ok = FcInit() != 0;
        // The call stands before `&& ok`, so the remaining files are still registered after one
        // has failed.
        for (const char* file : {"outline.ttf", "vertical.ttf", "symbol.ttf", "bitmap.bdf"})
            ok = FcConfigAppFontAddFile(nullptr, reinterpret_cast<const FcChar8*>((folder + file).c_str())) &&
                 ok;
        return ok;
    }();
    ASSERT_TRUE(installed);
}

TEST(FontCombo, ListsInstalledOutlineFamiliesWithoutSymbolVerticalOrBitmapFonts)
{
    InstallTestFonts();
    const QStringList families = CFontComboBox::InstalledFontFamilies();
    EXPECT_TRUE(families.contains(u"Kalo Test Outline"));
    EXPECT_TRUE(families.contains(u"DejaVu Sans"));
    EXPECT_FALSE(families.contains(u"Kalo Test Symbol"));
    EXPECT_FALSE(families.contains(u"@Kalo Test Vertical"));
    EXPECT_FALSE(families.contains(u"Kalo Test Bitmap"));
    for (const QString& family : families)
    {
        EXPECT_FALSE(family.startsWith(u'@'));
        EXPECT_EQ(families.count(family), 1) << family.toStdString();
    }
}

TEST(FontCombo, SortedBoxKeepsItsEmptyEntryFirstAndDescribesOnlyTheFontsItAdded)
{
    InstallTestFonts();
    CFontComboBox box;
    box.SetSorted(true);
    box.addItem(QString()); // the page's template entry
    box.PreSubclassWindow();
    const QStringList families = CFontComboBox::InstalledFontFamilies();
    ASSERT_EQ(box.count(), families.size() + 1);
    EXPECT_EQ(box.itemText(0), QString());
    // The valid item data marks a font entry: added rows carry a QFont, the template's row carries
    // nothing.
    EXPECT_FALSE(box.itemData(0).isValid());
    for (int i = 1; i < box.count(); ++i)
    {
        EXPECT_TRUE(families.contains(box.itemText(i)));
        EXPECT_EQ(box.itemData(i).value<QFont>().family(), box.itemText(i));
        if (i > 1)
        {
            // The order ignores case and may contain equals. Row 1 is skipped because its
            // neighbour is the template's empty entry.
            EXPECT_LE(
                CString(box.itemText(i - 1).toStdU16String()).CompareNoCase(box.itemText(i).toStdU16String()),
                0)
                << box.itemText(i - 1).toStdString() << " before " << box.itemText(i).toStdString();
        }
    }
}

TEST(FontCombo, SortedFillMergesAroundEntriesAlreadyThere)
{
    InstallTestFonts();
    CFontComboBox box;
    box.SetSorted(true);
    box.addItems({QString(), QStringLiteral("kalo test outline zz"), QStringLiteral("ZZZ last")});
    // The result counts the fonts added, not the three entries already in the box.
    EXPECT_EQ(box.FillFontList(), CFontComboBox::InstalledFontFamilies().size());
    const int outline = box.findText(QStringLiteral("Kalo Test Outline"));
    ASSERT_GT(outline, 0);
    // Ignoring case, the longer text follows its own prefix directly. A case-sensitive order would
    // put the lower-case "k" after "ZZZ last".
    EXPECT_EQ(box.itemText(outline + 1), QStringLiteral("kalo test outline zz"));
    EXPECT_FALSE(box.itemData(outline + 1).isValid());
    EXPECT_EQ(box.itemText(box.count() - 1), QStringLiteral("ZZZ last"));
}

TEST(FontCombo, UnsortedBoxAppendsInEnumerationOrder)
{
    InstallTestFonts();
    CFontComboBox box;
    box.addItem(QStringLiteral("first"));
    box.FillFontList();
    QStringList listed;
    for (int i = 1; i < box.count(); ++i)
        listed.append(box.itemText(i));
    EXPECT_EQ(box.itemText(0), QStringLiteral("first"));
    EXPECT_EQ(listed, CFontComboBox::InstalledFontFamilies());
}

TEST(FontCombo, OwnerDrawnEntriesAreFourteenPixelsHighInTheirOwnFont)
{
    InstallTestFonts();
    CFontComboBox box;
    box.addItem(QString());
    box.SetOwnerDrawFixed(true);
    box.FillFontList();
    const int outline = box.findText(QStringLiteral("Kalo Test Outline"));
    ASSERT_GT(outline, 0);
    QStyleOptionViewItem option;
    option.initFrom(&box);
    QAbstractItemDelegate* delegate = box.itemDelegate();
    // Row 0 has no font and the other row has one, yet both get the same height.
    for (int row : {0, outline})
        EXPECT_EQ(delegate->sizeHint(option, box.model()->index(row, 0)).height(), 14);

    // The outline test font draws every letter as a box; the box's own font does not.
    option.rect = QRect(0, 0, 200, 14);
    // Both calls share the option, size and row, so a difference between the images can only come
    // from the item data.
    const auto paint = [&]
    {
        QImage image(200, 14, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        delegate->paint(&painter, option, box.model()->index(outline, 0));
        return image;
    };
    const QImage own = paint();
    box.setItemData(outline, QVariant()); // as an entry without a description
    const QImage plain = paint();
    EXPECT_NE(own, plain);
}
} // namespace
