/*
 * Caches loaded server libraries by path and resolves a class to one. It uses the file the classes
 * root names when that file exists. Otherwise it registers the library beside the program and
 * reads the classes root again. Error messages say what the registry held before and after.
 */
#include "apps/host/embedding/server_libraries.h"

#include "apps/host/embedding/registered_class.h"
#include "apps/host/embedding/registration_failure.h"

#include <filesystem>

ServerLibrary* ServerLibraries::Load(const std::string& path, std::string& error)
{
    // operator[] adds an empty slot on first use. A failed load leaves the slot null, so a later
    // call tries the load again instead of keeping the failure.
    std::unique_ptr<ServerLibrary>& slot = loaded_[path];
    if (!slot) {
        slot = ServerLibrary::Load(path, error);
    }
    return slot.get();
}

bool ServerLibraries::RegisterBeside(std::string& error)
{
    if (besideLibrary_.empty() || !std::filesystem::exists(besideLibrary_)) {
        error = "no control library beside the program";
        return false;
    }
    ServerLibrary* library = Load(besideLibrary_, error);
    if (library == nullptr) {
        return false;
    }
    const HRESULT result = library->Register();
    if (Failed(result)) {
        error = RegistrationFailure(besideLibrary_, result);
        return false;
    }
    return true;
}

std::optional<CLSID> ServerLibraries::FindClass(const std::function<std::optional<CLSID>()>& lookUp,
                                                std::string& error)
{
    if (std::optional<CLSID> clsid = lookUp()) {
        return clsid;
    }
    if (!RegisterBeside(error)) {
        return std::nullopt;
    }
    // Only this second look-up sees what the library beside just registered. error stays untouched
    // when it finds the class.
    std::optional<CLSID> clsid = lookUp();
    if (!clsid) {
        error = "no class registered for it, also after registering " + besideLibrary_;
    }
    return clsid;
}

ServerLibrary* ServerLibraries::ForClass(const CLSID& clsid, std::string& error)
{
    const std::string registered = InprocServerOf(clsid);
    if (!registered.empty() && std::filesystem::exists(registered)) {
        return Load(registered, error);
    }
    // Not registered, or registered to a file that is gone: the library beside serves it.
    if (!RegisterBeside(error)) {
        // RegisterBeside's message is kept in parentheses, as in "class {…} is not registered (no
        // control library beside the program)".
        error = "class " + FormatGuid(clsid) +
                (registered.empty() ? " is not registered"
                                    : " is registered to " + registered + ", which is gone") +
                " (" + error + ")";
        return nullptr;
    }
    // Registering the library beside left the class as it was when that library does not serve it:
    // not registered, or still registered to the file that is gone.
    const std::string path = InprocServerOf(clsid);
    // The same path as before means the registration did not touch this class. Loading it would
    // only meet the missing file again.
    if (path.empty() || path == registered) {
        error = "class " + FormatGuid(clsid) + " is not served by " + besideLibrary_;
        return nullptr;
    }
    return Load(path, error);
}

std::string LibraryBesideProgram(const char* fileName)
{
    std::error_code failure;
    // Reads the link to the running executable. On failure the empty name makes RegisterBeside
    // report that there is no library beside.
    const std::filesystem::path program = std::filesystem::read_symlink("/proc/self/exe", failure);
    if (failure) {
        return std::string();
    }
    return (program.parent_path() / fileName).string();
}
