/*
 * Tests that LFrame turns command words into output points and statistics as expected. Each test
 * builds words with the frame_test helpers, makes a frame with MakeFrame and renders it through
 * the local Render helper or LFrame::RenderAll. The early tests check counts, positions, colours,
 * ramps, speeds and statistics against hand-worked values. Later tests draw random command streams
 * from fixed seeds with ScannerWorkout or MovesAndMovesOneByOne and hash the points with
 * PointsDigest. The hashes are compared with fixed digests, with single-frame renders of the same
 * words, and across two spellings of the same moves.
 */
#include "show/frame.h"

#include "show/channel_frame_cache.h"
#include "show/test_support/frame_test_commands.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <random>

using namespace frame_test;

namespace {

// The tests expect this colour to come out as red 0xFF once the beam is lit.
const uint32_t kRed = 0xFF0000;
// The worked numbers of the spring and ramp tests assume the 30,000 rate.
const uint32_t k30000 = RateWord(30000);
const uint32_t k10000 = RateWord(10000);

using RenderPars = LFrameRenderSettings;

// With both switches off, a point is written once however large the oversampling is: Attr(3) gives
// 3 points here and 12 with the defaults. A move lands exactly on its target with a speed of 1.
RenderPars Plain()
{
    RenderPars p;
    p.simulate = false;
    p.simulatePosition = false;
    return p;
}

// Sizes the buffer to the capacity, renders into it and trims it to the returned count, so size()
// is the number of points written. Statistics are optional, and 4096 points is enough for the
// hand-worked tests.
std::vector<LFrameOutPoint> Render(const Words& words, const RenderPars& p, LFrameStats* stats = nullptr,
                                   int32_t capacity = 4096)
{
    // Render writes through a raw pointer and stops at the capacity, so the buffer must hold that
    // many points beforehand.
    std::vector<LFrameOutPoint> out(static_cast<size_t>(capacity));
    const int32_t n =
        MakeFrame(words)->Render(out.data(), capacity, stats, p.simulate, p.simulatePosition, p.freqFactor,
                                 p.colorDelayFactor, p.springFactor, p.dampingFactor, p.oversampling);
    out.resize(size_t(n));
    return out;
}

} // namespace

// Time and header words fill the statistics even though no point is written. Channel 3 and
// sub-channel 9 each set a single bit, and the average speed is exactly 1 when nothing moved.
TEST(FrameRender, HeadersAloneGiveNoPointsButStatistics)
{
    LFrameStats stats;
    EXPECT_TRUE(Render(Join({Time(100), Header(0, 0, k30000, 3, 9, 0)}), RenderPars(), &stats).empty());
    EXPECT_EQ(stats.timeSeen, 1);
    EXPECT_EQ(stats.firstTime, 4800);
    EXPECT_EQ(stats.channelMask, 1u << 3);
    EXPECT_EQ(stats.subChannelMask, 1u << 9);
    EXPECT_EQ(stats.averageSpeed, 1.0f);
}

// A null output, a zero capacity and an empty word list each give zero points rather than an
// error.
TEST(FrameRender, NothingWithoutRoomOrWords)
{
    LFrameOutPoint point;
    const auto frame = MakeFrame(Repeat(3));
    EXPECT_EQ(frame->Render(nullptr, 10, nullptr, false, false, 1, 1, 1, 1, 1), 0);
    EXPECT_EQ(frame->Render(&point, 0, nullptr, false, false, 1, 1, 1, 1, 1), 0);
    EXPECT_EQ(MakeFrame({})->Render(&point, 1, nullptr, false, false, 1, 1, 1, 1, 1), 0);
}

// One row of the count table: the words, whether to simulate, and the number of points expected.
struct CountCase
{
    const char* name;
    Words words;
    bool simulate;
    size_t points;
};

// With the default oversampling of four steps, each point becomes four output points. A Ramp
// counts as a point, so Move, MoveAttr and Ramp give 3 x 4 = 12. Header, Select, Time, Image,
// Repeat(0) and an unknown opcode write nothing.
TEST(FrameRender, EachPointIsProducedOncePerSubStep)
{
    const CountCase cases[] = {
        {"empty repeat", Repeat(0), true, 0},
        {"attr oversampled", Attr(3, 0, false, kRed), true, 12},
        {"attr plain", Attr(3, 0, false, kRed), false, 3},
        {"move and ramp", Join({Move(1, 1), MoveAttr(2, 2, 0, false, 0), Ramp(true)}), true, 12},
        {"no points", Join({Header(0, 0, k30000, 0, 0, 0), Select(1, 1), Time(1), Image(1, 1, 1, 1, 1)}),
         true, 0},
        {"unknown opcode", Words{2, 0x11 << 8, 0x11}, true, 0},
    };
    for (const CountCase& c : cases) {
        RenderPars p;
        p.simulate = c.simulate;
        EXPECT_EQ(Render(c.words, p).size(), c.points) << c.name;
    }
}

