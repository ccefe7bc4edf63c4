// One SIGTERM ends the real ZylPlayer with status 0 whatever loop it sits in: a popup menu (over
// the picture, from the skin's Menu button with a submenu open, in full screen), a menu of the menu
// bar, a modal box, the Open chooser (the frame waits for it to end as by Cancel), the parameter
// dialog with its file chooser over it, the slider's knob held, a drag held in the 3-D view, and
// the box that computes the fog, which ends as its Abort ends it: no noise cube is left behind.
// Each state is reached by a user's input in a player of its own, with settings of its own, on
// one display, and shown reached (the held knob and the dragged graphics by the pixels) before the
// signal; the player must end within the suite's limit.
// The Open chooser also refuses a name that does not exist, saying so in a box of its own, and
// the player never tries to open it; the signal ends both boxes.
#include "platform/core/dialog_units.h"
#include "platform/wx/test_support/x_session.h"
#include "shell/wx/test_support/file_chooser_leak_options.h"
#include "shell/wx/test_support/parameter_dialog_layout.h"
#include "shell/wx/test_support/player_gui_fixture.h"
#include "shell/wx/test_support/player_windows.h"
#include "shell/wx/test_support/skin_pictures.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>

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
// A point of the 3-D view, and how far a drag from there moves the pointer.
constexpr int kViewX = 300;
constexpr int kViewY = 200;
constexpr int kDragX = 30;
constexpr int kDragY = 20;
// How long a press and move are watched for the graphics to follow before they are tried again.
constexpr auto kDragSeenLimit = 3s;
// A pixel of the 3-D view is lit when a channel is brighter than this.
constexpr int kLitLevel = 64;
// The context menu's "Info Select", the eighth item, which opens a submenu.
constexpr int kInfoSelectDowns = 8;

class PlayerTerminationGuiTest : public PlayerGuiFixture
{
  protected:
    PlayerTerminationGuiTest()
        : PlayerGuiFixture(SharedSession<PlayerTerminationGuiTest>(), "zyl_termination")
    {
    }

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
    bool MoreWindows(size_t than, size_t more = 1)
    {
        return XSession::PollUntil([&] { return VisibleWindows() >= than + more; }, kShownLimit);
    }
    void Input(const std::string& xdotool)
    {
        session_.Run("xdotool windowactivate --sync " + frame_ + " " + xdotool);
    }
    // False when the window did not take the focus and the pointer.
    bool ClickAt(const std::string& window, int x, int y, const std::string& button)
    {
        return session_.PointInto(window, x, y) && session_.Run("xdotool " + button) == 0;
    }

    // The frame's client area as it is on the screen now.
    Picture FrameShot() { return WindowShot(session_, frame_, folder_ + "/shot.png"); }
    // Whether the knob, pressed or not, stands with its centre under x (a pixel either way).
    bool KnobShownUnder(int x)
    {
        Picture skin;
        if (!skin.Read(ZYL_SKIN_PICTURE))
            return false;
        return XSession::PollUntil(
            [&] {
                const Picture shot = FrameShot();
                for (int left = x - kKnobImage.width / 2 - 1; left <= x - kKnobImage.width / 2 + 1; ++left) {
                    const int32_t state = SkinStateShown(shot, left, kButtonsTop, skin, kKnobImage);
                    if (state >= kNormal && state < kDisabled)
                        return true;
                }
                return false;
            },
            kShownLimit);
    }

