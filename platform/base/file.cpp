#include "platform/base/file.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

namespace
{
// Windows refuses an exclusive open while another program has the file open; here programs
// announce that with advisory locks, so the open fails while another holds a flock or a
// POSIX record lock on the file, and our flock keeps others out until Close.
bool LockExclusively(int fd)
{
    if (::flock(fd, LOCK_EX | LOCK_NB) != 0)
        return false;
    struct flock probe
    {
    };
    probe.l_type = F_WRLCK;
    probe.l_whence = SEEK_SET;
    return ::fcntl(fd, F_GETLK, &probe) == 0 && probe.l_type == F_UNLCK;
}
} // namespace

CFile::~CFile()
{
    CFile::Close();
}

bool CFile::Open(const CString& path, unsigned flags)
{
    Close();
    const bool write = (flags & (modeWrite | modeReadWrite)) != 0;
    const char* mode = "rb";
    if (write)
        mode = (flags & modeCreate) ? (flags & modeReadWrite ? "w+b" : "wb") : "r+b";
    m_file = std::fopen(ToNativePath(path).c_str(), mode);
    if (m_file && (flags & shareExclusive) && !LockExclusively(fileno(m_file)))
        Close();
    return m_file != nullptr;
}

unsigned CFile::Read(void* buffer, unsigned count)
{
    if (!m_file)
        throw CFileException("file is not open");
    const size_t got = std::fread(buffer, 1, count, m_file);
    if (got < count && std::ferror(m_file))
        throw CFileException("read failed");
    return static_cast<unsigned>(got);
}

void CFile::Write(const void* buffer, unsigned count)
{
    if (!m_file || std::fwrite(buffer, 1, count, m_file) != count)
        throw CFileException("write failed");
}

void CFile::Flush()
{
    if (m_file && std::fflush(m_file) != 0)
        throw CFileException("flush failed");
}

void CFile::Close()
{
    if (m_file)
    {
        std::fclose(m_file);
        m_file = nullptr;
    }
}

std::uint64_t CFile::GetLength() const
{
    struct stat st
    {
    };
    if (!m_file || fstat(fileno(m_file), &st) != 0)
        return 0;
    return static_cast<std::uint64_t>(st.st_size);
}

std::uint64_t CFile::GetPosition() const
{
    const long at = m_file ? std::ftell(m_file) : 0;
    return at < 0 ? 0 : static_cast<std::uint64_t>(at);
}

void CFile::SeekToBegin()
{
    if (!m_file || std::fseek(m_file, 0, SEEK_SET) != 0)
        throw CFileException("seek failed");
}

CMemFile::CMemFile(std::span<const unsigned char> bytes) : m_bytes(bytes.size())
{
    if (!bytes.empty())
        std::memcpy(m_bytes.data(), bytes.data(), bytes.size());
}

unsigned CMemFile::Read(void* buffer, unsigned count)
{
    const size_t n = std::min<size_t>(count, m_bytes.size() - m_position);
    if (n > 0)
        std::memcpy(buffer, m_bytes.data() + m_position, n);
    m_position += n;
    return static_cast<unsigned>(n);
}

void CMemFile::Write(const void* buffer, unsigned count)
{
    if (count > 0)
        std::memcpy(WriteInPlace(count), buffer, count);
}

// Into a new buffer of that capacity with one copy: the vector's own growth would move the
// bytes one at a time with this allocator.
void CMemFile::Grow(size_t capacity)
{
    Buffer grown;
    grown.reserve(capacity);
    grown.resize(m_bytes.size());
    if (!m_bytes.empty())
        std::memcpy(grown.data(), m_bytes.data(), m_bytes.size());
    m_bytes.swap(grown);
}

CReplacementFile::CReplacementFile(CFileReplacement& replacement)
    : m_replacement(replacement), m_buffer(std::make_unique_for_overwrite<unsigned char[]>(kSize))
{
}

unsigned CReplacementFile::Read(void*, unsigned)
{
    throw CFileException("the file is being written");
}

void CReplacementFile::Write(const void* buffer, unsigned count)
{
    // A large write goes on at once, after what is held, so that it is not copied here first;
    // after a failure every write throws, as Flush does.
    const bool large = count >= kSize / 2;
    if (!m_result || large || m_used + count > kSize)
        Flush();
    if (large)
        HandOver(buffer, count);
    else if (count > 0)
    {
        std::memcpy(m_buffer.get() + m_used, buffer, count);
        m_used += count;
    }
}

void CReplacementFile::Flush()
{
    HandOver(m_buffer.get(), std::exchange(m_used, 0));
}

void CReplacementFile::SeekToBegin()
{
    throw CFileException("the file is being written");
}

void CReplacementFile::HandOver(const void* data, size_t size)
{
    if (m_result && size > 0)
        m_result = m_replacement.Write(data, size);
    if (!m_result)
        throw CFileException("write failed: " + m_result.Reason());
    m_handedOver += size;
}

std::string ToNativePath(const CString& path)
{
    return path.ToUtf8();
}

namespace
{
bool MakeFolder(const CString& path)
{
    return ::mkdir(ToNativePath(path).c_str(), 0777) == 0;
}
} // namespace

bool CreateFolderPath(const CString& path)
{
    // Each level in turn; a level that already exists fails harmlessly.
    for (int at = path.Find(u'/', 1); at >= 0; at = path.Find(u'/', at + 1))
        MakeFolder(path.Left(at));
    return MakeFolder(path);
}

bool PathExists(const CString& path, bool folder)
{
    struct stat st
    {
    };
    if (::stat(ToNativePath(path).c_str(), &st) != 0)
        return false;
    return S_ISDIR(st.st_mode) == folder;
}