// Without simulation the oversampling of 4 is ignored, and the move gives one point with a speed
// of exactly 1.
TEST(FrameRender, WithoutSimulationAMoveIsOnePointAtItsTarget)
{
    RenderPars p = Plain();
    p.oversampling = 4;
    const auto out = Render(Move(1000, -1000), p);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].x, 1000);
    EXPECT_EQ(out[0].y, -1000);
    EXPECT_EQ(out[0].speed, 1.0f);
}

// Each sub-step moves a quarter of the way from the previous target, and the result is truncated
// toward zero. The first move gives 250, 500, 750, 1000 from the origin. The second goes from
// (1000, 0) to (1000, -3) and gives -0.75, -1.5, -2.25, -3, which read 0, -1, -2, -3.
TEST(FrameRender, SubStepsInterpolateWithoutPositionSimulation)
{
    RenderPars p;
    p.simulatePosition = false;
    const auto out = Render(Join({Move(1000, 0), Move(1000, -3)}), p);
    ASSERT_EQ(out.size(), 8u);
    const int16_t xs[] = {250, 500, 750, 1000, 1000, 1000, 1000, 1000};
    const int16_t ys[] = {0, 0, 0, 0, 0, -1, -2, -3};
    for (size_t i = 0; i < out.size(); ++i) {
        EXPECT_EQ(out[i].x, xs[i]) << i;
        EXPECT_EQ(out[i].y, ys[i]) << i;
    }
}

// The output trails the model by one step: the first point still shows the start position, and the
// moved x appears only at the point after it.
TEST(FrameRender, ScannersFollowTheSpringDamperModel)
{
    RenderPars p;
    p.springFactor = 1.0f;
    p.dampingFactor = 1.0f;
    p.oversampling = 1;
    // One step at 30,000 points per second: the velocity rises by 0.5 x 3e8 / 30,000, then
    // the position follows the velocity and the damping of 27,000 holds it back.
    const auto out = Render(Join({Move(16384, 0), Repeat(1)}), p);
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[0].x, 0);
    EXPECT_NEAR(out[0].speed, 5000.0 / 2700.0, 1e-4);
    EXPECT_EQ(out[1].x, 5461); // trunc(5000 / 30000 x 32767)
    EXPECT_NEAR(out[1].speed, 5500.0 / 2700.0, 1e-4);
    EXPECT_EQ(out[1].y, 0);
}

// When positions are not simulated, the colour delay shifts only the speeds. The delayed render
// shows at point k the speed the direct render has at k + 7. Its last 7 points have no later speed
// to show and read 1, and the average speed is the same in both renders.
TEST(FrameRender, SpeedsMoveBackWithTheColourDelayWhenPositionsAreNotSimulated)
{
    const Words words = Join({Move(20000, -5000), Repeat(20), Move(-3000, 100), Repeat(20)});
    RenderPars direct;
    direct.simulatePosition = false;
    direct.colorDelayFactor = 0.0f;
    RenderPars delayed = direct;
    delayed.colorDelayFactor = 0.85f; // trunc(2 x 4 x 0.85 + 0.5) = 7 points
    LFrameStats directStats, delayedStats;
    const auto a = Render(words, direct, &directStats);
    const auto b = Render(words, delayed, &delayedStats);
    ASSERT_EQ(a.size(), b.size());
    for (size_t k = 0; k + 7 < a.size(); ++k)
        EXPECT_EQ(b[k].speed, a[k + 7].speed) << k;
    for (size_t k = a.size() - 7; k < a.size(); ++k)
        EXPECT_EQ(b[k].speed, 1.0f) << k;
    EXPECT_EQ(directStats.averageSpeed, delayedStats.averageSpeed);
    EXPECT_GT(directStats.averageSpeed, 0.0f);
}

