// kalo-host output, run as a user runs it: what each of the object's operations returns.
#include "tests/support/host-cli.h"

#include <gtest/gtest.h>

TEST_F(HostCliTest, OutputPrintsWhatEachOperationReturns)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    ASSERT_EQ(RunHost({"set", p, "m_mapBreakpoints[768]=18"}).status, 0);
    WriteBytes(dir / "site.xml", "<site><page name=\"Home\" url=\"index.html\"></page></site>");
    struct Case
    {
        std::vector<std::string> args;
        std::string out;
    };
    const std::vector<Case> cases = {
        {{"html"}, "<div id=\"$ID$\"></div>"},
        {{"header"},
         "<link href=\"kalo-calendar.min.css\" rel=\"stylesheet\" type=\"text/css\">\r\n"
         "<script type=\"text/javascript\" src=\"kalo-calendar.min.js\"></script>\r\n"},
        {{"header", "--publish-folder", "CSS|Styles", "--publish-folder", "js|old",
          "--publish-folder=js|scripts"},
         "<link href=\"styles/kalo-calendar.min.css\" rel=\"stylesheet\" type=\"text/css\">\r\n"
         "<script type=\"text/javascript\" src=\"scripts/kalo-calendar.min.js\"></script>\r\n"},
        {{"resources"}, "jquery-1.12.4.min.js\n"},
        {{"fonts"}, "Arial\n"},
        {{"breakpoint-css", "--breakpoint", "768"}, ""},
        {{"html", "--site", dir / "site.xml"}, "<div id=\"$ID$\"></div>"},
    };
    for (const Case& c : cases)
    {
        std::vector<std::string> args{"output", p};
        args.insert(args.end(), c.args.begin(), c.args.end());
        const HostRun run = RunHost(args);
        EXPECT_EQ(run.status, 0) << c.args[0] << run.err;
        EXPECT_EQ(run.out, c.out) << c.args[0];
    }
    // The breakpoint selects its stored font size (18 points are 24 pixels) before the call.
    const std::string css = RunHost({"output", p, "css"}).out;
    const std::string wide = RunHost({"output", p, "css", "--breakpoint", "768"}).out;
    EXPECT_TRUE(css.starts_with("#$ID$\r\n{\r\n")) << css;
    EXPECT_NE(css.find("   font-size: 19px;\r\n"), std::string::npos);
    EXPECT_NE(wide.find("   font-size: 24px;\r\n"), std::string::npos);
    const std::string script = RunHost({"output", p, "script"}).out;
    EXPECT_TRUE(script.starts_with("   var events = [\r\n   {\r\n      id: 1,\r\n")) << script;
    EXPECT_TRUE(script.ends_with("   });\r\n")) << script;
}
