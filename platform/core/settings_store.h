// The settings store: a tree of keys below two roots, each key holding named, typed values.
//
// One SQLite database holds the settings of every process of the user, so that the player and
// the control in another process share them: every write is one transaction, the database runs
// in WAL mode, and a call that meets another process's lock waits for it instead of failing at
// once (also where SQLite itself would not wait: the call is tried again within the wait).
//
// Contract:
// - A key path is split on '\' only; '/' is an ordinary character of a key name. Empty parts
//   (a leading, trailing or doubled '\') are skipped, so the empty path is the root itself.
// - Key and value names compare without regard to ASCII case; a name keeps the letter case it
//   was first written with.
// - A value is stored with its type and its exact bytes; nothing converts between types.
// - A key's number is never given to another key: once the key is deleted, here or by another
//   process, reads through its number find nothing and writes through it fail.
// - A file that the store wrote in its former format is brought up to the present one at its first
//   open, all or nothing, keeping every key and value; one that may only be read is read as it is.
// - A store that cannot be opened (missing folder, not a database, a newer format, a database
//   of another program) answers every read with nothing and every write with false, and leaves
//   the file as it found it. So does a store that another process kept locked through the
//   whole wait (five seconds), at the open or at any later call: it is given up for the rest
//   of the run, and from then on no store of the process waits again and none says it again
//   (settings_lock_waits.h): the process waits once, with one line on standard error. A store
//   that may only be read (a read-only file or folder) answers reads and refuses writes. No call
//   throws.
// - One store object may be used from several threads; its calls are serialised.
// - A failure leaves SQLite's own reason in LastError(); a file left alone, whose it is (another
//   program's, or a newer version's of this one).
// - CurrentSettingsStore() is the process's store; SetSettingsStore() and ScopedSettingsStore put
//   another in place (tests use a temporary database), while no other thread uses the store.
#pragma once

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "platform/core/scoped_service.h"
#include "platform/core/settings_value.h"

enum class SettingsRoot { CurrentUser, ClassesRoot };

class SettingsStore
{
  public:
    using KeyId = int64_t;

    // Opens or creates the database at path, creating its folder when needed.
    explicit SettingsStore(std::string path);
    ~SettingsStore();
    SettingsStore(const SettingsStore&) = delete;
    SettingsStore& operator=(const SettingsStore&) = delete;

    // $ZYL_SETTINGS_DB when set, else registry.db in the program's folder of the user's
    // configuration ($XDG_CONFIG_HOME, by default ~/.config).
    static std::string DefaultPath();
    const std::string& Path() const { return path_; }
    bool IsOpen() const;
    // Given up because another process kept the database locked (see the contract).
    bool LockedOut() const;
    // Why the store could not be opened, or why the last call that failed failed, in SQLite's words.
    std::string LastError() const;

    // The key at path below root; with create, the key and any missing key above it are made.
    std::optional<KeyId> OpenKey(SettingsRoot root, std::string_view path, bool create);
    // Sets or replaces a value; false when the key no longer exists or the write failed.
    bool SetValue(KeyId key, std::string_view name, SettingsValueType type, std::span<const uint8_t> data);
    std::optional<SettingsValue> GetValue(KeyId key, std::string_view name);
    // False when there was no such value.
    bool DeleteValue(KeyId key, std::string_view name);
    // True when the key holds neither values nor keys (also when it no longer exists).
    bool IsEmptyKey(KeyId key);
    // Deletes the key with all keys and values below it; a root cannot be deleted.
    bool DeleteKey(SettingsRoot root, std::string_view path);

    // SettingsWriteGroup's two ends: the end commits the group's writes, or with commit false
    // undoes them. A begin while a group is open fails and leaves that group as it is.
    bool BeginWriteGroup();
    bool EndWriteGroup(bool commit);

  private:
    class Database;

    // Call with mutex_ held.
    Database* BeginCall();
    void GoOnWithout(std::string reason);
    void GoOnWithoutWhenLocked();

    std::string path_;
    mutable std::mutex mutex_;
    std::string openError_; // filled while database_ opens
    std::unique_ptr<Database> database_;
    bool lockedOut_ = false;
};

// The store in use, never null: the one set, else the process's store at DefaultPath(), opened
// once and kept while that path stays the same (one that could not be opened is returned but not
// kept, so the next call tries again; one given up for a lock is kept).
std::shared_ptr<SettingsStore> CurrentSettingsStore();
// Puts store in place (null: the process's store again) and returns the one it replaces (null for
// the process's). The caller keeps store alive while it is in place.
SettingsStore* SetSettingsStore(SettingsStore* store);
using ScopedSettingsStore = ScopedService<SettingsStore, SetSettingsStore>;

// Once a store of the process (the plug-in's included) was given up for another program's lock:
// "the settings database <path> is held by another program", the reason to give for a failure
// that follows from it; else empty. The path is that of the store given up last here, or, when
// only a plug-in's own copy of these libraries gave one up, DefaultPath(), where its store is.
std::string SettingsDatabaseHeldReason();

// Makes the store's calls while it lives one write transaction: another process's writes come
// wholly before or after them, never between (a registration and an unregistration at once never
// mix, and no key is deleted between its opening and its writing). It takes the write lock at once,
// waiting for it as a write does, and holds it to the end: keep it short. Each call in it still
// succeeds or fails alone; Commit() keeps what succeeded, and a group that ends without it undoes
// all of it (a failure on the way returns early and leaves nothing half done). One at a time on a
// store: a second one while one is open, nested or on another thread, is refused at once, without
// touching the open one (it begins nothing, Begun() and its Commit() return false, its end undoes
// nothing); its maker returns before writing, since its writes would join the open group.
// Make a group's calls on the thread that made it (another thread's calls would join it).
class SettingsWriteGroup
{
  public:
    explicit SettingsWriteGroup(std::shared_ptr<SettingsStore> store);
    // Undoes the group's writes unless it was committed.
    ~SettingsWriteGroup();
    SettingsWriteGroup(const SettingsWriteGroup&) = delete;
    SettingsWriteGroup& operator=(const SettingsWriteGroup&) = delete;

    // False when the group was refused or the store cannot be written. Make no writes for a group
    // that did not begin: each would stand alone, or join the group that is open.
    bool Begun() const { return begun_; }
    // Ends the group now; false when it could not be begun or its writes could not be committed.
    bool Commit();

  private:
    std::shared_ptr<SettingsStore> store_;
    bool begun_ = false;
    bool open_ = false;
};
