// What every program of ours sets up in its toolkit application: the toolkit's failed checks go
// to standard error (never a dialog that would stop the program), and SIGTERM and SIGINT end the
// program through its main loop, so closing runs on the GUI thread like a user's: every loop on
// the screen (dialogs, menus, boxes) is ended first as a user would end it, then the top window is
// closed, again a moment later for as long as it refuses (while a dialog of its own still ends).
// A second signal, when the first has not ended the program, ends it at once.
#pragma once

void ReportToolkitChecksOnStderr();
void CloseTopWindowOnSignals();
