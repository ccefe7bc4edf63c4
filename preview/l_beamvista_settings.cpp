// Settings files, resets and background pictures.
#include "preview/l_beamvista.h"

#include "controls/l_file_dialog.h"
#include "foundation/archives/archive_file.h"
#include "foundation/files/fs_display_name.h"
#include "platform/core/gui_thread.h"
#include "platform/core/message_box.h"
#include "preview/l_beamvista_modal_guard.h"
#include "preview/settings_file.h"

#include <algorithm>
#include <string_view>
#include <vector>

namespace {

// Picture chooser flags: an existing file is required, read-only is hidden, the working folder is
// kept, and the window can be resized.
constexpr uint32_t kPictureDialogFlags =
    kOfnHideReadOnly | kOfnNoChangeDir | kOfnFileMustExist | kOfnExplorer | kOfnEnableSizing;
constexpr const char* kPictureFileFilter =
    "All Known Formats|*.jpg;*.jpeg;*.png|JPEG (*.jpg, *.jpeg)|*.jpg;*.jpeg|"
    "Portable Network Graphics (*.png)|*.png|All Files (*.*)|*.*||";
constexpr const char* kSavingFailedCaption = "Saving failed";
constexpr const char* kLoadingFailedCaption = "Loadi failed!";
constexpr const char* kLoadFailedCaption = "Load failed";
// Switch values written by the picture commands: 1 when a picture is loaded into a slot, 2 when a
// slot's picture is removed.
constexpr int32_t kBackgroundOn = 1;
constexpr int32_t kBackgroundFromShow = 2;
// The longest text a background's file-name parameter takes.
constexpr int32_t kLongestPictureName = 255;
// A background picture as loaded: intensity 1, size 1 x 1, at the centre, 1.
constexpr LLaserPreviewBitmap::Parameters kNewBackground{1, 1, 0, 0, 1};

// The message is the path's display name, a blank line, then the error text.
void ReportFileError(const XAString& path, const XAString& text, const char* caption)
{
    const XAString message = DisplayName(path.View()) + "\n\n" + text;
    CurrentMessageBoxService().Show(message.CStr(), caption, MessageBoxIcon::Error, MessageBoxButtons::Ok);
}

// A window size from a file is taken only when the monitors together could show it.
bool FitsMonitors(int32_t width, int32_t height)
{
    // With no monitors reported, no size from a file is taken.
    const std::vector<UiMonitor> monitors = CurrentUiEnvironment().Monitors();
    if (monitors.empty())
        return false;
    // Uses the bounding box of all monitors. For example, two 1920x1080 side by side give
    // 3840x1080: 3000x1000 fits and 2000x1200 does not.
    UiRect all = monitors.front().rect;
    for (const UiMonitor& monitor : monitors) {
        all.left = std::min(all.left, monitor.rect.left);
        all.top = std::min(all.top, monitor.rect.top);
        all.right = std::max(all.right, monitor.rect.right);
        all.bottom = std::max(all.bottom, monitor.rect.bottom);
    }
    return width <= all.right - all.left && height <= all.bottom - all.top;
}

// The name a background's file-name parameter keeps: the path, or when that is too long for it,
// the path's file name. Empty when even that is too long.
XAString StoredPictureName(const XAString& path)
{
    // For example, a 300-character path ending in "/bg.png" is stored as "bg.png". Only '/' is
    // searched as a separator.
    if (path.Length() <= kLongestPictureName)
        return path;
    const std::string_view view = path.View();
    const size_t slash = view.find_last_of('/');
    const XAString name(slash == std::string_view::npos ? view : view.substr(slash + 1));
    return name.Length() <= kLongestPictureName ? name : XAString();
}

} // namespace

bool LBeamvista::SaveSettingsFile(const XAString& path)
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::SaveSettingsFile");
    // openDialogActive_ is shared with load and the background chooser, so a second request while
    // one is running returns false at once.
    if (openDialogActive_)
        return false;
    openDialogActive_ = true;
    LBeamvistaModalGuard modal(*this);
    XAString chosen = path;
    bool saved = false;
    // An empty path prompts for a file; a cancelled prompt gives false with no message.
    if (!chosen.IsEmpty() || ::PromptParameterFile(chosen, true, WindowId(), nullptr)) {
        const CError status = SaveSettingsFileAt(chosen.CStr(), livePars_, pictures_);
        if (status.Failed())
            ReportFileError(chosen, status.Text(), kSavingFailedCaption);
        saved = !status.Failed();
    }
    // Cleared by hand on every path out; the guard only covers the modal state.
    openDialogActive_ = false;
    return saved;
}

