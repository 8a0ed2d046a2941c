#include "platform/base/archive.h"
#include "platform/base/file-system.h"
#include "platform/base/file.h"

#include "tests/support/file-size-limit.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <span>
#include <string>
#include <vector>

namespace fs = std::filesystem;

namespace
{
class TempFolder
{
public:
    TempFolder() : m_path(fs::temp_directory_path() / ("kalo-file-test-" + std::to_string(::getpid())))
    {
        fs::remove_all(m_path);
        fs::create_directories(m_path);
    }
    ~TempFolder() { fs::remove_all(m_path); }
    [[nodiscard]] std::string operator/(const char* name) const { return (m_path / name).string(); }
    [[nodiscard]] size_t Entries() const
    {
        return static_cast<size_t>(std::distance(fs::directory_iterator(m_path), fs::directory_iterator()));
    }

private:
    fs::path m_path;
};
} // namespace

TEST(WriteFileAtomically, ReplacesTheFileAndLeavesNoTemporary)
{
    TempFolder dir;
    const std::string path = dir / "out.txt";
    ASSERT_TRUE(WriteFileAtomically(path, "first", 5));
    ASSERT_TRUE(WriteFileAtomically(path, "second", 6));
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    EXPECT_EQ(bytes, "second");
    EXPECT_EQ(dir.Entries(), 1u);

    // A folder that does not exist: failure, and the existing file is untouched.
    EXPECT_FALSE(WriteFileAtomically(dir / "missing/out.txt", "x", 1));
    EXPECT_FALSE(ReadWholeFile(dir / "missing/out.txt", bytes));
    EXPECT_EQ(dir.Entries(), 1u);
}

const std::string kEmpty;

TEST(ReadWholeFile, ReadsWhatIsThereAndProbingAgreesWithIt)
{
    TempFolder dir;
    const std::string big(300000, 'b');
    const struct
    {
        const char* name;
        const std::string* content; // null: no file of that name
        int error;
    } cases[] = {
        {"empty", &kEmpty, 0}, {"big", &big, 0}, {"missing", nullptr, ENOENT}, {"", nullptr, EISDIR}};
    for (const auto& c : cases)
    {
        if (c.content)
        {
            ASSERT_TRUE(WriteFileAtomically(dir / c.name, c.content->data(), c.content->size()));
        }
        std::string bytes = "stale";
        EXPECT_EQ(ReadWholeFile(dir / c.name, bytes).error, c.error) << c.name;
        if (c.content)
        {
            EXPECT_EQ(bytes, *c.content) << c.name;
        }
        EXPECT_EQ(ProbeRead(dir / c.name).error, c.error) << c.name;
    }
    // A file that says it is empty yet has bytes is read to its end.
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile("/proc/self/status", bytes));
    EXPECT_NE(bytes.find("Name:"), std::string::npos);
}

// Only a regular file of at most the size given is read; nothing else is opened for long, a pipe
// without a writer included. A file that says it is empty is read to the size given, no further.
TEST(ReadRegularFile, ReadsRegularFilesUpToTheirLargest)
{
    TempFolder dir;
    ASSERT_TRUE(WriteFileAtomically(dir / "ten", "0123456789", 10));
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    const struct
    {
        std::string path;
        std::uint64_t largest;
        int error;
    } cases[] = {
        {dir / "ten", 10, 0},
        {dir / "ten", 9, EFBIG},
        {dir / "missing", 10, ENOENT},
        {dir / "", 10, EISDIR},
        {dir / "pipe", 10, EINVAL},
        {"/dev/zero", 10, EINVAL},
        {"/proc/self/status", 5, EFBIG},
        {"/proc/self/status", 1 << 20, 0},
    };
    for (const auto& c : cases)
    {
        std::string bytes;
        EXPECT_EQ(ReadRegularFile(c.path, bytes, c.largest).error, c.error) << c.path << " " << c.largest;
        if (c.error == 0)
        {
            EXPECT_FALSE(bytes.empty()) << c.path;
        }
    }
}

