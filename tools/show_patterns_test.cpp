#include "tools/show_patterns.h"

#include "show/frame.h"

#include <gtest/gtest.h>

#include <memory>
#include <vector>

namespace {

// Beams only dwell: the jumps between them must be dark, or the preview draws lit lines and fog
// fans between beams that the pattern never meant.
TEST(ShowPatterns, TheJumpsBetweenStillBeamsAreDark)
{
    LPic points;
    MakePatternPoints(ShowPattern::kBeams, 0.0, 0, 60, points);
    auto frame = std::make_unique<LFrame>();
    frame->BuildFromPoints(points, 0, 30000.0f, 0, 0.5f, 0.5f, 0, 0);
    std::vector<LFrameOutPoint> out(1024);
    const int32_t n = frame->Render(out.data(), 1024, nullptr, false, false, 1.0f, 0.0f, 1.0f, 1.0f, 1);
    ASSERT_GT(n, 60);
    int32_t lit = 0;
    for (int32_t k = 1; k < n; ++k) {
        const LFrameOutPoint& p = out[size_t(k)];
        if (p.blank)
            continue;
        ++lit;
        EXPECT_EQ(p.x, out[size_t(k - 1)].x) << k;
        EXPECT_EQ(p.y, out[size_t(k - 1)].y) << k;
    }
    EXPECT_GE(lit, 50);
}

} // namespace
