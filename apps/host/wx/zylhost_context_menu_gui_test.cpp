// Every command of the control's context menu in the real zylhost, chosen from the open popup as a
// user chooses it: a right click on the player, then Down or Up to the item and Return. The
// container runs on after each, and Full Screen puts the player on the whole screen, from where
// Full Screen in the full-screen picture's popup puts it back where it was. Close, which empties
// the control's Url, comes last.
#include "apps/host/wx/test_support/zylhost_fixture.h"
#include "shell/wx/test_support/menu_keys.h"
#include "shell/wx/test_support/player_windows.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace zylhost_test;

constexpr const char* kFrameTitle = "zylhost - page.html";
// A point of the player, and one of the screen, which the full-screen player covers.
constexpr int kPlayerX = 100;
constexpr int kPlayerY = 100;
constexpr int kScreenX = 300;
constexpr int kScreenY = 300;

class ZylhostContextMenuGuiTest : public ZylhostFixture
{
  protected:
    void SetUpCase() override
    {
        ASSERT_EQ(session_.Run(std::string(ZYLGEN) +
                               " --seconds 60 --servers 1 --channels 1 --still-circle --form streamable '" +
                               (folder_ / "show.zyl").string() + "' >/dev/null"),
                  0);
        WritePage(
            "<object classid=\"clsid:E51706C2-4EF4-4F68-A71F-FADF92E5E39D\" width=\"320\" height=\"240\">\n"
            "  <param name=\"Src\" value=\"show.zyl\">\n</object>\n");
    }

    // Opens the player's popup by a right click where `pointThere` put the pointer: true once the
    // popup is shown.
    bool PopupOpens(const std::function<bool()>& pointThere)
    {
        const size_t before = VisibleWindows();
        return pointThere() && session_.Run("xdotool click 3") == 0 &&
               XSession::PollUntil([&] { return VisibleWindows() > before; }, 10s);
    }
    bool OpenPopup()
    {
        return PopupOpens([this] { return session_.PointInto(WindowId(kFrameTitle), kPlayerX, kPlayerY); });
    }
    // Chooses an item of the open popup by its keys, then takes the pointer away: xdotool's moves
    // wait to see the pointer move, so the next popup must be opened from elsewhere.
    void Choose(const std::string& keys)
    {
        session_.Run("xdotool key --delay 60 " + keys);
        session_.Run("xdotool mousemove --sync 0 0");
    }
    bool CloseWindowTitled(const std::string& title, const std::string& key)
    {
        if (!XSession::PollUntil([&] { return !WindowId(title).empty(); }, 20s))
            return false;
        session_.Run("xdotool windowactivate --sync " + WindowId(title) + " key " + key);
        return XSession::PollUntil([&] { return WindowId(title).empty(); }, 20s);
    }
    bool Ended() const { return EndsWithin(0ms); }
    // The container's place and size on the screen and its player's preview's size.
    std::string Placement() const
    {
        const std::string frame = WindowId(kFrameTitle);
        const WindowPlace place = PlaceOf(frame);
        const ShownWindow preview = LargestChild(session_, frame);
        return std::to_string(place.x) + "," + std::to_string(place.y) + " " + std::to_string(place.width) +
               " x " + std::to_string(place.height) + ", preview " + std::to_string(preview.width) + " x " +
               std::to_string(preview.height);
    }
    // Full Screen chosen with the popup open: the player covers the screen, and Full Screen in the
    // full-screen picture's popup brings it back to the placement it had.
    bool FullScreenAndBack(const std::string& placement)
    {
        if (!XSession::PollUntil([&] { return CoversTheScreen(); }, 10s)) {
            ADD_FAILURE() << "the player does not cover the screen";
            return false;
        }
        const std::string point = std::to_string(kScreenX) + " " + std::to_string(kScreenY);
        if (!PopupOpens([&] { return session_.Run("xdotool mousemove --sync " + point) == 0; }))
            return false;
        Choose(ItemFromTop(4));
        std::string back;
        if (XSession::PollUntil([&] { return !CoversTheScreen() && (back = Placement()) == placement; }, 10s))
            return true;
        ADD_FAILURE() << "placed at " << back << " after " << placement;
        return false;
    }
};

TEST_F(ZylhostContextMenuGuiTest, EveryCommandOfTheControlsPopupLeavesTheContainerRunning)
{
    StartHost();
    ASSERT_TRUE(XSession::PollUntil([&] { return Number("Loaded") == 100; }, 20s));
    const std::string placement = Placement();
    const auto none = [] { return true; };
    const auto loaded = [this] { return XSession::PollUntil([&] { return Number("Loaded") == 100; }, 20s); };
    const struct
    {
        const char* name;
        std::string keys;
        std::function<bool()> after;
    } commands[] = {
        {"Infos", ItemFromTop(5), none},
        {"Display Timecode", KeySteps("Down", 6) + "Right Return", none},
        {"Play/Pause", ItemFromTop(7), none},
        {"Stop", ItemFromTop(8), none},
        {"Mute", ItemFromTop(9), none},
        {"Beginning", ItemFromTop(10), none},
        {"End", ItemFromTop(11), none},
        {"Forward", ItemFromTop(12), none},
        {"Backward", ItemFromTop(13), none},
        {"Properties", ItemFromBottom(3),
         [this] { return CloseActiveWindowByKey(session_, "Zyl Player ActiveX Properties", "alt+F4", 20s); }},
        {"Reset Properties", ItemFromBottom(2), none},
        {"About", ItemFromBottom(1), [this] { return CloseWindowTitled("About Zyl Player", "Escape"); }},
        {"Stop Loading", ItemFromTop(2), loaded},
        {"Reload", ItemFromTop(1), loaded},
        {"Full Screen", ItemFromTop(4), [this, &placement] { return FullScreenAndBack(placement); }},
        {"Close", ItemFromTop(3), [this] { return Ask("get Url") == "ok "; }},
    };
    for (const auto& command : commands) {
        SCOPED_TRACE(command.name);
        const size_t before = VisibleWindows();
        ASSERT_TRUE(OpenPopup()) << "no popup; " << HostState();
        Choose(command.keys);
        EXPECT_TRUE(command.after()) << "no effect seen";
        EXPECT_TRUE(XSession::PollUntil([&] { return Ended() || VisibleWindows() == before; }, 20s))
            << "the windows are not as before";
        ASSERT_FALSE(Ended()) << HostState();
    }
    EXPECT_EQ(Ask("quit"), "ok");
    EXPECT_EQ(WaitForEnd(), 0);
}

} // namespace
