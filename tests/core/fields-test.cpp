#include "core/fields.h"

#include <gtest/gtest.h>

#include <ios>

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
