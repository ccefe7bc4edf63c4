// CKWPreviewApp: the player's application object. It installs the toolkit's backends of the
// platform services, creates the main frame with the start-up paths, ends the application's
// command chain (About, Manual), and closes the frame on SIGTERM and SIGINT. Without its frame it
// does not start.
#pragma once

#include "platform/core/ui_command.h"

#include <wx/app.h>

#include <memory>
#include <string>
#include <vector>

class WxUiEnvironment;
class WxMessageBox;
class WxClipboard;
class CSkinFrame;

// Runs the player's application over the process's command line and returns its exit status. The
// resources are installed and GDK's backend chosen before.
int RunPreviewApp(int argc, char** argv);

class CKWPreviewApp final : public wxApp, public UiCommandTarget
{
  public:
    // The command line's arguments after the program's name, as the bytes the process was given.
    explicit CKWPreviewApp(std::vector<std::string> arguments = {});
    ~CKWPreviewApp() override;

    bool OnInit() override;
    int OnExit() override;
    bool OnCmdMsg(int32_t id, UiCommandCode code, UiCommandUpdate* update) override;

  private:
    // The frame saves a changed placement when the program is idle.
    void OnIdle(wxIdleEvent& event);
    void OnFrameDestroy(wxWindowDestroyEvent& event);
    void UninstallServices();

    std::vector<std::string> arguments_;
    std::unique_ptr<WxUiEnvironment> environment_;
    std::unique_ptr<WxMessageBox> messageBox_;
    std::unique_ptr<WxClipboard> clipboard_;
    // The main frame while it exists; the toolkit owns it.
    CSkinFrame* frame_ = nullptr;
};
