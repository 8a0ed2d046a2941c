// The page chooser: the tree it shows, what it preselects, when OK closes it, and what it
// remembers in the host's profile.
#include "tests/support/gui-test-support.h"

#include "platform/base/qt-text.h"
#include "platform/gui/app.h"
#include "ui/select-page-dialog.h"

#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

namespace
{
const char16_t* const kSite =
    u"<?xml version=\"1.0\"?>\n"
    u"<site name=\"ignored\">"
    u"<FOLDER name=\"News\"><page name=\"Archive\" url=\"news/archive.html\"/>"
    u"<Page name=\"Latest\" url=\"news/latest.html\"><page name=\"Sub\" url=\"sub.html\"/></Page>"
    u"</FOLDER>"
    u"<page name=\"Home\" url=\"index.html\"/>"
    u"<image name=\"Logo\"><page name=\"Hidden\" url=\"hidden.html\"/></image>"
    u"<folder name=\"Empty\"></folder>"
    u"<page url=\"nameless.html\"/>"
    u"<folder name=\"home\"><page name=\"Deep\" url=\"deep.html\"/></folder>"
    u"</site>";

// The tree as text: one line per item, indented by depth.
QString Outline(const QTreeWidget& tree)
{
    QString text;
    std::function<void(const QTreeWidgetItem*, int)> add = [&](const QTreeWidgetItem* item, int depth)
    {
        text += QString(depth * 2, QLatin1Char(' ')) + item->text(0) + QLatin1Char('\n');
        for (int i = 0; i < item->childCount(); ++i)
            add(item->child(i), depth + 1);
    };
    for (int i = 0; i < tree.topLevelItemCount(); ++i)
        add(tree.topLevelItem(i), 0);
    return text;
}

QTreeWidgetItem* Item(const CSelectPageDialog& dialog, const char16_t* label)
{
    QTreeWidgetItem* item = dialog.FindItemByLabel(label);
    EXPECT_NE(item, nullptr) << CString(label).ToUtf8();
    return item;
}

// Clicks the expand button in front of an item, which does not select it.
void ClickExpander(QTreeWidget* tree, QTreeWidgetItem* item)
{
    const QRect r = tree->visualItemRect(item);
    QTest::mouseClick(tree->viewport(), Qt::LeftButton, {},
                      QPoint(r.left() - tree->indentation() / 2, r.center().y()));
}

struct CChooser
{
    CSiteStructure site;
    CSelectPageDialog dialog;
    CScriptedServices services;

    explicit CChooser(const char16_t* text = kSite)
    {
        site.Parse(text);
        dialog.m_pSiteStructure = &site;
    }
    int Run(std::function<void(CSelectPageDialog&, QTreeWidget*)> script)
    {
        services.OnModal([this, script = std::move(script)](QDialog&) { script(dialog, dialog.m_tree); });
        return dialog.DoModal();
    }
};

QPushButton* Ok(CSelectPageDialog& dialog)
{
    return Control<QPushButton>(&dialog, IDOK);
}
} // namespace

TEST(SelectPage, IconSizeFollowsTheScreenResolution)
{
    const std::pair<int, int> cases[] = {{96, 16}, {120, 24}, {144, 24}, {72, 24},
                                         {95, 24}, {191, 24}, {192, 32}, {288, 32}};
    for (const auto& [dpi, size] : cases)
        EXPECT_EQ(CSelectPageDialog::IconSizeFor(dpi), size) << dpi;
}

TEST(SelectPage, ShowsFoldersAndPagesInAnyCaseAndNothingElse)
{
    CTemporaryConfig config;
    CChooser chooser;
    chooser.Run(
        [](CSelectPageDialog& dialog, QTreeWidget* tree)
        {
            EXPECT_EQ(dialog.windowTitle(), QStringLiteral("Select Page"));
            EXPECT_EQ(Outline(*tree), QStringLiteral("Web Site\n"
                                                     "  News\n"
                                                     "    Archive\n"
                                                     "    Latest\n"
                                                     "      Sub\n"
                                                     "  Home\n"
                                                     "  Empty\n"
                                                     "  \n"
                                                     "  home\n"
                                                     "    Deep\n"));
            EXPECT_TRUE(tree->topLevelItem(0)->isExpanded());
            EXPECT_FALSE(Item(dialog, u"News")->isExpanded());
            const int size = CSelectPageDialog::IconSizeFor(ScreenLogPixelsX());
            EXPECT_EQ(tree->iconSize(), QSize(size, size));
            for (const char16_t* label : {u"Web Site", u"News", u"Archive"})
            {
                const QPixmap icon = Item(dialog, label)->icon(0).pixmap(size, size);
                EXPECT_EQ(icon.size(), QSize(size, size)) << CString(label).ToUtf8();
            }
            // One icon per kind: every folder shares the folder icon, every page the page icon.
            EXPECT_EQ(Item(dialog, u"News")->icon(0).cacheKey(), Item(dialog, u"Empty")->icon(0).cacheKey());
            EXPECT_EQ(Item(dialog, u"Archive")->icon(0).cacheKey(), Item(dialog, u"Sub")->icon(0).cacheKey());
            EXPECT_NE(Item(dialog, u"Archive")->icon(0).cacheKey(),
                      Item(dialog, u"News")->icon(0).cacheKey());
            Click(Control<QPushButton>(&dialog, IDCANCEL));
        });
}

