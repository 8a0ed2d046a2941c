/*
 * Checks the binary record that an extension object writes to an archive and reads back. Expected
 * bytes come from hex text, from small encoders that follow the record's layout, or from stored
 * record files. The usual path is to fill an object, take its bytes with Record, feed them to a
 * new object through Load, and compare members and bytes. The record is a version number followed
 * by fields with no names or tags, so order and width are all that place a value. A change to the
 * stored fields has to be followed in the encoders, the member comparison and the filling
 * functions.
 */
#include "core/extension.h"
#include "core/number-text.h"
#include "tests/support/archive-bytes.h"
#include "tests/support/map-entries.h"
#include "tests/support/record.h"
#include "tests/support/today.h"

#include <gtest/gtest.h>

#include <clocale>
#include <fstream>
#include <functional>
#include <iterator>
#include <string>
#include <utility>

// Expected records are built here field by field from the record's table, with encoders of
// their own, so that the module's field order and encodings are checked, not restated.
namespace
{
// Four bytes, lowest first: 100 becomes 64 00 00 00. Signed members are cast on the way in and
// keep their bit pattern, so -9 becomes F7 FF FF FF.
Bytes Int(std::uint32_t v)
{
    return {static_cast<unsigned char>(v), static_cast<unsigned char>(v >> 8),
            static_cast<unsigned char>(v >> 16), static_cast<unsigned char>(v >> 24)};
}

// A string shorter than 255 units: marker, one length byte, UTF-16LE.
Bytes Str(const CString& s)
{
    // The length counts UTF-16 units, not bytes: "en" gives FF FE FF, 02, then 65 00 6E 00. A
    // length byte of FF announces a longer form, which is why 255 units and more do not fit here.
    Bytes out = Hex("FF FE FF");
    out.push_back(static_cast<unsigned char>(s.GetLength()));
    for (char16_t c : s.view())
    {
        out.push_back(static_cast<unsigned char>(c & 0xFF));
        out.push_back(static_cast<unsigned char>(c >> 8));
    }
    return out;
}

// Two bytes, lowest first, so ten events give 0A 00. This is the short form of a count, enough for
// the small lists the encoders below are used on.
Bytes Count(unsigned n)
{
    return {static_cast<unsigned char>(n), static_cast<unsigned char>(n >> 8)};
}

// Reads a whole record and also fails if bytes remain, which would show a field the reader
// skipped. An exception passes through to the caller, so the truncation test calls Serialize
// itself.
void Load(CMarvaneExtension& e, const Bytes& bytes)
{
    LoadingArchive in(bytes);
    e.Serialize(in.ar());
    EXPECT_EQ(in.Left(), 0u);
}

// Fields 2 to 12 of a record: everything before the font family.
Bytes FieldsTwoToTwelve(const CMarvaneExtension& e)
{
    // Field 1, the version, is left to the caller, which puts Int(100) in front. The order is the
    // record's own: the password, for example, comes before the server, and the user name after
    // the table.
    return Int(static_cast<std::uint32_t>(e.m_nID)) + Int(static_cast<std::uint32_t>(e.m_nDataSource)) +
           Str(e.m_strFileName) + Str(e.m_strSeparator) + Str(e.m_strMySQLDatabase) +
           Str(e.m_strMySQLPassword) + Str(e.m_strMySQLServer) + Str(e.m_strMySQLTable) +
           Str(e.m_strMySQLUsername) + Str(e.m_strURL) + Int(static_cast<std::uint32_t>(e.m_nFontSize));
}

// The record after field 12, for members that hold strings shorter than 255 units.
Bytes FieldsThirteenOn(const CMarvaneExtension& e)
{
    // The cast lets signed members and flags share Int. Flags take four bytes like the numbers.
    const auto i = [](int v) { return Int(static_cast<std::uint32_t>(v)); };
    Bytes out = Str(e.m_strFontFamily) + Str(e.m_strLanguage) + Int(e.m_clrBorder) + i(e.m_nHeaderFontStyle) +
                i(e.m_nHeaderFontSize) + i(e.m_nReserved) + i(e.m_nBorderWidth) + i(e.m_nBorderRadius) +
                i(e.m_bShadows) + Str(e.m_strTable) + Str(e.m_strReserved) + Str(e.m_strMySQLFilter) +
                i(e.m_nDisplayMode) + i(e.m_bEventListToggler) + i(e.m_bSidebarToggler) +
                i(e.m_bEventDisplayDefault) + i(e.m_bSidebarDisplayDefault) + i(e.m_bTodayHighlight) +
                i(e.m_nWeekStart) + Int(e.m_clrBackground) + Int(e.m_clrAccent) + Int(e.m_clrAccentText) +
                Int(e.m_clrAccentHover) + Int(e.m_clrEvents) + Int(e.m_clrDayHover) + Int(e.m_clrDayBorder) +
                Int(e.m_clrDayEventText) + Int(e.m_clrTodayText) + Int(e.m_clrTodayBackground) +
                Int(e.m_clrText);
    // The number of events stands before the lines, so that a reader knows where the list ends and
    // the breakpoints begin.
    out = out + Count(static_cast<unsigned>(e.m_arrEvents.GetSize()));
    for (const CString& line : e.m_arrEvents)
        out = out + Str(line);
    // The pairs are taken in the map's own order, which is not the order of insertion.
    // MakeDistinct's map gives 768, -1, 480, although the -1 entry was there first.
    const Pairs pairs = Entries(e.m_mapBreakpoints);
    out = out + Count(static_cast<unsigned>(pairs.size()));
    for (const auto& [key, value] : pairs)
        out = out + Str(key) + Str(value);
    return out;
}

// An object whose every stored member differs from its default and from its neighbours of
// the same type, so a swapped or skipped field shows.
void MakeDistinct(CMarvaneExtension& e)
{
    e.m_nID = 7;
    e.m_nDataSource = 2;
    e.m_strFileName = u"/data/ev.csv";
    e.m_strSeparator = u",";
    e.m_strMySQLDatabase = u"db";
    e.m_strMySQLPassword = u"pw";
    e.m_strMySQLServer = u"srv";
    e.m_strMySQLTable = u"tbl";
    e.m_strMySQLUsername = u"usr";
    e.m_strURL = u"https://example.org/e.json";
    e.m_nFontSize = 17;
    e.m_strFontFamily = u"Georgia";
    e.m_strLanguage = u"nl";
    e.m_clrBorder = 0x010203;
    e.m_nHeaderFontStyle = 3;
    e.m_nHeaderFontSize = 31;
    // A negative number, to show that the sign survives the four stored bytes.
    e.m_nReserved = -9;
    e.m_nBorderWidth = 4;
    e.m_nBorderRadius = 6;
    e.m_bShadows = 0;
    e.m_strTable = u"Events";
    e.m_strReserved = u"r";
    e.m_strMySQLFilter = u"year > 2000";
    e.m_nDisplayMode = 0;
    e.m_bEventListToggler = 0;
    e.m_bSidebarToggler = 1;
    e.m_bEventDisplayDefault = 0;
    e.m_bSidebarDisplayDefault = 1;
    e.m_bTodayHighlight = 1;
    e.m_nWeekStart = 1;
    e.m_clrBackground = 0x111111;
    e.m_clrAccent = 0x222222;
    e.m_clrAccentText = 0x333333;
    e.m_clrAccentHover = 0x444444;
    e.m_clrEvents = 0x555555;
    e.m_clrDayHover = 0x666666;
    e.m_clrDayBorder = 0x777777;
    e.m_clrDayEventText = 0x888888;
    e.m_clrTodayText = 0x999999;
    e.m_clrTodayBackground = 0xAAAAAA;
    e.m_clrText = 0xBBBBBB;
    // A new object already holds ten sample events, which have to go first. The two added lines
    // are not in sorted order, so a reader or writer that sorted them would be noticed.
    e.m_arrEvents.RemoveAll();
    e.m_arrEvents.Add(u"B|2024-02-02");
    e.m_arrEvents.Add(u"A|2024-01-01||||#FF0000|https://example.org/");
    // The map is not cleared, so the "-1" entry of a new object stays and the record holds three
    // pairs.
    e.m_mapBreakpoints.SetAt(u"768", u"18");
    // This value is not a number, which shows that breakpoints are stored as plain text and not
    // parsed on the way.
    e.m_mapBreakpoints.SetAt(u"480", u"12|x");
}

void ExpectSameStoredMembers(const CMarvaneExtension& a, const CMarvaneExtension& b)
{
    // Expectations rather than assertions, so that one run reports all members that differ.
    // m_nBreakpoint is left out because the record does not hold it. A new stored member needs a
    // line here, or its loss on reading could go unnoticed.
    EXPECT_EQ(a.m_nID, b.m_nID);
    EXPECT_EQ(a.m_nDataSource, b.m_nDataSource);
    EXPECT_EQ(a.m_strFileName, b.m_strFileName);
    EXPECT_EQ(a.m_strSeparator, b.m_strSeparator);
    EXPECT_EQ(a.m_strMySQLDatabase, b.m_strMySQLDatabase);
    EXPECT_EQ(a.m_strMySQLPassword, b.m_strMySQLPassword);
    EXPECT_EQ(a.m_strMySQLServer, b.m_strMySQLServer);
    EXPECT_EQ(a.m_strMySQLTable, b.m_strMySQLTable);
    EXPECT_EQ(a.m_strMySQLUsername, b.m_strMySQLUsername);
    EXPECT_EQ(a.m_strURL, b.m_strURL);
    EXPECT_EQ(a.m_nFontSize, b.m_nFontSize);
    EXPECT_EQ(a.m_strFontFamily, b.m_strFontFamily);
    EXPECT_EQ(a.m_strLanguage, b.m_strLanguage);
    EXPECT_EQ(a.m_clrBorder, b.m_clrBorder);
    EXPECT_EQ(a.m_nHeaderFontStyle, b.m_nHeaderFontStyle);
    EXPECT_EQ(a.m_nHeaderFontSize, b.m_nHeaderFontSize);
    EXPECT_EQ(a.m_nReserved, b.m_nReserved);
    EXPECT_EQ(a.m_nBorderWidth, b.m_nBorderWidth);
    EXPECT_EQ(a.m_nBorderRadius, b.m_nBorderRadius);
    EXPECT_EQ(a.m_bShadows, b.m_bShadows);
    EXPECT_EQ(a.m_strTable, b.m_strTable);
    EXPECT_EQ(a.m_strReserved, b.m_strReserved);
    EXPECT_EQ(a.m_strMySQLFilter, b.m_strMySQLFilter);
    EXPECT_EQ(a.m_nDisplayMode, b.m_nDisplayMode);
    EXPECT_EQ(a.m_bEventListToggler, b.m_bEventListToggler);
    EXPECT_EQ(a.m_bSidebarToggler, b.m_bSidebarToggler);
    EXPECT_EQ(a.m_bEventDisplayDefault, b.m_bEventDisplayDefault);
    EXPECT_EQ(a.m_bSidebarDisplayDefault, b.m_bSidebarDisplayDefault);
    EXPECT_EQ(a.m_bTodayHighlight, b.m_bTodayHighlight);
    EXPECT_EQ(a.m_nWeekStart, b.m_nWeekStart);
    EXPECT_EQ(a.m_clrBackground, b.m_clrBackground);
    EXPECT_EQ(a.m_clrAccent, b.m_clrAccent);
    EXPECT_EQ(a.m_clrAccentText, b.m_clrAccentText);
    EXPECT_EQ(a.m_clrAccentHover, b.m_clrAccentHover);
    EXPECT_EQ(a.m_clrEvents, b.m_clrEvents);
    EXPECT_EQ(a.m_clrDayHover, b.m_clrDayHover);
    EXPECT_EQ(a.m_clrDayBorder, b.m_clrDayBorder);
    EXPECT_EQ(a.m_clrDayEventText, b.m_clrDayEventText);
    EXPECT_EQ(a.m_clrTodayText, b.m_clrTodayText);
    EXPECT_EQ(a.m_clrTodayBackground, b.m_clrTodayBackground);
    EXPECT_EQ(a.m_clrText, b.m_clrText);
    EXPECT_EQ(a.m_arrEvents, b.m_arrEvents);
    EXPECT_EQ(Entries(a.m_mapBreakpoints), Entries(b.m_mapBreakpoints));
}

// The members `every-field.bin` was made with (tests/data/records/README.md).
void EveryFieldChanged(CMarvaneExtension& e)
{
    // These values have to stay in step with the stored file: a changed value here makes the
    // comparison with every-field.bin fail, since the file's bytes are fixed.
    e.m_nID = 9;
    e.m_nDataSource = 2;
    e.m_strFileName = u"/srv/calendars/\u00E9v\u00E8nements.csv";
    e.m_strSeparator = u"|";
    e.m_strMySQLDatabase = u"agenda";
    // The euro sign lies outside Latin-1, so a reader that cut characters down to one byte would
    // lose it.
    e.m_strMySQLPassword = u"s3cr\u20ACt";
    e.m_strMySQLServer = u"db.example.org";
    e.m_strMySQLTable = u"events";
    e.m_strMySQLUsername = u"calendar";
    e.m_strURL = u"https://example.org/events.json";
    e.m_nFontSize = 17;
    e.m_strFontFamily = u"Noto Sans";
    e.m_strLanguage = u"fr";
    // RGB puts red in the lowest byte, so this is 0x00302010 and is stored as 10 20 30 00.
    e.m_clrBorder = RGB(0x10, 0x20, 0x30);
    e.m_nHeaderFontStyle = 3;
    e.m_nHeaderFontSize = 31;
    e.m_nReserved = 5;
    e.m_nBorderWidth = 4;
    e.m_nBorderRadius = 6;
    e.m_bShadows = 0;
    e.m_strTable = u"Agenda";
    e.m_strReserved = u"kept";
    e.m_strMySQLFilter = u"WHERE year > 2000";
    e.m_nDisplayMode = 0;
    e.m_bEventListToggler = 0;
    e.m_bSidebarToggler = 0;
    e.m_bEventDisplayDefault = 0;
    e.m_bSidebarDisplayDefault = 0;
    e.m_bTodayHighlight = 1;
    e.m_nWeekStart = 1;
    e.m_clrBackground = 0x111111;
    e.m_clrAccent = 0x222222;
    e.m_clrAccentText = 0x333333;
    e.m_clrAccentHover = 0x444444;
    e.m_clrEvents = 0x555555;
    e.m_clrDayHover = 0x666666;
    e.m_clrDayBorder = 0x777777;
    e.m_clrDayEventText = 0x888888;
    e.m_clrTodayText = 0x999999;
    e.m_clrTodayBackground = 0xAAAAAA;
    e.m_clrText = 0xBBBBBB;
    e.m_arrEvents.RemoveAll();
    e.m_arrEvents.Add(
        u"F\u00EAte d'\u00E9t\u00E9|2025-07-14|21:00|2025-07-15|01:30|#1E90FF|https://example.org/f\u00EAte");
    e.m_arrEvents.Add(u"\u4F1A\u8B70|2025-07-16||||#228B22|");
    e.m_arrEvents.Add(u"Long Weekend|2025-07-18||2025-07-21||#8B0000|./weekend.html");
    // As in MakeDistinct, the "-1" entry of a new object remains beside these two.
    e.m_mapBreakpoints.SetAt(u"768", u"15");
    e.m_mapBreakpoints.SetAt(u"480", u"12");
}

// The 40 breakpoints `grown-breakpoints.bin` was made with, set at once as kalo-host set does.
void FortyBreakpoints(CMarvaneExtension& e)
{
    // From 320 to 1880 in steps of 40 makes 1560 / 40 + 1 = 40 entries. The values run from 9 to
    // 28: 320 gives 8 + 9 = 17, 800 gives 0 + 9 = 9, and 1880 gives 7 + 9 = 16. The ascending
    // order matters, as the map's own order depends on the order of insertion.
    for (int breakpoint = 320; breakpoint <= 1880; breakpoint += 40)
        e.m_mapBreakpoints.SetAt(IntToString(breakpoint), IntToString(breakpoint / 40 % 20 + 9));
}

Bytes RecordFile(const char* name)
{
    // Binary mode keeps the bytes as they are on disk. A file that cannot be opened is reported by
    // name and gives no bytes, so that reading a record from the result then throws.
    std::ifstream in(std::string(KALO_SOURCE_DIR) + "/tests/data/records/" + name, std::ios::binary);
    EXPECT_TRUE(in) << name;
    return Bytes(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}
} // namespace

TEST(ArchiveRecord, NewObjectByteForByte)
{
    // The fixed fields are written out by hand and not taken from the object. Changing a default
    // value of a new object therefore fails this test, even if writing and reading still agree
    // with each other.
    CMarvaneExtension e;
    // The 44 fields of a new object, in the record's order.
    Bytes expected = Hex("64000000"                                     // 1 version 100
                         "00000000"                                     // 2 m_nID
                         "05000000"                                     // 3 m_nDataSource
                         "FFFEFF00"                                     // 4 m_strFileName
                         "FFFEFF01 3B00"                                // 5 m_strSeparator ";"
                         "FFFEFF00 FFFEFF00 FFFEFF00 FFFEFF00 FFFEFF00" // 6-10 MySQL settings
                         "FFFEFF00"                                     // 11 m_strURL
                         "0E000000"                                     // 12 m_nFontSize 14
                         "FFFEFF05 4100 7200 6900 6100 6C00"            // 13 "Arial"
                         "FFFEFF02 6500 6E00"                           // 14 "en"
                         "EBEBEB00"                                     // 15 m_clrBorder
                         "00000000"                                     // 16 m_nHeaderFontStyle
                         "16000000"                                     // 17 m_nHeaderFontSize 22
                         "00000000"                                     // 18 m_nReserved
                         "01000000"                                     // 19 m_nBorderWidth
                         "00000000"                                     // 20 m_nBorderRadius
                         "01000000"                                     // 21 m_bShadows
                         "FFFEFF00 FFFEFF00 FFFEFF00"                   // 22-24 table, reserved, filter
                         "01000000"                                     // 25 m_nDisplayMode
                         "01000000 01000000 01000000 01000000"          // 26-29 toggles and displays
                         "00000000"                                     // 30 m_bTodayHighlight
                         "00000000"                                     // 31 m_nWeekStart
                         "FFFFFF00"                                     // 32 background
                         "8773C100"                                     // 33 accent
                         "FFFFFF00"                                     // 34 accent text
                         "A692E000"                                     // 35 accent hover
                         "FBFBFB00"                                     // 36 events
                         "DADADA00"                                     // 37 day hover
                         "EBEBEB00"                                     // 38 day border
                         "FFFFFF00"                                     // 39 day event text
                         "FFFFFF00"                                     // 40 today text
                         "EA656500"                                     // 41 today background
                         "5A5A5A00"                                     // 42 text
                         "0A00");                                       // 43 ten event lines follow
    // The sample events depend on the current date, so their text is taken from the object and
    // just its encoding is checked.
    for (const CString& line : e.m_arrEvents)
        expected = expected + Str(line);
    // One pair: the count 01 00, then two strings of two units each, 2D 00 31 00 for "-1" and 31
    // 00 34 00 for "14".
    expected = expected + Hex("0100 FFFEFF02 2D00 3100 FFFEFF02 3100 3400"); // 44 "-1" -> "14"
    EXPECT_EQ(Record(e), expected);
}

TEST(ArchiveRecord, EveryFieldInItsPlaceAndReadBack)
{
    CMarvaneExtension e;
    MakeDistinct(e);
    const Bytes record = Record(e);
    // The record is compared as a whole, so a field that is missing, doubled or moved shifts the
    // bytes after it and shows up.
    EXPECT_EQ(record, Int(100) + FieldsTwoToTwelve(e) + FieldsThirteenOn(e));
    EXPECT_EQ(Entries(e.m_mapBreakpoints), (Pairs{{u"768", u"18"}, {u"-1", u"14"}, {u"480", u"12|x"}}));

    // The target starts with ten sample events of its own, so equal lists afterwards prove that
    // reading replaces the events and does not add to them.
    CMarvaneExtension loaded;
    Load(loaded, record);
    ExpectSameStoredMembers(loaded, e);
    EXPECT_EQ(loaded.m_nBreakpoint, -1); // not stored
    // Writing the loaded object again must give the same bytes, which covers the order of the map
    // as well.
    EXPECT_EQ(Record(loaded), record);
}

TEST(ArchiveRecord, NewObjectWrittenAndReadIntoAnotherNewObject)
{
    CMarvaneExtension e;
    // Without this change both objects would start out equal, and a reader that left the events
    // alone would pass.
    e.m_arrEvents.SetAt(0, u"Moved|2020-01-01");
    CMarvaneExtension loaded;
    Load(loaded, Record(e));
    ExpectSameStoredMembers(loaded, e);
}

TEST(ArchiveRecord, EmptyListAndMergedMap)
{
    CMarvaneExtension e;
    e.m_arrEvents.RemoveAll();
    // This removes the "-1" entry too, so the record holds the 768 pair alone.
    e.m_mapBreakpoints.RemoveAll();
    e.m_mapBreakpoints.SetAt(u"768", u"18");
    const Bytes record = Record(e);
    // No events, one pair, then "768" as 37 36 38 and "18" as 31 38, two bytes to a unit. These
    // fields end the record, so its last bytes are compared.
    const Bytes tail = Hex("0000 0100 FFFEFF03 3700 3600 3800 FFFEFF02 3100 3800");
    ASSERT_GE(record.size(), tail.size());
    EXPECT_EQ(Bytes(record.end() - static_cast<long>(tail.size()), record.end()), tail);

    CMarvaneExtension loaded;
    Load(loaded, record);
    EXPECT_TRUE(loaded.m_arrEvents.IsEmpty());
    // Reading adds to the map and does not clear it: "-1" comes from the new target, not from the
    // record. This differs from the events, where an empty list in the record empties the
    // target's.
    EXPECT_EQ(Entries(loaded.m_mapBreakpoints), (Pairs{{u"768", u"18"}, {u"-1", u"14"}}));
}

TEST(ArchiveRecord, VersionFieldIsNotCompared)
{
    CMarvaneExtension e;
    MakeDistinct(e);
    // One version below the written 100, one above and zero: all three must load like the current
    // one.
    for (const std::uint32_t version : {99u, 101u, 0u})
    {
        Bytes record = Record(e);
        const Bytes v = Int(version);
        // Overwrites the first four bytes in place; the length of the record and the fields after
        // it stay as they were.
        std::copy(v.begin(), v.end(), record.begin());
        CMarvaneExtension loaded;
        Load(loaded, record);
        ExpectSameStoredMembers(loaded, e);
    }
}

TEST(ArchiveRecord, LongAndNonLatin1Strings)
{
    CMarvaneExtension e;
    CString longText;
    // 300 units of A to Z repeated, which is past the 254 that a single length byte can give.
    for (int i = 0; i < 300; ++i)
        longText += static_cast<char16_t>(u'A' + i % 26);
    e.m_strURL = longText;
    // The last character needs a surrogate pair, so it counts as two units in the stored length.
    e.m_strFontFamily = u"\u65E5\u672C\u8A9E \u00DCn\u00EFc\u00F8d\u00E9 \U0001F600";
    e.m_arrEvents.Add(
        u"\u0421\u043E\u0431\u0440\u0430\u043D\u0438\u0435|2024-05-05||||#3788d8|https://example.org/\u20AC");
    const Bytes record = Record(e);
    // After the marker, a length byte of FF says that two more bytes hold the length: 300 is
    // 0x012C, stored as 2C 01.
    const Bytes header = Hex("FF FE FF FF 2C01");
    EXPECT_NE(std::search(record.begin(), record.end(), header.begin(), header.end()), record.end());

    CMarvaneExtension loaded;
    Load(loaded, record);
    EXPECT_EQ(loaded.m_strURL, longText);
    EXPECT_EQ(loaded.m_strFontFamily, e.m_strFontFamily);
    ExpectSameStoredMembers(loaded, e);
}

// The record's size is added up before it is written, so its file in memory is grown once, to
// that size, whatever the forms of its counts and strings, and wherever in the file it starts.
TEST(ArchiveRecord, WrittenIntoAFileGrownOnceToItsSize)
{
    CMarvaneExtension distinct;
    MakeDistinct(distinct);
    CMarvaneExtension large;
    // In MFC's archive format 0xFFFE is the first string length that no longer fits the two-byte
    // form, and the count of 0x10000 below is likewise too large for two bytes. The 300 units of
    // the first event add the middle form.
    large.m_strURL = CString(u'u', 0xFFFE);
    large.m_arrEvents.SetSize(0x10000);
    large.m_arrEvents[0] = CString(u'e', 300);
    FortyBreakpoints(large);
    const std::pair<const char*, CMarvaneExtension*> cases[] = {
        {"a new object", nullptr}, {"distinct members", &distinct}, {"long forms", &large}};
    for (const auto& [why, given] : cases)
    {
        // Made anew for each case but used just when the table gives no object. The reference then
        // lets the rest of the loop treat both alike.
        CMarvaneExtension fresh;
        CMarvaneExtension& e = given ? *given : fresh;
        // With five bytes already in the file, the size has to be reckoned from the current
        // position and not from the start of the file.
        for (const size_t before : {size_t{0}, size_t{5}})
        {
            CMemFile file;
            CArchive ar(&file, CArchive::store);
            for (size_t i = 0; i < before; ++i)
                ar << BYTE{7};
            e.Serialize(ar);
            // Closing writes out what the archive still buffers, so the length must not be read
            // before it.
            ar.Close();
            const std::uint64_t length = file.GetLength();
            EXPECT_EQ(length, before + Record(e).size()) << why;
            // A capacity equal to the length shows that the buffer was sized exactly, where growth
            // in steps would normally leave spare room. The length was read earlier because Detach
            // takes the buffer out of the file.
            EXPECT_EQ(file.Detach().capacity(), length) << why << " after " << before << " bytes";
        }
    }
}

TEST(ArchiveRecord, TruncatedRecordThrowsAndKeepsWhatWasRead)
{
    CMarvaneExtension source;
    MakeDistinct(source);
    const Bytes whole = Record(source);
    // Cut inside field 13, the font family: its marker and two bytes of its length are there.
    Bytes cut = Int(100) + FieldsTwoToTwelve(source) + Hex("FF FE");
    // Makes sure that the bytes built here really are the start of a true record, so the test
    // fails for the cut and not for a wrong prefix.
    ASSERT_EQ(Bytes(whole.begin(), whole.begin() + static_cast<long>(cut.size())), cut);

    CMarvaneExtension loaded;
    // Load is not used, because the exception has to be caught here and the half-filled object
    // looked at afterwards.
    LoadingArchive in(cut);
    try
    {
        loaded.Serialize(in.ar());
        FAIL() << "a truncated record was read without an exception";
    }
    catch (const CArchiveException& error)
    {
        EXPECT_EQ(error.m_cause, CArchiveException::endOfFile);
    }
    // The fields before the cut carry the record's values and those from the cut on keep the
    // defaults. Reading assigns as it goes and undoes nothing, so a caller that catches the
    // exception holds a mixture of both.
    EXPECT_EQ(loaded.m_nID, 7);
    EXPECT_EQ(loaded.m_nDataSource, 2);
    EXPECT_EQ(loaded.m_strMySQLUsername, u"usr");
    EXPECT_EQ(loaded.m_strURL, u"https://example.org/e.json");
    EXPECT_EQ(loaded.m_nFontSize, 17);
    EXPECT_EQ(loaded.m_strFontFamily, u"Arial"); // not reached
    EXPECT_EQ(loaded.m_strLanguage, u"en");
    EXPECT_EQ(loaded.m_nHeaderFontSize, 22);
    EXPECT_EQ(loaded.m_arrEvents.GetSize(), 10);
    EXPECT_EQ(Entries(loaded.m_mapBreakpoints), (Pairs{{u"-1", u"14"}}));

    // Every shorter prefix of the record throws the same way.
    for (size_t n = 0; n < whole.size(); ++n)
    {
        CMarvaneExtension target;
        LoadingArchive part(Bytes(whole.begin(), whole.begin() + static_cast<long>(n)));
        EXPECT_THROW(target.Serialize(part.ar()), CArchiveException) << n;
    }
}

TEST(ArchiveRecord, RecordsWrittenBeforeReadTheSame)
{
    // The day new-object.bin was made, for the months of the sample events.
    const CTodayIs today({2026, 12, 22});
    setlocale(LC_ALL, "C"); // 8-bit strings read as UTF-8
    // Two files name every-field.bin as their stored form: ansi-strings.bin and version-99.bin
    // load to the same members, but writing brings them to Unicode strings and version 100. They
    // therefore do not come back as the bytes they were read from.
    const struct
    {
        const char* file;
        std::function<void(CMarvaneExtension&)> make; // on a new object with id 1
        // The record the loaded object writes (writers use the Unicode form); none for the grown
        // map, whose order follows the order its entries came in, as the class library's does.
        const char* storedAs;
    } cases[] = {
        {"new-object.bin", [](CMarvaneExtension&) {}, "new-object.bin"},
        {"every-field.bin", EveryFieldChanged, "every-field.bin"},
        {"ansi-strings.bin", EveryFieldChanged, "every-field.bin"},
        {"version-99.bin", EveryFieldChanged, "every-field.bin"},
        {"grown-breakpoints.bin", FortyBreakpoints, nullptr},
    };
    for (const auto& c : cases)
    {
        SCOPED_TRACE(c.file);
        CMarvaneExtension expected;
        // The id is set before make runs, because make may replace it: EveryFieldChanged sets
        // m_nID to 9.
        expected.SetID(1);
        c.make(expected);
        // The loaded object gets no id here. A new one has 0, so the id has to come out of the
        // file.
        CMarvaneExtension loaded;
        Load(loaded, RecordFile(c.file));
        ExpectSameStoredMembers(loaded, expected);
        // Compares bytes as well as members, so a difference in the order of the breakpoints would
        // show here. This is the check on writing that remains for the grown map.
        EXPECT_EQ(Record(loaded), Record(expected));
        if (c.storedAs)
        {
            EXPECT_EQ(Record(loaded), RecordFile(c.storedAs));
        }
    }
}
