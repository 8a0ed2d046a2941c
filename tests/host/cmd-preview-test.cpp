// kalo-host preview, run as a user runs it: the picture the designer shows of a calendar.
#include "tests/support/host-cli.h"

#include <QImage>

#include <gtest/gtest.h>

TEST_F(HostCliTest, PreviewPaintsTheFrameAndLabel)
{
    const std::string p = dir / "p.kalo";
    MakeProject(p);
    ASSERT_EQ(RunHost({"set", p, "m_clrBorder=#FF0000", "m_clrText=#0000FF"}).status, 0);
    const HostRun run = RunHost({"preview", p, dir / "p.png", "--size", "240x120"});
    ASSERT_EQ(run.status, 0) << run.err;
    EXPECT_EQ(run.err, "");
    QImage image;
    ASSERT_TRUE(image.load(QString::fromStdString(dir / "p.png"), "PNG"));
    ASSERT_EQ(image.size(), QSize(240, 120));
    for (const QPoint corner :
         {QPoint(0, 0), QPoint(239, 0), QPoint(0, 119), QPoint(239, 119), QPoint(120, 0)})
        EXPECT_EQ(image.pixel(corner), qRgb(0xFF, 0, 0)) << corner.x() << "," << corner.y();
    EXPECT_EQ(image.pixel(5, 5), qRgb(0xFF, 0xFF, 0xFF));
    int label = 0;
    for (int x = 1; x < 239; ++x)
        for (int y = 40; y < 80; ++y)
            if (qBlue(image.pixel(x, y)) > 0xC0 && qRed(image.pixel(x, y)) < 0x80)
                ++label;
    EXPECT_GT(label, 20); // the blue label in the middle

    // Without --size the picture has the calendar's size on the page.
    ASSERT_EQ(RunHost({"preview", p, dir / "q.png"}).status, 0);
    ASSERT_TRUE(image.load(QString::fromStdString(dir / "q.png"), "PNG"));
    EXPECT_EQ(image.size(), QSize(800, 600));
}