TEST(FrameRender, ColourDelayHoldsBlankAndColourBack)
{
    // The colour-delay code in the header and the number of points it should hold dark.
    struct Case
    {
        uint32_t code;
        size_t delay;
    };
    // trunc(code x 4 x 0.85 + 0.5), at most 63.
    for (const Case c : {Case{0, 0}, Case{3, 10}, Case{255, 63}}) {
        // Attr(20) at four steps a point gives 80 points. Code 3 gives trunc(10.2 + 0.5) = 10 dark
        // points, and code 255 gives 867.5, which is capped at 63.
        const auto out =
            Render(Join({Header(0, 0, k30000, 0, 0, c.code), Attr(20, 0, false, kRed)}), RenderPars());
        ASSERT_EQ(out.size(), 80u);
        for (size_t i = 0; i < out.size(); ++i) {
            const bool lit = i >= c.delay;
            EXPECT_EQ(out[i].blank, lit ? 0 : 1) << c.code << " " << i;
            EXPECT_EQ(out[i].red, lit ? 0xFF : 0) << c.code << " " << i;
        }
    }
    // Without position simulation there is no colour delay.
    RenderPars p;
    p.simulatePosition = false;
    // The same code 3 that holds ten points dark under simulation leaves the very first point lit
    // here.
    EXPECT_EQ(Render(Join({Header(0, 0, k30000, 0, 0, 3), Attr(1, 0, false, kRed)}), p)[0].blank, 0);
}

TEST(FrameRender, ShutterRamps)
{
    // Immediate codes switch the beam in one step.
    auto out = Render(Join({Header(255, 255, k30000, 0, 0, 0), Ramp(true), Attr(1, 0, false, kRed),
                            Attr(1, 0, true, kRed)}),
                      Plain());
    // With both ramp codes at 255, the Ramp point reads 0, the lit Attr jumps to 1 and the blanked
    // Attr falls straight back to 0.
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].shutterRamp, 0.0f);
    EXPECT_EQ(out[0].beamRamp, 0.0f);
    EXPECT_EQ(out[1].shutterRamp, 1.0f);
    EXPECT_EQ(out[1].beamRamp, 1.0f);
    EXPECT_EQ(out[2].shutterRamp, 0.0f);
    EXPECT_EQ(out[2].beamRamp, 0.0f);

    // Code 1 at 30,000 points per second: each point moves the ramp by (1 / 30,000) / 0.0027,
    // and the shutter ramp lags the beam ramp by one point.
    const float step = float(1.0 / 30000.0) / 0.0027f;
    out = Render(Join({Header(1, 1, k30000, 0, 0, 0), Ramp(true), Attr(2, 0, false, kRed),
                       Attr(1, 0, true, kRed), Ramp(false), Attr(1, 0, false, kRed)}),
                 Plain());
    // The beam ramp climbs one step for each lit point and falls one step on the blanked point: 0,
    // step, 2 step, step. After Ramp(false), whose own point reads 0, the next lit point goes
    // straight to 1, and the shutter follows the beam one point late.
    ASSERT_EQ(out.size(), 6u);
    const float shutter[] = {0, 0, step, 2 * step, 0, 1};
    const float beam[] = {0, step, 2 * step, step, 0, 1};
    for (size_t i = 0; i < out.size(); ++i) {
        EXPECT_FLOAT_EQ(out[i].shutterRamp, shutter[i]) << i;
        EXPECT_FLOAT_EQ(out[i].beamRamp, beam[i]) << i;
    }
}

// Points start on channel 0. Select(2, 7) sets the channel and sub-channel of later points, and a
// header does the same with its own channel fields.
TEST(FrameRender, PointsCarryTheirChannel)
{
    const auto out = Render(
        Join({Move(1, 1), Select(2, 7), Move(2, 2), Header(0, 0, k30000, 3, 4, 0), Repeat(1)}), Plain());
    ASSERT_EQ(out.size(), 3u);
    EXPECT_EQ(out[0].channel, 0);
    EXPECT_EQ(out[1].channel, 2);
    EXPECT_EQ(out[1].subChannel, 7);
    EXPECT_EQ(out[2].channel, 3);
    EXPECT_EQ(out[2].subChannel, 4);
}

// The same stats object is reused, and each render overwrites lastTime. Ten points at a rate of
// 500 give 10000, and 256 points at 300,000 give 1000.
TEST(FrameRender, RatesAreClampedForTheStatistics)
{
    LFrameStats stats;
    Render(Join({Time(0), Header(0, 0, RateWord(500), 0, 0, 0), Repeat(10)}), Plain(), &stats);
    EXPECT_EQ(stats.lastTime, 10000);
    Render(Join({Time(0), Header(0, 0, RateWord(300000), 0, 0, 0), Repeat(128), Repeat(128)}), Plain(),
           &stats);
    EXPECT_EQ(stats.lastTime, 1000);
}

// The output stops at 50 of the 100 points. The Time(1000) after the cut is never reached, so
// lastTime stays at the value the written points reached.
TEST(FrameRender, CapacityCutsOutputAndStatistics)
{
    LFrameStats stats;
    const auto out =
        Render(Join({Time(0), Header(0, 0, k10000, 0, 0, 0), Repeat(100), Time(1000)}), Plain(), &stats, 50);
    EXPECT_EQ(out.size(), 50u);
    EXPECT_EQ(stats.lastTime, 10000);
}

