#include "apps/host/wx/host_app.h"

#include "apps/host/embedding/registered_class.h"
#include "apps/host/page/page_reader.h"
#include "apps/host/wx/command_pump.h"
#include "apps/host/wx/host_frame.h"
#include "platform/wx/app_setup_wx.h"
#include "platform/wx/message_box_wx.h"
#include "platform/wx/tooltips_under_modal_gtk.h"

#include <wx/image.h>

#include <cstdio>
#include <filesystem>

namespace {

void Report(const std::string& text)
{
    std::fprintf(stderr, "zylhost: %s\n", text.c_str());
}

std::string PageUrl(const std::string& page)
{
    if (page.empty()) {
        return std::string();
    }
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(page, error);
    return "file://" + (error ? page : path.lexically_normal().string());
}

} // namespace

HostApp::HostApp(HostOptions options)
    : options_(std::move(options)), libraries_(LibraryBesideProgram(kControlLibraryName))
{
}

HostApp::~HostApp() = default;

void HostApp::CollectObjects(std::vector<HostObjectRequest>& requests, std::vector<std::string>& problems)
{
    std::vector<PageObject> objects;
    if (!options_.page.empty()) {
        // A page that cannot be read is shown as one without objects: the window comes up, with
        // the reason in its box.
        CError error;
        objects = ReadPageFile(options_.page, error);
        if (error.Failed()) {
            problems.push_back(options_.page + ": " + error.ErrorText().CStr());
        } else if (objects.empty()) {
            problems.push_back(options_.page + ": the page holds no object");
        }
    } else {
        objects.emplace_back();
    }
    for (const PageObject& object : objects) {
        HostObjectRequest request;
        request.width = object.width;
        request.height = object.height;
        std::optional<CLSID> clsid = object.classId;
        if (!clsid) {
            const std::string type = object.type;
            clsid = libraries_.FindClass(
                [&] { return type.empty() ? ClassOfProgId(kDefaultControlProgId) : ClassOfMediaType(type); },
                request.failure);
        }
        if (clsid) {
            request.clsid = *clsid;
            request.library = libraries_.ForClass(*clsid, request.failure);
        }
        // The command line's PARAMs go to the first object and win over the page's.
        if (requests.empty()) {
            request.params = options_.params;
        }
        request.params.insert(request.params.end(), object.params.begin(), object.params.end());
        requests.push_back(std::move(request));
    }
}

void HostApp::ShowProblems(const std::vector<std::string>& problems)
{
    std::string text;
    for (const std::string& problem : problems) {
        text += (text.empty() ? "" : "\n") + problem;
    }
    // From the loop: the box stands over the frame, and the container goes on once it is closed.
    CallAfter([this, text] {
        if (frame_ != nullptr) {
            WxMessageBox().Show(text.c_str(), "zylhost", MessageBoxIcon::Error, MessageBoxButtons::Ok);
        }
    });
}

bool HostApp::OnInit()
{
    ReportToolkitChecksOnStderr();
    KeepTooltipsOffBlockedWindows();
    // The frame closes on SIGTERM and SIGINT, so the objects are let go in order. Set before the
    // objects are made: making one may wait for the settings database, and a signal must cut
    // that wait short and end the program as well.
    CloseTopWindowOnSignals();
    // The control's pictures are PNG files.
    wxImage::AddHandler(new wxPNGHandler);
    std::vector<HostObjectRequest> requests;
    std::vector<std::string> problems;
    CollectObjects(requests, problems);
    const wxString title =
        options_.page.empty()
            ? wxString("zylhost")
            : "zylhost - " + wxString::FromUTF8(std::filesystem::path(options_.page).filename().string());
    std::function<void(const std::string&)> writeEvent;
    if (options_.commands) {
        writeEvent = &CommandPump::WriteLine;
    }
    frame_ = new HostFrame(title, PageUrl(options_.page), writeEvent, &Report);
    for (std::string& failure : frame_->Embed(requests)) {
        problems.push_back(std::move(failure));
    }
    for (const std::string& problem : problems) {
        Report(problem);
    }
    // Shown once it holds its objects and its menu, at the size they need.
    frame_->Show();
    SetTopWindow(frame_);
    if (!problems.empty()) {
        ShowProblems(problems);
    }
    if (options_.commands) {
        pump_ = std::make_unique<CommandPump>(*frame_, [this] {
            if (frame_ != nullptr) {
                frame_->Close();
            }
        });
        pump_->Start();
    }
    frame_->Bind(wxEVT_DESTROY, [this](wxWindowDestroyEvent& event) {
        if (event.GetEventObject() == frame_) {
            pump_.reset();
            frame_ = nullptr;
        }
        event.Skip();
    });
    return true;
}

int HostApp::OnExit()
{
    pump_.reset();
    return wxApp::OnExit();
}
