#include "platform/wx/dialogs_above_full_screen_gtk.h"

#include <gtk/gtk.h>
#include <wx/toplevel.h>

#include <algorithm>
#include <list>

namespace {

// A window that GLib forgets here once the window is finalised.
class WeakWindow
{
  public:
    explicit WeakWindow(GtkWindow* window = nullptr) { Set(window); }
    ~WeakWindow() { Set(nullptr); }
    WeakWindow(const WeakWindow&) = delete;
    WeakWindow& operator=(const WeakWindow&) = delete;

    void Set(GtkWindow* window)
    {
        if (window_ != nullptr)
            g_object_remove_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
        window_ = window;
        if (window_ != nullptr)
            g_object_add_weak_pointer(G_OBJECT(window_), reinterpret_cast<gpointer*>(&window_));
    }
    GtkWindow* Get() const { return window_; }

  private:
    GtkWindow* window_ = nullptr;
};

// A dialog made transient for the full-screen window, and the window it was transient for before.
struct LiftedDialog
{
    LiftedDialog(GtkWindow* lifted, GtkWindow* former) : dialog(lifted), formerParent(former) {}
    WeakWindow dialog;
    WeakWindow formerParent;
};

WeakWindow& KeptFullScreen()
{
    static WeakWindow window;
    return window;
}

// A list, so that the weak pointers inside keep their addresses.
std::list<LiftedDialog>& LiftedDialogs()
{
    static std::list<LiftedDialog> dialogs;
    return dialogs;
}

// Dialogs and boxes: the toolkit's own and the native ones (file chooser, message box) alike carry
// this hint. Menus and tooltips are popups, and the program's frames are ordinary windows.
bool IsDialog(GtkWindow* window)
{
    return gtk_window_get_window_type(window) == GTK_WINDOW_TOPLEVEL &&
           gtk_window_get_type_hint(window) == GDK_WINDOW_TYPE_HINT_DIALOG;
}

// Whether `window` is transient for `below`, or for a window that is.
bool StandsAbove(GtkWindow* window, GtkWindow* below)
{
    // Bounded, should windows ever be transient for each other in a ring.
    constexpr int kDeepest = 32;
    GtkWindow* parent = gtk_window_get_transient_for(window);
    for (int depth = 0; parent != nullptr && depth < kDeepest; ++depth) {
        if (parent == below)
            return true;
        parent = gtk_window_get_transient_for(parent);
    }
    return false;
}

void Lift(GtkWindow* dialog)
{
    // A full-screen window that went without a word is hidden as it is destroyed, before GLib
    // forgets it.
    GtkWindow* fullScreen = KeptFullScreen().Get();
    if (fullScreen == nullptr || !gtk_widget_get_visible(GTK_WIDGET(fullScreen)) || dialog == fullScreen ||
        !IsDialog(dialog) || StandsAbove(dialog, fullScreen))
        return;
    std::list<LiftedDialog>& lifted = LiftedDialogs();
    // A dialog lifted before and shown again keeps the parent it had first.
    const bool known = std::any_of(lifted.begin(), lifted.end(), [dialog](const LiftedDialog& entry) {
        return entry.dialog.Get() == dialog;
    });
    if (!known)
        lifted.emplace_back(dialog, gtk_window_get_transient_for(dialog));
    gtk_window_set_transient_for(dialog, fullScreen);
}

// Runs as a window begins to show, before it is mapped, so that the window manager finds it
// transient already.
gboolean OnWidgetShow(GSignalInvocationHint*, guint count, const GValue* values, gpointer)
{
    if (count > 0 && G_VALUE_HOLDS_OBJECT(&values[0])) {
        GObject* object = static_cast<GObject*>(g_value_get_object(&values[0]));
        if (GTK_IS_WINDOW(object))
            Lift(GTK_WINDOW(object));
    }
    return TRUE;
}

void WatchWindowsShowing()
{
    static bool watching = false;
    if (watching)
        return;
    watching = true;
    g_signal_add_emission_hook(g_signal_lookup("show", GTK_TYPE_WIDGET), 0, OnWidgetShow, nullptr, nullptr);
}

void GiveDialogsBack()
{
    GtkWindow* fullScreen = KeptFullScreen().Get();
    for (const LiftedDialog& entry : LiftedDialogs()) {
        GtkWindow* dialog = entry.dialog.Get();
        if (dialog != nullptr && fullScreen != nullptr && gtk_window_get_transient_for(dialog) == fullScreen)
            gtk_window_set_transient_for(dialog, entry.formerParent.Get());
    }
    LiftedDialogs().clear();
    KeptFullScreen().Set(nullptr);
}

GtkWindow* GtkWindowOf(const wxTopLevelWindow& window)
{
    GtkWidget* widget = window.GetHandle();
    return widget != nullptr && GTK_IS_WINDOW(widget) ? GTK_WINDOW(widget) : nullptr;
}

} // namespace

void KeepDialogsAboveFullScreen(wxTopLevelWindow& fullScreen)
{
    GtkWindow* window = GtkWindowOf(fullScreen);
    if (window == nullptr || KeptFullScreen().Get() == window)
        return;
    GiveDialogsBack();
    WatchWindowsShowing();
    KeptFullScreen().Set(window);
    // Those shown already: a box that the full screen's own start opened (the fog noise's).
    GList* windows = gtk_window_list_toplevels();
    for (GList* node = windows; node != nullptr; node = node->next) {
        GtkWindow* shown = GTK_WINDOW(node->data);
        if (gtk_widget_get_visible(GTK_WIDGET(shown)))
            Lift(shown);
    }
    g_list_free(windows);
}

void StopKeepingDialogsAboveFullScreen(const wxTopLevelWindow& fullScreen)
{
    GtkWindow* window = GtkWindowOf(fullScreen);
    if (window != nullptr && KeptFullScreen().Get() == window)
        GiveDialogsBack();
}
