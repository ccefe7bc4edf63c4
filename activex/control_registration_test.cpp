/*
 * Checks self-registration by dumping the classes root of a temporary settings store to sorted
 * lines, a key alone or "key|name=value" with an empty name for a key's default value, and
 * comparing them with exact expected sets. Registering twice, registering over an existing value
 * and unregistering are compared line for line. Other cases run registrations in separate
 * processes at once, make one write fail with a database trigger, open a competing write group, or
 * corrupt the store file, and check the returned code and that a failure left the dump unchanged.
 */
#include "activex/control_registration.h"

#include "activex/test_support/classes_root_dump.h"
#include "foundation/registry/reg_key.h"
#include "params/test_support/beamvista_test_util.h"
#include "platform/core/settings_store.h"
#include "platform/core/test_support/database_change.h"
#include "platform/core/test_support/processes_at_once.h"

#include <algorithm>
#include <cstdlib>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr char kModule[] = "/opt/zyl/libZylPlayerActiveX.so";
constexpr char kClass[] = "CLSID\\{E51706C2-4EF4-4F68-A71F-FADF92E5E39D}";
constexpr char kPage[] = "CLSID\\{AC42EBFB-F6CE-4AC0-A7C0-36DA681BE660}";
constexpr char kLibid[] = "{8FB9B314-4AC5-433F-B11F-E037F62B1BCC}";
constexpr char kTypeLib[] = "TypeLib\\{8FB9B314-4AC5-433F-B11F-E037F62B1BCC}";
constexpr char kDispatch[] = "Interface\\{E00A065D-D658-4883-99CF-EA7DBBE79DD0}";
constexpr char kEvents[] = "Interface\\{A1452EBE-1D47-4945-8F3E-5D262ED6C94B}";
constexpr char kScripting[] = "{7DD95801-9882-11CF-9FA9-00AA006C42C4}";
constexpr char kInitializing[] = "{7DD95802-9882-11CF-9FA9-00AA006C42C4}";
constexpr char kMime[] = "MIME\\Database\\Content Type\\application/x-velquon-zyl";
constexpr char kProgId[] = "Velquon.ZylPlayerActiveXCtrl.1";

// Joins the parts in order; the expected lines are built from the key constants with it.
std::string Cat(std::initializer_list<std::string> parts)
{
    std::string text;
    for (const std::string& part : parts) {
        text += part;
    }
    return text;
}

std::vector<std::string> Sorted(std::vector<std::string> lines)
{
    std::sort(lines.begin(), lines.end());
    return lines;
}

// What stays after unregistering: the extension's content type, the full-page key, the
// categories and the media type's extension.
std::vector<std::string> KeptLines()
{
    // Each parent key shows as a line of its own, so "CLSID" and the three MIME levels appear
    // although nothing writes a value into them. The order here does not matter, since both
    // callers sort before comparing.
    return {
        ".zyl|Content Type=application/x-velquon-zyl",
        "CLSID",
        kClass,
        Cat({kClass, "\\EnableFullPage"}),
        Cat({kClass, "\\EnableFullPage\\.zyl"}),
        Cat({kClass, "\\Implemented Categories"}),
        Cat({kClass, "\\Implemented Categories\\", kScripting}),
        Cat({kClass, "\\Implemented Categories\\", kInitializing}),
        "Component Categories",
        Cat({"Component Categories\\", kScripting, "|409=Controls that are safely scriptable"}),
        Cat({"Component Categories\\", kInitializing,
             "|409=Controls safely initializable from persistent data"}),
        "MIME",
        "MIME\\Database",
        "MIME\\Database\\Content Type",
        Cat({kMime, "|Extension=.zyl"}),
    };
}

