#include "platform/core/settings_store.h"

#include <atomic>
#include <cctype>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <mutex>
#include <pwd.h>
#include <sqlite3.h>
#include <unistd.h>
#include <vector>

#include "platform/core/gui_thread.h"
#include "platform/core/internal/lock_wait.h"
#include "platform/core/internal/settings_schema.h"
#include "platform/core/internal/sqlite_statement.h"
#include "platform/core/settings_lock_waits.h"

namespace {

constexpr char kPathVariable[] = "ZYL_SETTINGS_DB";
constexpr char kConfigHomeVariable[] = "XDG_CONFIG_HOME";
constexpr char kConfigFolderBelowHome[] = ".config";
constexpr char kStoreBelowConfig[] = "Velquon/RodaZI/registry.db";

constexpr char kKeySeparator = '\\';

constexpr char kSelectKey[] = "SELECT id FROM setting_keys WHERE parent = ?1 AND name = ?2";
constexpr char kInsertKey[] = "INSERT INTO setting_keys(parent, name) VALUES(?1, ?2)";
constexpr char kDeleteKeyTree[] = R"(
WITH RECURSIVE tree(id) AS (
    SELECT ?1 UNION ALL SELECT k.id FROM setting_keys k JOIN tree ON k.parent = tree.id)
DELETE FROM setting_keys WHERE id IN (SELECT id FROM tree))";
constexpr char kSelectValue[] = "SELECT type, data FROM setting_values WHERE key = ?1 AND name = ?2";
// An update keeps the letter case the name was first written with.
constexpr char kUpsertValue[] = R"(
INSERT INTO setting_values(key, name, type, data) VALUES(?1, ?2, ?3, ?4)
ON CONFLICT(key, name) DO UPDATE SET type = excluded.type, data = excluded.data)";
constexpr char kDeleteValue[] = "DELETE FROM setting_values WHERE key = ?1 AND name = ?2";
constexpr char kKeyContent[] = R"(
SELECT EXISTS(SELECT 1 FROM setting_values WHERE key = ?1) OR EXISTS(SELECT 1 FROM setting_keys WHERE parent = ?1))";

SettingsStore::KeyId RootKey(SettingsRoot root)
{
    return root == SettingsRoot::ClassesRoot ? kSettingsClassesRootRow : kSettingsCurrentUserRow;
}

std::vector<std::string_view> SplitKeyPath(std::string_view path)
{
    std::vector<std::string_view> parts;
    size_t start = 0;
    while (start <= path.size()) {
        size_t end = path.find(kKeySeparator, start);
        if (end == std::string_view::npos) {
            end = path.size();
        }
        if (end > start) {
            parts.push_back(path.substr(start, end - start));
        }
        start = end + 1;
    }
    return parts;
}

// A file name as an SQLite URI that opens it without locks or shared memory.
std::string ImmutableUri(const std::string& path)
{
    constexpr char kHex[] = "0123456789ABCDEF";
    std::string uri = "file:";
    for (const char c : path) {
        const auto byte = static_cast<unsigned char>(c);
        if (std::isalnum(byte) || std::strchr("/-._~", c) != nullptr) {
            uri += c;
        } else {
            uri += '%';
            uri += kHex[byte >> 4];
            uri += kHex[byte & 15];
        }
    }
    return uri + "?immutable=1";
}

// Another connection's lock, whether SQLite waited for it or not (PROTOCOL: WAL's own retries at
// a contended lock ran out). Not LOCKED: without a shared cache that is a conflict inside our own
// connection, which no wait would end.
bool IsLock(int code)
{
    const int primary = code & 0xff;
    return primary == SQLITE_BUSY || primary == SQLITE_PROTOCOL;
}

bool IsFailure(int code)
{
    return code != SQLITE_OK && code != SQLITE_ROW && code != SQLITE_DONE;
}

std::string UserConfigFolder()
{
    const char* configHome = std::getenv(kConfigHomeVariable);
    // Relative values are invalid by the XDG rules and are ignored.
    if (configHome != nullptr && configHome[0] == '/') {
        return configHome;
    }
    const char* home = std::getenv("HOME");
    if (home == nullptr || home[0] == '\0') {
        const passwd* user = getpwuid(getuid());
        home = user != nullptr ? user->pw_dir : "";
    }
    return std::string(home) + "/" + kConfigFolderBelowHome;
}

} // namespace

