#include "foundation/files/test_support/temp_folder.h"
#include "platform/core/settings_lock_waits.h"
#include "platform/core/settings_store.h"
#include "platform/core/test_support/database_change.h"
#include "platform/core/test_support/database_lock_holder.h"
#include "platform/core/test_support/processes_at_once.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <grp.h>
#include <gtest/gtest.h>
#include <optional>
#include <sqlite3.h>
#include <string>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace fs = std::filesystem;

namespace {

constexpr char kProgramKey[] = "Software\\Velquon\\RodaZI\\Zyl Player";
constexpr uid_t kUnprivilegedId = 65534;

std::vector<uint8_t> Bytes(std::initializer_list<uint8_t> bytes)
{
    return std::vector<uint8_t>(bytes);
}

// Sets or clears an environment variable for the lifetime of the object.
class EnvOverride
{
  public:
    EnvOverride(const char* name, const char* value) : name_(name)
    {
        if (const char* old = std::getenv(name)) {
            old_ = old;
        }
        Set(value);
    }
    ~EnvOverride() { Set(old_ ? old_->c_str() : nullptr); }

  private:
    void Set(const char* value)
    {
        if (value != nullptr) {
            setenv(name_, value, 1);
        } else {
            unsetenv(name_);
        }
    }
    const char* name_;
    std::optional<std::string> old_;
};

// The superuser writes through any file mode, so a read-only file is only read-only to others.
bool DropPrivileges()
{
    if (geteuid() != 0) {
        return true;
    }
    return setgroups(0, nullptr) == 0 && setgid(kUnprivilegedId) == 0 && setuid(kUnprivilegedId) == 0;
}

// One row of the raw tables, read with plain SQL: what the file holds, independent of the store.
struct RawValue
{
    std::string keyPath;
    std::string name;
    int type;
    std::string hexData;
};

std::vector<RawValue> ReadRawValues(const fs::path& file)
{
    constexpr char kQuery[] = R"(
        WITH RECURSIVE path(id, text) AS (
            SELECT id, name FROM setting_keys WHERE parent IS NULL
            UNION ALL SELECT k.id, path.text || '\' || k.name FROM setting_keys k JOIN path ON k.parent = path.id)
        SELECT path.text, v.name, v.type, hex(v.data) FROM setting_values v JOIN path ON v.key = path.id
        ORDER BY path.text, v.name)";
    std::vector<RawValue> rows;
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, kQuery, -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            rows.push_back({reinterpret_cast<const char*>(sqlite3_column_text(statement, 0)),
                            reinterpret_cast<const char*>(sqlite3_column_text(statement, 1)),
                            sqlite3_column_int(statement, 2),
                            reinterpret_cast<const char*>(sqlite3_column_text(statement, 3))});
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// A database file made from sql with plain SQLite.
bool MakeDatabase(const fs::path& file, const char* sql)
{
    sqlite3* db = nullptr;
    const bool made = sqlite3_open(file.c_str(), &db) == SQLITE_OK &&
                      sqlite3_exec(db, sql, nullptr, nullptr, nullptr) == SQLITE_OK;
    sqlite3_close(db);
    return made;
}

// Every row that query gives, its columns as text joined with '|'.
std::vector<std::string> QueryRows(const fs::path& file, const char* query)
{
    std::vector<std::string> rows;
    sqlite3* db = nullptr;
    sqlite3_stmt* statement = nullptr;
    if (sqlite3_open_v2(file.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK &&
        sqlite3_prepare_v2(db, query, -1, &statement, nullptr) == SQLITE_OK) {
        while (sqlite3_step(statement) == SQLITE_ROW) {
            std::string row;
            for (int column = 0; column < sqlite3_column_count(statement); ++column) {
                const unsigned char* text = sqlite3_column_text(statement, column);
                row += (column > 0 ? "|" : "") +
                       std::string(text != nullptr ? reinterpret_cast<const char*>(text) : "");
            }
            rows.push_back(row);
        }
    }
    sqlite3_finalize(statement);
    sqlite3_close(db);
    return rows;
}

// The file's schema as SQLite keeps it: its version, then every object's statement.
std::vector<std::string> SchemaOf(const fs::path& file)
{
    std::vector<std::string> schema = QueryRows(file, "PRAGMA user_version");
    for (const std::string& object :
         QueryRows(file, "SELECT type, name, sql FROM sqlite_master ORDER BY type, name")) {
        schema.push_back(object);
    }
    return schema;
}

// A file as the store wrote it while a deleted key's number could be given again: its exact
// statements and version, two roots, three keys (HKCU\Software\X the newest) and values of every
// type.
constexpr char kFormerStoreFile[] = R"(
CREATE TABLE setting_keys(
    id INTEGER PRIMARY KEY,
    parent INTEGER REFERENCES setting_keys(id) ON DELETE CASCADE,
    name TEXT NOT NULL COLLATE NOCASE,
    UNIQUE(parent, name));
CREATE TABLE setting_values(
    key INTEGER NOT NULL REFERENCES setting_keys(id) ON DELETE CASCADE,
    name TEXT NOT NULL COLLATE NOCASE,
    type INTEGER NOT NULL,
    data BLOB NOT NULL,
    PRIMARY KEY(key, name)) WITHOUT ROWID;
INSERT INTO setting_keys(id, parent, name) VALUES(1, NULL, 'HKEY_CURRENT_USER'), (2, NULL, 'HKEY_CLASSES_ROOT');
PRAGMA user_version = 1;
INSERT INTO setting_keys(id, parent, name) VALUES(3, 1, 'Software'), (4, 2, '.zyl'), (5, 3, 'X');
INSERT INTO setting_values(key, name, type, data) VALUES
    (4, 'Content Type', 1, X'782D7A796C00'), (5, 'Width', 4, X'78563412'),
    (5, 'Empty', 3, X''), (5, 'Size', 11, X'0102030405060708');
PRAGMA journal_mode = WAL;
)";

// The key table's and the values' rows, numbers and bytes as they are.
constexpr char kKeyRows[] = "SELECT id, parent, name FROM setting_keys ORDER BY id";
constexpr char kValueRows[] =
    "SELECT key, name, type, typeof(data), hex(data) FROM setting_values ORDER BY key, name";

// While this lives, every connection the process opens is refused the making of a key table
// (SQLite's authorizer), as a full disk would refuse a write part way.
class KeyTableRefused
{
  public:
    KeyTableRefused() { sqlite3_auto_extension(Entry()); }
    ~KeyTableRefused() { sqlite3_cancel_auto_extension(Entry()); }
    KeyTableRefused(const KeyTableRefused&) = delete;
    KeyTableRefused& operator=(const KeyTableRefused&) = delete;

  private:
    static int Authorize(void*, int action, const char* table, const char*, const char*, const char*)
    {
        const bool keyTable =
            action == SQLITE_CREATE_TABLE && table != nullptr && std::string_view(table) == "setting_keys";
        return keyTable ? SQLITE_DENY : SQLITE_OK;
    }
    static int Install(sqlite3* db, const char**, const sqlite3_api_routines*)
    {
        return sqlite3_set_authorizer(db, &Authorize, nullptr);
    }
    // SQLite takes an extension's entry point in this type.
    static void (*Entry())() { return reinterpret_cast<void (*)()>(&Install); }
};

// Failures on demand, for a trigger to call: every connection the process opens while this lives
// has a function fail_as_locked() that fails as SQLite answers a conflict inside one connection (a
// statement of its own still running), and fail_once_as_busy() that fails once as another program's
// lock does and then succeeds.
class FailuresOnDemand
{
  public:
    FailuresOnDemand()
    {
        BusyFailedFlag() = false;
        sqlite3_auto_extension(Entry());
    }
    ~FailuresOnDemand() { sqlite3_cancel_auto_extension(Entry()); }
    FailuresOnDemand(const FailuresOnDemand&) = delete;
    FailuresOnDemand& operator=(const FailuresOnDemand&) = delete;

    // Whether fail_once_as_busy() has failed.
    static bool BusyFailed() { return BusyFailedFlag(); }

  private:
    static bool& BusyFailedFlag()
    {
        static bool failed = false;
        return failed;
    }
    static void FailAsLocked(sqlite3_context* context, int, sqlite3_value**)
    {
        sqlite3_result_error_code(context, SQLITE_LOCKED);
    }
    static void FailOnceAsBusy(sqlite3_context* context, int, sqlite3_value**)
    {
        if (!BusyFailedFlag()) {
            BusyFailedFlag() = true;
            sqlite3_result_error_code(context, SQLITE_BUSY);
            return;
        }
        sqlite3_result_null(context);
    }
    static int AddFunctions(sqlite3* db, const char**, const sqlite3_api_routines*)
    {
        const int locked = sqlite3_create_function(db, "fail_as_locked", 0, SQLITE_UTF8, nullptr,
                                                   &FailAsLocked, nullptr, nullptr);
        return locked != SQLITE_OK ? locked
                                   : sqlite3_create_function(db, "fail_once_as_busy", 0, SQLITE_UTF8, nullptr,
                                                             &FailOnceAsBusy, nullptr, nullptr);
    }
    // SQLite takes an extension's entry point in this type.
    static void (*Entry())() { return reinterpret_cast<void (*)()>(&AddFunctions); }
};

// Another program making a database of its own in a new file at the moment a store of ours begins
// making its tables there: while this lives, sql runs on file from a connection of its own just
// before the first BEGIN EXCLUSIVE of any connection of the process.
class ChangeBeforeExclusiveBegin
{
  public:
    ChangeBeforeExclusiveBegin(fs::path file, const char* sql)
    {
        Pending() = Change{std::move(file), sql};
        MadeFlag() = false;
        sqlite3_auto_extension(Entry());
    }
    ~ChangeBeforeExclusiveBegin()
    {
        sqlite3_cancel_auto_extension(Entry());
        Pending().reset();
    }
    ChangeBeforeExclusiveBegin(const ChangeBeforeExclusiveBegin&) = delete;
    ChangeBeforeExclusiveBegin& operator=(const ChangeBeforeExclusiveBegin&) = delete;

    // Whether the change was made, and made whole.
    static bool Made() { return MadeFlag(); }

  private:
    struct Change
    {
        fs::path file;
        const char* sql;
    };
    static std::optional<Change>& Pending()
    {
        static std::optional<Change> change;
        return change;
    }
    static bool& MadeFlag()
    {
        static bool made = false;
        return made;
    }
    static int OnStatement(unsigned, void*, void*, void* sql)
    {
        if (Pending() && std::string_view(static_cast<const char*>(sql)) == "BEGIN EXCLUSIVE") {
            const Change change = *Pending();
            Pending().reset();
            MadeFlag() = ChangeDatabase(change.file, change.sql);
        }
        return 0;
    }
    static int Watch(sqlite3* db, const char**, const sqlite3_api_routines*)
    {
        return sqlite3_trace_v2(db, SQLITE_TRACE_STMT, &OnStatement, nullptr);
    }
    static void (*Entry())() { return reinterpret_cast<void (*)()>(&Watch); }
};

class SettingsStoreTest : public ::testing::Test
{
  protected:
    // A case that turns the process's lock waits off turns them on again even when it stops early.
    void TearDown() override { SetSettingsLockWaits(true); }
    fs::path StorePath() const { return folder_.Path() / "registry.db"; }

    TempFolder folder_;
};

TEST(SettingsValueTest, DwordIsFourBytesLeastSignificantFirst)
{
    EXPECT_EQ(EncodeSettingsDword(0x12345678), Bytes({0x78, 0x56, 0x34, 0x12}));
    EXPECT_EQ(DecodeSettingsDword(Bytes({0x78, 0x56, 0x34, 0x12})), 0x12345678u);
    EXPECT_EQ(DecodeSettingsDword(Bytes({0xff, 0xff, 0xff, 0xff})), 0xffffffffu);
    for (size_t size : {0, 1, 3, 5, 8}) {
        EXPECT_FALSE(DecodeSettingsDword(std::vector<uint8_t>(size, 1))) << size << " bytes";
    }
}

TEST(SettingsValueTest, StringEndsInOneZeroByte)
{
    EXPECT_EQ(EncodeSettingsString("ab"), Bytes({'a', 'b', 0}));
    EXPECT_EQ(EncodeSettingsString(""), Bytes({0}));
}

TEST_F(SettingsStoreTest, FileHoldsKeyPathTypeAndBytes)
{
    {
        SettingsStore store(StorePath().string());
        ASSERT_TRUE(store.IsOpen());
        auto player = store.OpenKey(SettingsRoot::CurrentUser, kProgramKey, true);
        auto mime = store.OpenKey(SettingsRoot::ClassesRoot,
                                  "MIME\\Database\\Content Type\\application/x-velquon-zyl", true);
        ASSERT_TRUE(player && mime);
        EXPECT_TRUE(
            store.SetValue(*player, "Width", SettingsValueType::Dword, EncodeSettingsDword(0x12345678)));
        EXPECT_TRUE(
            store.SetValue(*mime, "Extension", SettingsValueType::String, EncodeSettingsString(".zyl")));
        EXPECT_TRUE(store.SetValue(*player, "Empty", SettingsValueType::Binary, {}));
    }
    const std::vector<RawValue> rows = ReadRawValues(StorePath());
    ASSERT_EQ(rows.size(), 3u);
    EXPECT_EQ(rows[0].keyPath, "HKEY_CLASSES_ROOT\\MIME\\Database\\Content Type\\application/x-velquon-zyl");
    EXPECT_EQ(rows[0].name, "Extension");
    EXPECT_EQ(rows[0].type, 1);
    EXPECT_EQ(rows[0].hexData, "2E7A796C00");
    EXPECT_EQ(rows[1].keyPath, "HKEY_CURRENT_USER\\Software\\Velquon\\RodaZI\\Zyl Player");
    EXPECT_EQ(rows[1].name, "Empty");
    EXPECT_EQ(rows[1].type, 3);
    EXPECT_EQ(rows[1].hexData, "");
    EXPECT_EQ(rows[2].name, "Width");
    EXPECT_EQ(rows[2].type, 4);
    EXPECT_EQ(rows[2].hexData, "78563412");
}

TEST_F(SettingsStoreTest, ValueComesBackWithItsTypeAndExactBytes)
{
    SettingsStore store(StorePath().string());
    auto key = store.OpenKey(SettingsRoot::CurrentUser, "K", true);
    ASSERT_TRUE(key);
    const std::vector<uint8_t> eightBytes = Bytes({1, 2, 3, 4, 5, 6, 7, 8});
    ASSERT_TRUE(store.SetValue(*key, "", SettingsValueType::Qword, eightBytes));
    auto value = store.GetValue(*key, "");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->type, SettingsValueType::Qword);
    EXPECT_EQ(value->data, eightBytes);
    EXPECT_FALSE(DecodeSettingsDword(value->data));

    ASSERT_TRUE(store.SetValue(*key, "", SettingsValueType::Dword, EncodeSettingsDword(7)));
    value = store.GetValue(*key, "");
    ASSERT_TRUE(value);
    EXPECT_EQ(value->type, SettingsValueType::Dword);
    EXPECT_EQ(DecodeSettingsDword(value->data), 7u);
}

struct NameCase
{
    const char* writtenKey;
    const char* writtenName;
    const char* readKey;
    const char* readName;
    bool found;
};

TEST_F(SettingsStoreTest, NamesCompareWithoutAsciiCaseAndSplitOnBackslashOnly)
{
    const NameCase cases[] = {
        {"Zyl Player\\Window", "Left", "zyl player\\WINDOW", "LEFT", true},
        {"Zyl Player\\Window", "Left", "Zyl Player\\Window", "Left ", false},
        {"a\\b", "v", "\\a\\\\b\\", "V", true},
        {"a/b", "v", "a\\b", "v", false},
        {"a/b", "v", "A/B", "v", true},
        {"\xC3\x84", "v", "\xC3\xA4", "v", false},
        {"k", "\xC3\xA9", "K", "\xC3\x89", false},
        {"k", "\xC3\xA9", "K", "\xC3\xA9", true},
    };
    for (const NameCase& c : cases) {
        SCOPED_TRACE(std::string(c.readKey) + " / " + c.readName);
        TempFolder folder;
        SettingsStore store((folder.Path() / "registry.db").string());
        auto written = store.OpenKey(SettingsRoot::CurrentUser, c.writtenKey, true);
        ASSERT_TRUE(written);
        ASSERT_TRUE(
            store.SetValue(*written, c.writtenName, SettingsValueType::Dword, EncodeSettingsDword(1)));
        auto read = store.OpenKey(SettingsRoot::CurrentUser, c.readKey, false);
        EXPECT_EQ(read && store.GetValue(*read, c.readName).has_value(), c.found);
    }
}

TEST_F(SettingsStoreTest, NameKeepsTheCaseItWasFirstWrittenWith)
{
    {
        SettingsStore store(StorePath().string());
        auto first = store.OpenKey(SettingsRoot::CurrentUser, "Zyl Player", true);
        auto second = store.OpenKey(SettingsRoot::CurrentUser, "ZYL PLAYER", true);
        ASSERT_TRUE(first && second);
        EXPECT_EQ(*first, *second);
        ASSERT_TRUE(store.SetValue(*first, "Width", SettingsValueType::Dword, EncodeSettingsDword(1)));
        ASSERT_TRUE(store.SetValue(*second, "WIDTH", SettingsValueType::Dword, EncodeSettingsDword(2)));
    }
    const std::vector<RawValue> rows = ReadRawValues(StorePath());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].keyPath, "HKEY_CURRENT_USER\\Zyl Player");
    EXPECT_EQ(rows[0].name, "Width");
    EXPECT_EQ(rows[0].hexData, "02000000");
}

