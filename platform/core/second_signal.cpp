#include "platform/core/second_signal.h"

#include "platform/core/internal/signal_chain.h"

#include <atomic>
#include <csignal>
#include <pthread.h>

namespace {

std::atomic<bool> signalTaken{false};
static_assert(std::atomic<bool>::is_always_lock_free, "the count is kept inside signal handlers");

HandlersBefore handlersBefore;

// As if no handler had ever been set. Calls that are safe in a signal only.
void EndByDefaultAction(int signal)
{
    struct sigaction byDefault = {};
    byDefault.sa_handler = SIG_DFL;
    sigaction(signal, &byDefault, nullptr);
    // A signal is blocked while its handler runs; raised unblocked, it ends the process at once.
    sigset_t raised;
    sigemptyset(&raised);
    sigaddset(&raised, signal);
    pthread_sigmask(SIG_UNBLOCK, &raised, nullptr);
    raise(signal);
}

void EndAtOnceIfSecond(int signal, siginfo_t* info, void* context)
{
    if (signalTaken.exchange(true, std::memory_order_relaxed)) {
        EndByDefaultAction(signal);
        return;
    }
    PassSignalOn(handlersBefore, signal, info, context);
}

} // namespace

void EndAtOnceOnSecondSignal(int signal)
{
    PutHandlerInFront(signal, &EndAtOnceIfSecond, handlersBefore);
}