// The connection with its prepared statements; exists only while the store is usable.
//
// SQLite waits (through the busy handler) for most locks, but in WAL mode it answers some at once:
// while a new database is set up, when a read must become a write, during recovery. Whatever met
// a lock is therefore tried again, whole, within the call's one wait (LockWait): a statement, a
// write transaction from its BEGIN, the setting up of the file.
class SettingsStore::Database
{
  public:
    // Null when the file cannot be used; reason then says why, and locked whether another
    // process's lock outlasted the wait.
    static std::unique_ptr<Database> Open(const std::string& path, std::string& reason, bool& locked);
    // SQLite's reason for the last failure.
    const std::string& Reason() const { return reason_; }
    // A call of the store begins: it gets a wait of its own.
    void BeginCall() { wait_ = LockWait(); }
    // The call failed because another process held the database through the whole wait.
    bool LockedOut() const { return wait_.Over(); }
    // Why Inspect could not read the file as a database; empty when it could.
    const std::string& Unreadable() const { return unreadable_; }
    ~Database();
    Database(const Database&) = delete;
    Database& operator=(const Database&) = delete;

    // The write lock, held until EndGroup; the calls between are one transaction, committed or,
    // with commit false, rolled back.
    bool BeginGroup();
    bool EndGroup(bool commit);

    std::optional<KeyId> FindKey(SettingsRoot root, const std::vector<std::string_view>& parts);
    std::optional<KeyId> CreateKey(SettingsRoot root, const std::vector<std::string_view>& parts);
    bool SetValue(KeyId key, std::string_view name, SettingsValueType type, std::span<const uint8_t> data);
    std::optional<SettingsValue> GetValue(KeyId key, std::string_view name);
    bool DeleteValue(KeyId key, std::string_view name);
    bool DeleteKeyTree(KeyId key);
    bool IsEmptyKey(KeyId key);

  private:
    Database(sqlite3* db, LockWait wait);

    enum class Setup { Ready, ReadOnly, Failed };

    static sqlite3* Connect(const std::string& path, int flags, std::string& reason);
    static int WaitWhileLocked(void* database, int attempts);
    static std::unique_ptr<Database> OpenReadOnly(const std::string& path, std::string& reason,
                                                  LockWait& wait);
    bool Exec(const char* sql) { return sqlite3_exec(db_, sql, nullptr, nullptr, nullptr) == SQLITE_OK; }
    // Keeps what the statement just run left: SQLite's reason for a failure (before a rollback
    // forgets it) and whether it met another connection's lock.
    void NoteResult();
    // Tries attempt again while it meets a lock and the call's wait goes on.
    template <typename Attempt> auto Retried(Attempt attempt);
    bool RollBack();
    Setup SetUp();
    Setup MakeSchema();
    bool Configure();
    SettingsSchema Inspect();
    bool PrepareStatements();
    // Runs body in one write transaction, committed when body returns true; inside a group, as
    // one step of the group's transaction.
    template <typename Body> bool WriteTransaction(Body body);
    template <typename Body> bool GroupStep(Body body);
    std::optional<KeyId> FindChild(KeyId parent, std::string_view name);

    sqlite3* db_;
    LockWait wait_;
    bool lockMet_ = false;
    bool inGroup_ = false;
    std::string reason_;
    std::unique_ptr<SqliteStatement> selectKey_;
    std::unique_ptr<SqliteStatement> insertKey_;
    std::unique_ptr<SqliteStatement> deleteKeyTree_;
    std::unique_ptr<SqliteStatement> selectValue_;
    std::unique_ptr<SqliteStatement> upsertValue_;
    std::unique_ptr<SqliteStatement> deleteValue_;
    std::unique_ptr<SqliteStatement> keyContent_;
    std::string unreadable_;
};

SettingsStore::Database::Database(sqlite3* db, LockWait wait) : db_(db), wait_(wait)
{
    sqlite3_busy_handler(db_, &WaitWhileLocked, this);
}

// SQLite's own wait, counted in the call's one wait.
int SettingsStore::Database::WaitWhileLocked(void* database, int)
{
    return static_cast<Database*>(database)->wait_.Pause() ? 1 : 0;
}

