// One SIGTERM ends the real ZylPlayer with status 0 whatever loop it sits in: a popup menu (over
// the picture, from the skin's Menu button with a submenu open, in full screen), a menu of the menu
// bar, a modal box, the Open chooser (the frame waits for it to end as by Cancel), the parameter
// dialog with its file chooser over it, the slider's knob held, a drag held in the 3-D view, and
// the box that computes the fog, which ends as its Abort ends it: no noise cube is left behind.
// Each state is reached by a user's input in a player of its own on one display; the player must
// end within the suite's limit.
// The Open chooser also refuses a name that does not exist, saying so in a box of its own, and
// the player never tries to open it; the signal ends both boxes.
#include "platform/core/dialog_units.h"
#include "platform/wx/test_support/x_session.h"
#include "shell/wx/test_support/parameter_dialog_layout.h"
#include "shell/wx/test_support/player_gui_fixture.h"
#include "shell/wx/test_support/player_windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <string>

namespace {

using namespace std::chrono_literals;

constexpr auto kStartLimit = 60s;
constexpr auto kEndLimit = 30s;
constexpr auto kShownLimit = 20s;
constexpr const char* kFrameTitle = "Zyl Player - show.zyl";
constexpr const char* kChooserTitle = "Open";
// The chooser's own word that a name is not there, and the player's box for a show it could not
// open.
constexpr const char* kRefusalTitle = "Error";
constexpr const char* kOpenFailedTitle = "OpenZyl failed!";

// Where the skin puts its Menu button and the slider's track at the default 640 x 480.
constexpr int kMenuButtonX = 25;
constexpr int kMenuButtonY = 17;
constexpr int kTrackX = 400;
constexpr int kTrackY = 450;
// The context menu's "Info Select", the eighth item, which opens a submenu.
constexpr int kInfoSelectDowns = 8;

class PlayerTerminationGuiTest : public PlayerGuiFixture
{
  protected:
    PlayerTerminationGuiTest() : PlayerGuiFixture(session_, "zyl_termination") {}

    void SetUpCase() override
    {
        ASSERT_EQ(session_.Run(std::string(ZYLGEN) +
                               " --seconds 120 --servers 1 --channels 1 --still-circle " + Show()),
                  0);
    }

    std::string Show() const { return folder_ + "/show.zyl"; }
    std::string Cache() const { return folder_ + "/cache"; }
    std::string WindowTitled(const std::string& title) const { return ::WindowTitled(session_, title); }
    bool Shown(const std::string& title)
    {
        return XSession::PollUntil([&] { return !WindowTitled(title).empty(); }, kShownLimit);
    }
    // The player's windows on the screen: a menu is one of its own, a submenu another.
    size_t VisibleWindows() const
    {
        std::string ids;
        session_.Run("xdotool search --onlyvisible --class ZylPlayer", &ids);
        return static_cast<size_t>(std::count(ids.begin(), ids.end(), '\n'));
    }
    bool MoreWindows(size_t than, size_t more = 1)
    {
        return XSession::PollUntil([&] { return VisibleWindows() >= than + more; }, kShownLimit);
    }
    void Input(const std::string& xdotool)
    {
        session_.Run("xdotool windowactivate --sync " + frame_ + " " + xdotool);
    }
    void ClickAt(const std::string& window, int x, int y, const std::string& button)
    {
        session_.Run("xdotool windowactivate --sync " + window + " mousemove --sync --window " + window +
                     " " + std::to_string(x) + " " + std::to_string(y) + " sleep 0.2 " + button);
    }

    bool StartPlayer()
    {
        player_ = session_.Start(
            {"/usr/bin/env", "SDL_AUDIODRIVER=dummy", "XDG_CACHE_HOME=" + Cache(), ZYL_PLAYER, Show()});
        if (player_ <= 0 ||
            !XSession::PollUntil([&] { return !WindowTitled(kFrameTitle).empty(); }, kStartLimit))
            return false;
        frame_ = WindowTitled(kFrameTitle);
        return true;
    }

    // The skin has no menu bar: Ctrl+M turns it into the ordinary window, which has one once its
    // shape is gone; F10 opens its first menu, tried again while the bar is not there yet.
    bool OpenMenuBarMenu()
    {
        Input("key ctrl+m");
        std::string corner;
        if (!XSession::PollUntil(
                [&] {
                    return session_.Run(std::string(ZYLSHOT) + " inshape 0 0 " + frame_, &corner) == 0 &&
                           corner == "in\n";
                },
                kShownLimit))
            return false;
        const size_t before = VisibleWindows();
        return XSession::PollUntil(
            [&] {
                Input("key Escape key F10");
                return XSession::PollUntil([&] { return VisibleWindows() > before; }, 2s);
            },
            kShownLimit);
    }

    bool OpenParameterDialog()
    {
        Input("key p");
        if (!Shown("Zyl Player Properties"))
            return false;
        dialog_ = WindowTitled("Zyl Player Properties");
        return true;
    }

