#include "apps/host/embedding/registration_failure.h"

#include "activex/control_registration.h"
#include "params/test_support/beamvista_test_util.h"
#include "platform/core/settings_store.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

constexpr char kControlLibrary[] = "/opt/zyl/libZylPlayerActiveX.so";
constexpr char kNothingToUnregister[] =
    ": Velquon.ZylPlayerActiveXCtrl.1 is not registered, so there is nothing to unregister";

// The control is said not to be registered whenever that is why its library's unregistration
// failed, also where another program unregistered it after this one last looked and before the
// library's own transaction ran; the database is named only where the registration is still there.
TEST(RegistrationFailureTest, AFailedUnregistrationSaysWhyFromWhatItLeft)
{
    const struct
    {
        const char* what;
        const char* library;
        bool registered;
        std::function<HRESULT()> unregister;
        // What follows "unregistering <library> failed: "; "{store}" stands for the database's path.
        std::string said;
    } cases[] = {
        {"not registered", kControlLibrary, false, [] { return UnregisterControlModule(); },
         std::string("0x80040200") + kNothingToUnregister},
        {"unregistered by another program first", kControlLibrary, true,
         [] {
             EXPECT_EQ(UnregisterControlModule(), S_OK);
             return UnregisterControlModule();
         },
         std::string("0x80040200") + kNothingToUnregister},
        {"still registered", kControlLibrary, true, [] { return SELFREG_E_CLASS; },
         "0x80040201: the settings database {store} could not be written"},
        {"another library", "/opt/zyl/libOther.so", false, [] { return E_FAIL; }, "0x80004005"},
        {"unregistered", kControlLibrary, true, [] { return UnregisterControlModule(); }, std::string()},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TemporarySettingsStore store;
        if (c.registered) {
            ASSERT_EQ(RegisterControlModule(kControlLibrary), S_OK);
        }
        std::string said = c.said;
        if (const size_t at = said.find("{store}"); at != std::string::npos) {
            said.replace(at, std::string("{store}").size(), CurrentSettingsStore()->Path());
        }
        EXPECT_EQ(UnregisterLibrary(c.library, c.unregister),
                  said.empty() ? said : "unregistering " + std::string(c.library) + " failed: " + said);
    }
}

} // namespace
