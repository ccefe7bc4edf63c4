// A private display that cannot be had fails the test that asked for it, saying which program
// failed, never a test that then runs on a display without its window manager; and a session
// signals only the programs it started and has not seen end.
#include "platform/wx/test_support/x_session.h"

#include "foundation/files/test_support/temp_folder.h"

#include <gtest/gtest.h>
#include <signal.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace {

// PATH as it is now; none when it is not set.
std::optional<std::string> CurrentPath()
{
    const char* path = std::getenv("PATH");
    return path ? std::optional<std::string>(path) : std::nullopt;
}

// While it lives, PATH finds only these programs, where the old PATH found them.
class ProgramsOnly
{
  public:
    explicit ProgramsOnly(const std::vector<std::string>& programs) : oldPath_(CurrentPath())
    {
        for (const std::string& program : programs)
            std::filesystem::create_symlink(Found(program), folder_.File(program));
        setenv("PATH", folder_.Path().c_str(), 1);
    }
    ~ProgramsOnly()
    {
        if (oldPath_)
            setenv("PATH", oldPath_->c_str(), 1);
        else
            unsetenv("PATH");
    }
    ProgramsOnly(const ProgramsOnly&) = delete;
    ProgramsOnly& operator=(const ProgramsOnly&) = delete;

  private:
    std::string Found(const std::string& program) const
    {
        std::istringstream folders(oldPath_.value_or(""));
        std::string folder;
        while (std::getline(folders, folder, ':')) {
            const std::string path = folder + "/" + program;
            if (access(path.c_str(), X_OK) == 0)
                return path;
        }
        ADD_FAILURE() << program << " is not on PATH";
        return program;
    }

    const std::optional<std::string> oldPath_;
    const TempFolder folder_{"x_session_path"};
};

struct MissingProgramCase
{
    const char* missing;
    bool windowManager;
};

TEST(XSessionTest, ASessionWhoseServerOrWindowManagerCannotStartIsNotOkAndSaysWhich)
{
    const MissingProgramCase cases[] = {{"Xvfb", false}, {"openbox", true}};
    for (const MissingProgramCase& c : cases) {
        std::vector<std::string> programs = {"Xvfb", "openbox", "xprop", "grep"};
        std::erase(programs, c.missing);
        const ProgramsOnly path(programs);
        const XSession session(c.windowManager);
        EXPECT_FALSE(session.Ok()) << c.missing;
        EXPECT_NE(session.Error().find(c.missing), std::string::npos) << session.Error();
    }
}

// A program of the test's own, never started through a session.
pid_t StartOwnSleeper()
{
    char program[] = "sleep";
    char seconds[] = "600";
    char* argv[] = {program, seconds, nullptr};
    pid_t pid = -1;
    return posix_spawnp(&pid, program, nullptr, nullptr, argv, environ) == 0 ? pid : -1;
}

// An id the session does not hold may by then be another process's (a test reaped its program
// itself, and the id went to someone else): Stop leaves it alone. A program of the test's own
// stands for that process, since it is one the test can look after and end itself.
TEST(XSessionTest, StopSignalsNoProgramTheSessionDoesNotHold)
{
    XSession session(false);
    ASSERT_TRUE(session.Ok()) << session.Error();
    const pid_t own = StartOwnSleeper();
    ASSERT_GT(own, 0);
    EXPECT_EQ(session.Stop(own, std::chrono::milliseconds(500)), -1);
    // Not yet collected, the id is still the test's own: only then may the test end it.
    const pid_t collected = waitpid(own, nullptr, WNOHANG);
    EXPECT_EQ(collected, 0) << "Stop signalled, or collected, a program the session never started";
    if (collected == 0) {
        kill(own, SIGKILL);
        waitpid(own, nullptr, 0);
    }
}

} // namespace
