#include "site/site-structure.h"

#include <vector>

namespace
{
constexpr std::u16string_view kWhiteSpace = u" \t\n\v\f\r";
constexpr size_t kInitialReserve = 4096;

CString Trimmed(std::u16string_view text)
{
    const size_t first = text.find_first_not_of(kWhiteSpace);
    if (first == std::u16string_view::npos)
        return CString();
    const size_t last = text.find_last_not_of(kWhiteSpace);
    return CString(text.substr(first, last - first + 1));
}

// Grows the reservation by doubling, so appending one character at a time stays linear.
void AppendChar(std::u16string& buffer, char16_t c)
{
    if (buffer.size() == buffer.capacity())
        buffer.reserve(buffer.capacity() * 2);
    buffer.push_back(c);
}
} // namespace

CSiteNode::~CSiteNode() { RemoveChildren(); }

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
    tagText.Empty();
    if (tag.IsEmpty())
        return TagKind::Skipped;
    TagKind kind = TagKind::Start;
    std::u16string& out = tagText.str();
    char16_t previous = u' ';
    for (char16_t c : tag.view())
    {
        if (previous == u'<')
        {
            if (c == u'!' || c == u'?')
                return TagKind::Skipped;
            if (c == u'/')
                kind = TagKind::End;
            else if (c != u'<' && c != u'>')
                out.push_back(c);
        }
        else if (previous == u'/' && c == u'>')
        {
            if (!out.empty())
                out.pop_back();
            kind = TagKind::Empty;
        }
        else if (c != u'<' && c != u'>')
            out.push_back(c);
        previous = c;
    }
    return kind;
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
        std::u16string_view value = close == std::u16string_view::npos ? attrs.substr(open)
                                                                       : attrs.substr(open, close - open + 1);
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

    std::u16string tagBuffer;
    std::u16string textBuffer;
    tagBuffer.reserve(kInitialReserve);
    textBuffer.reserve(kInitialReserve);
    bool inTag = false;
    CString tagText;

    for (char16_t c : m_strSource.view())
    {
        if (c == u'<')
        {
            AppendChar(tagBuffer, c);
            m_pCurrent->m_strText = Trimmed(textBuffer);
            textBuffer.clear();
            inTag = true;
        }
        else if (c == u'>')
        {
            AppendChar(tagBuffer, c);
            const TagKind kind = ParseTag(CString(tagBuffer), tagText);
            tagBuffer.clear();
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
        else if (inTag)
            AppendChar(tagBuffer, c);
        else
            AppendChar(textBuffer, c);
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
    const auto rewind = [](CSiteNode* node) {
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
