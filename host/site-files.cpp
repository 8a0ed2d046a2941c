#include "host/site-files.h"

#include "host/host-error.h"
#include "host/text.h"

#include "platform/base/file-system.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>

namespace fs = std::filesystem;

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

StagingFolder::StagingFolder(std::string_view use)
{
    const fs::path temp = fs::temp_directory_path();
    const std::string prefix = "kalo-host-" + std::string(use) + "-";
    std::error_code error;
    for (const fs::directory_entry& entry : fs::directory_iterator(temp, error))
    {
        const std::string name = entry.path().filename().string();
        if (!name.starts_with(prefix))
            continue;
        const std::optional<std::int32_t> pid =
            ParseInt(name.substr(prefix.size(), name.rfind('-') - prefix.size()));
        if (pid && *pid > 0 && ::kill(*pid, 0) != 0 && errno == ESRCH)
            fs::remove_all(entry.path(), error);
    }
    std::string pattern = (temp / (prefix + std::to_string(::getpid()) + "-XXXXXX")).string();
    if (!::mkdtemp(pattern.data()))
        throw HostError("cannot make a folder in " + temp.string() + ": " + std::strerror(errno));
    m_path = pattern;
}

StagingFolder::~StagingFolder()
{
    std::error_code ignored;
    fs::remove_all(m_path, ignored);
}

SiteFiles::SiteFiles(fs::path site) : m_site(std::move(site)) {}

SiteFiles::~SiteFiles()
{
    if (m_written)
        return;
    // The temporaries go first, so that their folders can.
    m_files.clear();
    for (auto it = m_made.rbegin(); it != m_made.rend(); ++it)
        ::rmdir(it->c_str());
}

namespace
{
[[noreturn]] void Fail(const std::string& where, const FileResult& result)
{
    throw HostError("cannot write " + where + ": " + result.Reason() + "; nothing was published");
}
} // namespace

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
    if (const FileResult begun = written.replacement.Begin(written.path); !begun)
        Fail(written.path, begun);
    return written;
}

void SiteFiles::Add(SiteFile file)
{
    Written& written = Begin(std::move(file));
    written.copied = std::async(std::launch::async,
                                [&written] { return written.replacement.WriteFrom(written.file.source); });
}

CFileReplacement& SiteFiles::BeginPage(const std::string& name)
{
    return Begin({std::string(), name, std::string()}).replacement;
}

void SiteFiles::Write()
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
    m_written = true;
    for (Written& written : m_files)
        if (const FileResult renamed = written.replacement.Commit(); !renamed)
            throw HostError("cannot write " + written.path + ": " + renamed.Reason());
}
