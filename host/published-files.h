// What the last publish into a site wrote, and the page it still has to remove: kept where the
// web server does not serve it, so that a later publish replaces only files of its own and
// finishes what a killed one left undone.
#pragma once

#include "platform/base/file-system.h"

#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <string>
#include <vector>

/// One file a publish put into the site, known by the file it was on the disk: a file edited or
/// replaced since has another modification time, size or inode.
struct PublishedFile
{
    std::string name; // inside the site, levels separated by /
    std::uint64_t inode = 0;
    std::uint64_t size = 0;
    std::int64_t modified = 0; // nanoseconds since 1970

    /// The entry of the file `info` describes.
    [[nodiscard]] static PublishedFile Of(std::string name, const struct stat& info);
    [[nodiscard]] bool operator==(const PublishedFile&) const = default;
};

class PublishedFiles
{
public:
    /// The record kept at `path`; none (nothing known) when the file is missing. A record this
    /// program cannot read is taken as none: its files are then not known as written by it.
    [[nodiscard]] static PublishedFiles Load(const std::filesystem::path& path);
    /// Writes the record in place of the old one at once (renamed into place). A file whose name
    /// holds a line feed is left out, so that it is not known the next time.
    [[nodiscard]] FileResult Save(const std::filesystem::path& path) const;

    /// Whether the file `info` describes is one this record lists under `name`, unchanged.
    [[nodiscard]] bool Wrote(const std::string& name, const struct stat& info) const;

    std::vector<PublishedFile> files;
    /// The page the publish wrote.
    std::string page;
    /// Pages of the other kind than `page`, which `page` replaces once it is in place, that were
    /// not yet removed when the record was written.
    std::vector<std::string> removals;
};
