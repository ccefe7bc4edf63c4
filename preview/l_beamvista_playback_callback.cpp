// The playback commands of the playback bar, carried out by the preview.
#include "preview/l_beamvista.h"

#include "platform/core/gui_thread.h"

bool LBeamvista::Backward()
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::Backward");
    return Navigate(LShowPlayback::kNavigateBackward);
}

bool LBeamvista::Forward()
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::Forward");
    return Navigate(LShowPlayback::kNavigateForward);
}

bool LBeamvista::PreviousFile()
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::PreviousFile");
    // Play runs and gives the result whether or not an entry at that index could be opened.
    OpenEntry(CurrentIndex() - 1, false, true, nullptr, true);
    return Play();
}

bool LBeamvista::NextFile()
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::NextFile");
    OpenEntry(CurrentIndex() + 1, false, true, nullptr, true);
    return Play();
}

bool LBeamvista::ToggleMute()
{
    ZYL_GUI_THREAD_ONLY("LBeamvista::ToggleMute");
    // Flips the current mute state; the result of SetMute is returned.
    return SetMute(!IsMuted());
}
