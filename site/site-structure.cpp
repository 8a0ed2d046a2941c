#include "site/site-structure.h"

#include <vector>

namespace
{
constexpr std::u16string_view kWhiteSpace = u" \t\n\v\f\r";

CString Trimmed(std::u16string_view text)
{
    const size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::u16string_view::npos)
        return CString();
    const size_t last = text.find_last_not_of(kWhiteSpace);
    return CString(text.substr(first, last - first + 1));
}

// One walk over a tag: its outcome, and its name-and-attributes text in tagText.
CSiteStructure::TagKind ClassifyTag(std::u16string_view tag, CString& tagText)
{
    using Kind = CSiteStructure::TagKind;
    tagText.Empty();
    if (tag.empty())
        return Kind::Skipped;
    Kind kind = Kind::Start;
    std::u16string& out = tagText.str();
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
} // namespace

CSiteNode::~CSiteNode()
{
    RemoveChildren();
}

void CSiteNode::RemoveChildren()
{
    // Move every descendant into one flat list first, so a deep tree is freed without
    // recursing once per level.
    std::vector<std::unique_ptr<CSiteNode>> pending;
    for (auto& child : m_children)
        pending.push_back(std::move(child));
    m_children.clear();
    m_bPosValid = false;
    while (!pending.empty())
    {
        std::unique_ptr<CSiteNode> node = std::move(pending.back());
        pending.pop_back();
        while (!node->m_children.empty())
        {
            pending.push_back(std::move(node->m_children.front()));
            node->m_children.pop_front();
        }
    }
}

CString CSiteNode::GetAttribute(const char16_t* key) const
{
    const auto it = m_attributes.find(key ? key : u"");
    return it == m_attributes.end() ? CString() : it->second;
}

void CSiteStructure::Clear()
{
    m_root.RemoveChildren();
    m_pCurrent = &m_root;
    m_root.m_pParent = nullptr;
    m_root.m_bPosValid = false;
    m_root.m_strName.Empty();
    m_root.m_strAttributes.Empty();
    m_root.m_strText.Empty();
    m_root.m_attributes.clear();
}

CSiteStructure::TagKind CSiteStructure::ParseTag(const CString& tag, CString& tagText)
{
    return ClassifyTag(tag.view(), tagText);
}

void CSiteStructure::FillNameAndAttributes(CSiteNode& node, const CString& tagText)
{
    const std::u16string_view text = tagText.view();
    const size_t space = text.find(u' ');
    if (space == std::u16string_view::npos)
    {
        node.m_strName = tagText;
        return;
    }
    node.m_strName = CString(text.substr(0, space));
    node.m_strAttributes = Trimmed(text.substr(space + 1));

    const std::u16string_view attrs = node.m_strAttributes.view();
    size_t p = 0;
    while (p < attrs.size())
    {
        const size_t equals = attrs.find(u'=', p);
        if (equals == std::u16string_view::npos)
            break;
        const CString key = Trimmed(attrs.substr(p, equals - p));
        const size_t open = attrs.find(u'"', equals + 1);
        if (open == std::u16string_view::npos)
        {
            node.m_attributes[key.str()] = CString();
            break;
        }
        const size_t close = attrs.find(u'"', open + 1);
        std::u16string_view value =
            close == std::u16string_view::npos ? attrs.substr(open) : attrs.substr(open, close - open + 1);
        while (!value.empty() && value.front() == u'"')
            value.remove_prefix(1);
        while (!value.empty() && value.back() == u'"')
            value.remove_suffix(1);
        node.m_attributes[key.str()] = CString(value);
        if (close == std::u16string_view::npos)
            break;
        p = close + 1;
    }
}

int CSiteStructure::Parse(const char16_t* text)
{
    Clear();
    m_strSource = CString(text);
    if (m_strSource.IsEmpty())
        return 1;

    // The tag collected since the last '>' and the text collected since the last '<' are runs of
    // the source, so they are read as views into it instead of being copied one character at a
    // time. The one exception is a '>' outside a tag, which the text leaves out: the text before
    // it is then kept aside.
    const std::u16string_view source = m_strSource.view();
    constexpr size_t kNone = std::u16string_view::npos;
    size_t tagStart = kNone;
    size_t textStart = 0;
    std::u16string textBefore;
    bool inTag = false;
    CString tagText;

    for (size_t i = 0; i < source.size(); ++i)
    {
        const char16_t c = source[i];
        if (c == u'<')
        {
            if (tagStart == kNone)
                tagStart = i;
            if (inTag)
                m_pCurrent->m_strText.Empty();
            else if (textBefore.empty())
                m_pCurrent->m_strText = Trimmed(source.substr(textStart, i - textStart));
            else
            {
                textBefore.append(source.substr(textStart, i - textStart));
                m_pCurrent->m_strText = Trimmed(textBefore);
                textBefore.clear();
            }
            inTag = true;
        }
        else if (c == u'>')
        {
            if (!inTag)
                textBefore.append(source.substr(textStart, i - textStart));
            const size_t from = tagStart == kNone ? i : tagStart;
            const TagKind kind = ClassifyTag(source.substr(from, i + 1 - from), tagText);
            tagStart = kNone;
            textStart = i + 1;
            inTag = false;
            if (kind == TagKind::Skipped)
                continue;
            if (kind == TagKind::Start || kind == TagKind::Empty)
            {
                if (m_root.m_strName.IsEmpty())
                    FillNameAndAttributes(m_root, tagText);
                else
                {
                    auto node = std::make_unique<CSiteNode>();
                    node->m_pParent = m_pCurrent;
                    FillNameAndAttributes(*node, tagText);
                    CSiteNode* added = node.get();
                    m_pCurrent->m_children.push_back(std::move(node));
                    m_pCurrent = added;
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
    if (parent->m_children.empty())
    {
        parent->m_bPosValid = false;
        return nullptr;
    }
    parent->m_posChild = parent->m_children.begin();
    parent->m_bPosValid = true;
    return GetNextChild(parent);
}

CSiteNode* CSiteStructure::GetNextChild(CSiteNode* parent)
{
    if (!parent->m_bPosValid)
        return nullptr;
    CSiteNode* child = parent->m_posChild->get();
    ++parent->m_posChild;
    parent->m_bPosValid = parent->m_posChild != parent->m_children.end();
    return child;
}

CSiteNode* CSiteStructure::FindNodeByName(const char16_t* name, CSiteNode* start)
{
    const std::u16string_view wanted = name ? name : u"";
    // Pre-order walk with an explicit stack of parents instead of recursion, so a deeply
    // nested text cannot overflow the stack; each parent's own cursor keeps its place.
    const auto rewind = [](CSiteNode* node)
    {
        node->m_posChild = node->m_children.begin();
        node->m_bPosValid = !node->m_children.empty();
    };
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
