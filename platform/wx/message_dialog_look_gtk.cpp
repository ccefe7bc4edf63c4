#include "platform/wx/message_dialog_look_gtk.h"

#include <gtk/gtk.h>
#include <wx/artprov.h>
#include <wx/bitmap.h>

namespace {

// A paragraph of the text (a path, say) takes at most this many lines; the rest gives way to an
// ellipsis in its middle, so that both ends stay readable and the box stays on the screen.
constexpr int kLinesPerParagraph = 5;

// The innermost look still waiting for its dialog; none when every look has its dialog.
NextMessageDialogLook* g_waiting = nullptr;

wxArtID ArtOf(MessageBoxIcon icon)
{
    switch (icon) {
    case MessageBoxIcon::Information:
        return wxART_INFORMATION;
    case MessageBoxIcon::Warning:
        return wxART_WARNING;
    case MessageBoxIcon::Error:
        return wxART_ERROR;
    case MessageBoxIcon::Question:
        return wxART_QUESTION;
    case MessageBoxIcon::None:
        break;
    }
    return {};
}

void BreakLabels(GtkWidget* widget, gpointer)
{
    if (GTK_IS_LABEL(widget)) {
        GtkLabel* label = GTK_LABEL(widget);
        gtk_label_set_line_wrap(label, TRUE);
        gtk_label_set_line_wrap_mode(label, PANGO_WRAP_WORD_CHAR);
        gtk_label_set_ellipsize(label, PANGO_ELLIPSIZE_MIDDLE);
        gtk_label_set_lines(label, kLinesPerParagraph);
    } else if (GTK_IS_CONTAINER(widget)) {
        gtk_container_foreach(GTK_CONTAINER(widget), BreakLabels, nullptr);
    }
}

void Dress(GtkMessageDialog* dialog, MessageBoxIcon icon)
{
    BreakLabels(gtk_message_dialog_get_message_area(dialog), nullptr);
    const wxArtID art = ArtOf(icon);
    if (art.empty()) {
        return;
    }
    // The icon theme's picture, or the toolkit's own when the theme has none.
    const wxBitmap picture = wxArtProvider::GetBitmap(art, wxART_MESSAGE_BOX);
    if (!picture.IsOk()) {
        return;
    }
    GtkWidget* image = gtk_image_new_from_pixbuf(picture.GetPixbuf());
    gtk_widget_show(image);
    G_GNUC_BEGIN_IGNORE_DEPRECATIONS
    gtk_message_dialog_set_image(dialog, image);
    G_GNUC_END_IGNORE_DEPRECATIONS
}

// Every widget's realisation passes here: the first message dialog after a look was made takes
// it. The dialog had worked out its size from its text as it came; it takes the size of its new
// look before it is shown.
gboolean OnRealize(GSignalInvocationHint*, guint count, const GValue* values, gpointer)
{
    if (g_waiting != nullptr && count > 0) {
        GObject* widget = static_cast<GObject*>(g_value_get_object(&values[0]));
        if (GTK_IS_MESSAGE_DIALOG(widget)) {
            Dress(GTK_MESSAGE_DIALOG(widget), g_waiting->Icon());
            g_waiting = nullptr;
            GtkRequisition natural;
            gtk_widget_get_preferred_size(GTK_WIDGET(widget), nullptr, &natural);
            gtk_window_resize(GTK_WINDOW(widget), natural.width, natural.height);
        }
    }
    return TRUE;
}

void WatchRealisations()
{
    static const bool watching = [] {
        g_signal_add_emission_hook(g_signal_lookup("realize", GTK_TYPE_WIDGET), 0, OnRealize, nullptr,
                                   nullptr);
        return true;
    }();
    (void)watching;
}

} // namespace

NextMessageDialogLook::NextMessageDialogLook(MessageBoxIcon icon) : icon_(icon), outer_(g_waiting)
{
    WatchRealisations();
    g_waiting = this;
}

NextMessageDialogLook::~NextMessageDialogLook()
{
    if (g_waiting == this) {
        g_waiting = outer_;
    }
}
