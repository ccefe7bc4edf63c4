/*
 * Classifies a settings database with SQLite by its user_version and the exact stored CREATE
 * statements of its objects, and builds or upgrades the schema. SettingsSchemaOf names a file
 * Empty, Current, Newer, Former or Foreign. Newer and Foreign files stay untouched, and a refusal
 * text explains why. MakeSettingsSchema fills an empty file, and BringSettingsSchemaUp remakes a
 * former key table with AUTOINCREMENT. The store runs both inside its exclusive transaction; each
 * stops at the first failing step and leaves the rollback to the caller.
 */
#include "platform/core/internal/settings_schema.h"

#include <sqlite3.h>

namespace {

constexpr int64_t kCurrentVersion = 2;
constexpr int64_t kFormerVersion = 1;

// The NOCASE collation folds exactly the ASCII letters.
constexpr char kCreateKeys[] = R"(CREATE TABLE setting_keys(
    id INTEGER PRIMARY KEY AUTOINCREMENT,
    parent INTEGER REFERENCES setting_keys(id) ON DELETE CASCADE,
    name TEXT NOT NULL COLLATE NOCASE,
    UNIQUE(parent, name)))";
constexpr char kCreateValues[] = R"(CREATE TABLE setting_values(
    key INTEGER NOT NULL REFERENCES setting_keys(id) ON DELETE CASCADE,
    name TEXT NOT NULL COLLATE NOCASE,
    type INTEGER NOT NULL,
    data BLOB NOT NULL,
    PRIMARY KEY(key, name)) WITHOUT ROWID)";
// SQLite's own table of the largest numbers given, made with the first AUTOINCREMENT table.
constexpr char kCreateSequence[] = "CREATE TABLE sqlite_sequence(name,seq)";
constexpr char kFormerCreateKeys[] = R"(CREATE TABLE setting_keys(
    id INTEGER PRIMARY KEY,
    parent INTEGER REFERENCES setting_keys(id) ON DELETE CASCADE,
    name TEXT NOT NULL COLLATE NOCASE,
    UNIQUE(parent, name)))";

// SQLite cannot add AUTOINCREMENT to a table: the key table is made anew around its rows, and the
// values' table stays. Rows copied with their numbers leave the sequence at the largest of them.
constexpr char kSetAsideKeys[] = R"(
CREATE TEMP TABLE former_keys AS SELECT id, parent, name FROM setting_keys;
DROP TABLE setting_keys;
)";
constexpr char kRestoreKeys[] = R"(
INSERT INTO setting_keys(id, parent, name) SELECT id, parent, name FROM temp.former_keys;
DROP TABLE temp.former_keys;
)";

bool Exec(sqlite3* db, const std::string& sql)
{
    // sqlite3_exec runs every statement in the text, which kSetAsideKeys and kRestoreKeys need
    // because each holds two.
    return sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string InsertRoots()
{
    // The roots get fixed ids so the store can start every key path from a known row.
    return "INSERT INTO setting_keys(id, parent, name) VALUES(" + std::to_string(kSettingsCurrentUserRow) +
           ", NULL, 'HKEY_CURRENT_USER'), (" + std::to_string(kSettingsClassesRootRow) +
           ", NULL, 'HKEY_CLASSES_ROOT')";
}

bool SetCurrentVersion(sqlite3* db)
{
    return Exec(db, "PRAGMA user_version = " + std::to_string(kCurrentVersion));
}

} // namespace

SettingsSchema SettingsSchemaOf(int64_t version, const std::vector<std::string>& statements)
{
    // A file with objects at version 0 falls through to Foreign.
    if (statements.empty() && version == 0) {
        return SettingsSchema::Empty;
    }
    // Inspect lists statements ordered by object name: setting_keys, setting_values,
    // sqlite_sequence, the same order as this vector.
    const bool currentTables =
        statements == std::vector<std::string>{kCreateKeys, kCreateValues, kCreateSequence};
    if (version == kCurrentVersion && currentTables) {
        return SettingsSchema::Current;
    }
    if (version > kCurrentVersion && currentTables) {
        return SettingsSchema::Newer;
    }
    // The former schema has no AUTOINCREMENT table, so it has no sqlite_sequence.
    if (version == kFormerVersion &&
        statements == std::vector<std::string>{kFormerCreateKeys, kCreateValues}) {
        return SettingsSchema::Former;
    }
    return SettingsSchema::Foreign;
}

bool IsSettingsSchemaLeftAlone(SettingsSchema schema)
{
    return schema == SettingsSchema::Newer || schema == SettingsSchema::Foreign;
}

std::string SettingsSchemaRefusal(SettingsSchema schema)
{
    return schema == SettingsSchema::Newer ? "the database was written by a newer version of this program"
                                           : "the database belongs to another program";
}

bool MakeSettingsSchema(sqlite3* db)
{
    return Exec(db, kCreateKeys) && Exec(db, kCreateValues) && Exec(db, InsertRoots()) &&
           SetCurrentVersion(db);
}

bool BringSettingsSchemaUp(sqlite3* db)
{
    // Rows keep their ids, so values still point at their keys.
    return Exec(db, kSetAsideKeys) && Exec(db, kCreateKeys) && Exec(db, kRestoreKeys) &&
           SetCurrentVersion(db);
}
