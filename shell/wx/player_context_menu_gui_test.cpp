// Every command of the real ZylPlayer's context menu, chosen from the open popup as a user chooses
// it: the popup opened by a right click on the picture, or by the skin's Menu button, then Down or
// Up to the item and Return. The player runs on after each, and Full Screen puts the preview on
// the whole screen, from where Full Screen in the full-screen picture's popup puts the frame and
// its preview back where they were. Each popup is walked in a player of its own, on two shows so
// that no item is greyed but Cut (until Paste has given background 1); the commands that close
// shows come last, and the picture's walk ends with Exit, which ends the player with status 0.
#include "platform/wx/test_support/x_session.h"
#include "shell/wx/test_support/file_chooser_leak_options.h"
#include "shell/wx/test_support/menu_keys.h"
#include "shell/wx/test_support/player_gui_fixture.h"
#include "shell/wx/test_support/player_windows.h"

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr auto kStartLimit = 60s;
constexpr auto kShownLimit = 20s;
constexpr auto kEndLimit = 30s;
constexpr const char* kFrameTitle = "Zyl Player - a.zyl (1 of 2)";
constexpr const char* kFullScreenTitle = "Beam Vista";

// A point of the picture, and the skin's Menu button, at the default 640 x 480.
constexpr int kViewX = 300;
constexpr int kViewY = 200;
constexpr int kMenuButtonX = 25;
constexpr int kMenuButtonY = 17;

// A command of the menu: the keys that choose it in the open popup, and what follows it: false
// when its effect was not seen. It leaves the player's windows as they were before the popup.
struct MenuCommand
{
    const char* name;
    std::string keys;
    std::function<bool()> after;
};

class PlayerContextMenuGuiTest : public PlayerGuiFixture
{
  protected:
    PlayerContextMenuGuiTest()
        : PlayerGuiFixture(SharedSession<PlayerContextMenuGuiTest>(), "zyl_context_menu")
    {
    }

    void SetUpCase() override
    {
        for (const char* name : {"a.zyl", "b.zyl"})
            ASSERT_EQ(session_.Run(std::string(ZYLGEN) +
                                   " --seconds 60 --servers 1 --channels 1 --still-circle " + folder_ + "/" +
                                   name + " >/dev/null"),
                      0);
    }

    // Open shows GTK's file chooser: its leaks are let be.
    bool StartPlayer()
    {
        player_ =
            session_.Start({"/usr/bin/env", "SDL_AUDIODRIVER=dummy", OwnSettings(), FileChooserLeakOptions(),
                            ZYL_PLAYER, folder_ + "/a.zyl", folder_ + "/b.zyl"});
        if (player_ <= 0 || !Shown(kFrameTitle, kStartLimit))
            return false;
        frame_ = WindowTitled(session_, kFrameTitle);
        return true;
    }
    bool Shown(const std::string& title, std::chrono::milliseconds limit = kShownLimit)
    {
        return XSession::PollUntil([&] { return !WindowTitled(session_, title).empty(); }, limit);
    }
    // Whether the player has ended; its end is kept for the test to say.
    bool Ended()
    {
        if (!end_ && player_ > 0)
            end_ = session_.WaitForExit(player_, 0ms);
        return end_.has_value();
    }
    std::string EndText() const
    {
        if (!end_)
            return "running";
        if (WIFSIGNALED(*end_))
            return "killed by signal " + std::to_string(WTERMSIG(*end_));
        return "exited with status " + std::to_string(WEXITSTATUS(*end_));
    }
    // Opens a popup by a click on a point of a window: true once it is shown.
    bool OpenPopup(const std::string& window, int x, int y, const std::string& button)
    {
        const size_t before = VisibleWindows();
        return session_.PointInto(window, x, y) && session_.Run("xdotool click " + button) == 0 &&
               XSession::PollUntil([&] { return VisibleWindows() > before; }, kShownLimit);
    }
    // Chooses an item of the open popup by its keys, then takes the pointer away: xdotool's moves
    // wait to see the pointer move, so the next popup must be opened from elsewhere.
    void Choose(const std::string& keys)
    {
        session_.Run("xdotool key --delay 60 " + keys);
        session_.Run("xdotool mousemove --sync 0 0");
    }
    // A box or chooser that the command opened, closed by a key.
    bool CloseWindowTitled(const std::string& title, const std::string& key)
    {
        if (!Shown(title))
            return false;
        session_.Run("xdotool windowactivate --sync " + WindowTitled(session_, title) + " key " + key);
        return XSession::PollUntil([&] { return WindowTitled(session_, title).empty(); }, kShownLimit);
    }
    bool FrameTitled(const std::string& title)
    {
        return XSession::PollUntil(
            [&] {
                std::string name;
                return session_.Run("xdotool getwindowname " + frame_, &name) == 0 && name == title + "\n";
            },
            kShownLimit);
    }
    // The frame's place and size on the screen and its preview's size.
    std::string Placement() const
    {
        std::string frame;
        session_.Run("xdotool getwindowgeometry --shell " + frame_ + " | grep -E '^(X|Y|WIDTH|HEIGHT)='",
                     &frame);
        const ShownWindow preview = LargestChild(session_, frame_);
        return frame + "preview " + std::to_string(preview.width) + " x " + std::to_string(preview.height);
    }
    // Full Screen chosen with the popup open: the preview covers the screen, and Full Screen in the
    // full-screen picture's popup brings the frame and the preview back to the placement they had.
    bool FullScreenAndBack(const std::string& placement)
    {
        if (!XSession::PollUntil([&] { return CoversTheScreen(session_, "ZylPlayer"); }, kShownLimit)) {
            ADD_FAILURE() << "the preview does not cover the screen";
            return false;
        }
        if (!OpenPopup(WindowTitled(session_, kFullScreenTitle), kViewX, kViewY, "3"))
            return false;
        Choose(ItemFromTop(4));
        std::string back;
        if (XSession::PollUntil(
                [&] {
                    return WindowTitled(session_, kFullScreenTitle).empty() &&
                           (back = Placement()) == placement;
                },
                kShownLimit))
            return true;
        ADD_FAILURE() << "placed at\n" << back << "\nafter\n" << placement;
        return false;
    }