TEST(CFile, ArchiveOverADiskFile)
{
    TempFolder dir;
    const CString path = CString::FromUtf8(dir / "r\xC3\xA9sum\xC3\xA9.bin");
    // Longer than the buffer a string is read past in.
    const CString skipped(u'x', 5000);
    {
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&file, CArchive::store);
        ar << CString(u"\u20AC") << skipped << 7;
        ar.Close();
    }
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead));
    EXPECT_EQ(file.GetLength(), 10u + CArchive::StoredSize(skipped));
    CArchive ar(&file, CArchive::load);
    CString s;
    int n = 0;
    ar >> s;
    ar.SkipString();
    ar >> n;
    EXPECT_EQ(s, u"\u20AC");
    EXPECT_EQ(n, 7);
    EXPECT_EQ(ar.RemainingBytes(), 0u);
    try
    {
        ar >> n;
        ADD_FAILURE() << "no exception at the end of the file";
    }
    catch (const CArchiveException& e)
    {
        EXPECT_EQ(e.m_cause, CArchiveException::endOfFile);
    }
    CFile missing;
    EXPECT_FALSE(missing.Open(CString::FromUtf8(dir / "none.bin"), CFile::modeRead));
}

// Strings of each length form, written as an array through a disk file and through memory.
TEST(CFile, ArchiveOfStringsIsTheSameOnDiskAsInMemory)
{
    const CString texts[] = {CString(), CString(u"\u20AC"), CString(u'a', 254), CString(u'b', 255),
                             CString(u'c', 0xFFFE)};
    TempFolder dir;
    const CString path = CString::FromUtf8(dir / "strings.bin");
    CMemFile memory;
    {
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeWrite));
        CArchive onDisk(&file, CArchive::store);
        CArchive inMemory(&memory, CArchive::store);
        onDisk.WriteStrings(texts);
        inMemory.WriteStrings(texts);
        onDisk.Close();
    }
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(dir / "strings.bin", bytes));
    const std::vector<unsigned char> stored = memory.Bytes();
    EXPECT_EQ(stored.size(),
              4 + (4 + 2) + (4 + 2 * 254) + (6 + 2 * 255) + (10 + 2 * 0xFFFE)); // marker and length, units
    EXPECT_EQ(std::vector<unsigned char>(bytes.begin(), bytes.end()), stored);
}

// An archive stored through a replacement: the same bytes as in memory, however its writes fall
// on the archive's pieces and the file's buffer, and nothing under the file's name until Commit.
TEST(CReplacementFile, ArchiveIsTheSameAsInMemoryAndAppearsAtCommit)
{
    // Many short strings, filling the pieces many times over, one longer than a piece or the
    // buffer among them, and numbers and a single string between the lists.
    std::vector<CString> list;
    for (int i = 0; i < 40000; ++i)
        list.push_back(CString::FromUtf8("event " + std::to_string(i) + (i % 7 == 0 ? " caf\xC3\xA9" : "")));
    list.insert(list.begin() + 20000, CString(u'x', 300000));
    const auto store = [&](CArchive& ar)
    {
        ar << 7;
        ar.WriteStrings(list);
        ar << CString(u"end") << BYTE{1};
        ar.WriteStrings(std::span(list).first(3));
    };
    CMemFile memory;
    {
        CArchive ar(&memory, CArchive::store);
        store(ar);
    }
    TempFolder dir;
    const std::string path = dir / "list.bin";
    ASSERT_TRUE(WriteFileAtomically(path, "old", 3));
    CFileReplacement replacement;
    ASSERT_TRUE(replacement.Begin(path));
    {
        CReplacementFile file(replacement);
        CArchive ar(&file, CArchive::store);
        store(ar);
        ar.Close();
        EXPECT_EQ(file.GetLength(), memory.GetLength());
        EXPECT_THROW(file.SeekToBegin(), CFileException);
    }
    ASSERT_TRUE(replacement.Finish());
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    EXPECT_EQ(bytes, "old");
    ASSERT_TRUE(replacement.Commit());
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    const std::vector<unsigned char> stored = memory.Bytes();
    EXPECT_TRUE(std::vector<unsigned char>(bytes.begin(), bytes.end()) == stored) << bytes.size();
}

