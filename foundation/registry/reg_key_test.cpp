/*
 * Each test gets a fresh settings database in its own temporary folder, selected through an
 * environment variable, and the previous value is restored afterwards. Values are checked both
 * through LRegKey and by reading the store directly. The tests cover where paths place keys, how
 * numbers are encoded as four bytes, which stored values the number reads accept, and that closed
 * or unopenable keys leave defaults alone. Text values, deletion and empty checks are tested below
 * the classes root.
 */
#include "foundation/registry/reg_key.h"

#include "foundation/files/test_support/temp_folder.h"
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <optional>
#include <string>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

// The tests change this variable in the middle of a test and expect keys opened afterwards to use
// the new database.
constexpr char kPathVariable[] = "ZYL_SETTINGS_DB";

// Points the process's settings store at a fresh database for the lifetime of the test.
class RegKeyTest : public ::testing::Test
{
  protected:
    // The old value is saved before it is overwritten, so TearDown can put it back. The database
    // file lies in a new folder, so each test starts with no keys.
    void SetUp() override
    {
        if (const char* old = std::getenv(kPathVariable)) {
            oldPath_ = old;
        }
        UseStore(folder_.Path() / "registry.db");
    }
    // Unsetting the variable when it was absent keeps a later test, or the rest of the process,
    // from pointing at this test's folder.
    void TearDown() override
    {
        if (oldPath_) {
            setenv(kPathVariable, oldPath_->c_str(), 1);
        } else {
            unsetenv(kPathVariable);
        }
    }

    // The final argument, 1, makes setenv replace any existing value.
    void UseStore(const fs::path& path) { setenv(kPathVariable, path.c_str(), 1); }

    // The value at a full key path, read past LRegKey.
    std::optional<SettingsValue> StoredValue(SettingsRoot root, const char* keyPath, const char* name)
    {
        std::shared_ptr<SettingsStore> store = CurrentSettingsStore();
        // Opened without create, so a check never makes the key it is looking for.
        std::optional<SettingsStore::KeyId> key = store->OpenKey(root, keyPath, false);
        return key ? store->GetValue(*key, name) : std::nullopt;
    }

    // Writes raw typed bytes directly to the store. This lets the read tests present types and
    // lengths that LRegKey itself never writes. A failed ASSERT only returns from this helper.
    void Store(const char* keyPath, const char* name, SettingsValueType type,
               const std::vector<uint8_t>& data)
    {
        std::shared_ptr<SettingsStore> store = CurrentSettingsStore();
        std::optional<SettingsStore::KeyId> key = store->OpenKey(SettingsRoot::CurrentUser, keyPath, true);
        ASSERT_TRUE(key);
        ASSERT_TRUE(store->SetValue(*key, name, type, data));
    }

    TempFolder folder_{"reg_key"};
    std::optional<std::string> oldPath_;
};

struct PathCase
{
    const char* path;
    SettingsRoot root;
    const char* keyPath; // where the key lies below the root
};

