/*
 * Drives the preview's parameter dialog against a fake control window factory and environment,
 * with the control and dialog resource tables installed for as long as each test's fixture lives.
 * Each test opens a dialog through the fixture's Open or through the preview's show requests. It
 * then finds panels in the dialog manager's stack, and controls by their item ids on a panel.
 * Expected bindings are tables of item id, control class and parameter name, and HandlerNamed
 * resolves each name to its handler by walking the parameter table. ParameterObserver counts the
 * change and transaction notifications sent while it exists, so the tests can tell whether a
 * command changed anything.
 */
#include "preview/l_beamvista_parameter_dlg.h"

#include "controls/control_resources.h"
#include "controls/l_caption_button.h"
#include "controls/test_support/control_environment_fake.h"
#include "controls/test_support/control_window_fake.h"
#include "foundation/archives/archive_xstring.h"
#include "messaging/registry_from_ref.h"
#include "messaging/value_handler_dummy.h"
#include "params/beamvista_param_table.h"
#include "params/beamvista_parameter_objects.h"
#include "params/current_kwp_pars.h"
#include "params/test_support/every_field_changed.h"
#include "platform/core/deliverable_policy.h"
#include "preview/l_beamvista_param_bg_bitmap_dialog.h"
#include "preview/l_beamvista_param_fog_dialog.h"
#include "preview/l_beamvista_param_main_dialog.h"
#include "preview/l_beamvista_param_open_gl_dialog.h"
#include "preview/parameter_dialog_resources.h"
#include "preview/parameter_panel_templates.h"
#include "preview/test_support/preview_test_fixture.h"

#include <gtest/gtest.h>

#include <array>
#include <deque>
#include <string>
#include <typeinfo>
#include <vector>

