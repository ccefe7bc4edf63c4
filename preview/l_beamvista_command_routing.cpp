// The preview's command routing: the playback bar and the host are offered each command first;
// the preview carries out its own commands; everything else goes back to the caller's routing.
#include "preview/l_beamvista.h"

#include "params/beamvista_pars.h"
#include "platform/core/gui_thread.h"
#include "preview/preview_command_ids.h"

// Only the Update request carries the caller's update record to status_; an Execute is offered
// with a null one. When status_ takes the command, the preview does nothing more. ShowContextMenu
// also sends the chosen menu entry through here, so status_ sees it before the preview does.
bool LBeamvista::OnCmdMsg(int32_t id, UiCommandCode code, UiCommandUpdate* update)
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::OnCmdMsg");
    if (status_.OfferCommand(static_cast<uint32_t>(id), static_cast<int32_t>(code), nullptr,
                             code == UiCommandCode::Update ? update : nullptr))
        return true;
    // An Update that status_ does not answer returns false, so the caller's routing decides how
    // that command is shown. Only an Execute runs the preview's own command.
    return code == UiCommandCode::Execute && RunPreviewCommand(id);
}

// Returns true when the command was carried out here. It returns false for unknown ids and for
// kExit outside full screen, so the caller's routing handles those too.
bool LBeamvista::RunPreviewCommand(int32_t id)
{
    using namespace preview_command;
    switch (id) {
    case kProperties:
        ShowParameterDialog();
        return true;
    case kResetProperties:
        ResetParameters(true, kBeamvistaFileGroups);
        return true;
    case kClose:
        CloseCurrentEntry();
        return true;
    case kFullScreen:
        ToggleFullScreen();
        return true;
    case kCopy:
        CopyImage();
        return true;
    case kOpen:
        OpenFileDialog(false);
        return true;
    case kCloseAll:
        CloseAllCommand();
        return true;
    case kInfos:
        // Each display switch flips its current value, so sending the same command twice restores
        // the first state.
        SetShowInfo(!ShowInfo());
        return true;
    case kPlayPause:
        TogglePlayPause();
        return true;
    case kPreviousFile:
        StepFile(false);
        return true;
    case kNextFile:
        StepFile(true);
        return true;
    case kExit:
        // In full screen, kExit only leaves full screen and counts as handled. Nothing is hidden,
        // and the host does not see the command.
        if (fullScreen_) {
            SetFullScreen(false);
            return true;
        }
        // A top-level preview hides itself; the host still gets the command.
        if (HasWindow() && window_->Kind() != NativeWindowKind::Child)
            window_->Show(false);
        // Returns false even after the window is hidden, so the host still acts on kExit.
        return false;
    case kCaptionFrame:
        ToggleCaptionFrame();
        return true;
    case kCut:
        CutImage();
        return true;
    case kPaste:
        PasteImage();
        return true;
    case kPlaybackControl:
        ShowPlaybackBar();
        return true;
    case kMute:
        SetMute(!IsMuted());
        return true;
    case kBeginning:
        Navigate(LShowPlayback::kNavigateBeginning);
        return true;
    case kEnd:
        Navigate(LShowPlayback::kNavigateEnd);
        return true;
    case kForward:
        // Forward and backward combine a direction flag with the fast flag. Beginning and end pass
        // a single flag.
        Navigate(LShowPlayback::kNavigateForward | LShowPlayback::kNavigateFast);
        return true;
    case kBackward:
        Navigate(LShowPlayback::kNavigateBackward | LShowPlayback::kNavigateFast);
        return true;
    case kStop:
        Stop();
        return true;
    case kDisplayPcFps:
        SetShowPcFps(!ShowPcFps());
        return true;
    case kDisplayLaserFps:
        SetShowLaserFps(!ShowLaserFps());
        return true;
    case kDisplayTimecode:
        SetShowTimecode(!ShowTimecode());
        return true;
    case kClear:
        OnClear();
        return true;
    default:
        return false;
    }
}
