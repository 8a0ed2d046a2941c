#include "platform/archive.h"
#include "platform/file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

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

TEST(CFile, ArchiveOverADiskFile)
{
    TempFolder dir;
    const CString path = CString::FromUtf8(dir / "r\xC3\xA9sum\xC3\xA9.bin");
    {
        CFile file;
        ASSERT_TRUE(file.Open(path, CFile::modeCreate | CFile::modeWrite));
        CArchive ar(&file, CArchive::store);
        ar << CString(u"\u20AC") << 7;
        ar.Close();
    }
    CFile file;
    ASSERT_TRUE(file.Open(path, CFile::modeRead));
    EXPECT_EQ(file.GetLength(), 10u);
    CArchive ar(&file, CArchive::load);
    CString s;
    int n = 0;
    ar >> s >> n;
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