void SettingsStore::Database::NoteResult()
{
    const int code = sqlite3_extended_errcode(db_);
    lockMet_ = IsLock(code);
    if (IsFailure(code)) {
        reason_ = sqlite3_errmsg(db_);
    }
}

template <typename Attempt> auto SettingsStore::Database::Retried(Attempt attempt)
{
    for (;;) {
        lockMet_ = false;
        auto result = attempt();
        if (!lockMet_ || !wait_.Pause()) {
            return result;
        }
    }
}

bool SettingsStore::Database::RollBack()
{
    return sqlite3_get_autocommit(db_) != 0 || Exec("ROLLBACK");
}

SettingsStore::Database::~Database()
{
    // Statements first: a connection closes only once its statements are gone.
    selectKey_.reset();
    insertKey_.reset();
    deleteKeyTree_.reset();
    selectValue_.reset();
    upsertValue_.reset();
    deleteValue_.reset();
    keyContent_.reset();
    sqlite3_close(db_);
}

sqlite3* SettingsStore::Database::Connect(const std::string& path, int flags, std::string& reason)
{
    sqlite3* db = nullptr;
    const int result = sqlite3_open_v2(path.c_str(), &db, flags | SQLITE_OPEN_FULLMUTEX, nullptr);
    if (result != SQLITE_OK) {
        reason = db != nullptr ? sqlite3_errmsg(db) : sqlite3_errstr(result);
        sqlite3_close(db);
        return nullptr;
    }
    return db;
}

std::unique_ptr<SettingsStore::Database> SettingsStore::Database::Open(const std::string& path,
                                                                       std::string& reason, bool& locked)
{
    std::error_code error;
    const std::filesystem::path folder = std::filesystem::path(path).parent_path();
    if (!folder.empty()) {
        std::filesystem::create_directories(folder, error);
    }
    // Nothing is changed before the tables are known to be ours (or there are none yet).
    sqlite3* db = Connect(path, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, reason);
    if (db == nullptr) {
        return nullptr;
    }
    std::unique_ptr<Database> database(new Database(db, LockWait()));
    const Setup setup = database->Retried([&] { return database->SetUp(); });
    LockWait wait = database->wait_;
    // A lock that outlasted the wait is no reason to read the file another way, which would
    // only wait again.
    if (wait.Over()) {
        reason = database->Reason();
        locked = true;
        return nullptr;
    }
    if (setup == Setup::Ready) {
        return database;
    }
    if (setup == Setup::Failed) {
        reason = database->Reason();
        return nullptr;
    }
    database.reset();
    std::unique_ptr<Database> readOnly = OpenReadOnly(path, reason, wait);
    locked = wait.Over();
    return readOnly;
}

// A file or folder we may not write: the settings it holds are still read; writes fail.
// Reading a WAL database needs its shared-memory file beside it; where that cannot be made,
// the file is read as it stands (what another process has not yet checkpointed is not seen).
std::unique_ptr<SettingsStore::Database>
SettingsStore::Database::OpenReadOnly(const std::string& path, std::string& reason, LockWait& wait)
{
    for (const std::string& name : {path, ImmutableUri(path)}) {
        sqlite3* db = Connect(name, SQLITE_OPEN_READONLY | SQLITE_OPEN_URI, reason);
        if (db == nullptr) {
            continue;
        }
        std::unique_ptr<Database> database(new Database(db, wait));
        const SettingsSchema seen = database->Retried([&] { return database->Inspect(); });
        // A file of the former schema is read as it stands: the statements read both.
        const bool ready = (seen == SettingsSchema::Current || seen == SettingsSchema::Former) &&
                           database->Retried([&] { return database->PrepareStatements(); });
        wait = database->wait_;
        if (ready) {
            return database;
        }
        reason = !database->Unreadable().empty()   ? database->Unreadable()
                 : IsSettingsSchemaLeftAlone(seen) ? SettingsSchemaRefusal(seen)
                                                   : database->Reason();
        if (wait.Over()) {
            return nullptr;
        }
    }
    return nullptr;
}

