#include "host/publish-files.h"

#include "host/host-error.h"
#include "host/stderr-capture.h"

#include "platform/base/file-system.h"

#include <algorithm>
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

// The folder inside the staging folder that the calendars' CopyFiles write into, as into the site.
fs::path CopiedFolder(const SiteFiles& files)
{
    return files.Staging() / "copied";
}

// What a calendar's CopyFiles reports (a font the page does not carry; what the driver says while
// it reads a local source) is among the warnings.
void CopyCalendarFiles(const fs::path& copied, const std::vector<PublishedCalendar>& calendars,
                       std::vector<std::string>& warnings)
{
    std::error_code error;
    fs::create_directory(copied, error); // a folder that cannot be made fails the widget's files
    const CString folder = CString::FromUtf8(copied.string() + "/");
    for (size_t i = 0; i < calendars.size(); ++i)
    {
        StderrCapture capture;
        (void)calendars[i].object->CopyFiles(folder.GetString(), u"");
        AddCalendarWarnings(warnings, i, capture.Finish());
    }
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

// The widget's two files first, which every calendar writes, its add script, which every
// calendar writes too but a page loads only when asked, its recurrence script, which the module
// writes only for a project with repeating events, and its languages file, only for a language
// the widget does not carry; then whatever else the calendars wrote (the faces of the
// fonts the site serves), in the order of their names.
void AddCopiedFiles(SiteFiles& files, const OutputOptions& options)
{
    const fs::path copied = CopiedFolder(files);
    const auto where = [&](std::string_view name)
    {
        const std::string folder = options.SubFolderFor(name);
        return folder.empty() ? copied / name : copied / folder / name;
    };
    std::vector<fs::path> added;
    for (const std::string_view name : {"kalo-calendar.min.js", "kalo-calendar.min.css"})
    {
        if (const FileResult read = ProbeRead(where(name).string()); !read)
            throw HostError("the module did not write " + Reference(options.SubFolderFor(name), name) + " (" +
                            read.Reason() + "); nothing was published");
        added.push_back(where(name));
    }
    for (const std::string_view name :
         {"kalo-calendar-add.min.js", "kalo-calendar-recurrence.min.js", "kalo-calendar-languages.min.js"})
        if (const fs::path optional = where(name); ProbeRead(optional.string()))
            added.push_back(optional);
    std::vector<fs::path> others;
    std::error_code error;
    for (const fs::directory_entry& entry : fs::recursive_directory_iterator(copied, error))
        if (entry.is_regular_file(error) &&
            std::find(added.begin(), added.end(), entry.path()) == added.end())
            others.push_back(entry.path());
    std::sort(others.begin(), others.end());
    added.insert(added.end(), others.begin(), others.end());
    for (const fs::path& path : added)
    {
        const fs::path folder = path.parent_path().lexically_relative(copied);
        files.Add({folder == "." ? std::string() : folder.string(), path.filename().string(), path.string()});
    }
}
} // namespace

std::vector<std::string> AddSiteFiles(SiteFiles& files, const std::vector<PublishedCalendar>& calendars,
                                      const std::string& jquery, const OutputOptions& options,
                                      std::vector<std::string>& warnings)
{
    std::vector<std::string> scripts =
        AddSharedScripts(files, SharedResources(calendars), jquery, options, warnings);
    CopyCalendarFiles(CopiedFolder(files), calendars, warnings);
    AddLocalFiles(files, calendars, options);
    AddCopiedFiles(files, options);
    return scripts;
}
