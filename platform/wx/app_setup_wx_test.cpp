// SIGTERM and SIGINT end a program of ours through its main loop, in order; a second one ends a
// program that the first could not end, its GUI thread being held in a call, at once and by the
// signal's own default action, as a second Ctrl+C ends common players. Each case runs a program
// of its own (test_programs/held_gui_thread.cpp): signal handlers are the process's.
#include "platform/wx/test_support/x_session.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <csignal>
#include <cstdlib>
#include <optional>
#include <ostream>
#include <string>

namespace {

using namespace std::chrono_literals;

// Generous for a program under the sanitizers on a busy machine; a program that ends ends well
// within it.
constexpr std::chrono::milliseconds kLimit = 30s;

// The program, started as a shell would start it, its standard output read here.
class HeldGuiThreadProgram
{
  public:
    explicit HeldGuiThreadProgram(const char* mode)
    {
        int fds[2];
        if (pipe2(fds, O_CLOEXEC) != 0)
            return;
        output_ = fds[0];
        posix_spawn_file_actions_t actions;
        posix_spawn_file_actions_init(&actions);
        posix_spawn_file_actions_adddup2(&actions, fds[1], STDOUT_FILENO);
        // The signals as a shell hands them on: their default actions, none blocked.
        posix_spawnattr_t attributes;
        posix_spawnattr_init(&attributes);
        sigset_t signals;
        sigemptyset(&signals);
        posix_spawnattr_setsigmask(&attributes, &signals);
        sigaddset(&signals, SIGTERM);
        sigaddset(&signals, SIGINT);
        posix_spawnattr_setsigdefault(&attributes, &signals);
        posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
        char* const argv[] = {const_cast<char*>(ZYL_HELD_GUI_THREAD), const_cast<char*>(mode), nullptr};
        if (posix_spawn(&pid_, ZYL_HELD_GUI_THREAD, &actions, &attributes, argv, environ) != 0)
            pid_ = -1;
        posix_spawnattr_destroy(&attributes);
        posix_spawn_file_actions_destroy(&actions);
        close(fds[1]);
    }
    ~HeldGuiThreadProgram()
    {
        if (pid_ > 0) {
            kill(pid_, SIGKILL);
            waitpid(pid_, nullptr, 0);
        }
        if (output_ >= 0)
            close(output_);
    }
    HeldGuiThreadProgram(const HeldGuiThreadProgram&) = delete;
    HeldGuiThreadProgram& operator=(const HeldGuiThreadProgram&) = delete;

    // True once the program has said this line, false when it ended or the limit passed first.
    bool Says(const std::string& line)
    {
        const auto deadline = std::chrono::steady_clock::now() + kLimit;
        std::string said;
        pollfd readable{output_, POLLIN, 0};
        for (;;) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(
                deadline - std::chrono::steady_clock::now());
            char c = 0;
            if (left.count() <= 0 || poll(&readable, 1, static_cast<int>(left.count())) != 1 ||
                read(output_, &c, 1) != 1)
                return false;
            if (c != '\n') {
                said += c;
                continue;
            }
            if (said == line)
                return true;
            said.clear();
        }
    }
    bool Signal(int signal) const { return pid_ > 0 && kill(pid_, signal) == 0; }
    // How the program ended, once it did within the limit.
    std::optional<int> EndStatus()
    {
        int status = 0;
        if (pid_ <= 0 ||
            !XSession::PollUntil([&] { return waitpid(pid_, &status, WNOHANG) == pid_; }, kLimit))
            return std::nullopt;
        pid_ = -1;
        return status;
    }

  private:
    pid_t pid_ = -1;
    int output_ = -1;
};

std::string EndText(int status)
{
    if (WIFSIGNALED(status))
        return "ended by signal " + std::to_string(WTERMSIG(status));
    return "exited with status " + std::to_string(WEXITSTATUS(status));
}

class OneSignalTest : public testing::TestWithParam<int>
{
};

// The first signal keeps its orderly ending: the window closes, the program exits with status 0.
TEST_P(OneSignalTest, EndsAProgramAtRestInOrder)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display";
    HeldGuiThreadProgram program("--rest");
    ASSERT_TRUE(program.Says("ready"));
    ASSERT_TRUE(program.Signal(GetParam()));
    const std::optional<int> status = program.EndStatus();
    ASSERT_TRUE(status) << "the program did not end within " << kLimit.count() << " ms";
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0) << EndText(*status);
}

INSTANTIATE_TEST_SUITE_P(EndingSignals, OneSignalTest, testing::Values(SIGTERM, SIGINT),
                         [](const testing::TestParamInfo<int>& info) {
                             return std::string(sigabbrev_np(info.param));
                         });

struct SignalPair
{
    int first;
    int second;
};

void PrintTo(const SignalPair& signals, std::ostream* out)
{
    *out << sigabbrev_np(signals.first) << " then " << sigabbrev_np(signals.second);
}

class SecondSignalTest : public testing::TestWithParam<SignalPair>
{
};

// The second is sent only once the program says it took the first.
TEST_P(SecondSignalTest, EndsAProgramWhoseGuiThreadIsHeldByItsOwnDefaultAction)
{
    if (std::getenv("DISPLAY") == nullptr)
        GTEST_SKIP() << "no display";
    const SignalPair signals = GetParam();
    HeldGuiThreadProgram program("--hold");
    ASSERT_TRUE(program.Says("held"));
    ASSERT_TRUE(program.Signal(signals.first));
    ASSERT_TRUE(program.Says("signal taken"));
    ASSERT_TRUE(program.Signal(signals.second));
    const std::optional<int> status = program.EndStatus();
    ASSERT_TRUE(status) << "the program did not end within " << kLimit.count() << " ms of the second signal";
    EXPECT_TRUE(WIFSIGNALED(*status) && WTERMSIG(*status) == signals.second) << EndText(*status);
}

INSTANTIATE_TEST_SUITE_P(EndingSignals, SecondSignalTest,
                         testing::Values(SignalPair{SIGTERM, SIGTERM}, SignalPair{SIGTERM, SIGINT},
                                         SignalPair{SIGINT, SIGTERM}, SignalPair{SIGINT, SIGINT}),
                         [](const testing::TestParamInfo<SignalPair>& info) {
                             return std::string(sigabbrev_np(info.param.first)) + "Then" +
                                    sigabbrev_np(info.param.second);
                         });

} // namespace