// One attempt at making the file ours: read it, make the schema in a new file or bring a file of the
// former schema up, switch to WAL. Meeting a lock, it stops, to be tried again whole.
SettingsStore::Database::Setup SettingsStore::Database::SetUp()
{
    const SettingsSchema content = Inspect();
    if (lockMet_) {
        return Setup::Failed;
    }
    // A file we cannot read here may still be read without writing.
    if (IsSettingsSchemaLeftAlone(content) || sqlite3_db_readonly(db_, "main") != 0) {
        return Setup::ReadOnly;
    }
    if (content != SettingsSchema::Current) {
        const Setup made = MakeSchema();
        if (made != Setup::Ready) {
            return made;
        }
    }
    if (!Configure()) {
        return lockMet_ ? Setup::Failed : Setup::ReadOnly;
    }
    if (!PrepareStatements()) {
        NoteResult();
        return Setup::Failed;
    }
    return Setup::Ready;
}

// Ready once the schema is whole and current; ReadOnly when another program, or a newer version of
// this one, made the file its own meanwhile, or when a file of the former schema could not be
// brought up (a full disk): its settings are still read.
SettingsStore::Database::Setup SettingsStore::Database::MakeSchema()
{
    // The former key table is dropped under its values: with foreign keys on, that would delete
    // them all. The setting holds only outside a transaction; Configure turns them on again.
    if (!Exec("PRAGMA foreign_keys = OFF")) {
        NoteResult();
        return Setup::Failed;
    }
    // Others may be making it at this moment: the exclusive lock keeps even their reads out
    // until it is whole, and inside it the file is looked at again.
    if (Exec("BEGIN EXCLUSIVE")) {
        const SettingsSchema content = Inspect();
        const bool made = content == SettingsSchema::Current ||
                          (content == SettingsSchema::Empty && MakeSettingsSchema(db_)) ||
                          (content == SettingsSchema::Former && BringSettingsSchemaUp(db_));
        if (made && Exec("COMMIT")) {
            return Setup::Ready;
        }
        // Left to it as if found at the first look.
        if (IsSettingsSchemaLeftAlone(content) && !lockMet_) {
            RollBack();
            return Setup::ReadOnly;
        }
        NoteResult();
        RollBack();
        return content == SettingsSchema::Former && !lockMet_ ? Setup::ReadOnly : Setup::Failed;
    }
    NoteResult();
    RollBack();
    return Setup::Failed;
}

bool SettingsStore::Database::Configure()
{
    SqliteStatement journal(db_, "PRAGMA journal_mode = WAL");
    SqliteStatement::Run run(journal);
    if (!run.Step() || run.ColumnText(0) != "wal") {
        NoteResult();
        return false;
    }
    // In WAL mode NORMAL never corrupts the file; a crash can only lose the latest commits.
    return Exec("PRAGMA synchronous = NORMAL") && Exec("PRAGMA foreign_keys = ON");
}

// Ours (current or former): a schema version of ours and exactly its tables, as we made them (a
// table of that name that compares names another way is not ours). Newer: exactly the present
// tables at a higher version. Empty: a new file (no schema objects, version 0). Anything else, also
// a file that cannot be read as a database, is another program's. Newer and another program's
// files stay as they are.
SettingsSchema SettingsStore::Database::Inspect()
{
    // One statement, so that the objects and the version come from the same moment: another
    // process may be making the schema meanwhile. The unique constraint's own index has no
    // statement of its own.
    SqliteStatement objects(db_, R"(
SELECT v.user_version, m.sql FROM pragma_user_version AS v
LEFT JOIN (SELECT name, sql FROM sqlite_master WHERE sql IS NOT NULL) AS m ORDER BY m.name)");
    SqliteStatement::Run run(objects);
    // What an earlier attempt, stopped by a lock, could not read says nothing of this one.
    unreadable_.clear();
    std::optional<int64_t> version;
    std::vector<std::string> statements;
    while (run.Step()) {
        version = run.ColumnInt(0);
        if (!run.ColumnText(1).empty()) {
            statements.push_back(run.ColumnText(1));
        }
    }
    if (run.Failed() || !version) {
        NoteResult();
        unreadable_ = Reason();
        return SettingsSchema::Foreign;
    }
    return SettingsSchemaOf(*version, statements);
}

