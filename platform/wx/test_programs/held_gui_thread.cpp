// A program of ours reduced to what ends it: its toolkit application is set up as every program
// of ours sets it up, with one window. With --hold its GUI thread never comes back to the main
// loop once it runs, as when a call it made is held up; it says "held" on standard output when it
// is, and "signal taken" once a signal has reached the process, which it sees by the settings
// lock waits going off inside the signal. Without, it says "ready" from its main loop.
#include "platform/core/settings_lock_waits.h"
#include "platform/wx/app_setup_wx.h"

#include <wx/app.h>
#include <wx/frame.h>

#include <chrono>
#include <cstdio>
#include <thread>

namespace {

constexpr std::chrono::milliseconds kLookEvery{10};

void Say(const char* line)
{
    std::fputs(line, stdout);
    std::fflush(stdout);
}

[[noreturn]] void HoldTheGuiThread()
{
    Say("held\n");
    bool told = false;
    for (;;) {
        std::this_thread::sleep_for(kLookEvery);
        if (!told && !SettingsLockWaitsAllowed()) {
            Say("signal taken\n");
            told = true;
        }
    }
}

class HeldGuiThreadApp final : public wxApp
{
  public:
    bool OnInit() override
    {
        ReportToolkitChecksOnStderr();
        CloseTopWindowOnSignals();
        auto* frame = new wxFrame(nullptr, wxID_ANY, "held");
        frame->Show();
        SetTopWindow(frame);
        const bool hold = argc > 1 && argv[1] == "--hold";
        CallAfter([hold] {
            if (hold)
                HoldTheGuiThread();
            Say("ready\n");
        });
        return true;
    }
};

} // namespace

wxIMPLEMENT_APP(HeldGuiThreadApp);
