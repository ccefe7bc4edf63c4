/*
 * Tests ReplaceFileWith, which puts the source file's content in the target's place and returns 0
 * or an errno value. Within one file system the source is renamed over the target; across file
 * systems it is copied and then removed. The tests check that a symbolic link target stays a link
 * and that the target's permissions survive. They also check that a failure leaves both paths as
 * they were, with no leftover copy.
 */
#include "foundation/files/file_replace.h"
#include "foundation/files/test_support/temp_folder.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <sys/stat.h>

namespace {

std::string ReadFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void WriteText(const std::string& path, const char* text)
{
    std::ofstream(path, std::ios::binary) << text;
}

dev_t DeviceOf(const std::string& path)
{
    struct stat info = {};
    // Returns 0 on a failed stat, so two paths that both fail compare as the same device.
    return stat(path.c_str(), &info) == 0 ? info.st_dev : 0;
}

mode_t PermissionsOf(const std::string& path)
{
    struct stat info = {};
    // Keeps the permission bits together with the set-user, set-group and sticky bits, and drops
    // the file type.
    return stat(path.c_str(), &info) == 0 ? info.st_mode & 07777 : 0;
}

// A folder on another file system than the test's temporary folder, or empty.
std::string OtherFileSystem(const TempFolder& folder)
{
    const std::string shared = "/dev/shm";
    // A shared device id means /dev/shm is no second file system, so the cross-device tests are
    // skipped.
    if (!std::filesystem::is_directory(shared) || DeviceOf(shared) == DeviceOf(folder.Path()))
        return {};
    return shared;
}

TEST(ReplaceFileWith, RenamesOverTheTarget)
{
    TempFolder folder("zyl_replace");
    const std::string source = folder.File("new.tmp");
    const std::string target = folder.File("show.zyl");
    WriteText(source, "new");
    WriteText(target, "old");
    EXPECT_EQ(ReplaceFileWith(source.c_str(), target.c_str()), 0);
    EXPECT_EQ(ReadFileBytes(target), "new");
    EXPECT_FALSE(std::filesystem::exists(source));
}

TEST(ReplaceFileWith, ALinkStaysAndTheFileItNamesIsReplaced)
{
    TempFolder folder("zyl_replace");
    const std::string source = folder.File("new.tmp");
    const std::string real = folder.File("real.zyl");
    const std::string link = folder.File("link.zyl");
    WriteText(source, "new");
    WriteText(real, "old");
    // The link's text is relative, so it resolves against the link's folder to real.zyl.
    std::filesystem::create_symlink("real.zyl", link);
    EXPECT_EQ(ReplaceFileWith(source.c_str(), link.c_str()), 0);
    EXPECT_TRUE(std::filesystem::is_symlink(link));
    EXPECT_EQ(ReadFileBytes(real), "new");
}

TEST(ReplaceFileWith, CopiesAcrossFileSystemsThenRemovesTheSource)
{
    TempFolder folder("zyl_replace");
    const std::string shared = OtherFileSystem(folder);
    if (shared.empty())
        GTEST_SKIP() << "no second file system here";
    const TempFolder elsewhere("zyl_replace", shared);
    const std::string source = elsewhere.File("new.tmp");
    const std::string target = folder.File("show.zyl");
    WriteText(source, "across");
    WriteText(target, "old");
    // Gives the target a mode the copy must preserve.
    chmod(target.c_str(), 0600);
    EXPECT_EQ(ReplaceFileWith(source.c_str(), target.c_str()), 0);
    EXPECT_EQ(ReadFileBytes(target), "across");
    EXPECT_EQ(PermissionsOf(target), 0600u);
    EXPECT_FALSE(std::filesystem::exists(source));
}

TEST(ReplaceFileWith, KeepsTheReplacedFilesPermissions)
{
    TempFolder folder("zyl_replace");
    const std::string source = folder.File("new.tmp");
    const std::string target = folder.File("show.zyl");
    WriteText(source, "new");
    WriteText(target, "old");
    // The two modes differ, so the result shows whose permissions the renamed file ends with.
    chmod(source.c_str(), 0644);
    chmod(target.c_str(), 0600);
    EXPECT_EQ(ReplaceFileWith(source.c_str(), target.c_str()), 0);
    EXPECT_EQ(ReadFileBytes(target), "new");
    EXPECT_EQ(PermissionsOf(target), 0600u);
}

TEST(ReplaceFileWith, AFailedCopyAcrossFileSystemsLeavesTheTargetAsItWas)
{
    TempFolder folder("zyl_replace");
    const std::string shared = OtherFileSystem(folder);
    if (shared.empty())
        GTEST_SKIP() << "no second file system here";
    // A folder opens but cannot be read: the copy fails after it has begun.
    const TempFolder elsewhere("zyl_replace", shared);
    const std::string source = elsewhere.File("folder");
    std::filesystem::create_directory(source);
    const std::string target = folder.File("show.zyl");
    WriteText(target, "old");
    EXPECT_NE(ReplaceFileWith(source.c_str(), target.c_str()), 0);
    EXPECT_EQ(ReadFileBytes(target), "old");
    EXPECT_TRUE(std::filesystem::is_directory(source));
    // Only show.zyl should remain in the folder; a temporary copy beside the target would raise
    // the count.
    int entries = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder.Path()))
        ++entries;
    EXPECT_EQ(entries, 1) << "no partial copy is left beside the target";
}

TEST(ReplaceFileWith, AFailureLeavesBothFilesAsTheyWere)
{
    TempFolder folder("zyl_replace");
    const std::string target = folder.File("show.zyl");
    WriteText(target, "old");
    // A missing source gives exactly ENOENT, not just some nonzero value.
    EXPECT_EQ(ReplaceFileWith(folder.File("missing.tmp").c_str(), target.c_str()), ENOENT);
    EXPECT_EQ(ReadFileBytes(target), "old");

    // A folder in the target's place cannot be replaced by a file.
    const std::string source = folder.File("new.tmp");
    const std::string taken = folder.File("taken");
    WriteText(source, "new");
    std::filesystem::create_directory(taken);
    WriteText(taken + "/inside", "x");
    // The folder is not empty, so it cannot be replaced, and the source must still exist
    // afterwards.
    EXPECT_NE(ReplaceFileWith(source.c_str(), taken.c_str()), 0);
    EXPECT_EQ(ReadFileBytes(source), "new");
    EXPECT_EQ(ReadFileBytes(taken + "/inside"), "x");
}

} // namespace
