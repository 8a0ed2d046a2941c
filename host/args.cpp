#include "host/args.h"

#include "host/host-error.h"

const std::string* ParsedArgs::Value(std::string_view name) const
{
    const auto it = options.find(name);
    return it == options.end() || it->second.empty() ? nullptr : &it->second.back();
}

std::vector<std::string> ParsedArgs::Values(std::string_view name) const
{
    const auto it = options.find(name);
    return it == options.end() ? std::vector<std::string>() : it->second;
}

ParsedArgs ParseArgs(std::string_view command, const std::vector<std::string>& args,
                     const std::vector<OptionSpec>& specs)
{
    ParsedArgs parsed;
    const std::string see = " (see kalo-host " + std::string(command) + " --help)";
    bool optionsEnded = false;
    for (size_t i = 0; i < args.size(); ++i)
    {
        const std::string& arg = args[i];
        if (optionsEnded || arg.size() < 2 || !arg.starts_with("--"))
        {
            if (!optionsEnded && arg.starts_with('-') && arg.size() > 1)
                throw HostError("unknown option " + arg + see);
            parsed.positional.push_back(arg);
            continue;
        }
        if (arg == "--")
        {
            optionsEnded = true;
            continue;
        }
        const size_t equals = arg.find('=');
        const std::string name = arg.substr(2, equals == std::string::npos ? std::string::npos : equals - 2);
        const OptionSpec* spec = nullptr;
        for (const OptionSpec& s : specs)
            if (s.name == name)
                spec = &s;
        if (!spec)
            throw HostError("unknown option --" + name + see);
        std::string value;
        if (spec->takesValue)
        {
            if (equals != std::string::npos)
                value = arg.substr(equals + 1);
            else if (i + 1 < args.size())
                value = args[++i];
            else
                throw HostError("option --" + name + " needs a value" + see);
        }
        else if (equals != std::string::npos)
            throw HostError("option --" + name + " takes no value" + see);
        auto& values = parsed.options[name];
        if (!values.empty() && !spec->repeatable)
            throw HostError("option --" + name + " is given twice" + see);
        values.push_back(std::move(value));
    }
    return parsed;
}

void ExpectPositional(std::string_view command, const ParsedArgs& args, size_t min, size_t max,
                      std::string_view usage)
{
    const size_t n = args.positional.size();
    if (n < min || n > max)
        throw HostError(std::string(n < min ? "missing arguments" : "too many arguments") +
                        "; usage: kalo-host " + std::string(command) + " " + std::string(usage));
}
