// kalo-host publish: the page of a project with all its calendars, as the designer publishes it.
#include "host/calendar.h"
#include "host/commands.h"
#include "host/host-error.h"
#include "host/site-files.h"
#include "host/stderr-capture.h"
#include "host/text.h"

#include "platform/base/file-system.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <utility>

namespace fs = std::filesystem;

namespace
{
// The shared resource the module asks for, carried by this host from the jQuery package.
constexpr std::string_view kJQueryName = "jquery-1.12.4.min.js";

// Families every browser has; any other family is loaded as a web font.
constexpr std::u16string_view kWebSafeFonts[] = {
    u"Arial",  u"Arial Black",    u"Comic Sans MS", u"Courier New",     u"Georgia",      u"Helvetica",
    u"Impact", u"Lucida Console", u"Tahoma",        u"Times New Roman", u"Trebuchet MS", u"Verdana",
    u"serif",  u"sans-serif",     u"monospace",     u"cursive",         u"fantasy",      u"system-ui",
};

struct PlacedCalendar
{
    CString element; // the element identifier that replaces "$ID$"
    ExtensionObjectPtr object;
    int dataSource = 0;
};

// The UTF-8 of a text an object returned, "$ID$" replaced by the element's identifier.
std::string Placed(const CString& text, const CString& element)
{
    std::string placed;
    AppendUtf8(placed, text.view(), u"$ID$", element.ToUtf8());
    return placed;
}

// The page, written into its file as it is built: the objects' largest texts (a script of a
// million events) go in a piece at a time, so the page is never held in memory beside them.
class PageFile
{
public:
    PageFile(CFileReplacement& file, std::string path) : m_file(file), m_path(std::move(path))
    {
        m_buffer.reserve(kFlushSize * 2);
    }

    PageFile& operator+=(std::string_view bytes)
    {
        m_buffer.append(bytes);
        FlushWhenFull();
        return *this;
    }

    /// A text an object returned, placed as Placed does, then CR LF unless it ends its last line,
    /// as the objects end theirs. A long one goes in a piece at a time.
    void AppendLines(const CString& text, const CString& element)
    {
        AppendUtf8InPieces(m_buffer, text.view(), element.ToUtf8(), [this] { FlushWhenFull(); });
        if (!text.IsEmpty() && text[text.GetLength() - 1] != u'\n')
            *this += "\r\n";
    }

    /// Writes what is still held.
    void Flush()
    {
        if (m_buffer.empty())
            return;
        if (const FileResult written = m_file.Write(m_buffer.data(), m_buffer.size()); !written)
            throw HostError("cannot write " + m_path + ": " + written.Reason() + "; nothing was published");
        m_buffer.clear();
    }

private:
    static constexpr size_t kFlushSize = 1 << 22; // bytes written at a time

    void FlushWhenFull()
    {
        if (m_buffer.size() >= kFlushSize)
            Flush();
    }

