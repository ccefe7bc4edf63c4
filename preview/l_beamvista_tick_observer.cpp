/*
 * Keeps the one tick observer in a file-local pointer; only the GUI thread may replace it, and
 * each replacement returns the previous observer.
 */
#include "preview/l_beamvista_tick_observer.h"

#include "platform/core/gui_thread.h"

#include <utility>

namespace {
LBeamvistaTickObserver* observer = nullptr;
} // namespace

LBeamvistaTickObserver* CurrentBeamvistaTickObserver()
{
    return observer;
}

LBeamvistaTickObserver* SetBeamvistaTickObserver(LBeamvistaTickObserver* replacement)
{
    ZYL_GUI_THREAD_ONLY("SetBeamvistaTickObserver");
    return std::exchange(observer, replacement);
}
