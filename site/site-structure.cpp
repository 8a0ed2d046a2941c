#include "site/site-structure.h"

#include "platform/base/scan.h"

#include <algorithm>
#include <cstring>
#include <memory>
#include <string>
#include <type_traits>

// Freeing the structure's memory ends every node: none may own anything of its own.
static_assert(std::is_trivially_destructible_v<CSiteNode>);

namespace
{
constexpr size_t kNone = std::u16string_view::npos;

// The C library's white space: space, \t \n \v \f \r.
bool IsSpace(char16_t c)
{
    return c == u' ' || (c >= u'\t' && c <= u'\r');
}

std::u16string_view Trimmed(std::u16string_view text)
{
    while (!text.empty() && IsSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsSpace(text.back()))
        text.remove_suffix(1);
    return text;
}

// One walk over a tag: its outcome, and its name-and-attributes text gathered in `out`.
CSiteStructure::TagKind GatherTag(std::u16string_view tag, std::u16string& out)
{
    using Kind = CSiteStructure::TagKind;
    out.clear();
    if (tag.empty())
        return Kind::Skipped;
    Kind kind = Kind::Start;
    char16_t previous = u' ';
    for (char16_t c : tag)
    {
        if (previous == u'<')
        {
            if (c == u'!' || c == u'?')
                return Kind::Skipped;
            if (c == u'/')
                kind = Kind::End;
            else if (c != u'<' && c != u'>')
                out.push_back(c);
        }
        else if (previous == u'/' && c == u'>')
        {
            if (!out.empty())
                out.pop_back();
            kind = Kind::Empty;
        }
        else if (c != u'<' && c != u'>')
            out.push_back(c);
        previous = c;
    }
    return kind;
}

// The same outcome for a tag that holds no '<' but its first character and ends with its only
// '>' (or is that '>' alone), whose text is then one run of it: everything between the '<' and
// the '>', less a '/' right after the '<' (an end tag) and a '/' right before the '>' (an empty
// element) when that is not the same '/'.
CSiteStructure::TagKind ClassifyPlainTag(std::u16string_view tag, std::u16string_view& text)
{
    using Kind = CSiteStructure::TagKind;
    text = {};
    if (tag.size() < 2)
        return Kind::Start;
    Kind kind = Kind::Start;
    size_t first = 1;
    size_t end = tag.size() - 1;
    if (tag[1] == u'!' || tag[1] == u'?')
        return Kind::Skipped;
    if (tag[1] == u'/')
    {
        kind = Kind::End;
        first = 2;
    }
    if (end > 1 && tag[end - 1] == u'/')
    {
        kind = Kind::Empty;
        if (end > first)
            --end;
    }
    if (end > first)
        text = tag.substr(first, end - first);
    return kind;
}
} // namespace

CString CSiteNode::GetAttribute(const char16_t* key) const
{
    const std::u16string_view wanted = key ? key : u"";
    // The last of a repeated key counts.
    const auto found =
        std::find_if(m_attributes.rbegin(), m_attributes.rend(),
                     [wanted](const CSiteAttribute& attribute) { return attribute.key == wanted; });
    return found != m_attributes.rend() ? CString(found->value) : CString();
}

void CSiteStructure::Clear()
{
    std::destroy_at(&m_root);
    std::construct_at(&m_root);
    m_pCurrent = &m_root;
    m_memory.release();
}

CSiteStructure::TagKind CSiteStructure::ParseTag(const CString& tag, CString& tagText)
{
    return GatherTag(tag.view(), tagText.str());
}

std::u16string_view CSiteStructure::Keep(std::u16string_view text)
{
    if (text.empty())
        return {};
    auto* kept = static_cast<char16_t*>(m_memory.allocate(text.size() * sizeof(char16_t), alignof(char16_t)));
    std::memcpy(kept, text.data(), text.size() * sizeof(char16_t));
    return {kept, text.size()};
}

void CSiteStructure::FillNameAndAttributes(CSiteNode& node, std::u16string_view text)
{
    const size_t space = FindUnit(text, u' ');
    if (space == kNone)
    {
        node.m_strName = text;
        return;
    }
    node.m_strName = text.substr(0, space);
    node.m_strAttributes = Trimmed(text.substr(space + 1));

    // A second fill of the root adds to the attributes it has.
    m_read.assign(node.m_attributes.begin(), node.m_attributes.end());
    const std::u16string_view attrs = node.m_strAttributes;
    size_t p = 0;
    while (p < attrs.size())
    {
        const size_t equals = FindUnit(attrs, u'=', p);
        if (equals == kNone)
            break;
        const std::u16string_view key = Trimmed(attrs.substr(p, equals - p));
        const size_t open = FindUnit(attrs, u'"', equals + 1);
        if (open == kNone)
        {
            m_read.push_back({key, {}});
            break;
        }
        const size_t close = FindUnit(attrs, u'"', open + 1);
        std::u16string_view value =
            close == kNone ? attrs.substr(open) : attrs.substr(open, close - open + 1);
        while (!value.empty() && value.front() == u'"')
            value.remove_prefix(1);
        while (!value.empty() && value.back() == u'"')
            value.remove_suffix(1);
        m_read.push_back({key, value});
        if (close == kNone)
            break;
        p = close + 1;
    }
    if (m_read.size() == node.m_attributes.size())
        return;
    auto* stored = static_cast<CSiteAttribute*>(
        m_memory.allocate(m_read.size() * sizeof(CSiteAttribute), alignof(CSiteAttribute)));
    std::uninitialized_copy(m_read.begin(), m_read.end(), stored);
    node.m_attributes = {stored, m_read.size()};
}

