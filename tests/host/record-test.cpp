// The harness's reading of a calendar record beyond DecodeRecord: the check that keeps no event
// lines, the lines handed over one by one (and listed so), and a text member rewritten in the
// record's bytes.
#include "host/host-error.h"
#include "host/member-listing.h"
#include "host/record.h"
#include "tests/support/host-test-support.h"

#include <gtest/gtest.h>

#include <string>

namespace
{
// The macro and the path are adjacent literals joined by the compiler; the trailing slash is
// needed because RecordFile appends the bare file name.
const std::string kRecords = KALO_SOURCE_DIR "/tests/data/records/";

// Each call reads the file again and returns its own buffer, so a test can cut or rewrite one copy
// and compare it with a fresh one.
Bytes RecordFile(const std::string& name)
{
    const std::string bytes = ReadBytes(kRecords + name);
    const auto* at = reinterpret_cast<const unsigned char*>(bytes.data());
    return Bytes(at, at + bytes.size());
}

// Records are compared through their listed text. The rectangle and the flag must match those
// given to listing.Finish below, or the listings could differ for reasons unrelated to the events.
std::string Shown(const CalendarRecord& record)
{
    return FormatMembers(record, RECT{0, 0, 1, 1}, true);
}

// Turns a thrown HostError into its message so that two calls can be compared by their words.
// Another exception type passes through and fails the test; a normal return gives a marker text.
std::string ErrorOf(const auto& read)
{
    try
    {
        read();
    }
    catch (const HostError& e)
    {
        return e.what();
    }
    return "(read without an error)";
}
} // namespace

TEST(HostRecord, TheCheckAcceptsAndRefusesWhatDecodingDoes)
{
    for (const std::string name :
         {"new-object.bin", "every-field.bin", "ansi-strings.bin", "grown-breakpoints.bin"})
    {
        const Bytes record = RecordFile(name);
        EXPECT_EQ(CheckedRecord(record), record) << name;
        // Cut anywhere, or with a byte more, both refuse it with the same words.
        for (const size_t size :
             {size_t{0}, size_t{3}, size_t{9}, record.size() / 2, record.size() - 1, record.size() + 1})
        {
            Bytes damaged = record;
            damaged.resize(size);
            if (size > record.size())
                damaged.back() = 'x';
            const std::string decoding = ErrorOf([&] { (void)DecodeRecord(damaged); });
            // Needed besides the comparison below: if both functions accepted the damaged bytes,
            // both would give the marker text and compare equal.
            EXPECT_NE(decoding, "(read without an error)") << name << " " << size;
            EXPECT_EQ(ErrorOf([&] { (void)CheckedRecord(damaged); }), decoding) << name << " " << size;
        }
    }
}

TEST(HostRecord, EventLinesHandedOverAsTheyAreReadListAsKeptOnes)
{
    for (const std::string name : {"new-object.bin", "every-field.bin", "ansi-strings.bin"})
    {
        const CalendarRecord kept = DecodeRecord(RecordFile(name));
        TextList handed;
        MemberListing listing;
        Bytes bytes = RecordFile(name);
        // With a handler, decoding passes it the event lines and leaves m_arrEvents empty in the
        // returned record. The handler feeds the plain list and the listing in the same order.
        const CalendarRecord rest = DecodeRecord(bytes,
                                                 [&](const CString& line)
                                                 {
                                                     handed.push_back(line);
                                                     listing.AddEventLine(line);
                                                 });
        // The same buffer is decoded again on the next line, so this decoding must leave it
        // unchanged.
        EXPECT_EQ(bytes, RecordFile(name)) << name;
        EXPECT_EQ(Shown(DecodeRecordWithoutLines(bytes)), Shown(rest)) << name;
        EXPECT_EQ(handed, std::get<TextList>(kept.Value("m_arrEvents"))) << name;
        EXPECT_TRUE(std::get<TextList>(rest.Value("m_arrEvents")).empty()) << name;
        CalendarRecord withLines = rest;
        std::get<TextList>(withLines.Value("m_arrEvents")) = handed;
        EXPECT_EQ(Shown(withLines), Shown(kept)) << name;
        // The record given to Finish has no lines, so the events in its text can come only from
        // the earlier AddEventLine calls.
        EXPECT_EQ(listing.Finish(rest, RECT{0, 0, 1, 1}, true), Shown(kept)) << name;
    }
}

TEST(HostRecord, ATextIsRewrittenInTheRecordsBytesAlone)
{
    struct Case
    {
        std::string record;
        std::u16string text; // the new m_strFileName
    };
    // Longer, as long, shorter and empty; 8-bit strings before it stay 8-bit.
    const std::vector<Case> cases = {
        {"every-field.bin",
         u"/a/much/longer/name/than/the/one/stored/before/it/" + std::u16string(300, u'x')},
        {"every-field.bin", u""},
        {"ansi-strings.bin", u"/d/\u00E9v\u00E9nements.csv"},
        {"new-object.bin", u"events.csv"},
    };
    for (const Case& c : cases)
    {
        const Bytes stored = RecordFile(c.record);
        // The expected record gets the new text after decoding, while the changed one gets it in
        // its bytes before decoding; equal listings show that the members around the text survived
        // the change of length.
        CalendarRecord expected = DecodeRecord(stored);
        const CString before = std::get<CString>(expected.Value("m_strFileName"));
        std::get<CString>(expected.Value("m_strFileName")) = CString(c.text);

        Bytes changed = stored;
        CString given;
        ChangeRecordText(changed, "m_strFileName",
                         [&](const CString& name)
                         {
                             given = name;
                             return CString(c.text);
                         });
        EXPECT_EQ(given, before) << c.record;
        EXPECT_EQ(Shown(DecodeRecord(changed)), Shown(expected)) << c.record;
        // The bytes before the text are the stored ones.
        EXPECT_TRUE(std::equal(stored.begin(), stored.begin() + 12, changed.begin())) << c.record;
    }
    Bytes record = RecordFile("new-object.bin");
    EXPECT_EQ(ErrorOf([&] { ChangeRecordText(record, "m_nFontSize", [](const CString& s) { return s; }); }),
              "the record has no text member m_nFontSize");
    // Fourteen bytes reach into the file name but not to its end, so the error names that member.
    record.resize(14);
    EXPECT_EQ(ErrorOf([&] { ChangeRecordText(record, "m_strFileName", [](const CString& s) { return s; }); }),
              "the record ends early in m_strFileName");
}
