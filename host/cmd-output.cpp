// kalo-host output: exactly what one page-output operation returns.
#include "host/calendar.h"
#include "host/commands.h"
#include "host/host-error.h"
#include "host/member-values.h"
#include "host/publish-calendars.h"
#include "host/stderr-capture.h"
#include "host/text.h"

namespace
{
void PrintList(const CStringArray& list)
{
    for (const CString& entry : list)
        PrintUtf8(entry + u"\n");
}

int RunOutput(const std::vector<std::string>& words)
{
    std::vector<OptionSpec> specs = OutputOptionSpecs();
    specs.push_back({"calendar"});
    const ParsedArgs args = ParseArgs("output", words, specs);
    ExpectPositional("output", args, 2, 2, "PROJECT KIND [OPTIONS]");
    const std::string& kind = args.positional[1];
    Project project = LoadProject(args.positional[0]);
    const size_t selected = SelectedCalendar(args, project);
    ProjectCalendar& calendar = project.calendars[selected];
    const OutputOptions options = ReadOutputOptions(args);
    WarnOutOfRange("output", "calendar " + std::to_string(selected + 1) + ": ",
                   DecodeRecordWithoutLines(calendar.record));

    const CExtensionModule module(CExtensionModule::DefaultPath());
    ExtensionObjectPtr object = LoadCalendarForOutput(module, std::move(calendar), args.positional[0]);
    options.ApplyTo(*object);
    if (kind == "html")
        PrintUtf8(object->GetHtml(u""));
    else if (kind == "header" || kind == "script")
    {
        // A local source is read now (by the header for whether an event repeats); what its
        // driver says comes out as this command's warnings.
        StderrCapture capture;
        const CString text = kind == "header" ? object->GetHeaderHtml() : object->GetDocumentReadyScript();
        for (const std::string& line : capture.Finish())
            PrintWarning("output", ExplainDriverLine(line));
        PrintUtf8(text);
    }
    else if (kind == "css")
        PrintUtf8(object->GetCSS());
    else if (kind == "breakpoint-css")
        PrintUtf8(object->GetBreakPointCSS(0, 0, options.CurrentBreakpoint(), 0));
    else if (kind == "resources" || kind == "fonts")
    {
        CStringArray list;
        if (kind == "resources")
            object->IncludeResource(list);
        else
            object->IncludeFonts(list);
        PrintList(list);
    }
    else
        throw HostError("unknown KIND '" + kind +
                        "': one of html, header, css, script, resources, fonts, breakpoint-css");
    return 0;
}
} // namespace

const Command kOutputCommand{
    "output", "print what one page-output operation of a calendar returns",
    "usage: kalo-host output PROJECT KIND [--calendar N] [--publish-folder EXT|FOLDER]...\n"
    "                        [--breakpoint N] [--site FILE]\n"
    "Prints exactly what the calendar's operation returns, as UTF-8 with its CR LF line ends, with\n"
    "\"$ID$\" left in place. KIND is one of:\n"
    "  html             GetHtml, the element markup\n"
    "  header           GetHeaderHtml, the lines for the page head\n"
    "  css              GetCSS, the calendar's stylesheet\n"
    "  script           GetDocumentReadyScript, the initialisation script\n"
    "  resources        the shared resources IncludeResource lists, one per line\n"
    "  fonts            the fonts IncludeFonts lists, one per line\n"
    "  breakpoint-css   GetBreakPointCSS for the current breakpoint\n"
    "Before the call the host hands over, in this order:\n"
    "  --publish-folder EXT|FOLDER   a publish sub-folder for files of extension EXT, e.g. js|scripts;\n"
    "                                repeatable, handed over in the order given\n"
    "  --breakpoint N                selects breakpoint N (LoadBreakpointData)\n"
    "  --site FILE                   the site structure text of FILE (SetSiteStructure)\n"
    "  --calendar N                  the calendar, counted from 1 (default 1)\n",
    RunOutput};
