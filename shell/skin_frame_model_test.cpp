/*
 * Drives SkinFrameModel through a recording host and checks what the model asks that host to do.
 * RecordingHost logs each command as a string and keeps each seek fraction and repaint rectangle.
 * It counts mouse captures and leave requests, and it flips its paused flag on Pause and Play so
 * the model reads back the state it asked for. The fixture sets up a window in frame mode 0, lays
 * it out at 640 x 480 and sets play state 3 with more and loaded both true. It then clears the
 * repaints, so each test counts repaints from zero. Click and MoveTo update the host's pointer
 * before every event, so PointerInWindow agrees with the coordinates the model is given.
 */
#include "shell/skin_frame_model.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Records what the model asks for; the preview's play state follows Pause and Play.
class RecordingHost : public SkinFrameHost
{
  public:
    bool HasPreview() const override { return preview; }
    bool IsPreviewPaused() const override { return paused; }
    // Besides logging, the paused flag is changed here, so a later IsPreviewPaused returns the
    // state the model itself asked for.
    bool PausePreview() override
    {
        calls.push_back("pause");
        paused = true;
        return true;
    }
    bool PlayPreview() override
    {
        calls.push_back("play");
        paused = false;
        return true;
    }
    void SeekPreview(float fraction) override { seeks.push_back(fraction); }
    void ShowPreviewContextMenu() override { calls.push_back("menu"); }
    void OpenPreviewFileDialog() override { calls.push_back("open"); }
    void PreviousFile() override { calls.push_back("previous"); }
    void StopPreview() override { calls.push_back("stop"); }
    void TogglePlayPause() override { calls.push_back("toggle play"); }
    void NextFile() override { calls.push_back("next"); }
    void ToggleMute() override { calls.push_back("mute"); }
    bool IsWindowEnabled() const override { return enabled; }
    // Hands back the point the test last moved to; pointerInside lets a test report the pointer as
    // outside the window.
    bool PointerInWindow(int32_t& x, int32_t& y) const override
    {
        x = pointerX;
        y = pointerY;
        return pointerInside;
    }
    // Capture raises the count and release lowers it, so a count of 0 after a click means every
    // capture was released.
    void CaptureMouse() override { ++captures; }
    void ReleaseMouse() override { --captures; }
    void TrackMouseLeave() override { ++leaveRequests; }
    void Repaint(const RasterRect& rect) override { repaints.push_back(rect); }
    void Minimize() override { calls.push_back("minimize"); }
    void ToggleMaximize() override { calls.push_back("maximize"); }
    void PostClose() override { calls.push_back("close"); }
    // A null text is stored as empty, so tests compare the tooltip with an empty string.
    void SetTooltip(const char* text) override { tooltip = text != nullptr ? text : ""; }

    bool preview = true;
    bool paused = false;
    bool enabled = true;
    bool pointerInside = true;
    int32_t pointerX = 0;
    int32_t pointerY = 0;
    std::vector<std::string> calls;
    std::vector<float> seeks;
    std::vector<RasterRect> repaints;
    int32_t captures = 0;
    int32_t leaveRequests = 0;
    std::string tooltip;
};

// A 640 x 480 large skin playing one of two shows.
class SkinFrameModelTest : public ::testing::Test
{
  protected:
    // The window flag, mode 0, the layout and play state 3 are set in this order, and the repaints
    // this setup caused are cleared.
    SkinFrameModelTest() : model_(host_)
    {
        model_.State().hasWindow = true;
        ApplyFrameMode(model_.State(), 0);
        model_.Layout(640, 480);
        model_.SetPlayState(3, true, true);
        host_.repaints.clear();
    }

    // A press and release with the pointer following.
    void Click(int32_t x, int32_t y) { Click(x, y, x, y); }
    // Moves before the press and again before the release, so the host's pointer and the model's
    // events always name the same point.
    void Click(int32_t x, int32_t y, int32_t releaseX, int32_t releaseY)
    {
        MoveTo(x, y);
        model_.OnButtonDown(kSkinLeftButton, x, y);
        MoveTo(releaseX, releaseY);
        model_.OnButtonUp(kSkinLeftButton, releaseX, releaseY);
    }
    void MoveTo(int32_t x, int32_t y)
    {
        host_.pointerX = x;
        host_.pointerY = y;
        model_.OnMouseMove(x, y);
    }

