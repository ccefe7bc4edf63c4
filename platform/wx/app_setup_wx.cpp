#include "platform/wx/app_setup_wx.h"

#include "platform/core/second_signal.h"
#include "platform/core/settings_lock_waits.h"
#include "platform/wx/glib_callback_wx.h"
#include "platform/wx/shown_loops_gtk.h"

#include <glib-unix.h>
#include <wx/app.h>
#include <wx/log.h>
#include <wx/weakref.h>
#include <wx/window.h>

#include <csignal>
#include <cstdio>
#include <string>

namespace {

// How soon a refused or deferred close is tried again.
constexpr guint kRetryMs = 20;

// The top window closed for a signal, until the toolkit has deleted it.
wxWeakRef<wxWindow> g_closing;
// The source that goes on ending the program after the signal; 0 while none runs.
guint g_endingSource = 0;

// One step towards the end; false once no other is needed.
bool StepTowardsTheEnd()
{
    EndShownLoops();
    // The loops ended return first, so that what ran them sees them end before its window goes.
    if (InsideNestedLoop())
        return true;
    // The toolkit deletes closed windows when it is idle; outside its own events it must be told.
    // Meanwhile a menu or box that the closing brings up is ended on the next step.
    wxWakeUpIdle();
    if (g_closing)
        return true;
    wxWindow* top = wxTheApp->GetTopWindow();
    if (top == nullptr) {
        wxTheApp->ExitMainLoop();
        return false;
    }
    // A window refuses while a dialog or file operation of its own runs: it ends, and the close
    // is asked for again.
    if (top->Close())
        g_closing = top;
    return true;
}

// A step that threw is taken for one that needs another: the toolkit has the exception, and the
// loop it ends rethrows it.
bool StepFromGlib()
{
    bool more = true;
    RunForGlib([&more] { more = StepTowardsTheEnd(); });
    return more;
}

gboolean StepOnTimeout(gpointer)
{
    if (StepFromGlib())
        return G_SOURCE_CONTINUE;
    g_endingSource = 0;
    return G_SOURCE_REMOVE;
}

gboolean CloseOnSignal(gpointer)
{
    // The close saves the window's place; a settings database another program holds must not
    // keep the program from ending.
    SetSettingsLockWaits(false);
    // The next steps on a timeout at the events' own priority: work waiting for the loop to be
    // idle never runs while ticks that outlast their period keep it busy.
    if (StepFromGlib() && g_endingSource == 0)
        g_endingSource = g_timeout_add(kRetryMs, StepOnTimeout, nullptr);
    return G_SOURCE_CONTINUE;
}

void ReportAssert(const wxString& file, int line, const wxString& function, const wxString& condition,
                  const wxString& message)
{
    std::fprintf(stderr, "%s(%d): check \"%s\" failed in %s(): %s\n", file.utf8_str().data(), line,
                 condition.utf8_str().data(), function.utf8_str().data(), message.utf8_str().data());
}

// The toolkit's log while it starts: what a user would have been shown, a line each.
class StartLog final : public wxLog
{
  public:
    explicit StartLog(const char* program) : program_(program) {}

  protected:
    void DoLogRecord(wxLogLevel level, const wxString& text, const wxLogRecordInfo&) override
    {
        if (level <= wxLOG_Message)
            std::fprintf(stderr, "%s: %s\n", program_.c_str(), text.utf8_str().data());
    }

  private:
    std::string program_;
};

StartLog* g_startLog = nullptr;

} // namespace

void ReportToolkitStartOnStderr(const char* program)
{
    g_startLog = new StartLog(program);
    delete wxLog::SetActiveTarget(g_startLog);
}

void ReportToolkitChecksOnStderr()
{
    wxSetAssertHandler(ReportAssert);
    if (g_startLog != nullptr && wxLog::GetActiveTarget() == g_startLog)
        delete wxLog::SetActiveTarget(nullptr);
    g_startLog = nullptr;
}

void CloseTopWindowOnSignals()
{
    WatchShownLoops();
    g_unix_signal_add(SIGTERM, CloseOnSignal, nullptr);
    g_unix_signal_add(SIGINT, CloseOnSignal, nullptr);
    // The main loop sees the signals only once the GUI thread is back in it, which a wait for the
    // settings database would hold up.
    EndSettingsLockWaitsOnSignal(SIGTERM);
    EndSettingsLockWaitsOnSignal(SIGINT);
    // A call the GUI thread is held in, or an ending that is stuck, would keep it from ever seeing
    // them: a second signal ends the program at once.
    EndAtOnceOnSecondSignal(SIGTERM);
    EndAtOnceOnSecondSignal(SIGINT);
}
