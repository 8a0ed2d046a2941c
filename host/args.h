// Command-line options of a subcommand: --name VALUE or --name=VALUE, flags, and the words
// left over.
#pragma once

#include <initializer_list>
#include <map>
#include <string>
#include <string_view>
#include <vector>

struct OptionSpec
{
    std::string_view name; // without the dashes
    bool takesValue = true;
    bool repeatable = false;
};

struct ParsedArgs
{
    std::vector<std::string> positional;
    std::map<std::string, std::vector<std::string>, std::less<>> options;

    [[nodiscard]] bool Has(std::string_view name) const { return options.find(name) != options.end(); }
    /// The value of an option given once, or nullptr.
    [[nodiscard]] const std::string* Value(std::string_view name) const;
    [[nodiscard]] std::vector<std::string> Values(std::string_view name) const;
};

/// Throws HostError for an unknown option, a missing value or an option given twice that may
/// be given once. "--" ends the options.
[[nodiscard]] ParsedArgs ParseArgs(std::string_view command, const std::vector<std::string>& args,
                                   const std::vector<OptionSpec>& specs);

/// Throws HostError unless the number of words is within [min, max].
void ExpectPositional(std::string_view command, const ParsedArgs& args, size_t min, size_t max,
                      std::string_view usage);