    // The middle of the lit pixels of the 3-D view, on the screen now; none lit: nothing.
    std::optional<std::pair<int, int>> LitMiddle()
    {
        WindowPixels view;
        if (!view.Grab(session_, LargestChild(session_, frame_).id, folder_ + "/view.png"))
            return std::nullopt;
        long sumX = 0;
        long sumY = 0;
        long lit = 0;
        for (int32_t y = 0; y < view.Height(); ++y)
            for (int32_t x = 0; x < view.Width(); ++x) {
                const auto [red, green, blue] = view.At(x, y);
                if (std::max({red, green, blue}) > kLitLevel) {
                    sumX += x;
                    sumY += y;
                    ++lit;
                }
            }
        if (lit == 0)
            return std::nullopt;
        return std::make_pair(static_cast<int>(sumX / lit), static_cast<int>(sumY / lit));
    }
    // Presses the left button in the 3-D view and moves the pointer on, holding the button: true
    // once the lit graphics went with the pointer, at least half its way, right and down. On a
    // busy machine a press now and then does not become a drag: it is let go and tried again.
    bool DragTheGraphicsHeld()
    {
        std::optional<std::pair<int, int>> before;
        if (!XSession::PollUntil([&] { return (before = LitMiddle()).has_value(); }, kShownLimit))
            return false;
        const auto moved = [&] {
            const std::optional<std::pair<int, int>> now = LitMiddle();
            return now && now->first - before->first >= kDragX / 2 &&
                   now->second - before->second >= kDragY / 2;
        };
        return XSession::PollUntil(
            [&] {
                session_.Run("xdotool mouseup 1");
                return ClickAt(frame_, kViewX, kViewY,
                               "mousedown 1 mousemove_relative --sync " + std::to_string(kDragX) + " " +
                                   std::to_string(kDragY)) &&
                       XSession::PollUntil(moved, kDragSeenLimit);
            },
            kShownLimit);
    }

    // `settings`: the player's own database, so that no earlier player's stored place moves it.
    // The chooser is typed into: its leaks are let be.
    bool StartPlayer(const std::string& settings = "registry.db")
    {
        player_ = session_.Start({"/usr/bin/env", "SDL_AUDIODRIVER=dummy", "XDG_CACHE_HOME=" + Cache(),
                                  OwnSettings(settings), FileChooserLeakOptions(), ZYL_PLAYER, Show()});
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
        return ClickAt(dialog_, kTrue3dFog.x, kTrue3dFog.y, "click 1") && Shown("Beam Vista");
    }

    XSession& session_ = display_;
    std::string frame_;
    std::string dialog_;
};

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
             return ClickAt(frame_, kViewX, kViewY, "click 3") && MoreWindows(before);
         }},
        {"a submenu of the Menu button's menu",
         [this] {
             const size_t before = VisibleWindows();
             if (!ClickAt(frame_, kMenuButtonX, kMenuButtonY, "click 1") || !MoreWindows(before))
                 return false;
             session_.Run("xdotool key --delay 80 --repeat " + std::to_string(kInfoSelectDowns) +
                          " Down key Right");
             return MoreWindows(before, 2);
         }},
        {"a menu of the menu bar", [this] { return OpenMenuBarMenu(); }},
        {"the About box",
         [this] {
             const size_t before = VisibleWindows();
             if (!ClickAt(frame_, kViewX, kViewY, "click 3") || !MoreWindows(before))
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
             return ClickAt(dialog_, kLoad.x, kLoad.y, "click 1") && Shown(kChooserTitle);
         }},
        {"the slider's knob held",
         [this] { return ClickAt(frame_, kTrackX, kTrackY, "mousedown 1") && KnobShownUnder(kTrackX); }},
        {"a drag held in the 3-D view", [this] { return DragTheGraphicsHeld(); }},
        {"the context menu of the full-screen picture",
         [this] {
             Input("key alt+Return");
             if (!Shown("Beam Vista"))
                 return false;
             const size_t before = VisibleWindows();
             return ClickAt(WindowTitled("Beam Vista"), kViewX, kViewY, "click 3") && MoreWindows(before);
         }},
        {"the box that computes the fog", [this] { return OpenParameterDialog() && TickTrue3dFog(); }},
    };
    for (const auto& s : states) {
        SCOPED_TRACE(s.state);
        std::error_code error;
        std::filesystem::remove_all(Cache(), error);
        ASSERT_TRUE(StartPlayer(std::string(s.state) + ".db")) << "no frame titled " << kFrameTitle;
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
    // Typed into the chooser once it holds the focus: "/" opens its name field.
    ASSERT_TRUE(session_.Activate(WindowTitled(kChooserTitle))) << "the chooser took no focus";
    // type takes the rest of its line as text: each typing is a command of its own.
    session_.Run("xdotool type --delay 50 /");
    session_.Run("xdotool key --delay 50 ctrl+a type --delay 50 '" + folder_ + "/missing.zyl'");
    session_.Run("xdotool key Return");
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