// The words give 4 x (1 + 200 + 1 + 200) = 1608 points. The count must hold for every bad factor
// in both position modes, with finite, non-negative speeds, shutter ramps within 0 to 1, and a
// finite average speed.
TEST(FrameRender, HostileFactorsStayFinite)
{
    const Words words = Join({Header(0, 0, k30000, 0, 0, 9), Move(30000, -30000), Repeat(200),
                              Move(-30000, 30000), Attr(200, 0, false, kRed)});
    struct Case
    {
        const char* name;
        // In the order of the loop below: frequency, colour delay, spring and damping factors.
        float a, b, c, d;
    };
    const Case cases[] = {
        {"no frequency", 0.0f, 0.85f, 1.05f, 1.11f},
        {"negative frequency", -1.0f, 0.85f, 1.05f, 1.11f},
        {"negative spring", 1.0f, 0.85f, -1.05f, 1.11f},
        {"negative damping", 1.0f, 0.85f, 1.05f, -1.11f},
        {"tiny frequency", 1e-30f, 0.85f, 1.05f, 1.11f},
        {"not a number", NAN, NAN, NAN, NAN},
        {"infinite", INFINITY, -INFINITY, INFINITY, INFINITY},
    };
    for (const Case& c : cases) {
        for (bool simulatePosition : {true, false}) {
            RenderPars p;
            p.simulatePosition = simulatePosition;
            p.freqFactor = c.a;
            p.colorDelayFactor = c.b;
            p.springFactor = c.c;
            p.dampingFactor = c.d;
            LFrameStats stats;
            const auto out = Render(words, p, &stats);
            ASSERT_EQ(out.size(), 1608u) << c.name;
            for (const LFrameOutPoint& point : out) {
                ASSERT_TRUE(std::isfinite(point.speed) && point.speed >= 0.0f) << c.name;
                ASSERT_TRUE(point.shutterRamp >= 0.0f && point.shutterRamp <= 1.0f) << c.name;
            }
            EXPECT_TRUE(std::isfinite(stats.averageSpeed)) << c.name;
        }
    }
    // Without a usable time step the scanners keep up with their targets.
    RenderPars still;
    still.freqFactor = 0.0f;
    // The header gives no point, so points 0 to 3 are the move's four sub-steps and point 4 is the
    // first step of Repeat(200). By then the scanner already sits at the target and has no speed.
    const auto out = Render(words, still);
    EXPECT_EQ(out[4].x, 29999); // trunc(30000 / 32768 x 32767)
    EXPECT_EQ(out[4].speed, 0.0f);
}

