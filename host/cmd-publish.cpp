// kalo-host publish: the page of a project with all its calendars, as the designer publishes it.
#include "host/commands.h"
#include "host/host-error.h"
#include "host/publish-files.h"
#include "host/publish-page.h"
#include "host/site-files.h"
#include "host/text.h"

#include "platform/base/file-system.h"

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <string_view>

namespace fs = std::filesystem;

namespace
{
std::string JQueryPath(const ParsedArgs& args)
{
    if (const std::string* given = args.Value("jquery"))
        return *given;
    if (const char* fromEnvironment = std::getenv("KALO_JQUERY"); fromEnvironment && *fromEnvironment)
        return fromEnvironment;
    return KALO_JQUERY_DEFAULT;
}

// A site that holds the project's folder would put the project on the web, with every setting.
fs::path TargetFolder(const ParsedArgs& args)
{
    if (args.positional[1].empty())
        throw HostError("the target folder is empty: name the folder to publish into");
    const fs::path outdir = args.positional[1];
    if (FileInTheWay(outdir))
        throw HostError("cannot create the folder " + outdir.string() +
                        ": a file of that name is in the way");
    const fs::path site = FullPath(outdir);
    const fs::path projectFolder = FullPath(args.positional[0]).parent_path();
    if (!args.Has("force") &&
        std::mismatch(site.begin(), site.end(), projectFolder.begin(), projectFolder.end()).first ==
            site.end())
        throw HostError(outdir.string() + " holds the project " + args.positional[0] +
                        ": a web server would serve it with all its settings, the MySQL password among them; "
                        "publish into a folder of its own (--force publishes there all the same)");
    return outdir;
}

// What the publish reads besides the files it copies: the project, the site structure, the
// calendars' data files.
std::vector<ReadFile> ReadFiles(const ParsedArgs& args, const std::vector<PublishedCalendar>& calendars)
{
    std::vector<ReadFile> reads{{args.positional[0], "the project"}};
    if (const std::string* site = args.Value("site"))
        reads.push_back({*site, "the site structure file"});
    for (size_t i = 0; i < calendars.size(); ++i)
        reads.push_back({ResolvedFileName(calendars[i].record, args.positional[0]),
                         "calendar " + std::to_string(i + 1) + "'s m_strFileName"});
    return reads;
}

// Every warning, one line each; with --strict they are an error.
void ReportWarnings(const std::vector<std::string>& warnings, bool strict)
{
    for (const std::string& warning : warnings)
        PrintWarning("publish", warning);
    if (!warnings.empty() && strict)
        throw HostError(std::to_string(warnings.size()) + (warnings.size() == 1 ? " warning" : " warnings") +
                        " (--strict); nothing was published");
}

// A path as a shell reads it back: as it is when no shell treats a character of it specially,
// else in single quotes, a quote inside as '\''.
std::string ShellQuoted(const std::string& path)
{
    const bool plain =
        !path.empty() &&
        std::all_of(path.begin(), path.end(),
                    [](char c)
                    {
                        return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') ||
                               std::string_view("@%+=:,./-_").find(c) != std::string_view::npos;
                    });
    if (plain)
        return path;
    std::string quoted = "'";
    for (const char c : path)
        quoted += c == '\'' ? std::string("'\\''") : std::string(1, c);
    return quoted + "'";
}

void ReportPublished(size_t calendars, const fs::path& outdir, bool needsPhp, const std::string& pageName)
{
    const std::string where = (outdir / pageName).string();
    const std::string folder = ShellQuoted(outdir.string());
    Print("Published " + std::to_string(calendars) + (calendars == 1 ? " calendar" : " calendars") + " to " +
          where + "\n");
    if (needsPhp)
        Print("The page reads its events on the web server, so it must be served through PHP:\n"
              "  php -S 127.0.0.1:8000 -t " +
              folder + "\nthen open http://127.0.0.1:8000/\n");
    else
        Print("Open " + where + " in a browser, or serve the folder:\n  php -S 127.0.0.1:8000 -t " + folder +
              "   (or: python3 -m http.server -d " + folder + " 8000)\nthen open http://127.0.0.1:8000/\n");
}

int RunPublish(const std::vector<std::string>& words)
{
    std::vector<OptionSpec> specs = OutputOptionSpecs();
    specs.push_back({"jquery"});
    specs.push_back({"strict", false});
    specs.push_back({"force", false});
    const ParsedArgs args = ParseArgs("publish", words, specs);
    ExpectPositional("publish", args, 2, 2, "PROJECT OUTDIR [OPTIONS]");
    const std::string& projectPath = args.positional[0];
    const Project project = LoadProject(projectPath);
    const fs::path outdir = TargetFolder(args);
    const OutputOptions options = ReadOutputOptions(args);

    const CExtensionModule module(CExtensionModule::DefaultPath());
    std::vector<std::string> warnings;
    const std::vector<PublishedCalendar> calendars =
        LoadPublishedCalendars(module, project, projectPath, options, warnings);
    const bool needsPhp = NeedsPhp(calendars);
    const std::string pageName = needsPhp ? "index.php" : "index.html";
    SiteFiles files(outdir, ReadFiles(args, calendars));
    // The headers before the files: the files take the headers' reading of a local source.
    const std::vector<std::string> headLines = HeadLines(calendars, warnings);
    // Every file but the page is known before the page is made, so the disk writes them while it is.
    const std::vector<std::string> scripts =
        AddSiteFiles(files, calendars, JQueryPath(args), options, warnings);
    // A page of the other kind from an earlier publish would be served instead of this one.
    PageFile page(files.BeginPage(pageName, needsPhp ? "index.html" : "index.php"),
                  (outdir / pageName).string());
    ComposePage(page, calendars, scripts, headLines, options, warnings);
    ReportWarnings(warnings, args.Has("strict"));
    page.Flush();

    // Publishes into one folder take turns, so each leaves a whole site.
    CFileLock lock;
    if (const FileResult locked = lock.Acquire(outdir.string()); !locked)
        throw HostError("cannot lock the folder " + outdir.string() + ": " + locked.Reason());
    for (const std::string& warning : files.Write(args.Has("force")))
        PrintWarning("publish", warning);
    ReportPublished(calendars.size(), outdir, needsPhp, pageName);
    return 0;
}
} // namespace

