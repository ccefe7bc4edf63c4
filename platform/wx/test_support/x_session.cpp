#include "platform/wx/test_support/x_session.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <sstream>
#include <thread>

// Last, so that Xlib's macros (Bool, Status, None) reach none of the headers above.
#include <X11/Xlib.h>

extern char** environ;

namespace {

constexpr int kServerStartMs = 10000;
constexpr std::chrono::milliseconds kServerEnd(1000);
constexpr std::chrono::seconds kWindowManagerReady(10);
// How long each program may take to end when the session stops them all.
constexpr std::chrono::seconds kProgramEnd(5);
// Where the window manager's standard error goes, in the session's folder, and how much of it, the
// last words, a failure's text keeps.
constexpr const char* kWindowManagerLog = "openbox.log";
constexpr size_t kWordsKept = 1000;
// A listing that fails is made again this many times in all, this long apart.
constexpr int kListingAttempts = 3;
constexpr std::chrono::milliseconds kListingPause(100);
// The status of a child whose program could not be started (as the shell says it).
constexpr int kNotFound = 127;

// How the toolkit runs on a private display, in the programs of the session and in a test's own.
// The private display has no session bus: GTK's accessibility bridge, looking for the bus, keeps
// two small strings for the life of the process, and the toolkit's settings store (dconf) fails
// to write and keeps what it meant to write. Both would be leaks in every program, which the leak
// checker can name only with its slow unwinder (which hangs a player under llvmpipe); so the
// programs start without the bridge (nobody reads a private display aloud) and keep the toolkit's
// settings in memory, where they also stay out of the user's own.
struct ToolkitSetting
{
    const char* variable;
    const char* value;
};
constexpr ToolkitSetting kToolkitSettings[] = {
    {"GTK_THEME", "Adwaita"}, {"NO_AT_BRIDGE", "1"}, {"GSETTINGS_BACKEND", "memory"}};

std::string ReadLineWithin(int fd, int limitMs)
{
    std::string line;
    pollfd p{fd, POLLIN, 0};
    while (poll(&p, 1, limitMs) > 0) {
        char c = 0;
        if (read(fd, &c, 1) != 1 || c == '\n')
            break;
        line += c;
    }
    return line;
}

// Whether the session sets this variable of the test's environment itself.
bool Replaced(const std::string& entry)
{
    const std::string name = entry.substr(0, entry.find('='));
    if (name == "DISPLAY" || name == "WAYLAND_DISPLAY" || name == "LIBGL_ALWAYS_SOFTWARE" ||
        name == "ZYL_SETTINGS_DB")
        return true;
    return std::any_of(std::begin(kToolkitSettings), std::end(kToolkitSettings),
                       [&](const ToolkitSetting& setting) { return name == setting.variable; });
}

// A window's id, which xdotool writes in decimal and zylshot in hexadecimal.
unsigned long WindowNumber(const std::string& id)
{
    return std::strtoul(id.c_str(), nullptr, 0);
}

// How a child ended, as waitpid reported it.
std::string EndText(int status)
{
    if (WIFSIGNALED(status))
        return "signal " + std::to_string(WTERMSIG(status));
    const int code = WEXITSTATUS(status);
    return "exit status " + std::to_string(code) + (code == kNotFound ? ", not found" : "");
}

} // namespace

XSession::XSession(bool windowManager, const std::vector<std::string>& serverOptions)
{
    error_ = StartSession(windowManager, serverOptions);
    // With a display reported, what failed is the window manager: on a busy machine openbox has
    // been seen to end at once, unable to keep the display it was given. One more session, from
    // the server up; the first one's failure stays in the log, and in the error if that one fails
    // too.
    if (!error_.empty() && !display_.empty()) {
        std::cerr << "XSession: " << error_ << "\nXSession: starting the session once more\n";
        StopAll(kProgramEnd);
        display_.clear();
        if (const std::string again = StartSession(windowManager, serverOptions); again.empty())
            error_.clear();
        else
            error_ += "; once more: " + again;
    }
}

std::string XSession::StartSession(bool windowManager, const std::vector<std::string>& serverOptions)
{
    std::string error = StartServer(serverOptions);
    if (error.empty() && windowManager)
        error = StartWindowManager();
    return error;
}

