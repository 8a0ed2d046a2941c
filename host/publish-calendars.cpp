#include "host/publish-calendars.h"

#include "host/member-values.h"
#include "host/text.h"

#include "platform/base/file-system.h"

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

namespace
{
// The schemes the page's PHP fetches a feed with, as it reads them: in any case, after no space.
bool IsFeedAddress(std::string_view url)
{
    const auto scheme = [&](std::string_view name)
    {
        return url.size() > name.size() &&
               std::equal(name.begin(), name.end(), url.begin(),
                          [](char a, char b) { return a == (b >= 'A' && b <= 'Z' ? b - 'A' + 'a' : b); });
    };
    return scheme("http://") || scheme("https://") || scheme("webcal://");
}

// What keeps a calendar's data source from giving events, each as one line naming the setting
// or file and the reason.
std::vector<std::string> SourceProblems(const CalendarRecord& record, const std::string& fileName)
{
    const auto number = static_cast<std::int32_t>(std::get<std::uint32_t>(record.Value("m_nDataSource")));
    const auto empty = [&](std::string_view name) { return std::get<CString>(record.Value(name)).IsEmpty(); };
    std::vector<std::string> problems;
    const auto needs = [&](std::string_view name)
    {
        if (empty(name))
            problems.push_back(std::string(name) + " is empty");
    };
    switch (number)
    {
    case 0:
    case 3:
    case 7:
        needs("m_strFileName");
        if (!fileName.empty())
        {
            if (const FileResult read = ProbeRead(fileName); !read)
                problems.push_back(std::string(number == 0   ? "the CSV file "
                                               : number == 3 ? "the Access database "
                                                             : "the iCalendar file ") +
                                   fileName + " cannot be read: " + read.Reason());
        }
        if (number == 3)
            needs("m_strTable");
        break;
    case 1:
    case 4:
        needs("m_strURL");
        break;
    case 6:
        needs("m_strURL");
        if (!empty("m_strURL") && !IsFeedAddress(std::get<CString>(record.Value("m_strURL")).ToUtf8()))
            problems.push_back("m_strURL is no http://, https:// or webcal:// address");
        break;
    case 2:
        needs("m_strMySQLServer");
        needs("m_strMySQLTable");
        break;
    default:
        break;
    }
    return problems;
}
// What a file that is no Access database is, or empty when it starts as one does: the name of
// its engine ("Standard Jet DB", "Standard ACE DB") after four bytes.
std::string NotAnAccessDatabase(const std::string& path)
{
    std::FILE* file = std::fopen(path.c_str(), "rb");
    if (!file)
        return std::string();
    char start[512];
    const size_t size = std::fread(start, 1, sizeof start, file);
    std::fclose(file);
    const std::string_view head(start, size);
    if (head.substr(4).starts_with("Standard Jet DB") || head.substr(4).starts_with("Standard ACE DB"))
        return std::string();
    if (size == 0)
        return "it is empty";
    // Cut at a character's end, so that a text's last piece reads as text.
    size_t text = size;
    while (text > 0 && size - text < 4 && !IsValidUtf8(head.substr(0, text)))
        --text;
    if (head.find('\0') == std::string_view::npos && text > 0 && IsValidUtf8(head.substr(0, text)))
        return "it holds text";
    char bytes[16];
    std::snprintf(bytes, sizeof bytes, "%02X %02X %02X %02X", static_cast<unsigned char>(start[0]),
                  size > 1 ? static_cast<unsigned char>(start[1]) : 0U,
                  size > 2 ? static_cast<unsigned char>(start[2]) : 0U,
                  size > 3 ? static_cast<unsigned char>(start[3]) : 0U);
    return std::string("it starts with the bytes ") + bytes;
}

// The page widths of the calendar's map other than the one published, widest first.
std::vector<int> OtherBreakpoints(const CalendarRecord& record, int published)
{
    std::vector<int> widths;
    for (const auto& [key, value] : std::get<TextMap>(record.Value("m_mapBreakpoints")))
        if (const std::optional<std::int32_t> width = ParseInt(key.ToUtf8());
            width && *width > 0 && *width != published && key.ToUtf8() == std::to_string(*width))
            widths.push_back(*width);
    std::sort(widths.rbegin(), widths.rend());
    return widths;
}

// The font size in points that the calendar's map stores for a breakpoint (the first field of
// its value), if any.
std::optional<std::int32_t> StoredFontSize(const CalendarRecord& record, int breakpoint)
{
    for (const auto& [key, value] : std::get<TextMap>(record.Value("m_mapBreakpoints")))
        if (key.ToUtf8() == std::to_string(breakpoint))
        {
            const std::string text = value.ToUtf8();
            return ParseInt(std::string_view(text).substr(0, text.find('|')));
        }
    return std::nullopt;
}

// The stylesheets of the map's other breakpoints, widest first. The header size is one setting
// for every breakpoint; each sheet is written by an object of the calendar's settings (its events
// left out) whose header size follows the breakpoint's font size from the published one's, in
// whole points rounded down (the stylesheet takes the Style page's next size from there), so that
// the designer's header size holds at the widest widths and below them the headers keep their
// proportion to the body.
std::vector<std::pair<int, CString>> BreakpointStylesheets(const CExtensionModule& module,
                                                           const CalendarRecord& record,
                                                           const OutputOptions& options)
{
    std::vector<std::pair<int, CString>> sheets;
    const std::vector<int> widths = OtherBreakpoints(record, options.CurrentBreakpoint());
    if (widths.empty())
        return sheets;
    const auto number = [&](std::string_view name)
    { return static_cast<std::int32_t>(std::get<std::uint32_t>(record.Value(name))); };
    const std::int32_t header = number("m_nHeaderFontSize");
    const std::int32_t base =
        StoredFontSize(record, options.CurrentBreakpoint()).value_or(number("m_nFontSize"));
    CalendarRecord settings{record.version, {}};
    const int events = FindRecordField("m_arrEvents");
    for (size_t i = 0; i < record.values.size(); ++i)
        settings.values.push_back(static_cast<int>(i) == events ? FieldValue(TextList{}) : record.values[i]);
    for (const int width : widths)
    {
        const std::int64_t size = StoredFontSize(record, width).value_or(base);
        if (base > 0 && size > 0 && header > 0)
            settings.Value("m_nHeaderFontSize") = static_cast<std::uint32_t>(header * size / base);
        const ExtensionObjectPtr object = LoadRecord(module, EncodeRecord(settings));
        options.ApplyTo(*object);
        object->LoadBreakpointData(width, 0);
        sheets.emplace_back(width, object->GetCSS());
    }
    return sheets;
}
} // namespace

