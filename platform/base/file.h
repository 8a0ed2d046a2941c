// CFile and CMemFile: byte streams under an archive; the path form of a text path and the folder
// calls of the class library.
#pragma once

#include "platform/base/cstring.h"
#include "platform/base/file-system.h"

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <span>
#include <string>
#include <utility>
#include <vector>

class CFileException
{
public:
    explicit CFileException(std::string message) : m_message(std::move(message)) {}
    [[nodiscard]] const std::string& What() const { return m_message; }

private:
    std::string m_message;
};

/// A file on disk. Throws CFileException when a read or write fails.
class CFile
{
public:
    enum OpenFlags : unsigned
    {
        modeRead = 0x0000,
        modeWrite = 0x0001,
        modeReadWrite = 0x0002,
        shareExclusive = 0x0010,
        shareDenyWrite = 0x0020,
        shareDenyNone = 0x0040,
        modeCreate = 0x1000,
    };

    CFile() = default;
    virtual ~CFile();
    CFile(const CFile&) = delete;
    CFile& operator=(const CFile&) = delete;

    /// Opens the file; false when it cannot be opened (nothing thrown). With shareExclusive
    /// also false while another program holds a lock on the file.
    [[nodiscard]] bool Open(const CString& path, unsigned flags);
    virtual unsigned Read(void* buffer, unsigned count);
    virtual void Write(const void* buffer, unsigned count);
    virtual void Flush();
    virtual void Close();
    [[nodiscard]] virtual std::uint64_t GetLength() const;
    [[nodiscard]] virtual std::uint64_t GetPosition() const;
    /// Back to the first byte, for another reading of the file.
    virtual void SeekToBegin();

private:
    std::FILE* m_file = nullptr;
};

/// An in-memory file, as the host hands archives over.
class CMemFile : public CFile
{
    // Leaves the bytes a growth adds unset rather than clearing them: every one is written
    // before it can be read.
    template <typename T> struct UninitializedAllocator : std::allocator<T>
    {
        template <typename U> void construct(U* at) noexcept { ::new (static_cast<void*>(at)) U; }
        template <typename U, typename... Args> void construct(U* at, Args&&... args)
        {
            ::new (static_cast<void*>(at)) U(std::forward<Args>(args)...);
        }
    };

public:
    /// The file's memory, handed over by Detach and taken back by the constructor.
    using Buffer = std::vector<unsigned char, UninitializedAllocator<unsigned char>>;

    CMemFile() = default;
    /// A file holding a copy of `bytes`.
    explicit CMemFile(std::span<const unsigned char> bytes);
    explicit CMemFile(Buffer bytes) : m_bytes(std::move(bytes)) {}

    unsigned Read(void* buffer, unsigned count) override;
    void Write(const void* buffer, unsigned count) override;
    void Flush() override {}
    void Close() override {}
    [[nodiscard]] std::uint64_t GetLength() const override { return m_bytes.size(); }
    [[nodiscard]] std::uint64_t GetPosition() const override { return m_position; }
    void SeekToBegin() override { m_position = 0; }
    /// The next `count` bytes where they are, the position moved past them; null, the position
    /// kept, when fewer remain.
    [[nodiscard]] const unsigned char* ReadInPlace(size_t count)
    {
        if (count > m_bytes.size() - m_position)
            return nullptr;
        const unsigned char* at = m_bytes.data() + m_position;
        m_position += count;
        return at;
    }
    /// Where the next `count` bytes go, for the caller to fill before the file is used again:
    /// the file grown where they pass its end, the position moved past them.
    [[nodiscard]] unsigned char* WriteInPlace(size_t count)
    {
        const size_t end = m_position + count;
        if (end > m_bytes.size())
        {
            // Geometric, as the vector's own growth.
            if (end > m_bytes.capacity())
                Grow(std::max(end, 2 * m_bytes.capacity()));
            m_bytes.resize(end);
        }
        unsigned char* at = m_bytes.data() + m_position;
        m_position = end;
        return at;
    }

    /// Room for `size` bytes in all, so that writes up to there do not grow the file again.
    void Reserve(size_t size)
    {
        if (size > m_bytes.capacity())
            Grow(size);
    }

    /// A copy of the bytes.
    [[nodiscard]] std::vector<unsigned char> Bytes() const
    {
        return {m_bytes.data(), m_bytes.data() + m_bytes.size()};
    }
    /// Hands the bytes over without copying and leaves the file empty.
    [[nodiscard]] Buffer Detach()
    {
        m_position = 0;
        return std::exchange(m_bytes, {});
    }

private:
    void Grow(size_t capacity);

    Buffer m_bytes;
    size_t m_position = 0;
};

/// A file's new content, written into a replacement whose Begin succeeded: what is written is
/// held in a buffer of a fixed size, reused, and handed to the replacement each time it fills
/// (a write of half its size or more goes on at once), so that an archive stored here reaches
/// the file without ever being held whole. Flush hands over what is held; Finish and Commit stay
/// the replacement's. A failed write throws CFileException, and result() then says why: the
/// replacement has removed its temporary by then.
class CReplacementFile : public CFile
{
public:
    explicit CReplacementFile(CFileReplacement& replacement);

    /// Throws: the file is written only.
    unsigned Read(void* buffer, unsigned count) override;
    void Write(const void* buffer, unsigned count) override;
    void Flush() override;
    void Close() override { Flush(); }
    /// The bytes written, those held included.
    [[nodiscard]] std::uint64_t GetLength() const override { return m_handedOver + m_used; }
    [[nodiscard]] std::uint64_t GetPosition() const override { return GetLength(); }
    /// Throws: the file is written from its start to its end once.
    void SeekToBegin() override;
    [[nodiscard]] const FileResult& result() const { return m_result; }

private:
    void HandOver(const void* data, size_t size);

    static constexpr size_t kSize = 256 << 10;

    CFileReplacement& m_replacement;
    std::unique_ptr<unsigned char[]> m_buffer;
    size_t m_used = 0;
    std::uint64_t m_handedOver = 0;
    FileResult m_result;
};

/// The platform's path form of a text path (UTF-8 bytes).
[[nodiscard]] std::string ToNativePath(const CString& path);

/// Creates every missing folder along `path`; returns whether creating the last level (the
/// whole path) succeeded, so a path ending in a separator gives false.
bool CreateFolderPath(const CString& path);

/// Whether `path` exists and is a folder (`folder` set) or something other than a folder.
[[nodiscard]] bool PathExists(const CString& path, bool folder);
