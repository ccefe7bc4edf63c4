#include "platform/wx/clipboard_handover_gtk.h"

#include <gdk/gdkx.h>
#include <gtk/gtk.h>

#include <optional>

namespace {

// The selection the manager owns, and with which it answers on the asking window.
constexpr const char* kManagerSelection = "CLIPBOARD_MANAGER";

struct Handover
{
    GMainLoop* loop;
    GdkAtom managerSelection;
    // What ended the wait: the answer or the limit, whichever came first.
    std::optional<ClipboardHandover> outcome;
};

void End(Handover& handover, ClipboardHandover outcome)
{
    if (!handover.outcome)
        handover.outcome = outcome;
    g_main_loop_quit(handover.loop);
}

gboolean OnAnswer(GtkWidget*, GdkEventSelection* event, gpointer data)
{
    auto* handover = static_cast<Handover*>(data);
    if (event->selection == handover->managerSelection)
        End(*handover, ClipboardHandover::kAnswered);
    return FALSE;
}

gboolean OnLimit(gpointer data)
{
    End(*static_cast<Handover*>(data), ClipboardHandover::kGaveUp);
    return G_SOURCE_REMOVE;
}

// What another program copied since is not ours to hand over, nor is an empty clipboard.
bool OwnsClipboard(GdkDisplay* display)
{
    return gdk_selection_owner_get_for_display(display, GDK_SELECTION_CLIPBOARD) != nullptr;
}

// Asks the manager and runs the events, the manager's requests for the data among them, until it
// answers or the limit passes.
ClipboardHandover AskAndWait(GdkDisplay* display, std::chrono::milliseconds limit)
{
    // The answer comes to a window of the request's own; the request's time is the server's,
    // which the window learns from a change of one of its properties.
    GtkWidget* requestor = gtk_invisible_new_for_screen(gdk_display_get_default_screen(display));
    gtk_widget_add_events(requestor, GDK_PROPERTY_CHANGE_MASK);
    GdkWindow* window = gtk_widget_get_window(requestor);
    Handover handover{g_main_loop_new(nullptr, FALSE), gdk_atom_intern_static_string(kManagerSelection), {}};
    g_signal_connect(requestor, "selection-notify-event", G_CALLBACK(OnAnswer), &handover);
    GSource* deadline = g_timeout_source_new(static_cast<guint>(limit.count()));
    g_source_set_callback(deadline, OnLimit, &handover, nullptr);
    g_source_attach(deadline, nullptr);

    // No list of forms: the manager keeps every form the clipboard offers.
    gdk_display_store_clipboard(display, window, gdk_x11_get_server_time(window), nullptr, 0);
    g_main_loop_run(handover.loop);

    g_source_destroy(deadline);
    g_source_unref(deadline);
    gtk_widget_destroy(requestor);
    g_main_loop_unref(handover.loop);
    return *handover.outcome;
}

} // namespace

ClipboardHandover HandClipboardToManager(std::chrono::milliseconds limit)
{
    GdkDisplay* display = gdk_display_get_default();
    if (display == nullptr || !GDK_IS_X11_DISPLAY(display) || !OwnsClipboard(display) ||
        !gdk_display_supports_clipboard_persistence(display))
        return ClipboardHandover::kNotAsked;
    return AskAndWait(display, limit);
}
