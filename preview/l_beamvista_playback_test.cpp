// The preview joined to its show list, sound, status and commands: what a host sees of it.
#include "preview/l_beamvista.h"

#include "platform/core/test_support/message_box_fake.h"
#include "platform/core/test_support/sound_device_fake.h"
#include "preview/playback_time.h"
#include "preview/preview_command_ids.h"
#include "preview/test_support/playback_harness.h"
#include "preview/test_support/raw_pcm_decoder.h"
#include "preview/test_support/sound_preview_fixture.h"

#include <filesystem>
#include <string>
#include <vector>

namespace {

// Sample rate given to the sound fixture for the fake device.
constexpr int32_t kRate = 48000;
// Shift key code; putting it in ui_.keysDown makes a drop add to the list instead of replacing it.
constexpr int32_t kVirtualKeyShift = 0x10;

// A host that records what the preview reports and takes the commands it is told to.
class RecordingHost : public LBeamvistaStatusCallback
{
  public:
    // Records every offered id and counts calls that carry handler info as update queries. It
    // answers 1 only for the id in taken, so only that id is claimed by the host.
    int OnPreviewCommand(uint32_t id, int32_t code, void*, void* handlerInfo) override
    {
        offered.push_back(id);
        updateQueries += handlerInfo != nullptr ? 1 : 0;
        return id == taken ? 1 : 0;
    }
    void SetFileName(const char* title) override { titles.emplace_back(title); }
    void SetPlayState(int32_t state, bool, bool) override { states.push_back(state); }
    void SetPosition(float progress, float) override { positions.push_back(progress); }
    void SetMute(bool muted) override { mutes.push_back(muted); }

    // The id the host claims; tests set it back to 0 so the ids they try are left to the preview.
    uint32_t taken = 0;
    std::vector<uint32_t> offered;
    int updateQueries = 0;
    std::vector<std::string> titles;
    std::vector<int32_t> states;
    std::vector<float> positions;
    std::vector<bool> mutes;
};

class PreviewPlaybackTest : public SoundPreviewTest
{
  protected:
    PreviewPlaybackTest() : SoundPreviewTest(kRate) {}

    void SetUp() override
    {
        SoundPreviewTest::SetUp();
        // This name is the title base, so an opened show gives "Zyl Player - a.zyl".
        preview_.SetName("Zyl Player");
    }

