/*
 * Builds small font files in memory, byte by byte, and checks what ReadFontFileFacts reports about
 * them and which fsType values AllowsWebEmbedding accepts. Os2 makes the table that carries the
 * tested fields, and Sfnt puts it behind a table directory whose offsets match the bytes. The
 * refusal cases start from a file the reader accepts and then damage it or cut it short. One test
 * reads installed fonts instead, so it depends on the machine, and passes their fsType on to
 * AllowsWebEmbedding.
 */
#include "platform/base/font-tables.h"

#include "platform/base/file-system.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace
{
// Stores the high byte first, as font files do, so 0x0208 becomes 02 08. It overwrites in place
// and never grows the string: at + 1 must already lie inside it. Bits above the low sixteen are
// dropped.
void Put16(std::string& bytes, std::size_t at, unsigned value)
{
    bytes[at] = static_cast<char>((value >> 8) & 0xFF);
    bytes[at + 1] = static_cast<char>(value & 0xFF);
}

void Put32(std::string& bytes, std::size_t at, std::uint32_t value)
{
    Put16(bytes, at, value >> 16);
    Put16(bytes, at + 2, value & 0xFFFF);
}

// An OS/2 table of version 0 (78 bytes) with the fields the reader looks at.
std::string Os2(unsigned fsType, unsigned familyClass, std::array<unsigned char, 10> panose = {})
{
    // Fields that are not set stay zero, so leaving out panose gives ten zeros, the case where
    // PANOSE says nothing.
    std::string table(78, '\0');
    Put16(table, 8, fsType);
    Put16(table, 30, familyClass);
    // The ten PANOSE bytes take offsets 32 to 41, so a table needs 42 bytes to hold them.
    for (std::size_t i = 0; i < panose.size(); ++i)
        table[32 + i] = static_cast<char>(panose[i]);
    return table;
}

struct Table
{
    std::string tag;
    std::string data;
};

// A font file: the table directory, then the tables one after the other.
std::string Sfnt(std::uint32_t version, const std::vector<Table>& tables)
{
    // The directory gets its full size before any data is appended, so that bytes.size() can serve
    // as the offset of the next table. With one table the data starts at 12 + 16 = 28.
    std::string bytes(12 + 16 * tables.size(), '\0');
    Put32(bytes, 0, version);
    Put16(bytes, 4, static_cast<unsigned>(tables.size()));
    for (std::size_t i = 0; i < tables.size(); ++i)
    {
        const std::size_t record = 12 + 16 * i;
        // The tag must have exactly four characters; another length would shift the rest of the
        // file. The checksum in the next four bytes stays zero.
        bytes.replace(record, 4, tables[i].tag);
        // Must run before the data is appended. With a 54-byte head table followed by OS/2, the
        // offsets are 44 and 98; no padding is added between tables.
        Put32(bytes, record + 8, static_cast<std::uint32_t>(bytes.size()));
        Put32(bytes, record + 12, static_cast<std::uint32_t>(tables[i].data.size()));
        bytes += tables[i].data;
    }
    return bytes;
}

constexpr std::uint32_t kTrueType = 0x00010000;
// The class sits in the high byte and the subclass in the low one, so kSerifClass | 5 is class 1,
// subclass 5.
constexpr unsigned kSerifClass = 1 << 8;
constexpr unsigned kSansSerifClass = 8 << 8;
constexpr unsigned kScriptClass = 10 << 8;
} // namespace

TEST(ReadFontFileFacts, TheKindFromTheFamilyClassThenPanose)
{
    const struct
    {
        const char* what;
        unsigned familyClass;
        std::array<unsigned char, 10> panose;
        FontKind kind;
    } cases[] = {
        {"oldstyle serif class", kSerifClass | 5, {}, FontKind::Serif},
        {"freeform serif class", 7 << 8, {}, FontKind::Serif},
        {"unassigned class 6", 6 << 8, {}, FontKind::Unknown},
        {"sans serif class", kSansSerifClass | 5, {}, FontKind::SansSerif},
        {"the class wins over PANOSE", kSerifClass, {2, 11}, FontKind::Serif},
        {"monospaced Latin text wins over the class", kSansSerifClass, {2, 11, 0, 9}, FontKind::Monospace},
        {"no class, PANOSE square serifs", 0, {2, 6}, FontKind::Serif},
        {"no class, PANOSE cove serifs", 0, {2, 2}, FontKind::Serif},
        {"no class, PANOSE normal sans", 0, {2, 11}, FontKind::SansSerif},
        {"no class, PANOSE rounded", 0, {2, 15}, FontKind::SansSerif},
        {"PANOSE serif styles of another family type", 0, {3, 11}, FontKind::Unknown},
        {"PANOSE any serif style", 0, {2, 1}, FontKind::Unknown},
        {"script class", kScriptClass, {}, FontKind::Unknown},
        {"nothing said", 0, {}, FontKind::Unknown},
    };
    for (const auto& c : cases)
    {
        // OS/2 comes second here, so the reader has to find it by its tag and not take the first
        // record.
        const std::optional<CFontFileFacts> facts = ReadFontFileFacts(
            Sfnt(kTrueType, {{"head", std::string(54, '\0')}, {"OS/2", Os2(0, c.familyClass, c.panose)}}));
        // Dereferencing an empty optional is undefined, so a refusal must end the test before the
        // next line.
        ASSERT_TRUE(facts) << c.what;
        EXPECT_EQ(facts->kind, c.kind) << c.what;
    }
}

