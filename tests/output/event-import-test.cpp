#include "core/extension.h"
#include "output/event-import.h"
#include "output/script.h"
#include "tests/support/servers.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/file.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <clocale>

namespace
{
using Lines = std::vector<std::string>;

/// Runs the test body's reads in `locale` (LC_ALL), back to "C" afterwards.
class LocaleScope
{
public:
    explicit LocaleScope(const char* locale) { m_ok = std::setlocale(LC_ALL, locale) != nullptr; }
    ~LocaleScope() { std::setlocale(LC_ALL, "C"); }
    LocaleScope(const LocaleScope&) = delete;
    LocaleScope& operator=(const LocaleScope&) = delete;
    [[nodiscard]] bool Ok() const { return m_ok; }

private:
    bool m_ok = false;
};

constexpr const char* kAnsiLocale = "en_US.CP1252";

std::string Utf16LeWithBom(const std::u16string& text)
{
    return Utf16WithBom(text, false);
}

Lines ReadLines(const std::string& path, BOOL* result = nullptr)
{
    CStringArray lines;
    const BOOL read = ReadCsvLines(CString::FromUtf8(path), lines);
    if (result)
        *result = read;
    return Utf8Lines(lines);
}

const Lines kCafeLines = {"Café Müller – Lesung;2025-03-14;19:00", "Party;2025-03-05"};

struct EncodingCase
{
    const char* name;
    const char* locale;
    std::string bytes;
    Lines expected;
};

class CsvEncoding : public testing::TestWithParam<EncodingCase>
{
};

TEST_P(CsvEncoding, GivesTheTextLines)
{
    const EncodingCase& c = GetParam();
    const LocaleScope locale(c.locale);
    ASSERT_TRUE(locale.Ok()) << "locale " << c.locale << " missing: run scripts/setup.sh";
    const ScratchFolder dir;
    BOOL result = FALSE;
    EXPECT_EQ(ReadLines(WriteIn(dir, "events.csv", c.bytes), &result), c.expected);
    EXPECT_EQ(result, TRUE);
}

INSTANTIATE_TEST_SUITE_P(
    Csv, CsvEncoding,
    testing::Values(
        // Windows-1252 bytes: é FC ü and the en dash 0x96 only exist in that code page.
        EncodingCase{"AnsiInTheLocaleCharacterSet", kAnsiLocale,
                     "Caf\xE9 M\xFCller \x96 Lesung;2025-03-14;19:00\r\nParty;2025-03-05\r\n", kCafeLines},
        EncodingCase{
            "Utf16LeWithMark", kAnsiLocale,
            Utf16LeWithBom(u"Caf\u00E9 M\u00FCller \u2013 Lesung;2025-03-14;19:00\r\nParty;2025-03-05\r\n"),
            kCafeLines},
        EncodingCase{
            "Utf16BeWithMark", kAnsiLocale,
            Utf16WithBom(u"Caf\u00E9 M\u00FCller \u2013 Lesung;2025-03-14;19:00\r\nParty;2025-03-05\r\n",
                         true),
            kCafeLines},
        EncodingCase{"Utf8WithMarkWhateverTheLocale", kAnsiLocale,
                     "\xEF\xBB\xBF"
                     "Café Müller – Lesung;2025-03-14;19:00\r\nParty;2025-03-05",
                     kCafeLines},
        // Without a mark UTF-8 goes through the code page, as any other 8-bit text.
        EncodingCase{"Utf8WithoutMarkIsAnsi", kAnsiLocale, "Café;2025-03-05\n", {"CafÃ©;2025-03-05"}},
        // The C locale's character set is plain ASCII; its files are read as UTF-8.
        EncodingCase{"Utf8UnderTheCLocale", "C", "Café;2025-03-05\n", {"Café;2025-03-05"}},
        // Where the locale expects UTF-8, a file that is not UTF-8 is read as Windows-1252,
        // whole: one stray byte decides it, and overlong forms and surrogates are not UTF-8.
        EncodingCase{"Windows1252UnderAUtf8Locale", "C.UTF-8",
                     "Caf\xE9 M\xFCller \x96 Lesung;2025-03-14;19:00\r\nParty;2025-03-05\r\n", kCafeLines},
        EncodingCase{"Utf8UnderAUtf8Locale", "C.UTF-8",
                     "Café Müller – Lesung;2025-03-14;19:00\nParty;2025-03-05", kCafeLines},
        EncodingCase{"Windows1252UnderTheCLocale", "C", "Caf\xE9;2025-03-05\n", {"Café;2025-03-05"}},
        EncodingCase{"OneStrayByteMakesItWindows1252",
                     "C.UTF-8",
                     "Café \x80\n\x81\x8D\x9F",
                     {"CafÃ© €", "\u0081\u008DŸ"}},
        EncodingCase{"OverlongAndSurrogateAreNotUtf8",
                     "C.UTF-8",
                     "\xC0\xAF\n\xED\xA0\x80\n\xF4\x90\x80\x80",
                     {"À¯", "í\u00A0€", "ô\u0090€€"}},
        // A mark with nothing after it is no line; an odd last byte is no character.
        EncodingCase{"Utf16MarkOnly", "C", "\xFF\xFE", {}},
        EncodingCase{"Utf16OddLength", "C", Utf16LeWithBom(u"ab") + "c", {"ab"}},
        EncodingCase{"EmptyFile", "C", "", {}},
        // CR LF ends, blank and white-space lines, spaces at the ends and around separators.
        EncodingCase{"LineEndsAndBlankLines",
                     "C",
                     "  Party;2025-03-05  \r\n\r\n \t \r\n\v\f\n Lunch ; 2025-03-12 \r\nin\rner\r\nlast",
                     {"Party;2025-03-05", "Lunch ; 2025-03-12", "inner", "last"}},
        // A file without a line feed ends its lines in carriage returns alone.
        EncodingCase{"CarriageReturnsAlone",
                     "C",
                     "Party;2025-03-05\r\r \t \rLunch;2025-03-12 \r last",
                     {"Party;2025-03-05", "Lunch;2025-03-12", "last"}},
        EncodingCase{"Utf16BeMarkOnly", "C", "\xFE\xFF", {}}),
    [](const testing::TestParamInfo<EncodingCase>& p) { return p.param.name; });

TEST(CsvRead, LongFilesReadAsTheirLinesAcrossEveryPiece)
{
    // Far longer than the pieces the reader decodes at a time and than the buffer it reads the
    // file into (64 KiB), with characters of every width and line ends of both kinds falling
    // on every offset, and one line that is longer than that buffer by itself.
    constexpr size_t kLines = 60000;
    const auto padding = [](size_t i, size_t kinds) { return i == kLines / 2 ? (1 << 21) + 3 : i % kinds; };
    Lines expected;
    std::u16string text;
    std::string utf8;
    std::string windows1252;
    for (size_t i = 0; i < kLines; ++i)
    {
        const std::string n = std::to_string(i);
        const std::u16string u = CString::FromUtf8(n).str();
        expected.push_back("Caf\xC3\xA9 \xE2\x82\xAC\xF0\x9F\x98\x80\xE0\xA9\x81\xE2\x80\x80 " + n +
                           std::string(padding(i, 7), 'x') + ";2025-03-05");
        // U+0A41 U+2000 hold the bytes of a line feed across two units.
        text += u"Caf\u00E9 \u20AC\U0001F600\u0A41\u2000 " + u + std::u16string(padding(i, 7), u'x') +
                u";2025-03-05" + (i % 3 == 0 ? u"\r\n" : u"\n") + (i % 11 == 0 ? u"  \r\n" : u"");
        windows1252 += "Caf\xE9 \x80 " + n + std::string(padding(i, 5), 'y') + ";2025-03-05\r\n";
    }
    AppendUtf8(utf8, text);
    // The same lines ended by carriage returns alone: the units that hold a line feed's byte do
    // not make it a file of line feeds.
    std::u16string crOnly;
    for (const char16_t c : text)
        if (c != u'\n' || (crOnly.empty() || crOnly.back() != u'\r'))
            crOnly += c == u'\n' ? u'\r' : c;
    Lines expected1252;
    for (size_t i = 0; i < kLines; ++i)
        expected1252.push_back("Caf\xC3\xA9 \xE2\x82\xAC " + std::to_string(i) +
                               std::string(padding(i, 5), 'y') + ";2025-03-05");
    const struct
    {
        const char* name;
        const char* locale;
        std::string bytes;
        const Lines& lines;
    } cases[] = {
        {"UTF-16LE", "C", Utf16LeWithBom(text), expected},
        {"UTF-16BE", "C", Utf16WithBom(text, true), expected},
        {"UTF-16BE with carriage returns alone", "C", Utf16WithBom(crOnly, true), expected},
        {"UTF-8 with mark", "C", "\xEF\xBB\xBF" + utf8, expected},
        {"UTF-8", "C.UTF-8", utf8, expected},
        {"Windows-1252 where UTF-8 is expected", "C.UTF-8", windows1252, expected1252},
        {"Windows-1252 locale", kAnsiLocale, windows1252, expected1252},
    };
    for (const auto& c : cases)
    {
        const LocaleScope locale(c.locale);
        ASSERT_TRUE(locale.Ok()) << c.locale;
        const ScratchFolder dir;
        EXPECT_EQ(ReadLines(WriteIn(dir, "long.csv", c.bytes)), c.lines) << c.name;
        CStringArray lines;
        AppendCsvLines(c.bytes, lines);
        EXPECT_EQ(Utf8Lines(lines), c.lines) << c.name << ", read from memory";
    }
}

TEST(CsvRead, NumbersEachLineInEveryEncodingAndAcrossPieces)
{
    // Line n holds its own number; every third line is blank and every seventh only spaces,
    // so the numbers count lines that give nothing too.
    std::u16string text;
    std::u16string crOnly;
    std::vector<std::string> expected;
    for (size_t n = 1; n <= 100000; ++n)
    {
        std::u16string line;
        if (n % 7 == 0)
            line = u"  \t";
        else if (n % 3 != 0)
        {
            line = u"Caf\u00E9 \U0001F600 " + CString::FromUtf8(std::to_string(n)).str();
            expected.push_back(std::to_string(n) + " " + std::to_string(n));
        }
        text += line + (n % 2 == 0 ? u"\r\n" : u"\n");
        crOnly += line + u"\r";
    }
    std::string utf8;
    AppendUtf8(utf8, text);
    std::string crOnlyUtf8;
    AppendUtf8(crOnlyUtf8, crOnly);
    const struct
    {
        const char* name;
        std::string bytes;
    } cases[] = {
        {"UTF-8", utf8},
        {"UTF-16LE", Utf16WithBom(text, false)},
        {"UTF-16BE", Utf16WithBom(text, true)},
        {"carriage returns alone", crOnlyUtf8},
        {"UTF-16BE with carriage returns alone", Utf16WithBom(crOnly, true)},
    };
    for (const auto& c : cases)
    {
        std::vector<std::string> numbered;
        const auto number = [&](std::u16string_view line, size_t n)
        {
            const std::string utf8Line = CString(line).ToUtf8();
            numbered.push_back(utf8Line.substr(utf8Line.rfind(' ') + 1) + " " + std::to_string(n));
        };
        ForEachCsvLine(c.bytes, number);
        EXPECT_EQ(numbered, expected) << c.name;

        // Read from a file, a buffer at a time, after the file's size and line ends.
        numbered.clear();
        const ScratchFolder dir;
        std::vector<size_t> measured;
        EXPECT_EQ(ForEachCsvFileLine(
                      CString::FromUtf8(WriteIn(dir, "numbered.csv", c.bytes)),
                      [&](size_t bytes, size_t lineEnds) {
                          measured = {bytes, lineEnds};
                      },
                      number),
                  TRUE);
        EXPECT_EQ(numbered, expected) << c.name << ", from a file";
        const auto count = [&c](char byte)
        { return static_cast<size_t>(std::count(c.bytes.begin(), c.bytes.end(), byte)); };
        EXPECT_EQ(measured, (std::vector<size_t>{c.bytes.size(), std::max(count('\n'), count('\r'))}))
            << c.name;
    }
}

// A file may hold a line of seven separators whenever one of the lines read from it does; where
// its bytes tell, exactly then.
TEST(CsvRead, LinesMayHoldSeparatorsWhereALineReadHoldsThem)
{
    std::string longLine(3 << 20, 'x'); // longer than a reading part, its separators far apart
    for (size_t i = 1; i <= 7; ++i)
        longLine[i * (longLine.size() / 8)] = ';';
    const struct
    {
        const char* what;
        char16_t separator;
        std::string bytes;
        bool fromBytes; // the answer is exact
        const char* locale = "C";
    } cases[] = {
        {"lines of six", u';', "a;b;;;;;c\r\nd;;;;;;\r\n", true},
        {"seven on the last line, with no line end", u';', "a;b\n;;;;;;;", true},
        {"seven on a line of many", u';', "a;b\nc;;;;;;;d\ne;f\n", true},
        {"more than seven in all, fewer on each line", u';', "a;b;c;d\ne;f;g;h\n", true},
        {"a carriage return inside a line, taken out", u';', "a;;;\r;;;;b\n", true},
        {"blank lines", u';', "\n\n \n", true},
        {"an empty file", u';', "", true},
        {"a line longer than a reading part", u';', longLine, true},
        {"UTF-8 with its mark", u',',
         "\xEF\xBB\xBF"
         "Caf\xC3\xA9,,,,,,,x\n",
         true},
        {"not UTF-8, read as Windows-1252", u',', "Caf\xE9,,,,,,,x\n", true},
        {"UTF-16", u';', Utf16LeWithBom(u"a;b\r\nc;;;;;;;d\r\n"), false},
        {"UTF-16 of six", u';', Utf16LeWithBom(u"a;;;;;;b\r\n"), false},
        {"a separator that is no ASCII", u'\u00A7',
         "a\xC2\xA7\xC2\xA7\xC2\xA7\xC2\xA7\xC2\xA7\xC2\xA7\xC2\xA7\n", false},
        {"lines ended by carriage returns alone", u';', "a;b;c;d\re;f;g;h\r", false},
        {"the locale's character set", u';', "a;b;;;;;c\n", false, kAnsiLocale},
    };
    const ScratchFolder dir;
    for (const auto& c : cases)
    {
        const LocaleScope locale(c.locale);
        if (!locale.Ok())
        {
            ADD_FAILURE() << "no locale " << c.locale;
            continue;
        }
        const std::string path = WriteIn(dir, "events.csv", c.bytes);
        CStringArray lines;
        ASSERT_EQ(ReadCsvLines(CString::FromUtf8(path), lines), TRUE) << c.what;
        bool held = false;
        for (const CString& line : lines)
            held = held || std::count(line.view().begin(), line.view().end(), c.separator) >= 7;
        const bool may = CsvLinesMayHold(CString::FromUtf8(path), c.separator, 7);
        EXPECT_TRUE(may || !held) << c.what;
        if (c.fromBytes)
        {
            EXPECT_EQ(may, held) << c.what;
        }
    }
    EXPECT_FALSE(CsvLinesMayHold(CString::FromUtf8(dir / "missing.csv"), u';', 7));
}

TEST(CsvRead, AppendsToTheLinesGiven)
{
    const ScratchFolder dir;
    CStringArray lines;
    lines.Add(u"before");
    EXPECT_EQ(ReadCsvLines(CString::FromUtf8(WriteIn(dir, "a.csv", "one\ntwo\n")), lines), TRUE);
    EXPECT_EQ(Utf8Lines(lines), (Lines{"before", "one", "two"}));
}

TEST(CsvRead, MissingFileOrFolderGivesNoLines)
{
    const ScratchFolder dir;
    for (const std::string& path : {dir / "missing.csv", dir.path().string()})
    {
        BOOL result = TRUE;
        EXPECT_EQ(ReadLines(path, &result), Lines{}) << path;
        EXPECT_EQ(result, FALSE) << path;
    }
}

TEST(CsvRead, FileLockedByAnotherHolderGivesNoLines)
{
    const ScratchFolder dir;
    const std::string path = WriteIn(dir, "held.csv", "Party;2025-03-05\n");

    // Another open of the file holding a whole-file lock, as an editor keeping it open does.
    const int holder = open(path.c_str(), O_RDONLY);
    ASSERT_EQ(flock(holder, LOCK_SH), 0);
    BOOL result = TRUE;
    EXPECT_EQ(ReadLines(path, &result), Lines{});
    EXPECT_EQ(result, FALSE);
    close(holder);
    EXPECT_EQ(ReadLines(path), Lines{"Party;2025-03-05"});

    // Another process holding a POSIX record lock.
    int ready[2];
    int release[2];
    ASSERT_EQ(pipe(ready), 0);
    ASSERT_EQ(pipe(release), 0);
    const pid_t child = fork();
    ASSERT_GE(child, 0);
    if (child == 0)
    {
        const int fd = open(path.c_str(), O_RDWR);
        struct flock lock = {};
        lock.l_type = F_WRLCK;
        lock.l_whence = SEEK_SET;
        const char ok = fcntl(fd, F_SETLK, &lock) == 0 ? '1' : '0';
        (void)!write(ready[1], &ok, 1);
        char done = 0;
        (void)!read(release[0], &done, 1);
        _exit(0);
    }
    char ok = 0;
    ASSERT_EQ(read(ready[0], &ok, 1), 1);
    ASSERT_EQ(ok, '1');
    EXPECT_EQ(ReadLines(path, &result), Lines{});
    EXPECT_EQ(result, FALSE);
    (void)!write(release[1], "x", 1);
    waitpid(child, nullptr, 0);
    EXPECT_EQ(ReadLines(path), Lines{"Party;2025-03-05"});
    for (const int fd : {ready[0], ready[1], release[0], release[1]})
        close(fd);
}

TEST(ScriptUrl, RecognisesLinksThatRunScript)
{
    const struct
    {
        const char16_t* url;
        bool runsScript;
    } cases[] = {
        {u"javascript:alert(1)", true},
        {u"JavaScript:alert(1)", true},
        {u"vbscript:msgbox(1)", true},
        {u"data:text/html,<script>alert(1)</script>", true},
        // Browsers drop leading spaces and control characters, and tabs and line breaks inside.
        {u"  \x01javascript:alert(1)", true},
        {u"java\tscript:alert(1)", true},
        {u"java\r\nscript:alert(1)", true},
        {u"https://example.com/javascript:x", false},
        {u"./readings.html", false},
        {u"page.html?next=javascript:x", false},
        {u"mailto:info@example.com", false},
        {u"", false},
        {u"javascript", false},
        {u"javascripts:x", false},
        {u"jav\u0430script:alert(1)", false}, // Cyrillic a: not a scheme a browser knows
    };
    for (const auto& c : cases)
        EXPECT_EQ(IsScriptUrl(c.url), c.runsScript) << CString(c.url).ToUtf8();
}

// A line repeats when its rule is not empty, which a line of fewer than seven separators tells
// without being split.
TEST(CsvEventFields, TheRuleAndTheDatesAreTheRestOfTheLineWhateverTheSeparator)
{
    const struct
    {
        const char16_t* line;
        char16_t separator;
        const char16_t* rule;
        const char16_t* dates;
    } cases[] = {
        // The rule's own ";" and "," stay in it with either separator, the dates after it.
        {u"T;2027-01-05;;;;;;FREQ=WEEKLY;BYDAY=TU,TH;UNTIL=20271231;2027-04-01,2027-04-06", u';',
         u"FREQ=WEEKLY;BYDAY=TU,TH;UNTIL=20271231", u"2027-04-01,2027-04-06"},
        {u"T,2027-01-05,,,,,,FREQ=WEEKLY;BYDAY=TU,TH;UNTIL=20271231,2027-04-01,2027-04-06", u',',
         u"FREQ=WEEKLY;BYDAY=TU,TH;UNTIL=20271231", u"2027-04-01,2027-04-06"},
        {u"T|2027-01-05||||||FREQ=WEEKLY;BYDAY=TU,TH|2027-04-01, 2027-04-06", u'|',
         u"FREQ=WEEKLY;BYDAY=TU,TH", u"2027-04-01, 2027-04-06"},
        // Dates in columns of their own are joined on commas; empty columns leave nothing.
        {u"T;2027-01-05;;;;;;FREQ=DAILY;2027-01-06;;2027-01-08;", u';', u"FREQ=DAILY",
         u"2027-01-06,2027-01-08"},
        {u"T;2027-01-05;;;;;;FREQ=DAILY;", u';', u"FREQ=DAILY", u""},
        {u"T;2027-01-05;;;;;;FREQ=MONTHLY;COUNT=10", u';', u"FREQ=MONTHLY;COUNT=10", u""},
        // Numbers of a rule are no dates, negative ones neither.
        {u"T,2027-01-05,,,,,,FREQ=MONTHLY;BYMONTHDAY=1,15", u',', u"FREQ=MONTHLY;BYMONTHDAY=1,15", u""},
        {u"T,2027-01-05,,,,,,FREQ=MONTHLY;BYMONTHDAY=1,-1", u',', u"FREQ=MONTHLY;BYMONTHDAY=1,-1", u""},
        // The first column after the link is the rule, even when it looks like dates.
        {u"T;2027-01-05;;;;;;2027-01-06", u';', u"2027-01-06", u""},
        {u"T;2027-01-05;;;;;;;2027-01-06", u';', u"", u"2027-01-06"},
        // An empty first column is part of the rule when a column after it is no dates.
        {u"T;2027-01-05;;;;;;;FREQ=DAILY", u';', u";FREQ=DAILY", u""},
        // Quotes do not hold a separator: a quoted one moves the fields after it.
        {u"\"Bar;Grill\";2027-01-05;;;;;FREQ=DAILY", u';', u"FREQ=DAILY", u""},
        {u"\"Bar;Grill\";2027-01-05;;;;https://example.org/", u';', u"", u""},
        // A date that is none in the last column belongs to the rule, which the check then refuses.
        {u"T;2027-01-05;;;;;;FREQ=DAILY;5 Jan", u';', u"FREQ=DAILY;5 Jan", u""},
        {u"T;2027-01-05;;;;;;FREQ=DAILY;5 Jan;2027-01-06", u';', u"FREQ=DAILY;5 Jan", u"2027-01-06"},
        // Lines of seven fields or fewer, and one that ends with the seventh separator.
        {u"T;2027-01-05;;;;;https://example.org/", u';', u"", u""},
        {u"T;2027-01-05", u';', u"", u""},
        {u"T;2027-01-05;;;;;;", u';', u"", u""},
        {u"", u';', u"", u""},
    };
    for (const auto& c : cases)
    {
        EventFields fields;
        fields.fill(u"stale");
        std::u16string scratch(u"stale");
        SplitCsvEventFields(c.line, c.separator, fields, scratch);
        EXPECT_EQ(fields[kEventRule], c.rule) << CString(c.line).ToUtf8();
        EXPECT_EQ(CsvEventRepeats(c.line, c.separator), *c.rule != u'\0') << CString(c.line).ToUtf8();
        EXPECT_EQ(fields[kEventExcludedDates], c.dates) << CString(c.line).ToUtf8();
        // The fields before them are those of SplitFields.
        std::array<std::u16string_view, kEventPlainFieldCount> plain;
        SplitFields(c.line, c.separator, plain);
        for (size_t i = 0; i < plain.size(); ++i)
            EXPECT_EQ(fields[i], plain[i]) << CString(c.line).ToUtf8() << " @" << i;
    }
}

} // namespace
