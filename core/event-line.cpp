#include "core/event-line.h"

#include "platform/base/scan.h"

#include <algorithm>
#include <cstdint>

CString ExtractField(const CString& text, int index, char16_t separator)
{
    const std::u16string_view view = text.view();
    size_t begin = 0;
    for (int i = 0; i < index; ++i)
    {
        const size_t at = view.find(separator, begin);
        if (at == std::u16string_view::npos)
            return CString();
        begin = at + 1;
    }
    const size_t end = view.find(separator, begin);
    return CString(
        view.substr(begin, end == std::u16string_view::npos ? std::u16string_view::npos : end - begin));
}

void SplitFields(std::u16string_view text, char16_t separator, std::span<std::u16string_view> fields)
{
    size_t begin = 0;
    for (std::u16string_view& field : fields)
    {
        if (begin > text.size())
        {
            field = {}; // fewer separators than the field's index
            continue;
        }
        const size_t at = FindUnit(text, separator, begin);
        const size_t end = at == std::u16string_view::npos ? text.size() : at;
        field = text.substr(begin, end - begin);
        begin = end + 1;
    }
}

CString JoinEventFields(const EventFields& fields)
{
    const int count = fields[kEventRule].empty() && fields[kEventExcludedDates].empty()
                          ? kEventPlainFieldCount
                          : kEventFieldCount;
    size_t length = static_cast<size_t>(count);
    for (int i = 0; i < count; ++i)
        length += fields[static_cast<size_t>(i)].size();
    CString line;
    line.Preallocate(length);
    for (int i = 0; i < count; ++i)
    {
        if (i > 0)
            line += kEventSeparator;
        line += fields[static_cast<size_t>(i)];
    }
    return line;
}

bool EventRepeats(std::u16string_view line)
{
    std::array<std::u16string_view, kEventRule + 1> fields;
    SplitFields(line, kEventSeparator, fields);
    return !fields[kEventRule].empty();
}

std::vector<std::u16string_view> SplitExcludedDates(std::u16string_view field)
{
    std::vector<std::u16string_view> dates;
    while (!field.empty())
    {
        const size_t comma = field.find(u',');
        std::u16string_view date = field.substr(0, comma);
        field.remove_prefix(comma == std::u16string_view::npos ? field.size() : comma + 1);
        const size_t first = date.find_first_not_of(u" \t");
        if (first == std::u16string_view::npos)
            continue;
        date = date.substr(first, date.find_last_not_of(u" \t") + 1 - first);
        dates.push_back(date);
    }
    return dates;
}

void AppendJoinedField(CString& line, std::u16string_view value, char16_t separator)
{
    for (const char16_t c : value)
    {
        if (c == separator || c == u'\\')
            line += u'\\';
        line += c;
    }
}

void SplitJoinedFields(std::u16string_view line, char16_t separator, std::span<std::u16string_view> fields,
                       std::u16string& scratch)
{
    // Reading back never lengthens a field, so the scratch never moves under the views into it.
    scratch.clear();
    scratch.reserve(line.size());
    size_t at = 0;
    for (std::u16string_view& field : fields)
    {
        if (at > line.size())
        {
            field = {}; // fewer fields than the index
            continue;
        }
        const size_t begin = at;
        bool escaped = false;
        while (at < line.size() && line[at] != separator)
        {
            escaped = escaped || line[at] == u'\\';
            at += line[at] == u'\\' && at + 1 < line.size() ? size_t{2} : size_t{1};
        }
        field = line.substr(begin, at - begin);
        if (escaped)
        {
            const size_t start = scratch.size();
            for (size_t i = 0; i < field.size(); ++i)
                scratch += field[i] == u'\\' && i + 1 < field.size() ? field[++i] : field[i];
            field = std::u16string_view(scratch).substr(start);
        }
        ++at;
    }
}

namespace
{
// The value of the run of decimal digits at `at` in `text`, `least` to `most` of them, with `at`
// moved past it; nothing when the run is shorter. Digits beyond `most` are left where they are,
// for the caller to find no separator there.
std::optional<int> Digits(std::u16string_view text, size_t& at, size_t least, size_t most)
{
    const size_t start = at;
    int value = 0;
    for (; at < text.size() && at - start < most && text[at] >= u'0' && text[at] <= u'9'; ++at)
        value = value * 10 + (text[at] - u'0');
    if (at - start < least)
        return std::nullopt;
    return value;
}

// Whether `text` has `unit` at `at`, which is then moved past it.
bool Skip(std::u16string_view text, size_t& at, char16_t unit)
{
    if (at == text.size() || text[at] != unit)
        return false;
    ++at;
    return true;
}
} // namespace

