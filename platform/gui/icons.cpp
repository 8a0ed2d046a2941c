/*
 * Picks one image out of an icon resource and returns it as a square premultiplied ARGB image. The
 * directory is scanned by width first, so just the chosen entry's PNG data is decoded, then scaled
 * if its size differs. Counts, offsets and lengths from the resource are checked against its size
 * before they are followed, and a failed check or decode gives a null image.
 */
#include "platform/gui/icons.h"

#include <QByteArray>

#include <cstdint>

namespace
{
unsigned Read16(const unsigned char* p)
{
    // Little-endian, built byte by byte so that alignment does not matter: 0x34 0x12 gives 0x1234.
    return p[0] | (static_cast<unsigned>(p[1]) << 8u);
}
std::uint32_t Read32(const unsigned char* p)
{
    return Read16(p) | (static_cast<std::uint32_t>(Read16(p + 2)) << 16);
}
} // namespace

QImage LoadIconImage(unsigned id, int size)
{
    const CResourceEntry* entry = AfxFindResource(u"ICON", id);
    if (!entry || entry->size < 6 || Read16(entry->data + 2) != 1)
        return {};
    const unsigned count = Read16(entry->data + 4);
    const std::size_t directoryEnd = 6 + 16 * static_cast<std::size_t>(count);
    if (directoryEnd > entry->size)
        return {};
    int best = -1;
    int bestSize = 0;
    for (unsigned i = 0; i < count; ++i)
    {
        const unsigned char* e = entry->data + 6 + 16 * i;
        // The width is a single byte, so 0 stands for 256.
        const int width = e[0] == 0 ? 256 : e[0];
        // Prefer the exact size, then the smallest larger one, then the largest smaller one.
        const bool better = best < 0 || (width >= size && (bestSize < size || width < bestSize)) ||
                            (width < size && bestSize < size && width > bestSize);
        // For size 24 and widths 16, 32, 48: 16 is taken as the first, 32 replaces it, and 48
        // loses to 32.
        if (better)
        {
            best = static_cast<int>(i);
            bestSize = width;
        }
    }
    if (best < 0)
        return {};
    const unsigned char* e = entry->data + 6 + 16 * static_cast<unsigned>(best);
    const std::uint32_t length = Read32(e + 8);
    const std::uint32_t offset = Read32(e + 12);
    // The length is compared with what is left after the offset, because offset + length could
    // wrap around in 32 bits.
    if (offset < directoryEnd || offset > entry->size || length > entry->size - offset)
        return {};
    QImage image = QImage::fromData(entry->data + offset, static_cast<int>(length), "PNG");
    if (image.isNull())
        return {};
    image = image.convertToFormat(QImage::Format_ARGB32_Premultiplied);
    if (image.width() != size || image.height() != size)
        image = image.scaled(size, size, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    return image;
}
