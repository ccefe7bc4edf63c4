/*
 * Tests CChildView on the fake window system of PreviewTest. They cover creating and sizing the
 * child preview, views whose preview got no window or GL context, the enabled and checked states
 * the command table gives, and the commands that act on the frame and the clipboard. Most tests
 * use the default maker. Tests that must open shows or read inner state pass MakeTestPreview,
 * which builds a TestPreview in the same block, so the view's preview can be cast to it.
 */
#include "shell/c_child_view.h"

#include "platform/core/clipboard_memory.h"
#include "platform/core/deliverable_policy.h"
#include "preview/test_support/preview_test_fixture.h"
#include "shell/command_ids.h"

#include <functional>

namespace {

using ChildViewTest = PreviewTest;
using namespace command_id;

LBeamvista* MakeTestPreview(XABlock& block)
{
    return block.NewObject<TestPreview>();
}

// Asks for one command's menu state and expects the view to claim the id; a failure message names
// the id.
UiCommandUpdate Query(CChildView& view, int32_t id)
{
    UiCommandUpdate update;
    EXPECT_TRUE(view.OnCmdMsg(id, UiCommandCode::Update, &update)) << id;
    return update;
}

TEST_F(ChildViewTest, CreateMakesAChildPreviewFillingTheView)
{
    CChildView view("Zyl Player");
    ASSERT_TRUE(view.Create(view_, {}));
    ASSERT_NE(view.ChildPreview(), nullptr);
    EXPECT_EQ(view.PreviewFailure(), "");
    // Window() is the last window made, the preview's, which first takes the view's whole 640 x
    // 480 rect.
    EXPECT_EQ(Window()->RectInParent(), kViewRect);
    view.OnSize(800, 600);
    EXPECT_EQ(Window()->RectInParent(), (UiRect{0, 0, 800, 600}));
    // Full screen takes the preview out of the view, so ChildPreview becomes null while Preview
    // still exists.
    ASSERT_TRUE(view.SetFullScreen(true));
    EXPECT_EQ(view.ChildPreview(), nullptr) << "in its own full screen the preview is no child";
    EXPECT_TRUE(view.IsFullScreen());
}

TEST_F(ChildViewTest, SecondViewStillBuildsItsOwnPreview)
{
    CChildView first("Zyl Player");
    CChildView second("Zyl Player");
    ASSERT_TRUE(first.Create(view_, {}));
    // Both views are created on the same view window, and each still gets its own preview.
    ASSERT_TRUE(second.Create(view_, {}));
    EXPECT_NE(first.Preview(), second.Preview());
    EXPECT_NE(second.Preview(), nullptr);
}

// A preview whose window or OpenGL context cannot be made leaves a view that ignores commands and
// knows why it has no preview.
TEST_F(ChildViewTest, WindowlessPreviewLeavesAViewThatIgnoresCommandsAndKnowsWhy)
{
    struct Case
    {
        const char* refused;
        std::function<void(FakeUiEnvironment&)> refuse;
        const char* why;
    };
    // One case makes the fake environment refuse the next window, the other refuses every GL
    // surface; the expected reasons are the fake's own messages.
    const Case cases[] = {
        {"window", [](FakeUiEnvironment& ui) { ui.failNextWindow = true; },
         "The fake environment refuses the window."},
        {"context", [](FakeUiEnvironment& ui) { ui.refuseGl = [](const NativeWindowSpec&) { return true; }; },
         "The fake window refuses a GL surface."},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.refused);
        c.refuse(ui_);
        CChildView view("Zyl Player");
        EXPECT_TRUE(view.Create(view_, {}));
        EXPECT_EQ(view.Preview(), nullptr);
        EXPECT_EQ(view.PreviewFailure(), c.why);
        EXPECT_FALSE(Query(view, kInfos).enabled);
        // Execute is still claimed without a preview; it never reads update, so null is passed.
        EXPECT_TRUE(view.OnCmdMsg(kInfos, UiCommandCode::Execute, nullptr));
        // refuseGl would otherwise stay set for the next case and for the fixture's later windows.
        ui_.refuseGl = nullptr;
    }
}

