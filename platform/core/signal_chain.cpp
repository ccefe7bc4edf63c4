/*
 * Puts one handler in front of whatever a signal already has, and hands each signal on to the
 * handler it displaced. PutHandlerInFront saves the old action in before, by signal number, and
 * PassSignalOn calls it in the form it was set with.
 */
#include "platform/core/internal/signal_chain.h"

namespace {

bool HasOwnHandler(const struct sigaction& action)
{
    // With SA_SIGINFO the function is in sa_sigaction; otherwise SIG_DFL and SIG_IGN are
    // dispositions, not functions to call.
    if ((action.sa_flags & SA_SIGINFO) != 0) {
        return action.sa_sigaction != nullptr;
    }
    return action.sa_handler != SIG_DFL && action.sa_handler != SIG_IGN;
}

} // namespace

void PutHandlerInFront(int signal, SignalHandlerInFront inFront, HandlersBefore& before)
{
    struct sigaction current = {};
    if (signal <= 0 || signal >= NSIG || sigaction(signal, nullptr, &current) != 0 ||
        !HasOwnHandler(current)) {
        return;
    }
    // Already in front: saving it again would make inFront its own predecessor, so PassSignalOn
    // would call inFront again.
    if ((current.sa_flags & SA_SIGINFO) != 0 && current.sa_sigaction == inFront) {
        return;
    }
    before[signal] = current;
    struct sigaction chained = current;
    // The old mask and flags are kept, and SA_SIGINFO is added because inFront takes the
    // three-argument form.
    chained.sa_flags |= SA_SIGINFO;
    chained.sa_sigaction = inFront;
    sigaction(signal, &chained, nullptr);
}

void PassSignalOn(const HandlersBefore& before, int signal, siginfo_t* info, void* context)
{
    const struct sigaction& handler = before[signal];
    if ((handler.sa_flags & SA_SIGINFO) != 0) {
        handler.sa_sigaction(signal, info, context);
    } else {
        handler.sa_handler(signal);
    }
}
