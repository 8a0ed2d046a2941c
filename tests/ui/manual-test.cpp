#include "ui/manual.h"

#include <gtest/gtest.h>

TEST(ManualPath, ReplacesTheModuleSuffixes)
{
    const struct
    {
        const char16_t* module;
        const char16_t* manual;
    } cases[] = {
        {u"/opt/site designer/KaloCalendar.umvx", u"/opt/site designer/KaloCalendar.pdf"},
        {u"/opt/calendar.mvx64", u"/opt/calendar.pdf"},
        {u"/opt/calendar.mvx", u"/opt/calendar.pdf"},
        {u"/opt/plugins.mvx/calendar.umvx", u"/opt/plugins.pdf/calendar.pdf"},
        {u"/opt/Calendar.UMVX", u"/opt/Calendar.UMVX"}, // the replacements heed case
        {u"/opt/calendar.so", u"/opt/calendar.so"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ManualPathFor(c.module), c.manual) << CString(c.module).ToUtf8();
}