bool SettingsStore::Database::PrepareStatements()
{
    selectKey_ = std::make_unique<SqliteStatement>(db_, kSelectKey);
    insertKey_ = std::make_unique<SqliteStatement>(db_, kInsertKey);
    deleteKeyTree_ = std::make_unique<SqliteStatement>(db_, kDeleteKeyTree);
    selectValue_ = std::make_unique<SqliteStatement>(db_, kSelectValue);
    upsertValue_ = std::make_unique<SqliteStatement>(db_, kUpsertValue);
    deleteValue_ = std::make_unique<SqliteStatement>(db_, kDeleteValue);
    keyContent_ = std::make_unique<SqliteStatement>(db_, kKeyContent);
    return selectKey_->IsValid() && insertKey_->IsValid() && deleteKeyTree_->IsValid() &&
           selectValue_->IsValid() && upsertValue_->IsValid() && deleteValue_->IsValid() &&
           keyContent_->IsValid();
}

template <typename Body> bool SettingsStore::Database::WriteTransaction(Body body)
{
    if (inGroup_) {
        return GroupStep(body);
    }
    return Retried([&] {
        // IMMEDIATE takes the write lock first, so the body never has to turn a read into a write.
        if (Exec("BEGIN IMMEDIATE") && body() && Exec("COMMIT")) {
            return true;
        }
        NoteResult();
        RollBack();
        return false;
    });
}

// The group holds the write lock: a step fails only for itself, and is undone alone.
template <typename Body> bool SettingsStore::Database::GroupStep(Body body)
{
    if (!Exec("SAVEPOINT step")) {
        NoteResult();
        return false;
    }
    if (body()) {
        return Exec("RELEASE step");
    }
    NoteResult();
    Exec("ROLLBACK TO step");
    Exec("RELEASE step");
    return false;
}

bool SettingsStore::Database::BeginGroup()
{
    // SQLite has one transaction a connection: a second BEGIN would fail, and the next write's
    // rollback would take the open group's writes with it.
    if (inGroup_) {
        return false;
    }
    inGroup_ = Retried([&] {
        const bool begun = Exec("BEGIN IMMEDIATE");
        NoteResult();
        return begun;
    });
    return inGroup_;
}

bool SettingsStore::Database::EndGroup(bool commit)
{
    if (!inGroup_) {
        return false;
    }
    inGroup_ = false;
    if (commit && Exec("COMMIT")) {
        return true;
    }
    if (commit) {
        NoteResult();
    }
    RollBack();
    return false;
}

std::optional<SettingsStore::KeyId> SettingsStore::Database::FindChild(KeyId parent, std::string_view name)
{
    SqliteStatement::Run run(*selectKey_);
    run.Bind(1, parent).BindText(2, name);
    if (!run.Step()) {
        return std::nullopt;
    }
    return run.ColumnInt(0);
}

std::optional<SettingsStore::KeyId>
SettingsStore::Database::FindKey(SettingsRoot root, const std::vector<std::string_view>& parts)
{
    return Retried([&] {
        std::optional<KeyId> key = RootKey(root);
        for (size_t i = 0; i < parts.size() && key; ++i) {
            key = FindChild(*key, parts[i]);
        }
        NoteResult();
        return key;
    });
}

std::optional<SettingsStore::KeyId>
SettingsStore::Database::CreateKey(SettingsRoot root, const std::vector<std::string_view>& parts)
{
    KeyId key = 0;
    const bool written = WriteTransaction([&] {
        // An attempt undone for a lock is made again whole: from the root, not from its keys.
        key = RootKey(root);
        for (std::string_view part : parts) {
            if (std::optional<KeyId> child = FindChild(key, part)) {
                key = *child;
                continue;
            }
            SqliteStatement::Run run(*insertKey_);
            if (!run.Bind(1, key).BindText(2, part).Execute()) {
                return false;
            }
            key = sqlite3_last_insert_rowid(db_);
        }
        return true;
    });
    if (!written) {
        return std::nullopt;
    }
    return key;
}

bool SettingsStore::Database::SetValue(KeyId key, std::string_view name, SettingsValueType type,
                                       std::span<const uint8_t> data)
{
    return WriteTransaction([&] {
        SqliteStatement::Run run(*upsertValue_);
        return run.Bind(1, key)
            .BindText(2, name)
            .Bind(3, static_cast<int32_t>(type))
            .BindBlob(4, data)
            .Execute();
    });
}

