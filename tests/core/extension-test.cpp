#include "core/extension.h"
#include "core/fields.h"

#include <gtest/gtest.h>

#include <ctime>

TEST(ExtensionDefaults, SampleEventsMoveToTheCurrentMonth)
{
    CMarvaneExtension e;
    ASSERT_EQ(e.m_arrEvents.GetSize(), 10);
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char ym[32];
    std::snprintf(ym, sizeof ym, "%d-%02d", local.tm_year + 1900, local.tm_mon + 1);
    const CString yearMonth = CString::FromUtf8(ym);
    EXPECT_EQ(e.m_arrEvents[0], u"All Day Event|" + yearMonth + u"-01||||#3788d8");
    EXPECT_EQ(e.m_arrEvents[1], u"Long Event|" + yearMonth + u"-07||" + yearMonth + u"-10||#3788d8");
    for (const CString& line : e.m_arrEvents)
        EXPECT_EQ(line.Find(u"2023-08"), -1) << line.ToUtf8();
}