namespace {

// Frames of every command the renderer knows, from a fixed seed: targets at the coordinate limits,
// blank and colour changes, shutter ramps in both modes, rate and colour-delay changes.
Words ScannerWorkout(uint32_t seed, int32_t commands)
{
    // Builds a random command stream that is fully fixed by the seed. The fixed digests and the
    // RenderAll comparisons depend on this exact sequence of draws, so reordering, adding or
    // removing any pick changes every expected value.
    std::mt19937 random(seed);
    // Every value is drawn on a line of its own: the order of a call's arguments is not fixed.
    const auto pick = [&](uint32_t n) { return uint32_t(random() % n); };
    // One draw in eight takes an exact limit or zero, so the extremes of the coordinate range are
    // exercised often.
    const auto coordinate = [&] {
        const int32_t limits[] = {-32768, 32767, 0};
        const bool limit = pick(8) == 0;
        return limit ? limits[pick(3)] : int32_t(pick(65536)) - 32768;
    };
    const auto header = [&](uint32_t lowestRate, uint32_t rates) {
        const uint32_t close = pick(256);
        const uint32_t open = pick(256);
        const uint32_t rate = RateWord(lowestRate + pick(rates));
        const uint32_t channel = pick(4);
        const uint32_t subChannel = pick(4);
        return Header(close, open, rate, channel, subChannel, pick(64));
    };
    // Every stream starts with a header at 10,000 to 59,999 points per second. Headers drawn later
    // reach from 1,000 to 90,999.
    Words words = header(10000, 50000);
    for (int32_t i = 0; i < commands; ++i) {
        Words command;
        // Cases 0 to 5 are the other commands. The six values 6 to 11 all fall to the default, so
        // about half the commands are plain moves.
        switch (pick(12)) {
        case 0:
            command = header(1000, 90000);
            break;
        case 1: {
            // At most 40 points a command, which is the bound the RenderAll test uses when it
            // sizes its buffers.
            const uint32_t n = 1 + pick(40);
            const uint32_t attribute = pick(64);
            const bool blank = pick(3) == 0;
            command = Attr(n, attribute, blank, random() & 0xFFFFFF);
            break;
        }
        case 2:
            command = Repeat(pick(20));
            break;
        case 3:
            command = Ramp(pick(2) == 0);
            break;
        case 4: {
            const int32_t x = coordinate();
            const int32_t y = coordinate();
            const uint32_t attribute = pick(64);
            const bool blank = pick(4) == 0;
            command = MoveAttr(x, y, attribute, blank, random() & 0xFFFFFF);
            break;
        }
        case 5: {
            const uint32_t channel = pick(4);
            command = Select(channel, pick(4));
            break;
        }
        default: {
            const int32_t x = coordinate();
            command = Move(x, coordinate());
            break;
        }
        }
        words.insert(words.end(), command.begin(), command.end());
    }
    return words;
}

// FNV-1a over every field of every point.
uint64_t PointsDigest(const std::vector<LFrameOutPoint>& points)
{
    // The 64-bit FNV-1a offset basis and prime. Each field adds its low bytes, least significant
    // first.
    uint64_t hash = 0xcbf29ce484222325u;
    const auto add = [&hash](uint32_t value, int32_t bytes) {
        for (int32_t i = 0; i < bytes; ++i, value >>= 8)
            hash = (hash ^ (value & 0xFF)) * 0x100000001b3u;
    };
    for (const LFrameOutPoint& p : points) {
        add(p.channel, 1);
        add(p.subChannel, 1);
        // The coordinates go through uint16_t so a negative value adds two bytes and not four
        // sign-extended ones.
        add(uint16_t(p.x), 2);
        add(uint16_t(p.y), 2);
        add(p.blank, 1);
        // The three colour bytes are packed into one value and added as three bytes.
        add(p.red | p.green << 8 | p.blue << 16, 3);
        // Floats are hashed by their bits, so a change in the last bit, in the sign of a zero or
        // in a NaN's payload changes the digest.
        add(std::bit_cast<uint32_t>(p.shutterRamp), 4);
        add(std::bit_cast<uint32_t>(p.beamRamp), 4);
        add(std::bit_cast<uint32_t>(p.speed), 4);
    }
    return hash;
}

} // namespace

// The scanner simulation's output, bit for bit, for every mode of the preview: a faster renderer
// must give exactly these points.
TEST(FrameRender, KnownPointsOfEveryMode)
{
    struct Case
    {
        const char* name;
        RenderPars pars;
        int32_t capacity;
        uint64_t digest;
    };
    RenderPars slow;
    slow.freqFactor = 0.05f;
    RenderPars wild;
    wild.springFactor = 40.0f;
    wild.dampingFactor = -3.0f;
    RenderPars still;
    still.freqFactor = 0.0f;
    RenderPars single;
    single.oversampling = 1;
    single.colorDelayFactor = 0.0f;
    RenderPars many;
    many.oversampling = 16;
    RenderPars noPosition;
    noPosition.simulatePosition = false;
    // The digests are fixed values. Any change to the renderer's arithmetic, order or count fails
    // the test, and the message prints the new digest. Sixteen steps a point need a larger
    // capacity, and 5001 stops the output partway.
    const Case cases[] = {
        {"preview defaults", RenderPars(), 200000, 0x51d7f6d1349e4303u},
        {"slow scanners", slow, 200000, 0x1b504b7a7c0ab200u},
        {"diverging model", wild, 200000, 0x921bc20175a2b58cu},
        {"no time step", still, 200000, 0x7c787d95e7334014u},
        {"one step a point, no colour delay", single, 200000, 0x784b79313aa1467du},
        {"sixteen steps a point", many, 400000, 0xffb8cbf564ab03u},
        {"speeds only", noPosition, 200000, 0x69e039392f42fd61u},
        {"no simulation", Plain(), 200000, 0xa0deb8050a46fc3bu},
        {"cut short by the capacity", RenderPars(), 5001, 0x60741e50818d05d3u},
    };
    for (const Case& c : cases) {
        uint64_t digest = 0;
        for (uint32_t seed = 1; seed <= 3; ++seed) {
            LFrameStats stats;
            const auto out = Render(ScannerWorkout(seed, 1200), c.pars, &stats, c.capacity);
            // Each seed's digest, point count and averageSpeed bits are folded in order. A cut
            // that writes fewer points changes the result even when the hashes of the points
            // agree.
            digest = digest * 31 + PointsDigest(out) + uint64_t(out.size());
            digest = digest * 31 + std::bit_cast<uint32_t>(stats.averageSpeed);
        }
        EXPECT_EQ(digest, c.digest) << c.name << std::hex << " 0x" << digest;
    }
}

