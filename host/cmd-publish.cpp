// kalo-host publish: the page of a project with all its calendars, as the designer publishes it.
#include "host/calendar.h"
#include "host/commands.h"
#include "host/host-error.h"
#include "host/text.h"

#include "platform/file.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>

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

std::string Placed(const CString& text, const CString& element)
{
    CString replaced(text);
    replaced.Replace(u"$ID$", element.view());
    return replaced.ToUtf8();
}

// Each text the objects return is written with CR LF line ends, as the objects write theirs.
void AppendLines(std::string& page, std::string_view text)
{
    page.append(text);
    if (!text.empty() && !text.ends_with('\n'))
        page.append("\r\n");
}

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

void MakeFolder(const fs::path& folder)
{
    std::error_code error;
    fs::create_directories(folder, error);
    if (!fs::is_directory(folder, error))
        throw HostError("cannot create the folder " + folder.string());
}

void WriteIntoSite(const fs::path& outdir, const std::string& folder, std::string_view name,
                   const std::string& bytes)
{
    const fs::path target = folder.empty() ? outdir : outdir / folder;
    MakeFolder(target);
    const fs::path file = target / std::string(name);
    if (!WriteFileAtomically(file.string(), bytes.data(), bytes.size()))
        throw HostError("cannot write " + file.string());
}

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

int RunPublish(const std::vector<std::string>& words)
{
    std::vector<OptionSpec> specs = OutputOptionSpecs();
    specs.push_back({"jquery"});
    const ParsedArgs args = ParseArgs("publish", words, specs);
    ExpectPositional("publish", args, 2, 2, "PROJECT OUTDIR [OPTIONS]");
    const Project project = LoadProject(args.positional[0]);
    const fs::path outdir = args.positional[1];
    const OutputOptions options = ReadOutputOptions(args);

    const CExtensionModule module(CExtensionModule::DefaultPath());
    std::vector<PlacedCalendar> calendars;
    bool needsPhp = false;
    for (size_t i = 0; i < project.calendars.size(); ++i)
    {
        PlacedCalendar placed;
        placed.element = CString::FromUtf8("KaloCalendar" + std::to_string(i + 1));
        placed.object = LoadCalendar(module, project.calendars[i]);
        placed.dataSource = static_cast<int>(
            std::get<std::uint32_t>(DecodeRecord(project.calendars[i].record).Value("m_nDataSource")));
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

    std::string page;
    page.reserve(1 << 16);
    for (const PlacedCalendar& c : calendars)
        AppendLines(page, Placed(c.object->GetStartofPageHTML(), c.element));
    page += "<!DOCTYPE html>\r\n<html lang=\"" + PageLanguage(DecodeRecord(project.calendars[0].record)) +
            "\">\r\n<head>\r\n<meta charset=\"utf-8\">\r\n"
            "<meta name=\"viewport\" content=\"width=device-width, initial-scale=1\">\r\n"
            "<title>Kalo Calendar</title>\r\n";
    for (const CString& family : fonts)
        page += FontLink(family);

    // Shared resources go where the host keeps files of their type, like every published file.
    MakeFolder(outdir);
    for (const CString& resource : resources)
    {
        const std::string name = resource.ToUtf8();
        if (name != kJQueryName)
        {
            std::fprintf(stderr,
                         "kalo-host publish: warning: the module asks for the shared resource %s, which this "
                         "host does not carry\n",
                         name.c_str());
            continue;
        }
        const std::string source = JQueryPath(args);
        std::string bytes;
        if (!ReadWholeFile(source, bytes))
            throw HostError(
                "jQuery is not at " + source +
                " (run npm ci in the source tree, or name the file with --jquery FILE or KALO_JQUERY)");
        const std::string folder = options.SubFolderFor(name);
        WriteIntoSite(outdir, folder, name, bytes);
        page += "<script type=\"text/javascript\" src=\"" + Reference(folder, name) + "\"></script>\r\n";
    }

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
        AppendLines(page, Placed(c.object->GetCSS(), c.element));
        AppendLines(page,
                    Placed(c.object->GetBreakPointCSS(0, 0, options.CurrentBreakpoint(), 0), c.element));
    }
    page += "</style>\r\n</head>\r\n<body>\r\n";
    for (const PlacedCalendar& c : calendars)
        AppendLines(page, Placed(c.object->GetBeginOfBodyHTML(), c.element));
    for (const PlacedCalendar& c : calendars)
    {
        page += "<div id=\"" + c.element.ToUtf8() + "_container\">\r\n";
        AppendLines(page, Placed(c.object->GetHtml(u""), c.element));
        page += "</div>\r\n";
    }
    page += "<script type=\"text/javascript\">\r\n$(document).ready(function()\r\n{\r\n";
    for (const PlacedCalendar& c : calendars)
        AppendLines(page, Placed(c.object->GetDocumentReadyScript(), c.element));
    page += "});\r\n</script>\r\n";
    for (const PlacedCalendar& c : calendars)
        AppendLines(page, Placed(c.object->GetEndOfBodyHTML(), c.element));
    page += "</body>\r\n</html>\r\n";

    // The widget's own files, and the local files the calendars read, beside the page.
    const CString publishFolder = CString::FromUtf8(outdir.string() + "/");
    for (const PlacedCalendar& c : calendars)
    {
        (void)c.object->CopyFiles(publishFolder.GetString(), u"");
        for (int asset = 0; asset < c.object->GetAssetCount(); ++asset)
        {
            const std::string source = c.object->GetAssetFileName(asset).ToUtf8();
            if (source.empty())
                continue;
            std::string bytes;
            if (!ReadWholeFile(source, bytes) || fs::is_directory(source))
            {
                std::fprintf(stderr, "kalo-host publish: warning: %s cannot be read; not copied\n",
                             source.c_str());
                continue;
            }
            const std::string name = fs::path(source).filename().string();
            WriteIntoSite(outdir, options.SubFolderFor(name), name, bytes);
        }
    }

    const std::string pageName = needsPhp ? "index.php" : "index.html";
    WriteIntoSite(outdir, std::string(), pageName, page);
    // A page of the other kind from an earlier publish would be served instead of this one.
    std::error_code ignored;
    fs::remove(outdir / (needsPhp ? "index.html" : "index.php"), ignored);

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
    "  --breakpoint N                publish for breakpoint N (LoadBreakpointData)\n"
    "  --site FILE                   the site structure text handed to the calendars\n"
    "  --jquery FILE                 the jQuery 1.12.4 file to publish as jquery-1.12.4.min.js\n"
    "                                (default: KALO_JQUERY, else node_modules/jquery of the source tree)\n",
    RunPublish};
