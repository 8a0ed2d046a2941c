#include "host/site-files.h"

#include "host/host-error.h"
#include "host/publish-page.h"
#include "host/published-files.h"
#include "host/text.h"

#include "platform/base/file-system.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>

namespace fs = std::filesystem;

fs::path FullPath(const fs::path& path)
{
    std::error_code error;
    fs::path full = fs::weakly_canonical(fs::absolute(path, error), error).lexically_normal();
    if (!full.has_filename() && full.has_relative_path())
        full = full.parent_path();
    return full;
}

bool FileInTheWay(const fs::path& folder)
{
    // Looked at through links first, then at the link itself: a folder that another publish
    // makes in between is seen as a folder by the second look, never as a file.
    std::error_code error;
    const fs::file_status target = fs::status(folder, error);
    if (fs::is_directory(target))
        return false;
    return fs::exists(target) || fs::is_symlink(fs::symlink_status(folder, error));
}

void MakeFolder(const fs::path& folder, std::vector<fs::path>& made)
{
    std::error_code error;
    if (folder.empty() || fs::is_directory(folder, error))
        return;
    if (FileInTheWay(folder))
        throw HostError("cannot create the folder " + folder.string() +
                        ": a file of that name is in the way");
    if (folder.has_parent_path() && folder.parent_path() != folder)
        MakeFolder(folder.parent_path(), made);
    if (::mkdir(folder.c_str(), 0777) != 0)
    {
        if (errno == EEXIST && fs::is_directory(folder, error))
            return; // made by a publish running beside this one
        throw HostError("cannot create the folder " + folder.string() + ": " + std::strerror(errno));
    }
    made.push_back(folder);
}

