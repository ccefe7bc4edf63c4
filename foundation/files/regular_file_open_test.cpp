/*
 * Checks OpenRegularFile against each kind of name in a fresh temporary tree. Regular files open
 * for reading, writing and creation, while a missing name, a folder, a FIFO opened each way and a
 * device are each refused with their own errno, and no call waits for a FIFO's other end. Every
 * handle that opens must be blocking and close-on-exec, IsOpenableRegularFile must agree with
 * every case, and OpenErrorText must name the refusal and pass the system's texts through.
 */
#include "foundation/files/regular_file_open.h"

#include "foundation/files/test_support/temp_tree_fixture.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace {

using RegularFileOpenTest = TempTreeFixture;

// A FIFO without another end would hold open() for good: these calls return at once, refused.
TEST_F(RegularFileOpenTest, OnlyRegularFilesOpenAndNothingWaits)
{
    MakeFile("show.zyl", "bytes");
    std::filesystem::create_directories(Path("folder"));
    // No process holds either end of this FIFO, so a blocking open of it would never return.
    ASSERT_EQ(::mkfifo(Path("pipe").c_str(), 0600), 0);
    struct Case
    {
        std::string path;
        int flags;
        int error; // 0: opens
    };
    const Case cases[] = {
        {Path("show.zyl"), O_RDONLY, 0},
        {Path("show.zyl"), O_RDWR, 0},
        {Path("new.zyp"), O_RDWR | O_CREAT | O_TRUNC, 0},
        {Path("missing"), O_RDONLY, ENOENT},
        {Path("folder"), O_RDONLY, EISDIR},
        {Path("pipe"), O_RDONLY, kNotRegularFileError},
        {Path("pipe"), O_WRONLY, kNotRegularFileError},
        {Path("pipe"), O_RDWR | O_CREAT | O_TRUNC, kNotRegularFileError},
        {"/dev/null", O_RDONLY, kNotRegularFileError},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path + " " + std::to_string(c.flags));
        // Cleared first so that a value left by an earlier case cannot satisfy the errno check.
        errno = 0;
        const int handle = OpenRegularFile(c.path.c_str(), c.flags, 0600);
        if (c.error == 0) {
            ASSERT_GE(handle, 0) << OpenErrorText(errno);
            EXPECT_EQ(::fcntl(handle, F_GETFL) & O_NONBLOCK, 0) << "reads and writes wait as usual";
            EXPECT_NE(::fcntl(handle, F_GETFD) & FD_CLOEXEC, 0);
            ::close(handle);
        } else {
            EXPECT_EQ(handle, -1);
            EXPECT_EQ(errno, c.error);
        }
        // The same case again through the open-and-close check, which is true exactly for the
        // cases that open.
        EXPECT_EQ(IsOpenableRegularFile(c.path.c_str()), c.error == 0);
    }
}

TEST(RegularFileOpenText, NamesTheRefusalAndKeepsTheSystemsTexts)
{
    EXPECT_EQ(OpenErrorText(kNotRegularFileError), "Not a regular file!");
    EXPECT_EQ(OpenErrorText(ENOENT), "No such file or directory");
    EXPECT_EQ(OpenErrorText(EISDIR), "Is a directory");
}

} // namespace
