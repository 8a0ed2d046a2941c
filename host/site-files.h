// The files of one publish, written all together or not at all, and the private folder the
// module's own file copy goes to first.
#pragma once

#include <filesystem>
#include <string>
#include <vector>

struct SiteFile
{
    std::string folder; // inside the site, empty for the site's own folder
    std::string name;
    std::string bytes;
};

class SiteFiles
{
public:
    /// Adds a file; one of the same folder and name is replaced.
    void Add(SiteFile file);
    /// Writes every file under a temporary name beside its place first, and renames them into
    /// place (in the order added) only when all are written: a failure leaves the site as it
    /// was, without the folders this made nor those in `made` (made before for the same
    /// publish). Throws HostError naming the file and the reason.
    void Write(const std::filesystem::path& site, std::vector<std::filesystem::path> made) const;

private:
    std::vector<SiteFile> m_files;
};

/// Creates the missing levels of a folder, each added to `made`; throws HostError when a file
/// is in the way or a level cannot be made.
void MakeFolder(const std::filesystem::path& folder, std::vector<std::filesystem::path>& made);

/// A new private folder in the temporary folder, removed with its contents at the end. Folders
/// of this kind left by runs that were killed are removed when a new one is made.
class StagingFolder
{
public:
    StagingFolder();
    ~StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};
