// zylshot's listings on a display of the test's own. The class listing, which the gui tests
// count a program's windows with, names the viewable windows of a WM_CLASS class at any depth,
// case aside, and no others.
#include "platform/wx/test_support/x_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

// Last, so that Xlib's macros (Bool, Status, None) reach none of the headers above.
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

std::string Id(Window window)
{
    char text[32];
    std::snprintf(text, sizeof text, "0x%lx", window);
    return text;
}

// The window ids that open the lines of a listing, sorted.
std::vector<std::string> ListedIds(const std::string& listing)
{
    std::istringstream lines(listing);
    std::vector<std::string> ids;
    std::string id;
    for (std::string line; std::getline(lines, line);) {
        std::istringstream(line) >> id;
        ids.push_back(id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// A client of the test's own on the session's display, making windows as the programs do.
class Client
{
  public:
    explicit Client(const XSession& session) : display_(XOpenDisplay(session.Display().c_str())) {}
    ~Client()
    {
        if (display_ != nullptr)
            XCloseDisplay(display_);
    }
    Client(const Client&) = delete;
    Client& operator=(const Client&) = delete;

    bool Ok() const { return display_ != nullptr; }
    Window Root() const { return DefaultRootWindow(display_); }
    Window Make(Window parent)
    {
        const Window window = XCreateSimpleWindow(display_, parent, 0, 0, 40, 30, 0, 0, 0);
        XSelectInput(display_, window, StructureNotifyMask);
        return window;
    }
    void SetClass(Window window, const char* name, const char* windowClass)
    {
        XClassHint hint{const_cast<char*>(name), const_cast<char*>(windowClass)};
        XSetClassHint(display_, window, &hint);
    }
    // Maps the window and waits until the server has it mapped; without a window manager nobody
    // holds the map back.
    void Show(Window window)
    {
        XMapWindow(display_, window);
        XEvent event;
        XWindowEvent(display_, window, StructureNotifyMask, &event);
        while (event.type != MapNotify)
            XWindowEvent(display_, window, StructureNotifyMask, &event);
    }
    void Sync() { XSync(display_, False); }

  private:
    ::Display* display_;
};

// The windows of one class, "zylhost" (the container's windows have the class "Zylhost"), among
// others that the listing must leave out.
TEST(ZylshotGuiTest, TheClassListingNamesTheViewableWindowsOfTheClassAtAnyDepthCaseAside)
{
    const XSession session(false);
    ASSERT_TRUE(session.Ok()) << session.Error();
    Client client(session);
    ASSERT_TRUE(client.Ok());
    const Window frame = client.Make(client.Root());
    client.Show(frame);
    const struct
    {
        const char* name;
        Window parent;
        const char* instance;
        const char* windowClass;
        bool shown;
        bool listed;
    } windows[] = {
        {"a top-level window of the class", client.Root(), "zylhost", "Zylhost", true, true},
        {"one inside another, as a window manager frames it", frame, "zylhost", "Zylhost", true, true},
        {"one of the class that is not shown", client.Root(), "zylhost", "Zylhost", false, false},
        {"one whose instance name only is the class", client.Root(), "zylhost", "Other", true, false},
        {"one whose class only begins with the name", client.Root(), "zylhost", "ZylhostTicked", true, false},
    };
    std::vector<std::string> ids;
    for (const auto& w : windows) {
        const Window window = client.Make(w.parent);
        client.SetClass(window, w.instance, w.windowClass);
        if (w.shown)
            client.Show(window);
        ids.push_back(Id(window));
    }
    client.Sync();

    for (const char* name : {"zylhost", "Zylhost", "ZYLHOST"}) {
        SCOPED_TRACE(name);
        std::string output;
        ASSERT_EQ(session.Run(std::string(ZYLSHOT) + " class " + name, &output), 0);
        const std::vector<std::string> listed = ListedIds(output);
        size_t expected = 0;
        for (size_t i = 0; i < ids.size(); ++i) {
            EXPECT_EQ(std::binary_search(listed.begin(), listed.end(), ids[i]), windows[i].listed)
                << windows[i].name;
            expected += windows[i].listed ? 1 : 0;
        }
        EXPECT_EQ(listed.size(), expected) << "nor any other window:\n" << output;
    }
}

} // namespace
