/*
 * Checks FrameWorkArea against a table of monitor layouts and frame positions, comparing
 * rectangles by their text so that a failure shows all four coordinates of both.
 */
#include "apps/host/embedding/frame_work_area.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

namespace {

// Writes "left, top to right, bottom", so {0, 30, 1920, 1080} gives "0, 30 to 1920, 1080".
std::string Text(const UiRect& rect)
{
    return std::to_string(rect.left) + ", " + std::to_string(rect.top) + " to " + std::to_string(rect.right) +
           ", " + std::to_string(rect.bottom);
}

// A wide primary monitor with a panel along its top, and a tall one to its right: the widest
// width and the tallest height lie on different monitors.
const UiMonitor kWide{UiRect{0, 0, 1920, 1080}, UiRect{0, 30, 1920, 1080}, true};
// kTall begins at x 1920, where kWide ends. A frame from 1800 to 2400 overlaps kWide by 120 and
// kTall by 480 and is expected on kTall. One from 1500 to 2000 overlaps kWide by 420 and kTall by
// 80 and is expected on kWide.
const UiMonitor kTall{UiRect{1920, 0, 3000, 1920}, UiRect{1920, 0, 3000, 1880}, false};

TEST(FrameWorkAreaTest, IsTheWorkAreaOfTheMonitorTheFrameIsOn)
{
    // Each row gives the monitors in their order, the frame, or nullopt when it is not shown, and
    // the expected work area. Listing kTall first checks that the primary is found by its flag,
    // not by its position.
    const struct
    {
        const char* what;
        std::vector<UiMonitor> monitors;
        std::optional<UiRect> frame;
        UiRect area;
    } cases[] = {
        {"no monitor known", {}, std::nullopt, UiRect{}},
        {"one monitor, not shown yet", {kWide}, std::nullopt, kWide.workArea},
        {"one monitor, the frame on it", {kWide}, UiRect{100, 100, 500, 400}, kWide.workArea},
        {"one monitor, the frame beyond its edge", {kWide}, UiRect{1800, 900, 2400, 1300}, kWide.workArea},
        {"not shown yet: the primary", {kWide, kTall}, std::nullopt, kWide.workArea},
        {"not shown yet: the primary, listed second", {kTall, kWide}, std::nullopt, kWide.workArea},
        {"on the primary", {kWide, kTall}, UiRect{100, 100, 500, 400}, kWide.workArea},
        {"on the second", {kWide, kTall}, UiRect{2000, 100, 2400, 400}, kTall.workArea},
        {"across both, most on the second", {kWide, kTall}, UiRect{1800, 100, 2400, 400}, kTall.workArea},
        {"across both, most on the primary", {kWide, kTall}, UiRect{1500, 100, 2000, 400}, kWide.workArea},
        {"off every monitor, nearest the second",
         {kWide, kTall},
         UiRect{3100, 1500, 3400, 1700},
         kTall.workArea},
        {"off every monitor, nearest the primary",
         {kWide, kTall},
         UiRect{-500, 100, -100, 400},
         kWide.workArea},
        {"no monitor called primary: the first",
         {{kWide.rect, kWide.workArea, false}, kTall},
         std::nullopt,
         kWide.workArea},
    };
    for (const auto& c : cases) {
        // Tags every failed expectation with the row's name, so the one loop tells which case
        // broke.
        SCOPED_TRACE(c.what);
        EXPECT_EQ(Text(FrameWorkArea(c.monitors, c.frame)), Text(c.area));
    }
}

} // namespace
