#include "apps/host/embedding/registration_failure.h"

#include "activex/control_registration.h"
#include "params/test_support/beamvista_test_util.h"
#include "platform/core/settings_store.h"
#include "platform/core/test_support/database_change.h"

#include <gtest/gtest.h>

#include <fstream>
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

// A registration that the settings database kept from writing names the database and, where the
// store could not use it, the store's reason, for the person who reads it to act on.
TEST(RegistrationFailureTest, AFailedRegistrationSaysWhyTheStoreCouldNotBeUsed)
{
    const struct
    {
        const char* what;
        std::function<bool(const std::string& file)> make;
        const char* why;
    } cases[] = {
        {"no database",
         [](const std::string& file) { return static_cast<bool>(std::ofstream(file) << "only text"); },
         "file is not a database"},
        {"another program's database",
         [](const std::string& file) {
             return std::ofstream(file).good() && ChangeDatabase(file, "CREATE TABLE notes(text TEXT)");
         },
         "the database belongs to another program"},
        {"a newer version's database",
         [](const std::string& file) {
             return SettingsStore(file).IsOpen() && ChangeDatabase(file, "PRAGMA user_version = 3");
         },
         "the database was written by a newer version of this program"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TemporarySettingsStore store;
        const std::string file = SettingsStore::DefaultPath();
        ASSERT_TRUE(c.make(file));
        EXPECT_EQ(RegistrationFailure(kControlLibrary, RegisterControlModule(kControlLibrary)),
                  std::string("registering ") + kControlLibrary +
                      " failed: 0x80040200: the settings database " + file + " could not be written (" +
                      c.why + ")");
    }
}

} // namespace