std::optional<SettingsValue> SettingsStore::Database::GetValue(KeyId key, std::string_view name)
{
    return Retried([&] {
        std::optional<SettingsValue> value;
        {
            SqliteStatement::Run run(*selectValue_);
            run.Bind(1, key).BindText(2, name);
            if (run.Step()) {
                value = SettingsValue{static_cast<SettingsValueType>(run.ColumnInt(0)), run.ColumnBlob(1)};
            }
        }
        NoteResult();
        return value;
    });
}

bool SettingsStore::Database::DeleteValue(KeyId key, std::string_view name)
{
    return WriteTransaction([&] {
        SqliteStatement::Run run(*deleteValue_);
        return run.Bind(1, key).BindText(2, name).Execute() && sqlite3_changes(db_) > 0;
    });
}

bool SettingsStore::Database::DeleteKeyTree(KeyId key)
{
    return WriteTransaction([&] {
        SqliteStatement::Run run(*deleteKeyTree_);
        return run.Bind(1, key).Execute() && sqlite3_changes(db_) > 0;
    });
}

bool SettingsStore::Database::IsEmptyKey(KeyId key)
{
    return Retried([&] {
        bool empty = true;
        {
            SqliteStatement::Run run(*keyContent_);
            run.Bind(1, key);
            empty = !run.Step() || run.ColumnInt(0) == 0;
        }
        NoteResult();
        return empty;
    });
}

SettingsStore::SettingsStore(std::string path) : path_(std::move(path))
{
    bool locked = false;
    database_ = Database::Open(path_, openError_, locked);
    if (locked)
        GoOnWithout(openError_);
}

namespace {

// The database of the store given up last by this copy of the libraries (a plug-in has its own).
struct GivenUpDatabase
{
    std::mutex mutex;
    std::string path;
};

GivenUpDatabase& GivenUp()
{
    static GivenUpDatabase database;
    return database;
}

void NoteGivenUp(const std::string& path)
{
    GivenUpDatabase& givenUp = GivenUp();
    std::lock_guard lock(givenUp.mutex);
    givenUp.path = path;
}

std::string GivenUpPath()
{
    GivenUpDatabase& givenUp = GivenUp();
    std::lock_guard lock(givenUp.mutex);
    return givenUp.path;
}

} // namespace

void SettingsStore::GoOnWithout(std::string reason)
{
    NoteGivenUp(path_);
    lockedOut_ = true;
    database_.reset();
    openError_ = std::move(reason);
    // Said once a process: a plug-in's store, or another of the program's, goes on without it too.
    if (NoteSettingsDatabaseHeldElsewhere()) {
        std::fprintf(
            stderr,
            "%s: %s: the settings database is held by another program; this run goes on without it.\n",
            path_.c_str(), openError_.c_str());
    }
}

void SettingsStore::GoOnWithoutWhenLocked()
{
    if (database_ && database_->LockedOut())
        GoOnWithout(database_->Reason());
}

SettingsStore::Database* SettingsStore::BeginCall()
{
    if (database_) {
        database_->BeginCall();
    }
    return database_.get();
}

SettingsStore::~SettingsStore() = default;

std::string SettingsStore::DefaultPath()
{
    const char* path = std::getenv(kPathVariable);
    if (path != nullptr && path[0] != '\0') {
        return path;
    }
    return UserConfigFolder() + "/" + kStoreBelowConfig;
}

namespace {

constinit std::atomic<SettingsStore*> replacement{nullptr};

std::shared_ptr<SettingsStore> ProcessStore()
{
    static std::mutex mutex;
    static std::shared_ptr<SettingsStore> shared;
    const std::string path = SettingsStore::DefaultPath();
    std::lock_guard lock(mutex);
    if (shared && shared->Path() == path) {
        return shared;
    }
    auto store = std::make_shared<SettingsStore>(path);
    // A store held by another program is not tried again in this run: each try would wait again.
    if (store->IsOpen() || store->LockedOut()) {
        shared = store;
    }
    return store;
}

} // namespace

std::string SettingsDatabaseHeldReason()
{
    if (!SettingsDatabaseHeldElsewhere()) {
        return std::string();
    }
    std::string path = GivenUpPath();
    // Only a plug-in's copy gave a store up: its store is the process's.
    if (path.empty()) {
        path = SettingsStore::DefaultPath();
    }
    return "the settings database " + path + " is held by another program";
}