namespace {

// The handler of a parameter, found by its name in the table.
LValueHandler* HandlerNamed(const std::string& name)
{
    // Rows are counted during the walk because a definition's position in the table is the index
    // BeamvistaParameterObject takes.
    int32_t row = 0;
    for (const BeamvistaParamDef& def : BeamvistaParamTable()) {
        if (name == def.name)
            return &BeamvistaParameterObject(row);
        ++row;
    }
    // An unknown name marks the running test as failed without stopping it, and the caller gets
    // null.
    ADD_FAILURE() << "no parameter " << name;
    return nullptr;
}

// The panel's control on the item of that id.
template <class Control> Control* ItemControl(const LDialog& panel, int32_t id)
{
    // Null when the panel has no item of that id, or when the control on it is not of the
    // requested class, since dynamic_cast then yields null.
    ControlWindow* item = panel.GetDlgItem(id);
    return item ? dynamic_cast<Control*>(item->Sink()) : nullptr;
}

// Which control class BoundHandlerOf looks an item up as; two-axis spins are checked separately,
// by their two handlers.
enum class Bound { kCheckbox, kButton, kEdit, kSpin };

// One expected binding: the panel item's id, the class its control must have, and the name of the
// parameter whose handler it must hold.
struct ItemBinding
{
    int32_t id;
    Bound kind;
    const char* name;
};

// Written out from the templates, apart from the panels' own tables.
const std::vector<ItemBinding> kMainBindings = {
    {2234, Bound::kEdit, "o_line_width"},
    {2235, Bound::kSpin, "o_line_width"},
    {2204, Bound::kCheckbox, "o_graphics_force"},
    {2206, Bound::kEdit, "o_graphics_intensity"},
    {2207, Bound::kSpin, "o_graphics_intensity"},
    {2212, Bound::kEdit, "o_graphics_size_x"},
    {2213, Bound::kSpin, "o_graphics_size_x"},
    {2214, Bound::kEdit, "o_graphics_size_y"},
    {2215, Bound::kSpin, "o_graphics_size_y"},
    {2216, Bound::kEdit, "o_graphics_pos_x"},
    {2217, Bound::kSpin, "o_graphics_pos_x"},
    {2220, Bound::kEdit, "o_graphics_pos_y"},
    {2221, Bound::kSpin, "o_graphics_pos_y"},
    {2205, Bound::kCheckbox, "o_fog_force"},
    {2222, Bound::kEdit, "o_fog_intensity"},
    {2223, Bound::kSpin, "o_fog_intensity"},
    {2224, Bound::kEdit, "o_fog_min_int"},
    {2225, Bound::kSpin, "o_fog_min_int"},
    {2226, Bound::kEdit, "o_scanner_pos_x"},
    {2227, Bound::kSpin, "o_scanner_pos_x"},
    {2228, Bound::kEdit, "o_scanner_pos_y"},
    {2229, Bound::kSpin, "o_scanner_pos_y"},
    {2208, Bound::kCheckbox, "o_beam_detect_force"},
    {2230, Bound::kEdit, "o_beam_detect_intensity"},
    {2231, Bound::kSpin, "o_beam_detect_intensity"},
    {2236, Bound::kEdit, "o_beam_detect_repeat"},
    {2238, Bound::kSpin, "o_beam_detect_repeat"},
    {2209, Bound::kCheckbox, "o_beam_tab_force"},
    {2232, Bound::kEdit, "o_beam_tab_intensity"},
    {2233, Bound::kSpin, "o_beam_tab_intensity"},
};

// Item ids are per panel: 2214, 2220, 2234 and others here name different controls from the same
// ids on Main.
const std::vector<ItemBinding> kFogBindings = {
    {2210, Bound::kCheckbox, "o_fog_3d"},    {2211, Bound::kEdit, "o_fog_structure"},
    {2218, Bound::kSpin, "o_fog_structure"}, {2214, Bound::kEdit, "o_fog_cloud_mix"},
    {2219, Bound::kSpin, "o_fog_cloud_mix"}, {2220, Bound::kEdit, "o_fog_speed"},
    {2221, Bound::kSpin, "o_fog_speed"},     {2234, Bound::kEdit, "o_fog_dir"},
    {2235, Bound::kSpin, "o_fog_dir"},       {2236, Bound::kEdit, "o_fog_dir2"},
    {2237, Bound::kSpin, "o_fog_dir2"},      {2238, Bound::kEdit, "o_fog_rot"},
    {2239, Bound::kSpin, "o_fog_rot"},
};

// Buttons hold parameter handlers too; 2210 binds o_fog_3d here and on the Fog panel, so the two
// boxes share one handler.
const std::vector<ItemBinding> kOpenGlBindings = {
    {2201, Bound::kCheckbox, "o_force_generic_opengl"}, {2033, Bound::kCheckbox, "o_enhanced_lines"},
    {2036, Bound::kCheckbox, "o_enhanced_lines_beam"},  {2034, Bound::kCheckbox, "o_beam_profile"},
    {2035, Bound::kCheckbox, "o_polygon_smooth"},       {2210, Bound::kCheckbox, "o_fog_3d"},
    {2204, Bound::kButton, "o_opengl_default"},         {2202, Bound::kButton, "o_opengl_save_as_default"},
    {2203, Bound::kButton, "o_opengl_reset"},
};

// Each pattern's single '%' becomes the slot, so for slot 3 the pattern bg%_pos_x gives
// o_bg3_pos_x.
std::vector<ItemBinding> BackgroundBindings(int32_t slot)
{
    // The names live as long as the test program.
    static std::deque<std::string> storage;
    auto name = [slot](const char* pattern) {
        std::string text = std::string("o_") + pattern;
        text.replace(text.find('%'), 1, std::to_string(slot));
        // A deque keeps earlier elements in place when one is added at the end, so the pointers
        // handed out by previous calls stay valid.
        storage.push_back(text);
        return storage.back().c_str();
    };
    return {
        {2240, Bound::kCheckbox, name("bg%")},       {2241, Bound::kButton, name("bg%_load")},
        {2242, Bound::kEdit, name("bg%_filename")},  {2243, Bound::kEdit, name("bg%_intensity")},
        {2244, Bound::kSpin, name("bg%_intensity")}, {2245, Bound::kEdit, name("bg%_size_x")},
        {2246, Bound::kSpin, name("bg%_size_x")},    {2247, Bound::kEdit, name("bg%_size_y")},
        {2248, Bound::kSpin, name("bg%_size_y")},    {2250, Bound::kEdit, name("bg%_pos_x")},
        {2251, Bound::kSpin, name("bg%_pos_x")},     {2252, Bound::kEdit, name("bg%_pos_y")},
        {2253, Bound::kSpin, name("bg%_pos_y")},
    };
}

// Looks the item up as the class its kind names and returns that control's bound handler, or null
// when the item is missing or has another class.
LValueHandler* BoundHandlerOf(const LDialog& panel, const ItemBinding& binding)
{
    switch (binding.kind) {
    case Bound::kCheckbox: {
        auto* box = ItemControl<LCheckbox>(panel, binding.id);
        return box ? box->BoundHandler() : nullptr;
    }
    case Bound::kButton: {
        auto* button = ItemControl<LButton>(panel, binding.id);
        return button ? button->BoundHandler() : nullptr;
    }
    case Bound::kEdit: {
        auto* edit = ItemControl<LEdit>(panel, binding.id);
        return edit ? edit->BoundHandler() : nullptr;
    }
    case Bound::kSpin: {
        auto* spin = ItemControl<LSpin>(panel, binding.id);
        return spin ? spin->BoundHandler() : nullptr;
    }
    }
    // Reached only for a value outside the four kinds.
    return nullptr;
}

// A show's own settings as the show carries them: a tagged parameter stream of the show group.
XAString ShowSettingsText(float fogIntensity)
{
    // Only the fog intensity is set; every other field keeps what the record's constructor gives
    // it, and only the show groups are written out.
    LBeamvistaPars pars;
    pars.o_fog_intensity = fogIntensity;
    LArchiveXString archive;
    archive.OpenWrite(0);
    pars.Write(archive, kBeamvistaShowGroups);
    XAString text = archive.TakeString();
    archive.Close();
    return text;
}

// Counts the completed changes of all preview parameters.
class ParameterObserver
{
  public:
    // Counting starts at construction, so notifications sent before the observer exists are not
    // seen.
    ParameterObserver() { node_.Attach(&counter_, "Beamvista", nullptr); }
    // Transactions read slot 2 of the counter's kinds and Changes read slot 0; the tests use only
    // these two.
    int32_t Transactions() const { return counter_.kinds[2]; }
    int32_t Changes() const { return counter_.kinds[0]; }