// A write that fails half-way throws, every later one too, and the file stays as it was, with no
// temporary beside it.
TEST(CReplacementFile, AFailedWriteThrowsAndLeavesTheFileAsItWas)
{
    TempFolder dir;
    const std::string path = dir / "out.bin";
    ASSERT_TRUE(WriteFileAtomically(path, "old", 3));
    CFileReplacement replacement;
    ASSERT_TRUE(replacement.Begin(path));
    CReplacementFile file(replacement);
    CArchive ar(&file, CArchive::store);
    const CString text(u'y', 40000);
    {
        const CFileSizeLimit limit(100000);
        ASSERT_TRUE(limit.Active());
        EXPECT_THROW(
            {
                for (int i = 0; i < 10; ++i)
                    ar << text;
                ar.Flush();
            },
            CFileException);
        EXPECT_EQ(file.result().error, EFBIG);
        EXPECT_THROW(ar << 1, CFileException);
        EXPECT_THROW(ar.Flush(), CFileException);
    }
    EXPECT_EQ(replacement.Finish().error, EBADF);
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    EXPECT_EQ(bytes, "old");
    EXPECT_EQ(dir.Entries(), 1u);
}

// WriteInPlace on the eight bytes 01..08, from a position reached by reading: it overwrites,
// extends or appends, and leaves every byte it was not given as it was.
TEST(CMemFile, WriteInPlaceOverwritesAndGrowsFromThePosition)
{
    struct Case
    {
        unsigned position;
        size_t count;
        std::vector<unsigned char> bytes; // the file's bytes after the write
    };
    const Case cases[] = {
        {0, 2, {0xA0, 0xA1, 3, 4, 5, 6, 7, 8}},
        {3, 0, {1, 2, 3, 4, 5, 6, 7, 8}},
        {6, 4, {1, 2, 3, 4, 5, 6, 0xA0, 0xA1, 0xA2, 0xA3}},
        {8, 3, {1, 2, 3, 4, 5, 6, 7, 8, 0xA0, 0xA1, 0xA2}},
    };
    for (const Case& c : cases)
    {
        const std::vector<unsigned char> start = {1, 2, 3, 4, 5, 6, 7, 8};
        CMemFile file(start);
        std::vector<unsigned char> skipped(c.position);
        ASSERT_EQ(file.Read(skipped.data(), c.position), c.position);
        unsigned char* at = file.WriteInPlace(c.count);
        for (size_t i = 0; i < c.count; ++i)
            at[i] = static_cast<unsigned char>(0xA0 + i);
        EXPECT_EQ(file.GetPosition(), c.position + c.count) << c.position;
        EXPECT_EQ(file.GetLength(), c.bytes.size()) << c.position;
        EXPECT_EQ(file.Bytes(), c.bytes) << c.position;
    }
}

// Many writes of growing size: every growth keeps what was written before, and the memory handed
// over by Detach comes back whole into a new file.
TEST(CMemFile, GrowthKeepsTheBytesAndDetachHandsThemOver)
{
    CMemFile file;
    std::vector<unsigned char> expected;
    for (size_t n = 0; n < 600; ++n)
    {
        const size_t before = expected.size();
        for (size_t i = 0; i < n; ++i)
            expected.push_back(static_cast<unsigned char>((before + i) % 251));
        if (n % 2 == 0)
            file.Write(expected.data() + before, static_cast<unsigned>(n));
        else
            std::copy(expected.begin() + static_cast<std::ptrdiff_t>(before), expected.end(),
                      file.WriteInPlace(n));
    }
    ASSERT_EQ(file.GetLength(), expected.size());
    EXPECT_EQ(file.Bytes(), expected);

    CMemFile::Buffer memory = file.Detach();
    EXPECT_EQ(file.GetLength(), 0u);
    EXPECT_EQ(file.GetPosition(), 0u);
    CMemFile again(std::move(memory));
    std::vector<unsigned char> read(expected.size());
    EXPECT_EQ(again.Read(read.data(), static_cast<unsigned>(read.size())), read.size());
    EXPECT_EQ(read, expected);
    file.Write("x", 1);
    EXPECT_EQ(file.Bytes(), std::vector<unsigned char>{'x'});
}

// Room made up front keeps the bytes, takes the writes up to its end without moving them, and
// is not given back by a smaller request.
TEST(CMemFile, ReserveMakesRoomOnce)
{
    const std::vector<unsigned char> start = {1, 2, 3};
    CMemFile file(start);
    file.Reserve(10);
    unsigned char skipped[3];
    ASSERT_EQ(file.Read(skipped, 3), 3u);
    unsigned char* first = file.WriteInPlace(3);
    std::fill_n(first, 3, 0xA0);
    unsigned char* second = file.WriteInPlace(4);
    EXPECT_EQ(second, first + 3);
    std::fill_n(second, 4, 0xB0);
    file.Reserve(4);
    EXPECT_EQ(file.Bytes(), (std::vector<unsigned char>{1, 2, 3, 0xA0, 0xA0, 0xA0, 0xB0, 0xB0, 0xB0, 0xB0}));
    EXPECT_EQ(file.Detach().capacity(), 10u);
}

