/*
 * Checks the conversions between numbers and UTF-16 text: a year and month as one text, and whole
 * numbers written out and read back, with input that is only partly a number.
 */
#include "core/number-text.h"

#include <gtest/gtest.h>

#include <climits>

TEST(NumberText, YearMonthText)
{
    EXPECT_EQ(YearMonthText(2025, 3), u"2025-03");
    EXPECT_EQ(YearMonthText(2024, 1), u"2024-01");
    EXPECT_EQ(YearMonthText(2024, 12), u"2024-12");
    // The month is padded to two digits but the year is not, so year 999 keeps three.
    EXPECT_EQ(YearMonthText(999, 10), u"999-10");
}

TEST(NumberText, IntToStringAndBack)
{
    struct Case
    {
        int value;
        const char16_t* text;
    };
    const Case cases[] = {
        {0, u"0"}, {-5, u"-5"}, {2147483647, u"2147483647"}, {INT_MIN, u"-2147483648"}, {768, u"768"}};
    for (const Case& c : cases)
    {
        EXPECT_EQ(IntToString(c.value), c.text);
        EXPECT_EQ(StringToInt(c.text), c.value);
    }
    struct Read
    {
        const char16_t* text;
        int value;
    };
    // Reading skips leading white space, takes one sign and the digits right after it, and stops
    // at the first other character. Without digits the result is 0, and 99999999999 is held at
    // INT_MAX.
    const Read reads[] = {
        {u"20|x", 20},
        {u"abc", 0},
        {u"", 0},
        {u"  \t42", 42},
        {u"+7", 7},
        {u"-", 0},
        {u"12px", 12},
        {u"x12", 0},
        {u"- 1", 0},
        {u"007", 7},
        {u"99999999999", INT_MAX},
        {u"-99999999999", INT_MIN},
    };
    for (const Read& r : reads)
        EXPECT_EQ(StringToInt(r.text), r.value) << CString(r.text).ToUtf8();
}
