#include "shell/wx/c_kw_preview_app.h"

#include "controls/wx/wx_controls.h"
#include "foundation/files/fs_display_name.h"
#include "foundation/files/fs_name.h"
#include "platform/core/clipboard.h"
#include "platform/core/message_box.h"
#include "platform/wx/app_setup_wx.h"
#include "platform/wx/clipboard_handover_gtk.h"
#include "platform/wx/clipboard_wx.h"
#include "platform/wx/message_box_wx.h"
#include "platform/wx/tooltips_under_modal_gtk.h"
#include "platform/wx/ui_environment_wx.h"
#include "shell/command_ids.h"
#include "shell/startup_rules.h"
#include "shell/wx/c_skin_frame.h"
#include "shell/wx/l_kw_preview_about.h"
#include "shell/wx/wx_playback_bar.h"

#include <wx/image.h>

#include <cstdio>

int RunPreviewApp(int argc, char** argv)
{
    // A path is bytes, which need not be UTF-8: the shows are opened by the bytes given here. The
    // toolkit, which reads its own options from the command line, drops with a warning what it
    // cannot read as text, so it gets only what it can.
    std::vector<std::string> arguments(argv + 1, argv + argc);
    std::vector<char*> toolkitArguments{argv[0]};
    for (int i = 1; i < argc; ++i) {
        if (IsUtf8Text(argv[i]))
            toolkitArguments.push_back(argv[i]);
    }
    int toolkitCount = static_cast<int>(toolkitArguments.size());
    toolkitArguments.push_back(nullptr);
    wxApp::SetInstance(new CKWPreviewApp(std::move(arguments)));
    ReportToolkitStartOnStderr("ZylPlayer");
    return wxEntry(toolkitCount, toolkitArguments.data());
}

CKWPreviewApp::CKWPreviewApp(std::vector<std::string> arguments) : arguments_(std::move(arguments))
{
}

CKWPreviewApp::~CKWPreviewApp() = default;

bool CKWPreviewApp::OnInit()
{
    ReportToolkitChecksOnStderr();
    KeepTooltipsOffBlockedWindows();
    // The compiled-in pictures are PNG files.
    wxImage::AddHandler(new wxPNGHandler);
    environment_ = std::make_unique<WxUiEnvironment>();
    SetUiEnvironment(environment_.get());
    messageBox_ = std::make_unique<WxMessageBox>();
    SetMessageBoxService(messageBox_.get());
    clipboard_ = std::make_unique<WxClipboard>();
    SetClipboardService(clipboard_.get());
    InstallWxControls();
    InstallWxPlaybackBar();
    CloseTopWindowOnSignals();

    const std::string program = XAFsName::FromModuleFileName().CStr();

    frame_ = new CSkinFrame(*this, kPlayerApplicationName);
    // Without its frame the program would run on with no window, which no one could end from the
    // desktop: it says why and ends.
    if (!frame_->CreateFrame(StartupPaths(arguments_, program))) {
        std::fprintf(stderr, "ZylPlayer: the main window could not be made (%s); the program ends.\n",
                     frame_->CreationError().c_str());
        delete frame_;
        frame_ = nullptr;
        // The toolkit calls no OnExit after a failed start.
        UninstallServices();
        return false;
    }
    SetTopWindow(frame_->TopLevel());
    frame_->TopLevel()->Bind(wxEVT_DESTROY, &CKWPreviewApp::OnFrameDestroy, this);
    Bind(wxEVT_IDLE, &CKWPreviewApp::OnIdle, this);
    return true;
}

int CKWPreviewApp::OnExit()
{
    // A copied picture outlives the program when a clipboard manager takes it over.
    HandClipboardToManager();
    UninstallServices();
    return wxApp::OnExit();
}

void CKWPreviewApp::UninstallServices()
{
    SetClipboardService(nullptr);
    SetMessageBoxService(nullptr);
    SetUiEnvironment(nullptr);
    environment_.reset();
}

bool CKWPreviewApp::OnCmdMsg(int32_t id, UiCommandCode code, UiCommandUpdate*)
{
    if (id == command_id::kAbout && code == UiCommandCode::Execute)
        LKWPreviewAbout::RunModal(frame_ != nullptr ? frame_->TopLevel() : nullptr);
    return id == command_id::kAbout || id == command_id::kManual;
}

void CKWPreviewApp::OnIdle(wxIdleEvent& event)
{
    if (frame_ != nullptr)
        frame_->SavePlacementIfDirty();
    event.Skip();
}

void CKWPreviewApp::OnFrameDestroy(wxWindowDestroyEvent& event)
{
    if (frame_ != nullptr && event.GetEventObject() == frame_->TopLevel())
        frame_ = nullptr;
    event.Skip();
}
