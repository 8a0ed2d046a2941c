#include "host/site-files.h"

#include "host/host-error.h"
#include "host/text.h"

#include "platform/file.h"

#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <optional>

namespace fs = std::filesystem;

void MakeFolder(const fs::path& folder, std::vector<fs::path>& made)
{
    std::error_code error;
    if (folder.empty() || fs::is_directory(folder, error))
        return;
    if (fs::exists(folder, error) || fs::is_symlink(folder, error))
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

StagingFolder::StagingFolder()
{
    const fs::path temp = fs::temp_directory_path();
    const std::string prefix = "kalo-host-publish-";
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

void SiteFiles::Add(SiteFile file)
{
    for (SiteFile& existing : m_files)
        if (existing.folder == file.folder && existing.name == file.name)
        {
            existing = std::move(file);
            return;
        }
    m_files.push_back(std::move(file));
}

void SiteFiles::Write(const fs::path& outdir, std::vector<fs::path> made) const
{
    const std::vector<SiteFile>& files = m_files;
    std::vector<CFileReplacement> replacements(files.size());
    try
    {
        for (size_t i = 0; i < files.size(); ++i)
        {
            const fs::path folder = files[i].folder.empty() ? outdir : outdir / files[i].folder;
            MakeFolder(folder, made);
            const std::string path = (folder / files[i].name).string();
            if (const FileResult written =
                    replacements[i].Prepare(path, files[i].bytes.data(), files[i].bytes.size());
                !written)
                throw HostError("cannot write " + path + ": " + written.Reason() + "; nothing was published");
        }
    }
    catch (...)
    {
        replacements.clear();
        for (auto it = made.rbegin(); it != made.rend(); ++it)
            ::rmdir(it->c_str());
        throw;
    }
    for (size_t i = 0; i < files.size(); ++i)
        if (const FileResult renamed = replacements[i].Commit(); !renamed)
            throw HostError("cannot write " + (outdir / files[i].folder / files[i].name).string() + ": " +
                            renamed.Reason());
}
