// CArchive: the class library's binary archive, with its published encodings byte for byte.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/wintypes.h"

#include <concepts>
#include <cstdint>
#include <span>
#include <utility>

class CFile;
class CMemFile;

class CArchiveException
{
public:
    enum Cause
    {
        none = 0,
        genericException = 1,
        readOnly = 2,
        endOfFile = 3,
        writeOnly = 4,
        badIndex = 5,
        badClass = 6,
        badSchema = 7,
    };
    explicit CArchiveException(int cause) : m_cause(cause) {}
    int m_cause;
};

/// Reads or writes values on a CFile. Strings are written in the UTF-16 form (marker
/// FF FE FF, shortest length prefix, UTF-16LE units); reading accepts both that and the
/// 8-bit form, converted from the platform's character set. A read past the end throws
/// CArchiveException(endOfFile).
class CArchive
{
public:
    enum Mode
    {
        store = 0,
        load = 1,
    };

    CArchive(CFile* file, unsigned mode);
    CArchive(const CArchive&) = delete;
    CArchive& operator=(const CArchive&) = delete;

    [[nodiscard]] bool IsStoring() const { return (m_nMode & load) == 0; }
    [[nodiscard]] bool IsLoading() const { return (m_nMode & load) != 0; }
    [[nodiscard]] CFile* GetFile() const { return m_pFile; }
    void Flush();
    void Close() { Flush(); }

    /// Bytes left to read in the underlying file (used to bound allocations).
    [[nodiscard]] std::uint64_t RemainingBytes() const;

    void Write(const void* data, unsigned count);
    /// Reads up to count bytes and returns how many were read; never throws at the end.
    unsigned Read(void* data, unsigned count);

    CArchive& operator<<(BYTE value);
    CArchive& operator<<(WORD value);
    CArchive& operator<<(int value);
    CArchive& operator<<(DWORD value);
    CArchive& operator<<(std::uint64_t value);
    CArchive& operator<<(const CString& value);
    /// Each string as operator<< writes it.
    void WriteStrings(std::span<const CString> values);

    CArchive& operator>>(BYTE& value);
    CArchive& operator>>(WORD& value);
    CArchive& operator>>(int& value);
    CArchive& operator>>(DWORD& value);
    CArchive& operator>>(std::uint64_t& value);
    CArchive& operator>>(CString& value);
    /// Reads past the next string as operator>> reads it, throwing where that throws, without
    /// keeping its text: for a reading that only checks where a list of strings ends.
    void SkipString();

    void WriteCount(std::uint64_t count);
    [[nodiscard]] std::uint64_t ReadCount();

    /// Room for the next `bytes` bytes when the file is in memory, so that writing something
    /// whose size is known grows the file once; nothing for a file on disk.
    void Reserve(std::uint64_t bytes);
    /// The bytes operator<< writes for a number: its width.
    template <std::integral T> [[nodiscard]] static constexpr std::uint64_t StoredSize(T)
    {
        return sizeof(T);
    }
    /// The bytes operator<< writes for a string.
    [[nodiscard]] static std::uint64_t StoredSize(const CString& value);
    /// The bytes WriteCount writes for `count`.
    [[nodiscard]] static constexpr std::uint64_t StoredCountSize(std::uint64_t count)
    {
        return count < 0xFFFF ? 2 : count < 0xFFFFFFFFu ? 6 : 14;
    }

private:
    void ReadExactly(void* data, size_t count);
    /// WriteStrings over a file that is not in memory; `size` the bytes of them all.
    void WriteStringsInPieces(std::span<const CString> values, size_t size);
    /// The next string's length in units and the size of a unit (1 for the 8-bit form, 2 for
    /// UTF-16), checked against the data that remains.
    std::pair<std::uint64_t, unsigned> ReadStringHeader();
    template <typename T> T ReadLittleEndian();

    CFile* m_pFile;
    CMemFile* m_pMemFile; // the file when it is in memory, read and written in place
    unsigned m_nMode;
};
