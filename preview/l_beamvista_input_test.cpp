// The preview's keys, wheel, presets, clipboard and context menu on the real preview with its
// parameters, in the fake window system.
#include "platform/core/clipboard.h"
#include "platform/core/clipboard_memory.h"
#include "platform/core/resources.h"
#include "platform/core/test_support/message_box_fake.h"
#include "platform/core/virtual_keys.h"
#include "preview/context_menu_model.h"
#include "preview/preview_command_ids.h"
#include "preview/test_support/preview_test_fixture.h"

#include <array>
#include <string>

namespace {

// Drives a real preview, created as a child of the fixture's view, through its public entry points
// and checks the live parameters, flags and fake UI that result.
class PreviewInputTest : public PreviewTest
{
  protected:
    PreviewInputTest()
    {
        const UiRect rect = kViewRect;
        EXPECT_TRUE(preview_.CreateAsChild(view_, &rect));
        // The memory clipboard is shared by the whole process, so it is emptied here; no test then
        // sees a picture from an earlier one.
        ProcessMemoryClipboard().Empty();
    }
    ~PreviewInputTest() override
    {
        // The failure switches are process-wide too and are reset here, so a test that makes the
        // clipboard refuse cannot break the tests after it.
        ProcessMemoryClipboard().SetOpenFails(false);
        ProcessMemoryClipboard().SetPutFails(false);
        ProcessMemoryClipboard().Empty();
    }

    // Goes through HandleKey, so a key with Alt held takes the system-key path, as a real
    // keystroke would.
    bool Press(int32_t key, uint32_t modifiers = 0) { return preview_.HandleKey({key, modifiers}); }
    const LBeamvistaPars& Live() const { return preview_.LivePars(); }
    void Set(const std::function<void(LBeamvistaPars&)>& change) { ChangeParameters(change); }