    RecordingHost host_;
    FakeMessageBox boxes_;
    std::string folder_;
};

TEST_F(PreviewPlaybackTest, TicksPlayTheShowInStepWithItsSoundAndTheHostHearsOncePerTick)
{
    preview_.SetStatusCallback(&host_);
    // Setting the callback reports the current title at once, before any show is open.
    ASSERT_EQ(host_.titles, std::vector<std::string>{"Zyl Player"});
    ASSERT_TRUE(preview_.OpenPath(Show("a.zyl").c_str(), false));
    EXPECT_EQ(host_.titles.back(), "Zyl Player - a.zyl");
    EXPECT_EQ(Window()->Title(), "Zyl Player") << "the host shows the title, not the window";
    ASSERT_TRUE(ui_.TimerRunning(preview_, LBeamvista::kTimerId));
    EXPECT_TRUE(hardware_->Playing());

    // The first 50 ticks are discarded; each of the next 100 must give exactly one state and one
    // position.
    Tick(50);
    host_.states.clear();
    host_.positions.clear();
    Tick(100);
    EXPECT_EQ(host_.states, std::vector<int32_t>(100, kPlayStatePlaying));
    ASSERT_EQ(host_.positions.size(), 100u);
    EXPECT_LT(host_.positions.front(), host_.positions.back());
    int64_t time = 0;
    LLaserPreviewStream* stream = preview_.ShowStreamAt(time);
    ASSERT_NE(stream, nullptr);
    EXPECT_GT(time, stream->FirstTime());
    // The picture follows the sound clock.
    const LTimeRamp& audioClock = preview_.Playback().Sound().AudioClock();
    ASSERT_TRUE(audioClock.IsValid());
    // The drawn show time equals the sound clock's value at the current tick.
    EXPECT_EQ(time, audioClock.ValueAt(PlaybackTick()));

    // host_ belongs to this derived fixture and is destroyed before the base's preview, so it is
    // detached first.
    preview_.SetStatusCallback(nullptr);
}

// The frames the preview was given to draw outside its shows: a frame sequence keeps the timer
// running and goes when paths are opened or everything is closed.
TEST_F(PreviewPlaybackTest, OpeningPathsAndCloseAllEmptyTheFrameSequence)
{
    // Two frames, cursor on the second, deadline 500 cs: the checks below show that the items,
    // cursor and deadline are all reset.
    const auto fill = [this] {
        preview_.frameSequence_.Append(LPic());
        preview_.frameSequence_.Append(LPic());
        preview_.frameSequence_.Step(1);
        preview_.frameSequence_.SetDeadlineCs(500);
    };
    fill();
    EXPECT_TRUE(preview_.TimerMustRun()) << "no show, but a sequence to play";
    ASSERT_TRUE(preview_.OpenPath(Show("a.zyl", 2.0, false).c_str(), false));
    EXPECT_TRUE(preview_.frameSequence_.IsEmpty());
    EXPECT_EQ(preview_.frameSequence_.Cursor(), 0);
    EXPECT_EQ(preview_.frameSequence_.DeadlineCs(), 0);

    fill();
    EXPECT_TRUE(preview_.OnCmdMsg(preview_command::kCloseAll, UiCommandCode::Execute, nullptr));
    EXPECT_TRUE(preview_.frameSequence_.IsEmpty());
    EXPECT_EQ(preview_.ShowCount(), 0);
    EXPECT_FALSE(preview_.TimerMustRun());
}

TEST_F(PreviewPlaybackTest, ABrokenShowReachedByThePlaybackStepGivesOneBoxAfterThePaint)
{
    const std::string shortShow = Show("a.zyl", 1.0, false);
    const std::string broken = MakeBrokenShow(folder_, "b.zyl");
    ASSERT_TRUE(preview_.AddShow(shortShow.c_str(), XAString(), -1, nullptr, true));
    ASSERT_TRUE(preview_.AddShow(broken.c_str(), XAString(), -1, nullptr, true));
    ASSERT_TRUE(preview_.AddShow(broken.c_str(), XAString(), -1, nullptr, true));
    // Past the end and the list's margin of 1 s.
    Tick(220);
    EXPECT_TRUE(boxes_.shown.empty()) << "nothing modal inside the paint";
    // The error box is posted rather than shown in the paint, and running the posted work shows
    // exactly one.
    ASSERT_EQ(ui_.RunPosted(), 1);
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].title, "OpenZyl failed!");
    // rfind with position 0 tests a prefix: the text must start with the path and a blank line.
    EXPECT_EQ(boxes_.shown[0].text.rfind(broken + "\n\n", 0), 0u) << boxes_.shown[0].text;
    EXPECT_EQ(boxes_.shown[0].icon, MessageBoxIcon::Error);
    EXPECT_EQ(boxes_.shown[0].owner, preview_.WindowId());
    EXPECT_TRUE(boxes_.shown[0].owner);
    // Both copies of the broken show leave the list, yet the user sees one box.
    EXPECT_EQ(preview_.ShowCount(), 1);
    EXPECT_EQ(preview_.CurrentIndex(), 0);
    EXPECT_TRUE(preview_.HasOpenShow());
}