TEST_F(SettingsStoreTest, RootsAreSeparateTrees)
{
    SettingsStore store(StorePath().string());
    auto user = store.OpenKey(SettingsRoot::CurrentUser, ".zyl", true);
    ASSERT_TRUE(user);
    ASSERT_TRUE(store.SetValue(*user, "Content Type", SettingsValueType::String, EncodeSettingsString("x")));
    EXPECT_FALSE(store.OpenKey(SettingsRoot::ClassesRoot, ".zyl", false));
    auto root = store.OpenKey(SettingsRoot::ClassesRoot, "", false);
    ASSERT_TRUE(root);
    EXPECT_FALSE(store.GetValue(*root, "Content Type"));
}

TEST_F(SettingsStoreTest, OpenWithoutCreateFindsOnlyExistingKeys)
{
    SettingsStore store(StorePath().string());
    EXPECT_FALSE(store.OpenKey(SettingsRoot::CurrentUser, "a\\b", false));
    ASSERT_TRUE(store.OpenKey(SettingsRoot::CurrentUser, "a\\b", true));
    EXPECT_TRUE(store.OpenKey(SettingsRoot::CurrentUser, "a", false));
    EXPECT_TRUE(store.OpenKey(SettingsRoot::CurrentUser, "a\\b", false));
}

