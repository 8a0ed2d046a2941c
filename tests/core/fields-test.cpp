#include "core/fields.h"

#include <gtest/gtest.h>

#include <ios>
#include <string>
#include <vector>

TEST(ColorToHex, RedFirstInUpperCaseIgnoringTheTopByte)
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