// Frames rendered together have their scanner simulations stepped side by side: each must come
// out as it does alone, whatever its length, however many frames share the pass (lanes end at
// different steps and take the next frame), and with frames that give nothing among them.
TEST(FrameRender, RenderAllGivesEachFrameWhatRenderGivesIt)
{
    RenderPars wild;
    wild.springFactor = 40.0f;
    wild.dampingFactor = -3.0f;
    RenderPars still;
    still.freqFactor = 0.0f;
    RenderPars noPosition;
    noPosition.simulatePosition = false;
    const struct
    {
        const char* name;
        RenderPars pars;
    } modes[] = {{"preview defaults", RenderPars()},
                 {"diverging model", wild},
                 {"no time step", still},
                 {"speeds only", noPosition}};
    // Command counts and capacities (kRoom: room for every point of the frame): frames cut by
    // their capacity, an empty frame, a frame without room, frames of many lengths; more frames
    // than one pass takes.
    constexpr int32_t kRoom = -1;
    const struct
    {
        int32_t commands;
        int32_t capacity;
    } frames[] = {{300, kRoom}, {5, kRoom},   {0, kRoom},   {900, 3000}, {40, 0},       {1200, kRoom},
                  {1, kRoom},   {77, kRoom},  {600, kRoom}, {20, kRoom}, {450, kRoom},  {2, kRoom},
                  {150, 9000},  {800, kRoom}, {3, kRoom},   {60, kRoom}, {700, kRoom},  {10, kRoom},
                  {250, kRoom}, {30, kRoom},  {500, kRoom}, {90, kRoom}, {1000, kRoom}, {4, kRoom},
                  {350, kRoom}, {15, kRoom},  {650, kRoom}, {45, kRoom}, {120, kRoom},  {6, kRoom},
                  {400, kRoom}, {8, kRoom},   {550, kRoom}, {70, kRoom}};
    // A workout command gives at most 40 points, each four steps (the modes' oversampling).
    const auto capacityOf = [](const auto& frame) {
        // 160 = 40 points x 4 steps for each command, plus 200 spare. For example, 300 commands
        // give 48,200.
        return frame.capacity == kRoom ? 160 * frame.commands + 200 : frame.capacity;
    };
    for (const auto& mode : modes) {
        std::vector<std::unique_ptr<LFrame>> made;
        std::vector<std::vector<LFrameOutPoint>> outputs;
        std::vector<LFrameStats> stats(std::size(frames));
        std::vector<LFrameRenderJob> jobs;
        for (size_t i = 0; i < std::size(frames); ++i) {
            made.push_back(MakeFrame(frames[i].commands ? ScannerWorkout(uint32_t(i + 7), frames[i].commands)
                                                        : Words{}));
            // At least one element, so data() is a usable pointer even for the frame whose
            // capacity is 0.
            outputs.emplace_back(size_t(std::max(capacityOf(frames[i]), 1)));
            jobs.push_back(LFrameRenderJob{made.back().get(), outputs.back().data(), capacityOf(frames[i]),
                                           &stats[i], -1});
        }
        // All the jobs are rendered in one call, with the frames stepped together.
        LFrame::RenderAll(jobs, mode.pars);
        for (size_t i = 0; i < std::size(frames); ++i) {
            LFrameStats alone;
            // The same seed, i + 7, rebuilds the same words, so the frame rendered alone is the
            // reference.
            const auto expected =
                Render(frames[i].commands ? ScannerWorkout(uint32_t(i + 7), frames[i].commands) : Words{},
                       mode.pars, &alone, std::max(capacityOf(frames[i]), 1));
            // Render alone is given a capacity of at least 1, but the job with capacity 0 must
            // write nothing at all.
            const size_t expectedCount = capacityOf(frames[i]) > 0 ? expected.size() : 0;
            ASSERT_EQ(size_t(jobs[i].count), expectedCount) << mode.name << " frame " << i;
            // Only the points the job reports are compared. The frames cut by a capacity are
            // compared up to their cut.
            EXPECT_EQ(PointsDigest({outputs[i].begin(), outputs[i].begin() + jobs[i].count}),
                      PointsDigest({expected.begin(), expected.begin() + jobs[i].count}))
                << mode.name << " frame " << i;
            // Statistics are compared only for jobs that had room. What a zero-capacity job leaves
            // in its stats is not checked.
            if (capacityOf(frames[i]) > 0) {
                EXPECT_EQ(std::bit_cast<uint32_t>(stats[i].averageSpeed),
                          std::bit_cast<uint32_t>(alone.averageSpeed))
                    << mode.name << " frame " << i;
                EXPECT_EQ(stats[i].lastTime, alone.lastTime) << mode.name << " frame " << i;
                EXPECT_EQ(stats[i].channelMask, alone.channelMask) << mode.name << " frame " << i;
            }
        }
    }
}

