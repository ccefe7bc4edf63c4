// XSession: a private X server for one test program, so tests that send input never share a
// display or its focus. Xvfb picks a free display and reports it through -displayfd; a window
// manager (openbox) joins when the test needs one (placement, full screen, decorations, focus);
// one that does not become ready gets one more session, from the server up, and a failure says
// what openbox wrote and how the server stood.
// Programs started through the session see its DISPLAY, GTK_THEME=Adwaita, NO_AT_BRIDGE=1,
// GSETTINGS_BACKEND=memory, LIBGL_ALWAYS_SOFTWARE=1 and a settings database of the session's own,
// and keep the rest of the test's environment, the sanitizers' options with it, so their leaks are
// checked as the test's own are; a test that opens its windows in its own process moves onto the
// display with UseInThisProcess. Every process the session started and has not seen end is ended,
// by its id, when it goes.
#pragma once

#include "foundation/files/test_support/temp_folder.h"

#include <sys/types.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class XSession
{
  public:
    // `serverOptions` go to Xvfb after the session's own: "-extension GLX" makes a server without
    // OpenGL.
    explicit XSession(bool windowManager, const std::vector<std::string>& serverOptions = {});
    ~XSession();
    XSession(const XSession&) = delete;
    XSession& operator=(const XSession&) = delete;

    // False when the server, or the window manager asked for, could not be started or did not
    // become ready; Error() says why.
    bool Ok() const { return error_.empty(); }
    const std::string& Error() const { return error_; }
    const std::string& Display() const { return display_; }
    // Points this process's toolkit at the display (DISPLAY, GDK_BACKEND, and GTK_THEME,
    // NO_AT_BRIDGE and GSETTINGS_BACKEND as for the session's programs): call it before the
    // toolkit starts.
    void UseInThisProcess() const;

    // Starts a program on the display; its id, or -1.
    pid_t Start(const std::vector<std::string>& argv);
    // Runs a command line through the shell on the display (DISPLAY, GTK_THEME, NO_AT_BRIDGE,
    // GSETTINGS_BACKEND) and returns its exit status; its standard output goes to `output` when
    // given.
    int Run(const std::string& command, std::string* output = nullptr) const;
    // Runs a command that lists what is on the display and returns its standard output. A command
    // that fails is run again, a few times; one that never succeeds fails the test (its own reason
    // is on the standard error) before it lists nothing: no failure passes unseen for an empty
    // listing.
    std::string Listing(const std::string& command) const;
    // The ids of the top-level windows with exactly this title, as the screenshot tool at `zylshot`
    // lists them.
    std::vector<std::string> WindowsTitled(const std::string& zylshot, const std::string& title) const;
    // The ids of the viewable windows, at any depth, whose WM_CLASS class is this name (case
    // aside), tooltips left out, as the screenshot tool at `zylshot` lists them.
    std::vector<std::string> WindowsOfClass(const std::string& zylshot, const std::string& windowClass) const;
    // Activates a window: true once it holds the input focus, so that keys sent next go to it.
    bool Activate(const std::string& window,
                  std::chrono::milliseconds limit = std::chrono::seconds(10)) const;
    // Activates a window and moves the pointer to (x, y) inside it: true once the window is the
    // active one and the pointer is there, so that a click sent next lands on it.
    bool PointInto(const std::string& window, int x, int y) const;
    // Sends SIGTERM to a program the session started and has not seen end, and waits (bounded)
    // for its end: its exit status, or -1 (also for any other id, which it leaves alone).
    int Stop(pid_t pid, std::chrono::milliseconds limit = std::chrono::seconds(10));
    // Waits (bounded; no wait at all with a limit of 0) for a program the session started to end
    // on its own, and forgets it once it has: a test that collects its program's end here leaves
    // the session no id to signal, which by the session's end may be another process's. How the
    // program ended as waitpid says (0: it exited with status 0), or nothing while it runs on.
    std::optional<int> WaitForExit(pid_t pid, std::chrono::milliseconds limit);
    // Asks `ready` every 50 ms until it is true or the limit passes.
    static bool PollUntil(const std::function<bool()>& ready, std::chrono::milliseconds limit);

  private:
    // Each gives why it failed, or nothing.
    std::string StartSession(bool windowManager, const std::vector<std::string>& serverOptions);
    std::string StartServer(const std::vector<std::string>& serverOptions);
    std::string ServerFailure(pid_t server);
    std::string StartWindowManager();
    // For a window manager that failed: what it wrote on its standard error, and how the server stands.
    std::string WindowManagerWords() const;
    std::string ServerState();
    // Stops every program the session started, the server last.
    void StopAll(std::chrono::milliseconds limit);
    // `keepFd` stays open in the program; its standard error goes to `errorFile` when one is named.
    pid_t Spawn(const std::vector<std::string>& argv, int keepFd, const std::string& errorFile = {});
    void Environment(std::vector<std::string>& entries) const;

    std::string display_;
    pid_t server_ = -1;
    std::string error_;
    // Holds the programs' settings database; removed with the session.
    TempFolder settingsFolder_{"zyl_xsession"};
    std::vector<pid_t> children_;
};
