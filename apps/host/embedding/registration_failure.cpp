#include "apps/host/embedding/registration_failure.h"

#include "apps/host/embedding/registered_class.h"
#include "apps/host/embedding/server_libraries.h"
#include "apps/host/embedding/server_library.h"
#include "platform/core/settings_store.h"

#include <filesystem>
#include <memory>

namespace {

// A library fails with these when it could not write its entries: the settings database is then
// the likely reason, and which one it was matters to the person who reads this.
std::string StoreProblem(HRESULT result)
{
    if (result != SELFREG_E_TYPELIB && result != SELFREG_E_CLASS) {
        return std::string();
    }
    // The library's store was given up for another program's lock: opening the program's own
    // would only meet the lock again.
    if (const std::string held = SettingsDatabaseHeldReason(); !held.empty()) {
        return ": " + held;
    }
    const std::shared_ptr<SettingsStore> store = CurrentSettingsStore();
    std::string text = ": the settings database " + store->Path() + " could not be written";
    if (!store->IsOpen()) {
        text += " (" + store->LastError() + ")";
    }
    return text;
}

// Unregistering the control's library while the control is not registered fails with the
// library's own answer; the database is not to blame then.
std::string NothingToUnregister()
{
    return std::string(": ") + kDefaultControlProgId +
           " is not registered, so there is nothing to unregister";
}

bool IsControlLibrary(const std::string& path)
{
    return std::filesystem::path(path).filename() == kControlLibraryName;
}

} // namespace

std::string RegistrationFailure(const std::string& path, HRESULT result)
{
    return "registering " + path + " failed: " + FormatHresult(result) + StoreProblem(result);
}

std::string UnregisterLibrary(const std::string& path, const std::function<HRESULT()>& unregister)
{
    const HRESULT result = unregister();
    if (!Failed(result)) {
        return std::string();
    }
    // Looked at once the library's own transaction has ended, not before it: another program may
    // unregister the control in between. An unregistration writes all of it or nothing, so a
    // failed one left the store as its transaction found it. The control's ProgID tells only of
    // the control's library whether there was anything to unregister.
    const bool nothingToUnregister = IsControlLibrary(path) && CurrentSettingsStore()->IsOpen() &&
                                     !ClassOfProgId(kDefaultControlProgId).has_value();
    return "unregistering " + path + " failed: " + FormatHresult(result) +
           (nothingToUnregister ? NothingToUnregister() : StoreProblem(result));
}
