/*
 * Tests LArchiveFile against real files in a per-test temporary folder. The file covers opening in
 * each mode, fixed-width writes, block reads and skips, seeks, loading a whole file, and attaching
 * raw descriptors. It also checks the limits that refuse opening: folders, FIFOs, devices and
 * files of 2 GiB or more. Put and Get write and read files directly through standard streams, so
 * each result is checked without going through the archive.
 */
#include "foundation/archives/archive_file.h"

#include "foundation/files/test_support/temp_folder.h"
#include <gtest/gtest.h>

#include <cstdlib>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <string>
#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// Each test gets a fresh TempFolder; PathOf turns a bare name, or a relative path, into a path
// inside it.
class ArchiveFileTest : public ::testing::Test
{
  protected:
    std::string PathOf(const std::string& name) const { return folder_.File(name); }

    void Put(const std::string& name, const std::string& bytes) const
    {
        // The temporary ofstream is destroyed at the end of the statement, so the file is flushed
        // and closed before any archive opens it.
        std::ofstream(PathOf(name), std::ios::binary) << bytes;
    }
    std::string Get(const std::string& name) const
    {
        std::ifstream in(PathOf(name), std::ios::binary);
        // Reads the whole file in binary, so embedded NUL bytes count toward the length.
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    TempFolder folder_{"archive_file"};
};

std::string Text(const XAString& s)
{
    return std::string(s.View());
}

// One hundred bytes, so appending starts at offset 100 and rewriting visibly replaces only the
// first bytes.
const std::string kHundred(100, 'h');

TEST_F(ArchiveFileTest, AppendCreatesOrContinues)
{
    {
        LArchiveFile file(PathOf("new").c_str(), kArchiveFileAppend, true);
        EXPECT_EQ(file.Tell(), 0);
        file.WriteU8('a');
        EXPECT_TRUE(file.Close());
    }
    EXPECT_EQ(Get("new"), "a");

    Put("old", kHundred);
    LArchiveFile file(PathOf("old").c_str(), kArchiveFileAppend, true);
    // Append positions at the old end, so Tell gives the existing size, and a two-byte write moves
    // it to 102.
    EXPECT_EQ(file.Tell(), 100);
    file.WriteU16(0x4243);
    EXPECT_EQ(file.Tell(), 102);
    EXPECT_TRUE(file.Close());
    // The U16 0x4243 lands as "BC": the high byte 0x42 comes first in the file.
    EXPECT_EQ(Get("old"), kHundred + "BC");
}

TEST_F(ArchiveFileTest, RewriteKeepsTheRest)
{
    Put("old", kHundred);
    LArchiveFile file(PathOf("old").c_str(), kArchiveFileRewrite, true);
    EXPECT_EQ(file.Tell(), 0);
    file.WriteI32(0x41424344);
    EXPECT_TRUE(file.Close());
    // Rewrite starts at offset 0 without truncating: the four written bytes "ABCD" replace bytes 0
    // to 3, and bytes 4 to 99 keep their 'h'.
    EXPECT_EQ(Get("old"), "ABCD" + kHundred.substr(4));
}

TEST_F(ArchiveFileTest, ModesOnMissingFiles)
{
    struct Case
    {
        int32_t mode;
        bool opens;
    };
    // Read and Rewrite need an existing file, while Create, CreateDirs and Append make one; mode
    // 17 is expected to be refused.
    for (const Case c :
         {Case{kArchiveFileRead, false}, Case{kArchiveFileRewrite, false}, Case{kArchiveFileCreate, true},
          Case{kArchiveFileCreateDirs, true}, Case{kArchiveFileAppend, true}, Case{17, false}}) {
        LArchiveFile file;
        // Each case uses its own file name, so a file made by an earlier case cannot let a later
        // one open.
        EXPECT_EQ(file.Open(PathOf("missing" + std::to_string(c.mode)).c_str(), c.mode), c.opens) << c.mode;
        EXPECT_EQ(file.HasError(), !c.opens);
        // A failed open leaves the archive neither reader nor writer.
        EXPECT_EQ(file.IsReader() || file.IsWriter(), c.opens);
        if (!c.opens) {
            EXPECT_FALSE(Text(file.Status().ErrorText()).empty());
        }
    }
}

TEST_F(ArchiveFileTest, CreateTruncatesAndCreateDirsMakesFolders)
{
    Put("old", kHundred);
    {
        LArchiveFile file(PathOf("old").c_str(), kArchiveFileCreate, true);
        file.WriteU8('x');
    }
    // The archive went out of scope before Get, so its destructor wrote the buffered byte; Create
    // had cut the 100 bytes away.
    EXPECT_EQ(Get("old"), "x");
    {
        // Three missing folders, one with a space in its name, are made on the way.
        LArchiveFile file(PathOf("a/b c/d/new.zyl").c_str(), kArchiveFileCreateDirs, true);
        EXPECT_TRUE(file.IsWriter());
        file.WriteU8('y');
    }
    EXPECT_EQ(Get("a/b c/d/new.zyl"), "y");
}

TEST_F(ArchiveFileTest, ShortReadsReportTheEnd)
{
    Put("two", "ab");
    LArchiveFile file(PathOf("two").c_str(), kArchiveFileRead, true);
    char out[4] = {};
    // Only two of the four requested bytes exist; the call returns the count actually read and
    // reports the end of file.
    EXPECT_EQ(file.ReadBlock(out, 4, 4), 2);
    EXPECT_EQ(Text(file.Status().ErrorText()), "End of file!");
}

TEST_F(ArchiveFileTest, SkipPastTheEndStopsThere)
{
    Put("ten", std::string(10, 'z'));
    LArchiveFile file(PathOf("ten").c_str(), kArchiveFileRead, true);
    // The skip stops at the file's 10 bytes instead of moving past them.
    EXPECT_EQ(file.UnbufferedSkipRaw(25, 25), 10);
    EXPECT_EQ(Text(file.Status().ErrorText()), "End of file!");
}

TEST_F(ArchiveFileTest, SeeksInsideAndOutsideTheBuffer)
{
    std::string bytes(5000, 0);
    // Byte i holds i * 7 truncated to 8 bits, which tells positions apart; for example, 900 * 7 =
    // 6300 gives 156.
    for (size_t i = 0; i < bytes.size(); ++i)
        bytes[i] = static_cast<char>(i * 7);
    Put("big", bytes);
    LArchiveFile file(PathOf("big").c_str(), kArchiveFileRead, true);
    EXPECT_EQ(file.GetFileSize(), 5000);
    EXPECT_EQ(file.ReadU8(), 0);
    for (const int32_t target : {3, 900, 4000, 1, 4999, 0}) {
        EXPECT_EQ(file.Seek(target), target);
        EXPECT_EQ(file.ReadU8(), static_cast<uint8_t>(target * 7)) << target;
    }
    // A negative target leaves the position at 0 and sets the error.
    EXPECT_EQ(file.Seek(-3), 0);
    EXPECT_TRUE(file.HasError());
}

TEST_F(ArchiveFileTest, WriterSeeksBackAndOverwrites)
{
    LArchiveFile file(PathOf("w").c_str(), kArchiveFileCreate, true);
    // The eight bytes are all '0' (0x30); seeking back to 2 and writing overwrites the third, and
    // the size stays 8.
    file.WriteI64(0x3030303030303030);
    EXPECT_EQ(file.Seek(2), 2);
    file.WriteU8('!');
    EXPECT_EQ(file.GetFileSize(), 8);
    EXPECT_TRUE(file.Close());
    EXPECT_EQ(Get("w"), "00!00000");
}

TEST_F(ArchiveFileTest, WholeFileToString)
{
    std::string bytes(3000, 'q');
    // The NUL in the middle checks that loading keeps all 3000 bytes.
    bytes[1500] = '\0';
    Put("all", bytes);
    EXPECT_EQ(Text(LoadFileToString(PathOf("all").c_str())), bytes);
    // A missing file yields an empty string rather than failing loudly.
    EXPECT_TRUE(LoadFileToString(PathOf("nothing").c_str()).IsEmpty());
    LArchiveFile file(PathOf("all").c_str(), kArchiveFileRead, true);
    EXPECT_EQ(file.ReadAll().Length(), 3000);
}

TEST_F(ArchiveFileTest, FoldersDoNotOpenAsFiles)
{
    LArchiveFile file;
    EXPECT_FALSE(file.Open(folder_.Path().c_str(), kArchiveFileRead));
    EXPECT_TRUE(file.HasError());
}

TEST_F(ArchiveFileTest, AttachedDescriptorsStayOpenUnlessOwned)
{
    Put("fd", "abc");
    const int handle = ::open(PathOf("fd").c_str(), O_RDONLY);
    ASSERT_GE(handle, 0);
    {
        LArchiveFile file;
        EXPECT_TRUE(file.Attach(handle, false, false));
        EXPECT_EQ(file.ReadU8(), 'a');
    }
    // The descriptor survives an archive that does not own it. Its offset of 3 shows the archive
    // read all three bytes ahead, though only one was consumed.
    EXPECT_EQ(::lseek(handle, 0, SEEK_CUR), 3);
    {
        LArchiveFile file;
        EXPECT_TRUE(file.Attach(handle, false, true));
    }
    // The owning archive closed the descriptor, so a second close fails.
    EXPECT_NE(::close(handle), 0);

    LArchiveFile invalid;
    EXPECT_FALSE(invalid.Attach(LArchiveFile::kNoHandle, false, true));
    EXPECT_TRUE(invalid.HasError());
}

// A full disk fails the write, both through the buffer (on close) and around it.
TEST(ArchiveFileDiskFull, WritesFailAndSaySo)
{
    constexpr const char* kFullDevice = "/dev/full";
    if (::access(kFullDevice, W_OK) != 0)
        GTEST_SKIP() << "no full device here";
    for (const int32_t n : {10, 5000}) {
        // The device is no regular file, which Open refuses; a handle of it is taken as given.
        LArchiveFile file;
        ASSERT_TRUE(file.Attach(::open(kFullDevice, O_WRONLY | O_CLOEXEC), true, true));
        const std::string bytes(static_cast<size_t>(n), 'x');
        file.WriteBlock(bytes.data(), n);
        EXPECT_FALSE(file.Close(false)) << n;
        EXPECT_EQ(file.Status().Message(), "UnbufferedWriteRaw: Disk full!") << n;
    }
}

// A FIFO (or a device) under a file's name is refused at once in every mode, where open() would
// wait for the FIFO's other end for good.
TEST_F(ArchiveFileTest, OnlyRegularFilesOpen)
{
    ASSERT_EQ(::mkfifo(PathOf("pipe.zyl").c_str(), 0600), 0);
    for (const int32_t mode :
         {kArchiveFileRead, kArchiveFileRewrite, kArchiveFileCreate, kArchiveFileAppend}) {
        SCOPED_TRACE(mode);
        LArchiveFile file(PathOf("pipe.zyl").c_str(), mode, true);
        EXPECT_EQ(Text(file.Status().ErrorText()), "Not a regular file!");
    }
    // A character device is refused as well, even for reading.
    LArchiveFile device("/dev/zero", kArchiveFileRead, true);
    EXPECT_EQ(Text(device.Status().ErrorText()), "Not a regular file!");
}

// Positions are 32-bit in every stored format: a file that reaches 2 GiB is refused rather than
// read or written with a position that wraps. The files here are sparse and take no disk space.
TEST_F(ArchiveFileTest, FilesOf2GiBAndMoreAreRefused)
{
    // 2^31 = 2147483648 bytes, one more than the largest 32-bit signed position.
    constexpr int64_t kLimit = int64_t{1} << 31;
    const auto sized = [&](const std::string& name, int64_t size) {
        const int handle = ::open(PathOf(name).c_str(), O_CREAT | O_WRONLY | O_TRUNC | O_CLOEXEC, 0600);
        // ftruncate extends the file without writing data; where the filesystem refuses that size,
        // the test is skipped.
        const bool made = handle >= 0 && ::ftruncate(handle, static_cast<off_t>(size)) == 0;
        if (handle >= 0)
            ::close(handle);
        return made;
    };
    if (!sized("at_limit", kLimit) || !sized("below_limit", kLimit - 1))
        GTEST_SKIP() << "no sparse files of 2 GiB here";

    LArchiveFile atLimit(PathOf("at_limit").c_str(), kArchiveFileRead, true);
    EXPECT_EQ(Text(atLimit.Status().ErrorText()), kArchiveTooLargeText);

    LArchiveFile below(PathOf("below_limit").c_str(), kArchiveFileRead, true);
    EXPECT_FALSE(below.HasError());
    EXPECT_EQ(below.GetFileSize(), kLimit - 1);

    LArchiveFile growing(PathOf("below_limit").c_str(), kArchiveFileAppend, true);
    ASSERT_FALSE(growing.HasError());
    growing.WriteU8('x');
    // One more byte would bring the size to 2^31, so Close reports the file as too large, and the
    // size on disk stays at 2^31 - 1.
    EXPECT_FALSE(growing.Close(false));
    EXPECT_EQ(Text(growing.Status().ErrorText()), kArchiveTooLargeText);
    EXPECT_EQ(fs::file_size(PathOf("below_limit")), static_cast<uintmax_t>(kLimit - 1));
}

} // namespace
