// HostApp: the container as a toolkit application: it reads the page, finds and loads the
// libraries of its objects (registering the one beside it when needed), shows them in its frame
// and, with --commands, speaks the command protocol.
#pragma once

#include "apps/host/embedding/server_libraries.h"
#include "apps/host/page/host_commands.h"

#include <wx/app.h>

#include <memory>
#include <string>
#include <vector>

class CommandPump;
class HostFrame;
struct HostObjectRequest;

class HostApp final : public wxApp
{
  public:
    explicit HostApp(HostOptions options);
    ~HostApp() override;

    bool OnInit() override;
    int OnExit() override;

  private:
    // The objects of the page, or one control made from the command line's PARAMs; an object no
    // library serves is among them, with the reason. A page that cannot be read, or that holds no
    // object, gives none, and the reason among the problems.
    void CollectObjects(std::vector<HostObjectRequest>& requests, std::vector<std::string>& problems);
    // Why the page is not shown whole, in a box over the frame once the frame is up.
    void ShowProblems(const std::vector<std::string>& problems);

    HostOptions options_;
    ServerLibraries libraries_;
    HostFrame* frame_ = nullptr;
    std::unique_ptr<CommandPump> pump_;
};
