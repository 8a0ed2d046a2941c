// The host's markup description of the project's pages, kept as a tree of element nodes.
#pragma once

#include "platform/base/cstring.h"

#include <list>
#include <memory>
#include <unordered_map>

class CSiteNode
{
public:
    CSiteNode() = default;
    ~CSiteNode();
    CSiteNode(const CSiteNode&) = delete;
    CSiteNode& operator=(const CSiteNode&) = delete;

    /// The value stored under `key` (exact case), or an empty string.
    [[nodiscard]] CString GetAttribute(const char16_t* key) const;

    /// Destroys every child and its subtree, without recursion.
    void RemoveChildren();

    using ChildList = std::list<std::unique_ptr<CSiteNode>>;

    CString m_strName;
    CString m_strAttributes;
    ChildList m_children;
    std::unordered_map<std::u16string, CString> m_attributes;
    CSiteNode* m_pParent = nullptr;
    ChildList::iterator m_posChild{};
    bool m_bPosValid = false; // whether m_posChild points at a child (the list position is not null)
    CString m_strText;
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

    CString m_strSource;
    CSiteNode m_root;
    CSiteNode* m_pCurrent = &m_root;

private:
    static void FillNameAndAttributes(CSiteNode& node, const CString& tagText);
};
