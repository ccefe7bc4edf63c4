// The boxes that the real ZylPlayer opens while its preview is full screen stand above the
// full-screen picture, however the picture is clicked: the about box from the picture's popup and
// the "Load failed" box of a pasted picture too large to show, both owned by the player's frame,
// which the full-screen window covers. Once a box has closed, the picture takes the mouse again:
// its popup opens.
#include "foundation/pictures/test_support/picture_fixtures.h"
#include "platform/wx/test_support/clipboard_manager_log.h"
#include "platform/wx/test_support/x_session.h"
#include "shell/wx/test_support/player_gui_fixture.h"
#include "shell/wx/test_support/player_windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr auto kStartLimit = 60s;
constexpr auto kShownLimit = 20s;
constexpr const char* kFrameTitle = "Zyl Player - show.zyl";
constexpr const char* kFullScreenTitle = "Beam Vista";
// A point of the full-screen picture that no box covers, and one for its popup.
constexpr const char* kAwayFromTheBoxes = "1200 950";
constexpr const char* kPopupPoint = "1000 800";
// One pixel wider than the widest picture the player shows.
constexpr uint32_t kTooWide = 4097;

class PlayerFullScreenBoxesGuiTest : public PlayerGuiFixture
{
  protected:
    PlayerFullScreenBoxesGuiTest()
        : PlayerGuiFixture(SharedSession<PlayerFullScreenBoxesGuiTest>(), "zyl_full_screen_boxes")
    {
    }

    void SetUpCase() override
    {
        ASSERT_EQ(session_.Run(std::string(ZYLGEN) +
                               " --seconds 60 --servers 1 --channels 1 --still-circle " + folder_ +
                               "/show.zyl >/dev/null"),
                  0);
    }

    void TearDown() override
    {
        if (clipboard_ > 0)
            session_.Stop(clipboard_);
        PlayerGuiFixture::TearDown();
    }

    // A program that holds a picture too wide to show on the clipboard, as one that copied it.
    bool OfferTooWidePicture()
    {
        const fixtures::Bytes png = fixtures::WriteUniformGreyPng(kTooWide, 8, 128);
        const std::string picture = folder_ + "/wide.png";
        std::ofstream(picture, std::ios::binary)
            .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
        const std::string log = folder_ + "/clipboard.log";
        clipboard_ = session_.Start({ZYL_CLIPBOARD_MANAGER, log, "--offer", picture});
        return clipboard_ > 0 && XSession::PollUntil(
                                     [&] {
                                         const std::vector<std::string> said = ClipboardManagerSaid(log);
                                         return std::ranges::find(said, "ready") != said.end();
                                     },
                                     kShownLimit);
    }

    XSession& session_ = display_;
    pid_t clipboard_ = -1;
};

TEST_F(PlayerFullScreenBoxesGuiTest, ABoxStaysAboveTheFullScreenPictureAndGivesItTheMouseBack)
{
    ASSERT_TRUE(OfferTooWidePicture());
    player_ = session_.Start(
        {"/usr/bin/env", "SDL_AUDIODRIVER=dummy", OwnSettings(), ZYL_PLAYER, folder_ + "/show.zyl"});
    ASSERT_TRUE(
        XSession::PollUntil([&] { return !WindowTitled(session_, kFrameTitle).empty(); }, kStartLimit));
    session_.Run("xdotool windowactivate --sync " + WindowTitled(session_, kFrameTitle) + " key alt+Return");
    ASSERT_TRUE(XSession::PollUntil([&] { return CoversTheScreen(session_, "ZylPlayer"); }, kShownLimit));
    const std::string fullScreen = WindowTitled(session_, kFullScreenTitle);
    ASSERT_FALSE(fullScreen.empty());

    const auto rightClick = [&] {
        session_.Run(std::string("xdotool mousemove --sync ") + kPopupPoint + " click 3");
        return XSession::PollUntil([&] { return PopupMenuShown(session_); }, kShownLimit);
    };
    const struct
    {
        const char* title;
        std::function<void()> open;
    } boxes[] = {
        // About is the item above Exit, the popup's last.
        {"About Zyl Player",
         [&] {
             if (rightClick())
                 session_.Run("xdotool key --delay 80 Up Up Return");
         }},
        {"Load failed", [&] { session_.Run("xdotool key ctrl+v"); }},
    };
    for (const auto& box : boxes) {
        SCOPED_TRACE(box.title);
        box.open();
        ASSERT_TRUE(
            XSession::PollUntil([&] { return !WindowTitled(session_, box.title).empty(); }, kShownLimit));
        const std::string shown = WindowTitled(session_, box.title);
        // The window manager raises what is clicked, unless a window transient for it stands above.
        session_.Run(std::string("xdotool mousemove --sync ") + kAwayFromTheBoxes + " click 1 sleep 1");
        EXPECT_TRUE(StackedAbove(session_, shown, fullScreen)) << "the box is behind the picture";
        session_.Run("xdotool windowactivate --sync " + shown + " key Return");
        ASSERT_TRUE(
            XSession::PollUntil([&] { return WindowTitled(session_, box.title).empty(); }, kShownLimit));
        EXPECT_TRUE(rightClick()) << "the picture's popup did not open after the box";
        session_.Run("xdotool key Escape");
        ASSERT_TRUE(XSession::PollUntil([&] { return !PopupMenuShown(session_); }, kShownLimit));
    }
    EXPECT_EQ(session_.Stop(player_), 0);
    player_ = -1;
}

} // namespace