TEST_F(SettingsStoreTest, DeleteValueRemovesOnlyThatValue)
{
    SettingsStore store(StorePath().string());
    auto key = store.OpenKey(SettingsRoot::ClassesRoot, "CLSID\\{X}\\InprocServer32", true);
    ASSERT_TRUE(key);
    ASSERT_TRUE(
        store.SetValue(*key, "ThreadingModel", SettingsValueType::String, EncodeSettingsString("Apartment")));
    ASSERT_TRUE(store.SetValue(*key, "", SettingsValueType::String, EncodeSettingsString("lib.so")));
    EXPECT_TRUE(store.DeleteValue(*key, "threadingmodel"));
    EXPECT_FALSE(store.DeleteValue(*key, "ThreadingModel"));
    EXPECT_FALSE(store.GetValue(*key, "ThreadingModel"));
    EXPECT_TRUE(store.GetValue(*key, ""));
}

TEST_F(SettingsStoreTest, DeleteKeyRemovesItsWholeTree)
{
    SettingsStore store(StorePath().string());
    auto clsid = store.OpenKey(SettingsRoot::ClassesRoot, "CLSID\\{X}", true);
    auto deep = store.OpenKey(SettingsRoot::ClassesRoot, "CLSID\\{X}\\EnableFullPage\\.zyl", true);
    auto sibling = store.OpenKey(SettingsRoot::ClassesRoot, "CLSID\\{Y}", true);
    ASSERT_TRUE(clsid && deep && sibling);
    ASSERT_TRUE(store.SetValue(*deep, "v", SettingsValueType::Dword, EncodeSettingsDword(1)));
    ASSERT_TRUE(store.SetValue(*sibling, "v", SettingsValueType::Dword, EncodeSettingsDword(1)));

    EXPECT_TRUE(store.DeleteKey(SettingsRoot::ClassesRoot, "clsid\\{x}"));
    EXPECT_FALSE(store.OpenKey(SettingsRoot::ClassesRoot, "CLSID\\{X}", false));
    EXPECT_FALSE(store.OpenKey(SettingsRoot::ClassesRoot, "CLSID\\{X}\\EnableFullPage", false));
    EXPECT_FALSE(store.GetValue(*deep, "v"));
    EXPECT_FALSE(store.SetValue(*deep, "v", SettingsValueType::Dword, EncodeSettingsDword(2)))
        << "a deleted key takes no values";
    EXPECT_TRUE(store.GetValue(*sibling, "v"));

    EXPECT_FALSE(store.DeleteKey(SettingsRoot::ClassesRoot, "CLSID\\{X}"));
    EXPECT_FALSE(store.DeleteKey(SettingsRoot::ClassesRoot, ""));
    EXPECT_FALSE(store.DeleteKey(SettingsRoot::ClassesRoot, "\\"));
    EXPECT_TRUE(store.OpenKey(SettingsRoot::ClassesRoot, "CLSID", false));
}

