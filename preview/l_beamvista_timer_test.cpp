/*
 * Tests the preview's timer loop and its overlays against the fixture's fake UI environment and
 * window. They cover which conditions keep the 10 ms timer running, cursor hiding in full screen,
 * hidden and covered windows, dropped nested ticks, the tick observer and bursts of seek keys.
 * They also cover releasing the context, the fall back from missing fog noise, the posted clear,
 * and the info overlay texts. Each test sets parameters or window state, paints or fires the
 * timer, and reads the fake's counters.
 */
#include "preview/l_beamvista.h"

#include "platform/core/virtual_keys.h"
#include "preview/fog_noise_missing.h"
#include "preview/l_beamvista_modal_guard.h"
#include "preview/l_beamvista_tick_observer.h"
#include "preview/preview_command_ids.h"
#include "preview/test_support/preview_test_fixture.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace {

// SetUp creates the preview as a child of the fixture's view; TearDown closes its window before
// the fixture tears down.
class TimerTest : public PreviewTest
{
  public:
    void SetUp() override { ASSERT_TRUE(preview_.CreateAsChild(view_)); }
    void TearDown() override
    {
        preview_.CloseWindow(true);
        PreviewTest::TearDown();
    }
    // Asks the fake UI whether the preview's timer id is set.
    bool Running() const { return ui_.TimerRunning(preview_, LBeamvista::kTimerId); }
    // A paint with the size line gone and the cursor asleep: only the condition under test moves.
    void PaintQuietly()
    {
        // The paint is what starts or stops the timer, since AfterPaint compares TimerMustRun with
        // timerId_. A set sizeShownAt_ would keep it running whenever infos are on.
        preview_.sizeShownAt_ = 0;
        preview_.OnPaint();
    }

    TestPreview preview_;
};