TEST_F(ChildViewTest, UpdateRulesFollowTheShowCount)
{
    CChildView view("Zyl Player", &MakeTestPreview);
    ASSERT_TRUE(view.Create(view_, {}));
    auto& preview = dynamic_cast<TestPreview&>(*view.Preview());
    struct Case
    {
        std::initializer_list<const char*> shows;
        bool withShows;
        bool withTwo;
    };
    // Zero, one and two shows; index 0 opens the first show, or none for the empty list.
    const Case cases[] = {{{}, false, false}, {{"a.zyl"}, true, false}, {{"a.zyl", "b.zyl"}, true, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.shows.size());
        preview.OpenShows(c.shows, 0);
        for (int32_t id : {kClose, kCloseAll, kPlayPause, kMute, kBeginning, kEnd, kForward, kBackward,
                           kFastForward, kFastBackward, kNextFrame, kPreviousFrame})
            EXPECT_EQ(Query(view, id).enabled, c.withShows) << id;
        EXPECT_EQ(Query(view, kNextFile).enabled, c.withTwo);
        EXPECT_EQ(Query(view, kPreviousFile).enabled, c.withTwo);
        // These are enabled whatever the count: kOpen and kExit need only that no file dialog
        // runs, and the rest are Always.
        for (int32_t id : {kOpen, kExit, kCopy, kPaste, kProperties, kResetFile, kResetGeneric, kSize320x240})
            EXPECT_TRUE(Query(view, id).enabled) << id;
        EXPECT_FALSE(Query(view, kCut).enabled) << "no background picture";
    }
}

TEST_F(ChildViewTest, InfoCommandsToggleAndCheck)
{
    CChildView view("Zyl Player");
    ASSERT_TRUE(view.Create(view_, {}));
    // The preview starts with info off and timecode on; one Execute of each turns info on and
    // timecode off.
    EXPECT_FALSE(Query(view, kInfos).checked);
    EXPECT_TRUE(Query(view, kDisplayTimecode).checked);
    view.OnCmdMsg(kInfos, UiCommandCode::Execute, nullptr);
    view.OnCmdMsg(kDisplayTimecode, UiCommandCode::Execute, nullptr);
    EXPECT_TRUE(Query(view, kInfos).checked);
    EXPECT_FALSE(Query(view, kDisplayTimecode).checked);
    UiCommandUpdate unknown;
    // kFullScreen is in neither table, so OnCmdMsg returns false for it.
    EXPECT_FALSE(view.OnCmdMsg(kFullScreen, UiCommandCode::Update, &unknown)) << "the frame's command";
}

TEST_F(ChildViewTest, SizeCommandsResizeTheFrame)
{
    CChildView view("Zyl Player");
    ASSERT_TRUE(view.Create(view_, {}));
    view.OnCmdMsg(kSize1024x768, UiCommandCode::Execute, nullptr);
    // SetClientSize(1024, 768) grows the frame by its 20 x 60 chrome, to 1044 x 828.
    EXPECT_EQ(ui_.WindowSizeOf(frame_), (UiSize{1024 + kFrameChrome.width, 768 + kFrameChrome.height}));
}

TEST_F(ChildViewTest, InTheControlOpenCutCopyAndPasteDoNothing)
{
    CChildView view("Zyl Player ActiveX", &MakeTestPreview);
    ASSERT_TRUE(view.Create(view_, {}));
    auto& preview = dynamic_cast<TestPreview&>(*view.Preview());
    // The paste runs under the default policy first, so the preview holds a 3-pixel-wide
    // background before the control policy applies.
    ProcessMemoryClipboard().Empty();
    ASSERT_FALSE(HImage::Create("pasted", 3, 2, true, false)->ToClipboard().Failed());
    ASSERT_TRUE(view.OnCmdMsg(kPaste, UiCommandCode::Execute, nullptr));
    ASSERT_TRUE(preview.HasBackgroundPicture(0)) << "the player pastes";
    // A second picture, 5 pixels wide, then waits on the clipboard to show whether Copy, Cut or
    // Paste touches it.
    ASSERT_FALSE(HImage::Create("other", 5, 2, true, false)->ToClipboard().Failed());

    {
        // The control policy is active only in this scope; every command is still claimed with
        // true, and kCut's rule holds because a background exists.
        ScopedDeliverablePolicy inControl(&DeliverablePolicyOf(DeliverableKind::Control));
        for (const int32_t id : {kOpen, kCut, kCopy, kPaste})
            EXPECT_TRUE(view.OnCmdMsg(id, UiCommandCode::Execute, nullptr)) << id;
    }

    // kOpen opened no file dialog.
    EXPECT_TRUE(ui_.fileDialogs.empty());
    HImageRef held;
    ASSERT_FALSE(HImage::FromClipboard(held, "any", true, false).Failed());
    ASSERT_FALSE(held.IsEmpty());
    // The clipboard still holds the 5-wide picture, so neither Copy nor Cut put the background on
    // it.
    EXPECT_EQ(held->Width(), 5);
    HImageRef background = preview.pictures_[0].Decode();
    ASSERT_FALSE(background.IsEmpty());
    // The background is still the 3-wide paste, so neither Cut nor Paste changed it.
    EXPECT_EQ(background->Width(), 3);
    // Emptied again so the process-wide clipboard does not carry its contents into other tests.
    ProcessMemoryClipboard().Empty();
}

} // namespace