// A relative path, or an empty or null one, lies below the program key. A path with a leading
// backslash or slash lies below the root, and "\" alone is the root itself. Below the classes
// root, the path lies directly below the root whether or not it has a leading backslash. A '/'
// later in a path is kept unchanged in the key path.
TEST_F(RegKeyTest, OpenPlacesKeyByThePathRules)
{
    const PathCase cases[] = {
        {"Zyl Player", SettingsRoot::CurrentUser, "Software\\Velquon\\RodaZI\\Zyl Player"},
        {"Zyl Player\\Window", SettingsRoot::CurrentUser, "Software\\Velquon\\RodaZI\\Zyl Player\\Window"},
        {"Zyl Player/OpenGL", SettingsRoot::CurrentUser, "Software\\Velquon\\RodaZI\\Zyl Player/OpenGL"},
        {"", SettingsRoot::CurrentUser, "Software\\Velquon\\RodaZI"},
        {nullptr, SettingsRoot::CurrentUser, "Software\\Velquon\\RodaZI"},
        {"\\Top\\Key", SettingsRoot::CurrentUser, "Top\\Key"},
        {"/Top", SettingsRoot::CurrentUser, "Top"},
        {"\\", SettingsRoot::CurrentUser, ""},
        {"\\.zyl", SettingsRoot::ClassesRoot, ".zyl"},
        {"CLSID\\{X}", SettingsRoot::ClassesRoot, "CLSID\\{X}"},
        {"MIME\\Database\\Content Type\\application/x-velquon-zyl", SettingsRoot::ClassesRoot,
         "MIME\\Database\\Content Type\\application/x-velquon-zyl"},
        {"", SettingsRoot::ClassesRoot, ""},
    };
    // Each case writes a new number, so a match proves that this case wrote the key. For example,
    // "" writes 4 and nullptr writes 5 to the same key, and the second check expects 5.
    uint32_t mark = 0;
    for (const PathCase& c : cases) {
        SCOPED_TRACE(c.path != nullptr ? c.path : "(null)");
        // The key is first opened at "unused" and then reopened, so Open must replace a key that
        // is already open.
        LRegKey key("unused", false);
        ASSERT_TRUE(key.Open(c.path, false, c.root));
        ASSERT_TRUE(key.WriteDword("Mark", ++mark));
        const std::optional<SettingsValue> stored = StoredValue(c.root, c.keyPath, "Mark");
        ASSERT_TRUE(stored);
        EXPECT_EQ(DecodeSettingsDword(stored->data), mark);
    }
}

// The fresh database has no program key. Constructing with write false still creates the program
// key and its subkey.
TEST_F(RegKeyTest, ConstructorOpensProgramKeyOfCurrentUserCreatingIt)
{
    ASSERT_FALSE(
        CurrentSettingsStore()->OpenKey(SettingsRoot::CurrentUser, "Software\\Velquon\\RodaZI", false));
    LRegKey key("Zyl Player", false);
    EXPECT_TRUE(key.IsOpen());
    EXPECT_TRUE(CurrentSettingsStore()->OpenKey(SettingsRoot::CurrentUser,
                                                "Software\\Velquon\\RodaZI\\Zyl Player", false));
}

TEST_F(RegKeyTest, LeadingBackslashLiesBelowRootNotBelowProgramKey)
{
    LRegKey key("\\Zyl Player", true);
    ASSERT_TRUE(key.WriteInt("Left", 5));
    EXPECT_TRUE(StoredValue(SettingsRoot::CurrentUser, "Zyl Player", "Left"));
    EXPECT_FALSE(StoredValue(SettingsRoot::CurrentUser, "Software\\Velquon\\RodaZI\\Zyl Player", "Left"));
}

// Each number is stored with type Dword as four little-endian bytes. -2 is stored as its two's
// complement, fe ff ff ff, and true and false are stored as 1 and 0.
TEST_F(RegKeyTest, WritesStoreFourByteDwords)
{
    LRegKey key("Zyl Player", true);
    ASSERT_TRUE(key.WriteDword("Dword", 0x12345678));
    ASSERT_TRUE(key.WriteInt("Int", -2));
    ASSERT_TRUE(key.WriteBool("True", true));
    ASSERT_TRUE(key.WriteBool("False", false));
    const struct
    {
        const char* name;
        std::vector<uint8_t> bytes;
    } expected[] = {
        {"Dword", {0x78, 0x56, 0x34, 0x12}},
        {"Int", {0xfe, 0xff, 0xff, 0xff}},
        {"True", {1, 0, 0, 0}},
        {"False", {0, 0, 0, 0}},
    };
    for (const auto& e : expected) {
        const std::optional<SettingsValue> stored =
            StoredValue(SettingsRoot::CurrentUser, "Software\\Velquon\\RodaZI\\Zyl Player", e.name);
        ASSERT_TRUE(stored) << e.name;
        EXPECT_EQ(stored->type, SettingsValueType::Dword) << e.name;
        EXPECT_EQ(stored->data, e.bytes) << e.name;
    }
}

// found is the expected result of every read; dword, integer and flag are the values expected when
// found.
struct ReadCase
{
    const char* label;
    SettingsValueType type;
    std::vector<uint8_t> data;
    bool found;
    uint32_t dword;
    int32_t integer;
    bool flag;
};

