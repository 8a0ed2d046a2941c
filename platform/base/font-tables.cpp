#include "platform/base/font-tables.h"

#include <cstddef>

namespace
{
constexpr std::uint32_t kTrueType = 0x00010000;
constexpr std::uint32_t kAppleTrueType = 0x74727565; // 'true'
constexpr std::uint32_t kCff = 0x4F54544F;           // 'OTTO'
constexpr std::uint32_t kOs2 = 0x4F532F32;           // 'OS/2'

constexpr std::size_t kTableDirectory = 12; // sfnt version, table count, three search fields
constexpr std::size_t kTableRecord = 16;    // tag, checksum, offset, length

// The OS/2 fields read here, from the table's start; every version has them.
constexpr std::size_t kFsType = 8;
constexpr std::size_t kFamilyClass = 30;
constexpr std::size_t kPanose = 32;
constexpr std::size_t kFieldsRead = kPanose + 10;

std::uint16_t Read16(std::string_view bytes, std::size_t at)
{
    return static_cast<std::uint16_t>((static_cast<unsigned char>(bytes[at]) << 8) |
                                      static_cast<unsigned char>(bytes[at + 1]));
}

std::uint32_t Read32(std::string_view bytes, std::size_t at)
{
    return (static_cast<std::uint32_t>(Read16(bytes, at)) << 16) | Read16(bytes, at + 2);
}

FontKind KindOf(std::string_view os2)
{
    // PANOSE: family type 2 is Latin text; its proportion 9 is monospaced, its serif styles 2 to 10
    // have serifs and 11 to 15 have none.
    const auto panose = [os2](std::size_t digit) { return static_cast<unsigned char>(os2[kPanose + digit]); };
    const bool latinText = panose(0) == 2;
    if (latinText && panose(3) == 9)
        return FontKind::Monospace;
    // The IBM font class: 1 to 7 are the serif classes (6 is unassigned), 8 the sans serif one.
    const unsigned familyClass = static_cast<unsigned char>(os2[kFamilyClass]);
    if ((familyClass >= 1 && familyClass <= 5) || familyClass == 7)
        return FontKind::Serif;
    if (familyClass == 8)
        return FontKind::SansSerif;
    if (latinText && panose(1) >= 2 && panose(1) <= 10)
        return FontKind::Serif;
    if (latinText && panose(1) >= 11 && panose(1) <= 15)
        return FontKind::SansSerif;
    return FontKind::Unknown;
}
} // namespace

std::optional<CFontFileFacts> ReadFontFileFacts(std::string_view bytes)
{
    if (bytes.size() < kTableDirectory)
        return std::nullopt;
    const std::uint32_t version = Read32(bytes, 0);
    if (version != kTrueType && version != kAppleTrueType && version != kCff)
        return std::nullopt;
    const std::size_t tables = Read16(bytes, 4);
    if (tables > (bytes.size() - kTableDirectory) / kTableRecord)
        return std::nullopt;
    for (std::size_t i = 0; i < tables; ++i)
    {
        const std::size_t record = kTableDirectory + i * kTableRecord;
        if (Read32(bytes, record) != kOs2)
            continue;
        const std::size_t offset = Read32(bytes, record + 8);
        const std::size_t length = Read32(bytes, record + 12);
        if (offset > bytes.size() || length > bytes.size() - offset || length < kFieldsRead)
            return std::nullopt;
        const std::string_view os2 = bytes.substr(offset, length);
        return CFontFileFacts{Read16(os2, kFsType), KindOf(os2), version == kCff};
    }
    return std::nullopt;
}

bool AllowsWebEmbedding(std::uint16_t fsType)
{
    constexpr std::uint16_t kUsage = 0x000F;
    constexpr std::uint16_t kEditable = 0x0008;
    constexpr std::uint16_t kBitmapOnly = 0x0200;
    const std::uint16_t usage = fsType & kUsage;
    return (usage == 0 || (usage & kEditable) != 0) && (fsType & kBitmapOnly) == 0;
}
