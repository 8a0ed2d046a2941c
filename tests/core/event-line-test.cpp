#include "core/event-line.h"

#include <gtest/gtest.h>

#include <ios>
#include <optional>
#include <string>
#include <vector>

TEST(EventLine, FieldsAreNamedInTheOrderOfTheStoredLine)
{
    EventFields fields;
    SplitFields(u"Fair|2027-01-05|10:00|2027-01-06|11:30|#43A047|https://example.org/", kEventSeparator,
                fields);
    EXPECT_EQ(fields[kEventName], u"Fair");
    EXPECT_EQ(fields[kEventStartDate], u"2027-01-05");
    EXPECT_EQ(fields[kEventStartTime], u"10:00");
    EXPECT_EQ(fields[kEventEndDate], u"2027-01-06");
    EXPECT_EQ(fields[kEventEndTime], u"11:30");
    EXPECT_EQ(fields[kEventColor], u"#43A047");
    EXPECT_EQ(fields[kEventLink], u"https://example.org/");
}

TEST(EventLine, ARepeatingEventHasARuleAndExcludedDatesAfterTheLink)
{
    EventFields fields;
    SplitFields(u"Training|2027-01-05|18:00||20:00|#3788D8||FREQ=WEEKLY;BYDAY=TU|2027-04-06", kEventSeparator,
                fields);
    EXPECT_EQ(fields[kEventLink], u"");
    EXPECT_EQ(fields[kEventRule], u"FREQ=WEEKLY;BYDAY=TU");
    EXPECT_EQ(fields[kEventExcludedDates], u"2027-04-06");
    EXPECT_TRUE(EventRepeats(u"Training|2027-01-05|18:00||20:00|#3788D8||FREQ=WEEKLY;BYDAY=TU|2027-04-06"));
    EXPECT_FALSE(EventRepeats(u"Party|2027-01-05||||#3788D8|"));
    EXPECT_FALSE(EventRepeats(u"Party|2027-01-05"));
    EXPECT_FALSE(EventRepeats(u"Dates alone|2027-01-05|||||||2027-01-12")) << "excluded dates repeat nothing";
}

TEST(EventLine, LinesAreWrittenWithSevenFieldsOrNineWhenTheEventRepeats)
{
    const struct
    {
        const char16_t* line;
        const char16_t* written;
    } cases[] = {
        {u"Fair|2027-01-05|10:00|2027-01-06|11:30|#43A047|https://example.org/",
         u"Fair|2027-01-05|10:00|2027-01-06|11:30|#43A047|https://example.org/"},
        {u"All Day Event|2023-08-01||||#3788d8", u"All Day Event|2023-08-01||||#3788d8|"},
        {u"", u"||||||"},
        {u"Fair|2027-01-05||||||FREQ=DAILY", u"Fair|2027-01-05||||||FREQ=DAILY|"},
        {u"Fair|2027-01-05||||||FREQ=DAILY|2027-01-06", u"Fair|2027-01-05||||||FREQ=DAILY|2027-01-06"},
        {u"Fair|2027-01-05||||||||", u"Fair|2027-01-05|||||"},
        {u"Fair|2027-01-05|||||||2027-01-06", u"Fair|2027-01-05|||||||2027-01-06"},
    };
    for (const auto& c : cases)
    {
        EventFields fields;
        SplitFields(c.line, kEventSeparator, fields);
        EXPECT_EQ(JoinEventFields(fields), c.written) << CString(c.line).ToUtf8();
    }
}

