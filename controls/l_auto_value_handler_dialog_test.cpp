/*
 * Drives LAutoValueHandlerDialog against the fixture's fake windows and resource tables. It checks
 * the panels and controls built from entry lists, the layout with and without a toolbar, and the
 * refusals of Create and Setup. It also covers cleanup after failures, hiding and refocusing, and
 * tool tip cutting. AutoDialogTest owns one dialog; Build terminates an entry list and runs Setup
 * and Create under the fixture's top window.
 */
#include "controls/control_resources.h"
#include "controls/control_strings.h"
#include "controls/l_auto_value_handler_dialog.h"
#include "controls/test_support/control_test_fixture.h"

#include <gtest/gtest.h>

#include <map>
#include <vector>

namespace {

class AutoDialogTest : public ::testing::Test, public ControlTestFixture
{
  protected:
    LAutoValueHandlerDialog dialog;

    bool Build(std::vector<ValueHandlerDialogEntry> entries, int32_t toolbar = 0)
    {
        // A value-initialised entry ends the list for Setup.
        entries.push_back({});
        return dialog.Setup(entries.data(), "Test") && dialog.Create(top, toolbar);
    }

    static RasterRect PanelRect(const LAutoValueHandlerDialog& owner, int32_t index)
    {
        return owner.GetDialogManager()->PanelAt(index)->Window()->Rect();
    }
};

} // namespace

TEST_F(AutoDialogTest, EntriesBuildPanelsOfRows)
{
    // The handler gives the key a value, so the bound edit can show it as "1".
    RecordingIntHandler value("v", IntValue(1, 0, 5), sent);
    ASSERT_TRUE(value.ConnectRegistry("Beamvista.test.value", nullptr));
    // Three panels come out: the page "First" and the groups "Empty" and "Rows". The first switch
    // precedes any heading and the kind 7 entry is unknown, so neither makes a control.
    ASSERT_TRUE(Build({
        {kEntrySwitch, "Beamvista.before.heading"},
        {kEntryPage, "First"},
        {kEntryGroup, "Empty"},
        {kEntryGroup, "Rows"},
        {kEntrySwitch, "Beamvista.test.value"},
        {kEntryInt, "Beamvista.test.value"},
        {kEntryText, "nodots"},
        {7, "Beamvista.skipped"},
    }));
    LDialogManager* stack = dialog.GetDialogManager();
    ASSERT_EQ(stack->PanelCount(), 3);
    for (int32_t i : {0, 1}) {
        EXPECT_EQ(PanelRect(dialog, i).right - PanelRect(dialog, i).left, 310);
        EXPECT_EQ(PanelRect(dialog, i).bottom - PanelRect(dialog, i).top, 12)
            << "a heading right after a heading";
    }
    // The Rows panel holds switch, int and text rows: first row at 8, three rows of 25 and the
    // bottom margin of 4.
    EXPECT_EQ(PanelRect(dialog, 2).bottom - PanelRect(dialog, 2).top, 8 + 3 * 25 + 4);
    EXPECT_TRUE(stack->HeaderAt(0)->IsExpanded());
    EXPECT_FALSE(stack->HeaderAt(1)->IsExpanded());
    EXPECT_EQ(stack->HeaderAt(2)->Window()->Text(), "Rows");
    EXPECT_EQ(dialog.CheckboxCount(), 1) << "no control before the first heading, none for kind 7";
    EXPECT_EQ(dialog.EditCount(), 2);
    EXPECT_EQ(dialog.SpinCount(), 1);
    EXPECT_EQ(dialog.LabelCount(), 2);

    const auto labels = windows.WindowsOfKind(ControlWindowKind::kLabel);
    ASSERT_EQ(labels.size(), 2u);
    EXPECT_EQ(labels[0]->Text(), "test.value") << "the key after its first dot";
    EXPECT_EQ(labels[1]->Text(), "nodots");
    const auto edits = windows.WindowsOfKind(ControlWindowKind::kEdit);
    ASSERT_EQ(edits.size(), 2u);
    // The int edit shares its 70 pixel cell with the spin, which takes three quarters of the 20
    // pixel height, 15, so the edit ends at 223; the text edit keeps the full 125.
    EXPECT_EQ(edits[0]->Rect().left, 168);
    EXPECT_EQ(edits[0]->Rect().right, 168 + 55);
    EXPECT_EQ(edits[0]->Text(), "1");
    EXPECT_EQ(edits[1]->Rect().right, 168 + 125);
    // The spin fills the last 15 pixels of its cell; the check box carries the label.
    for (FakeControlWindow* box : windows.WindowsOfKind(ControlWindowKind::kOwnerDrawn)) {
        if (dynamic_cast<LSpin*>(box->Sink())) {
            EXPECT_EQ(box->Rect().left, 168 + 55);
            EXPECT_EQ(box->Rect().right, 168 + 70);
        } else if (dynamic_cast<LCheckbox*>(box->Sink())) {
            EXPECT_EQ(box->Text(), "test.value");
            EXPECT_EQ(box->Rect().left, 15);
        }
    }
    EXPECT_TRUE(stack->PanelAt(0)->Window()->HasFocus()) << "the first panel has the focus";
}