// A name is bytes: shows whose names are no UTF-8 open by those bytes, and the title and the box
// show them with the stray bytes replaced, never as an empty text.
TEST_F(PreviewPlaybackTest, NamesThatAreNoUtf8OpenAndShowWithTheirStrayBytesReplaced)
{
    preview_.SetStatusCallback(&host_);
    // The lone byte \xE9 is not valid UTF-8, and the title shows it as the UTF-8 replacement
    // character's three bytes.
    ASSERT_TRUE(preview_.OpenPath(Show("caf\xE9.zyl", 1.0, false).c_str(), false));
    EXPECT_EQ(host_.titles.back(), "Zyl Player - caf\xEF\xBF\xBD.zyl");
    const std::string broken = MakeBrokenShow(folder_, "b\xFF.zyl");
    preview_.OpenPath(broken.c_str(), false);
    ASSERT_TRUE(preview_.OnCmdMsg(preview_command::kNextFile, UiCommandCode::Execute, nullptr));
    ASSERT_EQ(boxes_.shown.size(), 1u);
    // Strips the 6 bytes "b\xFF.zyl" to keep the folder, then expects the name with the stray byte
    // replaced.
    const std::string shown = broken.substr(0, broken.size() - 6) + "b\xEF\xBF\xBD.zyl\n\n";
    EXPECT_EQ(boxes_.shown[0].text.rfind(shown, 0), 0u) << boxes_.shown[0].text;
    preview_.SetStatusCallback(nullptr);
}

TEST_F(PreviewPlaybackTest, ABrokenShowOpenedByACommandGivesItsBoxAtOnce)
{
    ASSERT_TRUE(preview_.OpenPath(Show("a.zyl", 1.0, false).c_str(), false));
    preview_.OpenPath(MakeBrokenShow(folder_, "b.zyl").c_str(), false);
    ASSERT_TRUE(preview_.OnCmdMsg(preview_command::kNextFile, UiCommandCode::Execute, nullptr));
    ASSERT_EQ(boxes_.shown.size(), 1u);
    EXPECT_EQ(boxes_.shown[0].owner, preview_.WindowId());
    // A show opened by a command reports at once, so nothing is left posted.
    EXPECT_EQ(ui_.RunPosted(), 0);
    EXPECT_EQ(preview_.ShowCount(), 1);
}

TEST_F(PreviewPlaybackTest, CommandsGoToTheHostFirstThenThePreview)
{
    using namespace preview_command;
    preview_.SetStatusCallback(&host_);
    preview_.OpenPath(Show("a.zyl", 2.0, false).c_str(), false);
    preview_.OpenPath(Show("b.zyl", 2.0, false).c_str(), false);

    host_.taken = kClose;
    // The host claimed Close: the call still returns true, but the preview does not close the
    // show.
    EXPECT_TRUE(preview_.OnCmdMsg(kClose, UiCommandCode::Execute, nullptr));
    EXPECT_EQ(preview_.ShowCount(), 2) << "the host kept the show";
    host_.taken = 0;

    EXPECT_TRUE(preview_.OnCmdMsg(kNextFile, UiCommandCode::Execute, nullptr));
    EXPECT_EQ(preview_.CurrentIndex(), 1);
    Tick(10);
    EXPECT_TRUE(preview_.OnCmdMsg(kPlayPause, UiCommandCode::Execute, nullptr));
    Tick();
    EXPECT_TRUE(preview_.IsPaused());
    EXPECT_EQ(host_.states.back(), kPlayStatePaused);
    EXPECT_TRUE(preview_.OnCmdMsg(kMute, UiCommandCode::Execute, nullptr));
    Tick();
    EXPECT_EQ(host_.mutes.back(), true);
    EXPECT_TRUE(preview_.OnCmdMsg(kStop, UiCommandCode::Execute, nullptr));
    Tick();
    EXPECT_EQ(host_.states.back(), kPlayStateStopped);
    EXPECT_TRUE(preview_.OnCmdMsg(kClose, UiCommandCode::Execute, nullptr));
    EXPECT_EQ(preview_.ShowCount(), 1);

    // Update queries and the ids the preview does not carry out go back to the caller.
    UiCommandUpdate update;
    // An update query is offered to the host (counted once) and then returned as unhandled.
    EXPECT_FALSE(preview_.OnCmdMsg(kClose, UiCommandCode::Update, &update));
    EXPECT_EQ(host_.updateQueries, 1);
    EXPECT_FALSE(preview_.OnCmdMsg(kAbout, UiCommandCode::Execute, nullptr));
    EXPECT_FALSE(preview_.OnCmdMsg(kExit, UiCommandCode::Execute, nullptr)) << "a child preview does nothing";

    preview_.SetFullScreen(true);
    ASSERT_TRUE(preview_.IsFullScreen());
    EXPECT_TRUE(preview_.OnCmdMsg(kExit, UiCommandCode::Execute, nullptr));
    EXPECT_FALSE(preview_.IsFullScreen()) << "Exit in full screen only leaves it";

    EXPECT_TRUE(preview_.OnCmdMsg(kCloseAll, UiCommandCode::Execute, nullptr));
    EXPECT_EQ(preview_.ShowCount(), 0);
    EXPECT_EQ(host_.states.back(), kPlayStateNoShow);
    preview_.SetStatusCallback(nullptr);
}

