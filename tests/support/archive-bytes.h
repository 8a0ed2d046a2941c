// Test helpers: byte vectors written as hex, and archives over memory.
#pragma once

#include "platform/base/archive.h"
#include "platform/base/file.h"

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

using Bytes = std::vector<unsigned char>;

/// "FF FE 0a" -> {0xFF, 0xFE, 0x0A}; spaces and '|' are ignored.
inline Bytes Hex(std::string_view text)
{
    Bytes out;
    int high = -1;
    for (char c : text)
    {
        int digit = -1;
        if (c >= '0' && c <= '9')
            digit = c - '0';
        else if (c >= 'a' && c <= 'f')
            digit = c - 'a' + 10;
        else if (c >= 'A' && c <= 'F')
            digit = c - 'A' + 10;
        else
            continue;
        if (high < 0)
            high = digit;
        else
        {
            out.push_back(static_cast<unsigned char>(high * 16 + digit));
            high = -1;
        }
    }
    return out;
}

inline Bytes operator+(Bytes a, const Bytes& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}

/// The bytes that `write` puts into a storing archive.
inline Bytes Stored(const std::function<void(CArchive&)>& write)
{
    CMemFile file;
    {
        CArchive ar(&file, CArchive::store);
        write(ar);
        ar.Close();
    }
    return file.Bytes();
}

/// A loading archive over a copy of `bytes`; the file lives as long as the archive.
class LoadingArchive
{
public:
    explicit LoadingArchive(const Bytes& bytes) : m_file(bytes), m_archive(&m_file, CArchive::load) {}
    CArchive& ar() { return m_archive; }
    [[nodiscard]] std::uint64_t Left() const { return m_archive.RemainingBytes(); }

private:
    CMemFile m_file;
    CArchive m_archive;
};
