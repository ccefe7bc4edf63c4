/*
 * Checks the parameter dialog's entry list against a table of 82 expected kinds and texts, in
 * order. It also checks that a second build replaces the list rather than adding to it. A further
 * test builds the toolkit's dialog from the list over the registered parameters. There it counts
 * the panels, entries and parameter controls, and checks that writing the whole parameter record
 * back refreshes each control exactly once. In the table, kinds 1 and 2 carry captions, kinds 3 to
 * 6 carry dotted parameter names, and kind 0 with empty text closes the list.
 */
#include "preview/beamvista_param_entries.h"

#include "controls/l_auto_value_handler_dialog.h"
#include "controls/test_support/control_test_fixture.h"
#include "params/beamvista_pars.h"
#include "params/beamvista_registration.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// One row of the expected table: an entry kind and either a caption or a parameter name.
struct Expected
{
    int32_t kind;
    std::string text;
};

// Adds one background block: its caption, then eight rows named from n, which counts from 0 while
// the caption counts from 1. For n = 2 the rows are "Background 3", then "Beamvista.bg2" (kind 4),
// "Beamvista.bg2.load" (kind 3), "Beamvista.bg2.filename" (kind 6), and five kind-5 rows.
void AppendBackground(std::vector<Expected>& entries, const char* caption, int n)
{
    const char* members[] = {"",        ".load",   ".filename", ".intensity",
                             ".size.x", ".size.y", ".pos.x",    ".pos.y"};
    const int32_t kinds[] = {4, 3, 6, 5, 5, 5, 5, 5};
    entries.push_back({2, caption});
    for (int i = 0; i < 8; ++i)
        entries.push_back({kinds[i], "Beamvista.bg" + std::to_string(n) + members[i]});
}

std::vector<Expected> ExpectedEntries()
{
    // Nine captions plus 72 parameter rows plus the closing entry make 82: 45 rows here, 36 from
    // the four background blocks, and 1 closing entry.
    std::vector<Expected> entries = {
        {1, "Main"},
        {4, "Beamvista.graphics.force"},
        {5, "Beamvista.graphics.intensity"},
        {5, "Beamvista.graphics.size.x"},
        {5, "Beamvista.graphics.size.y"},
        {5, "Beamvista.graphics.pos.x"},
        {5, "Beamvista.graphics.pos.y"},
        {4, "Beamvista.fog.force"},
        {5, "Beamvista.fog.intensity"},
        {5, "Beamvista.fog.min.int"},
        {5, "Beamvista.scanner.pos.x"},
        {5, "Beamvista.scanner.pos.y"},
        {4, "Beamvista.beam.detect.force"},
        {5, "Beamvista.beam.detect.intensity"},
        {4, "Beamvista.beam.detect.repeat"},
        {4, "Beamvista.beam.tab.force"},
        {5, "Beamvista.beam.tab.intensity"},
        {5, "Beamvista.line.width"},
        {1, "Fog"},
        {5, "Beamvista.fog.structure"},
        {5, "Beamvista.fog.cloud.mix"},
        {5, "Beamvista.fog.speed"},
        {5, "Beamvista.fog.dir"},
        {5, "Beamvista.fog.dir2"},
        {5, "Beamvista.fog.rot"},
        {2, "OpenGl Setup"},
        {3, "Beamvista.force.generic.opengl"},
        {3, "Beamvista.enhanced.lines"},
        {3, "Beamvista.beam.profile"},
        {3, "Beamvista.polygon.smooth"},
        {3, "Beamvista.fog.3d"},
        {3, "Beamvista.enhanced.lines.beam"},
        {3, "Beamvista.opengl.reset"},
        {3, "Beamvista.opengl.default"},
        {3, "Beamvista.opengl.save.as.default"},
        {3, "Beamvista.no.blending"},
        {2, "Test"},
        {3, "Beamvista.draw.circle"},
        {3, "Beamvista.draw.plane"},
        {2, "Scanner Simulate Parameters"},
        {3, "Beamvista.simulate"},
        {3, "Beamvista.sim.pos"},
        {3, "Beamvista.sim.intensity"},
        {5, "Beamvista.sim.freqf"},
        {5, "Beamvista.sim.color.delayf"},
    };
    const char* captions[] = {"Background 1", "Background 2", "Background 3", "Background 4"};
    for (int n = 0; n < 4; ++n)
        AppendBackground(entries, captions[n], n);
    entries.push_back({0, ""});
    return entries;
}

