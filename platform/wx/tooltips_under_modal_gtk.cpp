#include "platform/wx/tooltips_under_modal_gtk.h"

#include <gtk/gtk.h>

namespace {

// Whether a modal window's grab keeps the input from this window: the toolkit hands the input
// of a group of windows to the window that took the group's grab last.
bool Blocked(GtkWindow* window)
{
    GtkWidget* grab = gtk_window_group_get_current_grab(gtk_window_get_group(window));
    return grab != nullptr && gtk_widget_get_toplevel(grab) != GTK_WIDGET(window);
}

// A tooltip's window is made a transient of the window its widget is in as it is shown.
void HideTooltipsOfBlockedWindows()
{
    GList* windows = gtk_window_list_toplevels();
    for (GList* node = windows; node != nullptr; node = node->next) {
        GtkWindow* window = GTK_WINDOW(node->data);
        if (gtk_window_get_type_hint(window) != GDK_WINDOW_TYPE_HINT_TOOLTIP ||
            !gtk_widget_get_visible(GTK_WIDGET(window)))
            continue;
        GtkWindow* owner = gtk_window_get_transient_for(window);
        if (owner != nullptr && Blocked(owner))
            gtk_widget_hide(GTK_WIDGET(window));
    }
    g_list_free(windows);
}

// Every widget's show passes here once the toolkit has shown it: a tooltip is on the screen, and
// a modal window has taken its grab. The tooltip hidden at once is never drawn.
gboolean OnShow(GSignalInvocationHint*, guint count, const GValue* values, gpointer)
{
    if (count > 0 && GTK_IS_WINDOW(g_value_get_object(&values[0])))
        HideTooltipsOfBlockedWindows();
    return TRUE;
}

} // namespace

void KeepTooltipsOffBlockedWindows()
{
    static const bool watching = [] {
        g_signal_add_emission_hook(g_signal_lookup("show", GTK_TYPE_WIDGET), 0, OnShow, nullptr, nullptr);
        return true;
    }();
    (void)watching;
}
