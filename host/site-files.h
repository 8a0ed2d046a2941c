// The files of one publish, written all together or not at all, and the private folder the
// module's own file copy goes to first.
#pragma once

#include "platform/base/file-system.h"

#include <deque>
#include <filesystem>
#include <future>
#include <string>
#include <string_view>
#include <vector>

struct SiteFile
{
    std::string folder; // inside the site, empty for the site's own folder
    std::string name;
    std::string source; // the file whose bytes it gets
};

/// The files of one publish into a site folder. Until Write has put them in place, nothing the
/// publish made is left behind when the object goes: no temporary, and none of the folders it
/// created.
class SiteFiles
{
public:
    explicit SiteFiles(std::filesystem::path site);
    ~SiteFiles();
    SiteFiles(const SiteFiles&) = delete;
    SiteFiles& operator=(const SiteFiles&) = delete;

    /// Adds a copy of a file, copied under a temporary name beside its place at once, while the
    /// caller goes on, and handed to the disk as it is; one of the same folder and name is
    /// replaced. Throws HostError naming the file and the reason when the temporary cannot be
    /// made; a copy that fails is reported by Write.
    void Add(SiteFile file);
    /// Begins the site's page in the site's own folder, whose bytes the caller writes while it
    /// builds them. Begun after the last Add, it goes into place after every other file, so the
    /// page never names a file that is not there yet. Throws HostError naming the page and the
    /// reason.
    CFileReplacement& BeginPage(const std::string& name);
    /// Waits until every file and the page are on the disk, and only then renames them into place
    /// in the order they were added. A failure leaves the site as it was. Throws HostError naming
    /// the file and the reason.
    void Write();

private:
    struct Written
    {
        SiteFile file;
        std::string path;
        CFileReplacement replacement;
        std::future<FileResult> copied; // none for the page; last, so it is waited for first
    };

    /// The temporary of a file, replacing one of the same folder and name.
    Written& Begin(SiteFile file);

    std::filesystem::path m_site;
    std::deque<Written> m_files;               // never moved, as their copies write into them
    std::vector<std::filesystem::path> m_made; // folders this publish created, outermost first
    bool m_written = false;
};

/// Whether a file, or a link to no folder, has the folder's name.
[[nodiscard]] bool FileInTheWay(const std::filesystem::path& folder);

/// Creates the missing levels of a folder, each added to `made`; throws HostError when a file
/// is in the way or a level cannot be made.
void MakeFolder(const std::filesystem::path& folder, std::vector<std::filesystem::path>& made);

/// A new private folder in the temporary folder, named after its `use` ("publish", ...), removed
/// with its contents at the end. Folders of the same use left by runs that were killed are
/// removed when a new one is made.
class StagingFolder
{
public:
    explicit StagingFolder(std::string_view use);
    ~StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};