  private:
    NotifyCounter counter_;
    LMsgRegistryFromRef node_;
};

// Members are built in declaration order, so both resource tables are installed before the fake
// window factory, environment and preview exist, and are removed after them; the constructor body
// binds the preview's parameters once every member is ready.
class ParameterDialogTest : public PreviewTest
{
  protected:
    ParameterDialogTest() { preview_.BindParameters(); }

    // The fixture's view is the owner; a null preview gives the dialog its without-preview form,
    // with toolbar 2155.
    std::shared_ptr<LBeamvistaParameterDlg> Open(LBeamvista* preview = nullptr)
    {
        return LBeamvistaParameterDlg::CreateNew(view_, preview, nullptr);
    }

    static FakeControlWindow& Fake(const LWindowObject& object)
    {
        // Holds only because the windows here come from the fake factory; the cast is not checked.
        return *static_cast<FakeControlWindow*>(object.Window());
    }

    // x, y, width and height.
    static std::array<int32_t, 4> Box(const RasterRect& rect)
    {
        // A rect from (105, 8) to (175, 28) gives {105, 8, 70, 20}, the box the first test expects
        // for the Line Width field.
        return {rect.left, rect.top, rect.right - rect.left, rect.bottom - rect.top};
    }

    static void SetFogIntensity(float value)
    {
        // Goes through ChangeParameters as a whole-record change, not through any control of the
        // dialog.
        ChangeParameters([value](LBeamvistaPars& pars) { pars.o_fog_intensity = value; });
    }

    static float FogIntensity()
    {
        // Reads the current parameters into a fresh record, so the check does not depend on what
        // the dialog shows.
        LBeamvistaPars pars;
        pars.ReadFromParameters();
        return pars.o_fog_intensity;
    }