std::string XSession::StartServer(const std::vector<std::string>& serverOptions)
{
    int fds[2];
    if (pipe(fds) != 0)
        return std::string("no pipe for Xvfb's display number: ") + std::strerror(errno);
    std::vector<std::string> arguments{
        "Xvfb",      "-displayfd", std::to_string(fds[1]), "-screen", "0", "1280x1024x24",
        "-nolisten", "tcp",        "+extension",           "RANDR"};
    arguments.insert(arguments.end(), serverOptions.begin(), serverOptions.end());
    const pid_t server = Spawn(arguments, fds[1]);
    close(fds[1]);
    const std::string number = server > 0 ? ReadLineWithin(fds[0], kServerStartMs) : std::string();
    close(fds[0]);
    if (number.empty())
        return ServerFailure(server);
    server_ = server;
    display_ = ":" + number;
    return {};
}

std::string XSession::ServerFailure(pid_t server)
{
    if (server < 0)
        return "Xvfb could not be started";
    // A server that could not start has closed its end of the pipe on its way out.
    if (const std::optional<int> status = WaitForExit(server, kServerEnd))
        return "Xvfb ended before it reported a display (" + EndText(*status) + ")";
    return "Xvfb did not report a display within " + std::to_string(kServerStartMs / 1000) + " s";
}

std::string XSession::StartWindowManager()
{
    const pid_t manager = Spawn({"openbox", "--sm-disable"}, -1, settingsFolder_.File(kWindowManagerLog));
    if (manager < 0)
        return std::string("openbox could not be started: ") + std::strerror(errno);
    std::optional<int> ended;
    // Ready once it lists what it supports: xdotool's activation asks for _NET_ACTIVE_WINDOW there,
    // and openbox names itself on the root window a moment before it fills that list.
    const bool ready = PollUntil(
        [&] {
            ended = WaitForExit(manager, std::chrono::milliseconds(0));
            return ended || Run("xprop -root _NET_SUPPORTED | grep -q _NET_ACTIVE_WINDOW") == 0;
        },
        kWindowManagerReady);
    if (ended)
        return "openbox ended before it was ready (" + EndText(*ended) + "); " + WindowManagerWords() + "; " +
               ServerState();
    if (!ready)
        return "openbox did not list _NET_ACTIVE_WINDOW on the root window within " +
               std::to_string(kWindowManagerReady.count()) + " s; " + WindowManagerWords() + "; " +
               ServerState();
    return {};
}