bool LBeamvista::LoadSettingsFile(const XAString& path)
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::LoadSettingsFile");
    if (openDialogActive_)
        return false;
    openDialogActive_ = true;
    LBeamvistaModalGuard modal(*this);
    XAString chosen = path;
    bool loaded = false;
    // The read reports its own errors, so a failed load shows its box there.
    if (!chosen.IsEmpty() || ::PromptParameterFile(chosen, false, WindowId(), nullptr))
        loaded = ReadSettingsFileAt(chosen);
    openDialogActive_ = false;
    return loaded;
}

bool LBeamvista::ReadSettingsFileAt(const XAString& path)
{
    LSettingsFileContent content;
    // Fields the file does not carry keep their current values.
    content.pars.Assign(livePars_, kBeamvistaFileGroups);
    LArchiveFile file(path.CStr(), kArchiveFileRead, true);
    // On a read failure nothing is changed: not the AVI settings, the size, the pictures or the
    // parameters.
    if (!ReadSettingsFile(file, content)) {
        ReportFileError(path, file.Status().Text(), kLoadingFailedCaption);
        return false;
    }
    // The AVI switches are taken separately, so a file may carry the other AVI fields without
    // them, or the reverse.
    if (content.hasAvi) {
        aviSettings_.frameRate = content.avi.frameRate;
        aviSettings_.options = content.avi.options;
        aviSettings_.state = content.avi.state;
        aviSettings_.text = content.avi.text;
        aviSettings_.data = content.avi.data;
    }
    if (content.hasAviSwitches) {
        aviSettings_.switch1 = content.avi.switch1;
        aviSettings_.switch2 = content.avi.switch2;
    }
    if (content.hasWindowSize && content.width > 0 && content.height > 0 &&
        FitsMonitors(content.width, content.height))
        SetClientSize(content.width, content.height);
    // Pictures are replaced wholesale before the parameters are applied and the textures reloaded.
    // Refused pictures are reported only after the redraw.
    pictures_ = content.pictures;
    content.pars.ApplyToParameters(kBeamvistaFileGroups);
    ReloadAllBitmapTextures();
    Redraw();
    ReportRefusedPictures(path);
    return true;
}

// Pictures too large to show are kept as bytes, so that the file saves as it was, but the user
// learns why they do not appear.
void LBeamvista::ReportRefusedPictures(const XAString& path)
{
    XAString refused;
    for (LLaserPreviewBitmap& picture : pictures_) {
        // Only pictures that have bytes, decode to nothing and carry a failed decode error are
        // listed, one "name: error" line each.
        if (picture.FileBytes().IsEmpty() || !picture.Decode().IsEmpty() || !picture.DecodeError().Failed())
            continue;
        refused =
            refused + (refused.IsEmpty() ? "" : "\n") + picture.Name() + ": " + picture.DecodeError().Text();
    }
    if (!refused.IsEmpty())
        ReportFileError(path, refused, kLoadFailedCaption);
}

void LBeamvista::ResetParameters(bool fromShow, uint32_t groupMask)
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::ResetParameters");
    // Parameters are bound before livePars_ is read or compared.
    BindParameters();
    LBeamvistaPars work = BeamvistaDefaultPars();
    work.LoadOpenGlDefaults();
    // With show text, filePrevPars_ and filePars_ are rebuilt from the defaults and the text is
    // parsed over them; only fromShow copies the show's groups into the result.
    if (!fileParameterText_.IsEmpty()) {
        filePrevPars_.Assign(work, kBeamvistaShowGroups);
        filePars_.Assign(filePrevPars_, kBeamvistaShowGroups);
        filePars_.FromString(fileParameterText_, kBeamvistaShowGroups);
        if (fromShow)
            work.Assign(filePars_, kBeamvistaShowGroups);
    }
    // Applied only when something differs within groupMask, so an idle reset writes nothing.
    if (!livePars_.IsEqual(work, groupMask))
        work.ApplyToParameters(groupMask);
}