TEST_F(AutoDialogTest, ALabelTakesAtLeastItsTextsWidth)
{
    // The label's rectangle is 125 wide, yet the created label is expected to be wider when its
    // text needs it.
    ASSERT_TRUE(
        Build({{kEntryPage, "P"}, {kEntryInt, "Beamvista.a_rather_long_parameter_name_for_a_label"}}));
    const RasterRect label = windows.WindowsOfKind(ControlWindowKind::kLabel)[0]->Rect();
    EXPECT_GT(label.right - label.left, 125);
}

TEST_F(AutoDialogTest, TheStackFillsTheClientWithoutAToolbarAndSitsBelowOne)
{
    ASSERT_TRUE(Build({{kEntryPage, "P"}}));
    const RasterRect client = dialog.Window()->ClientRect();
    EXPECT_EQ(dialog.GetDialogManager()->Window()->Rect().top, 0);
    EXPECT_EQ(dialog.GetDialogManager()->Window()->Rect().bottom, client.bottom);
    // Without a toolbar, the separator keeps the template's position at the top.
    EXPECT_EQ(dialog.Separator()->Rect().top, 0) << "where the template put it";
    EXPECT_EQ(Fake(dialog).limitClientWidth, dialog.GetDialogManager()->GetPreferredWidth());
    EXPECT_EQ(Fake(dialog).limitMinHeight, 100);
    EXPECT_FALSE(dialog.Window()->IsShown()) << "shown by BringToTop";

    LAutoValueHandlerDialog withBar;
    ValueHandlerDialogEntry entries[] = {{kEntryPage, "P"}, {}};
    ASSERT_TRUE(withBar.Setup(entries, "Bar"));
    // 2190 is the toolbar's resource id, passed through to the created window.
    ASSERT_TRUE(withBar.Create(top, 2190));
    const int32_t barHeight = withBar.Toolbar()->Rect().bottom;
    EXPECT_EQ(static_cast<FakeControlWindow*>(withBar.Toolbar())->ResourceId(), 2190);
    EXPECT_EQ(withBar.Separator()->Rect().top, barHeight);
    // The stack's top is the bar height plus the separator height plus the 3 pixel gap.
    EXPECT_EQ(withBar.GetDialogManager()->Window()->Rect().top,
              barHeight + (withBar.Separator()->Rect().bottom - withBar.Separator()->Rect().top) + 3);
}

TEST_F(AutoDialogTest, CreateRefusesASecondWindowAndAMissingCheckString)
{
    ASSERT_TRUE(Build({{kEntryPage, "P"}}));
    ControlWindow* first = dialog.Window();
    // A second Create while the window exists fails and keeps the first window.
    EXPECT_FALSE(dialog.Create(top, 0));
    EXPECT_EQ(dialog.Window(), first);
    ValueHandlerDialogEntry other[] = {{kEntryPage, "Q"}, {}};
    EXPECT_FALSE(dialog.Setup(other, "changed")) << "not while the window exists";
    EXPECT_EQ(dialog.Entries()[0].text.View(), "P");

    dialog.Close();
    EXPECT_EQ(dialog.Window(), nullptr);
    EXPECT_TRUE(dialog.Create(top, 0)) << "Close keeps the entries for another Create";

    // Live windows are counted so that the failed Creates can be shown to leave none.
    const int32_t before = windows.LiveWindows();
    {
        // ScopedResources installs this table, whose check string has other text, only for the
        // block.
        const StringResource otherText[] = {{kStringResourceCheck, "This is a test string."}};
        const ResourceTables tables{{}, {}, otherText, {}, {}};
        ScopedResources scope(tables);
        LAutoValueHandlerDialog unchecked;
        EXPECT_FALSE(unchecked.Create(top, 0)) << "the check string differs";
    }
    // With the control table removed no check string is found; the table is installed again before
    // the count is compared.
    UninstallResources(&ControlResourceTables());
    LAutoValueHandlerDialog unchecked;
    EXPECT_FALSE(unchecked.Create(top, 0)) << "no check string";
    InstallResources(&ControlResourceTables());
    EXPECT_EQ(windows.LiveWindows(), before);
}

