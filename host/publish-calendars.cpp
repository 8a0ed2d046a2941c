#include "host/publish-calendars.h"

#include "host/member-values.h"

#include "platform/base/file-system.h"

#include <algorithm>
#include <cstdint>

namespace
{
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
        needs("m_strFileName");
        if (!fileName.empty())
        {
            if (const FileResult read = ProbeRead(fileName); !read)
                problems.push_back(std::string(number == 0 ? "the CSV file " : "the Access database ") +
                                   fileName + " cannot be read: " + read.Reason());
        }
        if (number == 3)
            needs("m_strTable");
        break;
    case 1:
    case 4:
        needs("m_strURL");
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
} // namespace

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
        placed.record = DecodeRecord(stored.record);
        placed.rect = stored.rect;
        for (const std::string& problem :
             SourceProblems(placed.record, ResolvedFileName(placed.record, projectPath)))
            warnings.push_back("calendar " + std::to_string(i + 1) + ": " + problem +
                               "; the calendar shows no events from its data source");
        for (const std::string& value : OutOfRangeValues(placed.record))
            warnings.push_back("calendar " + std::to_string(i + 1) + ": " + value +
                               "; the page gets it as it is");
        options.ApplyTo(*placed.object);
    }
    return calendars;
}

bool NeedsPhp(const std::vector<PublishedCalendar>& calendars)
{
    return std::any_of(calendars.begin(), calendars.end(),
                       [](const PublishedCalendar& c)
                       {
                           const auto source = std::get<std::uint32_t>(c.record.Value("m_nDataSource"));
                           return source == 1 || source == 2 || source == 4;
                       });
}