TEST(CFileReplacement, WaitsUnderAHiddenNameEndingLikeTheFile)
{
    TempFolder dir;
    const std::string path = dir / "index.php";
    ASSERT_TRUE(WriteFileAtomically(path, "old", 3));
    {
        CFileReplacement replacement;
        ASSERT_TRUE(replacement.Begin(path));
        ASSERT_TRUE(replacement.Write("new", 3));
        ASSERT_TRUE(replacement.Finish());
        std::vector<std::string> names;
        for (const auto& entry : fs::directory_iterator(dir / ""))
            names.push_back(entry.path().filename().string());
        ASSERT_EQ(names.size(), 2u);
        const std::string temp = names[0] == "index.php" ? names[1] : names[0];
        // Hidden, and ending in .php so that a server would run it, never show it as text.
        EXPECT_TRUE(temp.starts_with(".kalo-tmp-" + std::to_string(::getpid()) + "-")) << temp;
        EXPECT_TRUE(temp.ends_with("-index.php")) << temp;
        std::string bytes;
        ASSERT_TRUE(ReadWholeFile(path, bytes));
        EXPECT_EQ(bytes, "old");
    }
    // Never committed: the temporary is gone and the file as it was.
    EXPECT_EQ(dir.Entries(), 1u);
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    EXPECT_EQ(bytes, "old");
}

// Pieces written and whole files copied in, in any order, give the bytes in that order: a file
// larger than the steps the disk is handed, a file of /proc (which the system reports as empty
// to a copy), and an empty one.
TEST(CFileReplacement, WritesPiecesAndCopiesOfFiles)
{
    TempFolder dir;
    std::string large(9 << 20, '\0');
    for (size_t i = 0; i < large.size(); ++i)
        large[i] = static_cast<char>(i * 2654435761u >> 24);
    ASSERT_TRUE(WriteFileAtomically(dir / "large.bin", large.data(), large.size()));
    ASSERT_TRUE(WriteFileAtomically(dir / "empty.bin", "", 0));
    std::string proc;
    ASSERT_TRUE(ReadWholeFile("/proc/self/cmdline", proc));
    ASSERT_FALSE(proc.empty());

    const std::string path = dir / "out.bin";
    CFileReplacement replacement;
    ASSERT_TRUE(replacement.Begin(path));
    ASSERT_TRUE(replacement.Write("head", 4));
    ASSERT_TRUE(replacement.WriteFrom(dir / "large.bin"));
    ASSERT_TRUE(replacement.WriteFrom("/proc/self/cmdline"));
    ASSERT_TRUE(replacement.WriteFrom(dir / "empty.bin"));
    ASSERT_TRUE(replacement.Write(large.data(), 5 << 20));
    EXPECT_FALSE(fs::exists(path));
    ASSERT_TRUE(replacement.Finish());
    ASSERT_TRUE(replacement.Commit());
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    EXPECT_TRUE(bytes == "head" + large + proc + large.substr(0, 5 << 20)) << bytes.size();

    // A source that cannot be read ends the replacement: no temporary, the file as it was.
    ASSERT_TRUE(replacement.Begin(path));
    ASSERT_TRUE(replacement.Write("new", 3));
    EXPECT_EQ(replacement.WriteFrom(dir / "missing.bin").error, ENOENT);
    EXPECT_EQ(replacement.WriteFrom(dir / "").error, EBADF);
    EXPECT_EQ(replacement.Finish().error, EBADF);
    EXPECT_EQ(replacement.Commit().error, EINVAL);
    EXPECT_EQ(dir.Entries(), 3u);
    ASSERT_TRUE(ReadWholeFile(path, bytes));
    EXPECT_EQ(bytes.size(), 4 + large.size() + proc.size() + (5 << 20));
}

