#include "platform/base/scan.h"

#include <algorithm>
#include <bit>
#include <cstdint>
#include <string>

size_t CountByte(std::string_view bytes, char byte)
{
    size_t count = 0;
    size_t i = 0;
#if defined(__SSE2__)
    // Each block's matches are added up bytewise, at most 255 blocks before a byte could overflow.
    const __m128i wanted = _mm_set1_epi8(byte);
    __m128i total = _mm_setzero_si128();
    while (i + 16 <= bytes.size())
    {
        __m128i counts = _mm_setzero_si128();
        for (int blocks = 0; blocks < 255 && i + 16 <= bytes.size(); ++blocks, i += 16)
            counts = _mm_sub_epi8(
                counts,
                _mm_cmpeq_epi8(_mm_loadu_si128(reinterpret_cast<const __m128i*>(bytes.data() + i)), wanted));
        total = _mm_add_epi64(total, _mm_sad_epu8(counts, _mm_setzero_si128()));
    }
    count = static_cast<size_t>(_mm_cvtsi128_si64(total)) +
            static_cast<size_t>(_mm_cvtsi128_si64(_mm_unpackhi_epi64(total, total)));
#endif
    return count +
           static_cast<size_t>(std::count(bytes.begin() + static_cast<std::ptrdiff_t>(i), bytes.end(), byte));
}

#if defined(__SSE2__)
namespace
{
// The lanes of the aligned vector at `at` that hold a zero, two bits a lane. The vector may hold
// units before a text and after its zero: the address sanitizer would take reading them for an
// overflow, so it leaves this and TerminatedLength alone.
__attribute__((no_sanitize_address)) unsigned ZerosAt(std::uintptr_t at)
{
    return static_cast<unsigned>(_mm_movemask_epi8(
        _mm_cmpeq_epi16(_mm_load_si128(reinterpret_cast<const __m128i*>(at)), _mm_setzero_si128())));
}
} // namespace
#endif

// In aligned vectors, which never reach into another page: the first may hold units before the
// text and the last units after its zero, read but not counted.
__attribute__((no_sanitize_address)) size_t TerminatedLength(const char16_t* text)
{
#if defined(__SSE2__)
    const auto address = reinterpret_cast<std::uintptr_t>(text);
    std::uintptr_t block = address & ~std::uintptr_t{15};
    // A char16_t is at an even address, so the units before the text are whole lanes.
    unsigned mask = ZerosAt(block) >> (address - block);
    if (mask != 0)
        return static_cast<size_t>(std::countr_zero(mask)) / 2;
    do
        block += 16;
    while ((mask = ZerosAt(block)) == 0);
    return (block - address + static_cast<size_t>(std::countr_zero(mask))) / 2;
#else
    return std::char_traits<char16_t>::length(text);
#endif
}