// A growable buffer gives what a buffer with room for every point gives: grown from empty, from
// too small, or already large; and cut where the capacity is below the frame's points.
TEST(FrameRender, GrowableBufferGivesWhatAFullBufferGives)
{
    RenderPars noPosition;
    noPosition.simulatePosition = false;
    RenderPars manySteps;
    manySteps.oversampling = 16;
    const struct
    {
        const char* name;
        RenderPars pars;
    } modes[] = {{"preview defaults", RenderPars()}, {"speeds only", noPosition}, {"16 steps", manySteps}};
    const struct
    {
        int32_t commands;
        int32_t capacity;
        size_t startSize;
    } frames[] = {
        {1200, 400000, 0}, {1200, 400000, 10}, {1200, 400000, 300000}, {900, 3000, 0}, {900, 3000, 5000},
        {0, 400000, 0},    {40, 0, 0},         {1, 400000, 0},         {300, 1, 0},    {600, 2048, 2047}};
    for (const auto& mode : modes) {
        std::vector<std::unique_ptr<LFrame>> made;
        std::vector<std::vector<LFrameOutPoint>> outputs(std::size(frames));
        std::vector<LFrameStats> stats(std::size(frames));
        std::vector<LFrameRenderJob> jobs;
        for (size_t i = 0; i < std::size(frames); ++i) {
            made.push_back(MakeFrame(frames[i].commands ? ScannerWorkout(uint32_t(i + 3), frames[i].commands)
                                                        : Words{}));
            outputs[i].resize(frames[i].startSize);
            // A null output pointer with a vector attached makes RenderAll grow that vector
            // instead of writing to a fixed buffer.
            jobs.push_back(
                LFrameRenderJob{made.back().get(), nullptr, frames[i].capacity, &stats[i], -1, &outputs[i]});
        }
        LFrame::RenderAll(jobs, mode.pars);
        for (size_t i = 0; i < std::size(frames); ++i) {
            LFrameStats alone;
            const auto expected =
                Render(frames[i].commands ? ScannerWorkout(uint32_t(i + 3), frames[i].commands) : Words{},
                       mode.pars, &alone, std::max(frames[i].capacity, 1));
            const size_t expectedCount = frames[i].capacity > 0 ? expected.size() : 0;
            ASSERT_EQ(size_t(jobs[i].count), expectedCount) << mode.name << " frame " << i;
            // The count must fit in the vector, and the vector may not grow beyond the larger of
            // its start size and the capacity. For example, a 300,000 start with a 400,000
            // capacity may reach 400,000 but not more.
            ASSERT_LE(size_t(jobs[i].count), outputs[i].size()) << mode.name << " frame " << i;
            EXPECT_LE(outputs[i].size(), std::max(frames[i].startSize, size_t(frames[i].capacity)))
                << mode.name << " frame " << i;
            if (jobs[i].count > 0) {
                // After growing, the job's points pointer refers to the vector's own storage.
                EXPECT_EQ(jobs[i].points, outputs[i].data()) << mode.name << " frame " << i;
            }
            EXPECT_EQ(PointsDigest({outputs[i].begin(), outputs[i].begin() + jobs[i].count}),
                      PointsDigest({expected.begin(), expected.begin() + jobs[i].count}))
                << mode.name << " frame " << i;
            if (frames[i].capacity > 0) {
                EXPECT_EQ(std::bit_cast<uint32_t>(stats[i].averageSpeed),
                          std::bit_cast<uint32_t>(alone.averageSpeed))
                    << mode.name << " frame " << i;
                EXPECT_EQ(stats[i].lastTime, alone.lastTime) << mode.name << " frame " << i;
            }
        }
    }
}

