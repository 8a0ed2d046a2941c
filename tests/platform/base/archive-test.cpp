#include "platform/base/archive.h"
#include "platform/base/collections.h"
#include "platform/base/wintypes.h"
#include "tests/support/archive-bytes.h"

#include <gtest/gtest.h>

#include <clocale>
#include <cstdlib>
#include <new>
#include <string>
#include <vector>

// The largest single allocation made while g_watching is set: a damaged length or count must
// never make the reader ask for more than the remaining bytes could hold.
namespace
{
bool g_watching = false;
std::size_t g_largest = 0;

class AllocationWatch
{
public:
    AllocationWatch()
    {
        g_largest = 0;
        g_watching = true;
    }
    ~AllocationWatch() { g_watching = false; }
    [[nodiscard]] std::size_t Largest() const { return g_largest; }
};
} // namespace

void* operator new(std::size_t size)
{
    if (g_watching && size > g_largest)
        g_largest = size;
    if (void* p = std::malloc(size == 0 ? 1 : size))
        return p;
    throw std::bad_alloc();
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}

namespace
{
CString Repeat(char16_t c, int n)
{
    return CString(c, n);
}

Bytes Utf16Body(const CString& s)
{
    Bytes out;
    for (char16_t c : s.view())
    {
        out.push_back(static_cast<unsigned char>(c & 0xFF));
        out.push_back(static_cast<unsigned char>(c >> 8));
    }
    return out;
}

CString ReadString(const Bytes& bytes, std::uint64_t* left = nullptr)
{
    LoadingArchive in(bytes);
    CString s;
    in.ar() >> s;
    if (left)
        *left = in.Left();
    return s;
}

// The bytes left after SkipString, which must be those ReadString leaves.
std::uint64_t LeftAfterSkipping(const Bytes& bytes)
{
    LoadingArchive in(bytes);
    in.ar().SkipString();
    return in.Left();
}

// Runs `read` over `bytes` and returns the archive exception's cause, or -1 when none was thrown.
// Reads one value of type T, for the cases that read past the end.
template <class T> void ReadOne(CArchive& ar)
{
    T value{};
    ar >> value;
}

int CauseOf(const Bytes& bytes, const std::function<void(CArchive&)>& read)
{
    LoadingArchive in(bytes);
    try
    {
        read(in.ar());
    }
    catch (const CArchiveException& e)
    {
        return e.m_cause;
    }
    return -1;
}

// Switches LC_CTYPE for one test and back.
class CodeSet
{
public:
    explicit CodeSet(const char* locale) : m_previous(std::setlocale(LC_CTYPE, nullptr))
    {
        m_ok = std::setlocale(LC_CTYPE, locale) != nullptr;
    }
    ~CodeSet() { std::setlocale(LC_CTYPE, m_previous.c_str()); }
    [[nodiscard]] bool Ok() const { return m_ok; }

private:
    std::string m_previous;
    bool m_ok = false;
};
} // namespace

TEST(ArchivePrimitives, LittleEndianOfEachWidth)
{
    const Bytes bytes = Stored(
        [](CArchive& ar)
        {
            ar << BYTE{0xAB} << WORD{0x1234} << -2 << 1 << DWORD{0x12345678} << RGB(0x12, 0x34, 0x56)
               << std::uint64_t{0x0102030405060708};
        });
    EXPECT_EQ(bytes, Hex("AB 3412 FEFFFFFF 01000000 78563412 12345600 0807060504030201"));

    LoadingArchive in(bytes);
    BYTE b = 0;
    WORD w = 0;
    int i = 0;
    int t = 0;
    DWORD d = 0;
    COLORREF c = 0;
    std::uint64_t q = 0;
    in.ar() >> b >> w >> i >> t >> d >> c >> q;
    EXPECT_EQ(b, 0xAB);
    EXPECT_EQ(w, 0x1234);
    EXPECT_EQ(i, -2);
    EXPECT_EQ(t, 1);
    EXPECT_EQ(d, 0x12345678u);
    EXPECT_EQ(c, 0x00563412u);
    EXPECT_EQ(q, 0x0102030405060708u);
    EXPECT_EQ(in.Left(), 0u);
}

TEST(ArchiveStrings, LengthPrefixAtEveryBoundary)
{
    struct Case
    {
        int length;
        const char* prefix; // the bytes after the marker FF FE FF
    };
    const Case cases[] = {
        {0, "00"},
        {1, "01"},
        {254, "FE"},
        {255, "FF FF00"},
        {300, "FF 2C01"},
        {0xFFFD, "FF FDFF"},
        {0xFFFE, "FF FFFF FEFF0000"}, // the WORD form would read as the marker
        {0xFFFF, "FF FFFF FFFF0000"},
        {0x10000, "FF FFFF 00000100"},
    };
    for (const Case& c : cases)
    {
        // A pattern rather than one repeated character, so the units' order is checked too.
        CString text;
        for (int i = 0; i < c.length; ++i)
            text += static_cast<char16_t>(u'a' + i % 26);
        const Bytes expected = Hex("FF FE FF") + Hex(c.prefix) + Utf16Body(text);
        EXPECT_EQ(Stored([&](CArchive& ar) { ar << text; }), expected) << c.length;
        EXPECT_EQ(CArchive::StoredSize(text), expected.size()) << c.length;
        std::uint64_t left = 1;
        EXPECT_EQ(ReadString(expected, &left), text) << c.length;
        EXPECT_EQ(left, 0u) << c.length;
        EXPECT_EQ(LeftAfterSkipping(expected + Hex("07")), 1u) << c.length;
    }
}