    ScopedResources controlResources_{ControlResourceTables()};
    ScopedResources dialogResources_{ParameterDialogResourceTables()};
    FakeControlWindowFactory windows_;
    FakeControlEnvironment environment_;
    TestPreview preview_;
};

// Its BuildPanels reports what it left behind.
class ObservedDialog : public LBeamvistaParameterDlg
{
  public:
    using LBeamvistaParameterDlg::LBeamvistaParameterDlg;
    // Records the base build's result and the panel count at the moment it returns, before the
    // rest of the creation runs.
    bool BuildPanels() override
    {
        built = LBeamvistaParameterDlg::BuildPanels();
        panelsLeft = GetDialogManager()->PanelCount();
        return built;
    }
    // panelsLeft stays -1 if BuildPanels never runs.
    bool built = true;
    int32_t panelsLeft = -1;
};

TEST_F(ParameterDialogTest, SevenPanelsUnderTheirCaptionsFromTheirTemplates)
{
    std::shared_ptr<LBeamvistaParameterDlg> dialog = Open(&preview_);
    ASSERT_TRUE(dialog);
    LDialogManager* stack = dialog->GetDialogManager();
    // Main, Fog and OpenGl Setup, then one background panel per slot.
    ASSERT_EQ(stack->PanelCount(), 7);
    struct Expected
    {
        const char* caption;
        const std::type_info& type;
        bool expanded;
        int32_t width;
        int32_t height;
    };
    const Expected expected[] = {
        {"Main", typeid(LBeamvistaParamMainDialog), true, 317, 367},
        {"Fog", typeid(LBeamvistaParamFogDialog), true, 282, 164},
        {"OpenGl Setup", typeid(LBeamvistaParamOpenGlDialog), false, 238, 221},
        {"Background 1", typeid(LBeamvistaParamBgBitmapDialog), false, 352, 132},
        {"Background 2", typeid(LBeamvistaParamBgBitmapDialog), false, 352, 132},
        {"Background 3", typeid(LBeamvistaParamBgBitmapDialog), false, 352, 132},
        {"Background 4", typeid(LBeamvistaParamBgBitmapDialog), false, 352, 132},
    };
    // Each panel's header caption, panel class, whether it starts expanded, and the width and
    // height of its window; only Main and Fog start expanded.
    for (int32_t i = 0; i < 7; ++i) {
        EXPECT_EQ(stack->HeaderAt(i)->Window()->Text(), expected[i].caption);
        EXPECT_TRUE(typeid(*stack->PanelAt(i)) == expected[i].type) << i;
        EXPECT_EQ(stack->HeaderAt(i)->IsExpanded(), expected[i].expanded) << i;
        const std::array<int32_t, 4> panel = Box(stack->PanelAt(i)->Window()->Rect());
        EXPECT_EQ(panel[2], expected[i].width) << i;
        EXPECT_EQ(panel[3], expected[i].height) << i;
    }
    // Panels 3 to 6 are the background panels, and they carry slots 0 to 3 in that order.
    for (int32_t slot = 0; slot < 4; ++slot)
        EXPECT_EQ(static_cast<LBeamvistaParamBgBitmapDialog*>(stack->PanelAt(3 + slot))->Index(), slot);
    const std::array<int32_t, 4> lineWidth{105, 8, 70, 20};
    // Line Width's edit, item 2234 on Main, sits at x 105 and y 8 and is 70 by 20.
    EXPECT_EQ(Box(stack->PanelAt(0)->GetDlgItem(2234)->Rect()), lineWidth);
    // The widest panel, a background, sets the stack's width.
    EXPECT_EQ(stack->GetPreferredWidth(), 352 + 3 + FakeControlWindow::kScrollBarWidth + 8);
    // With a preview, the toolbar is built from resource 2154.
    EXPECT_EQ(static_cast<FakeControlWindow*>(dialog->Toolbar())->ResourceId(), kToolbarWithPreview);
}

TEST_F(ParameterDialogTest, TheControlsBuildShowsThreePanelsAndAFailingPanelStopsTheRest)
{
    std::shared_ptr<LBeamvistaParameterDlg> control;
    {
        // The Control deliverable's policy holds only inside this block; the scoped object
        // restores the previous policy on leaving it, before the failing dialog below is made.
        ScopedDeliverablePolicy inControl(&DeliverablePolicyOf(DeliverableKind::Control));
        control = Open(&preview_);
    }
    ASSERT_TRUE(control);
    // Under that policy only three panels are built.
    EXPECT_EQ(control->GetDialogManager()->PanelCount(), 3);

    // The stack's window counts as no panel; the fifth panel window fails.
    ObservedDialog failing(&preview_);
    // Panel windows are counted from 0, so index 4 is the fifth one, and four built panels are
    // left in the manager when BuildPanels returns.
    windows_.FailKind(ControlWindowKind::kPanel, 4);
    // Creation reports the failure, and the ObservedDialog override has recorded what the base
    // build left behind.
    EXPECT_FALSE(failing.CreateDialogWindow(view_, kToolbarWithPreview));
    EXPECT_FALSE(failing.built);
    EXPECT_EQ(failing.panelsLeft, 4);
    EXPECT_EQ(failing.Window(), nullptr) << "a failed creation leaves no window";
}

TEST_F(ParameterDialogTest, EveryControlIsBoundToItsParametersHandler)
{
    std::shared_ptr<LBeamvistaParameterDlg> dialog = Open(&preview_);
    ASSERT_TRUE(dialog);
    LDialogManager* stack = dialog->GetDialogManager();
    struct Panel
    {
        int32_t index;
        std::vector<ItemBinding> bindings;
    };
    // The backgrounds are checked at their first and last panels, slots 0 and 3.
    const Panel panels[] = {
        {0, kMainBindings},         {1, kFogBindings},          {2, kOpenGlBindings},
        {3, BackgroundBindings(0)}, {6, BackgroundBindings(3)},
    };
    for (const Panel& panel : panels) {
        for (const ItemBinding& binding : panel.bindings) {
            LValueHandler* bound = BoundHandlerOf(*stack->PanelAt(panel.index), binding);
            // A control left on the dummy handler fails here with the parameter's name in the
            // message, apart from the identity check below.
            EXPECT_NE(bound, &LValueHandlerDummy::Get()) << binding.name;
            EXPECT_EQ(bound, HandlerNamed(binding.name)) << panel.index << " " << binding.id;
        }
    }
    struct XY
    {
        int32_t panel;
        int32_t id;
        const char* x;
        const char* y;
        bool linked;
    };
    // Each entry gives a panel, a two-axis spin item, its x and y parameters, and whether its mode
    // is 1; the size spins are expected in mode 1 and the position spins not.
    const XY pairs[] = {
        {0, 2218, "o_graphics_size_x", "o_graphics_size_y", true},
        {0, 2219, "o_graphics_pos_x", "o_graphics_pos_y", false},
        {0, 2237, "o_scanner_pos_x", "o_scanner_pos_y", false},
        {5, 2249, "o_bg2_size_x", "o_bg2_size_y", true},
        {5, 2254, "o_bg2_pos_x", "o_bg2_pos_y", false},
    };
    for (const XY& pair : pairs) {
        // The spin is looked up as LSpinXY; a missing or differently typed control stops the test.
        auto* spin = ItemControl<LSpinXY>(*stack->PanelAt(pair.panel), pair.id);
        ASSERT_NE(spin, nullptr) << pair.id;
        EXPECT_EQ(spin->XHandler(), HandlerNamed(pair.x));
        EXPECT_EQ(spin->YHandler(), HandlerNamed(pair.y));
        EXPECT_EQ(spin->Mode() == 1, pair.linked) << pair.id;
    }
}

TEST_F(ParameterDialogTest, BoxesFollowTheirParametersAcrossPanels)
{
    std::shared_ptr<LBeamvistaParameterDlg> dialog = Open(&preview_);
    ASSERT_TRUE(dialog);
    LDialogManager* stack = dialog->GetDialogManager();
    // Item 2210 is the o_fog_3d box on both the Fog and OpenGl Setup panels; 2240 on panel 5 is
    // background slot 2's box.
    auto* fog3d = ItemControl<LCheckbox>(*stack->PanelAt(1), 2210);
    auto* openGl3d = ItemControl<LCheckbox>(*stack->PanelAt(2), 2210);
    auto* bg2 = ItemControl<LCheckbox>(*stack->PanelAt(5), 2240);
    ASSERT_TRUE(fog3d && openGl3d && bg2);
    const int32_t fogBefore = fog3d->ShownValue();
    // A click on one box changes the shared parameter, and the other panel's box must show the new
    // value.
    openGl3d->OnClicked();
    EXPECT_NE(fog3d->ShownValue(), fogBefore) << "the Fog panel's box follows the OpenGl Setup one";
    EXPECT_EQ(fog3d->ShownValue(), openGl3d->ShownValue());
    // A click on the Fog box turns the parameter back, so both boxes show the starting value
    // again.
    fog3d->OnClicked();
    EXPECT_EQ(openGl3d->ShownValue(), fogBefore);

    // A change made outside the dialog reaches the background box as well.
    ChangeParameters([](LBeamvistaPars& pars) { pars.o_bg2 = 0; });
    EXPECT_EQ(bg2->ShownValue(), 0) << "Beamvista.bg2. follows o_bg2";
    ChangeParameters([](LBeamvistaPars& pars) { pars.o_bg2 = 1; });
    EXPECT_EQ(bg2->ShownValue(), 1);
}

TEST_F(ParameterDialogTest, AWholeRecordApplyRefreshesEveryBindingOnce)
{
    std::shared_ptr<LBeamvistaParameterDlg> dialog = Open(&preview_);
    ASSERT_TRUE(dialog);
    // The bound controls are the edits plus the owner-drawn windows, leaving out the caption
    // buttons.
    std::vector<FakeControlWindow*> controls = windows_.WindowsOfKind(ControlWindowKind::kEdit);
    for (FakeControlWindow* window : windows_.WindowsOfKind(ControlWindowKind::kOwnerDrawn))
        if (dynamic_cast<LCaptionButton*>(window->Sink()) == nullptr)
            controls.push_back(window);
    // Main 33, Fog 13, OpenGl Setup 9, each background 15.
    ASSERT_EQ(controls.size(), 33u + 13u + 9u + 4u * 15u);
    // Update counts taken before the change, so refreshes made while the dialog opened are not
    // counted.
    std::vector<int32_t> before;
    for (FakeControlWindow* control : controls)
        before.push_back(control->updates);
    // One whole-record change touches every field, and each control bound to one parameter must
    // refresh exactly once, not once per changed field.
    ChangeParameters([](LBeamvistaPars& pars) { pars = EveryFieldChanged(pars); });
    // A two-axis spin is bound twice.
    for (size_t i = 0; i < controls.size(); ++i)
        EXPECT_EQ(controls[i]->updates - before[i], dynamic_cast<LSpinXY*>(controls[i]->Sink()) ? 2 : 1) << i;
}

TEST_F(ParameterDialogTest, ResetsWithAPreviewTakeTheShowsSettingsOrIgnoreThem)
{
    std::shared_ptr<LBeamvistaParameterDlg> dialog = Open(&preview_);
    ASSERT_TRUE(dialog);
    // The expected value comes from the defaults record, not from a literal.
    const float defaultFog = BeamvistaDefaultPars().o_fog_intensity;
    SetFogIntensity(0.25f);
    // Without show settings, both reset commands go back to the defaults.
    dialog->OnCommand(kCommandResetAll);
    EXPECT_FLOAT_EQ(FogIntensity(), defaultFog) << "no show settings: the defaults";
    SetFogIntensity(0.25f);
    dialog->OnCommand(kCommandResetIgnoringShow);
    EXPECT_FLOAT_EQ(FogIntensity(), defaultFog);

    // Fog was at the default after the last reset, so loading the show's settings moves it to the
    // show's 0.5.
    preview_.SetFileParameters(ShowSettingsText(0.5f));
    EXPECT_FLOAT_EQ(FogIntensity(), 0.5f) << "the show's setting where the user kept the default";
    SetFogIntensity(0.75f);
    dialog->OnCommand(kCommandResetAll);
    EXPECT_FLOAT_EQ(FogIntensity(), 0.5f) << "the defaults with the show's settings on top";
    dialog->OnCommand(kCommandResetIgnoringShow);
    EXPECT_FLOAT_EQ(FogIntensity(), defaultFog) << "the defaults alone";
    // Cleared only after both resets have been checked against the show's settings.
    preview_.ClearFileParameters();
}

TEST_F(ParameterDialogTest, LoadAndSaveAskForAParameterFileAndCancellingChangesNothing)
{
    std::shared_ptr<LBeamvistaParameterDlg> dialog = Open(&preview_);
    ASSERT_TRUE(dialog);
    SetFogIntensity(0.25f);
    // Made after the fog is set, so only changes caused by the commands below are counted.
    ParameterObserver observer;
    for (int32_t command : {kCommandLoadParameters, kCommandSaveParameters}) {
        // One cancelled answer is queued per command, so each file dialog is dismissed without a
        // file.
        ui_.fileDialogAnswers.push_back(std::nullopt);
        dialog->OnCommand(command);
    }
    // Load asks with an open dialog and save with a save dialog, and both use the same filter.
    ASSERT_EQ(ui_.fileDialogs.size(), 2u);
    EXPECT_FALSE(ui_.fileDialogs[0].save);
    EXPECT_TRUE(ui_.fileDialogs[1].save);
    for (const UiFileDialogRequest& request : ui_.fileDialogs)
        EXPECT_EQ(request.filter, "Zyl Parameter Files |*.[zZ][yY][pP]|All Files (*.*)|*");
    // Neither OK nor Enter changes a parameter or closes the dialog, though Enter is reported as
    // handled.
    dialog->OnCommand(LAutoValueHandlerDialog::kIdOk);
    EXPECT_TRUE(dialog->OnKeyDown(kKeyReturn, false)) << "Enter is taken";
    EXPECT_EQ(observer.Transactions(), 0);
    EXPECT_FLOAT_EQ(FogIntensity(), 0.25f);
    EXPECT_NE(dialog->Window(), nullptr) << "nothing closes the dialog";
}

TEST_F(ParameterDialogTest, WithoutAPreviewOnlyTheResetWorksInOneTransaction)
{
    std::shared_ptr<LBeamvistaParameterDlg> dialog = Open(nullptr);
    ASSERT_TRUE(dialog);
    // The without-preview toolbar resource holds a single button, the full reset.
    const ToolbarResource* tools = FindToolbarResource(kToolbarWithoutPreview);
    EXPECT_EQ(static_cast<FakeControlWindow*>(dialog->Toolbar())->ResourceId(), kToolbarWithoutPreview);
    ASSERT_NE(tools, nullptr);
    ASSERT_EQ(tools->buttons.size(), 1u);
    EXPECT_EQ(tools->buttons[0].command, kCommandResetAll);

    const float defaultFog = BeamvistaDefaultPars().o_fog_intensity;
    // Both reset commands are tried, and each must turn two changed fields back within one
    // transaction.
    for (int32_t command : {kCommandResetAll, kCommandResetIgnoringShow}) {
        ChangeParameters([](LBeamvistaPars& pars) {
            pars.o_fog_intensity = 0.25f;
            pars.o_bg1_intensity = 2;
        });
        ParameterObserver observer;
        dialog->OnCommand(command);
        EXPECT_EQ(observer.Transactions(), 1) << command;
        EXPECT_FLOAT_EQ(FogIntensity(), defaultFog);
        // The background intensity is read through LCurrentKWPPars and must be back at 1.
        EXPECT_FLOAT_EQ(LCurrentKWPPars::Get().o_bg1_intensity, 1);
    }
    // Everything is already at the defaults here, so a reset sends nothing, and without a preview
    // load and save open no file dialog.
    ParameterObserver observer;
    dialog->OnCommand(kCommandResetAll);
    dialog->OnCommand(kCommandLoadParameters);
    dialog->OnCommand(kCommandSaveParameters);
    EXPECT_EQ(observer.Changes(), 0) << "equal values send nothing";
    EXPECT_EQ(observer.Transactions(), 0);
    EXPECT_TRUE(ui_.fileDialogs.empty());
}

TEST_F(ParameterDialogTest, OneDialogPerOwnerTitledByThePreviewsName)
{
    // The first request for the view makes the dialog shown and titled from the preview, with
    // focus on Line Width's field and the stack scrolled to the top.
    ASSERT_TRUE(preview_.ShowParameterDialogFor(view_));
    LBeamvistaParameterDlg* first = preview_.ParameterDialog();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->Window()->Text(), "Beam Vista Parameters");
    EXPECT_TRUE(first->Window()->IsShown());
    ControlWindow* lineWidth = first->GetDialogManager()->PanelAt(0)->GetDlgItem(2234);
    EXPECT_EQ(windows_.focus, lineWidth) << "the first opening's focus: Line Width's field";
    EXPECT_EQ(first->GetDialogManager()->ScrollPosition(), 0);
    // The raise count before the second request, so the test can see that the request brings the
    // same dialog to the top.
    const int32_t raises = Fake(*first).raises;
    ASSERT_TRUE(preview_.ShowParameterDialogFor(view_));
    EXPECT_EQ(preview_.ParameterDialog(), first) << "the same owner keeps its dialog";
    EXPECT_GT(Fake(*first).raises, raises) << "brought to the top";