// Another program deletes the key that a program holds, the newest of the file, and makes a key of
// its own: the held key stays gone, and nothing through it reaches the new key. On a new file and on
// one that the store wrote before it numbered keys so.
TEST_F(SettingsStoreTest, AKeyThatAnotherProgramDeletedStaysGone)
{
    for (const bool former : {false, true}) {
        SCOPED_TRACE(former ? "a file of the former schema" : "a new file");
        const fs::path file = folder_.Path() / (former ? "former.db" : "new.db");
        if (former) {
            ASSERT_TRUE(MakeDatabase(file, kFormerStoreFile));
        }
        SettingsStore holder(file.string());
        SettingsStore other(file.string());
        const std::optional<SettingsStore::KeyId> held =
            holder.OpenKey(SettingsRoot::CurrentUser, "Software\\X", true);
        ASSERT_TRUE(held);
        ASSERT_TRUE(other.DeleteKey(SettingsRoot::CurrentUser, "Software\\X"));
        const std::optional<SettingsStore::KeyId> made = other.OpenKey(SettingsRoot::ClassesRoot, "Y", true);
        ASSERT_TRUE(made);
        ASSERT_TRUE(other.SetValue(*made, "Own", SettingsValueType::Dword, EncodeSettingsDword(1)));

        EXPECT_FALSE(holder.GetValue(*held, "Own"));
        EXPECT_FALSE(holder.SetValue(*held, "Own", SettingsValueType::Dword, EncodeSettingsDword(2)));
        EXPECT_FALSE(holder.SetValue(*held, "Added", SettingsValueType::Dword, EncodeSettingsDword(3)));
        EXPECT_FALSE(holder.DeleteValue(*held, "Own"));
        EXPECT_TRUE(holder.IsEmptyKey(*held)) << "a key that no longer exists holds nothing";
        std::vector<std::string> madeKeyHolds;
        for (const RawValue& row : ReadRawValues(file)) {
            if (row.keyPath == "HKEY_CLASSES_ROOT\\Y") {
                madeKeyHolds.push_back(row.name + "=" + row.hexData);
            }
        }
        EXPECT_EQ(madeKeyHolds, std::vector<std::string>{"Own=01000000"});
    }
}

// A file that the store wrote before is its own: its first open brings it up to the present schema
// in one step, which keeps every key's number, parent and name and every value's name, type and
// bytes, and leaves the file with exactly the schema of a new one.
TEST_F(SettingsStoreTest, AFileOfTheFormerSchemaIsBroughtUpKeepingKeysAndValues)
{
    const fs::path former = folder_.Path() / "former.db";
    ASSERT_TRUE(MakeDatabase(former, kFormerStoreFile));
    {
        SettingsStore store(former.string());
        ASSERT_TRUE(store.IsOpen()) << store.LastError();
        const std::optional<SettingsStore::KeyId> key =
            store.OpenKey(SettingsRoot::CurrentUser, "software\\x", false);
        ASSERT_TRUE(key);
        const std::optional<SettingsValue> width = store.GetValue(*key, "WIDTH");
        ASSERT_TRUE(width);
        EXPECT_EQ(width->type, SettingsValueType::Dword);
        EXPECT_EQ(DecodeSettingsDword(width->data), 0x12345678u);
    }
    EXPECT_EQ(QueryRows(former, kKeyRows),
              (std::vector<std::string>{"1||HKEY_CURRENT_USER", "2||HKEY_CLASSES_ROOT", "3|1|Software",
                                        "4|2|.zyl", "5|3|X"}));
    EXPECT_EQ(QueryRows(former, kValueRows),
              (std::vector<std::string>{"4|Content Type|1|blob|782D7A796C00", "5|Empty|3|blob|",
                                        "5|Size|11|blob|0102030405060708", "5|Width|4|blob|78563412"}));
    const fs::path fresh = folder_.Path() / "new.db";
    ASSERT_TRUE(SettingsStore(fresh.string()).IsOpen());
    EXPECT_EQ(SchemaOf(former), SchemaOf(fresh));
}

