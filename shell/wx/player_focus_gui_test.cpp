// The real ZylPlayer as a user meets it on a machine without a noise cache file, under a window
// manager: three shows open, About and the parameter dialog come and go, and "True 3D Fog" ticked
// in the dialog brings up the box that computes the fog. After each of them the keys still reach
// the preview through the frame: I switches the info lines on the picture, Space pauses the show
// (the skin's Play button shows Play again). In the preview's own full-screen window, the keys
// come back to that window after About.
#include "platform/core/dialog_units.h"
#include "platform/wx/test_support/x_session.h"
#include "shell/wx/test_support/player_gui_fixture.h"
#include "shell/wx/test_support/player_windows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr const char* kFrameTitle = "Zyl Player - a.zyl (1 of 3)";
constexpr const char* kAboutTitle = "About Zyl Player";
constexpr const char* kDialogTitle = "Zyl Player Properties";
constexpr const char* kFogBoxTitle = "Beam Vista";
constexpr const char* kFullScreenTitle = "Beam Vista";

// The skinned frame at its default 640 x 480: the info lines start at the view's top left, in red;
// the Play button's 40 x 40 picture, which shows Pause while the show plays.
constexpr RasterRect kInfoLine{14, 34, 314, 56};
// The same in the preview's own full-screen window.
constexpr RasterRect kFullScreenInfoLine{0, 0, 300, 22};
constexpr int32_t kPlayLeft = 98;
constexpr int32_t kPlayTop = 430;
constexpr int32_t kPlayImageX = 136;
constexpr int32_t kPlayImageY = 484;
constexpr int32_t kButtonSize = 40;

// The parameter dialog made tall enough for its Main and Fog panels: the Fog panel's top left in
// its client area, and the centre of its first item, "True 3D Fog", from the item's template
// rectangle in dialog units.
constexpr int kDialogWidth = 380;
constexpr int kDialogHeight = 900;
constexpr int kFogPanelLeft = 41;
constexpr int kFogPanelTop = 465;
const RasterRect kTrue3dFogItem = ConvertDialogToPixels({5, 5, 61, 15});

class PlayerFocusGuiTest : public PlayerGuiFixture
{
  protected:
    PlayerFocusGuiTest() : PlayerGuiFixture(SharedSession<PlayerFocusGuiTest>(), "zyl_focus") {}

    void SetUpCase() override { ASSERT_TRUE(skin_.LoadPng(ZYL_SKIN_PICTURE)) << ZYL_SKIN_PICTURE; }

    std::string MakeShow(const std::string& name)
    {
        const std::string path = folder_ + "/" + name;
        EXPECT_EQ(session_.Run(std::string(ZYLGEN) +
                               " --seconds 120 --servers 1 --channels 1 --still-circle " + path),
                  0);
        return path;
    }

    std::string WindowTitled(const std::string& wanted) const { return ::WindowTitled(session_, wanted); }
    bool Shown(const std::string& title, std::chrono::milliseconds limit = 20s)
    {
        return XSession::PollUntil([&] { return !WindowTitled(title).empty(); }, limit);
    }
    bool Gone(const std::string& title, std::chrono::milliseconds limit = 20s)
    {
        return XSession::PollUntil([&] { return WindowTitled(title).empty(); }, limit);
    }
    void KeysTo(const std::string& window, const std::string& keys)
    {
        session_.Run("xdotool windowactivate --sync " + window + " key --delay 80 " + keys);
    }

    WindowPixels Shot(const std::string& window)
    {
        WindowPixels shot;
        EXPECT_TRUE(shot.Grab(session_, window, folder_ + "/shot.png")) << "no screenshot of " << window;
        return shot;
    }
    WindowPixels FrameShot() { return Shot(frame_); }
    // Whether red text stands in the info line's place of the window (the frame's by default).
    bool InfoLinesShown(const std::string& window = {}, const RasterRect& place = kInfoLine)
    {
        const WindowPixels shot = Shot(window.empty() ? frame_ : window);
        int red = 0;
        for (int32_t y = place.top; y < place.bottom; ++y)
            for (int32_t x = place.left; x < place.right; ++x) {
                const auto [r, g, b] = shot.At(x, y);
                red += r > 150 && g < 100 && b < 100 ? 1 : 0;
            }
        return red >= kInfoLineRedPixels;
    }
    bool InfoLinesBecome(bool shown, const std::string& window = {}, const RasterRect& place = kInfoLine)
    {
        return XSession::PollUntil([&] { return InfoLinesShown(window, place) == shown; }, 20s);
    }
    // Whether the Play button shows its Play picture (normal or under the pointer), not Pause.
    bool PlayShown()
    {
        const WindowPixels shot = FrameShot();
        for (int32_t state : {0, 1}) {
            bool same = true;
            for (int32_t y = 0; y < kButtonSize && same; ++y)
                for (int32_t x = 0; x < kButtonSize && same; ++x)
                    same = shot.At(kPlayLeft + x, kPlayTop + y) ==
                           skin_.At(kPlayImageX + x, kPlayImageY + state * (kButtonSize + 4) + y);
            if (same)
                return true;
        }
        return false;
    }

    static constexpr int kInfoLineRedPixels = 20;
    XSession& session_ = display_;
    WindowPixels skin_;
    std::string frame_;
};