int CSiteStructure::Parse(const char16_t* text)
{
    Clear();
    m_strSource = text ? CString(std::u16string_view(text, TerminatedLength(text))) : CString();
    if (m_strSource.IsEmpty())
        return 1;

    // The tag collected since the last '>' and the text collected since the last '<' are runs of
    // the source, read as views into it. Two exceptions are gathered apart and kept in the
    // structure's memory: a tag holding a second '<', whose text leaves the '<' out, and a text
    // with a '>' outside a tag, which the text leaves out (the text before it is then kept aside).
    const std::u16string_view source = m_strSource.view();
    size_t tagStart = kNone;
    bool plainTag = true;
    size_t textStart = 0;
    std::u16string textBefore;
    std::u16string gathered;
    bool inTag = false;

    constexpr auto kNextTagMark = FindUnitBelowOrAmong<0, u'<', u'>'>;
    for (size_t i = kNextTagMark(source, 0); i != kNone; i = kNextTagMark(source, i + 1))
    {
        const char16_t c = source[i];
        if (c == u'<')
        {
            if (tagStart == kNone)
                tagStart = i;
            else
                plainTag = false;
            if (inTag)
                m_pCurrent->m_strText = {};
            else if (textBefore.empty())
                m_pCurrent->m_strText = Trimmed(source.substr(textStart, i - textStart));
            else
            {
                textBefore.append(source.substr(textStart, i - textStart));
                m_pCurrent->m_strText = Keep(Trimmed(textBefore));
                textBefore.clear();
            }
            inTag = true;
        }
        else
        {
            if (!inTag)
                textBefore.append(source.substr(textStart, i - textStart));
            const size_t from = tagStart == kNone ? i : tagStart;
            const std::u16string_view tag = source.substr(from, i + 1 - from);
            std::u16string_view tagText;
            TagKind kind = TagKind::Skipped;
            if (plainTag)
                kind = ClassifyPlainTag(tag, tagText);
            else
            {
                kind = GatherTag(tag, gathered);
                tagText = kind == TagKind::Skipped ? std::u16string_view() : Keep(gathered);
            }
            tagStart = kNone;
            plainTag = true;
            textStart = i + 1;
            inTag = false;
            if (kind == TagKind::Skipped)
                continue;
            if (kind == TagKind::Start || kind == TagKind::Empty)
            {
                if (m_root.m_strName.empty())
                    FillNameAndAttributes(m_root, tagText);
                else
                {
                    CSiteNode* node = std::construct_at(
                        static_cast<CSiteNode*>(m_memory.allocate(sizeof(CSiteNode), alignof(CSiteNode))));
                    node->m_pParent = m_pCurrent;
                    FillNameAndAttributes(*node, tagText);
                    CSiteNode::ChildList& siblings = m_pCurrent->m_children;
                    (siblings.m_pLast ? siblings.m_pLast->m_pNextSibling : siblings.m_pFirst) = node;
                    siblings.m_pLast = node;
                    ++siblings.m_nCount;
                    m_pCurrent = node;
                }
            }
            if ((kind == TagKind::End || kind == TagKind::Empty) && m_pCurrent->m_pParent)
                m_pCurrent = m_pCurrent->m_pParent;
        }
    }
    return 1;
}

CSiteNode* CSiteStructure::GetFirstChild(CSiteNode* parent)
{
    parent->m_pNextChild = parent->m_children.front();
    return GetNextChild(parent);
}

CSiteNode* CSiteStructure::GetNextChild(CSiteNode* parent)
{
    CSiteNode* child = parent->m_pNextChild;
    if (child)
        parent->m_pNextChild = child->m_pNextSibling;
    return child;
}

CSiteNode* CSiteStructure::FindNodeByName(const char16_t* name, CSiteNode* start)
{
    const std::u16string_view wanted = name ? name : u"";
    // Pre-order walk with an explicit stack of parents instead of recursion, so a deeply
    // nested text cannot overflow the stack; each parent's own cursor keeps its place.
    const auto rewind = [](CSiteNode* node) { node->m_pNextChild = node->m_children.front(); };
    std::vector<CSiteNode*> parents{start ? start : &m_root};
    rewind(parents.back());
    while (!parents.empty())
    {
        CSiteNode* child = GetNextChild(parents.back());
        if (!child)
        {
            parents.pop_back();
            continue;
        }
        if (child->GetAttribute(u"name").CompareNoCase(wanted) == 0)
            return child;
        if (!child->m_children.empty())
        {
            rewind(child);
            parents.push_back(child);
        }
    }
    return nullptr;
}
