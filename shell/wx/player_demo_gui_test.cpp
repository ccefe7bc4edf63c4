// The first look: the real ZylPlayer playing the demo show (zylgen --demo) puts beams through fog
// over a dark hall within its first seconds. Beams fan up from stage scanners left and right of
// the centre and stand out as thin lines well above what lies behind them; between them a cone
// of light from the middle of the stage glows in the fog above the hall's own colour.
#include "platform/wx/test_support/x_session.h"
#include "shell/wx/test_support/player_gui_fixture.h"
#include "shell/wx/test_support/player_windows.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace {

using namespace std::chrono_literals;

constexpr const char* kFrameTitle = "Zyl Player - demo.zyl";
// Where the demo puts its beams and its cone, as shares of the preview's width and height: the
// fans cross the row above the stage on either side of the centre, the cone rises on the axis.
constexpr double kBeamRow = 0.62;
constexpr double kConeRow = 0.6;
constexpr double kConeHalfWidth = 0.03;
// A beam is a line a few pixels wide, this much brighter than the pixels a little way either side.
constexpr int kBeamHalfWidth = 2;
constexpr int kSideFrom = 6;
constexpr int kSideTo = 9;
constexpr int kBeamContrast = 48;
constexpr int kBeamsPerFan = 2;
// The hall behind is dark but drawn; the fog stands this much above the row's middle brightness.
constexpr int kHallDrawn = 8;
constexpr int kFogAboveRow = 16;

int Brightness(const WindowPixels& pixels, int32_t x, int32_t y)
{
    const auto [r, g, b] = pixels.At(x, y);
    return std::max({r, g, b});
}

struct BeamCount
{
    int left = 0;
    int right = 0;
};

// Narrow peaks of a row that stand out from a background that is not black.
BeamCount CountBeams(const WindowPixels& pixels, int32_t y)
{
    BeamCount beams;
    const int32_t width = pixels.Width();
    for (int32_t x = kSideTo; x < width - kSideTo; ++x) {
        const int here = Brightness(pixels, x, y);
        bool peak = true;
        for (int d = -kBeamHalfWidth; d <= kBeamHalfWidth && peak; ++d)
            peak = Brightness(pixels, x + d, y) <= here;
        int side = 0;
        for (int d = kSideFrom; d <= kSideTo; ++d)
            side = std::max({side, Brightness(pixels, x - d, y), Brightness(pixels, x + d, y)});
        if (!peak || here < side + kBeamContrast || side < kHallDrawn)
            continue;
        (2 * x < width ? beams.left : beams.right) += 1;
        x += kSideFrom;
    }
    return beams;
}

// The cone's fog against the middle brightness of its row.
bool ConeGlows(const WindowPixels& pixels, std::string& why)
{
    const int32_t width = pixels.Width();
    const auto y = static_cast<int32_t>(kConeRow * pixels.Height());
    std::vector<int> row;
    for (int32_t x = 0; x < width; ++x)
        row.push_back(Brightness(pixels, x, y));
    std::nth_element(row.begin(), row.begin() + width / 2, row.end());
    const int middle = row[static_cast<size_t>(width / 2)];
    const auto half = static_cast<int32_t>(kConeHalfWidth * width);
    int sum = 0;
    for (int32_t x = width / 2 - half; x <= width / 2 + half; ++x)
        sum += Brightness(pixels, x, y);
    const int cone = sum / (2 * half + 1);
    why = "the cone " + std::to_string(cone) + " over a row of " + std::to_string(middle);
    return middle >= kHallDrawn && cone >= middle + kFogAboveRow;
}

bool BeamsThroughFog(const WindowPixels& pixels, std::string& why)
{
    const BeamCount beams = CountBeams(pixels, static_cast<int32_t>(kBeamRow * pixels.Height()));
    why = std::to_string(beams.left) + " beams on the left, " + std::to_string(beams.right) + " on the right";
    if (beams.left < kBeamsPerFan || beams.right < kBeamsPerFan)
        return false;
    return ConeGlows(pixels, why);
}

class PlayerDemoGuiTest : public PlayerGuiFixture
{
  protected:
    PlayerDemoGuiTest() : PlayerGuiFixture(SharedSession<PlayerDemoGuiTest>(), "zyl_demo") {}

    XSession& session_ = display_;
};

TEST_F(PlayerDemoGuiTest, TheDemoShowsBeamsThroughFogOverADarkHall)
{
    const std::string show = folder_ + "/demo.zyl";
    ASSERT_EQ(session_.Run(std::string(ZYLGEN) + " --demo --seconds 30 " + show), 0);
    player_ = session_.Start(
        {"/usr/bin/env", "SDL_AUDIODRIVER=dummy", "XDG_CACHE_HOME=" + folder_, ZYL_PLAYER, show});
    ASSERT_GT(player_, 0);
    ASSERT_TRUE(XSession::PollUntil([&] { return WindowsTitled(session_, kFrameTitle).size() == 1; }, 20s));
    const std::string frame = WindowsTitled(session_, kFrameTitle)[0];
    ShownWindow preview;
    ASSERT_TRUE(
        XSession::PollUntil([&] { return (preview = LargestChild(session_, frame)).width > 0; }, 10s));

    WindowPixels pixels;
    std::string why;
    const std::string file = folder_ + "/preview.png";
    EXPECT_TRUE(XSession::PollUntil(
        [&] { return pixels.Grab(session_, preview.id, file) && BeamsThroughFog(pixels, why); }, 20s))
        << why << " of a " << preview.width << " x " << preview.height << " preview";
}

} // namespace