    RecordingHost host_;
    SkinFrameModel model_;
};

// Element centres at 640 x 480.
constexpr int32_t kPlayX = 118, kPlayY = 450;
// Stop, next and previous share kPlayY with play; the four buttons are 41 pixels apart: 36, 77,
// 118 and 159.
constexpr int32_t kStopX = 77, kNextX = 159, kPreviousX = 36;
constexpr int32_t kMenuX = 25, kMenuY = 17;

TEST_F(SkinFrameModelTest, PlayStatesSetImagesAndEnabling)
{
    struct Case
    {
        int32_t state;
        bool more;
        bool loaded;
        int32_t playImage;
        bool play, stop, previous, knob;
    };
    // Only state 3 shows the pause image. Previous and next are enabled exactly when more is true,
    // and the knob is enabled in state 2 even though nothing is loaded.
    const Case cases[] = {
        {1, false, false, kSkinPlay, false, false, false, false},
        {2, true, false, kSkinPlay, true, false, true, true},
        {3, false, true, kSkinPause, true, true, false, true},
        {3, true, false, kSkinPause, true, true, true, false}, // knob waits for loading
        {4, true, true, kSkinPlay, true, true, true, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.state);
        model_.SetPlayState(c.state, c.more, c.loaded);
        EXPECT_EQ(model_.ImageOf(kSkinPlay), c.playImage);
        EXPECT_EQ(model_.Element(kSkinPlay).state == kSkinNormal, c.play);
        EXPECT_EQ(model_.Element(kSkinStop).state == kSkinNormal, c.stop);
        EXPECT_EQ(model_.Element(kSkinPrevious).state == kSkinNormal, c.previous);
        EXPECT_EQ(model_.Element(kSkinNext).state == kSkinNormal, c.previous);
        EXPECT_EQ(model_.Element(kSkinSeek).state == kSkinNormal, c.knob);
    }
    // No show: the slider goes back to 0 and empty.
    model_.SetPlayState(3, true, true);
    // Position 0.5 with fill 0.8; state 2 returns the knob to x0 216 but keeps the fill at 0.8,
    // and state 1 then empties the fill back to 216.
    model_.SetPosition(0.5f, 0.8f);
    model_.SetPlayState(2, true, true);
    EXPECT_EQ(model_.KnobX(), 216);
    EXPECT_FLOAT_EQ(model_.Fill(), 0.8f);
    model_.SetPlayState(1, false, false);
    EXPECT_EQ(model_.FillEndX(), 216);
}

TEST_F(SkinFrameModelTest, UnchangedStatusRepaintsNothing)
{
    model_.SetPlayState(3, true, true);
    EXPECT_TRUE(host_.repaints.empty());
    model_.SetPosition(0.5f, 0.5f);
    EXPECT_EQ(host_.repaints.size(), 1u);
    // A change too small to move a pixel: no repaint unless forced.
    model_.SetPosition(0.5001f, 0.5001f);
    EXPECT_EQ(host_.repaints.size(), 1u);
    // The third argument forces the repaint even though no pixel moves.
    model_.SetPosition(0.5001f, 0.5001f, true);
    EXPECT_EQ(host_.repaints.size(), 2u);
    // Mute false matches the starting state, so nothing repaints; mute true changes the image to
    // kSkinSoundOn and repaints once.
    model_.SetMute(false);
    EXPECT_EQ(host_.repaints.size(), 2u);
    model_.SetMute(true);
    EXPECT_EQ(model_.ImageOf(kSkinMute), kSkinSoundOn);
    EXPECT_EQ(host_.repaints.size(), 3u);
}

