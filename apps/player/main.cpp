// ZylPlayer: the standalone player.
#include "apps/player/resources/player_resources.h"
#include "controls/control_resources.h"
#include "foundation/files/fs_display_name.h"
#include "preview/parameter_dialog_resources.h"
#include "shell/wx/c_kw_preview_app.h"

#include <cstdlib>
#include <string>
#include <vector>

wxIMPLEMENT_APP_NO_MAIN(CKWPreviewApp);

int main(int argc, char** argv)
{
    // Pointer warping, always-on-top and placement need X11, also under a Wayland session.
    setenv("GDK_BACKEND", "x11", 0);
    InstallResources(&ControlResourceTables());
    InstallResources(&ParameterDialogResourceTables());
    InstallResources(&PlayerResourceTables());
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
    return wxEntry(toolkitCount, toolkitArguments.data());
}