std::string XSession::WindowManagerWords() const
{
    std::ifstream file(settingsFolder_.File(kWindowManagerLog));
    std::string words{std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
    while (!words.empty() && std::isspace(static_cast<unsigned char>(words.back())))
        words.pop_back();
    if (words.empty())
        return "it said nothing";
    if (words.size() > kWordsKept)
        words = "..." + words.substr(words.size() - kWordsKept);
    return "it said: " + words;
}

std::string XSession::ServerState()
{
    if (const std::optional<int> status = WaitForExit(server_, std::chrono::milliseconds(0)))
        return "Xvfb had ended (" + EndText(*status) + ")";
    ::Display* connection = XOpenDisplay(display_.c_str());
    if (connection == nullptr)
        return "Xvfb runs but its display " + display_ + " cannot be opened";
    XCloseDisplay(connection);
    return "Xvfb runs and its display " + display_ + " opens";
}

XSession::~XSession()
{
    StopAll(kProgramEnd);
}

void XSession::StopAll(std::chrono::milliseconds limit)
{
    // Programs first, the server last. Stop takes each off the list, so the list is not walked.
    while (!children_.empty())
        Stop(children_.back(), limit);
    server_ = -1;
}

void XSession::UseInThisProcess() const
{
    setenv("DISPLAY", display_.c_str(), 1);
    setenv("GDK_BACKEND", "x11", 1);
    for (const ToolkitSetting& setting : kToolkitSettings)
        setenv(setting.variable, setting.value, 1);
}

void XSession::Environment(std::vector<std::string>& entries) const
{
    for (char** e = environ; *e != nullptr; ++e) {
        const std::string entry = *e;
        if (!Replaced(entry))
            entries.push_back(entry);
    }
    if (!display_.empty())
        entries.push_back("DISPLAY=" + display_);
    for (const ToolkitSetting& setting : kToolkitSettings)
        entries.push_back(std::string(setting.variable) + "=" + setting.value);
    entries.push_back("LIBGL_ALWAYS_SOFTWARE=1");
    // Settings the programs write stay with the session, never in the user's own.
    entries.push_back("ZYL_SETTINGS_DB=" + settingsFolder_.File("registry.db"));
}

pid_t XSession::Spawn(const std::vector<std::string>& argv, int keepFd, const std::string& errorFile)
{
    std::vector<std::string> environment;
    Environment(environment);
    std::vector<char*> args;
    for (const std::string& a : argv)
        args.push_back(const_cast<char*>(a.c_str()));
    args.push_back(nullptr);
    std::vector<char*> env;
    for (const std::string& e : environment)
        env.push_back(const_cast<char*>(e.c_str()));
    env.push_back(nullptr);
    const pid_t pid = fork();
    if (pid == 0) {
        const int null = open("/dev/null", O_RDWR);
        dup2(null, STDIN_FILENO);
        if (keepFd < 0)
            dup2(null, STDOUT_FILENO);
        if (!errorFile.empty()) {
            const int errors = open(errorFile.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
            dup2(errors, STDERR_FILENO);
            close(errors);
        }
        execvpe(args[0], args.data(), env.data());
        _exit(kNotFound);
    }
    if (pid > 0)
        children_.push_back(pid);
    return pid;
}

pid_t XSession::Start(const std::vector<std::string>& argv)
{
    return Spawn(argv, -1);
}

std::string XSession::Listing(const std::string& command) const
{
    int status = -1;
    for (int attempt = 1; attempt <= kListingAttempts; ++attempt) {
        std::string output;
        status = Run(command, &output);
        if (status == 0)
            return output;
        if (attempt < kListingAttempts)
            std::this_thread::sleep_for(kListingPause);
    }
    ADD_FAILURE() << "the display's windows could not be listed: `" << command << "` failed "
                  << kListingAttempts << " times, last with exit status " << status;
    return {};
}

std::vector<std::string> XSession::WindowsTitled(const std::string& zylshot, const std::string& title) const
{
    std::istringstream lines(Listing(zylshot + " titles"));
    std::vector<std::string> ids;
    std::string id;
    std::string listed;
    while (lines >> id && std::getline(lines, listed)) {
        if (listed == " " + title)
            ids.push_back(id);
    }
    return ids;
}

std::vector<std::string> XSession::WindowsOfClass(const std::string& zylshot,
                                                  const std::string& windowClass) const
{
    std::istringstream lines(Listing(zylshot + " class " + windowClass));
    std::vector<std::string> ids;
    for (std::string id; lines >> id;)
        ids.push_back(id);
    return ids;
}

int XSession::Run(const std::string& command, std::string* output) const
{
    std::string line = "DISPLAY=" + display_ + " ";
    for (const ToolkitSetting& setting : kToolkitSettings)
        line += std::string(setting.variable) + "=" + setting.value + " ";
    line += command;
    FILE* pipe = popen(line.c_str(), "r");
    if (pipe == nullptr)
        return -1;
    char buffer[256];
    std::string text;
    while (std::fgets(buffer, sizeof buffer, pipe) != nullptr)
        text += buffer;
    if (output != nullptr)
        *output = text;
    const int status = pclose(pipe);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool XSession::Activate(const std::string& window, std::chrono::milliseconds limit) const
{
    Run("xdotool windowactivate --sync " + window);
    return PollUntil(
        [&] {
            std::string focus;
            return Run("xdotool getwindowfocus", &focus) == 0 && WindowNumber(focus) == WindowNumber(window);
        },
        limit);
}

bool XSession::PointInto(const std::string& window, int x, int y) const
{
    // Both wait: for the window manager to have made the window the active one, and for the
    // pointer to be there. A click needs no keyboard focus.
    return Run("xdotool windowactivate --sync " + window + " mousemove --sync --window " + window + " " +
               std::to_string(x) + " " + std::to_string(y)) == 0;
}

int XSession::Stop(pid_t pid, std::chrono::milliseconds limit)
{
    // An id the session does not hold (never started here, or already collected) may be another
    // process's by now.
    if (std::erase(children_, pid) == 0 || kill(pid, SIGTERM) != 0)
        return -1;
    const std::optional<int> status = WaitForExit(pid, limit);
    if (!status) {
        kill(pid, SIGKILL);
        waitpid(pid, nullptr, 0);
        return -1;
    }
    return WIFEXITED(*status) ? WEXITSTATUS(*status) : -1;
}

std::optional<int> XSession::WaitForExit(pid_t pid, std::chrono::milliseconds limit)
{
    int status = 0;
    if (!PollUntil([&] { return waitpid(pid, &status, WNOHANG) == pid; }, limit))
        return std::nullopt;
    std::erase(children_, pid);
    return status;
}

bool XSession::PollUntil(const std::function<bool()>& ready, std::chrono::milliseconds limit)
{
    const auto deadline = std::chrono::steady_clock::now() + limit;
    while (!ready()) {
        if (std::chrono::steady_clock::now() >= deadline)
            return false;
        std::this_thread::sleep_for(std::chrono::milliseconds(50));
    }
    return true;
}
