// The owner of a box: the box is transient for the owner's top-level window (so that it stacks
// over that window, a full-screen one included), and for the application's main window when it
// has no owner or the owner is gone. What a box shows: the picture of its kind, and a text that
// stays on the screen however long a path in it is.
#include "platform/wx/message_box_wx.h"

#include <gtest/gtest.h>
#include <gtk/gtk.h>
#include <wx/app.h>
#include <wx/frame.h>
#include <wx/panel.h>

#include <cstring>
#include <string>

namespace {

constexpr const char* kTitle = "owned box";
// The longest path Linux takes is 4,096 bytes; a box may be given a longer text.
constexpr size_t kLongPath = 4458;
// The longest name a file system takes.
constexpr size_t kLongName = 255;

bool ShowsAPicture(GtkWidget* widget)
{
    if (!gtk_widget_get_visible(widget))
        return false;
    if (GTK_IS_IMAGE(widget))
        return gtk_image_get_storage_type(GTK_IMAGE(widget)) != GTK_IMAGE_EMPTY;
    if (!GTK_IS_CONTAINER(widget))
        return false;
    GList* children = gtk_container_get_children(GTK_CONTAINER(widget));
    bool shows = false;
    for (GList* child = children; child != nullptr && !shows; child = child->next)
        shows = ShowsAPicture(GTK_WIDGET(child->data));
    g_list_free(children);
    return shows;
}

// What the box's modal loop showed: whom the box was transient for, whether it showed a picture,
// its size and the work area of its monitor. The box is then closed.
struct SeenBox
{
    bool seen = false;
    GtkWindow* transientFor = nullptr;
    bool picture = false;
    int width = 0;
    int height = 0;
    GdkRectangle workArea{};
};

gboolean CloseTheBox(gpointer data)
{
    auto* seen = static_cast<SeenBox*>(data);
    GList* windows = gtk_window_list_toplevels();
    for (GList* item = windows; item != nullptr; item = item->next) {
        GtkWindow* window = GTK_WINDOW(item->data);
        const char* title = gtk_window_get_title(window);
        if (GTK_IS_DIALOG(window) && gtk_widget_get_mapped(GTK_WIDGET(window)) && title != nullptr &&
            std::strcmp(title, kTitle) == 0) {
            seen->seen = true;
            seen->transientFor = gtk_window_get_transient_for(window);
            seen->picture = ShowsAPicture(GTK_WIDGET(window));
            // The size the X server has, not the one the toolkit worked out first.
            GdkWindow* shown = gtk_widget_get_window(GTK_WIDGET(window));
            gdk_window_get_geometry(shown, nullptr, nullptr, &seen->width, &seen->height);
            gdk_monitor_get_workarea(gdk_display_get_monitor_at_window(gdk_window_get_display(shown), shown),
                                     &seen->workArea);
            gtk_dialog_response(GTK_DIALOG(window), GTK_RESPONSE_OK);
        }
    }
    g_list_free(windows);
    return seen->seen ? G_SOURCE_REMOVE : G_SOURCE_CONTINUE;
}

// A shown frame to own the boxes of a test, gone with the test.
class BoxOwner
{
  public:
    BoxOwner() : frame_(new wxFrame(nullptr, wxID_ANY, "owner")) { frame_->Show(); }
    ~BoxOwner()
    {
        frame_->Destroy();
        wxTheApp->ProcessPendingEvents();
    }
    UiWindowId Id() const { return UiWindowId(frame_); }

  private:
    wxFrame* frame_;
};

// Shows a box with an OK button and reads what it showed.
SeenBox ShowBox(WxMessageBox& boxes, UiWindowId owner, const std::string& text, MessageBoxIcon icon)
{
    SeenBox seen;
    const guint source = g_timeout_add(20, CloseTheBox, &seen);
    EXPECT_EQ(boxes.ShowOwnedBy(owner, text.c_str(), kTitle, icon, MessageBoxButtons::Ok),
              MessageBoxAnswer::Ok);
    if (!seen.seen)
        g_source_remove(source);
    return seen;
}

TEST(WxMessageBoxTest, AnOwnedBoxIsTransientForItsOwnersTopLevelWindow)
{
    if (wxTheApp == nullptr)
        GTEST_SKIP() << "no display";
    auto* main = new wxFrame(nullptr, wxID_ANY, "main");
    auto* other = new wxFrame(main, wxID_ANY, "other");
    auto* child = new wxPanel(other);
    main->Show();
    other->Show();
    wxWindow* previousTop = wxTheApp->GetTopWindow();
    wxTheApp->SetTopWindow(main);
    const int notAWindow = 0;
    struct Case
    {
        const char* what;
        UiWindowId owner;
        wxWindow* expected;
    };
    const Case cases[] = {
        {"a child of another frame", UiWindowId(child), other},
        {"that frame itself", UiWindowId(other), other},
        {"no owner", UiWindowId(), main},
        {"an owner that is gone", UiWindowId(&notAWindow), main},
    };
    WxMessageBox boxes;
    for (const Case& c : cases) {
        const SeenBox seen = ShowBox(boxes, c.owner, "text", MessageBoxIcon::Error);
        ASSERT_TRUE(seen.seen) << c.what;
        EXPECT_EQ(seen.transientFor, GTK_WINDOW(c.expected->GetHandle())) << c.what;
    }
    wxTheApp->SetTopWindow(previousTop);
    main->Destroy();
    wxTheApp->ProcessPendingEvents();
}

// Every kind of box but the plain one shows its standard picture beside the text.
TEST(WxMessageBoxTest, ABoxShowsThePictureOfItsKind)
{
    if (wxTheApp == nullptr)
        GTEST_SKIP() << "no display";
    const struct
    {
        MessageBoxIcon icon;
        bool picture;
    } cases[] = {
        {MessageBoxIcon::Error, true},       {MessageBoxIcon::Warning, true},
        {MessageBoxIcon::Information, true}, {MessageBoxIcon::Question, true},
        {MessageBoxIcon::None, false},
    };
    const BoxOwner owner;
    WxMessageBox boxes;
    for (const auto& c : cases) {
        const SeenBox seen =
            ShowBox(boxes, owner.Id(), "/tmp/missing.zyl\n\nNo such file or directory", c.icon);
        ASSERT_TRUE(seen.seen) << static_cast<int>(c.icon);
        EXPECT_EQ(seen.picture, c.picture) << static_cast<int>(c.icon);
    }
}

// A box naming a path longer than any the system takes stays within the screen: a path of many
// short folders, and one of names as long as a file system allows.
TEST(WxMessageBoxTest, ABoxWithALongPathFitsTheScreen)
{
    if (wxTheApp == nullptr)
        GTEST_SKIP() << "no display";
    const auto path = [](const std::string& folder) {
        std::string text;
        while (text.size() < kLongPath)
            text += "/" + folder;
        return text.substr(0, kLongPath);
    };
    const std::string paths[] = {path("folder"), path(std::string(kLongName, 'n'))};
    const BoxOwner owner;
    WxMessageBox boxes;
    for (const std::string& shown : paths) {
        const SeenBox seen =
            ShowBox(boxes, owner.Id(), shown + "\n\nNo such file or directory", MessageBoxIcon::Error);
        ASSERT_TRUE(seen.seen);
        EXPECT_LE(seen.width, seen.workArea.width) << shown.substr(0, 40);
        EXPECT_LE(seen.height, seen.workArea.height) << shown.substr(0, 40);
    }
}

} // namespace
