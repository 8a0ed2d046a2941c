#include "platform/archive.h"

#include "platform/file.h"

#include <algorithm>
#include <bit>
#include <string>

void CArchive::Flush()
{
    if (IsStoring() && m_pFile)
        m_pFile->Flush();
}

std::uint64_t CArchive::RemainingBytes() const
{
    const std::uint64_t length = m_pFile->GetLength();
    const std::uint64_t position = m_pFile->GetPosition();
    return length > position ? length - position : 0;
}

void CArchive::Write(const void* data, unsigned count)
{
    if (!IsStoring())
        throw CArchiveException(CArchiveException::readOnly);
    m_pFile->Write(data, count);
}

unsigned CArchive::Read(void* data, unsigned count)
{
    if (IsStoring())
        throw CArchiveException(CArchiveException::writeOnly);
    return m_pFile->Read(data, count);
}

void CArchive::ReadExactly(void* data, size_t count)
{
    // In pieces, since Read counts in unsigned.
    auto* at = static_cast<unsigned char*>(data);
    while (count > 0)
    {
        const unsigned piece = static_cast<unsigned>(std::min<size_t>(count, 0x40000000u));
        if (Read(at, piece) != piece)
            throw CArchiveException(CArchiveException::endOfFile);
        at += piece;
        count -= piece;
    }
}

namespace
{
template <typename T> void PutLittleEndian(CArchive& ar, T value)
{
    unsigned char bytes[sizeof(T)];
    for (size_t i = 0; i < sizeof(T); ++i)
        bytes[i] = static_cast<unsigned char>(static_cast<std::uint64_t>(value) >> (8 * i));
    ar.Write(bytes, sizeof(T));
}

template <typename T> T FromLittleEndian(const unsigned char* bytes)
{
    std::uint64_t value = 0;
    for (size_t i = 0; i < sizeof(T); ++i)
        value |= static_cast<std::uint64_t>(bytes[i]) << (8 * i);
    return static_cast<T>(value);
}
} // namespace

CArchive& CArchive::operator<<(BYTE value)
{
    PutLittleEndian(*this, value);
    return *this;
}
CArchive& CArchive::operator<<(WORD value)
{
    PutLittleEndian(*this, value);
    return *this;
}
CArchive& CArchive::operator<<(int value)
{
    PutLittleEndian(*this, static_cast<std::uint32_t>(value));
    return *this;
}
CArchive& CArchive::operator<<(DWORD value)
{
    PutLittleEndian(*this, value);
    return *this;
}
CArchive& CArchive::operator<<(std::uint64_t value)
{
    PutLittleEndian(*this, value);
    return *this;
}

CArchive& CArchive::operator>>(BYTE& value)
{
    unsigned char b[1];
    ReadExactly(b, 1);
    value = b[0];
    return *this;
}

CArchive& CArchive::operator>>(WORD& value)
{
    unsigned char b[2];
    ReadExactly(b, 2);
    value = FromLittleEndian<WORD>(b);
    return *this;
}

CArchive& CArchive::operator>>(int& value)
{
    unsigned char b[4];
    ReadExactly(b, 4);
    value = static_cast<int>(FromLittleEndian<std::uint32_t>(b));
    return *this;
}

CArchive& CArchive::operator>>(DWORD& value)
{
    unsigned char b[4];
    ReadExactly(b, 4);
    value = FromLittleEndian<DWORD>(b);
    return *this;
}

CArchive& CArchive::operator>>(std::uint64_t& value)
{
    unsigned char b[8];
    ReadExactly(b, 8);
    value = FromLittleEndian<std::uint64_t>(b);
    return *this;
}

CArchive& CArchive::operator<<(const CString& value)
{
    // Unicode marker, then the shortest length form that cannot be mistaken for a marker.
    *this << BYTE{0xFF} << WORD{0xFFFE};
    const std::uint64_t n = static_cast<std::uint64_t>(value.GetLength());
    if (n < 0xFF)
        *this << static_cast<BYTE>(n);
    else
    {
        *this << BYTE{0xFF};
        if (n < 0xFFFE)
            *this << static_cast<WORD>(n);
        else
        {
            *this << WORD{0xFFFF};
            if (n < 0xFFFFFFFFu)
                *this << static_cast<DWORD>(n);
            else
                *this << DWORD{0xFFFFFFFFu} << n;
        }
    }
    if (n == 0)
        return *this;
    if constexpr (std::endian::native == std::endian::little)
        Write(value.GetString(), static_cast<unsigned>(n * 2)); // the units are UTF-16LE in memory
    else
    {
        std::string bytes;
        bytes.reserve(static_cast<size_t>(n) * 2);
        for (char16_t c : value.view())
        {
            bytes.push_back(static_cast<char>(c & 0xFF));
            bytes.push_back(static_cast<char>(c >> 8));
        }
        Write(bytes.data(), static_cast<unsigned>(bytes.size()));
    }
    return *this;
}

CArchive& CArchive::operator>>(CString& value)
{
    unsigned charSize = 1;
    std::uint64_t length = 0;
    BYTE b = 0;
    *this >> b;
    if (b < 0xFF)
        length = b;
    else
    {
        WORD w = 0;
        *this >> w;
        bool haveLength = false;
        if (w == 0xFFFE)
        {
            charSize = 2;
            *this >> b;
            if (b < 0xFF)
            {
                length = b;
                haveLength = true;
            }
            else
                *this >> w;
        }
        if (!haveLength)
        {
            if (w < 0xFFFF)
                length = w;
            else
            {
                DWORD d = 0;
                *this >> d;
                if (d < 0xFFFFFFFFu)
                    length = d;
                else
                    *this >> length;
            }
        }
    }
    // The text must be in the data that remains; a damaged length never allocates more.
    if (length > RemainingBytes() / charSize)
        throw CArchiveException(CArchiveException::endOfFile);
    if (charSize == 1)
    {
        std::string bytes(static_cast<size_t>(length), '\0');
        ReadExactly(bytes.data(), bytes.size());
        value = AnsiToString(bytes);
        return *this;
    }
    std::u16string text(static_cast<size_t>(length), u'\0');
    ReadExactly(text.data(), text.size() * 2);
    if constexpr (std::endian::native != std::endian::little)
        for (char16_t& c : text)
            c = static_cast<char16_t>((c >> 8) | (c << 8));
    value = CString(std::move(text));
    return *this;
}

void CArchive::WriteCount(std::uint64_t count)
{
    if (count < 0xFFFF)
        *this << static_cast<WORD>(count);
    else
    {
        *this << WORD{0xFFFF};
        if (count < 0xFFFFFFFFu)
            *this << static_cast<DWORD>(count);
        else
            *this << DWORD{0xFFFFFFFFu} << count;
    }
}

std::uint64_t CArchive::ReadCount()
{
    WORD w = 0;
    *this >> w;
    if (w != 0xFFFF)
        return w;
    DWORD d = 0;
    *this >> d;
    if (d != 0xFFFFFFFFu)
        return d;
    std::uint64_t q = 0;
    *this >> q;
    return q;
}
