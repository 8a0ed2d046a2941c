/*
 * Checks a parser that turns site markup into a tree of nodes, and the child cursor and name
 * search that work on that tree. Table rows go through Parsed, which parses a text and flattens
 * the tree with Dump, so one string states the whole expected result; the other tests look at node
 * fields directly. The kTags rows serve two tests, one calling ParseTag alone and one going
 * through Parse, so a new row must hold for both. Several tests parse repeatedly into one
 * CSiteStructure, and use node pointers only until the next Parse.
 */
#include "site/site-structure.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

namespace
{
// A compact text of a subtree: name[key=value,...]{children} with attributes in key order, a
// repeated key with the value that counts, so a table can state whole trees.
std::string Dump(const CSiteNode& node)
{
    std::string out = CString(node.m_strName).ToUtf8();
    if (!node.m_attributes.empty())
    {
        // The views borrow their characters from the node, so the map must not outlive it.
        std::map<std::u16string_view, std::u16string_view> sorted;
        // Assigning overwrites, where insert would keep the first: name="a" name="b" ends as
        // name=b.
        for (const auto& [key, value] : node.m_attributes)
            sorted[key] = value;
        out += '[';
        bool first = true;
        for (const auto& [key, value] : sorted)
        {
            out += (first ? "" : ",") + CString(key).ToUtf8() + "=" + CString(value).ToUtf8();
            first = false;
        }
        out += ']';
    }
    if (!node.m_children.empty())
    {
        out += '{';
        bool first = true;
        for (const auto& child : node.m_children)
        {
            // Recursion takes a stack frame per level, so Dump suits small trees and not the
            // million-level one below.
            out += (first ? "" : ",") + Dump(*child);
            first = false;
        }
        out += '}';
    }
    return out;
}

// Parse is expected to return 1 for malformed and empty texts too. The check is not fatal, so the
// tree is still dumped and compared.
std::string Parsed(const char16_t* text)
{
    CSiteStructure site;
    EXPECT_EQ(site.Parse(text), 1);
    return Dump(site.m_root);
}
} // namespace