TEST(SelectPage, OkClosesOnlyForAPage)
{
    CTemporaryConfig config;
    CChooser chooser;
    const int result = chooser.Run(
        [](CSelectPageDialog& dialog, QTreeWidget* tree)
        {
            ClickItem(tree, Item(dialog, u"News"));
            EXPECT_FALSE(Ok(dialog)->isEnabled()) << "a folder disables OK";
            QTest::keyClick(tree, Qt::Key_Return);
            EXPECT_TRUE(dialog.isVisible()) << "Enter on a folder";
            ClickItem(tree, Item(dialog, u"Home"));
            EXPECT_TRUE(Ok(dialog)->isEnabled()) << "a page enables it";
            ClickItem(tree, tree->topLevelItem(0));
            EXPECT_TRUE(Ok(dialog)->isEnabled()) << "the root leaves it as it was";
            Click(Ok(dialog));
            EXPECT_TRUE(dialog.isVisible()) << "OK on the root";
            EXPECT_EQ(dialog.m_pSelectedNode, nullptr);
            ClickItem(tree, Item(dialog, u"Home"));
            QTest::keyClick(tree, Qt::Key_Return);
        });
    EXPECT_EQ(result, IDOK);
    ASSERT_NE(chooser.dialog.m_pSelectedNode, nullptr);
    EXPECT_EQ(chooser.dialog.m_pSelectedNode->GetAttribute(u"name"), u"Home");
    EXPECT_EQ(chooser.dialog.m_pSelectedNode->GetAttribute(u"url"), u"index.html");
}

TEST(SelectPage, DoubleClickingAFolderKeepsItAsTheResultButStaysOpen)
{
    CTemporaryConfig config;
    CChooser chooser;
    const int result = chooser.Run(
        [](CSelectPageDialog& dialog, QTreeWidget* tree)
        {
            QTreeWidgetItem* news = Item(dialog, u"News");
            DoubleClickItem(tree, news);
            EXPECT_TRUE(dialog.isVisible());
            ASSERT_NE(dialog.m_pSelectedNode, nullptr);
            EXPECT_EQ(dialog.m_pSelectedNode->GetAttribute(u"name"), u"News");
            EXPECT_TRUE(news->isExpanded()) << "the tree's own double-click still opens the folder";
            Click(Control<QPushButton>(&dialog, IDCANCEL));
        });
    EXPECT_EQ(result, IDCANCEL);
}

TEST(SelectPage, DoubleClickingAPageChoosesIt)
{
    CTemporaryConfig config;
    CChooser chooser;
    const int result = chooser.Run(
        [](CSelectPageDialog& dialog, QTreeWidget* tree)
        {
            tree->expandAll();
            DoubleClickItem(tree, Item(dialog, u"Sub"));
        });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(chooser.dialog.m_pSelectedNode->GetAttribute(u"url"), u"sub.html");
}

TEST(SelectPage, APresetPageIsSelectedByItsLabelAndTheRememberedFolderIsNotRead)
{
    CTemporaryConfig config;
    AfxGetApp()->WriteProfileString(u"Settings", u"LastExpanded", u"home");
    const struct
    {
        const char16_t* preset;
        const char16_t* selected; // null: nothing selected
    } cases[] = {
        {u"ARCHIVE", u"Archive"},
        {u"Home", u"Home"}, // the page comes before the folder "home" in the walk
        {u"web site", u"Web Site"},
        {u"Nowhere", nullptr},
    };
    for (const auto& c : cases)
    {
        CChooser chooser;
        chooser.dialog.m_strPageName = c.preset;
        chooser.Run(
            [&c](CSelectPageDialog& dialog, QTreeWidget* tree)
            {
                QTreeWidgetItem* current = tree->currentItem();
                if (c.selected)
                {
                    ASSERT_NE(current, nullptr);
                    EXPECT_EQ(current->text(0), ToQString(c.selected));
                    EXPECT_TRUE(current->isSelected());
                }
                else
                    EXPECT_TRUE(current == nullptr || !current->isSelected());
                EXPECT_FALSE(dialog.FindItemByLabel(u"Deep")->parent()->isExpanded())
                    << "LastExpanded was not read";
                Click(Control<QPushButton>(&dialog, IDCANCEL));
            });
    }
}