TEST_F(PreviewPlaybackTest, DropsReplaceTheListUnlessShiftIsHeld)
{
    const std::string a = Show("a.zyl", 2.0, false);
    const std::string b = Show("b.zyl", 2.0, false);
    const std::string c = Show("c.zyl", 2.0, false);
    // Dropped out of order; the list is sorted by name, so a.zyl comes first.
    preview_.OnDropFiles({b, a});
    EXPECT_EQ(preview_.ShowCount(), 2);
    EXPECT_EQ(Window()->Title(), "Zyl Player - a.zyl (1 of 2)") << "sorted by name";
    ui_.keysDown.insert(kVirtualKeyShift);
    preview_.OnDropFiles({c});
    EXPECT_EQ(preview_.ShowCount(), 3);
    ui_.keysDown.clear();
    preview_.OnDropFiles({c});
    EXPECT_EQ(preview_.ShowCount(), 1);
    EXPECT_EQ(Window()->Title(), "Zyl Player - c.zyl");
}

TEST_F(PreviewPlaybackTest, OpenDialogTakesTheChosenShowsInItsOrderAndRefusesASecondOneInside)
{
    const std::string a = Show("a.zyl", 2.0, false);
    const std::string b = Show("b.zyl", 2.0, false);
    preview_.OpenPath(Show("old.zyl", 2.0, false).c_str(), false);
    bool secondOpen = true;
    bool activeInside = false;
    // Runs while the fake chooser is open, standing in for a tick that tries a second Open.
    ui_.whileFileDialogRuns = [&] {
        activeInside = preview_.OpenDialogActive();
        secondOpen = preview_.OpenFileDialog(false);
    };
    // The chooser answers b then a, and unlike a drop the list keeps that order.
    ui_.fileDialogAnswers.push_back(UiFileDialogResult{{b, a}, 0});
    EXPECT_TRUE(preview_.OpenFileDialog(false));
    EXPECT_TRUE(activeInside);
    EXPECT_FALSE(secondOpen) << "an Open from a tick inside the dialog returns at once";
    ASSERT_EQ(ui_.fileDialogs.size(), 1u);
    EXPECT_TRUE(ui_.fileDialogs[0].multiple);
    EXPECT_TRUE(ui_.fileDialogs[0].mustExist) << "a name that does not exist is refused by the chooser";
    EXPECT_EQ(ui_.fileDialogs[0].filter, "Zyl Files|*.[zZ][yY][lL]|All Files (*.*)|*");
    EXPECT_FALSE(preview_.OpenDialogActive());
    ASSERT_EQ(preview_.ShowCount(), 2);
    EXPECT_EQ(Window()->Title(), "Zyl Player - b.zyl (1 of 2)") << "the dialog's order, the old list gone";

    ui_.whileFileDialogRuns = nullptr;
    // No answer is queued, so the chooser cancels and the list stays as it was.
    EXPECT_FALSE(preview_.OpenFileDialog(true)) << "cancelled";
    EXPECT_EQ(preview_.ShowCount(), 2);
}

} // namespace
