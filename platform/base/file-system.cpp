#include "platform/base/file-system.h"

#include <dirent.h>
#include <fcntl.h>
#include <signal.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <cstring>
#include <limits>
#include <random>
#include <utility>

std::string FileResult::Reason() const
{
    return std::strerror(error);
}

namespace
{
// Reads an open file to its end, sized once from its length and read straight into place; more
// if it grew meanwhile, up to `largest` bytes (EFBIG past them). Closes the file.
FileResult ReadOpenFile(std::FILE* f, std::string& bytes, std::uint64_t largest)
{
    struct stat st
    {
    };
    const std::uint64_t length =
        ::fstat(fileno(f), &st) == 0 && S_ISREG(st.st_mode) ? static_cast<std::uint64_t>(st.st_size) : 0;
    const auto expected = static_cast<size_t>(std::min(length, largest));
    bytes.resize(expected);
    size_t size = std::fread(bytes.data(), 1, expected, f);
    bytes.resize(size);
    int error = 0;
    if (size == expected)
    {
        char chunk[65536];
        size_t got = 0;
        while (error == 0 && (got = std::fread(chunk, 1, sizeof chunk, f)) > 0)
        {
            if (bytes.size() + got > largest)
                error = EFBIG;
            else
                bytes.append(chunk, got);
        }
    }
    if (error == 0 && std::ferror(f))
        error = errno != 0 ? errno : EIO;
    std::fclose(f);
    return {error};
}
} // namespace

FileResult ReadWholeFile(const std::string& path, std::string& bytes)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return {errno};
    return ReadOpenFile(f, bytes, std::numeric_limits<std::uint64_t>::max());
}

FileResult ReadRegularFile(const std::string& path, std::string& bytes, std::uint64_t largest)
{
    const int fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return {errno};
    struct stat st
    {
    };
    int error = ::fstat(fd, &st) != 0 ? errno : 0;
    if (error == 0 && !S_ISREG(st.st_mode))
        error = S_ISDIR(st.st_mode) ? EISDIR : EINVAL;
    else if (error == 0 && static_cast<std::uint64_t>(st.st_size) > largest)
        error = EFBIG;
    std::FILE* f = error == 0 ? ::fdopen(fd, "rb") : nullptr;
    if (!f)
    {
        error = error != 0 ? error : errno;
        ::close(fd);
        return {error};
    }
    return ReadOpenFile(f, bytes, largest);
}

FileResult ProbeRead(const std::string& path)
{
    std::FILE* f = std::fopen(path.c_str(), "rb");
    if (!f)
        return {errno};
    const int error = std::fgetc(f) == EOF && std::ferror(f) ? (errno != 0 ? errno : EIO) : 0;
    std::fclose(f);
    return {error};
}

std::string ResolveLinks(const std::string& path)
{
    std::string current = path;
    for (int hops = 0; hops < 40; ++hops)
    {
        char target[4096];
        const ssize_t n = ::readlink(current.c_str(), target, sizeof target - 1);
        if (n < 0)
            return current;
        const std::string link(target, static_cast<size_t>(n));
        const size_t slash = current.rfind('/');
        if (link.starts_with('/') || slash == std::string::npos)
            current = link;
        else
        {
            current.resize(slash + 1);
            current += link;
        }
    }
    return path;
}

namespace
{
constexpr std::string_view kTempPrefix = ".kalo-tmp-";

std::pair<std::string, std::string> SplitFolder(const std::string& path)
{
    const size_t slash = path.rfind('/');
    if (slash == std::string::npos)
        return {".", path};
    return {slash == 0 ? "/" : path.substr(0, slash), path.substr(slash + 1)};
}

// Temporaries are named .kalo-tmp-PID-NUMBER-NAME: one whose program no longer runs was left by
// a kill or a crash and is removed.
void RemoveStaleTemporaries(const std::string& folder)
{
    DIR* dir = ::opendir(folder.c_str());
    if (!dir)
        return;
    while (const dirent* entry = ::readdir(dir))
    {
        const std::string_view name = entry->d_name;
        if (!name.starts_with(kTempPrefix))
            continue;
        const std::string_view rest = name.substr(kTempPrefix.size());
        long pid = 0;
        const auto [end, error] = std::from_chars(rest.data(), rest.data() + rest.size(), pid);
        if (error != std::errc() || pid <= 0 || end == rest.data() + rest.size() || *end != '-')
            continue;
        if (::kill(static_cast<pid_t>(pid), 0) != 0 && errno == ESRCH)
            ::unlinkat(::dirfd(dir), entry->d_name, 0);
    }
    ::closedir(dir);
}

FileResult WriteAll(int fd, const void* data, size_t size)
{
    const char* p = static_cast<const char*>(data);
    while (size > 0)
    {
        const ssize_t n = ::write(fd, p, size);
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0)
            return {n < 0 ? errno : EIO};
        p += n;
        size -= static_cast<size_t>(n);
    }
    return {};
}
} // namespace

