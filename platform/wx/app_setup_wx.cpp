#include "platform/wx/app_setup_wx.h"

#include "platform/core/settings_lock_waits.h"

#include <glib-unix.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/modalhook.h>
#include <wx/window.h>

#include <algorithm>
#include <csignal>
#include <cstdio>
#include <vector>

namespace {

// The modal dialogs on the screen, innermost last. A signal to end the program first ends them,
// as their close boxes would: the loop of a box waiting for its OK would otherwise hold the
// program until someone pressed it. From then on no dialog is shown: what asked for one goes on
// as if it had been closed at once (the start-up opens every show of the command line, each with
// its box, and every box would otherwise wait for a signal of its own).
class ShownModalDialogs final : public wxModalDialogHook
{
  public:
    // Whether there was any. A copy is walked: a dialog that ended at once would leave the list.
    bool EndAll()
    {
        ending_ = true;
        const std::vector<wxDialog*> shown = shown_;
        for (auto dialog = shown.rbegin(); dialog != shown.rend(); ++dialog)
            End(**dialog);
        return !shown.empty();
    }

  protected:
    int Enter(wxDialog* dialog) override
    {
        if (ending_)
            return wxID_CANCEL;
        shown_.push_back(dialog);
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override { std::erase(shown_, dialog); }

  private:
    static void End(wxDialog& dialog)
    {
        // The message and file boxes are the toolkit's own dialogs, which end on a response.
        GtkWidget* widget = static_cast<GtkWidget*>(dialog.GetHandle());
        if (widget != nullptr && GTK_IS_DIALOG(widget))
            gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_DELETE_EVENT);
        else if (dialog.IsModal())
            dialog.EndModal(wxID_CANCEL);
    }

    std::vector<wxDialog*> shown_;
    bool ending_ = false;
};

// Made once and never destroyed: the toolkit's list of hooks may be gone before it would be.
ShownModalDialogs* g_shownModalDialogs = nullptr;

void CloseTopWindow()
{
    if (wxWindow* top = wxTheApp->GetTopWindow())
        top->Close();
    else
        wxTheApp->ExitMainLoop();
    // The toolkit deletes closed frames when it is idle; outside its own events it must be told.
    wxWakeUpIdle();
}

gboolean CloseTopWindowOnce(gpointer)
{
    CloseTopWindow();
    return G_SOURCE_REMOVE;
}

gboolean CloseOnSignal(gpointer)
{
    // The close saves the window's place; a settings database another program holds must not
    // keep the program from ending.
    SetSettingsLockWaits(false);
    if (g_shownModalDialogs == nullptr || !g_shownModalDialogs->EndAll()) {
        CloseTopWindow();
        return G_SOURCE_CONTINUE;
    }
    // Once the dialogs' loops have returned, so that what showed them has seen them end: a
    // timeout at the events' own priority, since work waiting for the loop to be idle never runs
    // while ticks that outlast their period keep it busy.
    g_timeout_add(0, CloseTopWindowOnce, nullptr);
    return G_SOURCE_CONTINUE;
}

void ReportAssert(const wxString& file, int line, const wxString& function, const wxString& condition,
                  const wxString& message)
{
    std::fprintf(stderr, "%s(%d): check \"%s\" failed in %s(): %s\n", file.utf8_str().data(), line,
                 condition.utf8_str().data(), function.utf8_str().data(), message.utf8_str().data());
}

} // namespace

void ReportToolkitChecksOnStderr()
{
    wxSetAssertHandler(ReportAssert);
}

void CloseTopWindowOnSignals()
{
    if (g_shownModalDialogs == nullptr) {
        g_shownModalDialogs = new ShownModalDialogs;
        g_shownModalDialogs->Register();
    }
    g_unix_signal_add(SIGTERM, CloseOnSignal, nullptr);
    g_unix_signal_add(SIGINT, CloseOnSignal, nullptr);
    // The main loop sees the signals only once the GUI thread is back in it, which a wait for the
    // settings database would hold up.
    EndSettingsLockWaitsOnSignal(SIGTERM);
    EndSettingsLockWaitsOnSignal(SIGINT);
}