TEST_F(AutoDialogTest, FailuresAfterTheFrameLeaveNoWindowBehind)
{
    // Creation of each kind fails in turn, each after the frame exists: the toolbar, the stack,
    // the text row's edit and the page's panel.
    for (ControlWindowKind failing : {ControlWindowKind::kToolbar, ControlWindowKind::kPanelStack,
                                      ControlWindowKind::kEdit, ControlWindowKind::kPanel}) {
        const int32_t before = windows.LiveWindows();
        LAutoValueHandlerDialog failed;
        ValueHandlerDialogEntry entries[] = {{kEntryPage, "P"}, {kEntryText, "Beamvista.x"}, {}};
        failed.Setup(entries, "t");
        windows.FailKind(failing);
        EXPECT_FALSE(failed.Create(top, 5)) << static_cast<int>(failing);
        EXPECT_EQ(failed.Window(), nullptr);
        EXPECT_EQ(windows.LiveWindows(), before) << static_cast<int>(failing);
        windows.FailKind(failing, 1000);
    }
}

TEST_F(AutoDialogTest, ClosingOnlyHidesAndBringToTopRestoresTheFocus)
{
    ASSERT_TRUE(Build({{kEntryPage, "P"}, {kEntryText, "Beamvista.x"}}));
    EXPECT_TRUE(dialog.BringToTop());
    EXPECT_TRUE(dialog.Window()->IsShown());
    FakeControlWindow* field = windows.WindowsOfKind(ControlWindowKind::kEdit)[0];
    field->SetFocus();
    // Marked minimised so that the close request can be seen to restore it.
    Fake(dialog).minimised = true;
    dialog.OnCloseRequest();
    EXPECT_FALSE(dialog.Window()->IsShown());
    EXPECT_FALSE(Fake(dialog).minimised) << "restored before hiding";
    // Enter leaves the window in place, since the default OnOK does nothing.
    EXPECT_TRUE(dialog.OnKeyDown(kKeyReturn, false));
    EXPECT_TRUE(dialog.Window() != nullptr);
    // Focus is moved away so that BringToTop has something to restore.
    top->SetFocus();
    EXPECT_TRUE(dialog.BringToTop());
    EXPECT_TRUE(field->HasFocus());
    EXPECT_TRUE(dialog.OnKeyDown(kKeyEscape, false));
    EXPECT_FALSE(dialog.Window()->IsShown());

    LAutoValueHandlerDialog never;
    EXPECT_FALSE(never.BringToTop());
}

TEST_F(AutoDialogTest, AParentDestroyingTheWindowLeavesTheObjectReadyForAnother)
{
    FakeControlWindow* parent = windows.CreateTopLevel({0, 0, 100, 100});
    ValueHandlerDialogEntry entries[] = {{kEntryPage, "P"}, {kEntrySwitch, "Beamvista.x"}, {}};
    ASSERT_TRUE(dialog.Setup(entries, "t"));
    ASSERT_TRUE(dialog.Create(parent, 0));
    // Destroying the parent takes the dialog's window with it, and OnWindowDestroyed then calls
    // Close.
    parent->Destroy();
    EXPECT_EQ(dialog.Window(), nullptr);
    EXPECT_EQ(dialog.GetDialogManager(), nullptr);
    EXPECT_EQ(dialog.CheckboxCount(), 0);
    EXPECT_TRUE(dialog.Create(top, 0));
}

TEST_F(AutoDialogTest, ToolTipsAreCutTo79Characters)
{
    const std::string longText(100, 'x');
    const std::string accented = std::string(78, 'x') + "\xC3\xA9\xC3\xA9";
    const StringResource strings[] = {{1, "Open"}, {2, longText.c_str()}, {3, accented.c_str()}};
    const ResourceTables tables{{}, {}, strings, {}, {}};
    ScopedResources scope(tables);
    std::string text;
    // ToolTipText reads string resources by id: id 0 and an id missing from the table give false.
    EXPECT_FALSE(ToolTipText(0, text));
    EXPECT_FALSE(ToolTipText(9, text));
    EXPECT_TRUE(ToolTipText(1, text));
    EXPECT_EQ(text, "Open");
    EXPECT_TRUE(ToolTipText(2, text));
    // The limit is 79 characters. 100 'x' keep 79, and 78 'x' followed by two escaped two-byte
    // characters keep only the first of those, 79 in all, never half a character.
    EXPECT_EQ(text, std::string(79, 'x'));
    EXPECT_TRUE(ToolTipText(3, text));
    EXPECT_EQ(text, std::string(78, 'x') + "\xC3\xA9") << "whole characters only";
}