    // Chooses each command from a popup of its own, opened by `open`: the player runs on after
    // each, its effect is seen and the windows are as before.
    void Walk(const std::function<bool()>& open, const std::vector<MenuCommand>& commands)
    {
        for (const MenuCommand& command : commands) {
            SCOPED_TRACE(command.name);
            const size_t before = VisibleWindows();
            ASSERT_TRUE(open()) << "no popup; the player " << (Ended() ? EndText() : "runs");
            Choose(command.keys);
            EXPECT_TRUE(command.after()) << "no effect seen";
            EXPECT_TRUE(
                XSession::PollUntil([&] { return Ended() || VisibleWindows() == before; }, kShownLimit))
                << "the windows are not as before";
            ASSERT_FALSE(Ended()) << "the player " << EndText();
        }
    }
    // The commands that leave both shows open, in an order that keeps each item's place: Paste
    // gives background 1 only after Copy, and Cut, right below Previous File, takes it away again.
    std::vector<MenuCommand> CommandsKeepingTheShows(const std::string& placement)
    {
        const auto none = [] { return true; };
        return {
            {"Infos", ItemFromTop(7), none},
            {"Display Timecode", KeySteps("Down", 8) + "Right Return", none},
            {"Play/Pause", ItemFromTop(9), none},
            {"Stop", ItemFromTop(10), none},
            {"Mute", ItemFromTop(11), none},
            {"Beginning", ItemFromTop(12), none},
            {"End", ItemFromTop(13), none},
            {"Forward", ItemFromTop(14), none},
            {"Backward", ItemFromTop(15), none},
            {"Next File", ItemFromTop(16), [this] { return FrameTitled("Zyl Player - b.zyl (2 of 2)"); }},
            {"Previous File", ItemFromTop(17), [this] { return FrameTitled(kFrameTitle); }},
            {"Copy", ItemFromBottom(6), none},
            {"Paste", ItemFromBottom(5), none},
            {"Cut", ItemFromBottom(7), none},
            {"Properties", ItemFromBottom(4),
             [this] {
                 return CloseActiveWindowByKey(session_, "Zyl Player Properties", "alt+F4", kShownLimit);
             }},
            {"Reset Properties", ItemFromBottom(3), none},
            {"About", ItemFromBottom(2), [this] { return CloseWindowTitled("About Zyl Player", "Return"); }},
            {"Open", ItemFromTop(1), [this] { return CloseWindowTitled("Open", "Escape"); }},
            {"Always On Top", ItemFromTop(5), none},
            {"Full Screen", ItemFromTop(4), [this, placement] { return FullScreenAndBack(placement); }},
        };
    }

    XSession& session_ = display_;
    std::string frame_;
    std::optional<int> end_;
};

TEST_F(PlayerContextMenuGuiTest, EveryCommandOfThePicturesPopupLeavesThePlayerRunning)
{
    ASSERT_TRUE(StartPlayer()) << "no frame titled " << kFrameTitle;
    const auto popup = [this] { return OpenPopup(frame_, kViewX, kViewY, "3"); };
    std::vector<MenuCommand> commands = CommandsKeepingTheShows(Placement());
    commands.push_back({"Caption/Frame", ItemFromTop(6), [] { return true; }});
    commands.push_back({"Close", ItemFromTop(2), [this] { return FrameTitled("Zyl Player - b.zyl"); }});
    commands.push_back({"Close All", ItemFromTop(3), [this] { return FrameTitled("Zyl Player"); }});
    Walk(popup, commands);

    ASSERT_TRUE(popup());
    Choose(ItemFromBottom(1));
    EXPECT_EQ(session_.WaitForExit(player_, kEndLimit), 0) << "Exit";
    player_ = -1;
}

// The Menu button is gone once Caption/Frame has turned the skin into the ordinary window: that
// command comes last, where no show is open and so Close and Close All above it are greyed.
TEST_F(PlayerContextMenuGuiTest, EveryCommandOfTheMenuButtonsPopupLeavesThePlayerRunning)
{
    ASSERT_TRUE(StartPlayer()) << "no frame titled " << kFrameTitle;
    const auto popup = [this] { return OpenPopup(frame_, kMenuButtonX, kMenuButtonY, "1"); };
    std::vector<MenuCommand> commands = CommandsKeepingTheShows(Placement());
    commands.push_back({"Close", ItemFromTop(2), [this] { return FrameTitled("Zyl Player - b.zyl"); }});
    commands.push_back({"Close All", ItemFromTop(3), [this] { return FrameTitled("Zyl Player"); }});
    commands.push_back({"Caption/Frame", ItemFromTop(4), [] { return true; }});
    Walk(popup, commands);

    EXPECT_EQ(session_.Stop(player_, kEndLimit), 0);
    player_ = -1;
}

} // namespace
