#include "platform/base/archive.h"
#include "platform/base/collections.h"
#include "tests/support/archive-bytes.h"
#include "tests/support/map-entries.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

namespace
{
Bytes StoredMap(CMapStringToString& map)
{
    return Stored([&](CArchive& ar) { map.Serialize(ar); });
}
} // namespace

TEST(MapHash, FnvOneWithAStride)
{
    EXPECT_EQ(CMapStringToString::HashKey(u"a"), 0x050C5D7Eu); // the published FNV-1 vector
    EXPECT_EQ(CMapStringToString::HashKey(u"-1"), 0x2476B587u);
    EXPECT_EQ(CMapStringToString::HashKey(u"768"), 0x76C70372u);
    EXPECT_EQ(CMapStringToString::HashKey(u"-1") % 17, 11u);
    EXPECT_EQ(CMapStringToString::HashKey(u"768") % 17, 9u);
    // From ten units on, only every (1 + length / 10)-th unit counts.
    EXPECT_EQ(CMapStringToString::HashKey(u"0a2b4c6d8e"), CMapStringToString::HashKey(u"02468"));
    EXPECT_NE(CMapStringToString::HashKey(u"0a2b4c6d8"), CMapStringToString::HashKey(u"02468"));
    EXPECT_EQ(CMapStringToString::HashKey(u"x123456789012345678901"),
              CMapStringToString::HashKey(u"x3692581"));
}

TEST(MapOrder, BucketsInAscendingOrderWhateverTheInsertion)
{
    for (const bool minusOneFirst : {true, false})
    {
        CMapStringToString map;
        if (minusOneFirst)
        {
            map.SetAt(u"-1", u"a");
            map.SetAt(u"768", u"b");
        }
        else
        {
            map.SetAt(u"768", u"b");
            map.SetAt(u"-1", u"a");
        }
        EXPECT_EQ(Entries(map), (Pairs{{u"768", u"b"}, {u"-1", u"a"}}));
        EXPECT_EQ(StoredMap(map), Hex("0200 | FF FE FF 03 3700 3600 3800 | FF FE FF 01 6200 |"
                                      "FF FE FF 02 2D00 3100 | FF FE FF 01 6100"));
        EXPECT_EQ(map.StoredSize(), StoredMap(map).size());
    }
}

TEST(MapOrder, NewestFirstWithinABucketAndReloadReverses)
{
    ASSERT_EQ(CMapStringToString::HashKey(u"en") % 17, 5u);
    ASSERT_EQ(CMapStringToString::HashKey(u"an") % 17, 5u);
    CMapStringToString map;
    map.SetAt(u"en", u"1");
    map.SetAt(u"an", u"2");
    EXPECT_EQ(Entries(map), (Pairs{{u"an", u"2"}, {u"en", u"1"}}));
    // Replacing a value keeps the association where it is.
    map.SetAt(u"en", u"3");
    EXPECT_EQ(Entries(map), (Pairs{{u"an", u"2"}, {u"en", u"3"}}));

    const Bytes first = StoredMap(map);
    EXPECT_EQ(first,
              Hex("0200 FF FE FF 02 6100 6E00 FF FE FF 01 3200 FF FE FF 02 6500 6E00 FF FE FF 01 3300"));
    CMapStringToString reloaded;
    LoadingArchive in(first);
    reloaded.Serialize(in.ar());
    EXPECT_EQ(Entries(reloaded), (Pairs{{u"en", u"3"}, {u"an", u"2"}}));
    EXPECT_EQ(StoredMap(reloaded),
              Hex("0200 FF FE FF 02 6500 6E00 FF FE FF 01 3300 FF FE FF 02 6100 6E00 FF FE FF 01 3200"));
}

TEST(MapOperations, LookupReplaceRemove)
{
    CMapStringToString map;
    CString value;
    EXPECT_FALSE(map.Lookup(u"x", value));
    EXPECT_EQ(map.GetStartPosition(), nullptr);
    map[u"x"] = u"1";
    map.SetAt(u"y", u"2");
    map.SetAt(u"x", u"3");
    EXPECT_EQ(map.GetCount(), 2);
    ASSERT_TRUE(map.Lookup(u"x", value));
    EXPECT_EQ(value, u"3");
    EXPECT_FALSE(map.Lookup(u"X", value)); // keys compare with case
    EXPECT_TRUE(map.RemoveKey(u"x"));
    EXPECT_FALSE(map.RemoveKey(u"x"));
    EXPECT_FALSE(map.Lookup(u"x", value));
    EXPECT_EQ(Entries(map), (Pairs{{u"y", u"2"}}));
    map.SetAt(u"x", u"4");
    ASSERT_TRUE(map.Lookup(u"x", value));
    EXPECT_EQ(value, u"4");
    EXPECT_TRUE(map.RemoveKey(u"x"));
    map.RemoveAll();
    EXPECT_TRUE(map.IsEmpty());
    EXPECT_EQ(map.GetStartPosition(), nullptr);
    EXPECT_EQ(StoredMap(map), Hex("0000"));
    EXPECT_EQ(map.StoredSize(), 2u);
}

