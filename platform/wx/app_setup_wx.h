// What every program of ours sets up in its toolkit application: the toolkit's failed checks go
// to standard error (never a dialog that would stop the program), and SIGTERM and SIGINT end the
// program through its main loop, so closing runs on the GUI thread like a user's: every loop on
// the screen (dialogs, menus, boxes) is ended first as a user would end it, then the top window is
// closed, again a moment later for as long as it refuses (while a dialog of its own still ends).
// A second signal, when the first has not ended the program, ends it at once.
#pragma once

// Before the toolkit starts: what keeps it from starting (a display it cannot open) is said on
// standard error after `program` and a colon. The toolkit says it through its log, whose own
// target puts it in a box, which cannot be made without a display: what came out was the box's
// failure, not the reason. Once the toolkit runs, ReportToolkitChecksOnStderr gives the log back
// to the toolkit's own target.
void ReportToolkitStartOnStderr(const char* program);
void ReportToolkitChecksOnStderr();
void CloseTopWindowOnSignals();