TEST_F(SkinFrameModelTest, HitsSkipDisabledAndUnplacedElements)
{
    EXPECT_EQ(model_.HitElement(kPlayX, kPlayY), kSkinPlay);
    EXPECT_EQ(model_.HitElement(kMenuX, kMenuY), kSkinMenu);
    // Caption buttons sit at fixed offsets from the right edge (close 36, maximize 58, minimize
    // 80), and each point is 10 pixels inside one.
    EXPECT_EQ(model_.HitElement(640 - 36 + 10, 17), kSkinClose);
    // The knob lies over the track: the knob, element 14, is found first.
    EXPECT_EQ(model_.HitElement(222, 450), kSkinSeek);
    EXPECT_EQ(model_.HitElement(400, 450), kSkinTrack);
    EXPECT_EQ(model_.HitElement(400, 200), kSkinNone);
    model_.SetPlayState(1, false, false);
    EXPECT_EQ(model_.HitElement(kPlayX, kPlayY), kSkinNone);
    EXPECT_EQ(model_.HitElement(222, 450), kSkinTrack); // the disabled knob gives way to the track
    // With the window disabled, even an enabled element gives no hit.
    host_.enabled = false;
    EXPECT_EQ(model_.HitElement(kMenuX, kMenuY), kSkinNone);
}

TEST_F(SkinFrameModelTest, ButtonsActOnRelease)
{
    Click(kPlayX, kPlayY);
    Click(kStopX, kPlayY);
    Click(kNextX, kPlayY);
    Click(kPreviousX, kPlayY);
    Click(195, 459); // mute
    // Minimize, maximize and close, placed at 80, 58 and 36 pixels from the right edge.
    Click(640 - 80 + 10, 17);
    Click(640 - 58 + 10, 17);
    Click(640 - 36 + 10, 17);
    // The open button, at 47 beside the menu at 25; its command is logged last.
    Click(47, 17);
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"toggle play", "stop", "next", "previous", "mute",
                                                     "minimize", "maximize", "close", "open"}));
    EXPECT_EQ(host_.captures, 0);
}

TEST_F(SkinFrameModelTest, ReleaseOffThePressedElementDoesNothing)
{
    // A release on another element, and then one on empty space, issue no command, and both
    // captures are released.
    Click(kPlayX, kPlayY, kStopX, kPlayY);
    Click(kPlayX, kPlayY, 300, 200);
    EXPECT_TRUE(host_.calls.empty());
    EXPECT_EQ(host_.captures, 0);
    // While the button is down only the pressed element is hovered.
    MoveTo(kPlayX, kPlayY);
    model_.OnButtonDown(kSkinLeftButton, kPlayX, kPlayY);
    EXPECT_EQ(model_.Hovered(), kSkinPlay);
    MoveTo(kStopX, kPlayY);
    EXPECT_EQ(model_.Hovered(), kSkinNone);
    MoveTo(kPlayX, kPlayY);
    // Back over the pressed element, the element is painted pressed again.
    EXPECT_EQ(model_.PaintedState(kSkinPlay), kSkinPressed);
}

TEST_F(SkinFrameModelTest, KnobDragWhilePlayingPausesSeeksAndResumes)
{
    model_.SetPosition(0.5f, 1.0f);
    // KnobX is the knob's left edge, and +6 aims at the middle of the 13-pixel knob; at position
    // 0.5 the knob is at 216 + 197 = 413.
    const int32_t knobCentre = model_.KnobX() + 6;
    MoveTo(knobCentre, 450);
    model_.OnButtonDown(kSkinLeftButton, knobCentre, 450);
    // Pressing the knob while playing pauses before any seek.
    EXPECT_EQ(host_.calls, std::vector<std::string>{"pause"});
    // 197 pixels is half of the 394-pixel travel, so from 0.5 the pointer reaches 1.0, the first
    // seek.
    MoveTo(knobCentre + 197, 450);
    MoveTo(knobCentre + 1000, 450); // past the end: not clamped here
    model_.OnButtonUp(kSkinLeftButton, knobCentre + 1000, 450);
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"pause", "play"}));
    ASSERT_EQ(host_.seeks.size(), 2u);
    EXPECT_FLOAT_EQ(host_.seeks[0], 1.0f);
    // The second seek is passed on unclamped, above 1.
    EXPECT_GT(host_.seeks[1], 1.0f);
}