TEST(EventLine, ExcludedDatesAreSplitOnCommasWithoutTheSpacesAroundThem)
{
    using Dates = std::vector<std::u16string_view>;
    const struct
    {
        const char16_t* field;
        Dates dates;
    } cases[] = {
        {u"2027-01-05", {u"2027-01-05"}},
        {u"2027-01-05,2027-01-12", {u"2027-01-05", u"2027-01-12"}},
        {u" 2027-01-05 ,\t2027-01-12\t", {u"2027-01-05", u"2027-01-12"}},
        {u",,2027-01-05,, ,", {u"2027-01-05"}},
        {u"5 Jan;6 Jan", {u"5 Jan;6 Jan"}},
        {u"", {}},
        {u" ", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SplitExcludedDates(c.field), c.dates) << CString(c.field).ToUtf8();
}

TEST(EventLine, ExtractFieldAndSplitFieldsAgree)
{
    struct Case
    {
        const char16_t* text;
        int index;
        char16_t separator;
        const char16_t* field;
    };
    const Case cases[] = {
        {u"All Day Event|2023-08-01||||#3788d8", 5, u'|', u"#3788d8"},
        {u"All Day Event|2023-08-01||||#3788d8", 6, u'|', u""},
        {u"All Day Event|2023-08-01||||#3788d8", 0, u'|', u"All Day Event"},
        {u"Meeting|2023-08-12|14:30:00|||#3788d8", 3, u'|', u""},
        {u"", 0, u'|', u""},
        {u"", 3, u'|', u""},
        {u"a;b;c", 2, u';', u"c"},
        {u"a;b;c", 1, u'|', u""},
        {u"a;b;c", 0, u'|', u"a;b;c"},
        {u"|", 0, u'|', u""},
        {u"|", 1, u'|', u""},
        {u" x |y", 0, u'|', u" x "}, // no trimming
        {u"a|b", -1, u'|', u"a"},
    };
    for (const Case& c : cases)
    {
        EXPECT_EQ(ExtractField(c.text, c.index, c.separator), c.field)
            << CString(c.text).ToUtf8() << " @" << c.index;
        // Splitting once gives every field as extracting each would.
        if (c.index < 0)
            continue;
        std::vector<std::u16string_view> fields(static_cast<size_t>(c.index) + 2, u"stale");
        SplitFields(c.text, c.separator, fields);
        for (size_t i = 0; i < fields.size(); ++i)
            EXPECT_EQ(fields[i], ExtractField(c.text, static_cast<int>(i), c.separator).view())
                << CString(c.text).ToUtf8() << " @" << i;
    }
}

TEST(JoinedFields, EveryValueComesBackWhateverItHolds)
{
    using Values = std::vector<std::u16string>;
    // Separators and backslashes inside values, at their ends and alone; empty values between
    // and at the end; another line's separator, which is plain text here.
    const Values cases[] = {
        {u"Smith; Jones & Co", u"2025-03-15"},
        {u"Größenwahn; Theaterfahrt", u"2025-09-13", u"", u"", u"", u"#3788d8"},
        {u"ends in;", u"2025-03-15"},
        {u";", u";;", u"\\", u"\\;", u";\\"},
        {u"C:\\temp\\", u"\\\\server\\share"},
        {u"", u"", u""},
        {u"a|b", u"2025-03-15"},
        {},
    };
    for (const Values& values : cases)
    {
        CString line;
        for (size_t i = 0; i < values.size(); ++i)
        {
            if (i > 0)
                line += u';';
            AppendJoinedField(line, values[i], u';');
        }
        std::vector<std::u16string_view> fields(values.size() + 2, u"stale");
        std::u16string scratch(u"stale");
        SplitJoinedFields(line.view(), u';', fields, scratch);
        for (size_t i = 0; i < fields.size(); ++i)
            EXPECT_EQ(fields[i], i < values.size() ? std::u16string_view(values[i]) : std::u16string_view())
                << line.ToUtf8() << " @" << i;
    }
}

TEST(JoinedFields, LineWithoutEscapesSplitsAsSplitFieldsDoes)
{
    for (const char16_t* line : {u"Party;2025-03-05", u"a;;b;", u"", u";", u"x"})
    {
        std::vector<std::u16string_view> joined(4);
        std::vector<std::u16string_view> plain(4);
        std::u16string scratch;
        SplitJoinedFields(line, u';', joined, scratch);
        SplitFields(line, u';', plain);
        EXPECT_EQ(joined, plain) << CString(line).ToUtf8();
    }
    // A backslash at the very end escapes nothing and stays.
    std::vector<std::u16string_view> fields(2);
    std::u16string scratch;
    SplitJoinedFields(u"a\\;b\\", u';', fields, scratch);
    EXPECT_EQ(fields[0], u"a;b\\");
    EXPECT_EQ(fields[1], u"");
}

TEST(EventLine, DatesAreYearMonthDayOfDaysThatExist)
{
    const struct
    {
        const char16_t* text;
        bool date;
    } cases[] = {
        // Month and day may have one digit.
        {u"2027-01-05", true},
        {u"2027-1-5", true},
        {u"2027-12-31", true},
        // Leap years, and years that are none.
        {u"2028-02-29", true},
        {u"2000-02-29", true},
        {u"2027-02-29", false},
        {u"1900-02-29", false},
        // No such day or month.
        {u"2027-02-30", false},
        {u"2027-04-31", false},
        {u"2027-13-01", false},
        {u"2027-00-10", false},
        {u"2027-01-00", false},
        // Other forms, too many digits or parts.
        {u"05.01.2027", false},
        {u"2027/01/05", false},
        {u"27-01-05", false},
        {u"2027-01", false},
        {u"02027-01-05", false},
        {u"2027-001-05", false},
        {u"2027-01-005", false},
        {u"2027-01-05-1", false},
        // Nothing around the date, no sign, no digit but 0 to 9 (a full-width 2 first).
        {u" 2027-01-05", false},
        {u"2027-01-05 ", false},
        {u"2027-01-05 10:00", false},
        {u"+027-01-05", false},
        {u"2027-+1-05", false},
        {u"", false},
        {u"\uFF12027-01-05", false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(DayNumber(c.text).has_value(), c.date) << CString(c.text).ToUtf8();
}

TEST(EventLine, ConsecutiveDaysHaveConsecutiveNumbers)
{
    const struct
    {
        const char16_t* from;
        const char16_t* to;
        int days;
    } cases[] = {
        {u"2027-01-05", u"2027-01-06", 1},     {u"2027-01-31", u"2027-2-1", 1},
        {u"2027-12-31", u"2028-01-01", 1},     {u"2028-02-28", u"2028-03-01", 2},
        {u"2027-02-28", u"2027-03-01", 1},     {u"2027-03-01", u"2027-02-28", -1},
        {u"1970-01-01", u"2000-01-01", 10957}, {u"2000-01-01", u"2100-01-01", 36525},
    };
    for (const auto& c : cases)
        EXPECT_EQ(*DayNumber(c.to) - *DayNumber(c.from), c.days)
            << CString(c.from).ToUtf8() << " to " << CString(c.to).ToUtf8();
    EXPECT_EQ(DayNumber(u"0000-03-01"), 0);
}

TEST(EventLine, DayNumbersGiveTheirDaysBack)
{
    for (const char16_t* date : {u"0000-03-01", u"0000-02-29", u"0001-01-01", u"1969-12-31", u"1970-01-01",
                                 u"2000-02-29", u"2027-01-05", u"2027-12-31", u"2100-03-01", u"9999-12-31"})
    {
        const int number = *DayNumber(date);
        const CalendarDay day = DayOfNumber(number);
        EXPECT_EQ(DayNumberOf(day.year, day.month, day.day), number) << CString(date).ToUtf8();
        EXPECT_EQ(*DayNumber(CString(date).view()), DayNumberOf(day.year, day.month, day.day));
    }
    // Every day of a 400-year cycle and a little more, both ways.
    for (int number = -2; number < 146097 + 400; ++number)
    {
        const CalendarDay day = DayOfNumber(number);
        ASSERT_GE(day.month, 1);
        ASSERT_LE(day.month, 12);
        ASSERT_GE(day.day, 1);
        ASSERT_EQ(DayNumberOf(day.year, day.month, day.day), number);
    }
    const CalendarDay day = DayOfNumber(*DayNumber(u"2028-02-29"));
    EXPECT_EQ((std::vector<int>{day.year, day.month, day.day}), (std::vector<int>{2028, 2, 29}));
}

TEST(EventLine, MomentsAreReadAsTheWidgetReadsAnEventsDate)
{
    const struct
    {
        const char16_t* text;
        std::optional<int> day; // days after 2027-01-05; none when there is no date
        std::optional<int> seconds;
        const char16_t* time;
    } cases[] = {
        {u"2027-01-05", 0, {}, u""},
        {u"2027-01-05 10:00", 0, 36000, u"10:00"},
        {u"2027-01-06 10:00:30", 1, 36030, u"10:00:30"},
        {u"2027-01-05T10:00", 0, 36000, u"10:00"},
        {u"2027-01-05 T 10:00", 0, 36000, u"10:00"},
        {u"2027-1-5   8:05", 0, 29100, u"8:05"},
        // White space around the text as JavaScript has it, line breaks and a no-break space among it.
        {u" \t2027-01-05\u00A0", 0, {}, u""},
        {u"\uFEFF2027-01-05 10:00\u3000\n", 0, 36000, u"10:00"},
        // A time that is none leaves the day; its text is what followed the date.
        {u"2027-01-05 25:00", 0, {}, u"25:00"},
        {u"2027-01-05 noon", 0, {}, u"noon"},
        {u"2027-01-05 10:00 11:00", 0, {}, u"10:00 11:00"},
        {u"2027-01-05 \t10:00", 0, {}, u"\t10:00"},
        {u"2027-01-05T", 0, {}, u""},
        // No date, or nothing but spaces and "T" between a date and what follows.
        {u"2027-01-05x", {}, {}, u""},
        {u"2027-01-05\t10:00", {}, {}, u""},
        {u"2027-01-05 10\u2028:00", {}, {}, u""},
        {u"2027-02-30 10:00", {}, {}, u""},
        {u"05.01.2027", {}, {}, u""},
        {u" 10:00", {}, {}, u""},
        {u"", {}, {}, u""},
    };
    const int base = *DayNumber(u"2027-01-05");
    for (const auto& c : cases)
    {
        const std::optional<EventMoment> moment = ReadEventMoment(c.text);
        ASSERT_EQ(moment.has_value(), c.day.has_value()) << CString(c.text).ToUtf8();
        EXPECT_EQ(IsEventMoment(c.text), c.day.has_value()) << CString(c.text).ToUtf8();
        if (!moment)
            continue;
        EXPECT_EQ(moment->day - base, *c.day) << CString(c.text).ToUtf8();
        EXPECT_EQ(moment->seconds, c.seconds) << CString(c.text).ToUtf8();
        EXPECT_EQ(moment->time, c.time) << CString(c.text).ToUtf8();
    }
}

TEST(EventLine, TimesAreHoursAndMinutesWithOptionalSeconds)
{
    const struct
    {
        const char16_t* text;
        std::optional<int> seconds;
    } cases[] = {
        {u"10:00", 36000}, {u"9:05", 32700}, {u"09:05:30", 32730}, {u"0:00", 0},    {u"23:59:59", 86399},
        {u"24:00", {}},    {u"10:60", {}},   {u"10:00:60", {}},    {u"10", {}},     {u"10:0", {}},
        {u"10:000", {}},   {u"100:00", {}},  {u"10:00:00:00", {}}, {u"10:00:", {}}, {u":00", {}},
        {u"", {}},         {u" 10:00", {}},  {u"10:00 ", {}},      {u"10h00", {}},  {u"1:2:3", {}},
        {u"-1:00", {}},
    };
    for (const auto& c : cases)
        EXPECT_EQ(SecondsOfDay(c.text), c.seconds) << CString(c.text).ToUtf8();
}

TEST(EventLine, ColoursAreWrittenRedFirstInUpperCaseIgnoringTheTopByte)
{
    const struct
    {
        COLORREF color;
        const char* text;
    } cases[] = {
        {0x00FFFFFF, "#FFFFFF"}, {0x005A5A5A, "#5A5A5A"}, {0x00C17387, "#8773C1"}, {0x00E092A6, "#A692E0"},
        {0x00000000, "#000000"}, {0x000000FF, "#FF0000"}, {0x0000FF00, "#00FF00"}, {0x00FF0000, "#0000FF"},
        {0xFFC17387, "#8773C1"}, {0x01010203, "#030201"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorToHex(c.color).ToUtf8(), c.text) << std::hex << c.color;
}

TEST(EventLine, ColourTextsAreReadAsTheCLibraryReadsHexadecimalNumbers)
{
    const struct
    {
        const char16_t* text;
        COLORREF color;
    } cases[] = {
        {u"#FF0000", RGB(0xFF, 0, 0)},
        {u"#3788d8", RGB(0x37, 0x88, 0xD8)},
        {u"#abc", RGB(0x00, 0x0A, 0xBC)},
        {u"x#12#34", RGB(0, 0, 0x12)}, // the first "#"
        {u"# \t12", RGB(0, 0, 0x12)},  // white space first
        {u"#+ab", RGB(0, 0, 0xAB)},
        {u"#-1", RGB(0xFF, 0xFF, 0xFF)},   // -1 as 32 bits
        {u"#-abc", RGB(0xFF, 0xF5, 0x44)}, // 0xFFFFF544
        {u"#0x1F", RGB(0, 0, 0x1F)},       // the C library's optional prefix
        {u"#0x", RGB(0, 0, 0)},            // "0" and then no number
        {u"#0xg1", RGB(0, 0, 0)},
        {u"#12zz34", RGB(0, 0, 0x12)}, // up to the first non-digit
        {u"#zz", RGB(0, 0, 0)},        // no number at all
        {u"#", RGB(0, 0, 0)},
        {u"#123456789", RGB(0xFF, 0xFF, 0xFF)}, // beyond 0x7FFFFFFF
        {u"#-123456789", RGB(0, 0, 0)},         // below -0x80000000
        {u"#80000000", RGB(0xFF, 0xFF, 0xFF)},
        {u"#-80000000", RGB(0, 0, 0)},
        {u"#7FFFFFFF", RGB(0xFF, 0xFF, 0xFF)},
        {u"", 0xFFFFFFFF},
        {u"blue", 0xFFFFFFFF},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ParseHexColor(c.text), c.color) << CString(c.text).ToUtf8();
}
