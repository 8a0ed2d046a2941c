// The files of one publish, written all together or not at all and over no file but those of
// an earlier publish, and the folder beside the site where a publish keeps what the web server
// must not serve.
#pragma once

#include "platform/base/file-system.h"

#include <deque>
#include <filesystem>
#include <future>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

class PublishedFiles;

struct SiteFile
{
    std::string folder; // inside the site, empty for the site's own folder
    std::string name;
    std::string source; // the file whose bytes it gets
};

/// A file a publish reads, which it never writes over.
struct ReadFile
{
    std::string path;
    std::string what; // such as "the project"
};

/// A new private folder inside `parent`, its name starting with `prefix`, removed with its
/// contents at the end. Folders of the same prefix left by runs that were killed are removed
/// when a new one is made.
class StagingFolder
{
public:
    StagingFolder(const std::filesystem::path& parent, std::string_view prefix);
    ~StagingFolder();
    StagingFolder(const StagingFolder&) = delete;
    StagingFolder& operator=(const StagingFolder&) = delete;

    [[nodiscard]] const std::filesystem::path& path() const { return m_path; }

private:
    std::filesystem::path m_path;
};

/// The files of one publish into a site folder. The publish keeps its own folder where the web
/// server does not serve it: beside the site as .NAME.kalo-publish, or, where that cannot be
/// made on the site's file system, hidden inside the site as .kalo-publish. It holds the
/// temporaries, so that none is ever in the site, and the record of what the last publish wrote
/// (PublishedFiles), from which a new SiteFiles first removes the page a killed publish had yet
/// to remove. Until Write has put the files in place, nothing the publish made is left
/// behind when the object goes: no temporary, and none of the folders it created.
class SiteFiles
{
public:
    /// `reads` are the files the publish reads besides those it copies.
    SiteFiles(std::filesystem::path site, std::vector<ReadFile> reads);
    ~SiteFiles();
    SiteFiles(const SiteFiles&) = delete;
    SiteFiles& operator=(const SiteFiles&) = delete;

    /// A private folder of this publish on the site's file system, for files made to be copied
    /// into the site (the module's CopyFiles); removed at the end.
    [[nodiscard]] const std::filesystem::path& Staging() const { return m_staging->path(); }

    /// Adds a copy of a file, copied under a temporary name at once, while the caller goes on,
    /// and handed to the disk as it is; one of the same folder and name is replaced. Throws
    /// HostError naming the file and the reason when the temporary cannot be made; a copy that
    /// fails is reported by Write.
    void Add(SiteFile file);
    /// Begins the site's page in the site's own folder, whose bytes the caller writes while it
    /// builds them. Begun after the last Add, it goes into place after every other file, so the
    /// page never names a file that is not there yet. `supersedes` is the page of the other kind,
    /// removed once this one is in place when kalo-host wrote it. Throws HostError naming the page
    /// and the reason.
    CFileReplacement& BeginPage(const std::string& name, const std::string& supersedes);
    /// Waits until every file and the page are on the disk, and only then renames them into place
    /// in the order they were added, then removes the superseded page. It refuses, leaving the site as it
    /// was, when a file it would replace is one the publish reads, and, unless `force`, when one was not
    /// written by kalo-host: a page without its generator mark, another file that is not the one the last
    /// publish wrote, unchanged, nor has the bytes it would get. A failure throws HostError naming
    /// the files and the reason. Returns the warnings: a superseded page kalo-host did not write
    /// stays.
    [[nodiscard]] std::vector<std::string> Write(bool force);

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
    /// The file's name inside the site.
    [[nodiscard]] static std::string SiteName(const SiteFile& file);
    /// Removes the pages a killed publish had yet to remove (while the page that replaced them is
    /// in place, and when kalo-host wrote them); returns the record of the last publish. Called
    /// while the site is locked.
    PublishedFiles FinishRemovals() const;
    /// Throws HostError when a file in the way of one of this publish's may not be replaced.
    void CheckReplaced(const PublishedFiles& last, bool force) const;

    std::filesystem::path m_site;
    std::vector<ReadFile> m_reads;
    std::vector<std::filesystem::path> m_made; // folders this publish created, outermost first
    std::filesystem::path m_area;              // the publish's own folder
    std::optional<StagingFolder> m_staging;
    std::deque<Written> m_files; // never moved, as their copies write into them
    std::string m_supersedes;
    bool m_written = false;
};

/// The absolute form of a path, with links, "." and ".." resolved as far as it exists and no
/// slash at its end.
[[nodiscard]] std::filesystem::path FullPath(const std::filesystem::path& path);

/// Whether a file, or a link to no folder, has the folder's name.
[[nodiscard]] bool FileInTheWay(const std::filesystem::path& folder);

/// Creates the missing levels of a folder, each added to `made`; throws HostError when a file
/// is in the way or a level cannot be made.
void MakeFolder(const std::filesystem::path& folder, std::vector<std::filesystem::path>& made);
