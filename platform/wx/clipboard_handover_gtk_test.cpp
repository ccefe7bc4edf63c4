// The hand-over of the clipboard to a clipboard manager (test_programs/clipboard_manager.cpp), in
// this process, against one manager a case: what the hand-over says ended it, and what the manager
// saw. The case that matters most is a manager that answers well after the limit but long before
// the toolkit's own ten seconds: a hand-over that waited for it would hold a program's end past
// the second a signal has to end it.
#include "platform/wx/clipboard_handover_gtk.h"

#include "foundation/files/test_support/temp_folder.h"
#include "platform/wx/clipboard_wx.h"
#include "platform/wx/test_support/clipboard_manager_log.h"
#include "platform/wx/test_support/x_session.h"

#include <gtest/gtest.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>
#include <wx/app.h>
#include <wx/clipbrd.h>

#include <chrono>
#include <csignal>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using namespace std::chrono_literals;

// A limit, not an expectation: a sanitized manager on a busy machine may be slow to start or to
// write.
constexpr auto kSaidLimit = 30s;
constexpr auto kPumpStep = 10ms;
// Long enough for a manager that answers at once on a busy machine.
constexpr std::chrono::milliseconds kPatientLimit = 30s;
// Far beyond the hand-over's limit and far within the toolkit's ten seconds: a limit of a few
// seconds would wait for it.
constexpr std::chrono::milliseconds kLateAnswer = 2s;

// The manager program, answering `answerAfter` after each request or never, writing its log in a
// folder of its own; it is ended when the object goes.
class ManagerProgram
{
  public:
    explicit ManagerProgram(std::optional<std::chrono::milliseconds> answerAfter)
    {
        std::vector<std::string> arguments{ZYL_CLIPBOARD_MANAGER, log_};
        if (answerAfter) {
            arguments.push_back("--answer-after");
            arguments.push_back(std::to_string(answerAfter->count()));
        }
        std::vector<char*> argv;
        for (std::string& argument : arguments)
            argv.push_back(argument.data());
        argv.push_back(nullptr);
        if (posix_spawn(&pid_, ZYL_CLIPBOARD_MANAGER, nullptr, nullptr, argv.data(), environ) != 0)
            pid_ = -1;
    }
    ~ManagerProgram()
    {
        if (pid_ > 0) {
            kill(pid_, SIGTERM);
            waitpid(pid_, nullptr, 0);
        }
    }
    ManagerProgram(const ManagerProgram&) = delete;
    ManagerProgram& operator=(const ManagerProgram&) = delete;

    // True once it owns the manager's selection.
    bool Ready() const
    {
        return pid_ > 0 && XSession::PollUntil([&] { return !Said().empty(); }, kSaidLimit) &&
               Said().front() == "ready";
    }
    // The lines of its log once there are `count`, or as they are when the limit passes. The
    // toolkit runs meanwhile, as in a program that goes on after the hand-over: what it asked of
    // the server reaches the server, and it serves the clipboard.
    std::vector<std::string> SaidLines(size_t count) const
    {
        const auto end = std::chrono::steady_clock::now() + kSaidLimit;
        while (Said().size() < count && std::chrono::steady_clock::now() < end) {
            wxTheApp->Yield(true);
            std::this_thread::sleep_for(kPumpStep);
        }
        return Said();
    }

  private:
    std::vector<std::string> Said() const { return ClipboardManagerSaid(log_); }

    TempFolder folder_{"zyl_clipboard_handover"};
    std::string log_ = folder_.File("manager.log");
    pid_t pid_ = -1;
};

// A packed DIB of 1 x 1 pixel at 24 bits.
std::vector<uint8_t> OnePixelDib()
{
    std::vector<uint8_t> dib(40 + 4, 0);
    dib[0] = 40;
    dib[4] = 1;
    dib[8] = 1;
    dib[12] = 1;
    dib[14] = 24;
    dib[20] = 4;
    return dib;
}

// Puts a picture on the clipboard, which this process then owns, or leaves it owning nothing there.
void SetClipboard(bool picture)
{
    if (!picture) {
        ASSERT_TRUE(wxTheClipboard->Open());
        wxTheClipboard->Clear();
        wxTheClipboard->Close();
        return;
    }
    WxClipboard clipboard;
    const std::vector<uint8_t> dib = OnePixelDib();
    ASSERT_TRUE(clipboard.Open());
    ASSERT_TRUE(clipboard.SetDib(dib.data(), dib.size()));
    clipboard.Close();
}

std::string Name(ClipboardHandover outcome)
{
    switch (outcome) {
    case ClipboardHandover::kNotAsked:
        return "not asked";
    case ClipboardHandover::kAnswered:
        return "answered";
    case ClipboardHandover::kGaveUp:
        return "gave up";
    }
    return "?";
}

// One test, since the clipboard and the manager's selection are the display's.
TEST(ClipboardHandoverTest, WaitsForAManagerNoLongerThanItsLimit)
{
    if (wxTheApp == nullptr)
        GTEST_SKIP() << "no display";
    const struct
    {
        const char* state;
        bool picture;
        std::optional<std::chrono::milliseconds> answerAfter;
        std::chrono::milliseconds limit;
        ClipboardHandover outcome;
        // All the manager says, up to its answer or what stands for one.
        std::vector<std::string> said;
    } cases[] = {
        {"nothing on the clipboard: no manager is asked",
         false,
         0ms,
         kClipboardHandoverLimit,
         ClipboardHandover::kNotAsked,
         {"ready"}},
        {"a manager that answers at once is served the picture while it is waited for",
         true,
         0ms,
         kPatientLimit,
         ClipboardHandover::kAnswered,
         {"ready", "asked", "kept the picture", "answered"}},
        {"a manager that answers late is not waited for",
         true,
         kLateAnswer,
         kClipboardHandoverLimit,
         ClipboardHandover::kGaveUp,
         {"ready", "asked", "requestor gone"}},
        {"a manager that never answers is not waited for",
         true,
         std::nullopt,
         kClipboardHandoverLimit,
         ClipboardHandover::kGaveUp,
         {"ready", "asked"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        SetClipboard(c.picture);
        const ManagerProgram manager(c.answerAfter);
        ASSERT_TRUE(manager.Ready()) << "the manager is not ready";

        EXPECT_EQ(Name(HandClipboardToManager(c.limit)), Name(c.outcome));
        EXPECT_EQ(manager.SaidLines(c.said.size()), c.said);
    }
}

} // namespace