    // Fog panel item 2220 is focused before closing, so reopening can be seen to restore it.
    ControlWindow* fogField = first->GetDialogManager()->PanelAt(1)->GetDlgItem(2220);
    fogField->SetFocus();
    first->OnCloseRequest();
    EXPECT_FALSE(first->Window()->IsShown()) << "closing only hides";
    // The fake focus is cleared, so only the dialog's own restore can set it again.
    windows_.focus = nullptr;
    ASSERT_TRUE(preview_.ShowParameterDialog());
    EXPECT_EQ(preview_.ParameterDialog(), first);
    EXPECT_TRUE(first->Window()->IsShown());
    EXPECT_EQ(windows_.focus, fogField) << "opened again: the last focused field";

    // After a rename and with a different owner, a new dialog is made, and its title comes from
    // the new name.
    preview_.SetName("Laser Show");
    ASSERT_TRUE(preview_.ShowParameterDialogFor(frame_));
    LBeamvistaParameterDlg* second = preview_.ParameterDialog();
    EXPECT_NE(second, nullptr);
    EXPECT_EQ(second->Owner(), frame_) << "another owner gets a new dialog";
    EXPECT_EQ(second->Window()->Text(), "Laser Show Properties");

    // The toolkit destroys the dialog with its owner; the next request makes a new one.
    Fake(*second).DestroyByToolkit();
    // The dialog object outlives its window, and the next show request gives it a fresh window.
    EXPECT_EQ(second->Window(), nullptr);
    ASSERT_TRUE(preview_.ShowParameterDialogFor(frame_));
    ASSERT_NE(preview_.ParameterDialog()->Window(), nullptr);
}

