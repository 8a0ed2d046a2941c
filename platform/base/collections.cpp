#include "platform/base/collections.h"

#include "platform/base/archive.h"

CMapStringToString::CMapStringToString(INT_PTR /*blockSize: allocation granularity only*/) {}

CMapStringToString::~CMapStringToString()
{
    RemoveAll();
}

unsigned CMapStringToString::HashKey(std::u16string_view key)
{
    const size_t length = key.size();
    const size_t stride = 1 + length / 10;
    unsigned hash = 0x811C9DC5u;
    for (size_t i = 0; i < length; i += stride)
    {
        hash *= 0x01000193u;
        hash ^= key[i];
    }
    return hash;
}

void CMapStringToString::InitHashTable(unsigned hashSize)
{
    if (m_nCount != 0)
        return; // the table only changes while the map is empty
    m_nHashTableSize = hashSize == 0 ? 17 : hashSize;
    m_pHashTable.clear();
}

CMapStringToString::CAssoc* CMapStringToString::GetAssocAt(std::u16string_view key, unsigned& bucket) const
{
    bucket = HashKey(key) % m_nHashTableSize;
    const auto it = m_index.find(key);
    return it == m_index.end() ? nullptr : it->second;
}

bool CMapStringToString::Lookup(const char16_t* key, CString& value) const
{
    unsigned bucket = 0;
    const CAssoc* assoc = GetAssocAt(key ? key : u"", bucket);
    if (!assoc)
        return false;
    value = assoc->value;
    return true;
}

CString& CMapStringToString::operator[](const char16_t* key)
{
    const std::u16string_view k = key ? key : u"";
    unsigned bucket = 0;
    CAssoc* assoc = GetAssocAt(k, bucket);
    if (assoc)
        return assoc->value;
    if (m_pHashTable.empty())
        m_pHashTable.assign(m_nHashTableSize, nullptr);
    assoc = new CAssoc; // owned by the chain; freed in RemoveKey / RemoveAll
    assoc->key = CString(k);
    assoc->nHashValue = bucket;
    assoc->pNext = m_pHashTable[bucket];
    m_pHashTable[bucket] = assoc;
    m_index.emplace(assoc->key.view(), assoc);
    ++m_nCount;
    return assoc->value;
}

void CMapStringToString::SetAt(const char16_t* key, const CString& value)
{
    (*this)[key] = value;
}

bool CMapStringToString::RemoveKey(const char16_t* key)
{
    if (m_pHashTable.empty())
        return false;
    const std::u16string_view k = key ? key : u"";
    const unsigned bucket = HashKey(k) % m_nHashTableSize;
    for (CAssoc** link = &m_pHashTable[bucket]; *link; link = &(*link)->pNext)
    {
        if ((*link)->key.view() != k)
            continue;
        CAssoc* gone = *link;
        *link = gone->pNext;
        m_index.erase(gone->key.view());
        delete gone;
        if (--m_nCount == 0)
            m_pHashTable.clear();
        return true;
    }
    return false;
}

void CMapStringToString::RemoveAll()
{
    for (CAssoc* head : m_pHashTable)
        while (head)
        {
            CAssoc* next = head->pNext;
            delete head;
            head = next;
        }
    m_pHashTable.clear();
    m_index.clear();
    m_nCount = 0;
}

POSITION CMapStringToString::GetStartPosition() const
{
    for (CAssoc* head : m_pHashTable)
        if (head)
            return reinterpret_cast<POSITION>(head);
    return nullptr;
}

void CMapStringToString::GetNextAssoc(POSITION& pos, CString& key, CString& value) const
{
    const CAssoc* assoc = reinterpret_cast<const CAssoc*>(pos);
    key = assoc->key;
    value = assoc->value;
    const CAssoc* next = assoc->pNext;
    for (unsigned bucket = assoc->nHashValue + 1; !next && bucket < m_nHashTableSize; ++bucket)
        next = m_pHashTable[bucket];
    pos = reinterpret_cast<POSITION>(const_cast<CAssoc*>(next));
}

void CMapStringToString::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteCount(static_cast<std::uint64_t>(m_nCount));
        for (POSITION pos = GetStartPosition(); pos;)
        {
            CString key;
            CString value;
            GetNextAssoc(pos, key, value);
            ar << key << value;
        }
        return;
    }
    // Every pair needs at least two empty strings' bytes, so a damaged count fails at the end
    // of the data rather than by asking for memory.
    for (std::uint64_t n = ar.ReadCount(); n > 0; --n)
    {
        CString key;
        CString value;
        ar >> key >> value;
        SetAt(key, value);
    }
}

std::uint64_t CMapStringToString::StoredSize() const
{
    std::uint64_t size = CArchive::StoredCountSize(static_cast<std::uint64_t>(m_nCount));
    for (const CAssoc* assoc : m_pHashTable)
        for (; assoc; assoc = assoc->pNext)
            size += CArchive::StoredSize(assoc->key) + CArchive::StoredSize(assoc->value);
    return size;
}

void CStringArray::Serialize(CArchive& ar)
{
    if (ar.IsStoring())
    {
        ar.WriteCount(m_items.size());
        ar.WriteStrings(m_items);
        return;
    }
    const std::uint64_t count = ar.ReadCount();
    // The elements already here are read into, keeping their memory as the class library's do.
    // Each element takes at least one byte, so never reserve more than the remaining bytes.
    if (count < m_items.size())
        m_items.resize(static_cast<size_t>(count));
    m_items.reserve(static_cast<size_t>(std::min<std::uint64_t>(count, ar.RemainingBytes())));
    std::uint64_t i = 0;
    try
    {
        for (; i < count; ++i)
        {
            if (i == m_items.size())
                m_items.emplace_back();
            ar >> m_items[static_cast<size_t>(i)];
        }
    }
    catch (...)
    {
        m_items.resize(static_cast<size_t>(i)); // the elements read, as a failed read leaves them
        throw;
    }
}

std::uint64_t CStringArray::StoredSize() const
{
    std::uint64_t size = CArchive::StoredCountSize(m_items.size());
    for (const CString& item : m_items)
        size += CArchive::StoredSize(item);
    return size;
}
