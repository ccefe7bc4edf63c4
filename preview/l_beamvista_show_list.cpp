// The show list and playback control: the preview's thin side over its LShowPlayback.
#include "preview/l_beamvista.h"

#include "controls/l_file_dialog.h"
#include "platform/core/deliverable_policy.h"
#include "platform/core/gui_thread.h"
#include "preview/l_beamvista_modal_guard.h"

namespace {

// Key codes read during a drop; holding Shift or Control sets the flag passed to OpenDropped.
constexpr int32_t kVirtualKeyShift = 0x10;
constexpr int32_t kVirtualKeyControl = 0x11;
// Description and pattern pairs separated by '|', ended by "||".
constexpr const char* kShowFilter = "Zyl Files|*.zyl|All Files (*.*)|*.*||";
// The default extension handed to the dialog.
constexpr const char* kShowExtension = "zyl";

} // namespace

bool LBeamvista::HasOpenShow() const
{
    // Read-only accessors forward to the playback without the GUI-thread check that the changing
    // calls make.
    return playback_.IsShowOpen();
}

int32_t LBeamvista::ShowCount() const
{
    return playback_.EntryCount();
}

int32_t LBeamvista::CurrentIndex() const
{
    return playback_.CurrentIndex();
}

const XAString& LBeamvista::CurrentPath() const
{
    return playback_.CurrentPath();
}

bool LBeamvista::AddShow(const XAString& path, const XAString& data, int32_t dataInfo, int32_t* need,
                         bool complete)
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::AddShow");
    // Each changing call checks the GUI thread first, then forwards to the playback unchanged,
    // result included.
    return playback_.AddShow(path, data, dataInfo, need, complete);
}

bool LBeamvista::OpenEntry(int32_t index, bool backwards, bool report, int32_t* need, bool complete)
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::OpenEntry");
    return playback_.OpenEntry(index, backwards, report, need, complete);
}

bool LBeamvista::StepFile(bool next)
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::StepFile");
    return playback_.StepFile(next);
}

bool LBeamvista::CloseCurrentEntry()
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::CloseCurrentEntry");
    return playback_.CloseCurrentEntry();
}

void LBeamvista::CloseAll(bool dropPictures)
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::CloseAll");
    playback_.CloseAll(dropPictures);
}

bool LBeamvista::OpenPath(const XAString& path, bool replace)
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::OpenPath");
    return playback_.OpenPath(path, replace);
}

bool LBeamvista::OpenCollected(std::vector<XAString> list, bool replace)
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::OpenCollected");
    return playback_.OpenCollected(std::move(list), replace);
}

void LBeamvista::OnDropFiles(const std::vector<std::string>& paths)
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::OnDropFiles");
    // The std::string names are converted one by one to XAString.
    std::vector<XAString> names(paths.begin(), paths.end());
    UiEnvironment& ui = CurrentUiEnvironment();
    // The key state is read from the current UI environment at the moment of the drop.
    playback_.OpenDropped(names, ui.IsKeyDown(kVirtualKeyShift) || ui.IsKeyDown(kVirtualKeyControl));
}

bool LBeamvista::OpenFileDialog(bool append)
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::OpenFileDialog");
    // The control plays what its page gives it; a file of the user's own choice has no place there.
    if (openDialogActive_ || !CurrentDeliverablePolicy().offersOpenDialog)
        return false;
    // Timers and paints go on inside the dialog; a second Open from one of them returns at once.
    openDialogActive_ = true;
    // The guard lives until the function returns, covering the dialog and the adding of shows.
    LBeamvistaModalGuard busy(*this);
    // Multi-select with file-must-exist, so each returned path names an existing file.
    LFileDialog dialog(true, kShowExtension, "",
                       kOfnHideReadOnly | kOfnNoChangeDir | kOfnAllowMultiSelect | kOfnFileMustExist |
                           kOfnExplorer | kOfnEnableSizing,
                       kShowFilter, WindowId());
    std::vector<XAString> paths;
    bool result = false;
    // Cancel or an empty selection leaves the list as it was; closing happens only after a choice.
    if (dialog.DoModal() == LFileDialog::kIdOk && dialog.GetSelectedFiles(paths)) {
        // Without append, all shows and their pictures are closed before the chosen ones are
        // added.
        if (!append)
            CloseAll(true);
        result = true;
        for (const XAString& path : paths) {
            // Adding stops at the first failure; shows added before it stay, and the result is
            // false.
            if (!AddShow(path, XAString(), -1, nullptr, true)) {
                result = false;
                break;
            }
        }
    }
    // Cleared on every path, since every return after the flag was set passes through here.
    openDialogActive_ = false;
    return result;
}

bool LBeamvista::Play()
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::Play");
    return playback_.Play();
}

bool LBeamvista::Pause()
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::Pause");
    return playback_.Pause();
}

bool LBeamvista::Stop()
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::Stop");
    return playback_.Stop();
}

bool LBeamvista::TogglePlayPause()
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::TogglePlayPause");
    return playback_.TogglePlayPause();
}

bool LBeamvista::IsPaused() const
{
    return playback_.IsPaused();
}

bool LBeamvista::Seek(int64_t time, bool absolute, bool clamp, bool keepPaused)
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::Seek");
    return playback_.Seek(time, absolute, clamp, keepPaused);
}

bool LBeamvista::Navigate(uint32_t flags)
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::Navigate");
    return playback_.Navigate(flags);
}

bool LBeamvista::SeekToTime(int64_t time, bool keepPaused)
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::SeekToTime");
    return playback_.SeekToTime(time, keepPaused);
}

bool LBeamvista::SeekFraction(float fraction)
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::SeekFraction");
    return playback_.SeekFraction(fraction);
}

LLaserPreviewStream* LBeamvista::ShowStreamAt(int64_t& time)
{
    // With no open show, time is left untouched and nullptr is returned.
    if (!playback_.IsShowOpen())
        return nullptr;
    // Otherwise the current position is written to time and the playback's stream is returned.
    time = playback_.Position();
    return &playback_.Stream();
}
