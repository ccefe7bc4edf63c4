// The preview's commands: presets, display switches, the clipboard and the context menu.
#include "foundation/archives/archive_xstring.h"
#include "platform/core/deliverable_policy.h"
#include "platform/core/gui_thread.h"
#include "platform/core/resources.h"
#include "preview/context_menu_model.h"
#include "preview/l_beamvista.h"
#include "preview/l_beamvista_modal_guard.h"
#include "preview/parameter_presets.h"

#include <climits>

namespace {

// The name under which a pasted picture is loaded as a background. It is also passed to the
// clipboard read.
constexpr const char* kPastedPictureName = "Clipboard.bmp";
// Room for the BMP headers and a palette beside the pixels.
constexpr int64_t kBmpHeaderRoom = 1000;
// The capacity estimate assumes four bytes per pixel.
constexpr int64_t kBytesPerPixel = 4;

// The control keeps the page's pictures to the page: nothing of it goes to the clipboard, and
// nothing from there replaces a background. Its keys and commands are still taken, so that they
// reach nothing else.
bool ClipboardPicturesAllowed()
{
    // The policy is read again on every call, so a ScopedDeliverablePolicy change takes effect at
    // once. The control build test depends on this when it pastes under the player policy and then
    // checks under the control policy.
    return CurrentDeliverablePolicy().exchangesClipboardPictures;
}

} // namespace

// Works on a copy of livePars_. The change is made and then applied to every parameter group;
// livePars_ itself is never written here.
template <class Change> void LBeamvista::ChangeLivePars(Change change)
{
    LBeamvistaPars pars = livePars_;
    change(pars);
    pars.ApplyToParameters(kBeamvistaAllGroups);
}

void LBeamvista::ResetFog()
{
    ChangeLivePars([](LBeamvistaPars& pars) { presets::ResetFog(pars); });
}

void LBeamvista::StepFog(float step)
{
    ChangeLivePars([step](LBeamvistaPars& pars) { presets::StepFog(pars, step); });
}

void LBeamvista::ResetGraphics()
{
    ChangeLivePars([](LBeamvistaPars& pars) { presets::ResetGraphics(pars); });
}

void LBeamvista::StepGraphics(float step)
{
    ChangeLivePars([step](LBeamvistaPars& pars) { presets::StepGraphics(pars, step); });
}

void LBeamvista::ResetLineWidth()
{
    ChangeLivePars([](LBeamvistaPars& pars) { presets::ResetLineWidth(pars); });
}

void LBeamvista::StepLineWidth(float step)
{
    ChangeLivePars([step](LBeamvistaPars& pars) { presets::StepLineWidth(pars, step); });
}

void LBeamvista::ResetCloudMix()
{
    ChangeLivePars([](LBeamvistaPars& pars) { presets::ResetCloudMix(pars); });
}

void LBeamvista::StepCloudMix(float step)
{
    ChangeLivePars([step](LBeamvistaPars& pars) { presets::StepCloudMix(pars, step); });
}

void LBeamvista::SetShowSoundInfo(bool on)
{
    showSoundInfo_ = on;
    Redraw();
}

void LBeamvista::SetShowLoadInfo(bool on)
{
    showLoadInfo_ = on;
    Redraw();
}

void LBeamvista::CloseAllCommand()
{
    CloseAll(false);
    EmptyFrameSequence();
    Redraw();
}

bool LBeamvista::HasBackgroundImage() const
{
    // Counts as having a background only while the first background filename is set. A pasted
    // picture sets it to kPastedPictureName.
    return !livePars_.o_bg0_filename.IsEmpty();
}

bool LBeamvista::CopyImage()
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::CopyImage");
    if (!ClipboardPicturesAllowed())
        return false;
    const HImageRef picture = RenderToImage(true);
    // Fails when rendering gives an empty image or when the clipboard write reports a failure.
    return !picture.IsEmpty() && !picture->ToClipboard().Failed();
}

