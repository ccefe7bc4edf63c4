#include "platform/wx/shown_loops_gtk.h"

#include <glib.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/dialog.h>
#include <wx/event.h>
#include <wx/evtloop.h>
#include <wx/modalhook.h>
#include <wx/window.h>

#include <algorithm>
#include <vector>

namespace {

// The modal dialogs on the screen, innermost last, each with where its loop runs. Once the loops
// are ended no dialog is shown: what asked for one goes on as if it had been closed at once (the
// start-up opens every show of the command line, each with its box, and every box would otherwise
// wait for an end of its own).
class ShownModalDialogs final : public wxModalDialogHook
{
  public:
    void BeginEnding() { ending_ = true; }
    // Ends the innermost dialog; unless `underOthers`, only while its loop is the one that runs
    // the events now, not a loop or a yield inside it. True when there was one.
    bool EndInnermost(bool underOthers)
    {
        if (shown_.empty())
            return false;
        const Shown innermost = shown_.back();
        if (!underOthers && g_main_depth() > innermost.depth + 1)
            return false;
        End(innermost);
        return true;
    }
    bool Holds(const wxDialog* dialog) const
    {
        return std::ranges::find(shown_, dialog, &Shown::dialog) != shown_.end();
    }

  protected:
    int Enter(wxDialog* dialog) override
    {
        if (ending_)
            return wxID_CANCEL;
        shown_.push_back({dialog, g_main_depth(), wxEventLoopBase::GetActive()});
        return wxID_NONE;
    }
    void Exit(wxDialog* dialog) override
    {
        std::erase_if(shown_, [dialog](const Shown& s) { return s.dialog == dialog; });
    }

  private:
    struct Shown
    {
        wxDialog* dialog;
        // The depth of dispatching at which it was asked for: its loop runs one deeper.
        int depth;
        // The loop that ran when it was asked for; its own loop is another.
        wxEventLoopBase* outerLoop;
    };

    // The toolkit's EndModal leaves only the loop that runs innermost: a dialog ended while
    // another ran inside it is hidden and no longer modal, but its loop runs on until it is left
    // once it is the innermost again.
    static void End(const Shown& shown)
    {
        wxDialog& dialog = *shown.dialog;
        wxEventLoopBase* running = wxEventLoopBase::GetActive();
        // The message and file boxes are the toolkit's own dialogs, which end on a response.
        GtkWidget* widget = static_cast<GtkWidget*>(dialog.GetHandle());
        if (!dialog.IsModal() && running != nullptr && running != shown.outerLoop)
            running->Exit(wxID_CANCEL);
        else if (widget != nullptr && GTK_IS_DIALOG(widget))
            gtk_dialog_response(GTK_DIALOG(widget), GTK_RESPONSE_DELETE_EVENT);
        else if (dialog.IsModal())
            dialog.EndModal(wxID_CANCEL);
    }

    std::vector<Shown> shown_;
    bool ending_ = false;
};

// Made once and never destroyed: the toolkit's list of hooks may be gone before it would be.
ShownModalDialogs* g_shownModalDialogs = nullptr;

// The outermost shell of a menu: the popup itself, or the menu bar whose menu is open.
GtkMenuShell* RootShellOf(GtkMenu* menu)
{
    GtkMenuShell* shell = GTK_MENU_SHELL(menu);
    while (GtkWidget* parent = gtk_menu_shell_get_parent_shell(shell))
        shell = GTK_MENU_SHELL(parent);
    return shell;
}

// A popup menu's loop runs until the menu is hidden: each menu sits in a popup window of its own,
// which the toolkit lists with the other top-level windows and shows while the menu is open (a
// menu of a menu bar keeps its window, hidden, while it is closed). True when one was shown.
bool CloseShownMenus()
{
    std::vector<GtkMenuShell*> roots;
    GList* windows = gtk_window_list_toplevels();
    for (GList* window = windows; window != nullptr; window = window->next) {
        GtkWidget* child = gtk_bin_get_child(GTK_BIN(window->data));
        if (child == nullptr || !GTK_IS_MENU(child) || !gtk_widget_get_visible(GTK_WIDGET(window->data)))
            continue;
        GtkMenuShell* root = RootShellOf(GTK_MENU(child));
        if (std::ranges::find(roots, root) == roots.end())
            roots.push_back(GTK_MENU_SHELL(g_object_ref(root)));
    }
    g_list_free(windows);
    for (GtkMenuShell* root : roots) {
        gtk_menu_shell_cancel(root);
        g_object_unref(root);
    }
    return !roots.empty();
}

// Closing a modeless dialog does what its close box does; a box whose close is refused stays.
// True when one was shown.
bool CloseModelessDialogs()
{
    std::vector<wxDialog*> shown;
    for (auto node = wxTopLevelWindows.GetFirst(); node != nullptr; node = node->GetNext()) {
        auto* dialog = dynamic_cast<wxDialog*>(node->GetData());
        if (dialog != nullptr && dialog->IsShown() && !dialog->IsModal() &&
            !g_shownModalDialogs->Holds(dialog) && !wxTheApp->IsScheduledForDestruction(dialog))
            shown.push_back(dialog);
    }
    // One close may take others with it: each is looked for again before it is closed.
    for (wxDialog* dialog : shown) {
        if (wxTopLevelWindows.Find(dialog) != nullptr && !wxTheApp->IsScheduledForDestruction(dialog))
            dialog->Close();
    }
    return !shown.empty();
}

// A drag (the slider's knob held, the 3-D view dragged) ends as when another program takes the
// pointer: the capture is gone first, then the window that held it hears so, once. A handler that
// lets the capture go finds none left to release.
void EndMouseCapture()
{
    if (wxWindow* window = wxWindow::GetCapture()) {
        window->ReleaseMouse();
        wxMouseCaptureLostEvent lost(window->GetId());
        lost.SetEventObject(window);
        window->GetEventHandler()->ProcessEvent(lost);
    }
}

} // namespace

void WatchShownLoops()
{
    if (g_shownModalDialogs != nullptr)
        return;
    g_shownModalDialogs = new ShownModalDialogs;
    g_shownModalDialogs->Register();
}

void EndShownLoops()
{
    WatchShownLoops();
    g_shownModalDialogs->BeginEnding();
    EndMouseCapture();
    // Nothing opens over a shown menu: it holds the pointer and the keys.
    if (CloseShownMenus() || g_shownModalDialogs->EndInnermost(false))
        return;
    // Inside the innermost dialog's loop runs something of an event's own: the pump of a modeless
    // box, which ends with the box. What no step can end is waited for under the dialog ended.
    if (!CloseModelessDialogs())
        g_shownModalDialogs->EndInnermost(true);
}

bool InsideNestedLoop()
{
    // The main loop runs its own events at the first depth of dispatching.
    return wxTheApp == nullptr || wxTheApp->GetMainLoop() == nullptr || g_main_depth() > 1;
}