// Several strings written at once are the strings written one by one, whatever their forms.
TEST(ArchiveStrings, WriteStringsIsEachStringInTurn)
{
    const std::vector<CString> cases[] = {
        {},
        {CString()},
        {CString(u"en"), CString(), CString(u"\u65E5\u672C")},
        {Repeat(u'a', 254), Repeat(u'b', 255), Repeat(u'c', 0xFFFE), CString(u"z")},
    };
    for (const std::vector<CString>& texts : cases)
    {
        Bytes expected;
        for (const CString& text : texts)
            expected = expected + Stored([&](CArchive& ar) { ar << text; });
        EXPECT_EQ(Stored([&](CArchive& ar) { ar.WriteStrings(texts); }), expected) << texts.size();
        // After other bytes, so the strings start where the file's position is.
        EXPECT_EQ(Stored(
                      [&](CArchive& ar)
                      {
                          ar << BYTE{7};
                          ar.WriteStrings(texts);
                      }),
                  Hex("07") + expected)
            << texts.size();
    }
}

TEST(ArchiveStrings, Utf16UnitsOutsideLatin1)
{
    struct Case
    {
        const char16_t* text;
        const char* bytes;
    };
    const Case cases[] = {
        {u"en", "FF FE FF 02 6500 6E00"},         {u"\u00E9", "FF FE FF 01 E900"},
        {u"\u20AC", "FF FE FF 01 AC20"},          {u"\u65E5\u672C", "FF FE FF 02 E565 2C67"},
        {u"\U0001F600", "FF FE FF 02 3DD8 00DE"}, // a surrogate pair counts as two units
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Stored([&](CArchive& ar) { ar << CString(c.text); }), Hex(c.bytes));
        EXPECT_EQ(ReadString(Hex(c.bytes)), CString(c.text));
    }
}

TEST(ArchiveStrings, ReadsFormsThatAreNotTheShortest)
{
    struct Case
    {
        const char* bytes;
        const char16_t* text;
    };
    const Case cases[] = {
        {"FF FE FF FF 0200 6100 6200", u"ab"},
        {"FF FE FF FF FFFF 02000000 6100 6200", u"ab"},
        {"FF FE FF FF FFFF FFFFFFFF 0200000000000000 6100 6200", u"ab"},
        {"FF FE FF FF 0000", u""},
        // 8-bit strings, as a non-Unicode build writes them
        {"02 656E", u"en"},
        {"00", u""},
        {"FF 0300 616263", u"abc"},
        {"FF FFFF 03000000 616263", u"abc"},
    };
    for (const Case& c : cases)
    {
        std::uint64_t left = 1;
        EXPECT_EQ(ReadString(Hex(c.bytes), &left), CString(c.text)) << c.bytes;
        EXPECT_EQ(left, 0u) << c.bytes;
        EXPECT_EQ(LeftAfterSkipping(Hex(c.bytes) + Hex("07")), 1u) << c.bytes;
    }
}

TEST(ArchiveStrings, SecondMarkerAfterTheFirstIsALength)
{
    // After the marker, FF FE FF in the length slot is the length 0xFFFE, not another marker.
    const CString text = Repeat(u'z', 0xFFFE);
    const Bytes bytes = Hex("FF FE FF FF FEFF") + Utf16Body(text);
    EXPECT_EQ(ReadString(bytes), text);
}

TEST(ArchiveStrings, EightBitTextThroughTheLocalesCharacterSet)
{
    {
        // Under the C locale (plain ASCII) 8-bit text is taken as UTF-8.
        CodeSet set("C");
        ASSERT_TRUE(set.Ok());
        EXPECT_EQ(ReadString(Hex("02 C3A9")), CString(u"\u00E9"));
    }
    {
        CodeSet set("en_US.CP1252");
        ASSERT_TRUE(set.Ok()) << "locale en_US.CP1252 is missing: run scripts/setup.sh";
        EXPECT_EQ(ReadString(Hex("03 E980 41")), CString(u"\u00E9\u20ACA"));
    }
    {
        // A double-byte character set gives fewer units than bytes.
        CodeSet set("ja_JP.EUC-JP");
        ASSERT_TRUE(set.Ok()) << "locale ja_JP.EUC-JP is missing: run scripts/setup.sh";
        EXPECT_EQ(ReadString(Hex("04 C6FC CBDC")), CString(u"\u65E5\u672C"));
    }
}

