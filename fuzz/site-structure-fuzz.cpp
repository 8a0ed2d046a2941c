// UTF-16 text (pairs of bytes, little-endian) as the host's site structure. The first byte
// gives the length of a name searched for after the parse; the rest is the text. The tree's
// parent links and the search result are checked.
#include "site/site-structure.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace
{
std::u16string Units(const std::uint8_t* data, std::size_t size)
{
    std::u16string out;
    out.reserve(size / 2);
    for (std::size_t i = 0; i + 1 < size; i += 2)
        out.push_back(static_cast<char16_t>(data[i] | (data[i + 1] << 8)));
    return out;
}

// Walks the tree with each parent's own child cursor, as the page chooser does (a walk over
// a child's children inside the walk over its parent's), and checks every parent link.
void CheckTree(CSiteStructure& site)
{
    struct Frame
    {
        CSiteNode* parent;
        CSiteNode* next;
    };
    std::vector<Frame> stack{{&site.m_root, site.GetFirstChild(&site.m_root)}};
    while (!stack.empty())
    {
        Frame& top = stack.back();
        CSiteNode* child = top.next;
        if (!child)
        {
            stack.pop_back();
            continue;
        }
        if (child->m_pParent != top.parent)
            std::abort();
        top.next = site.GetNextChild(top.parent);
        stack.push_back({child, site.GetFirstChild(child)});
    }
}
} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    if (size == 0)
        return 0;
    const std::size_t nameLength = data[0] % 16;
    const std::u16string all = Units(data + 1, size - 1);
    const std::u16string name = all.substr(0, std::min(nameLength, all.size()));
    const std::u16string text = all.substr(name.size());

    CSiteStructure site;
    site.Parse(text.c_str());
    CheckTree(site);
    // The search takes a zero-terminated name: compare with what it saw.
    const std::u16string_view wanted(name.c_str());
    if (CSiteNode* found = site.FindNodeByName(name.c_str()))
        if (found->GetAttribute(u"name").CompareNoCase(wanted) != 0)
            std::abort();
    site.Parse(text.c_str()); // a second parse replaces the first tree
    return 0;
}
