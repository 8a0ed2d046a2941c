#include "host/publish-files.h"

#include "host/host-error.h"

#include "platform/base/file-system.h"

#include <filesystem>
#include <string_view>

namespace fs = std::filesystem;

namespace
{
// The shared resource the module asks for, carried by this host from the jQuery package.
constexpr std::string_view kJQueryName = "jquery-1.12.4.min.js";

std::string Reference(const std::string& folder, std::string_view name)
{
    return folder.empty() ? std::string(name) : folder + "/" + std::string(name);
}

CStringArray SharedResources(const std::vector<PublishedCalendar>& calendars)
{
    CStringArray resources;
    for (const PublishedCalendar& c : calendars)
        c.object->IncludeResource(resources);
    return resources;
}

std::vector<std::string> AddSharedScripts(SiteFiles& files, const CStringArray& resources,
                                          const std::string& jquery, const OutputOptions& options,
                                          std::vector<std::string>& warnings)
{
    std::vector<std::string> scripts;
    for (const CString& resource : resources)
    {
        const std::string name = resource.ToUtf8();
        if (name != kJQueryName)
        {
            warnings.push_back("the module asks for the shared resource " + name +
                               ", which this host does not carry");
            continue;
        }
        if (const FileResult read = ProbeRead(jquery); !read)
            throw HostError(
                "jQuery is not at " + jquery + " (" + read.Reason() +
                "; run npm ci in the source tree, or name the file with --jquery FILE or KALO_JQUERY)");
        const std::string folder = options.SubFolderFor(name);
        scripts.push_back(Reference(folder, name));
        files.Add({folder, name, jquery});
    }
    return scripts;
}

void CopyWidgetFiles(const fs::path& staging, const std::vector<PublishedCalendar>& calendars)
{
    const CString folder = CString::FromUtf8(staging.string() + "/");
    for (const PublishedCalendar& c : calendars)
        (void)c.object->CopyFiles(folder.GetString(), u"");
}

void AddLocalFiles(SiteFiles& files, const std::vector<PublishedCalendar>& calendars,
                   const OutputOptions& options)
{
    for (const PublishedCalendar& c : calendars)
    {
        for (int asset = 0; asset < c.object->GetAssetCount(); ++asset)
        {
            const std::string source = c.object->GetAssetFileName(asset).ToUtf8();
            // A file that cannot be read is among the warnings about the calendar's source.
            if (source.empty() || !ProbeRead(source))
                continue;
            const std::string name = fs::path(source).filename().string();
            files.Add({options.SubFolderFor(name), name, source});
        }
    }
}

void AddWidgetFiles(SiteFiles& files, const OutputOptions& options)
{
    const fs::path& staging = files.Staging();
    for (const std::string_view name : {"kalo-calendar.min.js", "kalo-calendar.min.css"})
    {
        const std::string folder = options.SubFolderFor(name);
        const fs::path copied = folder.empty() ? staging / name : staging / folder / name;
        if (const FileResult read = ProbeRead(copied.string()); !read)
            throw HostError("the module did not write " + Reference(folder, name) + " (" + read.Reason() +
                            "); nothing was published");
        files.Add({folder, std::string(name), copied.string()});
    }
    // The recurrence script only when the module wrote it: a project without repeating events
    // publishes without it.
    constexpr std::string_view recurrence = "kalo-calendar-recurrence.min.js";
    const std::string folder = options.SubFolderFor(recurrence);
    const fs::path copied = folder.empty() ? staging / recurrence : staging / folder / recurrence;
    if (ProbeRead(copied.string()))
        files.Add({folder, std::string(recurrence), copied.string()});
}
} // namespace

std::vector<std::string> AddSiteFiles(SiteFiles& files, const std::vector<PublishedCalendar>& calendars,
                                      const std::string& jquery, const OutputOptions& options,
                                      std::vector<std::string>& warnings)
{
    std::vector<std::string> scripts =
        AddSharedScripts(files, SharedResources(calendars), jquery, options, warnings);
    CopyWidgetFiles(files.Staging(), calendars);
    AddLocalFiles(files, calendars, options);
    AddWidgetFiles(files, options);
    return scripts;
}