TEST_F(PlayerFocusGuiTest, KeysReachThePreviewAfterAboutTheParameterDialogAndTheFogBox)
{
    const std::vector<std::string> shows{MakeShow("a.zyl"), MakeShow("b.zyl"), MakeShow("c.zyl")};
    std::vector<std::string> argv{"/usr/bin/env", "SDL_AUDIODRIVER=dummy",
                                  "XDG_CACHE_HOME=" + folder_ + "/cache", ZYL_PLAYER};
    argv.insert(argv.end(), shows.begin(), shows.end());
    player_ = session_.Start(argv);
    ASSERT_GT(player_, 0);
    ASSERT_TRUE(Shown(kFrameTitle));
    frame_ = WindowTitled(kFrameTitle);
    ASSERT_FALSE(PlayShown()) << "Play shows Play while the show plays";
    ASSERT_FALSE(InfoLinesShown());

    // About from the preview's context menu (its last item but one), closed with Enter.
    session_.Run("xdotool windowactivate --sync " + frame_ + " mousemove --window " + frame_ +
                 " 200 200 click 3 sleep 1 key --delay 80 Up Up Return");
    ASSERT_TRUE(Shown(kAboutTitle));
    KeysTo(WindowTitled(kAboutTitle), "Return");
    ASSERT_TRUE(Gone(kAboutTitle));
    KeysTo(frame_, "i");
    EXPECT_TRUE(InfoLinesBecome(true)) << "I after About";

    // The parameter dialog from P, closed by its close box's key.
    KeysTo(frame_, "p");
    ASSERT_TRUE(Shown(kDialogTitle));
    KeysTo(WindowTitled(kDialogTitle), "alt+F4");
    ASSERT_TRUE(Gone(kDialogTitle));
    KeysTo(frame_, "i");
    EXPECT_TRUE(InfoLinesBecome(false)) << "I after the parameter dialog";

    // "True 3D Fog" ticked: the box computes the fog. Meanwhile the user brings the frame to the
    // front (the window manager lets a window that takes no input be active), and once the box has
    // gone by itself the keys go to the frame as it stands.
    KeysTo(frame_, "p");
    ASSERT_TRUE(Shown(kDialogTitle));
    const std::string dialog = WindowTitled(kDialogTitle);
    session_.Run("xdotool windowsize --sync " + dialog + " " + std::to_string(kDialogWidth) + " " +
                 std::to_string(kDialogHeight));
    const int x = kFogPanelLeft + (kTrue3dFogItem.left + kTrue3dFogItem.right) / 2;
    const int y = kFogPanelTop + (kTrue3dFogItem.top + kTrue3dFogItem.bottom) / 2;
    session_.Run("xdotool windowactivate --sync " + dialog + " mousemove --sync --window " + dialog + " " +
                 std::to_string(x) + " " + std::to_string(y) + " sleep 0.2 click 1");
    ASSERT_TRUE(Shown(kFogBoxTitle, 5s)) << "no fog box";
    session_.Run("xdotool windowactivate --sync " + frame_);
    // A 256-cube takes seconds, many more under the sanitizers.
    ASSERT_TRUE(Gone(kFogBoxTitle, 180s));
    session_.Run("xdotool key --delay 80 i");
    EXPECT_TRUE(InfoLinesBecome(true)) << "I after the fog box";

    // The dialog closed, the frame active again.
    KeysTo(dialog, "alt+F4");
    ASSERT_TRUE(Gone(kDialogTitle));
    KeysTo(frame_, "i");
    EXPECT_TRUE(InfoLinesBecome(false)) << "I after the dialog";
    // (Paused, the picture says so in red where the info lines stand.)
    KeysTo(frame_, "space");
    EXPECT_TRUE(XSession::PollUntil([&] { return PlayShown(); }, 20s)) << "Space after the dialog";
}

// About from the context menu of the preview's own full-screen window: once it is closed, the
// full-screen window has the keys again, without the user bringing it back.
TEST_F(PlayerFocusGuiTest, TheFullScreenPreviewTakesTheKeysBackAfterAbout)
{
    player_ = session_.Start({"/usr/bin/env", "SDL_AUDIODRIVER=dummy", ZYL_PLAYER, MakeShow("a.zyl")});
    ASSERT_GT(player_, 0);
    ASSERT_TRUE(Shown("Zyl Player - a.zyl"));
    frame_ = WindowTitled("Zyl Player - a.zyl");
    KeysTo(frame_, "alt+Return");
    ASSERT_TRUE(Shown(kFullScreenTitle));
    const std::string fullScreen = WindowTitled(kFullScreenTitle);
    ASSERT_FALSE(InfoLinesShown(fullScreen, kFullScreenInfoLine));

    session_.Run("xdotool windowactivate --sync " + fullScreen + " mousemove --window " + fullScreen +
                 " 200 200 click 3 sleep 1 key --delay 80 Up Up Return");
    ASSERT_TRUE(Shown(kAboutTitle));
    KeysTo(WindowTitled(kAboutTitle), "Return");
    ASSERT_TRUE(Gone(kAboutTitle));
    session_.Run("xdotool sleep 1 key --delay 80 i");
    EXPECT_TRUE(InfoLinesBecome(true, fullScreen, kFullScreenInfoLine)) << "I after About in full screen";
}

} // namespace
