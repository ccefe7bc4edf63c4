// A clipboard manager for the tests of how a program's end meets one: it owns CLIPBOARD_MANAGER
// and writes what happens, a line an event, to the log file named first on its command line:
// "ready" once it owns the selection, "asked" when an owner asks it to keep the clipboard.
// With --answer-after MS it answers each request MS milliseconds after it came: "requestor gone"
// when the asking window no longer exists by then; otherwise it takes the clipboard's picture as
// PNG ("kept the picture", or "kept nothing") and says "answered" once its answer is sent. As the
// managers of desktops do, it takes the clipboard over once its owner has gone ("took over"), and
// hands the picture to whoever asks for it from then on. Without the option it never answers, as
// a manager that hangs. With --offer PNG it also owns the clipboard from the start, handing out the
// picture of that file as a program that copied it would ("offered"). It runs until a signal ends
// it.
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#include <poll.h>

#include <chrono>
#include <climits>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iterator>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace {

using Clock = std::chrono::steady_clock;

// How long the clipboard's owner has to hand over its picture.
constexpr auto kFetchLimit = std::chrono::seconds(10);
constexpr auto kFetchStep = std::chrono::milliseconds(10);
// How often the owner of a kept picture is looked for until it has gone.
constexpr int kOwnerLookMs = 20;

FILE* g_log = nullptr;
// Errors of the last requests, which the server reports on its own time: a window that went.
int g_errors = 0;

void Log(const std::string& line)
{
    std::fprintf(g_log, "%s\n", line.c_str());
    std::fflush(g_log);
}

int CountError(Display*, XErrorEvent*)
{
    ++g_errors;
    return 0;
}

struct Atoms
{
    explicit Atoms(Display* display)
        : manager(XInternAtom(display, "CLIPBOARD_MANAGER", False)),
          clipboard(XInternAtom(display, "CLIPBOARD", False)),
          saveTargets(XInternAtom(display, "SAVE_TARGETS", False)),
          targets(XInternAtom(display, "TARGETS", False)), png(XInternAtom(display, "image/png", False)),
          kept(XInternAtom(display, "ZYL_KEPT", False))
    {
    }
    Atom manager;
    Atom clipboard;
    Atom saveTargets;
    Atom targets;
    Atom png;
    Atom kept;
};

class ClipboardManager
{
  public:
    ClipboardManager(Display* display, std::optional<std::chrono::milliseconds> answerAfter)
        : display_(display), atoms_(display), answerAfter_(answerAfter),
          window_(XCreateSimpleWindow(display, DefaultRootWindow(display), 0, 0, 1, 1, 0, 0, 0))
    {
    }

    bool Own()
    {
        XSetSelectionOwner(display_, atoms_.manager, window_, CurrentTime);
        return XGetSelectionOwner(display_, atoms_.manager) == window_;
    }

    // The clipboard's picture from now on: the PNG file's bytes.
    bool Offer(const char* file)
    {
        std::ifstream in(file, std::ios::binary);
        kept_.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
        if (kept_.empty())
            return false;
        XSetSelectionOwner(display_, atoms_.clipboard, window_, CurrentTime);
        return XGetSelectionOwner(display_, atoms_.clipboard) == window_;
    }

    [[noreturn]] void Run()
    {
        for (;;) {
            while (XPending(display_) > 0) {
                XEvent event;
                XNextEvent(display_, &event);
                if (event.type == SelectionRequest)
                    Take(event.xselectionrequest);
            }
            if (pending_ && Clock::now() >= answerAt_) {
                Answer(*pending_);
                pending_.reset();
                continue;
            }
            if (takeOver_ && XGetSelectionOwner(display_, atoms_.clipboard) == None) {
                XSetSelectionOwner(display_, atoms_.clipboard, window_, CurrentTime);
                takeOver_ = false;
                Log("took over");
            }
            XFlush(display_);
            pollfd connection{ConnectionNumber(display_), POLLIN, 0};
            poll(&connection, 1, WaitMs());
        }
    }

  private:
    // How long the next wait for an event may last: until the pending answer is due, a moment
    // while a kept picture's owner is looked for, else for ever.
    int WaitMs() const
    {
        if (pending_) {
            const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(answerAt_ - Clock::now());
            return left.count() > 0 ? static_cast<int>(left.count()) : 0;
        }
        return takeOver_ ? kOwnerLookMs : -1;
    }

    void Take(const XSelectionRequestEvent& request)
    {
        if (request.selection == atoms_.clipboard) {
            Serve(request);
            return;
        }
        if (request.selection != atoms_.manager || request.target != atoms_.saveTargets) {
            Reply(request, None);
            return;
        }
        Log("asked");
        if (answerAfter_) {
            pending_ = request;
            answerAt_ = Clock::now() + *answerAfter_;
        }
    }

