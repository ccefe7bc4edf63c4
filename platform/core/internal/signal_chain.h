// A handler of ours put in front of the one a signal already has, which it hands the signal on
// to: what must happen inside the signal itself happens there (a toolkit's handler only wakes its
// main loop, which a GUI thread held in a call does not run), and the handler that was there
// still runs as it did. Set up from the thread that sets the program's handlers up.
#pragma once

#include <csignal>

using SignalHandlerInFront = void (*)(int signal, siginfo_t* info, void* context);
// The handlers that one of ours was put in front of, by signal.
using HandlersBefore = struct sigaction[NSIG];

// Puts `inFront` before the handler that `signal` has, which is kept in `before`. Nothing is
// changed for a signal without a handler of its own (it ends the program, or is ignored, anyway),
// nor for one that `inFront` is in front of already: it would hand the signal on to itself.
void PutHandlerInFront(int signal, SignalHandlerInFront inFront, HandlersBefore& before);
// Hands the signal on to the handler that was there before: from inside the signal.
void PassSignalOn(const HandlersBefore& before, int signal, siginfo_t* info, void* context);