std::vector<std::string> RegisteredLines()
{
    std::vector<std::string> lines = KeptLines();
    // The class key has a default value now, so it no longer shows as a bare key.
    lines.erase(std::find(lines.begin(), lines.end(), kClass));
    // 131473 is 0x20191 (2 × 65536 + 401) written in decimal by std::to_string. HELPDIR is the
    // module path up to its last slash, and the "\1.0\0" key shows bare because its value lives in
    // the key under it.
    const std::vector<std::string> added = {
        Cat({kClass, "|=Zyl Player ActiveX Control"}),
        Cat({kClass, "\\Control"}),
        Cat({kClass, "\\InprocServer32|=", kModule}),
        Cat({kClass, "\\MiscStatus"}),
        Cat({kClass, "\\MiscStatus\\1|=131473"}),
        Cat({kClass, "\\ProgID|=", kProgId}),
        Cat({kClass, "\\ToolboxBitmap32|=", kModule, ", 1"}),
        Cat({kClass, "\\TypeLib|=", kLibid}),
        Cat({kClass, "\\Version|=1.0"}),
        Cat({kPage, "|=Zyl Player ActiveX Property Page"}),
        Cat({kPage, "\\InprocServer32|=", kModule}),
        Cat({kMime, "|CLSID={E51706C2-4EF4-4F68-A71F-FADF92E5E39D}"}),
        Cat({kProgId, "|=Zyl Player ActiveX Control"}),
        Cat({kProgId, "\\CLSID|={E51706C2-4EF4-4F68-A71F-FADF92E5E39D}"}),
        "TypeLib",
        kTypeLib,
        Cat({kTypeLib, "\\1.0|=Zyl Player ActiveX Control module"}),
        Cat({kTypeLib, "\\1.0\\0"}),
        Cat({kTypeLib, "\\1.0\\0\\linux64|=", kModule}),
        Cat({kTypeLib, "\\1.0\\FLAGS|=0"}),
        Cat({kTypeLib, "\\1.0\\HELPDIR|=/opt/zyl"}),
        "Interface",
        Cat({kDispatch, "|=_DZylPlayerActiveX"}),
        Cat({kDispatch, "\\TypeLib|=", kLibid}),
        Cat({kDispatch, "\\TypeLib|Version=1.0"}),
        Cat({kEvents, "|=_DZylPlayerActiveXEvents"}),
        Cat({kEvents, "\\TypeLib|=", kLibid}),
        Cat({kEvents, "\\TypeLib|Version=1.0"}),
    };
    lines.insert(lines.end(), added.begin(), added.end());
    return Sorted(lines);
}

std::vector<std::string> UnregisteredLines()
{
    // Unregistering deletes the type library and both interface keys but leaves the bare TypeLib
    // and Interface parents.
    std::vector<std::string> lines = KeptLines();
    lines.push_back("Interface");
    lines.push_back("TypeLib");
    return Sorted(lines);
}

class ControlRegistrationTest : public ::testing::Test
{
  protected:
    // Reads the classes root from the database file at the store's default path.
    std::vector<std::string> Dump() { return DumpClassesRoot(SettingsStore::DefaultPath()); }

    // A fresh store for each test; the looping cases make one of their own per case.
    TemporarySettingsStore store_;
};

TEST_F(ControlRegistrationTest, RegisteringWritesExactlyTheseKeys)
{
    ASSERT_EQ(RegisterControlModule(kModule), S_OK);
    EXPECT_EQ(Dump(), RegisteredLines());
    // Again over itself: the same keys.
    ASSERT_EQ(RegisterControlModule(kModule), S_OK);
    EXPECT_EQ(Dump(), RegisteredLines());
}

TEST_F(ControlRegistrationTest, RegisteringOverAThreadingModelRemovesIt)
{
    LRegKey server =
        LRegKey::LRegKeyWithRoot(SettingsRoot::ClassesRoot, Cat({kClass, "\\InprocServer32"}).c_str(), true);
    // A threading-model value already under the server key must be gone after registering, since
    // the expected lines hold none.
    ASSERT_TRUE(server.WriteString("ThreadingModel", "Apartment"));
    ASSERT_EQ(RegisterControlModule(kModule), S_OK);
    EXPECT_EQ(Dump(), RegisteredLines());
}

TEST_F(ControlRegistrationTest, UnregisteringKeepsTheExtensionFullPageAndCategories)
{
    ASSERT_EQ(RegisterControlModule(kModule), S_OK);
    ASSERT_EQ(UnregisterControlModule(), S_OK);
    EXPECT_EQ(Dump(), UnregisteredLines());
}

TEST_F(ControlRegistrationTest, UnregisteringWhatWasNeverRegisteredLeavesTheStoreAlone)
{
    // The missing type library stops the unregistration at its first step, before anything else is
    // written, and the store stays empty.
    EXPECT_EQ(UnregisterControlModule(), SELFREG_E_TYPELIB);
    EXPECT_TRUE(Dump().empty());
}

// Programs that register and unregister the control at the same moment, over a registration that
// is there: each one succeeds, one after the other, and the store holds what the last one left,
// whole. Each in a process of its own, as the programs would be.
TEST_F(ControlRegistrationTest, RegistrationsAndAnUnregistrationAtOnceAllSucceed)
{
    constexpr int kRounds = 10;
    const std::function<bool()> registers = [] { return RegisterControlModule(kModule) == S_OK; };
    const std::function<bool()> unregisters = [] { return UnregisterControlModule() == S_OK; };
    for (int round = 0; round < kRounds; ++round) {
        SCOPED_TRACE("round " + std::to_string(round));
        // Each round starts registered, so the unregistration has something to remove.
        ASSERT_TRUE(RunInChild(registers));
        // All three succeed, in whatever order the store lets them through one after the other.
        EXPECT_EQ(RunAtOnce({registers, unregisters, registers}), 3);
        const std::vector<std::string> left = Dump();
        // Either a registration or the unregistration came last, so the store holds one of the two
        // complete sets and not a mix.
        EXPECT_TRUE(left == RegisteredLines() || left == UnregisteredLines());
    }
}

