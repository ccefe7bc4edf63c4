// A private display that cannot be had fails the test that asked for it, saying which program
// failed, never a test that then runs on a display without its window manager; a window manager
// that ends before it is ready gets one more session; and a session signals only the programs it
// started and has not seen end.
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
#include <fstream>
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

    // A program of the test's own by that name: a shell script with this body.
    void Script(const std::string& name, const std::string& body) const
    {
        const std::string path = folder_.File(name);
        std::ofstream(path) << "#!/bin/sh\n" << body;
        std::filesystem::permissions(path, std::filesystem::perms::owner_all);
    }
    // Where the old PATH finds a program.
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

  private:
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

// How many lines a file holds.
int LinesIn(const std::string& file)
{
    std::ifstream lines(file);
    int count = 0;
    for (std::string line; std::getline(lines, line);)
        ++count;
    return count;
}

// An openbox that notes each start as a line of the file `starts`; its first `failures` starts end
// at once, saying why on the standard error, and the later ones run the real openbox at `real`.
std::string FailingOpenbox(const std::string& starts, int failures, const std::string& real)
{
    const std::string file = "'" + starts + "'";
    const std::string count = "n=0; while read line; do n=$((n + 1)); done <" + file + "\n";
    const std::string fail = "echo 'cannot open the display' >&2; exit 1";
    return "echo started >>" + file + "\n" + count + "[ $n -gt " + std::to_string(failures) + " ] || { " +
           fail + "; }\n" + "exec '" + real + "' \"$@\"\n";
}

struct FailingWindowManagerCase
{
    // How many times openbox ends at once before it runs as it should.
    int failures;
    bool ok;
};

// openbox that cannot open its display ends at once with status 1 and says so, as it has on a busy
// machine. The session starts once more, from the server up; when that fails too, the error says
// what openbox said and how the server stood.
TEST(XSessionTest, AWindowManagerThatEndsBeforeItIsReadyGetsOneMoreSessionAndAFailureSaysWhy)
{
    const FailingWindowManagerCase cases[] = {{1, true}, {2, false}};
    for (const FailingWindowManagerCase& c : cases) {
        SCOPED_TRACE(c.failures);
        const TempFolder folder("x_session_starts");
        const std::string starts = folder.File("starts");
        const ProgramsOnly path({"Xvfb", "xprop", "grep"});
        path.Script("openbox", FailingOpenbox(starts, c.failures, path.Found("openbox")));
        const XSession session(true);
        EXPECT_EQ(LinesIn(starts), 2) << "openbox's starts";
        EXPECT_EQ(session.Ok(), c.ok) << session.Error();
        if (!c.ok) {
            for (const char* reason : {"openbox ended before it was ready (exit status 1)",
                                       "it said: cannot open the display", "Xvfb runs and its display"})
                EXPECT_NE(session.Error().find(reason), std::string::npos) << session.Error();
        }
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