// Bringing a file of the former schema up is one step: one that fails part way, its key table
// dropped to be made anew, leaves the file as it was, and the store reads the file as it stands and
// refuses writes.
TEST_F(SettingsStoreTest, AFileOfTheFormerSchemaThatCannotBeBroughtUpIsLeftAsItWasAndRead)
{
    ASSERT_TRUE(MakeDatabase(StorePath(), kFormerStoreFile));
    const std::vector<std::string> schema = SchemaOf(StorePath());
    const std::vector<std::string> keys = QueryRows(StorePath(), kKeyRows);
    const std::vector<std::string> values = QueryRows(StorePath(), kValueRows);
    {
        KeyTableRefused refused;
        SettingsStore store(StorePath().string());
        ASSERT_TRUE(store.IsOpen()) << store.LastError();
        const std::optional<SettingsStore::KeyId> key =
            store.OpenKey(SettingsRoot::CurrentUser, "Software\\X", false);
        ASSERT_TRUE(key);
        EXPECT_TRUE(store.GetValue(*key, "Width"));
        EXPECT_FALSE(store.SetValue(*key, "Width", SettingsValueType::Dword, EncodeSettingsDword(1)));
    }
    EXPECT_EQ(SchemaOf(StorePath()), schema);
    EXPECT_EQ(QueryRows(StorePath(), kKeyRows), keys);
    EXPECT_EQ(QueryRows(StorePath(), kValueRows), values);
}

// A write group keeps its writes only when committed: one that ends without Commit(), as a
// failure that returns early does, undoes them all.
TEST_F(SettingsStoreTest, AWriteGroupKeepsItsWritesOnlyWhenCommitted)
{
    const auto store = std::make_shared<SettingsStore>(StorePath().string());
    for (const bool commit : {false, true}) {
        SCOPED_TRACE(commit ? "committed" : "not committed");
        {
            SettingsWriteGroup group(store);
            const std::optional<SettingsStore::KeyId> key =
                store->OpenKey(SettingsRoot::CurrentUser, kProgramKey, true);
            ASSERT_TRUE(key);
            ASSERT_TRUE(store->SetValue(*key, "X", SettingsValueType::Dword, Bytes({1, 0, 0, 0})));
            if (commit) {
                EXPECT_TRUE(group.Commit());
            }
        }
        EXPECT_EQ(ReadRawValues(StorePath()).size(), commit ? 1u : 0u);
        EXPECT_EQ(store->OpenKey(SettingsRoot::CurrentUser, kProgramKey, false).has_value(), commit);
    }
}

void ExpectUnusable(SettingsStore& store)
{
    EXPECT_FALSE(store.IsOpen());
    EXPECT_FALSE(store.OpenKey(SettingsRoot::CurrentUser, "", false));
    EXPECT_FALSE(store.OpenKey(SettingsRoot::CurrentUser, kProgramKey, true));
    EXPECT_FALSE(store.SetValue(1, "v", SettingsValueType::Dword, EncodeSettingsDword(1)));
    EXPECT_FALSE(store.GetValue(1, "v"));
    EXPECT_FALSE(store.DeleteValue(1, "v"));
    EXPECT_FALSE(store.DeleteKey(SettingsRoot::CurrentUser, "Software"));
}

TEST_F(SettingsStoreTest, StoreThatCannotBeCreatedAnswersNothing)
{
    const fs::path file = folder_.Path() / "plain-file";
    std::ofstream(file) << "x";
    SettingsStore store((file / "registry.db").string());
    ExpectUnusable(store);
    EXPECT_EQ(store.LastError(), "unable to open database file"); // SQLite's words
}

TEST_F(SettingsStoreTest, FileThatIsNoDatabaseIsLeftAlone)
{
    const std::string garbage(4096, 'Z');
    std::ofstream(StorePath(), std::ios::binary) << garbage;
    {
        SettingsStore store(StorePath().string());
        ExpectUnusable(store);
        EXPECT_EQ(store.LastError(), "file is not a database");
    }
    std::ifstream in(StorePath(), std::ios::binary);
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(in), {}), garbage);
}

struct ModeCase
{
    fs::perms file;
    fs::perms folder;
};

TEST_F(SettingsStoreTest, ReadOnlyStoreReadsItsValuesAndRefusesWrites)
{
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    const fs::perms readWrite = readOnly | fs::perms::owner_write;
    const fs::perms folderReadOnly =
        readOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec;
    const fs::perms folderWritable = folderReadOnly | fs::perms::owner_write;
    const ModeCase cases[] = {
        {readOnly, folderWritable}, {readWrite, folderReadOnly}, {readOnly, folderReadOnly}};
    {
        SettingsStore store(StorePath().string());
        auto key = store.OpenKey(SettingsRoot::CurrentUser, kProgramKey, true);
        ASSERT_TRUE(key);
        ASSERT_TRUE(store.SetValue(*key, "Width", SettingsValueType::Dword, EncodeSettingsDword(640)));
    }
    // Dropped to another user, the child must own the file for its write bit to count.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(StorePath().c_str(), kUnprivilegedId, kUnprivilegedId), 0);
    }
    for (const ModeCase& c : cases) {
        fs::permissions(StorePath(), c.file);
        fs::permissions(folder_.Path(), c.folder);
        const bool readsButRefusesWrites = RunInChild([&] {
            if (!DropPrivileges()) {
                return false;
            }
            SettingsStore store(StorePath().string());
            const auto key = store.OpenKey(SettingsRoot::CurrentUser, kProgramKey, false);
            const auto width = key ? store.GetValue(*key, "Width") : std::nullopt;
            return store.IsOpen() && width && width->data == EncodeSettingsDword(640) &&
                   !store.SetValue(*key, "Width", SettingsValueType::Dword, EncodeSettingsDword(1)) &&
                   !store.DeleteValue(*key, "Width") &&
                   !store.OpenKey(SettingsRoot::CurrentUser, "Software\\New", true);
        });
        EXPECT_TRUE(readsButRefusesWrites)
            << "file mode " << static_cast<int>(c.file) << ", folder mode " << static_cast<int>(c.folder);
        fs::permissions(folder_.Path(), fs::perms::owner_all, fs::perm_options::add);
    }
    fs::permissions(StorePath(), fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(ReadRawValues(StorePath()).size(), 1u);
}

