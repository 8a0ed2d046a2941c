// kalo-host show, run as a user runs it.
#include "tests/support/host-cli.h"

#include <gtest/gtest.h>

TEST_F(HostCliTest, ShowHidesThePasswordUnlessAskedToRevealIt)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    ASSERT_EQ(RunHost({"set", p, "m_strMySQLPassword=s3cret!"}).status, 0);
    const std::string shown = Show(p);
    EXPECT_EQ(LinesStartingWith(shown, "m_strMySQLPassword"), "m_strMySQLPassword = ********\n");
    EXPECT_EQ(shown.find("s3cret!"), std::string::npos);
    EXPECT_EQ(LinesStartingWith(Show(p, {"--reveal-password"}), "m_strMySQLPassword"),
              "m_strMySQLPassword = s3cret!\n");
}