std::optional<int> DayNumber(std::u16string_view date)
{
    int year = 0;
    int month = 0;
    int day = 0;
    // Most dates have two-digit months and days, read at once; the others digit by digit.
    const auto digit = [date](size_t i) { return static_cast<unsigned>(date[i]) - unsigned{u'0'}; };
    if (date.size() == 10 && date[4] == u'-' && date[7] == u'-' && digit(0) < 10 && digit(1) < 10 &&
        digit(2) < 10 && digit(3) < 10 && digit(5) < 10 && digit(6) < 10 && digit(8) < 10 && digit(9) < 10)
    {
        year = static_cast<int>(digit(0) * 1000 + digit(1) * 100 + digit(2) * 10 + digit(3));
        month = static_cast<int>(digit(5) * 10 + digit(6));
        day = static_cast<int>(digit(8) * 10 + digit(9));
    }
    else
    {
        size_t at = 0;
        const std::optional<int> y = Digits(date, at, 4, 4);
        if (!y || !Skip(date, at, u'-'))
            return std::nullopt;
        const std::optional<int> m = Digits(date, at, 1, 2);
        if (!m || !Skip(date, at, u'-'))
            return std::nullopt;
        const std::optional<int> d = Digits(date, at, 1, 2);
        if (!d || at != date.size())
            return std::nullopt;
        year = *y;
        month = *m;
        day = *d;
    }
    static constexpr int kDays[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    if (month < 1 || month > 12 || day < 1 || day > kDays[month - 1] + (month == 2 && leap ? 1 : 0))
        return std::nullopt;
    return DayNumberOf(year, month, day);
}

int DayNumberOf(int year, int month, int day)
{
    // Days since 0000-03-01: months counted from March put the leap day last, and years in eras
    // of 400 so that the days before that (January and February of year 0) count down too.
    const int y = month <= 2 ? year - 1 : year;
    const int m = month <= 2 ? month + 9 : month - 3;
    const int era = (y >= 0 ? y : y - 399) / 400;
    const int yearOfEra = y - era * 400;
    return era * 146097 + 365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100 + (153 * m + 2) / 5 + day - 1;
}

CalendarDay DayOfNumber(int number)
{
    // 400 years of 146097 days, then centuries, four-year spans and years from 1 March on.
    const int era = (number >= 0 ? number : number - 146096) / 146097;
    const int dayOfEra = number - era * 146097;
    const int yearOfEra = (dayOfEra - dayOfEra / 1460 + dayOfEra / 36524 - dayOfEra / 146096) / 365;
    const int dayOfYear = dayOfEra - (365 * yearOfEra + yearOfEra / 4 - yearOfEra / 100);
    const int m = (5 * dayOfYear + 2) / 153; // from March
    const int month = m < 10 ? m + 3 : m - 9;
    return {yearOfEra + era * 400 + (month <= 2 ? 1 : 0), month, dayOfYear - (153 * m + 2) / 5 + 1};
}

namespace
{
// White space as JavaScript's \s matches it, which the widget passes over around a date.
bool IsScriptSpace(char16_t c)
{
    return (c >= u'\t' && c <= u'\r') || c == u' ' || c == 0x00A0 || c == 0x1680 ||
           (c >= 0x2000 && c <= 0x200A) || c == 0x2028 || c == 0x2029 || c == 0x202F || c == 0x205F ||
           c == 0x3000 || c == 0xFEFF;
}
} // namespace

namespace
{
// The day of the moment ReadEventMoment reads from `text`, with `time` set to what follows the
// date when something does (`timed`); nothing when there is no moment.
std::optional<int> ReadMomentDay(std::u16string_view text, std::u16string_view& time, bool& timed)
{
    while (!text.empty() && IsScriptSpace(text.front()))
        text.remove_prefix(1);
    while (!text.empty() && IsScriptSpace(text.back()))
        text.remove_suffix(1);
    const auto dateEnd = [](char16_t c) { return c == u' ' || c == u'T'; };
    // A date holds no space and no "T": the first of them ends it.
    const size_t end = static_cast<size_t>(std::find_if(text.begin(), text.end(), dateEnd) - text.begin());
    const std::optional<int> day = DayNumber(text.substr(0, end));
    timed = end != text.size();
    if (!day || !timed)
        return day;
    time = text.substr(end);
    while (!time.empty() && dateEnd(time.front()))
        time.remove_prefix(1);
    // What follows the date is matched by ".", which no line terminator is.
    if (std::any_of(time.begin(), time.end(),
                    [](char16_t c) { return c == u'\n' || c == u'\r' || c == u'\u2028' || c == u'\u2029'; }))
        return std::nullopt;
    return day;
}
} // namespace

std::optional<EventMoment> ReadEventMoment(std::u16string_view text)
{
    EventMoment moment;
    bool timed = false;
    const std::optional<int> day = ReadMomentDay(text, moment.time, timed);
    if (!day)
        return std::nullopt;
    moment.day = *day;
    if (timed)
        moment.seconds = SecondsOfDay(moment.time);
    return moment;
}

bool IsEventMoment(std::u16string_view text)
{
    std::u16string_view time;
    bool timed = false;
    return ReadMomentDay(text, time, timed).has_value();
}

std::optional<int> SecondsOfDay(std::u16string_view time)
{
    // Hours of one or two digits, then minutes and optionally seconds of two, after colons.
    int parts[3] = {0, 0, 0};
    size_t at = 0;
    int count = 0;
    do
    {
        const std::optional<int> value = Digits(time, at, count == 0 ? 1 : 2, 2);
        if (!value)
            return std::nullopt;
        parts[count++] = *value;
    } while (count < 3 && Skip(time, at, u':'));
    if (at != time.size() || count < 2 || parts[0] > 23 || parts[1] > 59 || parts[2] > 59)
        return std::nullopt;
    return parts[0] * 3600 + parts[1] * 60 + parts[2];
}

namespace
{
int HexDigit(char16_t c)
{
    if (c >= u'0' && c <= u'9')
        return c - u'0';
    if (c >= u'a' && c <= u'f')
        return c - u'a' + 10;
    if (c >= u'A' && c <= u'F')
        return c - u'A' + 10;
    return -1;
}

// wcstol(text, nullptr, 16) with a 32-bit long, as the designer's platform has it.
long ReadHexLong(std::u16string_view text)
{
    size_t i = 0;
    while (i < text.size() && (text[i] == u' ' || (text[i] >= u'\t' && text[i] <= u'\r')))
        ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == u'+' || text[i] == u'-'))
        negative = text[i++] == u'-';
    // "0x" belongs to the number only when a digit follows it.
    if (i + 2 < text.size() && text[i] == u'0' && (text[i + 1] == u'x' || text[i + 1] == u'X') &&
        HexDigit(text[i + 2]) >= 0)
        i += 2;
    long long magnitude = 0;
    for (; i < text.size() && HexDigit(text[i]) >= 0; ++i)
        magnitude = std::min<long long>(magnitude * 16 + HexDigit(text[i]), 0x100000000LL);
    if (negative)
        return magnitude > 0x80000000LL ? INT32_MIN : static_cast<long>(-magnitude);
    return magnitude > 0x7FFFFFFFLL ? INT32_MAX : static_cast<long>(magnitude);
}

void AppendHexByte(CString& out, unsigned value)
{
    static constexpr char16_t kDigits[] = u"0123456789ABCDEF";
    out += kDigits[(value >> 4) & 0xF];
    out += kDigits[value & 0xF];
}
} // namespace

CString ColorToHex(COLORREF color)
{
    CString text;
    text.Preallocate(7);
    text += u'#';
    AppendHexByte(text, GetRValue(color));
    AppendHexByte(text, GetGValue(color));
    AppendHexByte(text, GetBValue(color));
    return text;
}

COLORREF ParseHexColor(const CString& text)
{
    const int hash = text.Find(u'#');
    if (hash < 0)
        return static_cast<COLORREF>(-1);
    const auto v = static_cast<unsigned long>(ReadHexLong(text.view().substr(static_cast<size_t>(hash) + 1)));
    return RGB((v >> 16) & 0xFF, (v >> 8) & 0xFF, v & 0xFF);
}