std::string FileBytes(const fs::path& file)
{
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// A file that the store cannot use is left exactly as it is, and the store says why: tables of
// another program, or its own present tables, word for word, at a version that only a newer
// version of this program writes.
TEST_F(SettingsStoreTest, AFileItCannotUseIsLeftUntouchedAndSaysWhy)
{
    constexpr char kAnotherProgram[] = "the database belongs to another program";
    constexpr char kNewerVersion[] = "the database was written by a newer version of this program";
    struct Case
    {
        const char* name;
        bool madeByTheStore; // sql then changes the store's own new file
        const char* sql;
        const char* said;
    };
    const Case cases[] = {
        {"other tables", false, "CREATE TABLE notes(text TEXT); INSERT INTO notes VALUES('kept');",
         kAnotherProgram},
        {"our tables and one more", false,
         "CREATE TABLE setting_keys(id INTEGER PRIMARY KEY); CREATE TABLE setting_values(key INTEGER);"
         "CREATE TABLE extra(x); PRAGMA user_version = 1;",
         kAnotherProgram},
        {"our names, another version", false,
         "CREATE TABLE setting_keys(id INTEGER PRIMARY KEY); CREATE TABLE setting_values(key INTEGER);"
         "PRAGMA user_version = 7;",
         kAnotherProgram},
        {"no tables, another version", false, "PRAGMA user_version = 3;", kAnotherProgram},
        {"a view", false, "CREATE VIEW numbers AS SELECT 1;", kAnotherProgram},
        {"our present tables, a newer version", true, "PRAGMA user_version = 3;", kNewerVersion},
        {"our present tables and one more, a newer version", true,
         "CREATE TABLE extra(x); PRAGMA user_version = 3;", kAnotherProgram},
    };
    const fs::path log = StorePath().string() + "-wal";
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        for (const fs::path& file : {StorePath(), log, fs::path(StorePath().string() + "-shm")}) {
            fs::remove(file);
        }
        if (c.madeByTheStore) {
            ASSERT_TRUE(SettingsStore(StorePath().string()).IsOpen());
        }
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open(StorePath().c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, c.sql, nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
        const std::string before = FileBytes(StorePath());
        {
            SettingsStore store(StorePath().string());
            ExpectUnusable(store);
            EXPECT_EQ(store.LastError(), c.said);
        }
        EXPECT_EQ(FileBytes(StorePath()), before);
        // Not even switched to another journal mode. Reading a file that is in WAL mode already
        // leaves SQLite's empty log beside it, with nothing written there.
        if (c.madeByTheStore) {
            EXPECT_TRUE(!fs::exists(log) || fs::file_size(log) == 0);
        } else {
            EXPECT_FALSE(fs::exists(log));
        }
    }
}

// A file of the former schema that may only be read is read as it stands, and left so.
TEST_F(SettingsStoreTest, AFileOfTheFormerSchemaThatMayOnlyBeReadIsReadAsItStands)
{
    ASSERT_TRUE(MakeDatabase(StorePath(), kFormerStoreFile));
    const std::string before = FileBytes(StorePath());
    // Dropped to another user, the child must own the file for its write bit to count.
    if (geteuid() == 0) {
        ASSERT_EQ(chown(StorePath().c_str(), kUnprivilegedId, kUnprivilegedId), 0);
    }
    const fs::perms readOnly = fs::perms::owner_read | fs::perms::group_read | fs::perms::others_read;
    fs::permissions(StorePath(), readOnly);
    fs::permissions(folder_.Path(),
                    readOnly | fs::perms::owner_exec | fs::perms::group_exec | fs::perms::others_exec);
    const bool readsButRefusesWrites = RunInChild([&] {
        if (!DropPrivileges()) {
            return false;
        }
        SettingsStore store(StorePath().string());
        const auto key = store.OpenKey(SettingsRoot::CurrentUser, "Software\\X", false);
        const auto width = key ? store.GetValue(*key, "Width") : std::nullopt;
        return store.IsOpen() && width && width->data == EncodeSettingsDword(0x12345678) &&
               !store.SetValue(*key, "Width", SettingsValueType::Dword, EncodeSettingsDword(1));
    });
    fs::permissions(folder_.Path(), fs::perms::owner_all, fs::perm_options::add);
    EXPECT_TRUE(readsButRefusesWrites);
    EXPECT_EQ(FileBytes(StorePath()), before);
}

// Another program that makes a database of its own in a new file just as a store begins making its
// tables there: the store sees it inside its exclusive lock, leaves it alone and says why, as when
// it found that database at its first look.
TEST_F(SettingsStoreTest, ADatabaseAnotherProgramMakesMeanwhileIsLeftAlone)
{
    ChangeBeforeExclusiveBegin otherProgram(StorePath(), "CREATE TABLE notes(text TEXT)");
    SettingsStore store(StorePath().string());
    ASSERT_TRUE(ChangeBeforeExclusiveBegin::Made());
    ExpectUnusable(store);
    EXPECT_EQ(store.LastError(), "the database belongs to another program");
    EXPECT_FALSE(fs::exists(StorePath().string() + "-wal"));
}

// Three programs writing at once, each its own values into keys they share, from the first open
// of a new database and into one that already exists: every write waits for the others, also
// where SQLite itself would answer at once, and none is lost.
TEST_F(SettingsStoreTest, ProcessesWritingAtOnceLoseNothing)
{
    constexpr int kProcesses = 3;
    constexpr int kValuesPerProcess = 2500;
    constexpr int kSubKeys = 10;
    auto keyPath = [](int n) { return "Shared\\Sub" + std::to_string(n % kSubKeys); };
    auto valueName = [](int process, int n) {
        return "p" + std::to_string(process) + "_" + std::to_string(n);
    };
    for (const bool existing : {false, true}) {
        SCOPED_TRACE(existing ? "an existing database" : "a new database");
        const std::string path = (folder_.Path() / (existing ? "existing.db" : "new.db")).string();
        if (existing) {
            ASSERT_TRUE(RunInChild([&] {
                return SettingsStore(path).OpenKey(SettingsRoot::CurrentUser, "Shared", true).has_value();
            }));
        }
        std::vector<std::function<bool()>> writers;
        for (int process = 0; process < kProcesses; ++process) {
            writers.push_back([&, process] {
                SettingsStore store(path);
                bool ok = true;
                for (int n = 0; n < kValuesPerProcess && ok; ++n) {
                    auto key = store.OpenKey(SettingsRoot::CurrentUser, keyPath(n), true);
                    ok = key && store.SetValue(*key, valueName(process, n), SettingsValueType::Dword,
                                               EncodeSettingsDword(static_cast<uint32_t>(n)));
                }
                return ok;
            });
        }
        EXPECT_EQ(RunAtOnce(writers), kProcesses);

        SettingsStore store(path);
        int found = 0;
        for (int process = 0; process < kProcesses; ++process) {
            for (int n = 0; n < kValuesPerProcess; ++n) {
                auto key = store.OpenKey(SettingsRoot::CurrentUser, keyPath(n), false);
                auto value = key ? store.GetValue(*key, valueName(process, n)) : std::nullopt;
                found += value && DecodeSettingsDword(value->data) == static_cast<uint32_t>(n);
            }
        }
        EXPECT_EQ(found, kProcesses * kValuesPerProcess);
        EXPECT_EQ(ReadRawValues(path).size(), static_cast<size_t>(kProcesses * kValuesPerProcess));
    }
}

// A new database, or one of the former schema, that several programs open at the same moment: one
// makes it or brings it up, the others wait for it and use it, none takes it for another program's
// or gives it up.
TEST_F(SettingsStoreTest, ProcessesOpeningANewOrFormerDatabaseAtOnceAllWriteToIt)
{
    constexpr int kRounds = 20;
    constexpr int kProcesses = 3;
    constexpr size_t kFormerValues = 4;
    for (const bool former : {false, true}) {
        SCOPED_TRACE(former ? "a file of the former schema" : "a new file");
        for (int round = 0; round < kRounds; ++round) {
            const std::string path =
                (folder_.Path() / ((former ? "former" : "new") + std::to_string(round) + ".db")).string();
            if (former) {
                ASSERT_TRUE(MakeDatabase(path, kFormerStoreFile));
            }
            std::vector<std::function<bool()>> writers;
            for (int process = 0; process < kProcesses; ++process) {
                writers.push_back([&, process] {
                    SettingsStore store(path);
                    auto key = store.OpenKey(SettingsRoot::ClassesRoot, "Shared", true);
                    return key && store.SetValue(*key, std::to_string(process), SettingsValueType::Dword,
                                                 EncodeSettingsDword(1));
                });
            }
            EXPECT_EQ(RunAtOnce(writers), kProcesses) << "round " << round;
            EXPECT_EQ(ReadRawValues(path).size(), kProcesses + (former ? kFormerValues : 0))
                << "round " << round;
        }
    }
}

struct PathCase
{
    const char* database;
    const char* configHome;
    const char* home;
    const char* expected;
};

TEST(SettingsStorePathTest, DefaultPathFollowsEnvironment)
{
    const PathCase cases[] = {
        {"/tmp/t/registry.db", "/cfg", "/home/u", "/tmp/t/registry.db"},
        {nullptr, "/cfg", "/home/u", "/cfg/Velquon/RodaZI/registry.db"},
        {"", "/cfg", "/home/u", "/cfg/Velquon/RodaZI/registry.db"},
        {nullptr, nullptr, "/home/u", "/home/u/.config/Velquon/RodaZI/registry.db"},
        {nullptr, "relative/cfg", "/home/u", "/home/u/.config/Velquon/RodaZI/registry.db"},
    };
    for (const PathCase& c : cases) {
        EnvOverride database("ZYL_SETTINGS_DB", c.database);
        EnvOverride configHome("XDG_CONFIG_HOME", c.configHome);
        EnvOverride home("HOME", c.home);
        EXPECT_EQ(SettingsStore::DefaultPath(), c.expected);
    }
}

TEST_F(SettingsStoreTest, SharedStoreFollowsThePathOverride)
{
    const std::string first = (folder_.Path() / "first.db").string();
    const std::string second = (folder_.Path() / "second.db").string();
    std::shared_ptr<SettingsStore> a;
    std::shared_ptr<SettingsStore> b;
    {
        EnvOverride database("ZYL_SETTINGS_DB", first.c_str());
        a = CurrentSettingsStore();
        EXPECT_EQ(CurrentSettingsStore(), a);
        EXPECT_EQ(a->Path(), first);
        EXPECT_TRUE(a->IsOpen());
    }
    {
        EnvOverride database("ZYL_SETTINGS_DB", second.c_str());
        b = CurrentSettingsStore();
        EXPECT_EQ(b->Path(), second);
        EXPECT_NE(a, b);
    }
}

TEST_F(SettingsStoreTest, ScopedStoreIsCurrentWhileItLives)
{
    EnvOverride database("ZYL_SETTINGS_DB", (folder_.Path() / "shared.db").c_str());
    const std::shared_ptr<SettingsStore> shared = CurrentSettingsStore();
    SettingsStore own(StorePath().string());
    {
        ScopedSettingsStore use(&own);
        EXPECT_EQ(CurrentSettingsStore().get(), &own);
    }
    EXPECT_EQ(CurrentSettingsStore(), shared);
}

// A lock that another program keeps through the whole wait costs that one wait, not one a call
// nor one a store: the store is given up for the run (it reads nothing, writes nothing, and the
// process's store is not tried again), no other store of the process waits again, and the process
// says so once on standard error.
TEST_F(SettingsStoreTest, ALockThatOutlastsTheWaitGivesTheStoreUpForTheRun)
{
    const std::vector<uint8_t> one = Bytes({1, 0, 0, 0});
    {
        SettingsStore store(StorePath().string());
        ASSERT_TRUE(store.SetValue(*store.OpenKey(SettingsRoot::CurrentUser, kProgramKey, true), "X",
                                   SettingsValueType::Dword, one));
    }
    // Held while writing: the store opens and reads, and its first write is the one wait.
    {
        DatabaseLockHolder writer(StorePath(), "BEGIN IMMEDIATE");
        ASSERT_TRUE(writer.Held());
        SettingsStore store(StorePath().string());
        const std::optional<SettingsStore::KeyId> key =
            store.OpenKey(SettingsRoot::CurrentUser, kProgramKey, false);
        ASSERT_TRUE(key);
        EXPECT_TRUE(store.GetValue(*key, "X"));
        testing::internal::CaptureStderr();
        EXPECT_FALSE(store.SetValue(*key, "Y", SettingsValueType::Dword, one));
        EXPECT_FALSE(store.GetValue(*key, "X")) << "given up: the callers keep their defaults";
        EXPECT_FALSE(store.SetValue(*key, "Z", SettingsValueType::Dword, one));
        SettingsStore other(StorePath().string());
        const std::optional<SettingsStore::KeyId> otherKey =
            other.OpenKey(SettingsRoot::CurrentUser, kProgramKey, false);
        ASSERT_TRUE(otherKey) << "reads are not held up";
        EXPECT_FALSE(other.SetValue(*otherKey, "Y", SettingsValueType::Dword, one));
        EXPECT_TRUE(other.LockedOut());
        const std::string said = testing::internal::GetCapturedStderr();
        EXPECT_EQ(said,
                  StorePath().string() +
                      ": database is locked: the settings database is held by another program; this run "
                      "goes on without it.\n");
        EXPECT_TRUE(store.LockedOut());
        EXPECT_FALSE(store.IsOpen());
    }
    // A program that is ending waits for nothing: the lock gives the store up at once.
    {
        DatabaseLockHolder writer(StorePath(), "BEGIN IMMEDIATE");
        SettingsStore store(StorePath().string());
        const std::optional<SettingsStore::KeyId> key =
            store.OpenKey(SettingsRoot::CurrentUser, kProgramKey, false);
        ASSERT_TRUE(key);
        SetSettingsLockWaits(false);
        testing::internal::CaptureStderr();
        EXPECT_FALSE(store.SetValue(*key, "Y", SettingsValueType::Dword, one));
        testing::internal::GetCapturedStderr();
        SetSettingsLockWaits(true);
        EXPECT_TRUE(store.LockedOut());
    }
    // Held from before the start, readers and all: the open is the one wait, and the process's
    // store stays the one given up.
    const fs::path fresh = folder_.Path() / "held.db";
    DatabaseLockHolder holder(fresh, "BEGIN EXCLUSIVE; CREATE TABLE t(x)");
    ASSERT_TRUE(holder.Held());
    EnvOverride database("ZYL_SETTINGS_DB", fresh.c_str());
    testing::internal::CaptureStderr();
    const std::shared_ptr<SettingsStore> store = CurrentSettingsStore();
    EXPECT_EQ(CurrentSettingsStore(), store);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_NE(said.find("held by another program"), std::string::npos) << said;
    EXPECT_EQ(said.find('\n'), said.size() - 1) << "one line: " << said;
    EXPECT_TRUE(store->LockedOut());
    EXPECT_FALSE(store->OpenKey(SettingsRoot::CurrentUser, kProgramKey, true));
}

// The reason given for failures that follow from a held database names the database given up,
// not the process's default one.
TEST_F(SettingsStoreTest, TheHeldReasonNamesTheDatabaseGivenUp)
{
    const fs::path given = folder_.Path() / "given-up.db";
    const std::vector<uint8_t> one = Bytes({1, 0, 0, 0});
    EnvOverride database("ZYL_SETTINGS_DB", StorePath().c_str());
    SettingsStore store(given.string());
    const std::optional<SettingsStore::KeyId> key =
        store.OpenKey(SettingsRoot::CurrentUser, kProgramKey, true);
    ASSERT_TRUE(key);
    DatabaseLockHolder writer(given, "BEGIN IMMEDIATE");
    ASSERT_TRUE(writer.Held());
    // Ending: the lock gives the store up at once.
    SetSettingsLockWaits(false);
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.SetValue(*key, "X", SettingsValueType::Dword, one));
    testing::internal::GetCapturedStderr();
    EXPECT_TRUE(store.LockedOut());
    EXPECT_EQ(SettingsDatabaseHeldReason(),
              "the settings database " + given.string() + " is held by another program");
    SetSettingsLockWaits(true);
    EXPECT_EQ(SettingsDatabaseHeldReason(), "");
}

