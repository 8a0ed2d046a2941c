#include "platform/base/archive.h"

#include "platform/base/file.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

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

namespace
{
// The string form: the Unicode marker FF FE FF, then the shortest length form that cannot be
// mistaken for a marker (one byte, or FF and two, or FF FFFF and four, or FF FFFF FFFFFFFF and
// eight), then the UTF-16LE units.
size_t StringHeaderSize(std::uint64_t length)
{
    if (length < 0xFF)
        return 4;
    if (length < 0xFFFE)
        return 6;
    return length < 0xFFFFFFFFu ? 10 : 18;
}

size_t StringSize(std::u16string_view units)
{
    return StringHeaderSize(units.size()) + units.size() * 2;
}

// The escapes of the shorter forms, then the length in the width of this one.
void PutLongLength(unsigned char* at, std::uint64_t length, size_t headerSize)
{
    const size_t width = headerSize / 2 - 1;
    std::memset(at + 3, 0xFF, width - 1);
    for (size_t i = 0; i < width; ++i)
        at[2 + width + i] = static_cast<unsigned char>(length >> (8 * i));
}

// Returns where the next string goes.
unsigned char* PutString(unsigned char* at, std::u16string_view units)
{
    const std::uint64_t length = units.size();
    const size_t headerSize = StringHeaderSize(length);
    at[0] = 0xFF;
    at[1] = 0xFE;
    at[2] = 0xFF;
    if (headerSize == 4)
        at[3] = static_cast<unsigned char>(length);
    else
        PutLongLength(at, length, headerSize);
    at += headerSize;
    if constexpr (std::endian::native == std::endian::little)
    {
        if (length > 0)
            std::memcpy(at, units.data(), length * 2);
        return at + length * 2;
    }
    else
    {
        for (const char16_t c : units)
        {
            *at++ = static_cast<unsigned char>(c & 0xFF);
            *at++ = static_cast<unsigned char>(c >> 8);
        }
        return at;
    }
}
} // namespace

std::uint64_t CArchive::StoredSize(const CString& value)
{
    return StringSize(value.view());
}

CArchive& CArchive::operator<<(const CString& value)
{
    WriteStrings(std::span(&value, 1));
    return *this;
}

void CArchive::WriteStrings(std::span<const CString> values)
{
    if (!IsStoring())
        throw CArchiveException(CArchiveException::readOnly);
    const auto sizeOf = [](std::span<const CString> strings)
    {
        size_t size = 0;
        for (const CString& value : strings)
            size += StringSize(value.view());
        return size;
    };
    if (!m_pMemFile)
    {
        WriteStringsInPieces(values, sizeOf(values));
        return;
    }
    // Over memory straight into the file's bytes, grown once for all of them. The second half's
    // place is known from the sizes, so the halves are written side by side: two sequences of
    // reads keep the memory busier than one.
    const size_t half = values.size() / 2;
    const size_t firstHalfSize = sizeOf(values.first(half));
    unsigned char* at = m_pMemFile->WriteInPlace(firstHalfSize + sizeOf(values.subspan(half)));
    unsigned char* second = at + firstHalfSize;
    for (size_t i = 0; i < half; ++i)
    {
        at = PutString(at, values[i].view());
        second = PutString(second, values[half + i].view());
    }
    if (values.size() % 2 != 0)
        PutString(second, values.back().view());
}

// Over a file on disk a piece at a time, so that a long list is never held here whole: as many
// strings as fit in a piece, a string longer than that alone.
void CArchive::WriteStringsInPieces(std::span<const CString> values, size_t size)
{
    constexpr size_t kPiece = 256 << 10;
    std::vector<unsigned char> piece(std::min(size, kPiece));
    size_t used = 0;
    const auto writeOut = [&]
    {
        for (size_t done = 0; done < used;)
        {
            // In parts, since Write counts in unsigned.
            const unsigned part = static_cast<unsigned>(std::min<size_t>(used - done, 0x40000000u));
            m_pFile->Write(piece.data() + done, part);
            done += part;
        }
        used = 0;
    };
    for (const CString& value : values)
    {
        const size_t next = StringSize(value.view());
        if (used + next > piece.size())
        {
            writeOut();
            if (next > piece.size())
                piece.resize(next);
        }
        PutString(piece.data() + used, value.view());
        used += next;
    }
    writeOut();
}

std::pair<std::uint64_t, unsigned> CArchive::ReadStringHeader()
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
    return {length, charSize};
}

CArchive& CArchive::operator>>(CString& value)
{
    const auto [length, charSize] = ReadStringHeader();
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

void CArchive::SkipString()
{
    const auto [length, charSize] = ReadStringHeader();
    size_t left = static_cast<size_t>(length) * charSize;
    if (m_pMemFile && IsLoading())
    {
        if (!m_pMemFile->ReadInPlace(left))
            throw CArchiveException(CArchiveException::endOfFile);
        return;
    }
    unsigned char scratch[4096];
    while (left > 0)
    {
        const size_t piece = std::min(left, sizeof scratch);
        ReadExactly(scratch, piece);
        left -= piece;
    }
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

void CArchive::Reserve(std::uint64_t bytes)
{
    if (m_pMemFile && IsStoring())
        m_pMemFile->Reserve(static_cast<size_t>(m_pMemFile->CMemFile::GetPosition() + bytes));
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
