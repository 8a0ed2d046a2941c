#include "platform/base/scan.h"

#include <algorithm>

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