TEST(CFileReplacement, KeepsModeWritesThroughLinksAndRefusesReadOnlyFiles)
{
    TempFolder dir;
    const std::string target = dir / "target.txt";
    ASSERT_TRUE(WriteFileAtomically(target, "first", 5));
    fs::permissions(target, fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    fs::create_symlink("target.txt", dir / "link.txt");
    ASSERT_TRUE(WriteFileAtomically(dir / "link.txt", "second", 6));
    EXPECT_TRUE(fs::is_symlink(dir / "link.txt"));
    std::string bytes;
    ASSERT_TRUE(ReadWholeFile(target, bytes));
    EXPECT_EQ(bytes, "second");
    EXPECT_EQ(fs::status(target).permissions(),
              fs::perms::owner_read | fs::perms::owner_write | fs::perms::group_read);
    EXPECT_EQ(ResolveLinks(dir / "link.txt"), target);

    fs::permissions(target, fs::perms::owner_read);
    const FileResult refused = WriteFileAtomically(dir / "link.txt", "third", 5);
    EXPECT_EQ(refused.error, EACCES);
    EXPECT_EQ(refused.Reason(), "Permission denied");
    ASSERT_TRUE(ReadWholeFile(target, bytes));
    EXPECT_EQ(bytes, "second");
    EXPECT_EQ(dir.Entries(), 2u);
    EXPECT_EQ(ReadWholeFile(dir / "", bytes).error, EISDIR);
}

TEST(CFileReplacement, RemovesTemporariesOfEndedRuns)
{
    TempFolder dir;
    const pid_t ended = fork();
    if (ended == 0)
        _exit(0);
    int status = 0;
    waitpid(ended, &status, 0);
    const std::string stale = dir / "" + std::string(".kalo-tmp-") + std::to_string(ended) + "-7-other.txt";
    const std::string running =
        dir / "" + std::string(".kalo-tmp-") + std::to_string(::getpid()) + "-7-other.txt";
    const std::string foreign = dir / ".kalo-tmp-notanumber-other.txt";
    for (const std::string& path : {stale, running, foreign})
        ASSERT_TRUE(WriteFileAtomically(path, "x", 1));
    ASSERT_TRUE(WriteFileAtomically(dir / "out.txt", "y", 1));
    EXPECT_FALSE(fs::exists(stale));
    EXPECT_TRUE(fs::exists(running));
    EXPECT_TRUE(fs::exists(foreign));
}

TEST(CFileLock, IsExclusiveAndFailsForMissingFiles)
{
    TempFolder dir;
    CFileLock missing;
    EXPECT_EQ(missing.Acquire(dir / "none").error, ENOENT);
    const std::string path = dir / "p.txt";
    ASSERT_TRUE(WriteFileAtomically(path, "a", 1));
    CFileLock lock;
    ASSERT_TRUE(lock.Acquire(path));
    // Another program cannot take it while it is held (probed without waiting).
    const int fd = ::open(path.c_str(), O_RDONLY);
    ASSERT_GE(fd, 0);
    EXPECT_NE(::flock(fd, LOCK_EX | LOCK_NB), 0);
    ::close(fd);
}

TEST(CreateFolderPath, CreatesEveryLevel)
{
    const TempFolder dir;
    const CString path = CString::FromUtf8(dir / "a/b/c");
    EXPECT_TRUE(CreateFolderPath(path));
    EXPECT_TRUE(fs::is_directory(dir / "a/b/c"));
    EXPECT_FALSE(CreateFolderPath(path)) << "the last level exists already";

    // A trailing separator ends in a second attempt at the last level, which fails.
    EXPECT_FALSE(CreateFolderPath(CString::FromUtf8(dir / "d/e/")));
    EXPECT_TRUE(fs::is_directory(dir / "d/e"));
}

TEST(PathExists, TellsFoldersFromFiles)
{
    const TempFolder dir;
    fs::create_directory(dir / "folder");
    std::ofstream(dir / "file.mdb") << "x";
    const struct
    {
        const char* path;
        bool folder;
        bool exists;
    } cases[] = {
        {"folder", true, true},           {"folder", false, false},  {"file.mdb", false, true},
        {"file.mdb", true, false},        {"missing", false, false}, {"missing", true, false},
        {"file.mdb/below", false, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(PathExists(CString::FromUtf8(dir / c.path), c.folder), c.exists)
            << c.path << " as " << (c.folder ? "folder" : "file");
}
