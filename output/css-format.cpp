/*
 * Turns font sizes and colours into stylesheet text: sizes by lookup in a fixed table, colours by
 * joining decimal channel values and a fixed-point alpha.
 */
#include "output/css-format.h"

#include "core/number-text.h"

#include <charconv>
#include <system_error>

namespace
{
struct FontSizeRow
{
    // Rows must stay in ascending order, because the lookup takes the first row whose bound is not
    // below the requested size.
    int upTo;
    const char16_t* pixels;
};

// The sizes the Style page offers, each at 96 pixels per 72-point inch.
constexpr FontSizeRow kFontSizes[] = {
    {6, u"8"},     {7, u"9.3"},   {8, u"11"},    {9, u"12"},    {10, u"13"},   {11, u"15"},   {12, u"16"},
    {13, u"17"},   {14, u"19"},   {15, u"20"},   {16, u"21"},   {18, u"24"},   {20, u"27"},   {22, u"29"},
    {24, u"32"},   {26, u"35"},   {28, u"37"},   {32, u"43"},   {36, u"48"},   {40, u"53"},   {48, u"64"},
    {56, u"75"},   {64, u"85"},   {72, u"96"},   {80, u"107"},  {88, u"117"},  {96, u"128"},  {104, u"139"},
    {112, u"149"}, {120, u"160"}, {128, u"171"}, {136, u"181"}, {144, u"192"}, {152, u"203"}, {160, u"213"},
};

} // namespace

CString FontSizeToPixels(int points)
{
    // 17 points passes the 16 row and stops at 18, giving "24"; zero or a negative size stops at
    // the first row, giving "8".
    for (const FontSizeRow& row : kFontSizes)
        if (points <= row.upTo)
            return row.pixels;
    return u"12";
}

CString ColorToRGBA(COLORREF color, int opacity)
{
    // to_chars never consults the locale, so the separator is always ".".
    char alpha[32];
    // An opacity of 128 gives 0.50196, written as "0.50"; 255 gives "1.00".
    const std::to_chars_result written =
        std::to_chars(alpha, alpha + sizeof alpha, opacity * (1.0 / 255.0), std::chars_format::fixed, 2);
    // to_chars writes no terminating null, so the length comes from the end pointer.
    const std::string_view alphaText(
        alpha, written.ec == std::errc() ? static_cast<size_t>(written.ptr - alpha) : 0);

    CString text(u"rgba(");
    text += IntToString(static_cast<int>(GetRValue(color)));
    text += u',';
    text += IntToString(static_cast<int>(GetGValue(color)));
    text += u',';
    text += IntToString(static_cast<int>(GetBValue(color)));
    text += u',';
    for (const char c : alphaText)
        text += static_cast<char16_t>(c);
    text += u')';
    return text;
}