TEST(SiteStructureParse, Shapes)
{
    struct Case
    {
        const char* why;
        const char16_t* text;
        const char* tree;
    };
    // Two rows traced. In name=a url="u.html" the key ends at '=' and the value is the next quoted
    // run, so "a url=" is passed over, name gets u.html and no url entry arises. In the end tag
    // row </x> closes the page and </y> the folder, which puts Q directly under site. Only a space
    // parts the name from the attributes, so after a tab or line break Dump shows the whole tag
    // text without brackets.
    const Case cases[] = {
        {"empty text", u"", ""},
        {"folder with an empty-element page, then a page with an end tag",
         u"<site><folder name=\"Docs\"><page name=\"Intro\" url=\"intro.html\"/></folder>"
         u"<page name=\"Home\" url=\"index.html\"></page></site>",
         "site{folder[name=Docs]{page[name=Intro,url=intro.html]},page[name=Home,url=index.html]}"},
        {"XML declaration and a line break before the outermost element",
         u"<?xml version=\"1.0\" encoding=\"utf-16\"?>\r\n<site><page name=\"a\"/></site>",
         "site{page[name=a]}"},
        {"a space before the closing slash: the cursor goes back to the folder",
         u"<site><folder name=\"F\"><page name=\"P\" url=\"p.html\" /><page name=\"Q\"/></folder></site>",
         "site{folder[name=F]{page[name=P,url=p.html],page[name=Q]}}"},
        {"a tab after the name: the whole tag text is the name", u"<site><page\tname=\"P\"/></site>",
         "site{page\tname=\"P\"}"},
        {"a line break after the name", u"<site><page\nname=\"P\"></page></site>", "site{page\nname=\"P\"}"},
        {"spaces around '=' leave the key; spaces and '=' inside quotes stay",
         u"<site><page  name = \" a = b \"   url=\"x?q=1\" /></site>", "site{page[name= a = b ,url=x?q=1]}"},
        {"a repeated key keeps its last value", u"<site><page name=\"a\" name=\"b\"/></site>",
         "site{page[name=b]}"},
        {"keys keep their case", u"<site><page Name=\"a\"/></site>", "site{page[Name=a]}"},
        {"end tag names are not compared",
         u"<site><folder name=\"F\"><page name=\"P\"></x></y><page name=\"Q\"/></site>",
         "site{folder[name=F]{page[name=P]},page[name=Q]}"},
        {"surplus end tags at the outermost level are ignored", u"<site></site></a></b><page name=\"p\"/>",
         "site{page[name=p]}"},
        {"a start tag without an end tag takes what follows",
         u"<site><folder name=\"F\"><page name=\"P\"/><page name=\"Q\"/>",
         "site{folder[name=F]{page[name=P],page[name=Q]}}"},
        {"a second outermost element becomes a child of the first", u"<a x=\"1\"></a><b/>", "a[x=1]{b}"},
        {"comments and processing instructions are skipped",
         u"<!-- pages --><site><?php x ?><!DOCTYPE x><page name=\"p\"/></site>", "site{page[name=p]}"},
        {"an unfinished tag is dropped", u"<site><page name=\"p\"", "site"},
        {"an unquoted value takes the next quoted run", u"<site><page name=a url=\"u.html\"/></site>",
         "site{page[name=u.html]}"},
        {"single quotes do not delimit", u"<site><page name='x' url=\"y\"/></site>", "site{page[name=y]}"},
        {"no quote after '=': empty value, scan over", u"<site><page name=abc other/></site>",
         "site{page[name=]}"},
        {"no closing quote: the value runs to the end", u"<site><page url=\"a.html/></site>",
         "site{page[url=a.html]}"},
        {"text without '=' after the attributes is ignored", u"<site><page name=\"p\" selected/></site>",
         "site{page[name=p]}"},
        {"references are not decoded", u"<site><page name=\"A &amp; B\"/></site>",
         "site{page[name=A &amp; B]}"},
        {"non-Latin-1 names", u"<site><page name=\"\u65E5\u672C \U0001F600\"/></site>",
         "site{page[name=\xE6\x97\xA5\xE6\x9C\xAC \xF0\x9F\x98\x80]}"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Parsed(c.text), c.tree) << c.why;
}

TEST(SiteStructureParse, TextIsTrimmedAndTheAttributeTextKept)
{
    CSiteStructure site;
    site.Parse(u"  before \r\n<site/> after");
    EXPECT_EQ(site.m_root.m_strText, u"before"); // text after the last tag is lost

    // Each '<' replaces the current node's text with what came since the last tag.
    site.Parse(u"  before \r\n<site  lang=\"en\"  ><page name=\"p\">\t inside \n</page> after");
    // The '<' of site stored "before" here, then the '<' of page, coming straight after site's
    // '>', replaced it with nothing.
    EXPECT_EQ(site.m_root.m_strText, u"");
    EXPECT_EQ(site.m_root.m_strName, u"site");
    // The attribute text loses the spaces at both ends, here two on each side.
    EXPECT_EQ(site.m_root.m_strAttributes, u"lang=\"en\"");
    ASSERT_EQ(site.m_root.m_children.size(), 1u);
    const CSiteNode& page = *site.m_root.m_children.front();
    EXPECT_EQ(page.m_strText, u"inside");
    EXPECT_EQ(page.m_pParent, &site.m_root);
    // The end tag of page moved the cursor back up; site itself is never closed.
    EXPECT_EQ(site.m_pCurrent, &site.m_root);
    EXPECT_EQ(site.m_root.m_pParent, nullptr);
    EXPECT_EQ(site.m_strSource,
              u"  before \r\n<site  lang=\"en\"  ><page name=\"p\">\t inside \n</page> after");

    // A '>' outside a tag is left out of the text, and read as a start tag of its own: an
    // element without a name, which takes the text and what follows.
    site.Parse(u"<site> a > b <page/>");
    ASSERT_EQ(site.m_root.m_children.size(), 1u);
    const CSiteNode& unnamed = *site.m_root.m_children.front();
    EXPECT_EQ(unnamed.m_strName, u"");
    // Both inner spaces stay, one from each side of the dropped '>', because trimming touches the
    // ends only.
    EXPECT_EQ(unnamed.m_strText, u"a  b");
    EXPECT_EQ(unnamed.m_children.size(), 1u);
}

namespace
{
// The text is what ParseTag leaves in its output argument: the tag without its delimiters, not yet
// split into name and attributes.
struct TagCase
{
    const char16_t* tag;
    CSiteStructure::TagKind kind;
    const char16_t* text;
};
using K = CSiteStructure::TagKind;
// A slash right before '>' makes the tag Empty, even when another follows the '<', so "</page/>"
// and "</>" are Empty and not End. A slash right after a '<', even a second one, makes it End, as
// in "<a</b>". Anywhere else it is plain text, as in "<a/ b>".
const TagCase kTags[] = {
    {u"", K::Skipped, u""},
    {u"<page name=\"p\">", K::Start, u"page name=\"p\""},
    {u"</page>", K::End, u"page"},
    {u"<page/>", K::Empty, u"page"},
    {u"<page />", K::Empty, u"page "},
    {u"</page/>", K::Empty, u"page"},
    {u"<!-- x -->", K::Skipped, u""},
    {u"<?xml?>", K::Skipped, u""},
    {u"<a<b>", K::Start, u"ab"},
    {u"<a</b>", K::End, u"ab"},
    {u"<x<!y>", K::Skipped, u"x"}, // what was gathered before the '!' is left
    {u"<a/ b>", K::Start, u"a/ b"},
    {u">", K::Start, u""},
    {u"<>", K::Start, u""},
    {u"</>", K::Empty, u""},
    {u"<//>", K::Empty, u""},
    {u"<a/>", K::Empty, u"a"},
};
} // namespace

TEST(SiteStructureParse, ParseTagOutcomes)
{
    for (const TagCase& c : kTags)
    {
        // Starting from a filled string shows that the old content is gone for each kind, Skipped
        // included.
        CString text(u"stale");
        EXPECT_EQ(CSiteStructure::ParseTag(c.tag, text), c.kind) << CString(c.tag).ToUtf8();
        EXPECT_EQ(text, c.text) << CString(c.tag).ToUtf8();
    }
}

// The parse reads a tag without a second '<' as one run of the source, and one with it through
// ParseTag's walk: both as ParseTag reads it, after an outermost element.
TEST(SiteStructureParse, EachTagReadAsParseTagReadsIt)
{
    for (const TagCase& c : kTags)
    {
        if (*c.tag == u'\0')
            continue;
        CSiteStructure site;
        // The first element fills m_root itself, so a root goes in front to make the tag under
        // test a child. The joined text is a temporary that ends with this statement, while the
        // nodes are read afterwards.
        site.Parse((u"<root>" + std::u16string(c.tag)).c_str());
        const std::string why = CString(c.tag).ToUtf8();
        // An end tag at the outermost level is ignored, so End leaves the same picture as Skipped:
        // no child, cursor on the root.
        if (c.kind == K::Skipped || c.kind == K::End)
        {
            EXPECT_TRUE(site.m_root.m_children.empty()) << why;
            EXPECT_EQ(site.m_pCurrent, &site.m_root) << why;
            continue;
        }
        ASSERT_EQ(site.m_root.m_children.size(), 1u) << why;
        const CSiteNode* child = site.m_root.m_children.front();
        const std::u16string_view text = c.text;
        // Without a space find gives npos and substr takes the whole text; "a/ b" gives the name
        // "a/".
        EXPECT_EQ(child->m_strName, text.substr(0, text.find(u' '))) << why;
        // A start tag stays open and becomes the current node, while an empty element hands the
        // cursor back to its parent.
        EXPECT_EQ(site.m_pCurrent, c.kind == K::Start ? child : &site.m_root) << why;
    }
}

TEST(SiteStructureParse, SecondTextReplacesTheFirst)
{
    CSiteStructure site;
    site.Parse(u"<site a=\"1\" b=\"2\">text<page name=\"old\"/></site>");
    site.Parse(u"<web c=\"3\"></web>");
    EXPECT_EQ(Dump(site.m_root), "web[c=3]");
    // Dump shows neither the text nor the raw attribute text, so leftovers of an earlier parse
    // there need checks of their own.
    EXPECT_TRUE(site.m_root.m_strText.empty());
    // A null text counts as an empty one and clears the tree.
    site.Parse(nullptr);
    EXPECT_EQ(Dump(site.m_root), "");
    EXPECT_TRUE(site.m_root.m_strAttributes.empty());
    EXPECT_EQ(site.m_pCurrent, &site.m_root);
}

TEST(SiteStructureCursor, FirstAndNextChild)
{
    CSiteStructure site;
    site.Parse(
        u"<site><folder name=\"F\"><page name=\"a\"/><page name=\"b\"/></folder><page name=\"c\"/></site>");
    CSiteNode* root = &site.m_root;
    CSiteNode* folder = site.GetFirstChild(root);
    ASSERT_NE(folder, nullptr);
    EXPECT_EQ(folder->GetAttribute(u"name"), u"F");
    // A nested walk over the folder keeps the root's place: the cursor lives in each parent.
    CSiteNode* a = site.GetFirstChild(folder);
    ASSERT_NE(a, nullptr);
    EXPECT_EQ(a->GetAttribute(u"name"), u"a");
    EXPECT_EQ(site.GetFirstChild(a), nullptr); // a leaf
    EXPECT_EQ(site.GetNextChild(a), nullptr);
    EXPECT_EQ(site.GetNextChild(folder)->GetAttribute(u"name"), u"b");
    EXPECT_EQ(site.GetNextChild(folder), nullptr);
    // Asking again past the end stays null and does not wrap round to the first child.
    EXPECT_EQ(site.GetNextChild(folder), nullptr);
    CSiteNode* c = site.GetNextChild(root);
    ASSERT_NE(c, nullptr);
    EXPECT_EQ(c->GetAttribute(u"name"), u"c");
    EXPECT_EQ(site.GetNextChild(root), nullptr);
    EXPECT_EQ(site.GetNextChild(root), nullptr);
    // Starting again rewinds.
    EXPECT_EQ(site.GetFirstChild(root), folder);
    EXPECT_EQ(c->GetAttribute(u"missing"), u"");
    EXPECT_EQ(c->GetAttribute(nullptr), u"");

    CSiteStructure empty;
    // A structure that was never parsed has a usable root without children.
    EXPECT_EQ(empty.GetFirstChild(&empty.m_root), nullptr);
    EXPECT_EQ(empty.GetNextChild(&empty.m_root), nullptr);
}

TEST(SiteStructureFind, PreOrderWithoutRegardToCase)
{
    CSiteStructure site;
    site.Parse(u"<site><folder name=\"News\"><page name=\"Events\" url=\"news/events.html\"/></folder>"
               u"<page name=\"events\" url=\"events.html\"/><item name=\"Other\"/>"
               u"<page name=\"\u00C9t\u00E9\" url=\"ete.html\"/></site>");
    // Pre-order goes down into the News folder before it reaches the root's second child; a
    // level-by-level search would return events.html.
    CSiteNode* first = site.FindNodeByName(u"EVENTS");
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->GetAttribute(u"url"), u"news/events.html"); // the nested one comes first
    CSiteNode* news = site.FindNodeByName(u"news");
    ASSERT_NE(news, nullptr);
    EXPECT_EQ(news->m_strName, u"folder"); // every element kind takes part
    EXPECT_EQ(site.FindNodeByName(u"other")->m_strName, u"item");
    // Case folding reaches beyond ASCII: U+00E9 matches U+00C9 and the other way round.
    EXPECT_EQ(site.FindNodeByName(u"\u00E9T\u00C9")->GetAttribute(u"url"), u"ete.html");
    EXPECT_EQ(site.FindNodeByName(u"Events", news), first);
    EXPECT_EQ(site.FindNodeByName(u"News", news), nullptr); // below the start only
    EXPECT_EQ(site.FindNodeByName(u"nothing"), nullptr);
    EXPECT_EQ(site.FindNodeByName(u"site"), nullptr); // the root is not a candidate
}

