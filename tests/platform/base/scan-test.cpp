#include "platform/base/scan.h"

#include <gtest/gtest.h>

#include <sys/mman.h>
#include <unistd.h>

#include <algorithm>
#include <random>
#include <string>
#include <vector>

namespace
{
// Texts of every length up to a few vectors, each unit drawn from a small alphabet that holds the
// units searched for, the bound's neighbours and units above 0x7FFF (negative as signed lanes).
std::vector<std::u16string> Texts()
{
    constexpr char16_t kAlphabet[] = {u'a', u'\n',  u'\r',  u';',   0x1F,   0x20, u'<',
                                      u'$', 0x2028, 0x2029, 0xFFFF, 0x8000, 0};
    std::mt19937 random(7);
    std::vector<std::u16string> texts;
    for (size_t length = 0; length <= 40; ++length)
        for (int copy = 0; copy < 40; ++copy)
        {
            std::u16string text(length, u'a');
            // Mostly plain, so that the searched units fall at every place, often late.
            for (char16_t& c : text)
                if (random() % 6 == 0)
                    c = kAlphabet[random() % std::size(kAlphabet)];
            texts.push_back(text);
        }
    return texts;
}
} // namespace

TEST(Scan, FindsWhatTheScalarSearchFinds)
{
    for (const std::u16string& text : Texts())
        for (size_t from = 0; from <= text.size() + 1; ++from)
        {
            for (const char16_t unit : {u'\n', u';', char16_t{0}, char16_t{0xFFFF}, u'z'})
                ASSERT_EQ(FindUnit(text, unit, from), text.find(unit, from))
                    << text.size() << " from " << from << " unit " << int{unit};
            size_t expected = std::u16string::npos;
            for (size_t i = from; i < text.size(); ++i)
                if (text[i] < 0x20 ||
                    std::u16string_view(u"<$\u2028\u2029").find(text[i]) != std::u16string_view::npos)
                {
                    expected = i;
                    break;
                }
            ASSERT_EQ((FindUnitBelowOrAmong<0x20, u'<', u'$', u'\u2028', u'\u2029'>(text, from)), expected)
                << text.size() << " from " << from;
            // Without a bound only the stops count.
            ASSERT_EQ((FindUnitBelowOrAmong<0, u'\r'>(text, from)), text.find(u'\r', from));
        }
    for (const std::u16string& text : Texts())
        for (const char16_t unit : {u';', char16_t{0xFFFF}, u'z'})
            ASSERT_EQ(CountUnit(text, unit), static_cast<size_t>(std::count(text.begin(), text.end(), unit)))
                << text.size() << " unit " << int{unit};
}

TEST(Scan, CountsAcrossItsBlocks)
{
    std::mt19937 random(11);
    // Past 255 blocks of 16 bytes, or 0x7FFF vectors of eight units, the counts are carried over;
    // lengths around those and odd tails.
    for (const size_t length :
         {0u, 1u, 15u, 16u, 17u, 4079u, 4080u, 4081u, 4096u, 100000u, 262135u, 262136u, 262137u, 600000u})
    {
        std::string bytes(length, 'x');
        for (char& c : bytes)
            c = random() % 3 == 0 ? '\n' : static_cast<char>(random());
        EXPECT_EQ(CountByte(bytes, '\n'), static_cast<size_t>(std::count(bytes.begin(), bytes.end(), '\n')))
            << length;
        EXPECT_EQ(CountByte(std::string(length, '\n'), '\n'), length);
        std::u16string units(bytes.begin(), bytes.end());
        EXPECT_EQ(CountUnit(units, u'\n'), static_cast<size_t>(std::count(units.begin(), units.end(), u'\n')))
            << length;
        EXPECT_EQ(CountUnit(std::u16string(length, u'\n'), u'\n'), length);
    }
}

// At every place in a vector, and with the zero as the last unit before a page that cannot be
// read, where a search that read past its vector would fault.
TEST(Scan, TerminatedLengthStopsAtTheZero)
{
    const auto page = static_cast<size_t>(sysconf(_SC_PAGESIZE));
    void* pages = mmap(nullptr, 2 * page, PROT_READ | PROT_WRITE, MAP_PRIVATE | MAP_ANONYMOUS, -1, 0);
    ASSERT_NE(pages, MAP_FAILED);
    ASSERT_EQ(mprotect(static_cast<char*>(pages) + page, page, PROT_NONE), 0);
    auto* const end = reinterpret_cast<char16_t*>(static_cast<char*>(pages) + page);
    for (const std::u16string& text : Texts())
        for (size_t gap = 0; gap < 8; ++gap)
        {
            // The text and its zero end `gap` units before the page does.
            char16_t* at = end - gap - text.size() - 1;
            std::copy(text.begin(), text.end(), at);
            at[text.size()] = 0;
            ASSERT_EQ(TerminatedLength(at), std::char_traits<char16_t>::length(at))
                << text.size() << " with " << gap << " units after its zero";
        }
    munmap(pages, 2 * page);
}