TEST(ArchiveCounts, CountFormAtEveryBoundary)
{
    struct Case
    {
        std::uint64_t count;
        const char* bytes;
    };
    const Case cases[] = {
        {0, "0000"},
        {3, "0300"},
        {0xFFFE, "FEFF"},
        {0xFFFF, "FFFF FFFF0000"},
        {0x10000, "FFFF 00000100"},
        {0xFFFFFFFE, "FFFF FEFFFFFF"},
        {0xFFFFFFFF, "FFFF FFFFFFFF FFFFFFFF00000000"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(Stored([&](CArchive& ar) { ar.WriteCount(c.count); }), Hex(c.bytes)) << c.count;
        EXPECT_EQ(CArchive::StoredCountSize(c.count), Hex(c.bytes).size()) << c.count;
        LoadingArchive in(Hex(c.bytes));
        EXPECT_EQ(in.ar().ReadCount(), c.count) << c.count;
        EXPECT_EQ(in.Left(), 0u);
    }
    LoadingArchive longForm(Hex("FFFF 03000000"));
    EXPECT_EQ(longForm.ar().ReadCount(), 3u);
}

TEST(ArchiveEnd, ReadPastTheEndThrowsEndOfFile)
{
    const struct
    {
        const char* bytes;
        const char* what;
        void (*read)(CArchive&);
    } cases[] = {
        {"", "a BYTE", ReadOne<BYTE>},
        {"01", "a WORD", ReadOne<WORD>},
        {"010203", "an int", ReadOne<int>},
        {"010203", "a DWORD", ReadOne<DWORD>},
        {"01020304050607", "a QWORD", ReadOne<std::uint64_t>},
        {"FF", "a count", [](CArchive& ar) { (void)ar.ReadCount(); }},
        {"", "a string: nothing at all", ReadOne<CString>},
        {"FF FE", "a string: inside the marker", ReadOne<CString>},
        {"FF FE FF", "a string: no length", ReadOne<CString>},
        {"FF FE FF FF 05", "a string: inside the WORD length", ReadOne<CString>},
        {"FF FE FF 03 6100 6200", "a string: text shorter than its length", ReadOne<CString>},
        {"FF FE FF 02 6100 62", "a string: half a unit", ReadOne<CString>},
        {"03 6162", "a string: 8-bit text shorter than its length", ReadOne<CString>},
    };
    for (const auto& c : cases)
    {
        EXPECT_EQ(CauseOf(Hex(c.bytes), c.read), CArchiveException::endOfFile)
            << c.what << " from " << c.bytes;
        // Reading past a string fails where reading it does.
        if (c.read == ReadOne<CString>)
            EXPECT_EQ(CauseOf(Hex(c.bytes), [](CArchive& ar) { ar.SkipString(); }),
                      CArchiveException::endOfFile)
                << c.what << " from " << c.bytes << ", skipped";
    }

    // Read on its own reports what it got instead of throwing.
    LoadingArchive in(Hex("0102"));
    unsigned char buffer[4] = {};
    EXPECT_EQ(in.ar().Read(buffer, 4), 2u);
}

TEST(ArchiveEnd, DamagedLengthsAndCountsAllocateNoMoreThanTheDataHolds)
{
    const int endOfFile = CArchiveException::endOfFile;
    const Bytes tail = Hex("6100 6200 6300 6400");
    struct Case
    {
        const char* name;
        Bytes bytes;
        std::function<void(CArchive&)> read;
    };
    const auto readString = [](CArchive& ar)
    {
        CString s;
        ar >> s;
    };
    const auto readArray = [](CArchive& ar)
    {
        CStringArray a;
        a.Serialize(ar);
    };
    const auto readMap = [](CArchive& ar)
    {
        CMapStringToString m;
        m.Serialize(ar);
    };
    const Case cases[] = {
        {"string DWORD length", Hex("FF FE FF FF FFFF FEFFFFFF") + tail, readString},
        {"string QWORD length", Hex("FF FE FF FF FFFF FFFFFFFF FFFFFFFFFFFFFF7F") + tail, readString},
        {"8-bit string length", Hex("FF FFFF FEFFFFFF") + tail, readString},
        {"array count", Hex("FFFF FEFFFFFF FF FE FF 00") + tail, readArray},
        {"array QWORD count", Hex("FFFF FFFFFFFF FFFFFFFFFFFFFF7F FF FE FF 00") + tail, readArray},
        {"map count", Hex("FFFF FEFFFFFF FF FE FF 00 FF FE FF 00") + tail, readMap},
    };
    for (const Case& c : cases)
    {
        AllocationWatch watch;
        EXPECT_EQ(CauseOf(c.bytes, c.read), endOfFile) << c.name;
        EXPECT_LT(watch.Largest(), 4096u) << c.name;
    }
}
