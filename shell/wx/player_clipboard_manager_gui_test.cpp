// How the real ZylPlayer's end meets a clipboard manager
// (platform/wx/test_programs/clipboard_manager.cpp), one manager and one player a case on one
// display: a player that holds nothing on the clipboard asks no manager to keep anything; one that
// holds a copied picture gives up on a manager that does not answer before that manager could have
// answered (the toolkit alone waits ten seconds for one); a manager that answers keeps the picture
// for the programs after the player.
#include "platform/wx/test_support/clipboard_manager_log.h"
#include "platform/wx/test_support/x_session.h"
#include "shell/wx/test_support/player_gui_fixture.h"
#include "shell/wx/test_support/player_windows.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

// Limits, not expectations: a sanitized player on a busy machine may take many seconds to show
// its frame or to end.
constexpr auto kStartLimit = 60s;
constexpr auto kEndLimit = 30s;
constexpr auto kSaidLimit = 30s;
constexpr const char* kFrameTitle = "Zyl Player - show.zyl";
// A manager's answer that comes long after the player's end has given up on it, and well before
// the toolkit's own wait of ten seconds would have.
constexpr std::chrono::milliseconds kLateAnswer = 5s;

class PlayerClipboardManagerGuiTest : public PlayerGuiFixture
{
  protected:
    PlayerClipboardManagerGuiTest()
        : PlayerGuiFixture(SharedSession<PlayerClipboardManagerGuiTest>(), "zyl_clipboard_manager")
    {
    }

    void SetUpCase() override
    {
        ASSERT_EQ(session_.Run(std::string(ZYLGEN) +
                               " --seconds 20 --servers 1 --channels 1 --still-circle " + Show()),
                  0);
    }

    void TearDown() override
    {
        StopManager();
        PlayerGuiFixture::TearDown();
    }

    std::string Show() const { return folder_ + "/show.zyl"; }

    // A manager that answers `answerAfter` after each request, or never, writing to a log of its
    // own: true once it owns its selection.
    bool StartManager(const std::string& log, std::optional<std::chrono::milliseconds> answerAfter)
    {
        log_ = folder_ + "/" + log;
        std::vector<std::string> argv{ZYL_CLIPBOARD_MANAGER, log_};
        if (answerAfter) {
            argv.push_back("--answer-after");
            argv.push_back(std::to_string(answerAfter->count()));
        }
        manager_ = session_.Start(argv);
        return manager_ > 0 && XSession::PollUntil([&] { return ManagerSaid().size() == 1; }, kSaidLimit) &&
               ManagerSaid().front() == "ready";
    }
    void StopManager()
    {
        if (manager_ > 0)
            session_.Stop(manager_);
        manager_ = -1;
    }
    // The lines of the manager's log so far.
    std::vector<std::string> ManagerSaid() const { return ClipboardManagerSaid(log_); }
    // The log once it has `count` lines, or as it is when the limit passes.
    std::vector<std::string> ManagerSaidLines(size_t count) const
    {
        XSession::PollUntil([&] { return ManagerSaid().size() >= count; }, kSaidLimit);
        return ManagerSaid();
    }

    // `settings`: the player's own database, so that no earlier player's stored place moves it.
    bool StartPlayer(const std::string& settings)
    {
        player_ = session_.Start(
            {"/usr/bin/env", "SDL_AUDIODRIVER=dummy", OwnSettings(settings), ZYL_PLAYER, Show()});
        return player_ > 0 &&
               XSession::PollUntil([&] { return !WindowTitled(session_, kFrameTitle).empty(); }, kStartLimit);
    }
    // Ctrl+C in the player, then the size of the picture that another program finds on the
    // clipboard; empty when none is found.
    std::string CopyPicture() const
    {
        session_.Run("xdotool windowactivate --sync " + WindowTitled(session_, kFrameTitle) + " key ctrl+c");
        std::string size;
        XSession::PollUntil([&] { return ClipboardPictureSize(size); }, kSaidLimit);
        return size;
    }
    bool ClipboardPictureSize(std::string& size) const
    {
        return session_.Run(std::string(ZYLSHOT) + " clipboard", &size) == 0;
    }
    int StopPlayer()
    {
        const int status = session_.Stop(player_, kEndLimit);
        player_ = -1;
        return status;
    }

    XSession& session_ = display_;
    std::string log_;
    pid_t manager_ = -1;
};

TEST_F(PlayerClipboardManagerGuiTest, TheEndDoesNotWaitForAManagerThatDoesNotAnswer)
{
    const struct
    {
        const char* state;
        bool copies;
        std::optional<std::chrono::milliseconds> answerAfter;
        // All the manager says, up to its answer or what stands for one.
        std::vector<std::string> said;
    } cases[] = {
        {"nothing copied: no manager is asked", false, std::nullopt, {"ready"}},
        {"a picture copied: the asking window has gone before a late answer",
         true,
         kLateAnswer,
         {"ready", "asked", "requestor gone"}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.state);
        ASSERT_TRUE(StartManager(std::string(c.state) + ".log", c.answerAfter)) << "the manager is not ready";
        ASSERT_TRUE(StartPlayer(std::string(c.state) + ".db")) << "no frame titled " << kFrameTitle;
        if (c.copies) {
            ASSERT_FALSE(CopyPicture().empty()) << "the copy reached no other program";
        }
        EXPECT_EQ(StopPlayer(), 0);
        EXPECT_EQ(ManagerSaidLines(c.said.size()), c.said);
        StopManager();
    }
}

TEST_F(PlayerClipboardManagerGuiTest, AManagerThatAnswersKeepsTheCopiedPictureAfterTheEnd)
{
    ASSERT_TRUE(StartManager("manager.log", 0ms)) << "the manager is not ready";
    ASSERT_TRUE(StartPlayer("registry.db")) << "no frame titled " << kFrameTitle;
    const std::string copied = CopyPicture();
    ASSERT_FALSE(copied.empty()) << "the copy reached no other program";
    EXPECT_EQ(StopPlayer(), 0);
    // It takes the clipboard over once the player, which served it until its end, has gone.
    const std::vector<std::string> said{"ready", "asked", "kept the picture", "answered", "took over"};
    EXPECT_EQ(ManagerSaidLines(said.size()), said);
    std::string kept;
    EXPECT_TRUE(ClipboardPictureSize(kept));
    EXPECT_EQ(kept, copied);
}

} // namespace
