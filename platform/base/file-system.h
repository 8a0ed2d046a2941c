// Files with the system's errors: reading whole files, replacing a file by renaming a finished
// temporary over it, and advisory locks; what publishing and the harness build on.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

/// The outcome of a file operation: success, or the system's error number.
struct FileResult
{
    int error = 0;

    [[nodiscard]] explicit operator bool() const { return error == 0; }
    /// The system's text for the error, such as "No such file or directory".
    [[nodiscard]] std::string Reason() const;
};

/// Reads a whole file; fails when it cannot be opened or read (a folder gives EISDIR).
[[nodiscard]] FileResult ReadWholeFile(const std::string& path, std::string& bytes);
/// ReadWholeFile of a regular file of at most `largest` bytes. Anything else fails before a byte
/// is read, without waiting for a writer: a folder with EISDIR, another kind of file (a device, a
/// pipe) with EINVAL, a larger file with EFBIG, as does one that grows past `largest` meanwhile.
[[nodiscard]] FileResult ReadRegularFile(const std::string& path, std::string& bytes, std::uint64_t largest);
/// Whether ReadWholeFile would read the file, found by reading its first byte alone.
[[nodiscard]] FileResult ProbeRead(const std::string& path);

/// The file a path names once symbolic links are followed; the file need not exist. The path
/// itself when it is no link; a loop of links is left as it is (opening it then fails).
[[nodiscard]] std::string ResolveLinks(const std::string& path);

/// New content for a file, waiting under a temporary name until Commit renames it into place, so
/// a failure or a kill never leaves a half-written file. The temporary is beside the file, or in
/// a folder of the caller's on the same file system; its name is hidden and ends with the file's
/// own name, so a web server never serves it as text. Earlier runs' temporaries left beside the
/// file by a kill are removed. Destroying an uncommitted replacement removes its temporary. A
/// failed step removes the temporary too: begin again.
class CFileReplacement
{
public:
    CFileReplacement() = default;
    ~CFileReplacement();
    CFileReplacement(CFileReplacement&& other) noexcept;
    CFileReplacement& operator=(CFileReplacement&& other) noexcept;
    CFileReplacement(const CFileReplacement&) = delete;
    CFileReplacement& operator=(const CFileReplacement&) = delete;

    /// Makes the temporary, empty, in `tempFolder` when one is given, else beside the file. A
    /// symbolic link is written through to the file it names; a file without write permission is
    /// refused (EACCES) even where the process could override it, one on a read-only file system
    /// with EROFS.
    [[nodiscard]] FileResult Begin(const std::string& path, const std::string& tempFolder = {});
    /// Appends bytes to the temporary. The system starts putting them on the disk at once, so that
    /// Finish waits for little more than the last of them.
    [[nodiscard]] FileResult Write(const void* data, size_t size);
    /// Appends the whole of another file, copied by the system.
    [[nodiscard]] FileResult WriteFrom(const std::string& source);
    /// Ends the writing: an existing file's mode and, where the process may set it, its owner go to
    /// the temporary, which is then flushed to the disk.
    [[nodiscard]] FileResult Finish();
    /// Renames the finished temporary over the file.
    [[nodiscard]] FileResult Commit();

    /// The file the temporary replaces once Commit has renamed it (symbolic links followed).
    [[nodiscard]] const std::string& target() const { return m_target; }
    /// The temporary's name until Commit, else empty.
    [[nodiscard]] const std::string& temporary() const { return m_temp; }

private:
    void Discard();
    FileResult Failed(FileResult result);
    void StartWriteback();

    std::string m_temp;
    std::string m_target;
    int m_fd = -1;
    bool m_replaces = false; // whether a file was there, whose mode and owner the new one takes
    unsigned m_mode = 0;
    unsigned m_uid = 0;
    unsigned m_gid = 0;
    std::uint64_t m_written = 0;   // bytes in the temporary
    std::uint64_t m_writeback = 0; // bytes handed to the disk so far
};

/// Begin, Write, Finish and Commit of one replacement.
[[nodiscard]] FileResult WriteFileAtomically(const std::string& path, const void* data, size_t size);

/// An exclusive advisory lock (flock) on a file or folder, held until the object goes, so that
/// programs changing the same file take turns. Files replaced by renaming are handled: the lock
/// is always on the file the path names once it is granted.
class CFileLock
{
public:
    CFileLock() = default;
    ~CFileLock();
    CFileLock(const CFileLock&) = delete;
    CFileLock& operator=(const CFileLock&) = delete;

    /// Waits for the lock on what the path names (through symbolic links). When another holds it,
    /// `waiting` (if any) is called once, before the wait.
    [[nodiscard]] FileResult Acquire(const std::string& path, const std::function<void()>& waiting = {});

private:
    int m_fd = -1;
};
