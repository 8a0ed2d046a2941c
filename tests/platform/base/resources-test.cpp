#include "platform/base/resources.h"
#include "platform/draw/drawing-surface.h"
#include "resources/resource-table.h"

#include <gtest/gtest.h>

#include <QColor>

#include <array>
#include <cstring>

namespace
{
const unsigned char kOne[] = {1};
const unsigned char kTwo[] = {2};
const unsigned char kThree[] = {3};

std::uint32_t Le32(const unsigned char* p)
{
    return static_cast<std::uint32_t>(p[0] | (p[1] << 8) | (p[2] << 16) | (p[3] << 24));
}
} // namespace

TEST(Resources, ByNameWithoutRegardToCaseOrByNumberNewestModuleFirst)
{
    const std::array<CResourceEntry, 2> olderTable = {{
        {u"JS", u"kalo-calendar.min.js", 0, 1033, kOne, 1},
        {u"BITMAP", nullptr, 200, 1033, kTwo, 1},
    }};
    const std::array<CResourceEntry, 1> newerTable = {{
        {u"js", u"Kalo-Calendar.Min.JS", 0, 1033, kThree, 1},
    }};
    CResourceModule older{olderTable};
    CResourceModule newer{newerTable};
    AfxAddResourceModule(&older);
    const CResourceEntry* js = AfxFindResource(u"Js", u"KALO-CALENDAR.MIN.JS");
    ASSERT_NE(js, nullptr);
    EXPECT_EQ(js->data, kOne);
    ASSERT_NE(AfxFindResource(u"bitmap", 200u), nullptr);
    EXPECT_EQ(AfxFindResource(u"BITMAP", 201u), nullptr);
    EXPECT_EQ(AfxFindResource(u"CSS", u"kalo-calendar.min.js"), nullptr);

    AfxAddResourceModule(&newer);
    EXPECT_EQ(AfxFindResource(u"JS", u"kalo-calendar.min.js")->data, kThree);
    AfxRemoveResourceModule(&newer);
    EXPECT_EQ(AfxFindResource(u"JS", u"kalo-calendar.min.js")->data, kOne);
    AfxRemoveResourceModule(&older);
    EXPECT_EQ(AfxFindResource(u"JS", u"kalo-calendar.min.js"), nullptr);
}

TEST(Resources, ToolbarBitmapIsA16By16TwentyFourBitBitmap)
{
    const CResourceEntry* entry = FindResourceIn(KaloResourceModule(), u"BITMAP", 32744u);
    ASSERT_NE(entry, nullptr);
    ASSERT_GE(entry->size, 54u);
    const unsigned char* d = entry->data;
    EXPECT_EQ(std::memcmp(d, "BM", 2), 0);
    EXPECT_EQ(Le32(d + 2), entry->size);
    EXPECT_EQ(Le32(d + 18), 16u);        // width
    EXPECT_EQ(Le32(d + 22), 16u);        // height (bottom row first)
    EXPECT_EQ(d[28] | (d[29] << 8), 24); // bits per pixel
    EXPECT_EQ(Le32(d + 30), 0u);         // uncompressed
    EXPECT_EQ(entry->size, 54u + 16u * 16u * 3u);

    // Found through the chain only while the module is registered.
    EXPECT_EQ(LoadBitmapResource(32744), nullptr);
    AfxAddResourceModule(&KaloResourceModule());
    HBITMAP bitmap = LoadBitmapResource(32744);
    AfxRemoveResourceModule(&KaloResourceModule());
    ASSERT_NE(bitmap, nullptr);
    EXPECT_EQ(bitmap->image.width(), 16);
    EXPECT_EQ(bitmap->image.height(), 16);
    EXPECT_EQ(bitmap->image.pixelColor(0, 0), QColor(0xC0, 0xC0, 0xC0)); // top row first
    EXPECT_EQ(bitmap->image.pixelColor(0, 2), QColor(0x40, 0x40, 0x40));
    EXPECT_EQ(bitmap->image.pixelColor(1, 3), QColor(0xD8, 0x3B, 0x3B));
    DeleteObject(bitmap);
}