// A write that meets another program's lock part way is undone and made again whole: the key
// path is walked again from its root, not on from the keys the undone attempt had made.
TEST_F(SettingsStoreTest, AKeyMadeAgainAfterALockLandsAtItsPath)
{
    FailuresOnDemand failures;
    SettingsStore store(StorePath().string());
    ASSERT_TRUE(store.OpenKey(SettingsRoot::CurrentUser, "a", true));
    ASSERT_TRUE(ChangeDatabase(StorePath(), "CREATE TRIGGER busy BEFORE INSERT ON setting_keys "
                                            "WHEN NEW.name = 'c' BEGIN SELECT fail_once_as_busy(); END"));
    const std::optional<SettingsStore::KeyId> key = store.OpenKey(SettingsRoot::CurrentUser, "a\\b\\c", true);
    EXPECT_TRUE(FailuresOnDemand::BusyFailed());
    ASSERT_TRUE(key) << store.LastError();
    EXPECT_EQ(store.OpenKey(SettingsRoot::CurrentUser, "a\\b\\c", false), key);
    ASSERT_TRUE(store.SetValue(*key, "v", SettingsValueType::Dword, Bytes({1, 0, 0, 0})));
    const std::vector<RawValue> rows = ReadRawValues(StorePath());
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].keyPath, "HKEY_CURRENT_USER\\a\\b\\c");
    EXPECT_FALSE(store.LockedOut());
}

