#include "module/calendar.h"

#include "output/markup.h"
#include "output/script.h"
#include "output/stylesheet.h"

#include <gtest/gtest.h>

// The host-facing operations give the layers' texts; the arguments the host passes and the
// module does not use change nothing.
TEST(Calendar, ElementIgnoresItsArgument)
{
    CKaloCalendar e;
    for (const char16_t* argument : {u"", u"anything at all", static_cast<const char16_t*>(nullptr)})
        EXPECT_EQ(e.GetHtml(argument), u"<div id=\"$ID$\"></div>");
}

TEST(Calendar, PageTextsAreTheOutputLayers)
{
    CKaloCalendar e;
    e.m_strFontFamily = u"Georgia";
    e.m_arrPublishFolders.Add(u"js|scripts");
    EXPECT_EQ(e.GetHeaderHtml(), HeaderHtml(e));
    EXPECT_EQ(e.GetCSS(), CalendarStylesheet(e));
    EXPECT_EQ(e.GetDocumentReadyScript(), DocumentReadyScript(e));
    CStringArray fonts;
    e.IncludeFonts(fonts);
    ASSERT_EQ(fonts.GetSize(), 1);
    EXPECT_EQ(fonts[0], u"Georgia");
    CStringArray scripts;
    e.IncludeResource(scripts);
    ASSERT_EQ(scripts.GetSize(), 1);
    EXPECT_EQ(scripts[0], u"jquery-1.12.4.min.js");
}
