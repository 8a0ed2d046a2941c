// The host's markup description of the project's pages, kept as a tree of element nodes. The
// structure owns the whole tree: every text of it is a view into the structure's copy of the
// source (or, where the characters are not one run of the source, into the structure's own
// memory), and the nodes and their attributes lie side by side in blocks of that memory, so a
// new parse or the structure's end frees them all at once, without visiting a node.
#pragma once

#include "platform/base/cstring.h"

#include <cstddef>
#include <memory_resource>
#include <span>
#include <string_view>
#include <vector>

/// One attribute of an element: its key (exact case) and its value without the quotes.
struct CSiteAttribute
{
    std::u16string_view key;
    std::u16string_view value;
};

class CSiteNode
{
public:
    /// The children in document order, given as node pointers.
    class ChildList
    {
    public:
        class iterator
        {
        public:
            using value_type = CSiteNode*;
            using difference_type = std::ptrdiff_t;
            iterator() = default;
            explicit iterator(CSiteNode* node) : m_node(node) {}
            CSiteNode* operator*() const { return m_node; }
            iterator& operator++()
            {
                m_node = m_node->m_pNextSibling;
                return *this;
            }
            iterator operator++(int)
            {
                const iterator before = *this;
                ++*this;
                return before;
            }
            friend bool operator==(iterator, iterator) = default;

        private:
            CSiteNode* m_node = nullptr;
        };

        [[nodiscard]] iterator begin() const { return iterator(m_pFirst); }
        [[nodiscard]] iterator end() const { return iterator(); }
        [[nodiscard]] size_t size() const { return m_nCount; }
        [[nodiscard]] bool empty() const { return m_nCount == 0; }
        /// The first child, or null.
        [[nodiscard]] CSiteNode* front() const { return m_pFirst; }

    private:
        friend class CSiteStructure;
        CSiteNode* m_pFirst = nullptr;
        CSiteNode* m_pLast = nullptr;
        size_t m_nCount = 0;
    };

    CSiteNode() = default;
    CSiteNode(const CSiteNode&) = delete;
    CSiteNode& operator=(const CSiteNode&) = delete;

    /// The value stored under `key` (exact case), the last one where it repeats, or an empty
    /// string.
    [[nodiscard]] CString GetAttribute(const char16_t* key) const;

    std::u16string_view m_strName;
    std::u16string_view m_strAttributes; // the tag's text after the name, trimmed
    /// In the order written; of a repeated key the last is the one that counts.
    std::span<const CSiteAttribute> m_attributes;
    ChildList m_children;
    CSiteNode* m_pParent = nullptr;
    CSiteNode* m_pNextSibling = nullptr;
    CSiteNode* m_pNextChild = nullptr; // the child cursor: the child GetNextChild gives next
    std::u16string_view m_strText;
};

class CSiteStructure
{
public:
    enum class TagKind
    {
        Skipped,
        Start,
        End,
        Empty,
    };

    CSiteStructure() = default;
    CSiteStructure(const CSiteStructure&) = delete;
    CSiteStructure& operator=(const CSiteStructure&) = delete;

    /// Replaces the whole tree by the parse of `text`; never fails, always TRUE.
    int Parse(const char16_t* text);
    void Clear();
    /// Classifies one tag buffer ("<...>") and gives its name-and-attributes text.
    [[nodiscard]] static TagKind ParseTag(const CString& tag, CString& tagText);

    CSiteNode* GetFirstChild(CSiteNode* parent);
    CSiteNode* GetNextChild(CSiteNode* parent);
    /// First node in document order (pre-order) below `start` (the root when null) whose
    /// "name" attribute equals `name` without regard to case.
    CSiteNode* FindNodeByName(const char16_t* name, CSiteNode* start = nullptr);

    CString m_strSource; // the text parsed, which the tree's texts view: read it only
    CSiteNode m_root;
    CSiteNode* m_pCurrent = &m_root;

private:
    void FillNameAndAttributes(CSiteNode& node, std::u16string_view tagText);
    /// A copy of `text` in the structure's memory.
    std::u16string_view Keep(std::u16string_view text);

    std::pmr::monotonic_buffer_resource m_memory; // the nodes, attributes and kept texts
    std::vector<CSiteAttribute> m_read;           // the attributes of the tag being read
};