CFileReplacement::~CFileReplacement()
{
    Discard();
}

CFileReplacement::CFileReplacement(CFileReplacement&& other) noexcept
{
    *this = std::move(other);
}

CFileReplacement& CFileReplacement::operator=(CFileReplacement&& other) noexcept
{
    if (this != &other)
    {
        Discard();
        m_temp = std::exchange(other.m_temp, {});
        m_target = std::exchange(other.m_target, {});
        m_fd = std::exchange(other.m_fd, -1);
        m_replaces = other.m_replaces;
        m_mode = other.m_mode;
        m_uid = other.m_uid;
        m_gid = other.m_gid;
        m_written = other.m_written;
        m_writeback = other.m_writeback;
    }
    return *this;
}

void CFileReplacement::Discard()
{
    if (m_fd >= 0)
        ::close(m_fd);
    m_fd = -1;
    if (!m_temp.empty())
        ::unlink(m_temp.c_str());
    m_temp.clear();
}

FileResult CFileReplacement::Failed(FileResult result)
{
    Discard();
    return result;
}

FileResult CFileReplacement::Begin(const std::string& path, const std::string& tempFolder)
{
    Discard();
    m_target = ResolveLinks(path);
    m_written = 0;
    m_writeback = 0;
    struct stat existing
    {
    };
    m_replaces = ::stat(m_target.c_str(), &existing) == 0;
    if (m_replaces && (!S_ISREG(existing.st_mode)))
        return {S_ISDIR(existing.st_mode) ? EISDIR : EINVAL};
    // Write permission is checked by mode too: the superuser may write anything, yet a file
    // made read-only stays so.
    if (m_replaces && (existing.st_mode & 0222) == 0)
        return {EACCES};
    if (m_replaces && ::access(m_target.c_str(), W_OK) != 0)
        return {errno == EROFS ? EROFS : EACCES};
    m_mode = existing.st_mode & 07777;
    m_uid = existing.st_uid;
    m_gid = existing.st_gid;
    const auto [besideFolder, name] = SplitFolder(m_target);
    RemoveStaleTemporaries(besideFolder);
    const std::string& folder = tempFolder.empty() ? besideFolder : tempFolder;
    std::random_device rd;
    const std::string temp = (folder == "/" ? std::string() : folder) + "/" + std::string(kTempPrefix) +
                             std::to_string(::getpid()) + "-" + std::to_string(rd()) + "-" + name;
    // A new file gets the usual mode (umask applies); a replaced one is written privately and
    // then given its old mode and owner.
    m_fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, m_replaces ? 0600 : 0666);
    if (m_fd < 0)
        return {errno};
    m_temp = temp;
    return {};
}

// Writing back a few megabytes at a time keeps the disk busy while the rest is being made.
void CFileReplacement::StartWriteback()
{
    constexpr std::uint64_t kWritebackStep = 4 << 20;
    if (m_written - m_writeback < kWritebackStep)
        return;
    (void)::sync_file_range(m_fd, static_cast<off_t>(m_writeback),
                            static_cast<off_t>(m_written - m_writeback), SYNC_FILE_RANGE_WRITE);
    m_writeback = m_written;
}

FileResult CFileReplacement::Write(const void* data, size_t size)
{
    if (m_fd < 0)
        return {EBADF};
    if (const FileResult written = WriteAll(m_fd, data, size); !written)
        return Failed(written);
    m_written += size;
    StartWriteback();
    return {};
}