std::shared_ptr<SettingsStore> CurrentSettingsStore()
{
    SettingsStore* store = replacement.load(std::memory_order_acquire);
    // The caller owns a store it set: the pointer handed out does not.
    return store != nullptr ? std::shared_ptr<SettingsStore>(std::shared_ptr<void>(), store) : ProcessStore();
}

SettingsStore* SetSettingsStore(SettingsStore* store)
{
    ZYL_GUI_THREAD_ONLY("SetSettingsStore");
    return replacement.exchange(store, std::memory_order_acq_rel);
}

std::string SettingsStore::LastError() const
{
    std::lock_guard lock(mutex_);
    return database_ ? database_->Reason() : openError_;
}

bool SettingsStore::IsOpen() const
{
    std::lock_guard lock(mutex_);
    return database_ != nullptr;
}

bool SettingsStore::LockedOut() const
{
    std::lock_guard lock(mutex_);
    return lockedOut_;
}

std::optional<SettingsStore::KeyId> SettingsStore::OpenKey(SettingsRoot root, std::string_view path,
                                                           bool create)
{
    std::lock_guard lock(mutex_);
    Database* database = BeginCall();
    if (database == nullptr) {
        return std::nullopt;
    }
    const std::vector<std::string_view> parts = SplitKeyPath(path);
    // Most opens find their key: only a missing one takes the write lock.
    std::optional<KeyId> key = database->FindKey(root, parts);
    if (!key && create && !database->LockedOut()) {
        key = database->CreateKey(root, parts);
    }
    GoOnWithoutWhenLocked();
    return key;
}

bool SettingsStore::SetValue(KeyId key, std::string_view name, SettingsValueType type,
                             std::span<const uint8_t> data)
{
    std::lock_guard lock(mutex_);
    Database* database = BeginCall();
    const bool set = database != nullptr && database->SetValue(key, name, type, data);
    GoOnWithoutWhenLocked();
    return set;
}

std::optional<SettingsValue> SettingsStore::GetValue(KeyId key, std::string_view name)
{
    std::lock_guard lock(mutex_);
    Database* database = BeginCall();
    if (database == nullptr) {
        return std::nullopt;
    }
    std::optional<SettingsValue> value = database->GetValue(key, name);
    GoOnWithoutWhenLocked();
    return value;
}

bool SettingsStore::DeleteValue(KeyId key, std::string_view name)
{
    std::lock_guard lock(mutex_);
    Database* database = BeginCall();
    const bool deleted = database != nullptr && database->DeleteValue(key, name);
    GoOnWithoutWhenLocked();
    return deleted;
}

bool SettingsStore::IsEmptyKey(KeyId key)
{
    std::lock_guard lock(mutex_);
    Database* database = BeginCall();
    const bool empty = database == nullptr || database->IsEmptyKey(key);
    GoOnWithoutWhenLocked();
    return empty;
}

bool SettingsStore::DeleteKey(SettingsRoot root, std::string_view path)
{
    std::lock_guard lock(mutex_);
    Database* database = BeginCall();
    const std::vector<std::string_view> parts = SplitKeyPath(path);
    if (database == nullptr || parts.empty()) {
        return false;
    }
    std::optional<KeyId> key = database->FindKey(root, parts);
    const bool deleted = key && database->DeleteKeyTree(*key);
    GoOnWithoutWhenLocked();
    return deleted;
}

bool SettingsStore::BeginWriteGroup()
{
    std::lock_guard lock(mutex_);
    Database* database = BeginCall();
    const bool begun = database != nullptr && database->BeginGroup();
    GoOnWithoutWhenLocked();
    return begun;
}

bool SettingsStore::EndWriteGroup(bool commit)
{
    std::lock_guard lock(mutex_);
    return database_ && database_->EndGroup(commit);
}

SettingsWriteGroup::SettingsWriteGroup(std::shared_ptr<SettingsStore> store) : store_(std::move(store))
{
    begun_ = store_->BeginWriteGroup();
    open_ = begun_;
}

SettingsWriteGroup::~SettingsWriteGroup()
{
    if (open_) {
        store_->EndWriteGroup(false);
    }
}

bool SettingsWriteGroup::Commit()
{
    const bool committed = open_ && store_->EndWriteGroup(true);
    open_ = false;
    return committed;
}
