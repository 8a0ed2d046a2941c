// Searches over text that look at eight units at once: the readers and writers of large event
// files spend most of their time finding line ends, separators and characters to escape. They
// are inline, since most texts searched are a field of a few dozen units.
#pragma once

#include <bit>
#include <cstddef>
#include <string_view>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace scan_detail
{
constexpr size_t kLanes = 8; // units in a vector

#if defined(__SSE2__)
inline __m128i Load(const char16_t* at)
{
    return _mm_loadu_si128(reinterpret_cast<const __m128i*>(at));
}

/// The first lane a compare marked, at or after `from`, or npos: `hits(units)` gives the marks.
/// The last units are looked at in a vector that ends with the text, its lanes looked at before
/// left out, so no unit past the end is read.
template <typename Hits> size_t FirstHit(std::u16string_view text, size_t from, const Hits& hits)
{
    size_t i = from;
    for (; i + kLanes <= text.size(); i += kLanes)
        if (const auto mask = static_cast<unsigned>(_mm_movemask_epi8(hits(Load(text.data() + i))));
            mask != 0)
            return i + static_cast<size_t>(std::countr_zero(mask)) / 2;
    if (i == text.size() || text.size() < kLanes)
        return std::u16string_view::npos;
    const size_t last = text.size() - kLanes;
    const auto mask =
        static_cast<unsigned>(_mm_movemask_epi8(hits(Load(text.data() + last)))) >> (2 * (i - last));
    return mask != 0 ? i + static_cast<size_t>(std::countr_zero(mask)) / 2 : std::u16string_view::npos;
}
#endif
} // namespace scan_detail

/// The first position at or after `from` of `unit`, or npos: what text.find(unit, from) gives.
inline size_t FindUnit(std::u16string_view text, char16_t unit, size_t from = 0)
{
    if (from >= text.size())
        return std::u16string_view::npos;
#if defined(__SSE2__)
    if (text.size() >= scan_detail::kLanes)
    {
        const __m128i wanted = _mm_set1_epi16(static_cast<short>(unit));
        return scan_detail::FirstHit(text, from,
                                     [wanted](__m128i units) { return _mm_cmpeq_epi16(units, wanted); });
    }
#endif
    return text.find(unit, from);
}

/// The first position at or after `from` of a unit below `kLeast` or among `kStops`, or npos.
template <char16_t kLeast, char16_t... kStops>
size_t FindUnitBelowOrAmong(std::u16string_view text, size_t from = 0)
{
    const auto scalar = [](char16_t c) { return c < kLeast || ((c == kStops) || ...); };
#if defined(__SSE2__)
    if (text.size() >= scan_detail::kLanes && from < text.size())
        return scan_detail::FirstHit(
            text, from,
            [](__m128i units)
            {
                // Unsigned "below": the saturating subtraction leaves
                // nothing of a unit below the bound.
                __m128i hits = _mm_setzero_si128();
                if constexpr (kLeast > 0)
                    hits =
                        _mm_cmpeq_epi16(_mm_subs_epu16(units, _mm_set1_epi16(static_cast<short>(kLeast - 1))),
                                        _mm_setzero_si128());
                ((hits =
                      _mm_or_si128(hits, _mm_cmpeq_epi16(units, _mm_set1_epi16(static_cast<short>(kStops))))),
                 ...);
                return hits;
            });
#endif
    for (size_t i = from; i < text.size(); ++i)
        if (scalar(text[i]))
            return i;
    return std::u16string_view::npos;
}

/// How many times `unit` occurs in `text`.
inline size_t CountUnit(std::u16string_view text, char16_t unit)
{
    size_t count = 0;
    size_t i = 0;
#if defined(__SSE2__)
    // Each lane counts its matches down from zero, at most 0x7FFF vectors before it could wrap;
    // the lanes are added up in pairs then.
    const __m128i wanted = _mm_set1_epi16(static_cast<short>(unit));
    while (i + scan_detail::kLanes <= text.size())
    {
        __m128i counts = _mm_setzero_si128();
        for (int vectors = 0; vectors < 0x7FFF && i + scan_detail::kLanes <= text.size();
             ++vectors, i += scan_detail::kLanes)
            counts = _mm_add_epi16(counts, _mm_cmpeq_epi16(scan_detail::Load(text.data() + i), wanted));
        const __m128i pairs = _mm_madd_epi16(counts, _mm_set1_epi16(-1));
        alignas(16) int sums[4];
        _mm_store_si128(reinterpret_cast<__m128i*>(sums), pairs);
        count += static_cast<size_t>(sums[0]) + static_cast<size_t>(sums[1]) + static_cast<size_t>(sums[2]) +
                 static_cast<size_t>(sums[3]);
    }
#endif
    for (; i < text.size(); ++i)
        count += text[i] == unit ? size_t{1} : size_t{0};
    return count;
}

/// The units of a zero-terminated text before its zero: what std::char_traits<char16_t>::length
/// gives, eight units at a time.
[[nodiscard]] size_t TerminatedLength(const char16_t* text);

/// How many times `byte` occurs in `bytes`.
[[nodiscard]] size_t CountByte(std::string_view bytes, char byte);