bool LBeamvista::CutImage()
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::CutImage");
    // A pasted picture exists nowhere else: it goes only once the clipboard holds it.
    if (!CopyImage())
        return false;
    // The copy holds the whole rendered picture, while the cut removes only background slot 0.
    RemoveBackgroundImage(0);
    return true;
}

bool LBeamvista::PasteImage()
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::PasteImage");
    if (!ClipboardPicturesAllowed())
        return false;
    HImageRef picture;
    if (HImage::FromClipboard(picture, kPastedPictureName, true, false).Failed() || picture.IsEmpty())
        return false;
    // Computed in 64 bits so the product cannot overflow before the check. For example, 640 × 480
    // × 4 + 1000 = 1,229,800 bytes.
    const int64_t capacity =
        static_cast<int64_t>(picture->Width()) * picture->Height() * kBytesPerPixel + kBmpHeaderRoom;
    // The in-memory archive takes an int32_t size, so larger pictures are refused rather than
    // truncated.
    if (capacity > INT32_MAX)
        return false;
    LArchiveXString file;
    // Opening the archive, writing the BMP and the archive's status are all checked. Any one of
    // them failing ends the paste.
    if (!file.OpenWrite(static_cast<int32_t>(capacity)) || !picture->WriteBmp(file) || file.Status().Failed())
        return false;
    const XAString bytes = file.TakeString();
    // The BMP bytes and the pasted name go to background slot 0.
    return LoadBackgroundImage(kPastedPictureName, 0, &bytes);
}

bool LBeamvista::UpdateContextMenu(UiMenu* menu)
{
    // A null menu returns false, and ShowContextMenu then shows nothing.
    if (menu == nullptr)
        return false;
    ContextMenuState state;
    state.fullScreen = fullScreen_;
    state.topMost = IsTopMost();
    state.showInfo = showInfo_;
    state.showPcFps = showPcFps_;
    state.showLaserFps = showLaserFps_;
    state.showTimecode = showTimecode_;
    state.muted = IsMuted();
    state.showOpen = HasOpenShow();
    state.showCount = ShowCount();
    state.hasBackgroundImage = HasBackgroundImage();
    state.dspSelectionEnabled = dspSelectionEnabled_;
    state.postedFrameCurrent = postedFrames_.HasCurrent();
    // The policy decides whether the menu is built in its page-control form.
    state.controlBuild = CurrentDeliverablePolicy().pageContextMenu;
    UpdateContextMenuModel(*menu, state);
    return true;
}

bool LBeamvista::ShowContextMenu()
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::ShowContextMenu");
    if (!HasWindow())
        return false;
    UiEnvironment& environment = CurrentUiEnvironment();
    UiPoint cursor;
    environment.GetCursorPos(cursor);
    const UiMenu* resource = FindMenuResource(kPreviewContextMenuId);
    // The menu resource must start with a submenu. The popup is built from a copy of that
    // submenu's items.
    if (resource == nullptr || resource->items.empty() ||
        resource->items.front().kind != UiMenuItem::Kind::SubMenu)
        return false;
    UiMenu popup{resource->items.front().items};
    if (!UpdateContextMenu(&popup))
        return false;
    int32_t chosen = 0;
    {
        // The guard spans both the menu tracking and the focus restore. The chosen command runs
        // only after the guard is gone.
        LBeamvistaModalGuard guard(*this);
        chosen = environment.TrackPopupMenu(popup, cursor, window_->Id());
        // A child preview leaves the focus to its view, which hands keys on.
        if (!environment.FocusWindow() && HasWindow() && window_->Kind() != NativeWindowKind::Child)
            environment.SetFocus(window_->Id());
    }
    // Zero means nothing was chosen.
    if (chosen != 0)
        OnCmdMsg(chosen, UiCommandCode::Execute, nullptr);
    return true;
}
