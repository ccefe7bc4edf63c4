// Keys typed into the real zylhost reach the player inside the control on its page: the player's
// view takes the focus whenever the container's window becomes active without a focus of its own
// inside. I shows the info lines at the top of the picture, in red.
#include "apps/host/wx/test_support/zylhost_fixture.h"
#include "shell/wx/test_support/player_windows.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using namespace zylhost_test;

constexpr int kObjectWidth = 320;
constexpr int kObjectHeight = 240;
// The info line's place at the top left of the picture, and how many red pixels its text makes at
// least.
constexpr int kInfoLineWidth = 200;
constexpr int kInfoLineHeight = 22;
constexpr int kInfoLineRedPixels = 20;

class ZylhostKeysGuiTest : public ZylhostFixture
{
  protected:
    // Red text in the info line's place of the player's picture.
    bool InfoLinesShown(const std::string& frame)
    {
        const ShownWindow preview = LargestChild(session_, frame);
        WindowPixels pixels;
        if (preview.width == 0 || !pixels.Grab(session_, preview.id, (folder_ / "preview.png").string()))
            return false;
        int red = 0;
        for (int y = 0; y < kInfoLineHeight; ++y)
            for (int x = 0; x < kInfoLineWidth; ++x) {
                const auto [r, g, b] = pixels.At(x, y);
                red += r > 150 && g < 100 && b < 100 ? 1 : 0;
            }
        return red >= kInfoLineRedPixels;
    }
};

TEST_F(ZylhostKeysGuiTest, IOverTheContainerShowsThePlayersInfoLines)
{
    ASSERT_EQ(session_.Run(std::string(ZYLGEN) + " --seconds 60 --servers 1 --channels 1 --still-circle '" +
                           (folder_ / "show.zyl").string() + "' >/dev/null"),
              0);
    WritePage("<object classid=\"clsid:E51706C2-4EF4-4F68-A71F-FADF92E5E39D\" width=\"" +
              std::to_string(kObjectWidth) + "\" height=\"" + std::to_string(kObjectHeight) +
              "\">\n"
              "  <param name=\"Src\" value=\"show.zyl\">\n"
              "</object>\n");
    StartHost();
    const std::string frame = WindowId("zylhost - page.html");
    ASSERT_TRUE(XSession::PollUntil([&] { return LargestChild(session_, frame).width > 0; }, 20s))
        << ChildrenText(frame);
    ASSERT_FALSE(InfoLinesShown(frame));

    session_.Run("xdotool windowactivate --sync " + frame + " key i");
    EXPECT_TRUE(XSession::PollUntil([&] { return InfoLinesShown(frame); }, 20s)) << "I shows no info lines";
    EXPECT_EQ(Ask("quit"), "ok");
    EXPECT_EQ(WaitForEnd(), 0);
}

} // namespace