TEST_F(SkinFrameModelTest, KnobDragWhilePausedStaysPaused)
{
    // The host is already paused, so the drag issues neither pause nor play.
    host_.paused = true;
    model_.SetPlayState(4, true, true);
    const int32_t knobCentre = model_.KnobX() + 6;
    // A 394-pixel move, the full travel, takes the knob from 0 to 1.0; the single move gives the
    // single seek.
    Click(knobCentre, 450, knobCentre + 394, 450);
    EXPECT_TRUE(host_.calls.empty());
    ASSERT_EQ(host_.seeks.size(), 1u);
    EXPECT_FLOAT_EQ(host_.seeks[0], 1.0f);
}

TEST_F(SkinFrameModelTest, TrackClickCentresTheKnobUnderThePointer)
{
    // x - 6 is the knob's left edge: (416 - 6 - 216) / 394.
    Click(416, 450);
    ASSERT_FALSE(host_.seeks.empty());
    EXPECT_FLOAT_EQ(host_.seeks[0], 194.0f / 394.0f);
    // A track click also pauses before the seek and plays after it.
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"pause", "play"}));
    // Near the start the position is held at 0.
    host_.seeks.clear();
    // 218 - 6 - 216 = -4 pixels, which is held to position 0.
    Click(218, 450);
    EXPECT_FLOAT_EQ(host_.seeks[0], 0.0f);
}

TEST_F(SkinFrameModelTest, LostCaptureEndsTheDragAndResumes)
{
    // The first click's pause and play are cleared, so only the calls after the capture loss are
    // counted.
    Click(416, 450, 416, 450);
    host_.calls.clear();
    MoveTo(416, 450);
    model_.OnButtonDown(kSkinLeftButton, 416, 450);
    // Losing capture mid-drag resumes play and clears the pressed element.
    model_.OnCaptureLost();
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"pause", "play"}));
    EXPECT_EQ(model_.Pressed(), kSkinNone);
    // The release that follows acts on nothing.
    model_.OnButtonUp(kSkinLeftButton, 416, 450);
    EXPECT_EQ(host_.calls.size(), 2u);
}

TEST_F(SkinFrameModelTest, MenuButtonAndRightButtonOpenTheContextMenu)
{
    MoveTo(kMenuX, kMenuY);
    // The menu opens on the press itself, and no capture is taken.
    model_.OnButtonDown(kSkinLeftButton, kMenuX, kMenuY);
    EXPECT_EQ(host_.calls, std::vector<std::string>{"menu"});
    EXPECT_EQ(host_.captures, 0);
    model_.OnButtonUp(kSkinLeftButton, kMenuX, kMenuY);
    // The right button opens the same menu without any element being hit.
    model_.OnRightButton();
    EXPECT_EQ(host_.calls, (std::vector<std::string>{"menu", "menu"}));
}

TEST_F(SkinFrameModelTest, TooltipFollowsTheHoveredImage)
{
    MoveTo(kPlayX, kPlayY);
    EXPECT_EQ(host_.tooltip, "Pause"); // playing: the button shows Pause
    model_.SetPlayState(4, true, true);
    EXPECT_EQ(host_.tooltip, "Play");
    // The track has no tooltip; after the two moves inside the window, one leave request has been
    // made.
    MoveTo(400, 450);
    EXPECT_EQ(model_.Hovered(), kSkinTrack);
    EXPECT_EQ(host_.tooltip, "");
    EXPECT_EQ(host_.leaveRequests, 1);
    // The pointer is outside when the leave arrives, and nothing stays hovered.
    host_.pointerInside = false;
    model_.OnMouseLeave();
    EXPECT_EQ(model_.Hovered(), kSkinNone);
}

TEST_F(SkinFrameModelTest, StripVariantPlacesOnlyItsElements)
{
    // With skin off and skinMin on, mode 0 and a new layout give the strip in place of the large
    // skin.
    model_.State().skin = false;
    model_.State().skinMin = true;
    ApplyFrameMode(model_.State(), 0);
    model_.Layout(640, 480);
    EXPECT_FALSE(model_.IsPlaced(kSkinMenu));
    EXPECT_FALSE(model_.IsPlaced(kSkinNext));
    // The point 40, 464 lies on the strip's play button, and the slider starts at the small x0 of
    // 78.
    EXPECT_EQ(model_.HitElement(30 + 10, 480 - 26 + 10), kSkinPlay);
    EXPECT_EQ(model_.Slider().x0, 78);
}

} // namespace