TEST(MapSerialize, LoadingMergesIntoWhatTheMapHolds)
{
    CMapStringToString map;
    map.SetAt(u"-1", u"14");
    map.SetAt(u"768", u"1");
    // Two stored pairs with the same key: the later value wins.
    LoadingArchive in(Hex(
        "0200 FF FE FF 03 3700 3600 3800 FF FE FF 01 3500 FF FE FF 03 3700 3600 3800 FF FE FF 02 3100 3800"));
    map.Serialize(in.ar());
    EXPECT_EQ(Entries(map), (Pairs{{u"768", u"18"}, {u"-1", u"14"}}));
}

TEST(MapTableSize, AnotherTableSizeChangesTheOrder)
{
    CMapStringToString map;
    map.InitHashTable(1);
    map.SetAt(u"-1", u"a");
    map.SetAt(u"768", u"b");
    EXPECT_EQ(Entries(map), (Pairs{{u"768", u"b"}, {u"-1", u"a"}}));
    map.InitHashTable(5); // ignored while the map holds entries
    EXPECT_EQ(map.GetHashTableSize(), 1u);
    CMapStringToString other;
    other.InitHashTable(1);
    other.SetAt(u"768", u"b");
    other.SetAt(u"-1", u"a");
    EXPECT_EQ(Entries(other), (Pairs{{u"-1", u"a"}, {u"768", u"b"}}));
}

TEST(StringArraySerialize, CountThenEachElement)
{
    CStringArray array;
    array.Add(u"a");
    array.Add(u"bc");
    const Bytes bytes = Stored([&](CArchive& ar) { array.Serialize(ar); });
    EXPECT_EQ(bytes, Hex("0200 FF FE FF 01 6100 FF FE FF 02 6200 6300"));
    EXPECT_EQ(array.StoredSize(), bytes.size());

    CStringArray loaded;
    loaded.Add(u"old");
    LoadingArchive in(bytes);
    loaded.Serialize(in.ar());
    EXPECT_EQ(loaded, array); // loading replaces the elements

    CStringArray empty;
    EXPECT_EQ(Stored([&](CArchive& ar) { empty.Serialize(ar); }), Hex("0000"));
    LoadingArchive none(Hex("0000"));
    loaded.Serialize(none.ar());
    EXPECT_TRUE(loaded.IsEmpty());
}

TEST(StringArraySerialize, LoadingIntoElementsThatAreThereReplacesThemAll)
{
    CStringArray array;
    array.Add(u"first");
    array.Add(u"");
    array.Add(u"third and longest");
    const Bytes bytes = Stored([&](CArchive& ar) { array.Serialize(ar); });
    const Bytes cut(bytes.begin(), bytes.end() - 3); // the last text ends early
    CStringArray firstTwo;
    firstTwo.Add(u"first");
    firstTwo.Add(u"");
    const std::vector<std::u16string_view> befores[] = {
        {}, {u"x"}, {u"a much longer text than any loaded", u"y", u"z"}, {u"1", u"2", u"3", u"4", u"5"}};
    for (const auto& before : befores)
    {
        CStringArray loaded;
        for (const std::u16string_view text : before)
            loaded.Add(CString(text));
        LoadingArchive in(bytes);
        loaded.Serialize(in.ar());
        EXPECT_EQ(loaded, array) << before.size();

        // A failed read leaves the elements read before it, whatever was there.
        CStringArray failed;
        for (const std::u16string_view text : before)
            failed.Add(CString(text));
        LoadingArchive broken(cut);
        EXPECT_THROW(failed.Serialize(broken.ar()), CArchiveException);
        EXPECT_EQ(failed, firstTwo) << before.size();
    }
}

TEST(StringArraySerialize, CountsPastTheWordForm)
{
    for (const INT_PTR size : {INT_PTR{0xFFFE}, INT_PTR{0xFFFF}, INT_PTR{0x10000}})
    {
        CStringArray array;
        array.SetSize(size);
        array[size - 1] = u"z";
        const Bytes bytes = Stored([&](CArchive& ar) { array.Serialize(ar); });
        const Bytes prefix =
            size == 0xFFFE ? Hex("FEFF") : (size == 0xFFFF ? Hex("FFFF FFFF0000") : Hex("FFFF 00000100"));
        ASSERT_GE(bytes.size(), prefix.size());
        EXPECT_EQ(Bytes(bytes.begin(), bytes.begin() + static_cast<long>(prefix.size())), prefix);
        EXPECT_EQ(bytes.size(), prefix.size() + 4 * static_cast<size_t>(size) + 2);
        EXPECT_EQ(array.StoredSize(), bytes.size());
        CStringArray loaded;
        LoadingArchive in(bytes);
        loaded.Serialize(in.ar());
        EXPECT_EQ(loaded, array);
    }
}
