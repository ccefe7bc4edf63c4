/*
 * Keeps a weak pointer to the GTK widget that held a top-level window's focus: Remember drops any
 * earlier one and registers holder_ with GObject, so that GTK nulls it when the widget goes.
 * GiveBack forgets first, then refocuses the widget only if it is sensitive.
 */
#include "controls/wx/top_level_focus_keeper.h"

#include <gtk/gtk.h>
#include <wx/window.h>

TopLevelFocusKeeper::~TopLevelFocusKeeper()
{
    Forget();
}

void TopLevelFocusKeeper::Remember(wxWindow& topLevel)
{
    Forget();
    auto* window = static_cast<GtkWidget*>(topLevel.GetHandle());
    if (window == nullptr || !GTK_IS_WINDOW(window))
        return;
    GtkWidget* focus = gtk_window_get_focus(GTK_WINDOW(window));
    if (focus == nullptr)
        return;
    holder_ = focus;
    g_object_add_weak_pointer(G_OBJECT(focus), &holder_);
}

void TopLevelFocusKeeper::GiveBack()
{
    if (holder_ == nullptr)
        return;
    auto* widget = static_cast<GtkWidget*>(holder_);
    Forget();
    if (gtk_widget_is_sensitive(widget))
        gtk_widget_grab_focus(widget);
}

void TopLevelFocusKeeper::Forget()
{
    if (holder_ == nullptr)
        return;
    g_object_remove_weak_pointer(G_OBJECT(holder_), &holder_);
    holder_ = nullptr;
}
