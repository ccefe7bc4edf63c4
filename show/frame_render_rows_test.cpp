// Rows of moves against the plain per-step layout: a move given as a MoveAttr that repeats the
// attribute, blank and colour in force is laid out a command at a time, step by step, so the two
// frames must give the same points, and the commands after a row see the delay line and the ramp
// the row left.
#include "show/frame.h"

#include "show/test_support/frame_test_commands.h"

#include <gtest/gtest.h>

#include <bit>
#include <limits>
#include <random>
#include <string>

using namespace frame_test;

namespace {

struct RowFrames
{
    Words rows;
    Words plain;
};

// Blocks of: a header (ramp codes, rate and colour delay), attributes and ramp modes, a row of
// moves (some shorter than the delay, some long enough to wrap the delay line), then a header with
// another delay and an attribute whose points show the delay line and the ramp the row left.
RowFrames RowsAfterRandomAttributes(uint32_t seed, int32_t blocks)
{
    std::mt19937 random(seed);
    const auto pick = [&](uint32_t n) { return uint32_t(random() % n); };
    RowFrames frames;
    const auto both = [&](const Words& w) {
        frames.rows.insert(frames.rows.end(), w.begin(), w.end());
        frames.plain.insert(frames.plain.end(), w.begin(), w.end());
    };
    // Ramp codes from immediate to the slowest, whose steps at a high rate never reach the end
    // of the ramp within a row.
    const uint32_t rampCodes[] = {0, 1, 2, 7, 40, 254, 255};
    const auto rampCode = [&] { return pick(4) == 0 ? pick(256) : rampCodes[pick(std::size(rampCodes))]; };
    // The attribute, blank and colour in force, which the plain moves repeat.
    uint32_t attribute = 0;
    bool blank = true;
    uint32_t color = 0;
    const auto attr = [&](uint32_t points) {
        attribute = pick(64);
        blank = pick(2) == 0;
        color = random() & 0xFFFFFF;
        both(Attr(points, attribute, blank, color));
    };
    for (int32_t b = 0; b < blocks; ++b) {
        both(Header(rampCode(), rampCode(), RateWord(1000 + pick(90000)), pick(3), pick(3), pick(64)));
        for (uint32_t n = pick(4); n > 0; --n) {
            if (pick(3) == 0)
                both(Ramp(pick(2) == 0));
            else
                attr(pick(80));
        }
        const uint32_t moves = pick(3) == 0 ? 1 + pick(8) : 1 + pick(120);
        for (uint32_t m = 0; m < moves; ++m) {
            const int32_t x = int32_t(pick(65536)) - 32768;
            const int32_t y = int32_t(pick(65536)) - 32768;
            const Words move = Move(x, y);
            const Words moveAttr = MoveAttr(x, y, attribute, blank, color);
            frames.rows.insert(frames.rows.end(), move.begin(), move.end());
            frames.plain.insert(frames.plain.end(), moveAttr.begin(), moveAttr.end());
        }
        if (pick(2) == 0)
            both(Header(rampCode(), rampCode(), RateWord(1000 + pick(90000)), 0, 0, pick(64)));
        attr(1 + pick(70));
    }
    return frames;
}

std::vector<LFrameOutPoint> RenderFrame(const Words& words, const LFrameRenderSettings& s, LFrameStats& stats)
{
    constexpr int32_t kCapacity = 1 << 20;
    std::vector<LFrameOutPoint> out(kCapacity);
    const int32_t n =
        MakeFrame(words)->Render(out.data(), kCapacity, &stats, s.simulate, s.simulatePosition, s.freqFactor,
                                 s.colorDelayFactor, s.springFactor, s.dampingFactor, s.oversampling);
    out.resize(size_t(n));
    return out;
}

// Every field, bit for bit, with the first difference spelled out.
std::string FirstDifference(const std::vector<LFrameOutPoint>& got,
                            const std::vector<LFrameOutPoint>& expected)
{
    if (got.size() != expected.size())
        return "point counts " + std::to_string(got.size()) + " and " + std::to_string(expected.size());
    for (size_t i = 0; i < got.size(); ++i) {
        const LFrameOutPoint& a = got[i];
        const LFrameOutPoint& b = expected[i];
        const bool same = a.channel == b.channel && a.subChannel == b.subChannel && a.x == b.x &&
                          a.y == b.y && a.blank == b.blank && a.red == b.red && a.green == b.green &&
                          a.blue == b.blue &&
                          std::bit_cast<uint32_t>(a.shutterRamp) == std::bit_cast<uint32_t>(b.shutterRamp) &&
                          std::bit_cast<uint32_t>(a.beamRamp) == std::bit_cast<uint32_t>(b.beamRamp) &&
                          std::bit_cast<uint32_t>(a.speed) == std::bit_cast<uint32_t>(b.speed);
        if (!same)
            return "point " + std::to_string(i) + ": blank " + std::to_string(a.blank) + " / " +
                   std::to_string(b.blank) + ", red " + std::to_string(a.red) + " / " +
                   std::to_string(b.red) + ", beam ramp " + std::to_string(a.beamRamp) + " / " +
                   std::to_string(b.beamRamp);
    }
    return "";
}

} // namespace

TEST(FrameRenderRows, RowsOfMovesGiveThePointsAndLeaveTheStateOfPlainSteps)
{
    const auto settings = [](int32_t oversampling, float colorDelayFactor, float freqFactor) {
        LFrameRenderSettings s;
        s.oversampling = oversampling;
        s.colorDelayFactor = colorDelayFactor;
        s.freqFactor = freqFactor;
        return s;
    };
    const struct
    {
        const char* name;
        LFrameRenderSettings settings;
    } modes[] = {
        // One step a point and a delay factor of 1: the delay code is the delay, 0 to 63.
        {"delay in steps", settings(1, 1.0f, 1.0f)},
        {"preview defaults", LFrameRenderSettings()},
        {"16 steps", settings(16, 0.85f, 1.0f)},
        {"no time step", settings(4, 0.85f, 0.0f)},
        {"NaN time step", settings(4, 0.85f, std::numeric_limits<float>::quiet_NaN())},
    };
    for (const auto& mode : modes) {
        for (uint32_t seed = 1; seed <= 12; ++seed) {
            const RowFrames frames = RowsAfterRandomAttributes(seed, 40);
            LFrameStats rowStats;
            LFrameStats plainStats;
            const auto got = RenderFrame(frames.rows, mode.settings, rowStats);
            const auto expected = RenderFrame(frames.plain, mode.settings, plainStats);
            EXPECT_EQ(FirstDifference(got, expected), "") << mode.name << " seed " << seed;
            EXPECT_EQ(std::bit_cast<uint32_t>(rowStats.averageSpeed),
                      std::bit_cast<uint32_t>(plainStats.averageSpeed))
                << mode.name << " seed " << seed;
            EXPECT_EQ(rowStats.lastTime, plainStats.lastTime) << mode.name << " seed " << seed;
        }
    }
}
