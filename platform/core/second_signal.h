// A program that a first SIGTERM or SIGINT did not end, its ending being stuck or its GUI thread
// held in a call, ends at once on a second one, by that signal's own default action, as a second
// Ctrl+C ends common players; the first one's orderly ending goes on as before. Any of the
// signals given counts as the second after any other.
//
// The count is kept inside the signal, by each copy of our libraries that is asked for it (a
// plug-in holds its own): a signal runs every copy's handler once, so every copy counts it once,
// and the first copy that counts two ends the process.
#pragma once

// Puts the count in front of the handler already in place for signal: call once that handler is
// installed. A signal without a handler is left alone (it ends the program anyway).
void EndAtOnceOnSecondSignal(int signal);