TEST_F(TimerTest, EachConditionAloneKeepsTheTimerRunning)
{
    struct Case
    {
        const char* name;
        std::function<void(TimerTest&)> set;
        bool runs;
    };
    const Case cases[] = {
        {"nothing moves", [](TimerTest&) {}, false},
        {"0x9002", [](TimerTest&) { ChangeParameters([](LBeamvistaPars& p) { p.p0x9002 = 1; }); }, true},
        {"open show", [](TimerTest& t) { t.preview_.OpenShows({"a.zyl"}, 0); }, true},
        {"drifting fog",
         [](TimerTest&) {
             ChangeParameters([](LBeamvistaPars& p) {
                 p.o_fog_force = 1;
                 p.o_fog_intensity = 0.0011f;
             });
         },
         true},
        {"fog at its threshold",
         [](TimerTest&) {
             ChangeParameters([](LBeamvistaPars& p) {
                 p.o_fog_force = 1;
                 p.o_fog_intensity = 0.001f;
             });
         },
         false},
        {"fog not forced",
         [](TimerTest&) {
             ChangeParameters([](LBeamvistaPars& p) {
                 p.o_fog_force = 2;
                 p.o_fog_intensity = 5;
             });
         },
         false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Parameters go back to their defaults and no show is opened, so nothing left from the
        // previous case keeps the timer running.
        ChangeParameters([](LBeamvistaPars& p) { p = LBeamvistaPars(); });
        preview_.OpenShows({}, -1);
        c.set(*this);
        PaintQuietly();
        EXPECT_EQ(Running(), c.runs);
    }
}

// AdvancePlayback clears sizeShownAt_ only after more than 100 cs, so it stays at 100 and goes at
// 101. The last paint then finds no reason left to run the timer.
TEST_F(TimerTest, SizeLineKeepsItRunningForOneSecondWithInfosOn)
{
    preview_.SetShowInfo(true);
    // The viewport change shows the size line, as the check after the first paint confirms.
    preview_.SetViewport(320, 240);
    preview_.OnPaint();
    EXPECT_TRUE(Running());
    EXPECT_NE(preview_.SizeShownAt(), 0);
    AdvanceCs(100);
    preview_.OnPaint();
    EXPECT_NE(preview_.SizeShownAt(), 0);
    AdvanceCs(1);
    preview_.OnPaint();
    EXPECT_EQ(preview_.SizeShownAt(), 0);
    preview_.OnPaint();
    EXPECT_FALSE(Running());
}

// In full screen the visible cursor keeps the timer running. With focus and pointer on the
// preview, 2 s of rest hides it on Redraw, which the fake counts as -1. The next paint then stops
// the timer.
TEST_F(TimerTest, FullScreenRunsUntilTheCursorHides)
{
    ASSERT_TRUE(preview_.SetFullScreen(true));
    PaintQuietly();
    EXPECT_TRUE(Running());
    ui_.focus = preview_.WindowId();
    ui_.windowUnderCursor = preview_.WindowId();
    AdvanceCs(200);
    preview_.Redraw();
    EXPECT_TRUE(preview_.CursorHidden());
    EXPECT_EQ(ui_.cursorCount, -1);
    PaintQuietly();
    EXPECT_FALSE(Running());
}

// The cursor stays while the pointer is over another window and while a modal guard is held, even
// after 3 s. Once the guard is gone it hides, and WakeCursor brings the fake's count back to 0.
TEST_F(TimerTest, CursorStaysWhileBusyOrElsewhere)
{
    ASSERT_TRUE(preview_.SetFullScreen(true));
    ui_.focus = preview_.WindowId();
    AdvanceCs(300);
    preview_.Redraw();
    EXPECT_FALSE(preview_.CursorHidden()) << "the pointer is over another window";

    ui_.windowUnderCursor = preview_.WindowId();
    {
        LBeamvistaModalGuard busy(preview_);
        AdvanceCs(300);
        preview_.Redraw();
        EXPECT_FALSE(preview_.CursorHidden());
        EXPECT_EQ(busy.Leave(), 0);
        EXPECT_EQ(busy.Leave(), 0);
    }
    AdvanceCs(300);
    preview_.Redraw();
    EXPECT_TRUE(preview_.CursorHidden());
    preview_.WakeCursor();
    EXPECT_FALSE(preview_.CursorHidden());
    EXPECT_EQ(ui_.cursorCount, 0);
}

// A minimised window still counts as shown, so a show plays on; a hidden window makes TimerMustRun
// false.
TEST_F(TimerTest, HiddenWindowStopsItMinimisedPlaysOn)
{
    preview_.OpenShows({"a.zyl"}, 0);
    PaintQuietly();
    ASSERT_TRUE(Running());
    Window()->minimised = true;
    PaintQuietly();
    EXPECT_TRUE(Running());
    Window()->Show(false);
    PaintQuietly();
    EXPECT_FALSE(Running());
}

// While covered, PaintNow fails, so Redraw advances the frame clock without painting. Once
// uncovered, one paint presents once.
TEST_F(TimerTest, CoveredWindowAdvancesWithoutPainting)
{
    Window()->covered = true;
    const int32_t frames = preview_.FrameClock().frameCount;
    preview_.Redraw();
    EXPECT_EQ(Window()->paints, 0);
    EXPECT_EQ(preview_.FrameClock().frameCount, frames + 1);
    Window()->covered = false;
    preview_.Redraw();
    EXPECT_EQ(Window()->paints, 1);
    EXPECT_EQ(Window()->Surface()->presents, 1);
}

// Setting inTimer_ by hand stands in for a nested loop inside a tick; OnTimer then returns before
// Redraw.
TEST_F(TimerTest, TickInsideATickIsDropped)
{
    preview_.OpenShows({"a.zyl"}, 0);
    PaintQuietly();
    ASSERT_TRUE(Running());
    const int paints = Window()->paints;
    preview_.inTimer_ = true;
    ui_.FireTimer(preview_, LBeamvista::kTimerId);
    EXPECT_EQ(Window()->paints, paints);
    preview_.inTimer_ = false;
    ui_.FireTimer(preview_, LBeamvista::kTimerId);
    EXPECT_EQ(Window()->paints, paints + 1);
}

// What a test hangs on the tick sees each tick once, after its picture, and no dropped tick.
TEST_F(TimerTest, TickObserverRunsAfterEachTicksPicture)
{
    // Records the paint count each time TickDone is called: the first tick paints and reports, the
    // dropped tick does neither, and the third does both.
    struct Observer final : LBeamvistaTickObserver
    {
        void TickDone(const LBeamvista&) override { paintsSeen.push_back(window->paints); }
        FakeNativeWindow* window = nullptr;
        std::vector<int> paintsSeen;
    } observer;
    observer.window = Window();
    const ScopedBeamvistaTickObserver scoped(&observer);
    preview_.OpenShows({"a.zyl"}, 0);
    PaintQuietly();
    ASSERT_TRUE(Running());
    const int paints = Window()->paints;
    ui_.FireTimer(preview_, LBeamvista::kTimerId);
    preview_.inTimer_ = true;
    ui_.FireTimer(preview_, LBeamvista::kTimerId);
    preview_.inTimer_ = false;
    ui_.FireTimer(preview_, LBeamvista::kTimerId);
    EXPECT_EQ(observer.paintsSeen, (std::vector<int>{paints + 1, paints + 2}));
}

// Ctrl+Alt+Right, one frame of 10 ms forward: a hundred of them stay inside the 2 s show.
constexpr int32_t kFrameStepKey = vk::kRight;
// One 10000 µs step per key: 100 keys move the position by 1,000,000 µs.
constexpr uint32_t kFrameStepModifiers = kUiCtrl | kUiAlt;
constexpr int64_t kFrameStepUs = 10000;
constexpr int kBurst = 100;

// With the timer running, no tick in progress and the window on screen, RedrawJoinsNextTick holds
// during a key. The keys therefore only move the position, and the next tick draws a single
// picture.
TEST_F(TimerTest, ABurstOfSeekKeysCostsOnePictureOnTheNextTick)
{
    preview_.OpenShows({"a.zyl"}, 0);
    PaintQuietly();
    ASSERT_TRUE(Running());
    const int64_t start = preview_.Playback().Position();
    const int paints = Window()->paints;
    for (int key = 0; key < kBurst; ++key)
        ASSERT_TRUE(preview_.HandleKey({kFrameStepKey, kFrameStepModifiers}));
    EXPECT_EQ(Window()->paints, paints) << "the keys painted instead of the tick";
    EXPECT_EQ(preview_.Playback().Position(), start + kBurst * kFrameStepUs);
    ASSERT_TRUE(ui_.FireTimer(preview_, LBeamvista::kTimerId));
    EXPECT_EQ(Window()->paints, paints + 1);
}

// Where no tick will paint, a key's picture comes at once; a window out of sight still plays on
// with every key, without a picture.
TEST_F(TimerTest, AKeyPaintsAtOnceWhenNoTickWillAndPlaysOnOutOfSight)
{
    // A stopped timer or a tick in progress makes RedrawJoinsNextTick false, so the key paints at
    // once. Covered, PaintNow fails, and the key only advances the frame clock. Each case resets
    // inTimer_ and covered for the next one.
    struct Case
    {
        const char* name;
        std::function<void(TestPreview&, FakeNativeWindow&)> set;
        int paints;
        int frames;
    };
    const Case cases[] = {
        {"timer stopped", [](TestPreview& p, FakeNativeWindow&) { p.StopTimer(); }, 1, 1},
        {"inside a tick's nested loop", [](TestPreview& p, FakeNativeWindow&) { p.inTimer_ = true; }, 1, 1},
        {"covered", [](TestPreview&, FakeNativeWindow& w) { w.covered = true; }, 0, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        preview_.OpenShows({"a.zyl"}, 0);
        PaintQuietly();
        ASSERT_TRUE(Running());
        c.set(preview_, *Window());
        const int paints = Window()->paints;
        const int32_t frames = preview_.FrameClock().frameCount;
        ASSERT_TRUE(preview_.HandleKey({kFrameStepKey, kFrameStepModifiers}));
        EXPECT_EQ(Window()->paints, paints + c.paints);
        EXPECT_EQ(preview_.FrameClock().frameCount, frames + c.frames);
        preview_.inTimer_ = false;
        Window()->covered = false;
    }
}

// Closing the window with its context stops the fake timer and zeroes timerId_.
TEST_F(TimerTest, ReleasingTheContextStopsTheTimer)
{
    preview_.OpenShows({"a.zyl"}, 0);
    PaintQuietly();
    ASSERT_TRUE(Running());
    preview_.CloseWindow(true);
    EXPECT_FALSE(Running());
    EXPECT_EQ(preview_.timerId_, 0u);
}

// The paint's AfterPaint clears the mark and writes o_fog_3d = 0 back to the parameters, so a
// fresh read sees it too.
TEST_F(TimerTest, MissingFogNoiseSwitchesThreeDimensionalFogOffOnce)
{
    ChangeParameters([](LBeamvistaPars& p) { p.o_fog_3d = 1; });
    FogNoiseMissing = true;
    PaintQuietly();
    EXPECT_FALSE(FogNoiseMissing);
    EXPECT_EQ(preview_.LivePars().o_fog_3d, 0);
    LBeamvistaPars handlers;
    handlers.ReadFromParameters();
    EXPECT_EQ(handlers.o_fog_3d, 0);
}

// The clear posts its redraw instead of painting inside the command. A preview destroyed after
// OnClear leaves a posted message that RunPosted still runs once.
TEST_F(TimerTest, ClearRedrawsAfterTheCommandAndNotForAPreviewGoneMeanwhile)
{
    const int paints = Window()->paints;
    EXPECT_TRUE(preview_.OnCmdMsg(preview_command::kClear, UiCommandCode::Execute, nullptr));
    EXPECT_EQ(Window()->paints, paints) << "painted inside the command";
    EXPECT_EQ(ui_.RunPosted(), 1);
    EXPECT_EQ(Window()->paints, paints + 1);

    auto gone = std::make_unique<TestPreview>();
    ASSERT_TRUE(gone->CreateAsChild(view_));
    gone->OnClear();
    gone.reset();
    EXPECT_EQ(ui_.RunPosted(), 1);
}

} // namespace

namespace {

using OverlayTest = PreviewTest;

// The line starts with the viewport size; only parameters that differ from their defaults get a
// pair, so Size and ScanPos appear and Pos does not, with values to three decimals.
TEST_F(OverlayTest, InfoLinesShowTheSizeAndOnlyChangedPairs)
{
    TestPreview preview;
    ASSERT_TRUE(preview.CreateAsChild(view_));
    ChangeParameters([](LBeamvistaPars& p) {
        p.o_graphics_size_x = 2;
        p.o_scanner_pos_y = 0.5f;
    });
    preview.SetShowInfo(true);
    preview.RenderScene();
    const std::string text = preview.OverlayText2().CStr();
    EXPECT_EQ(text.rfind("640 x 480", 0), 0u) << text;
    EXPECT_NE(text.find("  Size: "), std::string::npos) << text;
    EXPECT_NE(text.find("2.000, "), std::string::npos) << text;
    EXPECT_NE(text.find("  ScanPos: "), std::string::npos) << text;
    EXPECT_EQ(text.find("  Pos: "), std::string::npos) << text;
}

// The load line shows the open show's file length through the %k format.
TEST_F(OverlayTest, TheLoadLineShowsTheLengthOfTheShowThatIsAllThere)
{
    TestPreview preview;
    ASSERT_TRUE(preview.CreateAsChild(view_));
    preview.OpenShows({"a.zyl"}, 0);
    preview.SetShowLoadInfo(true);
    preview.RenderScene();
    const auto length = static_cast<int32_t>(std::filesystem::file_size(preview.CurrentPath().CStr()));
    EXPECT_EQ(std::string(preview.OverlayText().CStr()), XAString::Format("  %k", length).CStr());
}

// With infos off, the GL line count alone adds no overlay text.
TEST_F(OverlayTest, GlLinesFollowTheCountAndNothingShowsWithInfosOff)
{
    TestPreview preview;
    ASSERT_TRUE(preview.CreateAsChild(view_));
    preview.SetGlInfoLineCount(2);
    preview.RenderScene();
    EXPECT_TRUE(preview.OverlayText2().IsEmpty());
    preview.SetShowInfo(true);
    // Clears the size line, so only the GL lines reach the overlay.
    preview.sizeShownAt_ = 0;
    preview.RenderScene();
    // Without a driver both lines are blank texts: the first is "  " (vendor, renderer, version).
    EXPECT_EQ(std::string(preview.OverlayText2().CStr()), "  \r");
}

} // namespace
