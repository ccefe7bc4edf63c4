// zylhost: the container that embeds the control as a page would. It reads a page's objects
// and their PARAMs (or PARAMs from its command line), loads the control's library, shows the
// objects, and lets a user or a test read and set their properties.
#include "apps/host/embedding/registration_failure.h"
#include "apps/host/embedding/server_library.h"
#include "apps/host/page/host_commands.h"
#include "apps/host/wx/host_app.h"
#include "platform/wx/app_setup_wx.h"

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The library named on the command line, by its absolute path: dlopen would search the library
// folders for a name without a '/', where the user means the file in the current folder.
std::string LibraryPathOf(const std::string& name)
{
    std::error_code error;
    const std::filesystem::path path = std::filesystem::absolute(name, error);
    return error ? name : path.lexically_normal().string();
}

// --regserver / --unregserver: the library's own registration, no window needed.
int RunRegistration(const std::string& name, bool registering)
{
    const std::string path = LibraryPathOf(name);
    std::string error;
    std::unique_ptr<ServerLibrary> library = ServerLibrary::Load(path, error);
    if (!library) {
        std::fprintf(stderr, "zylhost: %s\n", error.c_str());
        return EXIT_FAILURE;
    }
    std::string failure;
    if (registering) {
        if (const HRESULT result = library->Register(); Failed(result)) {
            failure = RegistrationFailure(path, result);
        }
    } else {
        failure = UnregisterLibrary(path, [&] { return library->Unregister(); });
    }
    if (!failure.empty()) {
        std::fprintf(stderr, "zylhost: %s\n", failure.c_str());
        return EXIT_FAILURE;
    }
    return EXIT_SUCCESS;
}

} // namespace

int main(int argc, char** argv)
{
    std::vector<std::string> arguments(argv + 1, argv + argc);
    HostOptions options;
    std::string error;
    if (!ParseHostArguments(arguments, options, error)) {
        std::fprintf(stderr, "zylhost: %s\n%s", error.c_str(), kHostUsage);
        return 2;
    }
    if (options.help) {
        std::fputs(kHostUsage, stdout);
        return EXIT_SUCCESS;
    }
    if (!options.registerLibrary.empty()) {
        return RunRegistration(options.registerLibrary, true);
    }
    if (!options.unregisterLibrary.empty()) {
        return RunRegistration(options.unregisterLibrary, false);
    }
    // Pointer warping, always-on-top and placement in the control need X11.
    setenv("GDK_BACKEND", "x11", 0);
    wxApp::SetInstance(new HostApp(std::move(options)));
    ReportToolkitStartOnStderr("zylhost");
    return wxEntry(argc, argv) == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