// Another program's triggers that make one write of a (un)registration fail, and the answer it
// then gives: the step the write belongs to. A deferred foreign key fails the final commit, which
// belongs to the last step.
struct FailingWrite
{
    const char* where;
    bool registering;
    const char* triggers;
    HRESULT result;
};

// A (un)registration is one transaction: one that fails on its way leaves the store exactly as it
// found it, nothing of it half done.
TEST_F(ControlRegistrationTest, ARegistrationThatFailsOnItsWayLeavesNothingOfItself)
{
    // HELPDIR is written in the type-library step, so its refusal gives SELFREG_E_TYPELIB; the
    // toolbox key and the page's class key belong to the class step. In the commit case every
    // value write also inserts a row into refusals, whose deferred foreign key is checked only at
    // commit, so each write succeeds and the commit fails.
    const FailingWrite cases[] = {
        {"the type library's folder", true,
         "CREATE TRIGGER refuse BEFORE INSERT ON setting_keys WHEN NEW.name = 'HELPDIR' "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END",
         SELFREG_E_TYPELIB},
        {"the class's toolbox picture", true,
         "CREATE TRIGGER refuse BEFORE INSERT ON setting_keys WHEN NEW.name = 'ToolboxBitmap32' "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END",
         SELFREG_E_CLASS},
        {"the property page's class", true,
         "CREATE TRIGGER refuse BEFORE INSERT ON setting_keys "
         "WHEN NEW.name = '{AC42EBFB-F6CE-4AC0-A7C0-36DA681BE660}' BEGIN SELECT RAISE(ABORT, 'refused'); END",
         SELFREG_E_CLASS},
        {"the commit", true,
         "CREATE TABLE refusals(key INTEGER REFERENCES setting_keys(id) DEFERRABLE INITIALLY DEFERRED);"
         "CREATE TRIGGER refuse AFTER INSERT ON setting_values BEGIN INSERT INTO refusals VALUES(-1); END",
         SELFREG_E_CLASS},
        {"the class's program id", false,
         "CREATE TRIGGER refuse BEFORE DELETE ON setting_keys WHEN OLD.name = 'ProgID' "
         "BEGIN SELECT RAISE(ABORT, 'refused'); END",
         SELFREG_E_CLASS},
    };
    for (const FailingWrite& failing : cases) {
        SCOPED_TRACE(failing.where);
        // A fresh store per case, so one case's trigger cannot reach the next.
        TemporarySettingsStore store;
        if (!failing.registering) {
            // The unregistration case needs something registered before its trigger is added.
            ASSERT_EQ(RegisterControlModule(kModule), S_OK);
        }
        ASSERT_TRUE(CurrentSettingsStore()->IsOpen());
        // The trigger goes in after the setup registration, so only the call under test meets it.
        ASSERT_TRUE(ChangeDatabase(SettingsStore::DefaultPath(), failing.triggers));
        const std::vector<std::string> before = Dump();
        EXPECT_EQ(failing.registering ? RegisterControlModule(kModule) : UnregisterControlModule(),
                  failing.result);
        // Whatever step failed, nothing of the failed call remains.
        EXPECT_EQ(Dump(), before);
    }
}

// A (un)registration made while another write group is open on the store has its own group refused:
// it writes nothing, so none of its writes joins the open group, whose commit keeps only its own.
TEST_F(ControlRegistrationTest, ARegistrationWhileAnotherGroupIsOpenWritesNothing)
{
    const struct
    {
        const char* what;
        bool registered;
        std::function<HRESULT()> run;
    } cases[] = {
        {"registering", false, [] { return RegisterControlModule(kModule); }},
        {"unregistering", true, [] { return UnregisterControlModule(); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TemporarySettingsStore store;
        if (c.registered) {
            ASSERT_EQ(RegisterControlModule(kModule), S_OK);
        }
        std::vector<std::string> expected = Dump();
        {
            // The open group already holds its own write when the registration starts; the
            // registration cannot begin a group of its own and returns at its first step.
            SettingsWriteGroup open(CurrentSettingsStore());
            ASSERT_TRUE(
                LRegKey::LRegKeyWithRoot(SettingsRoot::ClassesRoot, "Open", true).WriteString("Own", "kept"));
            EXPECT_EQ(c.run(), SELFREG_E_TYPELIB);
            // The outer commit still succeeds and brings in only its own value, so the expected
            // dump is the earlier one plus that line.
            EXPECT_TRUE(open.Commit());
        }
        expected.push_back("Open|Own=kept");
        EXPECT_EQ(Dump(), Sorted(expected));
    }
}

TEST_F(ControlRegistrationTest, AStoreThatRefusesWritesFailsAtTheTypeLibrary)
{
    const std::string path = SettingsStore::DefaultPath();
    // Overwriting the database file with text leaves a store that cannot be written, and the
    // registration fails at its first step.
    std::ofstream(path) << "not a settings database";
    EXPECT_EQ(RegisterControlModule(kModule), SELFREG_E_TYPELIB);
}

} // namespace
