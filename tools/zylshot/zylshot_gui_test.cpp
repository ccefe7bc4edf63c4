// zylshot's listings on a display of the test's own. The programs under test close popups and
// delete windows at idle while zylshot walks their trees: a window that is gone by the time a
// listing asks about it is left out, the listing goes on to the windows after it, and zylshot
// ends with status 0. The class listing, which the gui tests count a program's windows with,
// names the viewable windows of a WM_CLASS class at any depth, case aside, but its tooltips.
#include "platform/wx/test_support/x_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <deque>
#include <sstream>
#include <stop_token>
#include <string>
#include <thread>
#include <vector>

// Last, so that Xlib's macros (Bool, Status, None) reach none of the headers above.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <X11/Xutil.h>

namespace {

// Times each listing is made while windows come and go.
constexpr int kRounds = 10;
// The windows that come and go: how many live at once, and how many are made between waits for
// the server to catch up.
constexpr size_t kChurnKept = 64;
constexpr int kChurnBatch = 100;
constexpr const char* kSteadyClass = "ZylshotSteady";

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
    void SetTitle(Window window, const char* title) { XStoreName(display_, window, title); }
    void MakeTooltip(Window window)
    {
        const Atom type = XInternAtom(display_, "_NET_WM_WINDOW_TYPE", False);
        const Atom tooltip = XInternAtom(display_, "_NET_WM_WINDOW_TYPE_TOOLTIP", False);
        XChangeProperty(display_, window, type, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&tooltip), 1);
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

// Windows inside `parent` that come and go as fast as the server takes them, from a client and a
// thread of their own. Each is put below its siblings, so that a walk of the parent meets the
// windows that come and go before the steady ones above them.
class Churn
{
  public:
    Churn(const XSession& session, Window parent)
        : thread_([name = session.Display(), parent](std::stop_token stop) { Run(name, parent, stop); })
    {
    }

  private:
    static void Run(const std::string& name, Window parent, const std::stop_token& stop)
    {
        ::Display* display = XOpenDisplay(name.c_str());
        ASSERT_NE(display, nullptr);
        std::deque<Window> alive;
        for (int made = 1; !stop.stop_requested(); ++made) {
            alive.push_back(XCreateSimpleWindow(display, parent, 0, 0, 10, 10, 0, 0, 0));
            XLowerWindow(display, alive.back());
            if (alive.size() > kChurnKept) {
                XDestroyWindow(display, alive.front());
                alive.pop_front();
            }
            XFlush(display);
            if (made % kChurnBatch == 0)
                XSync(display, False);
        }
        XCloseDisplay(display);
    }

    std::jthread thread_;
};

TEST(ZylshotGuiTest, ListingsLeaveOutTheWindowsThatGoWhileTheyWalkAndGoOnPastThem)
{
    const XSession session(false);
    ASSERT_TRUE(session.Ok()) << session.Error();
    Client client(session);
    ASSERT_TRUE(client.Ok());
    const Window holder = client.Make(client.Root());
    client.Show(holder);
    // Steady windows that the listings below name: titled ones of a class, and tooltips.
    std::vector<std::string> titled;
    for (const char* title : {"steady 1", "steady 2", "steady 3"}) {
        const Window window = client.Make(holder);
        client.SetTitle(window, title);
        client.SetClass(window, "zylshot_test", kSteadyClass);
        client.Show(window);
        titled.push_back(Id(window));
    }
    std::vector<std::string> tooltips;
    for (int i = 0; i < 2; ++i) {
        const Window window = client.Make(holder);
        client.MakeTooltip(window);
        client.Show(window);
        tooltips.push_back(Id(window));
    }
    client.Sync();
    std::vector<std::string> all = titled;
    all.insert(all.end(), tooltips.begin(), tooltips.end());
    for (std::vector<std::string>* ids : {&titled, &tooltips, &all})
        std::sort(ids->begin(), ids->end());

    const Churn churn(session, holder);
    const struct
    {
        const char* name;
        std::string arguments;
        const std::vector<std::string>& listed;
    } listings[] = {
        {"class", std::string("class ") + kSteadyClass, titled},
        {"titles", "titles", titled},
        {"tooltips", "tooltips", tooltips},
        {"children", "children " + Id(holder), all},
    };
    for (const auto& listing : listings) {
        SCOPED_TRACE(listing.name);
        for (int round = 0; round < kRounds; ++round) {
            std::string output;
            ASSERT_EQ(session.Run(std::string(ZYLSHOT) + " " + listing.arguments, &output), 0) << output;
            EXPECT_EQ(ListedIds(output), listing.listed) << output;
        }
    }
}

// The windows of one class, "zylhost" (the container's windows have the class "Zylhost"), among
// others that the listing must leave out: tooltips come and go with the pointer, and a count of a
// program's windows before and after a command must not count them.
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
        bool tooltip;
        bool listed;
    } windows[] = {
        {"a top-level window of the class", client.Root(), "zylhost", "Zylhost", true, false, true},
        {"one inside another, as a window manager frames it", frame, "zylhost", "Zylhost", true, false, true},
        {"one of the class that is not shown", client.Root(), "zylhost", "Zylhost", false, false, false},
        {"a tooltip of the class", client.Root(), "zylhost", "Zylhost", true, true, false},
        {"one whose instance name only is the class", client.Root(), "zylhost", "Other", true, false, false},
        {"one whose class only begins with the name", client.Root(), "zylhost", "ZylhostTicked", true, false,
         false},
    };
    std::vector<std::string> ids;
    for (const auto& w : windows) {
        const Window window = client.Make(w.parent);
        client.SetClass(window, w.instance, w.windowClass);
        if (w.tooltip)
            client.MakeTooltip(window);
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