// A value is found only when it is exactly four bytes long, whatever its type. A 4-byte Binary
// value counts, and so does the text "123" with its zero byte, which reads as 0x00333231. Eight,
// two or zero bytes are not found. Case differences in the name do not matter.
TEST_F(RegKeyTest, ReadsTakeOnlyValuesOfExactlyFourBytes)
{
    constexpr uint32_t kDefaultDword = 0xdefau;
    constexpr int32_t kDefaultInt = -77;
    const ReadCase cases[] = {
        {"seven", SettingsValueType::Dword, {7, 0, 0, 0}, true, 7, 7, true},
        {"two reads as true", SettingsValueType::Dword, {2, 0, 0, 0}, true, 2, 2, true},
        {"zero", SettingsValueType::Dword, {0, 0, 0, 0}, true, 0, 0, false},
        {"all bits", SettingsValueType::Dword, {0xff, 0xff, 0xff, 0xff}, true, 0xffffffff, -1, true},
        {"type not tested", SettingsValueType::Binary, {1, 0, 0, 0}, true, 1, 1, true},
        {"eight-byte number", SettingsValueType::Qword, {1, 0, 0, 0, 0, 0, 0, 0}, false, 0, 0, false},
        {"two bytes", SettingsValueType::Dword, {1, 0}, false, 0, 0, false},
        {"empty", SettingsValueType::Binary, {}, false, 0, 0, false},
        {"text", SettingsValueType::String, {'1', '2', '3', 0}, true, 0x00333231, 0x00333231, true},
    };
    for (const ReadCase& c : cases) {
        SCOPED_TRACE(c.label);
        // Each case rewrites the one value before a new key is opened to read it.
        Store("Software\\Velquon\\RodaZI\\Read", "Value", c.type, c.data);
        LRegKey key("Read", false);
        uint32_t dword = kDefaultDword;
        int32_t integer = kDefaultInt;
        // The two flags start out opposite, so a found read must set both, and a missing one must
        // leave both as they were.
        bool flag = true;
        bool flagFalse = false;
        EXPECT_EQ(key.ReadDword("value", dword), c.found);
        EXPECT_EQ(key.ReadInt("VALUE", integer), c.found);
        EXPECT_EQ(key.ReadBool("Value", flag), c.found);
        EXPECT_EQ(key.ReadBool("Value", flagFalse), c.found);
        EXPECT_EQ(dword, c.found ? c.dword : kDefaultDword);
        EXPECT_EQ(integer, c.found ? c.integer : kDefaultInt);
        if (c.found) {
            EXPECT_EQ(flag, c.flag);
            EXPECT_EQ(flagFalse, c.flag);
        } else {
            EXPECT_TRUE(flag);
            EXPECT_FALSE(flagFalse);
        }
    }
}

TEST_F(RegKeyTest, MissingValueLeavesDefault)
{
    LRegKey key("Zyl Player", false);
    uint32_t dword = 9;
    EXPECT_FALSE(key.ReadDword("Absent", dword));
    // A null name finds nothing either.
    EXPECT_FALSE(key.ReadDword(nullptr, dword));
    EXPECT_EQ(dword, 9u);
}

TEST_F(RegKeyTest, ClosedKeyReadsNothingAndWritesNothing)
{
    LRegKey key("Zyl Player", true);
    ASSERT_TRUE(key.WriteDword("Width", 640));
    // After Close, reads leave the caller's value alone and writes fail, even though the stored
    // value still exists.
    key.Close();
    EXPECT_FALSE(key.IsOpen());
    uint32_t width = 1;
    EXPECT_FALSE(key.ReadDword("Width", width));
    EXPECT_EQ(width, 1u);
    EXPECT_FALSE(key.WriteDword("Width", 800));
}

TEST_F(RegKeyTest, UnusableStoreKeepsDefaultsAndRefusesWrites)
{
    // The database path lies below a regular file, so the store cannot be opened and the key stays
    // closed.
    const fs::path plainFile = folder_.Path() / "plain-file";
    std::ofstream(plainFile) << "x";
    UseStore(plainFile / "registry.db");
    LRegKey key("Zyl Player", true);
    EXPECT_FALSE(key.IsOpen());
    EXPECT_FALSE(key.WriteDword("Width", 800));
    EXPECT_FALSE(key.WriteBool("Flag", true));
    int32_t width = 640;
    bool flag = false;
    EXPECT_FALSE(key.ReadInt("Width", width));
    EXPECT_FALSE(key.ReadBool("Flag", flag));
    EXPECT_EQ(width, 640);
    EXPECT_FALSE(flag);
}

