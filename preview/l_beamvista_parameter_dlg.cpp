/*
 * Runs the modeless parameter window. CreateNew makes the object, registers the parameters, builds
 * the value-handler entries, sets them up with the title and creates the window, choosing its
 * toolbar by whether a preview was given. When the stack asks, BuildPanels fills the panel stack
 * with Main, Fog and OpenGl Setup, then the background panels if the deliverable policy allows
 * them. OnCommand turns the four toolbar commands into reset, load and save. With a preview these
 * go to the preview; without one, resets write the defaults to the global parameters, and load and
 * save return false.
 */
#include "preview/l_beamvista_parameter_dlg.h"

#include "params/beamvista_pars.h"
#include "params/beamvista_registration.h"
#include "params/current_kwp_pars.h"
#include "platform/core/deliverable_policy.h"
#include "preview/beamvista_param_entries.h"
#include "preview/l_beamvista.h"
#include "preview/l_beamvista_param_bg_bitmap_dialog.h"
#include "preview/l_beamvista_param_fog_dialog.h"
#include "preview/l_beamvista_param_main_dialog.h"
#include "preview/l_beamvista_param_open_gl_dialog.h"
#include "preview/parameter_dialog_resources.h"
#include "preview/parameter_panel_templates.h"

LBeamvistaParameterDlg::~LBeamvistaParameterDlg()
{
    // Closing here means that dropping the last shared pointer also takes the window down.
    Close();
}

std::shared_ptr<LBeamvistaParameterDlg>
LBeamvistaParameterDlg::CreateNew(UiWindowId owner, LBeamvista* preview, LDialogManagerListener* listener)
{
    auto dialog = std::make_shared<LBeamvistaParameterDlg>(preview);
    // On failure the half-made dialog is dropped with the shared pointer and its destructor closes
    // it; the listener is only set on success.
    if (!dialog->CreateDialogWindow(owner, preview ? kToolbarWithPreview : kToolbarWithoutPreview))
        return nullptr;
    dialog->SetListener(listener);
    return dialog;
}

bool LBeamvistaParameterDlg::CreateDialogWindow(UiWindowId owner, int32_t toolbarId)
{
    // Registration comes before the entries are built, and Setup before Create, so the window is
    // made with its entries in place.
    RegisterBeamvistaParameters();
    HArray<ValueHandlerDialogEntry> entries;
    BuildBeamvistaParamEntries(entries);
    Setup(entries.GetData(), kTitle);
    // Stored before Create, so Owner() reports the requested owner even when creation fails.
    owner_ = owner;
    if (!Create(owner, toolbarId))
        return false;
    BringToTop();
    return true;
}

void LBeamvistaParameterDlg::SetTitleFromName(const XAString& name)
{
    // For example the name "Show" gives the title "Show Properties"; with no window there is
    // nothing to retitle.
    if (name.IsEmpty() || !Window())
        return;
    XAString title = name;
    title += " Properties";
    Window()->SetText(title.CStr());
}

bool LBeamvistaParameterDlg::BuildPanels()
{
    LDialogManager* stack = GetDialogManager();
    // Without the stack or its window no panel is added and false is returned.
    if (!stack || !stack->Window())
        return false;
    // Main and Fog open expanded, as their entries are pages; the rest are collapsed groups.
    auto main = std::make_shared<LBeamvistaParamMainDialog>();
    if (!stack->AddDialog(main, kTemplateParamMain, "Main", true))
        return false;
    // Making the panels moves no focus; the first opening puts it in the first field.
    if (ControlWindow* first = main->GetDlgItem(LBeamvistaParamMainDialog::kLineWidthFieldId))
        stack->SetFocusedChild(dynamic_cast<LWindowObject*>(first->Sink()));
    // Any failed AddDialog returns false at once; panels already added stay in the stack.
    if (!stack->AddDialog(std::make_shared<LBeamvistaParamFogDialog>(), kTemplateParamFog, "Fog", true) ||
        !stack->AddDialog(std::make_shared<LBeamvistaParamOpenGlDialog>(), kTemplateParamOpenGl,
                          "OpenGl Setup", false))
        return false;
    // The control's build shows no background panels.
    if (!CurrentDeliverablePolicy().backgroundPanels)
        return true;
    // Slot n gets caption "Background n+1", so slot 0 is "Background 1"; each panel learns its
    // slot before it is added.
    for (int32_t slot = 0; slot < kBeamvistaBackgroundCount; ++slot) {
        auto panel = std::make_shared<LBeamvistaParamBgBitmapDialog>();
        panel->SetIndex(slot);
        const XAString caption = XAString::Format("Background %d", slot + 1);
        if (!stack->AddDialog(panel, kTemplateParamBackground, caption.CStr(), false))
            return false;
    }
    return true;
}

void LBeamvistaParameterDlg::OnCommand(int32_t id)
{
    switch (id) {
    case kCommandResetIgnoringShow:
        OnResetIgnoreShow();
        return;
    case kCommandResetAll:
        OnResetAll();
        return;
    case kCommandLoadParameters:
        OnLoadParameters();
        return;
    case kCommandSaveParameters:
        OnSaveParameters();
        return;
    default:
        // Every id other than the four toolbar commands goes to the base handler.
        LAutoValueHandlerDialog::OnCommand(id);
    }
}

void LBeamvistaParameterDlg::OnResetIgnoreShow()
{
    // false keeps the open show's own settings out of the reset; OnResetAll passes true to include
    // them.
    ResetParameters(false);
}

void LBeamvistaParameterDlg::OnResetAll()
{
    ResetParameters(true);
}

bool LBeamvistaParameterDlg::OnLoadParameters()
{
    // An empty path makes the preview ask for a file; without a preview nothing is loaded and
    // false is returned.
    return preview_ && preview_->LoadSettingsFile(XAString());
}

bool LBeamvistaParameterDlg::OnSaveParameters()
{
    return preview_ && preview_->SaveSettingsFile(XAString());
}

void LBeamvistaParameterDlg::ResetParameters(bool fromFile)
{
    if (preview_) {
        // With a preview, fromFile arrives as its fromShow flag, over the file groups only.
        preview_->ResetParameters(fromFile, kBeamvistaFileGroups);
        return;
    }
    // Without a preview both resets put back the generic defaults with the stored OpenGL
    // switches, and only when something differs.
    LBeamvistaPars defaults = BeamvistaDefaultPars();
    defaults.LoadOpenGlDefaults();
    // Compared only over the file groups, so a reset that changes nothing applies nothing.
    if (!defaults.IsEqual(LCurrentKWPPars::Get(), kBeamvistaFileGroups))
        defaults.ApplyToParameters(kBeamvistaFileGroups);
}