TEST(ReadFontFileFacts, TheEmbeddingBitsAndOutlines)
{
    const struct
    {
        std::uint32_t version;
        bool postScript;
    } versions[] = {{kTrueType, false}, {0x74727565 /* 'true' */, false}, {0x4F54544F /* 'OTTO' */, true}};
    for (const auto& v : versions)
    {
        const std::optional<CFontFileFacts> facts =
            ReadFontFileFacts(Sfnt(v.version, {{"OS/2", Os2(0x0208, 0)}}));
        ASSERT_TRUE(facts) << v.version;
        EXPECT_EQ(facts->fsType, 0x0208) << v.version;
        EXPECT_EQ(facts->postScriptOutlines, v.postScript) << v.version;
    }
}

TEST(ReadFontFileFacts, RefusesWhatIsNoSingleFontFile)
{
    std::string ok = Sfnt(kTrueType, {{"OS/2", Os2(0, kSerifClass)}});
    // Without this check, the refusals below could pass merely because the base file is itself
    // unreadable.
    ASSERT_TRUE(ReadFontFileFacts(ok));

    std::string tooManyTables = ok;
    Put16(tooManyTables, 4, 0xFFFF);
    std::string offsetPastEnd = ok;
    // The file is 28 + 78 = 106 bytes long, and the offset becomes 107.
    Put32(offsetPastEnd, 12 + 8, static_cast<std::uint32_t>(ok.size() + 1));
    std::string lengthPastEnd = ok;
    // The data starts at 28, so a length of 79 ends at 107, one byte too far.
    Put32(lengthPastEnd, 12 + 12, 79);
    std::string wrapsAround = ok; // offset + length overflows 32 bits
    // In 32 bits, 0xFFFFFFF0 + 0x20 gives 0x10, which would look like an end inside the file.
    Put32(wrapsAround, 12 + 8, 0xFFFFFFF0u);
    Put32(wrapsAround, 12 + 12, 0x20);
    // The cuts fall one byte short of a boundary: 11 of the 12 header bytes, 27 of the 28 up to
    // the end of the first record, and 41 of the 42 that reach the last PANOSE number.
    const struct
    {
        const char* why;
        std::string bytes;
    } hostile[] = {
        {"empty", ""},
        {"shorter than the table directory", ok.substr(0, 11)},
        {"a font collection", Sfnt(0x74746366 /* 'ttcf' */, {{"OS/2", Os2(0, 0)}})},
        {"a WOFF file", Sfnt(0x774F4646 /* 'wOFF' */, {{"OS/2", Os2(0, 0)}})},
        {"a table count past the bytes", tooManyTables},
        {"the OS/2 table starting past the end", offsetPastEnd},
        {"the OS/2 table ending past the end", lengthPastEnd},
        {"an offset and length that wrap around", wrapsAround},
        {"an OS/2 table too short for the PANOSE numbers",
         Sfnt(kTrueType, {{"OS/2", Os2(0, 0).substr(0, 41)}})},
        {"no OS/2 table", Sfnt(kTrueType, {{"head", std::string(54, '\0')}})},
        {"the table directory cut short", ok.substr(0, 12 + 15)},
    };
    for (const auto& h : hostile)
        EXPECT_FALSE(ReadFontFileFacts(h.bytes)) << h.why;
}

TEST(ReadFontFileFacts, TheMachinesFonts)
{
    const struct
    {
        const char* file;
        FontKind kind;
    } cases[] = {
        {"/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf", FontKind::SansSerif},
        {"/usr/share/fonts/truetype/dejavu/DejaVuSerif.ttf", FontKind::Serif},
        {"/usr/share/fonts/truetype/dejavu/DejaVuSansMono.ttf", FontKind::Monospace},
        {"/usr/share/fonts/truetype/liberation/LiberationSerif-Regular.ttf", FontKind::Serif},
        {"/usr/share/fonts/truetype/liberation/LiberationMono-Regular.ttf", FontKind::Monospace},
    };
    for (const auto& c : cases)
    {
        std::string bytes;
        // A font that is not installed ends the whole test here, and the message names the
        // packages that are needed.
        ASSERT_TRUE(ReadWholeFile(c.file, bytes)) << c.file << " (fonts-dejavu-core, fonts-liberation)";
        const std::optional<CFontFileFacts> facts = ReadFontFileFacts(bytes);
        ASSERT_TRUE(facts) << c.file;
        EXPECT_EQ(facts->kind, c.kind) << c.file;
        EXPECT_TRUE(AllowsWebEmbedding(facts->fsType)) << c.file;
        EXPECT_FALSE(facts->postScriptOutlines) << c.file;
    }
}

TEST(AllowsWebEmbedding, InstallableAndEditableOnly)
{
    // Zero is allowed, but a nonzero usage value needs the 0x0008 bit: 0x000A passes and 0x0001
    // does not. The 0x0200 bit overrides this, so 0x0208 is refused.
    const struct
    {
        std::uint16_t fsType;
        bool allowed;
        const char* what;
    } cases[] = {
        {0x0000, true, "installable"},
        {0x0002, false, "restricted licence"},
        {0x0004, false, "preview and print"},
        {0x0008, true, "editable"},
        {0x000C, true, "editable beside preview and print: the least restrictive bit counts"},
        {0x000A, true, "editable beside restricted"},
        {0x0006, false, "preview and print beside restricted"},
        {0x0100, true, "no subsetting: the whole file is served"},
        {0x0200, false, "bitmaps only"},
        {0x0208, false, "editable, bitmaps only"},
        {0x0001, false, "a reserved usage bit alone: nothing says it allows embedding"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(AllowsWebEmbedding(c.fsType), c.allowed) << c.what;
}
