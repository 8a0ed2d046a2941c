#include "core/further-settings.h"

#include <algorithm>
#include <charconv>
#include <string>

namespace
{
// The byte of two hexadecimal digits at `at`, if they are there.
std::optional<char> HexByte(std::string_view text, size_t at)
{
    unsigned value = 0;
    const char* first = text.data() + at;
    if (at + 2 > text.size() || std::from_chars(first, first + 2, value, 16).ptr != first + 2)
        return std::nullopt;
    return static_cast<char>(value);
}

std::string Decoded(std::string_view encoded)
{
    std::string bytes;
    bytes.reserve(encoded.size());
    for (size_t i = 0; i < encoded.size(); ++i)
    {
        const char c = encoded[i];
        if (c == '+')
            bytes += ' ';
        else if (const std::optional<char> byte = c == '%' ? HexByte(encoded, i + 1) : std::nullopt)
        {
            bytes += *byte;
            i += 2;
        }
        else
            bytes += c;
    }
    return bytes;
}
} // namespace

std::optional<CString> FurtherSetting(const CString& settings, std::u16string_view key)
{
    const std::string text = settings.ToUtf8();
    const std::string wanted = CString(key).ToUtf8();
    for (size_t start = 0; start <= text.size();)
    {
        const size_t end = std::min(text.find('&', start), text.size());
        const std::string_view pair = std::string_view(text).substr(start, end - start);
        const size_t equals = std::min(pair.find('='), pair.size());
        if (!pair.empty() && Decoded(pair.substr(0, equals)) == wanted)
            return CString::FromUtf8(Decoded(pair.substr(std::min(equals + 1, pair.size()))));
        start = end + 1;
    }
    return std::nullopt;
}

namespace
{
using namespace std::string_view_literals;

constexpr std::u16string_view kFontServices[] = {u""sv, u"google"sv};
constexpr std::u16string_view kFlag[] = {u"0"sv, u"1"sv};
constexpr std::u16string_view kStartViews[] = {u"month"sv, u"upcoming"sv, u"auto"sv};

using Kind = CFurtherSettingInfo::Kind;
const CFurtherSettingInfo kSettings[] = {
    {further::kFontLink, Kind::Choice, kFontServices},  {further::kSubscribe, Kind::Choice, kFlag},
    {further::kCalendarName, Kind::Text, {}},           {further::kStart, Kind::Choice, kStartViews},
    {further::kUpcoming, Kind::Number, {}, 1, 100, 10},
};

// Letters, digits and "-._~" stand for themselves in a query; every other byte is "%XX".
void AppendEncoded(std::string& out, std::string_view bytes)
{
    constexpr char kHex[] = "0123456789ABCDEF";
    for (const char c : bytes)
    {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9') ||
            std::string_view("-._~").find(c) != std::string_view::npos)
            out += c;
        else
        {
            out += '%';
            out += kHex[u >> 4];
            out += kHex[u & 15];
        }
    }
}

std::optional<int> DecimalNumber(const CString& value)
{
    const std::string text = value.ToUtf8();
    int number = 0;
    const char* end = text.data() + text.size();
    if (text.empty() || (text.size() > 1 && text[0] == '0') ||
        std::from_chars(text.data(), end, number).ptr != end || text[0] == '-')
        return std::nullopt;
    return number;
}
} // namespace

std::span<const CFurtherSettingInfo> FurtherSettings()
{
    return kSettings;
}

const CFurtherSettingInfo* FindFurtherSetting(std::u16string_view key)
{
    for (const CFurtherSettingInfo& setting : kSettings)
        if (setting.key == key)
            return &setting;
    return nullptr;
}

CString FurtherSettingDefault(const CFurtherSettingInfo& setting)
{
    switch (setting.kind)
    {
    case Kind::Choice:
        return CString(setting.choices.front());
    case Kind::Number:
        return CString::FromUtf8(std::to_string(setting.defaultNumber));
    case Kind::Text:
        break;
    }
    return CString();
}

CString FurtherSettingProblem(const CFurtherSettingInfo& setting, const CString& value)
{
    CString problem(setting.key);
    switch (setting.kind)
    {
    case Kind::Choice:
    {
        if (std::find(setting.choices.begin(), setting.choices.end(), value.view()) != setting.choices.end())
            return CString();
        problem += u" takes ";
        for (size_t i = 0; i < setting.choices.size(); ++i)
        {
            if (i > 0)
                problem += i + 1 == setting.choices.size() ? u" or " : u", ";
            problem += setting.choices[i].empty() ? u"nothing"sv : setting.choices[i];
        }
        return problem;
    }
    case Kind::Number:
        if (const std::optional<int> number = DecimalNumber(value);
            number && *number >= setting.low && *number <= setting.high)
            return CString();
        problem += CString::FromUtf8(" takes a whole number from " + std::to_string(setting.low) + " to " +
                                     std::to_string(setting.high));
        return problem;
    case Kind::Text:
        if (value.Find(u'\n') < 0 && value.Find(u'\r') < 0)
            return CString();
        problem += u" takes one line";
        return problem;
    }
    return CString();
}

CString FurtherSettingValue(const CString& settings, const CFurtherSettingInfo& setting)
{
    const std::optional<CString> stored = FurtherSetting(settings, setting.key);
    return stored && FurtherSettingProblem(setting, *stored).IsEmpty() ? *stored
                                                                       : FurtherSettingDefault(setting);
}

CString FurtherSettingValue(const CString& settings, std::u16string_view key)
{
    return FurtherSettingValue(settings, *FindFurtherSetting(key));
}

int FurtherSettingNumber(const CString& settings, std::u16string_view key)
{
    return DecimalNumber(FurtherSettingValue(settings, key)).value_or(0);
}

CString WithFurtherSetting(const CString& settings, const CFurtherSettingInfo& setting, const CString& value)
{
    const std::string text = settings.ToUtf8();
    const std::string wanted = CString(setting.key).ToUtf8();
    const bool keep = value != FurtherSettingDefault(setting);
    std::string pair = wanted + "=";
    AppendEncoded(pair, value.ToUtf8());
    std::string out;
    out.reserve(text.size() + pair.size() + 1);
    bool placed = false;
    for (size_t start = 0; start <= text.size();)
    {
        const size_t end = std::min(text.find('&', start), text.size());
        const std::string_view written = std::string_view(text).substr(start, end - start);
        start = end + 1;
        if (written.empty())
            continue;
        const bool ours = Decoded(written.substr(0, written.find('='))) == wanted;
        if (ours && (placed || !keep))
            continue;
        if (!out.empty())
            out += '&';
        out += ours ? std::string_view(pair) : written;
        placed = placed || ours;
    }
    if (keep && !placed)
    {
        if (!out.empty())
            out += '&';
        out += pair;
    }
    return CString::FromUtf8(out);
}
