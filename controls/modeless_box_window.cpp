/*
 * Keeps the process-wide current ModelessBoxService pointer; the setter runs only on the GUI
 * thread and returns the previous service so ScopedModelessBoxService can put it back.
 */
#include "controls/modeless_box_window.h"

#include "platform/core/gui_thread.h"

namespace {

// Null until a service is set, so callers must handle having no service.
ModelessBoxService* currentService = nullptr;

} // namespace

ModelessBoxService* CurrentModelessBoxService()
{
    return currentService;
}

ModelessBoxService* SetModelessBoxService(ModelessBoxService* service)
{
    ZYL_GUI_THREAD_ONLY("SetModelessBoxService");
    ModelessBoxService* previous = currentService;
    currentService = service;
    return previous;
}