TEST_F(ParameterDialogTest, OneShotButtonsActOncePerClickAndNeverForAFile)
{
    std::shared_ptr<LBeamvistaParameterDlg> dialog = Open(&preview_);
    ASSERT_TRUE(dialog);
    LDialogManager* stack = dialog->GetDialogManager();
    // Item 2241 on the first background panel is slot 0's load button.
    auto* load = ItemControl<LButton>(*stack->PanelAt(3), 2241);
    ASSERT_NE(load, nullptr);
    // Two cancelled answers, one for each click.
    ui_.fileDialogAnswers = {std::nullopt, std::nullopt};
    load->OnClicked();
    load->OnClicked();
    ASSERT_EQ(ui_.fileDialogs.size(), 2u) << "each click opens the picture chooser";
    // rfind from position 0 can only match at the start, so this checks that the filter begins
    // with the picture formats.
    EXPECT_EQ(ui_.fileDialogs[0].filter.rfind("All Known Formats|*.[jJ][pP][gG];", 0), 0u);

    // The OpenGl Setup panel's three buttons: each click must count as one transaction, even when
    // the value it writes is unchanged.
    for (int32_t id : {2204, 2202, 2203}) {
        auto* button = ItemControl<LButton>(*stack->PanelAt(2), id);
        ASSERT_NE(button, nullptr);
        ParameterObserver observer;
        button->OnClicked();
        EXPECT_EQ(observer.Transactions(), 1) << id;
        button->OnClicked();
        EXPECT_EQ(observer.Transactions(), 2) << "each click is a change, whatever the value";
    }

    // Flipping slot 0's load field through a whole-record change must not open the picture
    // chooser; only a click does.
    ChangeParameters([](LBeamvistaPars& pars) { pars.o_bg0_load ^= 1; });
    EXPECT_EQ(ui_.fileDialogs.size(), 2u) << "a change from a whole-record writer opens nothing";
}

} // namespace