const Command kPublishCommand{
    "publish", "write the project's page with all its calendars into a folder",
    "usage: kalo-host publish PROJECT OUTDIR [--publish-folder EXT|FOLDER]... [--breakpoint N]\n"
    "                         [--site FILE] [--jquery FILE] [--strict] [--force]\n"
    "Publishes the page of PROJECT into OUTDIR as the designer does: the head includes, jQuery, the\n"
    "font links the calendars ask for (IncludeFonts), each calendar's element, stylesheet and\n"
    "initialisation script with \"$ID$\" replaced by KaloCalendar1, KaloCalendar2, ..., and what the\n"
    "calendars' CopyFiles write: the widget's files, the fonts the site serves, the iCalendar file\n"
    "of a calendar with subscribe=1 (KaloCalendar1.ics). The page is\n"
    "index.html, or index.php when a calendar reads an online source (CSV, MySQL, JSON or iCalendar\n"
    "online): that page must be served through PHP, e.g. php -S 127.0.0.1:8000 -t OUTDIR.\n"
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
    "  --force                       replace files in OUTDIR that kalo-host did not write, and publish\n"
    "                                into a folder that holds the project\n"
    "Every problem that leaves a calendar without its events (an empty file name, address or MySQL\n"
    "server, a file that cannot be read, what the database driver reports, a line of a local CSV\n"
    "file that gives no event, with its number) is a warning line. A\n"
    "relative m_strFileName is read from the project file's folder. Either every file is published\n"
    "or, on an error, none. Publish replaces only what it wrote: a page with its generator mark, a\n"
    "file as the last publish left it (recorded in .OUTDIR.kalo-publish beside OUTDIR, which also\n"
    "holds the temporaries) or one of the same bytes; any other file stays and nothing is published,\n"
    "unless --force. It never writes over the project or a file it reads, and refuses a folder that\n"
    "holds the project. An index page of the other kind is removed only when kalo-host wrote it.\n",
    RunPublish};