// Parsing, searching or freeing with one call per level could exhaust the stack at this depth, so
// a failure here may be a crash rather than a failed check.
TEST(SiteStructureDeep, MillionNestedTagsParseSearchAndFree)
{
    constexpr int kDepth = 1000000;
    std::u16string text = u"<site>";
    // Each "<a>" is 3 characters; the 64 cover "<site>" and the page tag, 41 together.
    text.reserve(static_cast<size_t>(kDepth) * 3 + 64);
    for (int i = 0; i < kDepth; ++i)
        text += u"<a>";
    text += u"<page name=\"Deep\" url=\"deep.html\"/>";
    {
        CSiteStructure site;
        site.Parse(text.c_str());
        CSiteNode* deep = site.FindNodeByName(u"deep");
        ASSERT_NE(deep, nullptr);
        EXPECT_EQ(deep->GetAttribute(u"url"), u"deep.html");
        int depth = 0;
        // Counts parent links: one from the page to the innermost a, and one from each a upwards,
        // the last reaching the root, which gives kDepth + 1.
        for (const CSiteNode* n = deep; n->m_pParent; n = n->m_pParent)
            ++depth;
        EXPECT_EQ(depth, kDepth + 1);
        // A miss has to visit the whole tree and come back up from the bottom.
        EXPECT_EQ(site.FindNodeByName(u"absent"), nullptr);
        site.Parse(u"<site/>"); // frees the deep tree
        EXPECT_TRUE(site.m_root.m_children.empty());
        site.Parse(text.c_str());
    } // and the destructor frees it again
}