    void Answer(const XSelectionRequestEvent& request)
    {
        if (!WindowExists(request.requestor)) {
            Log("requestor gone");
            return;
        }
        kept_ = FetchPicture();
        Log(kept_.empty() ? "kept nothing" : "kept the picture");
        // The owner still serves the clipboard until it ends; taken from it now, the clipboard
        // would be emptied by its leaving.
        takeOver_ = !kept_.empty();
        Reply(request, request.property);
        XSync(display_, False);
        Log("answered");
    }

    bool WindowExists(Window window)
    {
        XSync(display_, False);
        g_errors = 0;
        XWindowAttributes attributes;
        const bool known = XGetWindowAttributes(display_, window, &attributes) != 0;
        XSync(display_, False);
        return known && g_errors == 0;
    }

    // The clipboard's picture as PNG, whole in one property; empty when its owner has none or
    // hands it over in pieces.
    std::vector<unsigned char> FetchPicture()
    {
        XConvertSelection(display_, atoms_.clipboard, atoms_.png, atoms_.kept, window_, CurrentTime);
        XFlush(display_);
        XEvent event;
        const auto deadline = Clock::now() + kFetchLimit;
        while (!XCheckTypedWindowEvent(display_, window_, SelectionNotify, &event)) {
            if (Clock::now() >= deadline)
                return {};
            std::this_thread::sleep_for(kFetchStep);
        }
        if (event.xselection.property == None)
            return {};
        Atom type = None;
        int format = 0;
        unsigned long count = 0;
        unsigned long after = 0;
        unsigned char* data = nullptr;
        std::vector<unsigned char> picture;
        if (XGetWindowProperty(display_, window_, atoms_.kept, 0, LONG_MAX / 4, True, AnyPropertyType, &type,
                               &format, &count, &after, &data) == Success &&
            data != nullptr && type == atoms_.png && format == 8)
            picture.assign(data, data + count);
        if (data != nullptr)
            XFree(data);
        return picture;
    }

    void Serve(const XSelectionRequestEvent& request)
    {
        // Clients older than the conventions name no property: the target stands for it.
        const Atom property = request.property != None ? request.property : request.target;
        if (request.target == atoms_.targets) {
            const Atom offered[] = {atoms_.targets, atoms_.png};
            XChangeProperty(display_, request.requestor, property, XA_ATOM, 32, PropModeReplace,
                            reinterpret_cast<const unsigned char*>(offered), 2);
            Reply(request, property);
        } else if (request.target == atoms_.png && !kept_.empty()) {
            XChangeProperty(display_, request.requestor, property, atoms_.png, 8, PropModeReplace,
                            kept_.data(), static_cast<int>(kept_.size()));
            Reply(request, property);
        } else {
            Reply(request, None);
        }
    }

    void Reply(const XSelectionRequestEvent& request, Atom property)
    {
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.display = display_;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.property = property;
        reply.xselection.time = request.time;
        XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
        XFlush(display_);
    }

    Display* display_;
    const Atoms atoms_;
    const std::optional<std::chrono::milliseconds> answerAfter_;
    const Window window_;
    std::optional<XSelectionRequestEvent> pending_;
    Clock::time_point answerAt_;
    std::vector<unsigned char> kept_;
    bool takeOver_ = false;
};

int Fail(const char* why)
{
    std::fprintf(stderr, "clipboard_manager: %s\n", why);
    return 1;
}

} // namespace

int main(int argc, char** argv)
{
    std::optional<std::chrono::milliseconds> answerAfter;
    const char* offered = nullptr;
    if (argc == 4 && std::strcmp(argv[2], "--answer-after") == 0)
        answerAfter = std::chrono::milliseconds(std::atoi(argv[3]));
    else if (argc == 4 && std::strcmp(argv[2], "--offer") == 0)
        offered = argv[3];
    else if (argc != 2)
        return Fail("usage: clipboard_manager LOG [--answer-after MS | --offer PNG]");
    g_log = std::fopen(argv[1], "a");
    if (g_log == nullptr)
        return Fail("cannot write the log");
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr)
        return Fail("no display");
    XSetErrorHandler(CountError);
    ClipboardManager manager(display, answerAfter);
    if (!manager.Own())
        return Fail("another program owns CLIPBOARD_MANAGER");
    if (offered != nullptr) {
        if (!manager.Offer(offered))
            return Fail("cannot offer the picture");
        Log("offered");
    }
    Log("ready");
    manager.Run();
}