FileResult CFileReplacement::WriteFrom(const std::string& source)
{
    if (m_fd < 0)
        return {EBADF};
    const int in = ::open(source.c_str(), O_RDONLY | O_CLOEXEC);
    if (in < 0)
        return Failed({errno});
    const auto added = [this](ssize_t n)
    {
        m_written += static_cast<std::uint64_t>(n);
        StartWriteback();
    };
    // The system copies between the files without bringing the bytes here.
    ssize_t n = 0;
    bool copied = false;
    while ((n = ::copy_file_range(in, nullptr, m_fd, nullptr, size_t{1} << 30, 0)) > 0 ||
           (n < 0 && errno == EINTR))
        if (n > 0)
        {
            copied = true;
            added(n);
        }
    FileResult result{n < 0 ? errno : 0};
    // Where it cannot, or where it finds nothing in a file that a read may yet find full (as
    // files of /proc are), the bytes are read and written in pieces.
    const bool unsupported = result.error == EXDEV || result.error == ENOSYS || result.error == EINVAL ||
                             result.error == EOPNOTSUPP || result.error == EPERM;
    if (!copied && (n == 0 || unsupported))
    {
        result = {};
        char piece[1 << 16];
        while (result && ((n = ::read(in, piece, sizeof piece)) > 0 || (n < 0 && errno == EINTR)))
            if (n > 0 && (result = WriteAll(m_fd, piece, static_cast<size_t>(n))))
                added(n);
        if (result && n < 0)
            result = {errno};
    }
    ::close(in);
    return result ? result : Failed(result);
}

FileResult CFileReplacement::Finish()
{
    if (m_fd < 0)
        return {EBADF};
    FileResult result;
    if (m_replaces)
    {
        if (::fchown(m_fd, m_uid, m_gid) != 0)
            (void)::fchown(m_fd, static_cast<uid_t>(-1), m_gid);
        if (::fchmod(m_fd, m_mode) != 0)
            result = {errno};
    }
    if (result && ::fsync(m_fd) != 0)
        result = {errno};
    if (::close(std::exchange(m_fd, -1)) != 0 && result)
        result = {errno};
    return result ? result : Failed(result);
}

FileResult CFileReplacement::Commit()
{
    if (m_temp.empty() || m_fd >= 0)
        return {EINVAL};
    if (::rename(m_temp.c_str(), m_target.c_str()) != 0)
        return Failed({errno});
    m_temp.clear();
    // The rename itself reaches the disk with the folder.
    const int dir = ::open(SplitFolder(m_target).first.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (dir >= 0)
    {
        (void)::fsync(dir);
        ::close(dir);
    }
    return {};
}

FileResult WriteFileAtomically(const std::string& path, const void* data, size_t size)
{
    CFileReplacement replacement;
    FileResult result = replacement.Begin(path);
    if (result)
        result = replacement.Write(data, size);
    if (result)
        result = replacement.Finish();
    return result ? replacement.Commit() : result;
}

CFileLock::~CFileLock()
{
    if (m_fd >= 0)
        ::close(m_fd); // closing the last descriptor releases the lock
}

FileResult CFileLock::Acquire(const std::string& path, const std::function<void()>& waiting)
{
    const std::string target = ResolveLinks(path);
    bool told = false;
    for (;;)
    {
        const int fd = ::open(target.c_str(), O_RDONLY | O_CLOEXEC);
        if (fd < 0)
            return {errno};
        int locked = ::flock(fd, LOCK_EX | LOCK_NB);
        if (locked != 0 && errno == EWOULDBLOCK && waiting && !told)
        {
            told = true;
            waiting();
        }
        while (locked != 0 && (errno == EWOULDBLOCK || errno == EINTR))
            locked = ::flock(fd, LOCK_EX);
        if (locked != 0)
        {
            const int error = errno;
            ::close(fd);
            return {error};
        }
        // A writer may have renamed a new file over the one this waited for.
        struct stat held
        {
        };
        struct stat now
        {
        };
        if (::fstat(fd, &held) == 0 && ::stat(target.c_str(), &now) == 0 && held.st_dev == now.st_dev &&
            held.st_ino == now.st_ino)
        {
            if (m_fd >= 0)
                ::close(m_fd);
            m_fd = fd;
            return {};
        }
        ::close(fd);
    }
}
