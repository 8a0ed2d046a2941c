#include "platform/archive.h"

#include "platform/file.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>

// As the class library's archive, one over a file in memory reads and writes its bytes in place
// rather than through the file's general calls.
CArchive::CArchive(CFile* file, unsigned mode)
    : m_pFile(file), m_pMemFile(dynamic_cast<CMemFile*>(file)), m_nMode(mode)
{
}

void CArchive::Flush()
{
    if (IsStoring() && m_pFile)
        m_pFile->Flush();
}

std::uint64_t CArchive::RemainingBytes() const
{
    if (m_pMemFile)
        return m_pMemFile->CMemFile::GetLength() - m_pMemFile->CMemFile::GetPosition();
    const std::uint64_t length = m_pFile->GetLength();
    const std::uint64_t position = m_pFile->GetPosition();
    return length > position ? length - position : 0;
}

void CArchive::Write(const void* data, unsigned count)
{
    if (!IsStoring())
        throw CArchiveException(CArchiveException::readOnly);
    if (m_pMemFile)
        m_pMemFile->CMemFile::Write(data, count);
    else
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
    if (m_pMemFile && IsLoading())
    {
        const unsigned char* bytes = m_pMemFile->ReadInPlace(count);
        if (!bytes)
            throw CArchiveException(CArchiveException::endOfFile);
        if (count > 0)
            std::memcpy(data, bytes, count);
        return;
    }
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

template <typename T> T CArchive::ReadLittleEndian()
{
    const unsigned char* bytes = m_pMemFile && IsLoading() ? m_pMemFile->ReadInPlace(sizeof(T)) : nullptr;
    unsigned char read[sizeof(T)];
    if (!bytes)
    {
        ReadExactly(read, sizeof(T));
        bytes = read;
    }
    return FromLittleEndian<T>(bytes);
}

CArchive& CArchive::operator>>(BYTE& value)
{
    value = ReadLittleEndian<BYTE>();
    return *this;
}

CArchive& CArchive::operator>>(WORD& value)
{
    value = ReadLittleEndian<WORD>();
    return *this;
}

CArchive& CArchive::operator>>(int& value)
{
    value = static_cast<int>(ReadLittleEndian<std::uint32_t>());
    return *this;
}

CArchive& CArchive::operator>>(DWORD& value)
{
    value = ReadLittleEndian<DWORD>();
    return *this;
}

CArchive& CArchive::operator>>(std::uint64_t& value)
{
    value = ReadLittleEndian<std::uint64_t>();
    return *this;
}

CArchive& CArchive::operator<<(const CString& value)
{
    // Unicode marker, then the shortest length form that cannot be mistaken for a marker; written
    // in one piece.
    unsigned char header[18];
    size_t size = 0;
    const auto put = [&header, &size](std::uint64_t bytes, size_t count)
    {
        for (size_t i = 0; i < count; ++i)
            header[size++] = static_cast<unsigned char>(bytes >> (8 * i));
    };
    put(0xFFFEFF, 3);
    const std::uint64_t n = static_cast<std::uint64_t>(value.GetLength());
    if (n < 0xFF)
        put(n, 1);
    else
    {
        put(0xFF, 1);
        if (n < 0xFFFE)
            put(n, 2);
        else
        {
            put(0xFFFF, 2);
            if (n < 0xFFFFFFFFu)
                put(n, 4);
            else
            {
                put(0xFFFFFFFFu, 4);
                put(n, 8);
            }
        }
    }
    Write(header, static_cast<unsigned>(size));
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
    // Into the string's own memory, as the class library reads into its buffer.
    std::u16string& text = value.str();
    text.resize(static_cast<size_t>(length));
    ReadExactly(text.data(), text.size() * 2);
    if constexpr (std::endian::native != std::endian::little)
        for (char16_t& c : text)
            c = static_cast<char16_t>((c >> 8) | (c << 8));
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
