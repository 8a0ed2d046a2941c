#include "host/calendar.h"

#include "host/host-error.h"
#include "host/text.h"

#include "platform/base/archive.h"
#include "platform/base/file.h"

#include <filesystem>

namespace
{
char Lower(char c)
{
    return c >= 'A' && c <= 'Z' ? static_cast<char>(c - 'A' + 'a') : c;
}

std::string LowerAscii(std::string_view text)
{
    std::string lower(text);
    for (char& c : lower)
        c = Lower(c);
    return lower;
}

bool IsNameCharacter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' ||
           c == '_' || c == '.';
}

// A sub-folder stays inside the published site and needs no escaping in a page reference.
bool IsSafeFolder(std::string_view folder)
{
    if (folder.empty())
        return true;
    size_t start = 0;
    while (start <= folder.size())
    {
        size_t end = folder.find('/', start);
        if (end == std::string_view::npos)
            end = folder.size();
        const std::string_view level = folder.substr(start, end - start);
        if (level.empty() || level == "." || level == "..")
            return false;
        for (const char c : level)
            if (!IsNameCharacter(c))
                return false;
        start = end + 1;
    }
    return true;
}

CString CheckedPublishFolder(const std::string& entry)
{
    const size_t bar = entry.find('|');
    const std::string_view extension = std::string_view(entry).substr(0, bar);
    const std::string_view rest =
        bar == std::string::npos ? std::string_view() : std::string_view(entry).substr(bar + 1);
    const std::string_view folder = rest.substr(0, rest.find('|'));
    bool ok = bar != std::string::npos && !extension.empty() && IsSafeFolder(folder);
    for (const char c : extension)
        ok = ok && IsNameCharacter(c) && c != '.';
    if (!ok)
        throw HostError(
            "bad --publish-folder '" + entry +
            "': expected EXT|FOLDER such as js|scripts, the folder relative, levels separated by /");
    return CString::FromUtf8(entry);
}

// A relative name is read from the project file's folder.
std::string ResolvedName(const std::string& name, const std::string& projectPath)
{
    if (name.empty() || name.starts_with('/'))
        return name;
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::absolute(projectPath, error).parent_path();
    return (folder / name).lexically_normal().string();
}
} // namespace

ExtensionObjectPtr LoadRecord(const CExtensionModule& module, Bytes record)
{
    ExtensionObjectPtr object = module.Create();
    CMemFile file(std::move(record));
    CArchive ar(&file, CArchive::load);
    try
    {
        object->Serialize(ar);
    }
    catch (...)
    {
        throw HostError("the module could not read the calendar's record");
    }
    return object;
}

ExtensionObjectPtr LoadCalendar(const CExtensionModule& module, ProjectCalendar calendar)
{
    ExtensionObjectPtr object = LoadRecord(module, std::move(calendar.record));
    object->Move(calendar.rect);
    return object;
}

std::string ResolvedFileName(const CalendarRecord& record, const std::string& projectPath)
{
    return ResolvedName(std::get<CString>(record.Value("m_strFileName")).ToUtf8(), projectPath);
}

ExtensionObjectPtr LoadCalendarForOutput(const CExtensionModule& module, ProjectCalendar calendar,
                                         const std::string& projectPath)
{
    ChangeRecordText(calendar.record, "m_strFileName",
                     [&](const CString& name)
                     { return CString::FromUtf8(ResolvedName(name.ToUtf8(), projectPath)); });
    return LoadCalendar(module, std::move(calendar));
}

Bytes StoreRecord(IExtensionObject& object, size_t expected)
{
    // What an object adds to the record it read, such as a breakpoint entry of its own, fits in
    // the little more; what is set aside and not written is never touched.
    constexpr size_t kMore = 65536;
    Bytes bytes;
    bytes.reserve(expected + kMore);
    CMemFile file(std::move(bytes));
    CArchive ar(&file, CArchive::store);
    object.Serialize(ar);
    ar.Flush();
    return file.Detach();
}

size_t WriteRecordFile(IExtensionObject& object, const std::string& path)
{
    CFileReplacement replacement;
    FileResult result = replacement.Begin(path);
    size_t size = 0;
    if (result)
    {
        CReplacementFile file(replacement);
        try
        {
            CArchive ar(&file, CArchive::store);
            object.Serialize(ar);
            ar.Flush();
        }
        catch (const CFileException&)
        {
            result = file.result();
        }
        size = static_cast<size_t>(file.GetLength());
    }
    if (result)
        result = replacement.Finish();
    if (result)
        result = replacement.Commit();
    if (!result)
        throw HostError("cannot write " + path + ": " + WriteProblem(path, result));
    return size;
}

size_t SelectedCalendar(const ParsedArgs& args, const Project& project)
{
    const std::string* given = args.Value("calendar");
    if (!given)
        return 0;
    const std::optional<std::int32_t> n = ParseInt(*given);
    if (!n)
        throw HostError("--calendar " + *given + " is not a number: calendars are counted from 1");
    if (*n < 1 || static_cast<size_t>(*n) > project.calendars.size())
        throw HostError("there is no calendar " + *given + " in this project; it has " +
                        std::to_string(project.calendars.size()) + ", counted from 1");
    return static_cast<size_t>(*n - 1);
}

std::string OutputOptions::SubFolderFor(std::string_view fileName) const
{
    const size_t slash = fileName.rfind('/');
    const std::string_view base = slash == std::string_view::npos ? fileName : fileName.substr(slash + 1);
    const size_t dot = base.rfind('.');
    if (dot == std::string_view::npos)
        return std::string();
    const std::string extension = LowerAscii(base.substr(dot + 1));
    std::string folder;
    for (const CString& entry : publishFolders)
    {
        const std::string text = entry.ToUtf8();
        const size_t bar = text.find('|');
        if (LowerAscii(std::string_view(text).substr(0, bar)) != extension)
            continue;
        const std::string rest = text.substr(bar + 1);
        folder = LowerAscii(rest.substr(0, rest.find('|'))); // a later entry wins
    }
    return folder;
}

void OutputOptions::ApplyTo(IExtensionObject& object) const
{
    CStringArray folders;
    for (const CString& entry : publishFolders)
        folders.Add(entry);
    object.SetPublishFolders(folders);
    if (breakpoint)
        object.LoadBreakpointData(*breakpoint, 0);
    if (siteStructure)
        object.SetSiteStructure(siteStructure->GetString());
}

std::vector<OptionSpec> OutputOptionSpecs()
{
    return {{"publish-folder", true, true}, {"breakpoint"}, {"site"}};
}

OutputOptions ReadOutputOptions(const ParsedArgs& args)
{
    OutputOptions options;
    for (const std::string& entry : args.Values("publish-folder"))
        options.publishFolders.push_back(CheckedPublishFolder(entry));
    if (const std::string* breakpoint = args.Value("breakpoint"))
    {
        options.breakpoint = ParseInt(*breakpoint);
        if (!options.breakpoint)
            throw HostError("bad --breakpoint '" + *breakpoint +
                            "': expected a whole number such as 768 or -1");
    }
    if (const std::string* site = args.Value("site"))
        options.siteStructure = ReadTextFile(*site, kSiteStructureFile);
    return options;
}