    // "True 3D Fog" ticked on the Fog panel of the dialog made tall enough to show it.
    bool TickTrue3dFog()
    {
        session_.Run("xdotool windowsize --sync " + dialog_ + " " + std::to_string(kFogDialogSize.x) + " " +
                     std::to_string(kFogDialogSize.y));
        ClickAt(dialog_, kTrue3dFog.x, kTrue3dFog.y, "click 1");
        return Shown("Beam Vista");
    }

    static XSession session_;
    std::string frame_;
    std::string dialog_;
};

XSession PlayerTerminationGuiTest::session_(true);

TEST_F(PlayerTerminationGuiTest, OneTerminationEndsTheProgramInEveryLoopItCanSitIn)
{
    const struct
    {
        const char* state;
        std::function<bool()> reach;
    } states[] = {
        {"the picture's context menu",
         [this] {
             const size_t before = VisibleWindows();
             ClickAt(frame_, 300, 200, "click 3");
             return MoreWindows(before);
         }},
        {"a submenu of the Menu button's menu",
         [this] {
             const size_t before = VisibleWindows();
             ClickAt(frame_, kMenuButtonX, kMenuButtonY, "click 1");
             if (!MoreWindows(before))
                 return false;
             session_.Run("xdotool key --delay 80 --repeat " + std::to_string(kInfoSelectDowns) +
                          " Down key Right");
             return MoreWindows(before, 2);
         }},
        {"a menu of the menu bar", [this] { return OpenMenuBarMenu(); }},
        {"the About box",
         [this] {
             const size_t before = VisibleWindows();
             ClickAt(frame_, 300, 200, "click 3");
             if (!MoreWindows(before))
                 return false;
             session_.Run("xdotool key --delay 80 Up Up Return");
             return Shown("About Zyl Player");
         }},
        {"the Open chooser, which the frame waits for",
         [this] {
             Input("key ctrl+o");
             return Shown(kChooserTitle);
         }},
        {"the parameter dialog's Load chooser",
         [this] {
             if (!OpenParameterDialog())
                 return false;
             ClickAt(dialog_, kLoad.x, kLoad.y, "click 1");
             return Shown(kChooserTitle);
         }},
        {"the slider's knob held",
         [this] {
             ClickAt(frame_, kTrackX, kTrackY, "mousedown 1");
             return true;
         }},
        {"a drag held in the 3-D view",
         [this] {
             ClickAt(frame_, 300, 200, "mousedown 1 sleep 0.2 mousemove_relative --sync 30 20");
             return true;
         }},
        {"the context menu of the full-screen picture",
         [this] {
             Input("key alt+Return");
             if (!Shown("Beam Vista"))
                 return false;
             const size_t before = VisibleWindows();
             ClickAt(WindowTitled("Beam Vista"), 300, 200, "click 3");
             return MoreWindows(before);
         }},
        {"the box that computes the fog", [this] { return OpenParameterDialog() && TickTrue3dFog(); }},
    };
    for (const auto& s : states) {
        SCOPED_TRACE(s.state);
        std::error_code error;
        std::filesystem::remove_all(Cache(), error);
        ASSERT_TRUE(StartPlayer()) << "no frame titled " << kFrameTitle;
        EXPECT_TRUE(s.reach()) << "not reached";
        EXPECT_EQ(session_.Stop(player_, kEndLimit), 0);
        player_ = -1;
        // A button held for the state is let go for the next.
        session_.Run("xdotool mouseup 1");
        // An aborted fog computation writes no cube, nor any part of one.
        EXPECT_FALSE(std::filesystem::exists(Cache() + "/Velquon/Beamvista", error) &&
                     !std::filesystem::is_empty(Cache() + "/Velquon/Beamvista", error));
    }
}

TEST_F(PlayerTerminationGuiTest, TheOpenChooserRefusesANameThatDoesNotExist)
{
    ASSERT_TRUE(StartPlayer()) << "no frame titled " << kFrameTitle;
    Input("key ctrl+o");
    ASSERT_TRUE(Shown(kChooserTitle));
    // The chooser's name field needs the focus, which it takes a moment after it appears.
    session_.Run("xdotool windowactivate --sync " + WindowTitled(kChooserTitle) +
                 " sleep 1 type --delay 50 /");
    session_.Run("xdotool sleep 0.5 key --delay 50 ctrl+a type --delay 50 '" + folder_ + "/missing.zyl'");
    session_.Run("xdotool sleep 0.5 key Return");
    ASSERT_TRUE(XSession::PollUntil(
        [&] { return !WindowTitled(kRefusalTitle).empty() || !WindowTitled(kOpenFailedTitle).empty(); },
        kShownLimit));
    EXPECT_TRUE(WindowTitled(kOpenFailedTitle).empty()) << "the player tried to open the name";
    EXPECT_FALSE(WindowTitled(kRefusalTitle).empty()) << "the chooser did not say why";
    EXPECT_FALSE(WindowTitled(kChooserTitle).empty()) << "the chooser went";
    EXPECT_EQ(session_.Stop(player_, kEndLimit), 0);
    player_ = -1;
}

} // namespace