namespace {

// A frame with rows of moves among the other commands, twice: as written, and with every move
// given as a MoveAttr that repeats the attribute, blank and colour in force, which the renderer
// takes a command at a time.
std::pair<Words, Words> MovesAndMovesOneByOne(uint32_t seed, int32_t commands)
{
    // Both word lists start from the same header on channel 0 and then get identical commands.
    // They differ only in how a row of moves is spelled.
    std::mt19937 random(seed);
    const auto pick = [&](uint32_t n) { return uint32_t(random() % n); };
    Words rows = Header(pick(256), pick(256), RateWord(10000 + pick(50000)), 0, 0, pick(64));
    Words oneByOne = rows;
    // The attribute, blank and colour set by the latest Attr, starting blank and black. The
    // one-by-one moves repeat these values so they change nothing.
    uint32_t attribute = 0;
    bool blank = true;
    uint32_t color = 0;
    const auto both = [&](const Words& w) {
        rows.insert(rows.end(), w.begin(), w.end());
        oneByOne.insert(oneByOne.end(), w.begin(), w.end());
    };
    for (int32_t i = 0; i < commands; ++i) {
        // Values 3 to 5 all make a row of 1 to 60 moves, so half the commands are rows.
        switch (pick(6)) {
        case 0:
            attribute = pick(64);
            blank = pick(3) == 0;
            color = random() & 0xFFFFFF;
            both(Attr(1 + pick(5), attribute, blank, color));
            break;
        case 1:
            both(Ramp(pick(2) == 0));
            break;
        case 2: {
            const uint32_t close = pick(256);
            const uint32_t open = pick(256);
            const uint32_t rate = RateWord(1000 + pick(90000));
            const uint32_t channel = pick(4);
            const uint32_t subChannel = pick(4);
            // Unlike the other generator, headers here also carry a time value of up to 999,999.
            both(HeaderTime(close, open, rate, channel, subChannel, pick(64), pick(1000000)));
            break;
        }
        default:
            for (uint32_t m = 1 + pick(60); m > 0; --m) {
                const int32_t x = int32_t(pick(65536)) - 32768;
                const int32_t y = int32_t(pick(65536)) - 32768;
                const Words move = Move(x, y);
                const Words moveAttr = MoveAttr(x, y, attribute, blank, color);
                rows.insert(rows.end(), move.begin(), move.end());
                oneByOne.insert(oneByOne.end(), moveAttr.begin(), moveAttr.end());
            }
            break;
        }
    }
    return {rows, oneByOne};
}

} // namespace

// Rows of moves are laid out at once: they must give what the same moves give one command at a
// time, also where the capacity or a growing buffer's room ends within a row.
TEST(FrameRender, RowsOfMovesGiveWhatMovesOneByOneGive)
{
    RenderPars single;
    single.oversampling = 1;
    RenderPars many;
    many.oversampling = 16;
    RenderPars still;
    still.freqFactor = 0.0f;
    const struct
    {
        const char* name;
        RenderPars pars;
    } modes[] = {{"preview defaults", RenderPars()},
                 {"one step a point", single},
                 {"16 steps", many},
                 {"no time step", still},
                 {"no simulation", Plain()}};
    // 400,000 holds every point. 5001 and 4099 end the output somewhere inside the frame, and 3
    // stops it almost at once.
    const int32_t capacities[] = {400000, 5001, 4099, 3};
    for (const auto& mode : modes) {
        for (uint32_t seed = 1; seed <= 3; ++seed) {
            // Three seeds of 400 commands each, and each frame pair is rendered at every capacity.
            const auto [rows, oneByOne] = MovesAndMovesOneByOne(seed, 400);
            for (int32_t capacity : capacities) {
                LFrameStats rowStats;
                LFrameStats oneStats;
                const auto got = Render(rows, mode.pars, &rowStats, capacity);
                const auto expected = Render(oneByOne, mode.pars, &oneStats, capacity);
                ASSERT_EQ(got.size(), expected.size())
                    << mode.name << " seed " << seed << " capacity " << capacity;
                EXPECT_EQ(PointsDigest(got), PointsDigest(expected))
                    << mode.name << " seed " << seed << " capacity " << capacity;
                EXPECT_EQ(std::bit_cast<uint32_t>(rowStats.averageSpeed),
                          std::bit_cast<uint32_t>(oneStats.averageSpeed))
                    << mode.name << " seed " << seed << " capacity " << capacity;
                // The time and channel statistics must also match, so a row must leave the same
                // state as its moves taken one at a time.
                EXPECT_EQ(rowStats.lastTime, oneStats.lastTime) << mode.name << " seed " << seed;
                EXPECT_EQ(rowStats.channelMask, oneStats.channelMask) << mode.name << " seed " << seed;
            }
            // A growing buffer, from empty, reaches its room's end within rows.
            LFrameStats grownStats;
            std::vector<LFrameOutPoint> grown;
            const auto frame = MakeFrame(rows);
            // The job starts with an empty vector and a room of 400,000 points, so the buffer is
            // grown while rows are being laid out.
            LFrameRenderJob job{frame.get(), nullptr, 400000, &grownStats, -1, &grown};
            LFrame::RenderAll({&job, 1}, mode.pars);
            // The reference is the one-by-one frame rendered alone with the same room.
            const auto expected = Render(oneByOne, mode.pars, nullptr, 400000);
            ASSERT_EQ(size_t(job.count), expected.size()) << mode.name << " seed " << seed;
            EXPECT_EQ(PointsDigest({grown.begin(), grown.begin() + job.count}), PointsDigest(expected))
                << mode.name << " seed " << seed;
        }
    }
}