// The store path is changed to an unusable one after the key is open. The failed Open must leave
// the key closed, not still on the old key.
TEST_F(RegKeyTest, FailedOpenClosesThePreviousKey)
{
    LRegKey key("Zyl Player", true);
    ASSERT_TRUE(key.IsOpen());
    const fs::path plainFile = folder_.Path() / "plain-file";
    std::ofstream(plainFile) << "x";
    UseStore(plainFile / "registry.db");
    EXPECT_FALSE(key.Open("Zyl Player", true, SettingsRoot::CurrentUser));
    EXPECT_FALSE(key.IsOpen());
    EXPECT_FALSE(key.WriteDword("Width", 800));
}

// Without create, a missing classes-root key stays closed, refuses writes and deletes, and leaves
// nothing in the store.
TEST_F(RegKeyTest, ClassesRootKeysHoldTextValues)
{
    // Opening without creating finds nothing and makes nothing.
    LRegKey missing = LRegKey::LRegKeyWithRoot(SettingsRoot::ClassesRoot, ".zyl", false);
    EXPECT_FALSE(missing.IsOpen());
    EXPECT_FALSE(missing.WriteString("Content Type", "x"));
    EXPECT_FALSE(missing.DeleteValue("Content Type"));
    EXPECT_FALSE(CurrentSettingsStore()->OpenKey(SettingsRoot::ClassesRoot, ".zyl", false));

    LRegKey key = LRegKey::LRegKeyWithRoot(SettingsRoot::ClassesRoot, ".zyl", true);
    ASSERT_TRUE(key.IsOpen());
    EXPECT_TRUE(key.IsEmpty());
    ASSERT_TRUE(key.WriteString("Content Type", "application/x-velquon-zyl"));
    // A null name writes the key's default value, which the store holds under the empty name. A
    // null text stores a single zero byte.
    ASSERT_TRUE(key.WriteString(nullptr, nullptr));
    // Known bytes: the text and one zero byte; an absent text is one zero byte.
    const std::optional<SettingsValue> stored =
        StoredValue(SettingsRoot::ClassesRoot, ".zyl", "Content Type");
    ASSERT_TRUE(stored);
    EXPECT_EQ(stored->type, SettingsValueType::String);
    const std::string text = "application/x-velquon-zyl";
    std::vector<uint8_t> bytes(text.begin(), text.end());
    bytes.push_back(0);
    EXPECT_EQ(stored->data, bytes);
    EXPECT_EQ(StoredValue(SettingsRoot::ClassesRoot, ".zyl", "")->data, std::vector<uint8_t>{0});
    XAString read;
    // The text is found under a name that differs only in case.
    ASSERT_TRUE(key.ReadString("content type", read));
    EXPECT_STREQ(read.CStr(), "application/x-velquon-zyl");
    EXPECT_FALSE(key.IsEmpty());

    EXPECT_TRUE(key.DeleteValue("Content Type"));
    // The second delete finds nothing and returns false. A null name deletes the default value
    // written above.
    EXPECT_FALSE(key.DeleteValue("Content Type"));
    EXPECT_TRUE(key.DeleteValue(nullptr));
    EXPECT_TRUE(key.IsEmpty());
    // A subkey alone, with no values, makes the key non-empty.
    LRegKey sub = LRegKey::LRegKeyWithRoot(SettingsRoot::ClassesRoot, ".zyl\\Sub", true);
    EXPECT_FALSE(key.IsEmpty());
    // Deleting the key removes its subkey too. A second delete finds no key and returns false.
    EXPECT_TRUE(LRegKey::DeleteKeyWithRoot(SettingsRoot::ClassesRoot, ".zyl"));
    EXPECT_FALSE(LRegKey::DeleteKeyWithRoot(SettingsRoot::ClassesRoot, ".zyl"));
}

} // namespace
