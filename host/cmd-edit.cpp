// kalo-host edit: the calendar's real properties dialog; the project is saved when the dialog
// changed the calendar (OK), never on Cancel.
#include "host/calendar.h"
#include "host/change-report.h"
#include "host/commands.h"
#include "host/dialogs.h"
#include "host/text.h"

namespace
{
int RunEdit(const std::vector<std::string>& words)
{
    const ParsedArgs args = ParseArgs("edit", words, {{"site"}, {"breakpoint"}, {"calendar"}});
    ExpectPositional("edit", args, 1, 1, "PROJECT [--site FILE] [--breakpoint N] [--calendar N]");
    const std::string& path = args.positional[0];
    // Held while the dialog is open: a change saved meanwhile by another command would be lost.
    LockedProject locked(path, "edit");
    const size_t n = SelectedCalendar(args, locked.project);
    ProjectCalendar& calendar = locked.project.calendars[n];
    const OutputOptions options = ReadOutputOptions(args);

    const std::unique_ptr<QApplication> app = StartDialogApplication("the properties dialog");
    const CExtensionModule module(CExtensionModule::DefaultPath());
    ExtensionObjectPtr object = LoadCalendar(module, calendar);
    options.ApplyTo(*object);
    const Bytes before = StoreRecord(*object);
    object->Properties(nullptr);
    // The host cannot tell OK from Cancel: Cancel leaves the object exactly as it was.
    const Bytes after = StoreRecord(*object);
    if (after != before)
    {
        calendar.record = after;
        locked.Save();
    }
    Print("calendar " + std::to_string(n + 1) + ": " +
          DescribeChanges(DecodeRecord(before), calendar.rect, DecodeRecord(after), calendar.rect) + "\n");
    return 0;
}
} // namespace

const Command kEditCommand{
    "edit", "open a calendar's properties dialog (needs a display)",
    "usage: kalo-host edit PROJECT [--site FILE] [--breakpoint N] [--calendar N]\n"
    "Opens the calendar's properties dialog on the display, as the designer does. OK saves the\n"
    "project with what was changed; Cancel leaves it as it was.\n"
    "  --site FILE     the project's site structure (the markup the designer hands over), offered\n"
    "                  when an event links to a page of the project\n"
    "  --breakpoint N  the page width being designed: the dialog shows and OK stores its font size\n"
    "  --calendar N    the calendar, counted from 1 (default 1)\n",
    RunEdit};
