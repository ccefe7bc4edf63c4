/*
 * Keeps the factory in place, swapped on the GUI thread by SetControlWindowFactory, which returns
 * the one before; CreateControlWindow gives null while none is set.
 */
#include "controls/control_window_factory.h"

#include "platform/core/gui_thread.h"

#include <utility>

namespace {

ControlWindowFactory* g_factory = nullptr;

} // namespace

ControlWindowFactory* SetControlWindowFactory(ControlWindowFactory* factory)
{
    ZYL_GUI_THREAD_ONLY("SetControlWindowFactory");
    return std::exchange(g_factory, factory);
}

ControlWindow* CreateControlWindow(ControlWindow* parent, const ControlWindowSpec& spec,
                                   ControlWindowSink* sink)
{
    return g_factory ? g_factory->Create(parent, spec, sink) : nullptr;
}
