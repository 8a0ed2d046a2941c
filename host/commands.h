// The subcommands of kalo-host. Each lives in its own cmd-*.cpp and is listed once in the
// table of main.cpp.
#pragma once

#include <string>
#include <string_view>
#include <vector>

struct Command
{
    std::string_view name;
    std::string_view summary; // one line for the overview
    std::string_view help;    // the whole text of `kalo-host NAME --help`
    /// Runs with the words after the command's name; returns the exit status. Errors are
    /// thrown as HostError.
    int (*run)(const std::vector<std::string>& args);
};

extern const Command kNewCommand;
extern const Command kAddCommand;
extern const Command kListCommand;
extern const Command kRemoveCommand;
extern const Command kMoveCommand;
extern const Command kShowCommand;
extern const Command kSetCommand;
extern const Command kOutputCommand;
extern const Command kPublishCommand;
extern const Command kPreviewCommand;
extern const Command kRecordCommand;
extern const Command kInfoCommand;
extern const Command kEditCommand;
extern const Command kSelectPageCommand;
extern const Command kTablesCommand;