// A statement of the store's own connection in the way (SQLITE_LOCKED) is no other program's
// lock: the write fails at once and alone, and the store goes on, saying nothing.
TEST_F(SettingsStoreTest, AConflictInsideTheConnectionIsNoOtherProgramsLock)
{
    FailuresOnDemand failures;
    const std::vector<uint8_t> one = Bytes({1, 0, 0, 0});
    SettingsStore store(StorePath().string());
    const std::optional<SettingsStore::KeyId> key =
        store.OpenKey(SettingsRoot::CurrentUser, kProgramKey, true);
    ASSERT_TRUE(key);
    ASSERT_TRUE(ChangeDatabase(StorePath(),
                               "CREATE TRIGGER conflict BEFORE INSERT ON setting_values "
                               "WHEN NEW.name = 'Conflicting' BEGIN SELECT fail_as_locked(); END"));
    testing::internal::CaptureStderr();
    EXPECT_FALSE(store.SetValue(*key, "Conflicting", SettingsValueType::Dword, one));
    EXPECT_EQ(testing::internal::GetCapturedStderr(), "");
    EXPECT_FALSE(store.LockedOut());
    EXPECT_TRUE(store.SetValue(*key, "Other", SettingsValueType::Dword, one));
    EXPECT_EQ(SettingsDatabaseHeldReason(), "");
}

} // namespace
