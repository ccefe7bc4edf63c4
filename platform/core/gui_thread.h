// The GUI thread: the process's main thread, where the toolkit runs and where every operation
// documented as "GUI thread only" must run. Such an operation begins with
// ZYL_GUI_THREAD_ONLY("what it is"); in debug builds and test trees (platform built with
// ZYL_THREAD_CHECKS) a call from any other thread writes its call site to the standard error
// stream and ends the program, so that no test passes over it. Elsewhere the check is not built in
// at all.
#pragma once

#include <cstdint>

bool IsGuiThread();

// What a call from another thread does: by default it ends the program as above. A test that
// checks that an operation is guarded puts a report of its own in place, which gets the call
// site's own flag (zero at first) and returns for the operation to go on. Returns the one it
// replaced; null puts the default back.
using GuiThreadReport = bool (*)(int16_t& siteFlag, const char* file, int32_t line, const char* operation);
GuiThreadReport SetGuiThreadReport(GuiThreadReport report);

// Reports the operation when checks are built in and it does not run on the GUI thread; false
// then.
bool CheckGuiThread(int16_t& siteFlag, const char* file, int32_t line, const char* operation);

#if defined(ZYL_THREAD_CHECKS)
#define ZYL_GUI_THREAD_ONLY(operation)                                                                       \
    do {                                                                                                     \
        static int16_t zylGuiThreadSite = 0;                                                                 \
        CheckGuiThread(zylGuiThreadSite, __FILE__, __LINE__, operation);                                     \
    } while (false)
#else
// Without the checks not even a call: value changes pass several such operations each.
#define ZYL_GUI_THREAD_ONLY(operation)                                                                       \
    do {                                                                                                     \
    } while (false)
#endif