StagingFolder::StagingFolder(const fs::path& parent, std::string_view prefix)
{
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(parent, error))
    {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix))
            continue;
        const std::optional<std::int32_t> pid =
            ParseInt(name.substr(prefix.size(), name.rfind('-') - prefix.size()));
        if (pid && *pid > 0 && ::kill(*pid, 0) != 0 && errno == ESRCH)
            fs::remove_all(entry.path(), error);
    }
    std::string pattern = (parent / (std::string(prefix) + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw HostError("cannot make a folder in " + parent.string() + ": " + std::strerror(errno));
    m_path = pattern;
}

StagingFolder::~StagingFolder()
{
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

namespace
{
constexpr std::string_view kRecordName = "last-publish";

[[noreturn]] void Fail(const std::string& where, const FileResult& result)
{
    throw HostError("cannot write " + where + ": " + result.Reason() + "; nothing was published");
}

// Whether the folder is there now, made by this call (and added to `made`) or found.
bool MadeOrFound(const fs::path& folder, std::vector<fs::path>& made)
{
    if (::mkdir(folder.c_str(), 0777) == 0)
    {
        made.push_back(folder);
        return true;
    }
    std::error_code error;
    return errno == EEXIST && fs::is_directory(fs::symlink_status(folder, error));
}

// The publish's own folder: beside the site, where the web server that serves the site does not
// look, when it can be made there on the site's file system (a rename from it into the site is
// then one step); else hidden inside the site.
fs::path PublishArea(const fs::path& site, std::vector<fs::path>& made)
{
    const fs::path full = FullPath(site);
    const fs::path parent = full.parent_path();
    if (full.has_filename() && parent != full)
    {
        MakeFolder(parent, made);
        struct stat siteInfo
        {
        };
        struct stat parentInfo
        {
        };
        const bool oneSystem =
            ::stat(full.c_str(), &siteInfo) != 0 ||
            (::stat(parent.c_str(), &parentInfo) == 0 && parentInfo.st_dev == siteInfo.st_dev);
        const fs::path beside = parent / ("." + full.filename().string() + ".kalo-publish");
        if (oneSystem && MadeOrFound(beside, made))
            return beside;
    }
    MakeFolder(site, made);
    const fs::path inside = site / ".kalo-publish";
    if (!MadeOrFound(inside, made))
        throw HostError("cannot create the folder " + inside.string() + ": " + std::strerror(errno));
    return inside;
}

bool SameFile(const struct stat& a, const struct stat& b)
{
    return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
}

// Whether two files hold the same bytes.
bool SameBytes(const std::string& a, const std::string& b)
{
    const int first = ::open(a.c_str(), O_RDONLY | O_CLOEXEC);
    const int second = ::open(b.c_str(), O_RDONLY | O_CLOEXEC);
    bool same = first >= 0 && second >= 0;
    char x[1 << 16];
    char y[sizeof x];
    while (same)
    {
        const ssize_t n = ::read(first, x, sizeof x);
        same = n >= 0 && ::read(second, y, static_cast<size_t>(n)) == n &&
               std::memcmp(x, y, static_cast<size_t>(n)) == 0;
        if (n <= 0)
            break;
    }
    same = same && ::read(second, y, 1) == 0;
    for (const int fd : {first, second})
        if (fd >= 0)
            ::close(fd);
    return same;
}

// The names of files for a message: "A", "A and B", "A, B and C".
std::string NameList(const std::vector<std::string>& names)
{
    std::string list;
    for (size_t i = 0; i < names.size(); ++i)
        list += (i == 0 ? "" : i + 1 == names.size() ? " and " : ", ") + names[i];
    return list;
}
} // namespace

SiteFiles::SiteFiles(fs::path site, std::vector<ReadFile> reads)
    : m_site(std::move(site)), m_reads(std::move(reads)), m_area(PublishArea(m_site, m_made))
{
    m_staging.emplace(m_area, "run-");
    // What a killed publish left undone is done first, whatever becomes of this one.
    std::error_code error;
    CFileLock lock;
    if (fs::is_directory(m_site, error) && lock.Acquire(m_site.string()))
        (void)FinishRemovals();
}

PublishedFiles SiteFiles::FinishRemovals() const
{
    const fs::path recordPath = m_area / kRecordName;
    PublishedFiles record = PublishedFiles::Load(recordPath);
    if (record.removals.empty())
        return record;
    // Only once the page that replaces them is in place, so the site never goes without a page.
    if (!record.page.empty() && WrittenByThisHost(m_site / record.page))
        for (const std::string& name : record.removals)
            if (WrittenByThisHost(m_site / name))
            {
                std::error_code ignored;
                fs::remove(m_site / name, ignored);
            }
    record.removals.clear();
    (void)record.Save(recordPath);
    return record;
}

SiteFiles::~SiteFiles()
{
    // The temporaries go first, so that their folders can.
    m_files.clear();
    m_staging.reset();
    if (m_written)
        return;
    for (auto it = m_made.rbegin(); it != m_made.rend(); ++it)
        ::rmdir(it->c_str());
}

std::string SiteFiles::SiteName(const SiteFile& file)
{
    return file.folder.empty() ? file.name : file.folder + "/" + file.name;
}

SiteFiles::Written& SiteFiles::Begin(SiteFile file)
{
    const fs::path folder = file.folder.empty() ? m_site : m_site / file.folder;
    MakeFolder(folder, m_made);
    const auto same = [&file](const Written& w)
    { return w.file.folder == file.folder && w.file.name == file.name; };
    auto it = std::find_if(m_files.begin(), m_files.end(), same);
    if (it == m_files.end())
        it = m_files.insert(m_files.end(), Written{});
    else if (it->copied.valid())
        (void)it->copied.get(); // the copy it replaces must end before its temporary goes
    Written& written = *it;
    written.path = (folder / file.name).string();
    written.file = std::move(file);
    if (const FileResult begun = written.replacement.Begin(written.path, Staging().string()); !begun)
        Fail(written.path, begun);
    return written;
}

void SiteFiles::Add(SiteFile file)
{
    Written& written = Begin(std::move(file));
    written.copied = std::async(std::launch::async,
                                [&written] { return written.replacement.WriteFrom(written.file.source); });
}

CFileReplacement& SiteFiles::BeginPage(const std::string& name, const std::string& supersedes)
{
    m_supersedes = supersedes;
    return Begin({std::string(), name, std::string()}).replacement;
}

void SiteFiles::CheckReplaced(const PublishedFiles& last, bool force) const
{
    // What the publish reads, by the file each path names now.
    std::vector<std::pair<struct stat, std::string>> reads;
    const auto read = [&reads](const std::string& path, const std::string& what)
    {
        struct stat info
        {
        };
        if (!path.empty() && ::stat(path.c_str(), &info) == 0)
            reads.emplace_back(info, what + " " + path);
    };
    for (const ReadFile& file : m_reads)
        read(file.path, file.what);
    for (const Written& written : m_files)
        if (!written.file.source.empty())
            read(written.file.source, "the file");
    std::vector<std::string> foreign;
    for (const Written& written : m_files)
    {
        struct stat info
        {
        };
        if (::stat(written.replacement.target().c_str(), &info) != 0)
            continue;
        for (const auto& [file, what] : reads)
            if (SameFile(file, info))
                throw HostError(written.path + " is " + what +
                                ", which this publish reads and never writes over; nothing was published");
        const bool page = written.file.source.empty();
        if (page ? !WrittenByThisHost(written.replacement.target())
                 : !last.Wrote(SiteName(written.file), info) &&
                       !SameBytes(written.replacement.target(), written.replacement.temporary()))
            foreign.push_back(written.path + (page ? " (a page without kalo-host's generator mark)" : ""));
    }
    if (!foreign.empty() && !force)
        throw HostError(NameList(foreign) + (foreign.size() == 1 ? " was" : " were") +
                        " not written by kalo-host and " + (foreign.size() == 1 ? "stays" : "stay") +
                        "; nothing was published (--force replaces " + (foreign.size() == 1 ? "it" : "them") +
                        ")");
}

std::vector<std::string> SiteFiles::Write(bool force)
{
    // The disk has been writing every file since it was handed over; each is waited for in turn.
    for (Written& written : m_files)
    {
        if (written.copied.valid())
            if (const FileResult copied = written.copied.get(); !copied)
                Fail(written.path + " from " + written.file.source, copied);
        if (const FileResult finished = written.replacement.Finish(); !finished)
            Fail(written.path, finished);
    }

    const fs::path recordPath = m_area / kRecordName;
    const PublishedFiles last = FinishRemovals();
    CheckReplaced(last, force);

    // Until every file is in place the record knows the old files and the new ones, and the page
    // this publish removes: a publish killed on the way leaves a record the next one goes on from.
    PublishedFiles next;
    const Written& page = m_files.back();
    next.page = SiteName(page.file);
    for (const Written& written : m_files)
    {
        struct stat info
        {
        };
        if (::stat(written.replacement.temporary().c_str(), &info) == 0)
            next.files.push_back(PublishedFile::Of(SiteName(written.file), info));
    }
    const fs::path superseded = m_site / m_supersedes;
    std::error_code error;
    const bool removes =
        !m_supersedes.empty() && fs::exists(superseded, error) && WrittenByThisHost(superseded);
    PublishedFiles pending = next;
    pending.files.insert(pending.files.end(), last.files.begin(), last.files.end());
    if (removes)
        pending.removals.push_back(m_supersedes);
    if (const FileResult saved = pending.Save(recordPath); !saved)
        Fail(recordPath.string(), saved);

    m_written = true;
    for (Written& written : m_files)
        if (const FileResult renamed = written.replacement.Commit(); !renamed)
            throw HostError("cannot write " + written.path + ": " + renamed.Reason());
    std::vector<std::string> warnings;
    if (removes)
        fs::remove(superseded, error);
    else if (!m_supersedes.empty() && fs::exists(superseded, error))
        warnings.push_back(superseded.string() +
                           " was not written by kalo-host and stays; a web server may show it "
                           "instead of " +
                           next.page);
    if (const FileResult saved = next.Save(recordPath); !saved)
        warnings.push_back("cannot write " + recordPath.string() + ": " + saved.Reason() +
                           "; the next publish will not know the files of this one as its own");
    return warnings;
}