    CFileReplacement& m_file;
    std::string m_path;
    std::string m_buffer;
};

std::string JQueryPath(const ParsedArgs& args)
{
    if (const std::string* given = args.Value("jquery"))
        return *given;
    if (const char* fromEnvironment = std::getenv("KALO_JQUERY"); fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    return KALO_JQUERY_DEFAULT;
}

std::string FontLink(const CString& family)
{
    for (std::u16string_view safe : kWebSafeFonts)
        if (family.CompareNoCase(safe) == 0)
            return std::string();
    std::string link = "<link href=\"https://fonts.googleapis.com/css?family=";
    for (const char c : family.ToUtf8())
    {
        const auto u = static_cast<unsigned char>(c);
        if ((u >= 'a' && u <= 'z') || (u >= 'A' && u <= 'Z') || (u >= '0' && u <= '9'))
            link += c;
        else if (c == ' ')
            link += '+';
        else
        {
            constexpr char kHex[] = "0123456789ABCDEF";
            link += '%';
            link += kHex[u >> 4];
            link += kHex[u & 15];
        }
    }
    link += "\" rel=\"stylesheet\" type=\"text/css\">\r\n";
    return link;
}

std::string Reference(const std::string& folder, std::string_view name)
{
    return folder.empty() ? std::string(name) : folder + "/" + std::string(name);
}

// The head line that marks a page as this program's, so a later publish may replace or remove
// it; a page without it was written by someone else and is never removed.
constexpr std::string_view kGeneratorLine = "<meta name=\"generator\" content=\"kalo-host\">";

// The language of the first calendar names the page's language when it is a plain code.
std::string PageLanguage(const CalendarRecord& record)
{
    const std::string language = std::get<CString>(record.Value("m_strLanguage")).ToUtf8();
    if (language.empty() || language.size() > 16)
        return "en";
    for (const char c : language)
        if (!((c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '-'))
            return "en";
    return language;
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

// The stylesheet for the breakpoints of the calendar's map other than the one published, widest
// first, each inside a block for page widths up to its own.
std::string BreakpointBlocks(IExtensionObject& object, const CalendarRecord& record, int published,
                             const CString& element)
{
    std::vector<int> widths;
    for (const auto& [key, value] : std::get<TextMap>(record.Value("m_mapBreakpoints")))
        if (const std::optional<std::int32_t> width = ParseInt(key.ToUtf8());
            width && *width > 0 && *width != published && key.ToUtf8() == std::to_string(*width))
            widths.push_back(*width);
    std::sort(widths.rbegin(), widths.rend());
    std::string blocks;
    for (const int width : widths)
    {
        object.LoadBreakpointData(width, 0);
        blocks += "@media (max-width: " + std::to_string(width) + "px)\r\n{\r\n";
        const std::string css = Placed(object.GetCSS(), element);
        for (size_t start = 0; start < css.size();)
        {
            const size_t end = std::min(css.find('\n', start), css.size());
            const std::string_view line = std::string_view(css).substr(start, end - start);
            if (!line.empty() && line != "\r")
                blocks += "   ";
            blocks.append(line);
            if (!line.ends_with('\r'))
                blocks += '\r';
            blocks += '\n';
            start = end + 1;
        }
        blocks += "}\r\n";
    }
    object.LoadBreakpointData(published, 0);
    return blocks;
}

bool WrittenByThisHost(const fs::path& page)
{
    std::string bytes;
    return ReadWholeFile(page.string(), bytes) && bytes.find(kGeneratorLine) != std::string::npos;
}

int RunPublish(const std::vector<std::string>& words)
{
    std::vector<OptionSpec> specs = OutputOptionSpecs();
    specs.push_back({"jquery"});
    specs.push_back({"strict", false});
    const ParsedArgs args = ParseArgs("publish", words, specs);
    ExpectPositional("publish", args, 2, 2, "PROJECT OUTDIR [OPTIONS]");
    const std::string& projectPath = args.positional[0];
    const Project project = LoadProject(projectPath);
    if (args.positional[1].empty())
        throw HostError("the target folder is empty: name the folder to publish into");
    const fs::path outdir = args.positional[1];
    if (FileInTheWay(outdir))
        throw HostError("cannot create the folder " + outdir.string() +
                        ": a file of that name is in the way");
    const OutputOptions options = ReadOutputOptions(args);

    const CExtensionModule module(CExtensionModule::DefaultPath());
    std::vector<PlacedCalendar> calendars;
    std::vector<CalendarRecord> records;
    std::vector<std::string> warnings;
    bool needsPhp = false;
    for (size_t i = 0; i < project.calendars.size(); ++i)
    {
        PlacedCalendar placed;
        placed.element = CString::FromUtf8("KaloCalendar" + std::to_string(i + 1));
        placed.object = LoadCalendarForOutput(module, project.calendars[i], projectPath);
        records.push_back(DecodeRecord(project.calendars[i].record));
        placed.dataSource = static_cast<int>(std::get<std::uint32_t>(records.back().Value("m_nDataSource")));
        for (const std::string& problem :
             SourceProblems(records.back(), ResolvedFileName(records.back(), projectPath)))
            warnings.push_back("calendar " + std::to_string(i + 1) + ": " + problem +
                               "; the calendar shows no events from its data source");
        options.ApplyTo(*placed.object);
        // The online sources read their events on the server, so the page must run through PHP.
        needsPhp = needsPhp || placed.dataSource == 1 || placed.dataSource == 2 || placed.dataSource == 4;
        calendars.push_back(std::move(placed));
    }

    CStringArray resources;
    CStringArray fonts;
    for (const PlacedCalendar& c : calendars)
    {
        c.object->IncludeResource(resources);
        c.object->IncludeFonts(fonts);
    }

    const std::string pageName = needsPhp ? "index.php" : "index.html";
    SiteFiles files(outdir);
    const StagingFolder staging;
    // Every file but the page is known before the page is made, so the disk writes them while it
    // is. Shared resources go where the host keeps files of their type, like every published file.
    std::vector<std::string> scripts; // where the page finds them
    for (const CString& resource : resources)
    {
        const std::string name = resource.ToUtf8();
        if (name != kJQueryName)
        {
            warnings.push_back("the module asks for the shared resource " + name +
                               ", which this host does not carry");
            continue;
        }
        const std::string source = JQueryPath(args);
        if (const FileResult read = ProbeRead(source); !read)
            throw HostError(
                "jQuery is not at " + source + " (" + read.Reason() +
                "; run npm ci in the source tree, or name the file with --jquery FILE or KALO_JQUERY)");
        const std::string folder = options.SubFolderFor(name);
        scripts.push_back(Reference(folder, name));
        files.Add({folder, name, source});
    }

    // The widget's own files, as the module copies them, and the local files the calendars read.
    const CString stagingFolder = CString::FromUtf8(staging.path().string() + "/");
    for (const PlacedCalendar& c : calendars)
        (void)c.object->CopyFiles(stagingFolder.GetString(), u"");
    for (const PlacedCalendar& c : calendars)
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
    for (const std::string_view name : {"kalo-calendar.min.js", "kalo-calendar.min.css"})
    {
        const std::string folder = options.SubFolderFor(name);
        const fs::path copied = folder.empty() ? staging.path() / name : staging.path() / folder / name;
        if (const FileResult read = ProbeRead(copied.string()); !read)
            throw HostError("the module did not write " + Reference(folder, name) + " (" + read.Reason() +
                            "); nothing was published");
        files.Add({folder, std::string(name), copied.string()});
    }

    PageFile page(files.BeginPage(pageName), (outdir / pageName).string());
    for (const PlacedCalendar& c : calendars)
        page.AppendLines(c.object->GetStartofPageHTML(), c.element);
    page += "<!DOCTYPE html>\r\n<html lang=\"" + PageLanguage(records[0]) +
            "\">\r\n<head>\r\n<meta charset=\"utf-8\">\r\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\r\n" +
            std::string(kGeneratorLine) + "\r\n<title>Kalo Calendar</title>\r\n";
    for (const CString& family : fonts)
        page += FontLink(family);

    for (const std::string& script : scripts)
        page += "<script type=\"text/javascript\" src=\"" + script + "\"></script>\r\n";

    // Head lines that several calendars share are written once.
    std::vector<std::string> headLines;
    for (const PlacedCalendar& c : calendars)
    {
        const std::string header = Placed(c.object->GetHeaderHtml(), c.element);
        size_t start = 0;
        while (start < header.size())
        {
            size_t end = header.find('\n', start);
            if (end == std::string::npos)
                end = header.size();
            std::string line = header.substr(start, end - start);
            if (line.ends_with('\r'))
                line.pop_back();
            if (!line.empty() && std::find(headLines.begin(), headLines.end(), line) == headLines.end())
                headLines.push_back(line);
            start = end + 1;
        }
    }
    for (const std::string& line : headLines)
        page += line + "\r\n";

    page += "<style type=\"text/css\">\r\n";
    for (size_t i = 0; i < calendars.size(); ++i)
    {
        const PlacedCalendar& c = calendars[i];
        const RECT& rect = project.calendars[i].rect;
        const std::string width =
            c.object->GetDisplayMode() != 0
                ? std::string("100%")
                : std::to_string(std::max<std::int64_t>(std::int64_t{rect.right} - rect.left, 0)) + "px";
        page += "#" + c.element.ToUtf8() + "_container\r\n{\r\n   width: " + width +
                ";\r\n   max-width: 100%;\r\n   margin: 0 0 20px 0;\r\n}\r\n";
        page.AppendLines(c.object->GetCSS(), c.element);
        page.AppendLines(c.object->GetBreakPointCSS(0, 0, options.CurrentBreakpoint(), 0), c.element);
        // A page published for one breakpoint is that breakpoint's alone; otherwise the page
        // follows the designer's breakpoints by its width.
        if (!options.breakpoint)
            page += BreakpointBlocks(*c.object, records[i], options.CurrentBreakpoint(), c.element);
    }
    page += "</style>\r\n</head>\r\n<body>\r\n";
    for (const PlacedCalendar& c : calendars)
        page.AppendLines(c.object->GetBeginOfBodyHTML(), c.element);
    for (const PlacedCalendar& c : calendars)
    {
        page += "<div id=\"" + c.element.ToUtf8() + "_container\">\r\n";
        page.AppendLines(c.object->GetHtml(u""), c.element);
        page += "</div>\r\n";
    }
    page += "<script type=\"text/javascript\">\r\n$(document).ready(function()\r\n{\r\n";
    for (size_t i = 0; i < calendars.size(); ++i)
    {
        const PlacedCalendar& c = calendars[i];
        // Local sources are read now, by the module and the database driver.
        StderrCapture capture;
        const CString script = c.object->GetDocumentReadyScript();
        for (const std::string& line : capture.Finish())
            warnings.push_back("calendar " + std::to_string(i + 1) + ": " + line);
        page.AppendLines(script, c.element);
    }
    page += "});\r\n</script>\r\n";
    for (const PlacedCalendar& c : calendars)
        page.AppendLines(c.object->GetEndOfBodyHTML(), c.element);
    page += "</body>\r\n</html>\r\n";

    for (const std::string& warning : warnings)
        PrintWarning("publish", warning);
    if (!warnings.empty() && args.Has("strict"))
        throw HostError(std::to_string(warnings.size()) + (warnings.size() == 1 ? " warning" : " warnings") +
                        " (--strict); nothing was published");

    page.Flush();
    // Publishes into one folder take turns, so each leaves a whole site.
    CFileLock lock;
    if (const FileResult locked = lock.Acquire(outdir.string()); !locked)
        throw HostError("cannot lock the folder " + outdir.string() + ": " + locked.Reason());
    files.Write();
    // A page of the other kind from an earlier publish would be served instead of this one;
    // one that this program did not write is the designer's own and stays.
    const fs::path other = outdir / (needsPhp ? "index.html" : "index.php");
    std::error_code error;
    if (fs::exists(other, error))
    {
        if (WrittenByThisHost(other))
            fs::remove(other, error);
        else
            PrintWarning("publish", other.string() +
                                        " was not written by kalo-host and stays; a web server may show it "
                                        "instead of " +
                                        pageName);
    }

    const std::string where = (outdir / pageName).string();
    Print("Published " + std::to_string(calendars.size()) +
          (calendars.size() == 1 ? " calendar" : " calendars") + " to " + where + "\n");
    if (needsPhp)
        Print("The page reads its events on the web server, so it must be served through PHP:\n"
              "  php -S 127.0.0.1:8000 -t " +
              outdir.string() + "\nthen open http://127.0.0.1:8000/\n");
    else
        Print("Open " + where + " in a browser, or serve the folder:\n  php -S 127.0.0.1:8000 -t " +
              outdir.string() + "   (or: python3 -m http.server -d " + outdir.string() +
              " 8000)\nthen open http://127.0.0.1:8000/\n");
    return 0;
}
} // namespace

const Command kPublishCommand{
    "publish", "write the project's page with all its calendars into a folder",
    "usage: kalo-host publish PROJECT OUTDIR [--publish-folder EXT|FOLDER]... [--breakpoint N]\n"
    "                         [--site FILE] [--jquery FILE]\n"
    "Publishes the page of PROJECT into OUTDIR as the designer does: the head includes, jQuery, the\n"
    "web fonts, each calendar's element, stylesheet and initialisation script with \"$ID$\" replaced\n"
    "by KaloCalendar1, KaloCalendar2, ..., and the widget's files (CopyFiles). The page is\n"
    "index.html, or index.php when a calendar reads an online source (CSV, MySQL or JSON online):\n"
    "that page must be served through PHP, e.g. php -S 127.0.0.1:8000 -t OUTDIR.\n"
    "  --publish-folder EXT|FOLDER   put files of extension EXT into the sub-folder FOLDER, e.g.\n"
    "                                js|scripts or css|styles; repeatable, handed over in order\n"
    "  --breakpoint N                publish the page of breakpoint N alone (LoadBreakpointData);\n"
    "                                without it the page has the default breakpoint's stylesheet\n"
    "                                and, for each page width N of m_mapBreakpoints, the stylesheet\n"
    "                                at N inside @media (max-width: Npx), widest first\n"
    "  --site FILE                   the site structure text handed to the calendars\n"
    "  --jquery FILE                 the jQuery 1.12.4 file to publish as jquery-1.12.4.min.js\n"
    "                                (default: KALO_JQUERY, else node_modules/jquery of the source tree)\n"
    "  --strict                      fail (exit 2, nothing published) on any warning\n"
    "Every problem that leaves a calendar without its events (an empty file name, address or MySQL\n"
    "server, a file that cannot be read, what the database driver reports) is a warning line. A\n"
    "relative m_strFileName is read from the project file's folder. Either every file is published\n"
    "or, on an error, none; an index page of the other kind is removed only when kalo-host wrote it.\n",
    RunPublish};