    TestPreview preview_;
};

// Trace: the default force is 2. The first F sets force 1 with intensity 0.1 and minimum 0.
// Presses 2 to 10 raise the intensity by 0.1 up to 1. Presses 11 to 20 raise the minimum to 1. The
// 21st press returns to force 2, leaving both values at 1.
TEST_F(PreviewInputTest, FWalksTheFogUpToFullThenBackToTheDefaultIn21Presses)
{
    ASSERT_EQ(Live().o_fog_force, 2);
    ASSERT_TRUE(Press('F'));
    EXPECT_EQ(Live().o_fog_force, 1);
    EXPECT_FLOAT_EQ(Live().o_fog_intensity, 0.1f);
    EXPECT_FLOAT_EQ(Live().o_fog_min_int, 0);
    for (int press = 2; press <= 10; ++press)
        Press('F');
    EXPECT_NEAR(Live().o_fog_intensity, 1, 1e-4);
    EXPECT_NEAR(Live().o_fog_min_int, 0, 1e-4);
    for (int press = 11; press <= 20; ++press)
        Press('F');
    EXPECT_EQ(Live().o_fog_force, 1);
    EXPECT_NEAR(Live().o_fog_min_int, 1, 1e-4);
    Press('F');
    EXPECT_EQ(Live().o_fog_force, 2) << "the 21st press";
    EXPECT_FLOAT_EQ(Live().o_fog_intensity, 1);
    EXPECT_FLOAT_EQ(Live().o_fog_min_int, 1);
}

TEST_F(PreviewInputTest, ShiftFWalksDownAndCtrlFResets)
{
    // From the default, Shift+F lands on full fog: force 1, intensity 1, minimum 1. The next
    // Shift+F lowers the minimum before the intensity.
    Press('F', kUiShift);
    EXPECT_EQ(Live().o_fog_force, 1);
    EXPECT_FLOAT_EQ(Live().o_fog_intensity, 1);
    EXPECT_FLOAT_EQ(Live().o_fog_min_int, 1);
    Press('F', kUiShift);
    EXPECT_NEAR(Live().o_fog_min_int, 0.9, 1e-4) << "the minimum goes first";
    Set([](LBeamvistaPars& p) {
        p.o_fog_min_int = 0;
        p.o_fog_intensity = 0.05f;
    });
    // The intensity of 0.05 would drop to -0.05 with a step of 0.1, but it is held at 0. A further
    // Shift+F from 0 returns to force 2.
    Press('F', kUiShift);
    EXPECT_FLOAT_EQ(Live().o_fog_intensity, 0) << "clamped at 0";
    Press('F', kUiShift);
    EXPECT_EQ(Live().o_fog_force, 2) << "from nothing back to the default";
    Press('F');
    // Ctrl+F resets to force 2 with intensity 1, whatever the presses before it left.
    Press('F', kUiCtrl);
    EXPECT_EQ(Live().o_fog_force, 2);
    EXPECT_FLOAT_EQ(Live().o_fog_intensity, 1);
}

TEST_F(PreviewInputTest, GraphicsLineWidthAndCloudMixPresets)
{
    // The first G from the default sets force 1 at intensity 0.1. A G at intensity 1 returns to
    // force 2. Shift+G from the default starts at full intensity.
    Press('G');
    EXPECT_EQ(Live().o_graphics_force, 1);
    EXPECT_FLOAT_EQ(Live().o_graphics_intensity, 0.1f);
    Set([](LBeamvistaPars& p) { p.o_graphics_intensity = 1; });
    Press('G');
    EXPECT_EQ(Live().o_graphics_force, 2) << "full intensity steps back to the default";
    Press('G', kUiShift);
    EXPECT_EQ(Live().o_graphics_force, 1);
    EXPECT_FLOAT_EQ(Live().o_graphics_intensity, 1);

    struct Case
    {
        int32_t key;
        uint32_t modifiers;
        float before;
        float after;
    };
    // L steps the line width by 0.5 and wraps from 10 to 0.5. Shift+L steps down and wraps from
    // 0.5 to 10. Ctrl+L resets the width to 2 from any value.
    const Case lineWidths[] = {{'L', 0, 9.5f, 10},
                               {'L', 0, 10, 0.5f},
                               {'L', kUiShift, 0.5f, 10},
                               {'L', kUiShift, 2, 1.5f},
                               {'L', kUiCtrl, 7, 2}};
    for (const Case& c : lineWidths) {
        Set([&](LBeamvistaPars& p) { p.o_line_width = c.before; });
        Press(c.key, c.modifiers);
        EXPECT_FLOAT_EQ(Live().o_line_width, c.after)
            << "line width " << c.before << " modifiers " << c.modifiers;
    }
    // C steps the cloud mix by 0.1, for example 0.3 to 0.4, and wraps from 1 to 0. Shift+C wraps
    // from 0 to 1. Ctrl with Shift or with Alt resets the mix to 0.3.
    const Case cloudMixes[] = {{'C', 0, 1, 0},
                               {'C', kUiShift, 0, 1},
                               {'C', 0, 0.3f, 0.4f},
                               {'C', kUiCtrl | kUiShift, 0.7f, 0.3f},
                               {'C', kUiCtrl | kUiAlt, 0.7f, 0.3f}};
    for (const Case& c : cloudMixes) {
        Set([&](LBeamvistaPars& p) { p.o_fog_cloud_mix = c.before; });
        Press(c.key, c.modifiers);
        EXPECT_NEAR(Live().o_fog_cloud_mix, c.after, 1e-4)
            << "cloud mix " << c.before << " modifiers " << c.modifiers;
    }
}

TEST_F(PreviewInputTest, TheIKeyTogglesEachHeldModifiersLineAndKeepsTheDisplayOn)
{
    ASSERT_FALSE(preview_.ShowInfo());
    Press('I');
    EXPECT_TRUE(preview_.ShowInfo());
    Press('I');
    EXPECT_FALSE(preview_.ShowInfo()) << "I alone toggles the display";
    Press('I', kUiCtrl);
    EXPECT_TRUE(preview_.ShowPcFps());
    EXPECT_TRUE(preview_.ShowInfo());
    Press('I', kUiCtrl);
    EXPECT_FALSE(preview_.ShowPcFps());
    EXPECT_TRUE(preview_.ShowInfo()) << "a modifier keeps the display on";
    const bool laserFps = preview_.ShowLaserFps();
    EXPECT_TRUE(Press('I', kUiAlt)) << "Alt+I is a system key that still reaches the table";
    EXPECT_NE(preview_.ShowLaserFps(), laserFps);
    const bool timecode = preview_.ShowTimecode();
    Press('I', kUiShift);
    EXPECT_NE(preview_.ShowTimecode(), timecode);
    EXPECT_NE(preview_.sizeShownAt_, 0);
}

TEST_F(PreviewInputTest, TheWheelTakesScreenPointsInsideTheWindowOnly)
{
    Set([](LBeamvistaPars& p) {
        p.o_graphics_size_x = 1;
        p.o_graphics_size_y = 0.5f;
    });
    // A rotation of 120 inside the window scales both graphics sizes by 1.1: 1 becomes 1.1 and 0.5
    // becomes 0.55.
    EXPECT_TRUE(preview_.HandleMouseWheel(0, 120, {320, 240}));
    EXPECT_NEAR(Live().o_graphics_size_x, 1.1, 1e-4);
    EXPECT_NEAR(Live().o_graphics_size_y, 0.55, 1e-4);
    // The refused point must leave the size as the first turn set it.
    EXPECT_FALSE(preview_.HandleMouseWheel(0, 120, {700, 240})) << "over another program's window";
    EXPECT_NEAR(Live().o_graphics_size_x, 1.1, 1e-4);
}

TEST_F(PreviewInputTest, PasteMakesTheClipboardsPictureBackgroundOneEachTime)
{
    // Two pastes of different widths check that each paste replaces the shown picture rather than
    // keeping the first one.
    for (const int32_t width : {3, 5}) {
        HImageRef picture = HImage::Create("any", width, 2, true, false);
        ASSERT_FALSE(picture->ToClipboard().Failed());
        ASSERT_TRUE(preview_.PasteImage());
        // A pasted picture is named Clipboard.bmp in background slot 0, and that slot is switched
        // on.
        EXPECT_STREQ(Live().o_bg0_filename.CStr(), "Clipboard.bmp");
        EXPECT_EQ(Live().o_bg0, 1);
        EXPECT_TRUE(preview_.HasBackgroundImage());
        HImageRef shown = preview_.pictures_[0].Decode();
        ASSERT_FALSE(shown.IsEmpty());
        EXPECT_EQ(shown->Width(), width);
    }
}

TEST_F(PreviewInputTest, PasteWithoutAPictureDoesNothingAndShowsNoBox)
{
    // A PNG entry with no picture data and an empty clipboard must both be refused quietly; the
    // fake message box records any box that is shown.
    FakeMessageBox boxes;
    ClipboardPicture text;
    text.format = ClipboardPictureFormat::Png;
    ProcessMemoryClipboard().PutPicture(text);
    EXPECT_FALSE(preview_.PasteImage());
    ProcessMemoryClipboard().Empty();
    EXPECT_FALSE(preview_.PasteImage());
    EXPECT_TRUE(Live().o_bg0_filename.IsEmpty());
    EXPECT_TRUE(boxes.shown.empty());
}

TEST_F(PreviewInputTest, CutKeepsBackgroundOneWhenTheClipboardRefuses)
{
    HImage::Create("any", 4, 4, true, false)->ToClipboard();
    ASSERT_TRUE(preview_.PasteImage());
    // With the clipboard refusing to take the picture, the cut must fail and leave background 1 in
    // place, because it has no file to come back from.
    ProcessMemoryClipboard().SetPutFails(true);
    EXPECT_FALSE(preview_.CutImage());
    EXPECT_STREQ(Live().o_bg0_filename.CStr(), "Clipboard.bmp") << "the pasted picture exists nowhere else";
    EXPECT_TRUE(preview_.HasBackgroundPicture(0));
}

// The items of a prepared context menu: its text, or "-" for a separator; "(grey)" and "(check)".
std::vector<std::string> Describe(const std::vector<UiMenuItem>& items)
{
    // Each line is the item's text up to the first tab, which drops what follows it. Submenu items
    // are indented two spaces for each level through the recursion.
    std::vector<std::string> lines;
    for (const UiMenuItem& item : items) {
        if (item.kind == UiMenuItem::Kind::Separator) {
            lines.push_back("-");
            continue;
        }
        std::string line = item.text.substr(0, item.text.find('\t'));
        if (!item.enabled)
            line += " (grey)";
        if (item.checked)
            line += " (check)";
        lines.push_back(line);
        for (const std::string& sub : Describe(item.items))
            lines.push_back("  " + sub);
    }
    return lines;
}

TEST_F(PreviewInputTest, TheContextMenuOfAPreviewWithoutShows)
{
    // Only the context menu resource is installed, so the preview can find its menu.
    const std::array menus{MenuResource{kPreviewContextMenuId, &PreviewContextMenuResource()}};
    const ResourceTables tables{menus, {}, {}, {}, {}};
    ScopedResources resources(tables);
    // Queues the fake UI's answer of 0 for the one menu that will be shown.
    ui_.menuAnswers.push_back(0);
    EXPECT_TRUE(preview_.ShowContextMenu());
    ASSERT_EQ(ui_.menusShown.size(), 1u);
    // With no show open, the file, transport and cut items are greyed. Timecode and laser fps
    // start checked; PC fps does not.
    const std::vector<std::string> expected{"&Open",
                                            "&Close (grey)",
                                            "Close &All (grey)",
                                            "-",
                                            "&Full Screen",
                                            "Always On Top",
                                            "Caption/Frame",
                                            "-",
                                            "Infos",
                                            "Info Select",
                                            "  Display Timecode (check)",
                                            "  Display Laser Fps (check)",
                                            "  Display PC Fps",
                                            "-",
                                            "Play/Pause (grey)",
                                            "Stop",
                                            "Mute",
                                            "-",
                                            "Beginning",
                                            "End",
                                            "Forward (grey)",
                                            "Backward (grey)",
                                            "-",
                                            "Next File (grey)",
                                            "Previous File (grey)",
                                            "-",
                                            "&Cut (grey)",
                                            "Copy",
                                            "&Paste",
                                            "-",
                                            "&Properties",
                                            "&Reset Properties",
                                            "-",
                                            "&About",
                                            "-",
                                            "Exit"};
    EXPECT_EQ(Describe(ui_.menusShown[0].items), expected);
    // The preview's modal count must be back at 0 once the menu has closed.
    EXPECT_EQ(preview_.modalCount_, 0) << "the busy mark ends with the menu";
}

// A host's focus listener hears of the focus only while the preview is full screen, and hears of
// a loss once for each gain, also when the window goes while it has the focus.
TEST_F(PreviewInputTest, TheFocusListenerHearsGainAndLossOfTheFullScreenWindowInPairs)
{
    // Records each call in order as text, so pairing and counts can be compared as one string.
    struct Listener : LBeamvistaFocusListener
    {
        void OnPreviewFocusGained(int32_t reason) override
        {
            heard += "gained " + std::to_string(reason) + ", ";
        }
        void OnPreviewFocusLost(int32_t reason) override { heard += "lost " + std::to_string(reason) + ", "; }
        std::string heard;
    } listener;
    preview_.SetFocusListener(&listener);
    preview_.OnFocus(true);
    preview_.OnFocus(false);
    // As a child window, the preview reports neither a gain nor a loss.
    EXPECT_EQ(listener.heard, "") << "a child window";

    ASSERT_TRUE(preview_.SetFullScreen(true));
    preview_.OnFocus(true);
    preview_.OnFocus(false);
    // The second loss has no reported gain to match, so only one loss is heard.
    preview_.OnFocus(false);
    EXPECT_EQ(listener.heard, "gained 1, lost 1, ");

    listener.heard.clear();
    preview_.OnFocus(true);
    // Leaving full screen while focused reports the loss, so the later OnFocus(false) adds
    // nothing.
    ASSERT_TRUE(preview_.SetFullScreen(false));
    EXPECT_EQ(listener.heard, "gained 1, lost 1, ") << "the full-screen window went with the focus";
    preview_.OnFocus(false);
    EXPECT_EQ(listener.heard, "gained 1, lost 1, ");
    // The listener is unset before the local listener goes out of scope.
    preview_.SetFocusListener(nullptr);
}

TEST_F(PreviewInputTest, NoContextMenuWithoutAWindowOrWithoutTheResource)
{
    // The fixture installs no menu resource, so there is no menu to show.
    EXPECT_FALSE(preview_.ShowContextMenu()) << "no menu resource installed";
    preview_.CloseWindow(true);
    EXPECT_FALSE(preview_.ShowContextMenu());
    EXPECT_TRUE(ui_.menusShown.empty());
}

} // namespace
