#include "host/published-files.h"

#include <charconv>
#include <sstream>
#include <string_view>

namespace
{
constexpr std::string_view kHeader = "kalo-host publish 1";

// A number of the record's line, which ends at the next space or at the line's end.
template <typename T> bool ReadNumber(std::string_view& rest, T& value)
{
    const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), value);
    if (error != std::errc() || end == rest.data() || (end != rest.data() + rest.size() && *end != ' '))
        return false;
    rest.remove_prefix(static_cast<size_t>(end - rest.data()) + (end != rest.data() + rest.size() ? 1 : 0));
    return true;
}
} // namespace

PublishedFile PublishedFile::Of(std::string name, const struct stat& info)
{
    return {std::move(name), static_cast<std::uint64_t>(info.st_ino),
            static_cast<std::uint64_t>(info.st_size),
            static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec};
}

PublishedFiles PublishedFiles::Load(const std::filesystem::path& path)
{
    std::string bytes;
    if (!ReadWholeFile(path.string(), bytes))
        return {};
    PublishedFiles record;
    std::istringstream lines(bytes);
    std::string line;
    if (!std::getline(lines, line) || line != kHeader)
        return {};
    // Lines: "file INODE SIZE MODIFIED NAME", "page NAME" and "remove NAME"; the name last, as it
    // may hold spaces.
    while (std::getline(lines, line))
    {
        std::string_view rest = line;
        if (rest.starts_with("page "))
            record.page = rest.substr(5);
        else if (rest.starts_with("remove "))
            record.removals.emplace_back(rest.substr(7));
        else if (rest.starts_with("file "))
        {
            rest.remove_prefix(5);
            PublishedFile file;
            if (!ReadNumber(rest, file.inode) || !ReadNumber(rest, file.size) ||
                !ReadNumber(rest, file.modified) || rest.empty())
                return {};
            file.name = rest;
            record.files.push_back(std::move(file));
        }
        else
            return {};
    }
    return record;
}

FileResult PublishedFiles::Save(const std::filesystem::path& path) const
{
    std::string text(kHeader);
    text += '\n';
    for (const PublishedFile& file : files)
        if (file.name.find('\n') == std::string::npos)
            text += "file " + std::to_string(file.inode) + " " + std::to_string(file.size) + " " +
                    std::to_string(file.modified) + " " + file.name + "\n";
    if (!page.empty())
        text += "page " + page + "\n";
    for (const std::string& name : removals)
        text += "remove " + name + "\n";
    return WriteFileAtomically(path.string(), text.data(), text.size());
}

bool PublishedFiles::Wrote(const std::string& name, const struct stat& info) const
{
    const PublishedFile now = PublishedFile::Of(name, info);
    for (const PublishedFile& file : files)
        if (file == now)
            return true;
    return false;
}