TEST(SelectPage, WithoutAPresetPageTheRememberedFolderIsExpanded)
{
    CTemporaryConfig config;
    for (const char16_t* preset : {u"", kSelectPagePlaceholder})
    {
        AfxGetApp()->WriteProfileString(u"Settings", u"LastExpanded", u"NEWS");
        CChooser chooser;
        chooser.dialog.m_strPageName = preset;
        chooser.Run(
            [](CSelectPageDialog& dialog, QTreeWidget* tree)
            {
                EXPECT_TRUE(Item(dialog, u"News")->isExpanded());
                EXPECT_FALSE(tree->currentItem() && tree->currentItem()->isSelected())
                    << "nothing is preselected";
                Click(Control<QPushButton>(&dialog, IDCANCEL));
            });
        EXPECT_EQ(AfxGetApp()->GetProfileString(u"Settings", u"LastExpanded", u""), u"NEWS")
            << "expanding it on opening is not the user's";
    }
}

TEST(SelectPage, RemembersTheLastFolderTheUserExpanded)
{
    CTemporaryConfig config;
    CChooser chooser;
    auto remembered = [] { return AfxGetApp()->GetProfileString(u"Settings", u"LastExpanded", u"(none)"); };
    chooser.Run(
        [&](CSelectPageDialog& dialog, QTreeWidget* tree)
        {
            QTreeWidgetItem* root = tree->topLevelItem(0);
            ClickExpander(tree, root); // collapse
            ASSERT_FALSE(root->isExpanded());
            ClickExpander(tree, root); // expanding the root writes nothing
            ASSERT_TRUE(root->isExpanded());
            EXPECT_EQ(remembered(), u"(none)");

            QTreeWidgetItem* news = Item(dialog, u"News");
            ClickExpander(tree, news);
            ASSERT_TRUE(news->isExpanded());
            EXPECT_EQ(remembered(), u"News");

            QTreeWidgetItem* latest = Item(dialog, u"Latest");
            ClickExpander(tree, latest);
            EXPECT_EQ(remembered(), u"Latest") << "a page with pages under it counts as well";
            ClickExpander(tree, news); // collapsing writes nothing
            EXPECT_EQ(remembered(), u"Latest");

            // Expanding the selected folder: its state carries the selected flag as well.
            ClickItem(tree, news);
            QTest::keyClick(tree, Qt::Key_Right);
            ASSERT_TRUE(news->isExpanded());
            EXPECT_EQ(remembered(), u"Latest");
            Click(Control<QPushButton>(&dialog, IDCANCEL));
        });
}

TEST(SelectPage, AnEmptySiteShowsOnlyTheRootAndOnlyCancelCloses)
{
    CTemporaryConfig config;
    CChooser chooser(u"");
    const int result = chooser.Run(
        [](CSelectPageDialog& dialog, QTreeWidget* tree)
        {
            EXPECT_EQ(Outline(*tree), QStringLiteral("Web Site\n"));
            ClickItem(tree, tree->topLevelItem(0));
            Click(Ok(dialog));
            QTest::keyClick(tree, Qt::Key_Return);
            EXPECT_TRUE(dialog.isVisible());
            QTest::keyClick(tree, Qt::Key_Escape);
        });
    EXPECT_EQ(result, IDCANCEL);
    EXPECT_EQ(chooser.dialog.m_pSelectedNode, nullptr);
}

TEST(SelectPage, ADeeplyNestedSiteIsShownWhole)
{
    CTemporaryConfig config;
    // Unclosed start tags nest every following element one level deeper.
    std::u16string text = u"<site>";
    for (int i = 0; i < 20000; ++i)
        text += u"<folder name=\"f\">";
    text += u"<page name=\"bottom\" url=\"b.html\"/>";
    CChooser chooser(text.c_str());
    chooser.Run(
        [](CSelectPageDialog& dialog, QTreeWidget*)
        {
            QTreeWidgetItem* bottom = dialog.FindItemByLabel(u"bottom");
            ASSERT_NE(bottom, nullptr);
            int depth = 0;
            for (QTreeWidgetItem* item = bottom; item->parent(); item = item->parent())
                ++depth;
            EXPECT_EQ(depth, 20001);
            Click(Control<QPushButton>(&dialog, IDCANCEL));
        });
}
