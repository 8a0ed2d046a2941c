// kalo-host: plays the web-site designer that loads the calendar module, on the command line.
#include "host/commands.h"
#include "host/host-error.h"

#include <algorithm>
#include <cstdio>
#include <exception>
#include <string>
#include <vector>

namespace
{
// Every subcommand, in the order the overview lists them.
const Command* const kCommands[] = {
    &kNewCommand,    &kAddCommand,  &kListCommand,   &kRemoveCommand,     &kMoveCommand,
    &kShowCommand,   &kSetCommand,  &kOutputCommand, &kPublishCommand,    &kPreviewCommand,
    &kRecordCommand, &kInfoCommand, &kEditCommand,   &kSelectPageCommand, &kTablesCommand,
};

void PrintOverview(std::FILE* to)
{
    std::fputs("usage: kalo-host COMMAND [ARGUMENTS]\n"
               "Plays the web-site designer that hosts the Kalo Calendar module: keeps calendars in a\n"
               "project file, shows and changes their settings, prints and publishes what they generate.\n\n"
               "Commands:\n",
               to);
    int width = 0;
    for (const Command* command : kCommands)
        width = std::max(width, static_cast<int>(command->name.size()));
    for (const Command* command : kCommands)
        std::fprintf(to, "  %-*s  %.*s\n", width, std::string(command->name).c_str(),
                     static_cast<int>(command->summary.size()), command->summary.data());
    std::fputs("\n`kalo-host COMMAND --help` describes one command; kalo-host --version prints the version.\n"
               "The module is KaloCalendar.umvx beside this program, or the file named by the environment\n"
               "variable KALO_MODULE.\n",
               to);
}

bool AsksForHelp(const std::vector<std::string>& args)
{
    for (const std::string& arg : args)
    {
        if (arg == "--")
            return false;
        if (arg == "--help" || arg == "-h")
            return true;
    }
    return false;
}
} // namespace

int main(int argc, char** argv)
{
    const std::vector<std::string> words(argv + 1, argv + argc);
    if (words.empty())
    {
        PrintOverview(stderr);
        return 2;
    }
    if (words[0] == "--version" && words.size() == 1)
    {
        std::fputs("kalo-host " KALO_VERSION "\n", stdout);
        return 0;
    }
    if (words[0] == "--help" || words[0] == "-h" || words[0] == "help")
    {
        if (words.size() < 2)
        {
            PrintOverview(stdout);
            return 0;
        }
    }
    const std::string& name = words[0] == "help" ? words[1] : words[0];
    for (const Command* command : kCommands)
    {
        if (command->name != name)
            continue;
        const std::vector<std::string> args(words.begin() + (words[0] == "help" ? 2 : 1), words.end());
        if (words[0] == "help" || AsksForHelp(args))
        {
            std::fwrite(command->help.data(), 1, command->help.size(), stdout);
            return 0;
        }
        try
        {
            const int status = command->run(args);
            if (std::fflush(stdout) != 0)
                throw HostError("cannot write to standard output");
            return status;
        }
        catch (const HostError& e)
        {
            std::fprintf(stderr, "kalo-host %s: %s\n", std::string(name).c_str(), e.what());
            return 2;
        }
        catch (const std::exception& e)
        {
            std::fprintf(stderr, "kalo-host %s: failed: %s\n", std::string(name).c_str(), e.what());
            return 2;
        }
    }
    std::fprintf(stderr, "kalo-host: unknown command '%s' (kalo-host --help lists them)\n", name.c_str());
    return 2;
}
