/*
 * Checks the numbers and colours written into the stylesheet: point sizes turned into pixels, and
 * a colour with an opacity turned into rgba() text. Tables hold the chosen edge cases, while loops
 * compare the offered sizes and the opacities from 0 to 255 with separately computed results. The
 * last test switches the locale of the whole process and must put it back.
 */
#include "output/css-format.h"

#include <gtest/gtest.h>

#include <climits>
#include <clocale>
#include <cmath>
#include <string>

namespace
{
// The sizes the Style page offers.
constexpr int kOfferedSizes[] = {6,  7,  8,  9,   10,  11,  12,  13,  14,  15,  16, 18,
                                 20, 22, 24, 26,  28,  32,  36,  40,  48,  56,  64, 72,
                                 80, 88, 96, 104, 112, 120, 128, 136, 144, 152, 160};
} // namespace

TEST(FontSizeToPixels, OfferedSizesAreFourThirdsRoundedExceptSeven)
{
    for (const int points : kOfferedSizes)
    {
        // 14 points give 18.67 and so "19"; 7 points give 9.33, where "9.3" is expected instead of
        // the rounded 9.
        const std::string expected = points == 7 ? "9.3" : std::to_string(std::lround(points * 4.0 / 3.0));
        EXPECT_EQ(FontSizeToPixels(points).ToUtf8(), expected) << points << " points";
    }
}

TEST(FontSizeToPixels, OtherSizesTakeTheNextOfferedSizeOrTwelve)
{
    // A size between two offered ones moves up before conversion: 17 counts as 18 and gives 24,
    // 100 counts as 104 and gives 139. Sizes below 6 count as 6; those above 160 give 12 pixels.
    const struct
    {
        int points;
        const char* pixels;
    } cases[] = {
        {14, "19"}, {22, "29"},     {17, "24"},   {100, "139"}, {5, "8"},        {0, "8"},
        {-3, "8"},  {INT_MIN, "8"}, {159, "213"}, {161, "12"},  {INT_MAX, "12"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FontSizeToPixels(c.points).ToUtf8(), c.pixels) << c.points << " points";
}

TEST(ColorToRGBA, ChannelsInDecimalAndOpacityWithTwoDecimals)
{
    // COLORREF holds red in its lowest byte: 0x00C17387 is red 0x87, green 0x73, blue 0xC1. The
    // top byte is ignored, and an opacity above 255 is not clamped.
    const struct
    {
        COLORREF color;
        int opacity;
        const char* text;
    } cases[] = {
        {0x005A5A5A, 128, "rgba(90,90,90,0.50)"},    {0x00C17387, 38, "rgba(135,115,193,0.15)"},
        {0x00FFFFFF, 255, "rgba(255,255,255,1.00)"}, {0x00000000, 0, "rgba(0,0,0,0.00)"},
        {0x00000000, 1, "rgba(0,0,0,0.00)"},         {0x00000000, 2, "rgba(0,0,0,0.01)"},
        {0x00000000, 300, "rgba(0,0,0,1.18)"},       {0xAB030201, 128, "rgba(1,2,3,0.50)"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ColorToRGBA(c.color, c.opacity).ToUtf8(), c.text)
            << std::hex << c.color << std::dec << " " << c.opacity;
}

TEST(ColorToRGBA, EveryOpacityMatchesTheExactQuotientRounded)
{
    for (int opacity = 0; opacity <= 255; ++opacity)
    {
        // opacity / 255 in hundredths, rounded half up in integers (no quotient falls on a half).
        const int hundredths = (opacity * 200 + 255) / 510;
        char expected[32];
        std::snprintf(expected, sizeof expected, "rgba(0,0,0,%d.%02d)", hundredths / 100, hundredths % 100);
        EXPECT_EQ(ColorToRGBA(0, opacity).ToUtf8(), expected) << opacity;
    }
}

TEST(ColorToRGBA, DecimalPointWhateverTheLocale)
{
    // German writes decimals with a comma; the stylesheet must not.
    const std::string previous = std::setlocale(LC_ALL, nullptr);
    ASSERT_NE(std::setlocale(LC_ALL, "de_DE.UTF-8"), nullptr)
        << "locale de_DE.UTF-8 missing: run scripts/setup.sh";
    char probe[16];
    std::snprintf(probe, sizeof probe, "%.2f", 0.5);
    EXPECT_STREQ(probe, "0,50"); // the locale is really in force
    EXPECT_EQ(ColorToRGBA(0x005A5A5A, 128).ToUtf8(), "rgba(90,90,90,0.50)");
    // Reached even when a check above fails, since those after the switch are EXPECTs, which do
    // not leave the test.
    std::setlocale(LC_ALL, previous.c_str());
}