std::string ExplainDriverLine(const std::string& line)
{
    constexpr std::string_view kUnableToLocate = "Unable to locate database ";
    if (!line.starts_with(kUnableToLocate))
        return line;
    const std::string path = line.substr(kUnableToLocate.size());
    const std::string what = ProbeRead(path) ? NotAnAccessDatabase(path) : std::string();
    return what.empty() ? line : path + " is not an Access database: " + what;
}

void AddCalendarWarnings(std::vector<std::string>& warnings, size_t index,
                         const std::vector<std::string>& lines)
{
    for (const std::string& line : lines)
    {
        std::string warning = "calendar " + std::to_string(index + 1) + ": " + ExplainDriverLine(line);
        if (std::find(warnings.begin(), warnings.end(), warning) == warnings.end())
            warnings.push_back(std::move(warning));
    }
}

std::vector<PublishedCalendar> LoadPublishedCalendars(const CExtensionModule& module, const Project& project,
                                                      const std::string& projectPath,
                                                      const OutputOptions& options,
                                                      std::vector<std::string>& warnings)
{
    std::vector<PublishedCalendar> calendars;
    for (size_t i = 0; i < project.calendars.size(); ++i)
    {
        const ProjectCalendar& stored = project.calendars[i];
        PublishedCalendar& placed = calendars.emplace_back();
        placed.element = CString::FromUtf8("KaloCalendar" + std::to_string(i + 1));
        placed.object = LoadCalendarForOutput(module, stored, projectPath);
        // The object names the files it publishes for itself after its element.
        placed.object->SetUniqueName(placed.element.GetString());
        placed.record = DecodeRecord(stored.record);
        placed.rect = stored.rect;
        for (const std::string& problem :
             SourceProblems(placed.record, ResolvedFileName(placed.record, projectPath)))
            warnings.push_back("calendar " + std::to_string(i + 1) + ": " + problem +
                               "; the calendar shows no events from its data source");
        for (const std::string& value : OutOfRangeValues(placed.record))
            warnings.push_back("calendar " + std::to_string(i + 1) + ": " + value +
                               "; the page gets it as it is");
        for (const std::string& fault : FurtherSettingFaults(placed.record))
            warnings.push_back("calendar " + std::to_string(i + 1) + ": " + fault);
        options.ApplyTo(*placed.object);
        // A page published for one breakpoint is that breakpoint's alone.
        if (!options.breakpoint)
            placed.breakpointCss = BreakpointStylesheets(module, placed.record, options);
    }
    return calendars;
}

bool NeedsPhp(const std::vector<PublishedCalendar>& calendars)
{
    return std::any_of(calendars.begin(), calendars.end(),
                       [](const PublishedCalendar& c)
                       {
                           const auto source = std::get<std::uint32_t>(c.record.Value("m_nDataSource"));
                           return source == 1 || source == 2 || source == 4 || source == 6;
                       });
}