void ExpectEntries(const HArray<ValueHandlerDialogEntry>& list)
{
    const std::vector<Expected> expected = ExpectedEntries();
    // Guards the table itself, so a miscounted edit to it fails here rather than as shifted
    // mismatches below.
    ASSERT_EQ(expected.size(), 82u);
    ASSERT_EQ(list.GetSize(), 82);
    for (int32_t i = 0; i < list.GetSize(); ++i) {
        // The index is streamed with each failure so that a shifted or missing row can be located.
        EXPECT_EQ(list[i].kind, expected[i].kind) << i;
        EXPECT_EQ(std::string(list[i].text.View()), expected[i].text) << i;
    }
}

TEST(BuildBeamvistaParamEntries, TheDialogsEntriesInOrder)
{
    HArray<ValueHandlerDialogEntry> list;
    ASSERT_TRUE(BuildBeamvistaParamEntries(list));
    ExpectEntries(list);
    // The builder trims its storage to the entry count, so capacity equals size.
    EXPECT_EQ(list.GetCapacity(), 82); // fitted to the size
}

TEST(BuildBeamvistaParamEntries, BuildingTwiceReplacesTheContent)
{
    HArray<ValueHandlerDialogEntry> list;
    // A stale row is present before building, so the test also shows that existing content is
    // discarded and not kept at the front.
    list.Append(ValueHandlerDialogEntry(1, "stale"));
    ASSERT_TRUE(BuildBeamvistaParamEntries(list));
    ASSERT_TRUE(BuildBeamvistaParamEntries(list));
    ExpectEntries(list);
}

// The toolkit's dialog built from the preview's entries, bound to the registered parameters.
class EntriesDialogTest : public ::testing::Test, public ControlTestFixture
{
  protected:
    LAutoValueHandlerDialog dialog;
};

TEST_F(EntriesDialogTest, ThePreviewsEntriesBuildNineBoundPanels)
{
    // Parameters are registered before the dialog is built so that its controls can be bound to
    // them.
    RegisterBeamvistaParameters();
    HArray<ValueHandlerDialogEntry> list;
    ASSERT_TRUE(BuildBeamvistaParamEntries(list));
    ASSERT_TRUE(dialog.Setup(list.GetData(), "Beam Vista Parameters"));
    ASSERT_TRUE(dialog.Create(top, 0));
    LDialogManager* stack = dialog.GetDialogManager();
    ASSERT_EQ(stack->PanelCount(), 9);
    // One less than the list: the closing entry is not counted as an entry of the dialog.
    EXPECT_EQ(static_cast<int32_t>(dialog.Entries().size()), 81);
    EXPECT_EQ(dialog.CheckboxCount() + dialog.LabelCount(), 72);
    EXPECT_EQ(Fake(dialog).limitClientWidth, 310 + 3 + FakeControlWindow::kScrollBarWidth + 8);

    // A whole-record write refreshes each control exactly once.
    std::vector<FakeControlWindow*> controls = windows.WindowsOfKind(ControlWindowKind::kEdit);
    // Owner-drawn windows count as controls unless their sink is a caption button, which is left
    // out of the refresh count.
    for (FakeControlWindow* box : windows.WindowsOfKind(ControlWindowKind::kOwnerDrawn))
        if (dynamic_cast<LCaptionButton*>(box->Sink()) == nullptr)
            controls.push_back(box);
    // Update counts are taken beforehand so that only refreshes caused by the write below are
    // compared.
    std::vector<int32_t> before;
    for (FakeControlWindow* control : controls)
        before.push_back(control->updates);
    // Reads every parameter into a record and writes it back for all groups. Each bound control
    // must then see exactly one update, not zero and not one per parameter.
    LBeamvistaPars pars;
    pars.ReadFromParameters();
    pars.ApplyToParameters(kBeamvistaAllGroups);
    for (size_t i = 0; i < controls.size(); ++i)
        EXPECT_EQ(controls[i]->updates - before[i], 1) << i;
}

} // namespace
