#include "platform/core/gui_thread.h"

#include <atomic>
#include <cstdio>
#include <cstdlib>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

// A breach is a fault of the program, never of its user: it is said with its call site and ends
// the program there, on the thread that breached. Nothing is shown from that thread (a toolkit
// box is GUI-thread only too), and no lock is taken that the breaching code may hold.
[[noreturn]] bool EndOnBreach(int16_t&, const char* file, int32_t line, const char* operation)
{
    std::fprintf(stderr, "%s:%d: not on the GUI thread: %s\n", file, static_cast<int>(line), operation);
    std::abort();
}

// Read by whichever thread fails a check.
std::atomic<GuiThreadReport> currentReport{&EndOnBreach};

} // namespace

bool IsGuiThread()
{
    // Linux gives the main thread the process's own id.
    return syscall(SYS_gettid) == getpid();
}

GuiThreadReport SetGuiThreadReport(GuiThreadReport report)
{
    return currentReport.exchange(report != nullptr ? report : &EndOnBreach);
}

bool CheckGuiThread(int16_t& siteFlag, const char* file, int32_t line, const char* operation)
{
#if defined(ZYL_THREAD_CHECKS)
    if (!IsGuiThread()) {
        return currentReport.load()(siteFlag, file, line, operation);
    }
#endif
    return true;
}
