#include "platform/core/gui_thread.h"

#include <atomic>
#include <cstdio>
#include <mutex>
#include <sys/syscall.h>
#include <unistd.h>

namespace {

bool ReportToStandardError(int16_t& siteFlag, const char* file, int32_t line, const char* operation)
{
    // One report at a time, so that two threads failing one site report it once.
    static std::mutex reporting;
    const std::lock_guard<std::mutex> lock(reporting);
    if (siteFlag == 0) {
        siteFlag = 1;
        std::fprintf(stderr, "%s(%d): not on the GUI thread: %s\n", file, static_cast<int>(line), operation);
    }
    return false;
}

// Read by whichever thread fails a check.
std::atomic<GuiThreadReport> currentReport{&ReportToStandardError};

} // namespace

bool IsGuiThread()
{
    // Linux gives the main thread the process's own id.
    return syscall(SYS_gettid) == getpid();
}

GuiThreadReport SetGuiThreadReport(GuiThreadReport report)
{
    return currentReport.exchange(report != nullptr ? report : &ReportToStandardError);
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
