// Our code that GLib calls itself, past the toolkit's events (a source of our own, a timeout, a
// signal's or a file's watch), must not let an exception out: GLib's C frames beneath it cannot
// be unwound. Such a callback runs its work through RunForGlib, which hands an exception to the
// toolkit just as the toolkit hands over one thrown by an event handler: the application's
// OnExceptionInMainLoop decides, and by default the loop that runs ends and rethrows it to its
// caller; out of the main loop, the toolkit's entry point says that an exception ended the
// program, which ends with a failure status.
//
// GUI thread only.
#pragma once

#include <wx/event.h>

template <class Work> void RunForGlib(Work&& work) noexcept
{
    try {
        work();
    } catch (...) {
        // The toolkit's own handling at a boundary that an exception must not cross.
        wxEvtHandler::WXConsumeException();
    }
}
