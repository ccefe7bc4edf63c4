// What the program put on the clipboard outlives it when a clipboard manager takes it over: an
// X11 clipboard is served by the program that owns it, and goes when that program ends. As the
// program ends it asks the manager to keep the clipboard, and serves the manager's requests for
// the data while it waits for the answer. The toolkit's own request asks even when the program
// owns nothing there and waits up to ten seconds for a manager that does not answer; this one asks
// only while a window of the program owns the clipboard, and waits at most `limit`.
//
// GUI thread only, with the toolkit running on X11; elsewhere it does nothing.
#pragma once

#include <chrono>

// A manager on the same machine takes even a large picture in a fraction of this; a manager that
// does not answer holds the end of the program no longer than this, so that a signal still ends it
// within a second.
inline constexpr std::chrono::milliseconds kClipboardHandoverLimit{500};

// How the hand-over ended, so that a manager that was given up on can be told from one that
// answered.
enum class ClipboardHandover {
    // The program owns nothing on the clipboard, no manager runs, or the toolkit is not on X11.
    kNotAsked,
    kAnswered,
    // The manager had not answered when the limit passed.
    kGaveUp,
};

ClipboardHandover HandClipboardToManager(std::chrono::milliseconds limit = kClipboardHandoverLimit);
