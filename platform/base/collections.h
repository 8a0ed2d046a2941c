// CStringArray and CMapStringToString: the class library's string collections.
#pragma once

#include "platform/base/cstring.h"

#include <cstdint>
#include <string_view>
#include <unordered_map>
#include <vector>

class CArchive;

using INT_PTR = std::intptr_t;

class CStringArray
{
public:
    CStringArray() = default;

    [[nodiscard]] INT_PTR GetSize() const { return static_cast<INT_PTR>(m_items.size()); }
    [[nodiscard]] INT_PTR GetCount() const { return GetSize(); }
    [[nodiscard]] bool IsEmpty() const { return m_items.empty(); }
    [[nodiscard]] INT_PTR GetUpperBound() const { return GetSize() - 1; }
    void SetSize(INT_PTR size) { m_items.resize(static_cast<size_t>(size)); }

    [[nodiscard]] const CString& GetAt(INT_PTR index) const { return m_items[static_cast<size_t>(index)]; }
    void SetAt(INT_PTR index, const CString& value) { m_items[static_cast<size_t>(index)] = value; }
    CString& ElementAt(INT_PTR index) { return m_items[static_cast<size_t>(index)]; }
    const CString& operator[](INT_PTR index) const { return GetAt(index); }
    CString& operator[](INT_PTR index) { return ElementAt(index); }

    INT_PTR Add(const CString& value)
    {
        m_items.push_back(value);
        return GetUpperBound();
    }
    INT_PTR Add(CString&& value)
    {
        m_items.push_back(std::move(value));
        return GetUpperBound();
    }
    void InsertAt(INT_PTR index, const CString& value) { m_items.insert(m_items.begin() + index, value); }
    void RemoveAt(INT_PTR index, INT_PTR count = 1)
    {
        m_items.erase(m_items.begin() + index, m_items.begin() + index + count);
    }
    void RemoveAll() { m_items.clear(); }
    void Copy(const CStringArray& other) { m_items = other.m_items; }
    void Append(const CStringArray& other)
    {
        m_items.insert(m_items.end(), other.m_items.begin(), other.m_items.end());
    }
    void Reserve(INT_PTR count) { m_items.reserve(static_cast<size_t>(count)); }

    /// Count in the archive's count form, then every element as a string.
    void Serialize(CArchive& ar);
    /// The bytes Serialize writes.
    [[nodiscard]] std::uint64_t StoredSize() const;

    auto begin() const { return m_items.begin(); }
    auto end() const { return m_items.end(); }

    friend bool operator==(const CStringArray&, const CStringArray&) = default;

private:
    std::vector<CString> m_items;
};

struct __POSITION; // NOLINT(bugprone-reserved-identifier): the class library's name
using POSITION = __POSITION*;

/// Hash map from string keys to string values. Its iteration order follows the class
/// library's hashing and bucket layout, so that a map is archived in the same order.
class CMapStringToString
{
public:
    explicit CMapStringToString(INT_PTR blockSize = 10);
    ~CMapStringToString();
    CMapStringToString(const CMapStringToString&) = delete;
    CMapStringToString& operator=(const CMapStringToString&) = delete;

    [[nodiscard]] INT_PTR GetCount() const { return m_nCount; }
    [[nodiscard]] INT_PTR GetSize() const { return m_nCount; }
    [[nodiscard]] bool IsEmpty() const { return m_nCount == 0; }

    [[nodiscard]] bool Lookup(const char16_t* key, CString& value) const;
    void SetAt(const char16_t* key, const CString& value);
    CString& operator[](const char16_t* key);
    bool RemoveKey(const char16_t* key);
    void RemoveAll();

    [[nodiscard]] POSITION GetStartPosition() const;
    void GetNextAssoc(POSITION& pos, CString& key, CString& value) const;

    [[nodiscard]] unsigned GetHashTableSize() const { return m_nHashTableSize; }
    void InitHashTable(unsigned hashSize);

    /// Count in the archive's count form, then each key and value, in iteration order.
    void Serialize(CArchive& ar);
    /// The bytes Serialize writes.
    [[nodiscard]] std::uint64_t StoredSize() const;

    /// The class library's string hash (FNV-1 over every stride-th code unit).
    [[nodiscard]] static unsigned HashKey(std::u16string_view key);

private:
    struct CAssoc
    {
        CAssoc* pNext = nullptr;
        unsigned nHashValue = 0;
        CString key;
        CString value;
    };
    CAssoc* GetAssocAt(std::u16string_view key, unsigned& bucket) const;

    // Buckets hold chains with the newest association first, as the class library keeps them:
    // they give the order. The class library's table never grows, so its chains grow with the
    // map; lookups go through this index instead, keyed by views of the associations' keys.
    std::vector<CAssoc*> m_pHashTable;
    std::unordered_map<std::u16string_view, CAssoc*> m_index;
    unsigned m_nHashTableSize = 17;
    INT_PTR m_nCount = 0;
};
