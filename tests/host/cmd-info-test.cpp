// kalo-host info, run as a user runs it: the module's toolbar text, description and bitmap.
#include "tests/support/host-cli.h"

#include <QImage>

#include <gtest/gtest.h>

TEST_F(HostCliTest, InfoDescribesTheModule)
{
    const HostRun run = RunHost({"info", "--bitmap", dir / "t.png"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(
        run.out,
        "Toolbar text: Kalo Calendar\nDescription: Simple Modern-looking Event Calendar\nVersion: 10\n");
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(dir / "t.png"), "PNG"));
    EXPECT_EQ(image.size(), QSize(16, 16));
}
