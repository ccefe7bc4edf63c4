#include "apps/host/embedding/registration_failure.h"

#include "apps/host/embedding/server_library.h"
#include "platform/core/settings_store.h"

#include <memory>

std::string RegistrationStoreProblem(HRESULT result)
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

std::string RegistrationFailure(const std::string& path, HRESULT result)
{
    return "registering " + path + " failed: " + FormatHresult(result) + RegistrationStoreProblem(result);
}
