/*
 * Chooses the clipboard in use: the installed backend when there is one, otherwise the process's
 * in-memory clipboard. Installing a backend is allowed on the GUI thread only.
 */
#include "platform/core/clipboard.h"

#include "platform/core/clipboard_memory.h"
#include "platform/core/gui_thread.h"

namespace {

ClipboardService* installedService = nullptr;

} // namespace

ClipboardService& CurrentClipboardService()
{
    return installedService ? *installedService : ProcessMemoryClipboard();
}

ClipboardService* SetClipboardService(ClipboardService* service)
{
    ZYL_GUI_THREAD_ONLY("SetClipboardService");
    ClipboardService* previous = installedService;
    installedService = service;
    // Returning the replaced pointer lets ScopedClipboardService put it back when its scope ends.
    return previous;
}
