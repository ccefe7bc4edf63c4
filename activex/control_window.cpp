/*
 * Holds the process-wide window factory. The setter swaps it on the GUI thread and returns the old
 * one so callers can restore it.
 */
#include "activex/control_window.h"

#include "platform/core/gui_thread.h"

namespace {

ControlWindowMaker currentMaker = nullptr;

} // namespace

ControlWindowMaker CurrentControlWindowMaker()
{
    return currentMaker;
}

ControlWindowMaker SetControlWindowMaker(ControlWindowMaker maker)
{
    ZYL_GUI_THREAD_ONLY("SetControlWindowMaker");
    ControlWindowMaker previous = currentMaker;
    currentMaker = maker;
    return previous;
}
