// The events section of the sources read at publish time, from real CSV files.
#include "core/extension.h"
#include "output/events-section.h"
#include "tests/support/servers.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace
{
std::u16string Crlf(std::u16string_view text)
{
    std::u16string out;
    for (const char16_t c : text)
    {
        if (c == u'\n')
            out += u'\r';
        out += c;
    }
    return out;
}

struct SectionCase
{
    const char* name;
    const char16_t* separator;
    std::optional<std::string> file; // no file at all when empty
    std::u16string expected;
};

class CsvEventsSection : public testing::TestWithParam<SectionCase>
{
};

TEST_P(CsvEventsSection, IsTheStaticArray)
{
    const SectionCase& c = GetParam();
    const ScratchFolder dir;
    CMarvaneExtension e;
    e.m_nDataSource = kSourceCsvLocal;
    e.m_strSeparator = c.separator;
    e.m_strFileName = CString::FromUtf8(c.file ? WriteIn(dir, "events.csv", *c.file) : dir / "missing.csv");
    CString out;
    AppendImportedEvents(e, out);
    EXPECT_EQ(out.ToUtf8(), CString(Crlf(c.expected)).ToUtf8());
}

INSTANTIATE_TEST_SUITE_P(
    Csv, CsvEventsSection,
    testing::Values(
        SectionCase{
            "SevenAndTwoFields", u";",
            "Meeting;2025-03-12;10:30;2025-03-12;12:30;#FF0000;https://example.com/m\r\nParty;2025-03-05\r\n",
            u"   var events = [\n"
            u"   {\n"
            u"      name: 'Meeting',\n"
            u"      color: '#FF0000',\n"
            u"      date: ['2025-03-12 10:30', '2025-03-12 12:30'],\n"
            u"      type: 'event',\n"
            u"      url: 'https://example.com/m'\n"
            u"   },\n"
            u"   {\n"
            u"      name: 'Party',\n"
            u"      date: '2025-03-05',\n"
            u"      type: 'event',\n"
            u"      url: ''\n"
            u"   }\n"
            u"   ];\n"},
        SectionCase{"EmptySeparatorIsComma", u"", "Party,2025-03-05,,,,#3788d8\n",
                    u"   var events = [\n   {\n      name: 'Party',\n      color: '#3788d8',\n"
                    u"      date: '2025-03-05',\n      type: 'event',\n      url: ''\n   }\n   ];\n"},
        SectionCase{"OnlyTheFirstSeparatorCharacter", u";,", "a,b;2025-03-05\n",
                    u"   var events = [\n   {\n      name: 'a,b',\n      date: '2025-03-05',\n"
                    u"      type: 'event',\n      url: ''\n   }\n   ];\n"},
        SectionCase{"EndTimeWithoutEndDate", u"|", "Lunch|2025-03-12|12:00||13:00\n",
                    u"   var events = [\n   {\n      name: 'Lunch',\n      date: ['2025-03-12 12:00', "
                    u"'2025-03-12 13:00'],\n"
                    u"      type: 'event',\n      url: ''\n   }\n   ];\n"},
        // Outside text: it stays inside its strings and the script element, and links that
        // would run script when chosen are dropped.
        SectionCase{"HostileValues", u";",
                    "</script><script>alert(1)</script>;2025-03-05;;;;red';javascript:alert(3)\n"
                    "O'Brien \\;2025-03-06;;;;;  JaVa\tScRiPt:alert(4)\n"
                    "Data;2025-03-07;;;;;data:text/html,<script>alert(5)</script>\n"
                    "Page;2025-03-08;;;;;./javascript:notes.html\n",
                    u"   var events = [\n"
                    u"   {\n"
                    u"      name: '\\x3C/script><script>alert(1)\\x3C/script>',\n"
                    u"      color: 'red\\'',\n"
                    u"      date: '2025-03-05',\n"
                    u"      type: 'event',\n"
                    u"      url: ''\n"
                    u"   },\n"
                    u"   {\n"
                    u"      name: 'O\\'Brien \\\\',\n"
                    u"      date: '2025-03-06',\n"
                    u"      type: 'event',\n"
                    u"      url: ''\n"
                    u"   },\n"
                    u"   {\n"
                    u"      name: 'Data',\n"
                    u"      date: '2025-03-07',\n"
                    u"      type: 'event',\n"
                    u"      url: ''\n"
                    u"   },\n"
                    u"   {\n"
                    u"      name: 'Page',\n"
                    u"      date: '2025-03-08',\n"
                    u"      type: 'event',\n"
                    u"      url: './javascript:notes.html'\n"
                    u"   }\n"
                    u"   ];\n"},
        // A repeating event's rule and dates come after its link, the rule's ";" and "," its own.
        SectionCase{
            "Series", u";",
            "Training;2027-01-05;18:00;;20:00;#3788D8;;FREQ=WEEKLY;BYDAY=TU,TH;2027-04-01,2027-04-06\n"
            "Market;2027-01-02;;;;;;FREQ=MONTHLY;BYDAY=1SA\n",
            u"   var events = [\n"
            u"   {\n"
            u"      name: 'Training',\n"
            u"      color: '#3788D8',\n"
            u"      date: ['2027-01-05 18:00', '2027-01-05 20:00'],\n"
            u"      rrule: 'FREQ=WEEKLY;BYDAY=TU,TH',\n"
            u"      exdate: ['2027-04-01', '2027-04-06'],\n"
            u"      type: 'event',\n"
            u"      url: ''\n"
            u"   },\n"
            u"   {\n"
            u"      name: 'Market',\n"
            u"      date: '2027-01-02',\n"
            u"      rrule: 'FREQ=MONTHLY;BYDAY=1SA',\n"
            u"      type: 'event',\n"
            u"      url: ''\n"
            u"   }\n"
            u"   ];\n"},
        SectionCase{"SeriesSeparatedByCommas", u",",
                    "Training,2027-01-05,,,,,,FREQ=WEEKLY;BYDAY=TU,TH,2027-04-01,2027-04-06\n",
                    u"   var events = [\n   {\n      name: 'Training',\n      date: '2027-01-05',\n"
                    u"      rrule: 'FREQ=WEEKLY;BYDAY=TU,TH',\n      exdate: ['2027-04-01', '2027-04-06'],\n"
                    u"      type: 'event',\n      url: ''\n   }\n   ];\n"},
        SectionCase{"MissingFile", u";", std::nullopt, u"   var events = [\n   ];\n"}),
    [](const testing::TestParamInfo<SectionCase>& p) { return p.param.name; });

// Whether a local file's events repeat is read from its lines as the events section reads them:
// decoded, split at their own line ends, trimmed, on the calendar's separator.
TEST(CsvPageEvents, RepeatWhereALineOfTheFileHasARule)
{
    const struct
    {
        const char* what;
        const char16_t* separator;
        std::string file;
        bool repeats;
    } cases[] = {
        {"a rule in the last line only, with no line end after it", u";",
         "Party;2027-01-09\r\nFair;2027-01-10;;;;;https://example.org/"
         "\r\nTraining;2027-01-05;;;;;;FREQ=DAILY",
         true},
        {"lines of seven fields or fewer", u";",
         "Party;2027-01-09\nFair;2027-01-10;;;;;https://example.org/\n", false},
        {"excluded dates alone", u";", "Party;2027-01-09;;;;;;;2027-01-12\n", false},
        {"the seventh separator ends the line", u";", "Party;2027-01-09;;;;;;\n", false},
        {"lines ended by carriage returns alone", u";",
         "Party;2027-01-09\rTraining;2027-01-05;;;;;;FREQ=DAILY\r", true},
        {"UTF-16", u";", Utf16WithBom(u"Party;2027-01-09\r\nTraining;2027-01-05;;;;;;FREQ=DAILY\r\n", false),
         true},
        {"UTF-16 big-endian", u";", Utf16WithBom(u"Party;2027-01-09;;;;;;\r\n", true), false},
        // Trimming takes the tabs at the end of a line, which leaves it fewer than seven.
        {"tabs at the end of a tab-separated line", u"\t", "Party\t2027-01-09\t\t\t\t\t\t\t\t\n", false},
        {"a rule after tabs", u"\t", "Training\t2027-01-05\t\t\t\t\t\tFREQ=DAILY\n", true},
        {"separators of another kind", u",", "Training;2027-01-05;;;;;;FREQ=DAILY\n", false},
        {"a separator that is no ASCII", u"\u00A7",
         "Training\u00A72027-01-05\u00A7\u00A7\u00A7\u00A7\u00A7\u00A7FREQ=DAILY\n", true},
        {"an empty file", u";", "", false},
    };
    const ScratchFolder dir;
    for (const auto& c : cases)
    {
        CMarvaneExtension e;
        e.m_nDataSource = kSourceCsvLocal;
        e.m_strSeparator = c.separator;
        e.m_strFileName = CString::FromUtf8(WriteIn(dir, "events.csv", c.file));
        EXPECT_EQ(PageEventsRepeat(e), c.repeats) << c.what;
    }
}
} // namespace
