/*
 * Holds the single bar factory pointer in use; setting it is checked to be on the GUI thread and
 * returns the previous one.
 */
#include "preview/playback_bar_window.h"

#include "platform/core/gui_thread.h"

#include <utility>

namespace {

PlaybackBarFactory* currentFactory = nullptr;

} // namespace

PlaybackBarFactory* CurrentPlaybackBarFactory()
{
    return currentFactory;
}

PlaybackBarFactory* SetPlaybackBarFactory(PlaybackBarFactory* factory)
{
    ZYL_GUI_THREAD_ONLY("SetPlaybackBarFactory");
    return std::exchange(currentFactory, factory);
}