void LBeamvista::SetFileParameters(const XAString& text)
{
    BindParameters();
    // With no old show text and no new one, nothing changes.
    if (fileParameterText_.IsEmpty() && text.IsEmpty())
        return;
    LBeamvistaPars work = livePars_;
    // The previous show's settings go back where the user left them alone.
    if (!fileParameterText_.IsEmpty())
        work.UpdateUnchanged(filePars_, filePrevPars_, kBeamvistaShowGroups);
    fileParameterText_ = text;
    // filePrevPars_ keeps the values before parsing, so the next show change can tell which fields
    // the user left alone.
    if (!fileParameterText_.IsEmpty()) {
        filePrevPars_.Assign(work, kBeamvistaShowGroups);
        filePars_.Assign(work, kBeamvistaShowGroups);
        filePars_.FromString(fileParameterText_, kBeamvistaShowGroups);
        // The show's settings replace what the user kept at the defaults.
        work.UpdateUnchanged(BeamvistaDefaultPars(), filePars_, kBeamvistaShowGroups);
    }
    // Only the show groups are compared and applied.
    if (!livePars_.IsEqual(work, kBeamvistaShowGroups))
        work.ApplyToParameters(kBeamvistaShowGroups);
}

void LBeamvista::ClearFileParameters()
{
    SetFileParameters(XAString());
}

void LBeamvista::ChooseBackgroundImage(int32_t slot)
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::ChooseBackgroundImage");
    // A chooser already open or a slot outside 0..kBeamvistaBackgroundCount-1 does nothing.
    if (openDialogActive_ || slot < 0 || slot >= kBeamvistaBackgroundCount)
        return;
    openDialogActive_ = true;
    LBeamvistaModalGuard modal(*this);
    LFileDialog dialog(true, nullptr, livePars_.BgFilename(slot).CStr(), kPictureDialogFlags,
                       kPictureFileFilter, WindowId());
    // A cancel or an empty path leaves the slot unchanged.
    if (dialog.DoModal() == LFileDialog::kIdOk && !dialog.GetPathName().IsEmpty())
        LoadBackgroundImage(dialog.GetPathName(), slot, nullptr);
    openDialogActive_ = false;
}

bool LBeamvista::HasBackgroundPicture(int32_t slot) const
{
    return slot >= 0 && slot < static_cast<int32_t>(pictures_.size()) &&
           !pictures_[slot].FileBytes().IsEmpty();
}

bool LBeamvista::LoadBackgroundImage(const XAString& name, int32_t slot, const XAString* bytes)
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::LoadBackgroundImage");
    LBeamvistaPars pars = livePars_;
    if (slot < 0) {
        // A negative slot takes the first slot with no file name. For example, with slots 0 and 1
        // named it picks 2; when all are named, slot equals the count and false is returned.
        for (slot = 0; slot < kBeamvistaBackgroundCount && !pars.BgFilename(slot).IsEmpty(); ++slot) {
        }
    }
    if (slot >= kBeamvistaBackgroundCount)
        return false;
    // The parameter would refuse a longer name and the picture would go with the next change.
    const XAString storedName = StoredPictureName(name);
    // Too long even as a bare file name: refused before loading. An empty name passes this check
    // with an empty stored name.
    if (storedName.IsEmpty() && !name.IsEmpty()) {
        ReportFileError(name, XAString::Format("Maximum of %d chars allowed!", kLongestPictureName),
                        kLoadFailedCaption);
        return false;
    }
    LLaserPreviewBitmap picture;
    // The picture is loaded before any parameter changes, so a failed load leaves the parameters
    // and pictures_ untouched.
    const CError error = picture.Load(name.CStr(), bytes, kNewBackground);
    if (error.Failed()) {
        ReportFileError(name, error.Text(), kLoadFailedCaption);
        return false;
    }
    // The copy taken from livePars_ is edited and then applied across all groups, so the slot's
    // name and switch change together.
    pars.BgFilename(slot) = storedName;
    pars.BgSwitch(slot) = kBackgroundOn;
    pars.ApplyToParameters(kBeamvistaAllGroups);
    pictures_[slot] = picture;
    ReloadAllBitmapTextures();
    Redraw();
    return true;
}

bool LBeamvista::RemoveBackgroundImage(int32_t slot)
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::RemoveBackgroundImage");
    LBeamvistaPars pars = livePars_;
    if (slot < 0) {
        // A negative slot takes the last slot with a file name. For example, with slots 0 and 2
        // named it picks 2; with none named it returns false.
        for (slot = kBeamvistaBackgroundCount - 1; slot >= 0 && pars.BgFilename(slot).IsEmpty(); --slot) {
        }
        if (slot < 0)
            return false;
    }
    if (slot >= kBeamvistaBackgroundCount)
        return false;
    // Only the parameters change here: the slot's picture in pictures_ is kept and no redraw is
    // asked for.
    pars.BgSwitch(slot) = kBackgroundFromShow;
    pars.BgFilename(slot) = XAString();
    pars.ApplyToParameters(kBeamvistaAllGroups);
    return true;
}
